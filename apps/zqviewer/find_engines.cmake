# The viewer's find, go-to and follow engines: a static library that the application, its
# tests and the find benchmark link.
add_library(zqfind STATIC
    ${CMAKE_CURRENT_LIST_DIR}/find_pattern.cpp
    ${CMAKE_CURRENT_LIST_DIR}/search.cpp
    ${CMAKE_CURRENT_LIST_DIR}/search_task.cpp
    ${CMAKE_CURRENT_LIST_DIR}/goto.cpp
    ${CMAKE_CURRENT_LIST_DIR}/jump.cpp
    ${CMAKE_CURRENT_LIST_DIR}/follow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/navigator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/find_all.cpp
    ${CMAKE_CURRENT_LIST_DIR}/find_dialogs.cpp)
zq_warnings(zqfind)
target_include_directories(zqfind PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(zqfind PUBLIC zqplatform zqbase zqview)
