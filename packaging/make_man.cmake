# Writes the man page from its template, the KEYS section from the program's own key table
# (`zqviewer --keys-help`), so the page can never disagree with the keys the program knows.
# In: VIEWER, TEMPLATE, OUT, VERSION, DOCDIR, HOME (a scratch folder for the program).
file(MAKE_DIRECTORY ${HOME})
execute_process(COMMAND ${CMAKE_COMMAND} -E env ZQ_HOME=${HOME} ASAN_OPTIONS=detect_leaks=0
                        ${VIEWER} --keys-help
                OUTPUT_VARIABLE table RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${VIEWER} --keys-help failed (${status})")
endif()
# Roff's special characters: a backslash, and a dot or quote that starts a line.
string(REPLACE "\\" "\\e" table "${table}")
string(REPLACE ";" "\\;" table "${table}")
string(REPLACE "\n" ";" lines "${table}")
set(keys "")
foreach(line IN LISTS lines)
    string(REPLACE "\\;" ";" line "${line}")
    if(line MATCHES "^  +([^ ].*[^ ]|[^ ])  +([^ ].*)$")
        set(k "${CMAKE_MATCH_1}")
        set(action "${CMAKE_MATCH_2}")
        string(REPLACE "-" "\\-" k "${k}")
        string(APPEND keys ".TP\n.B \\&${k}\n\\&${action}\n")
    elseif(line MATCHES "^([^ ].*)$")
        string(APPEND keys ".PD\n.SS \"${CMAKE_MATCH_1}\"\n.PD 0\n")
    endif()
endforeach()
string(APPEND keys ".PD\n")
file(READ ${TEMPLATE} page)
string(REPLACE "@KEYS@\n" "${keys}" page "${page}")
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")
string(REPLACE "@DOCDIR@" "${DOCDIR}" page "${page}")
file(WRITE ${OUT} "${page}")
# Installed compressed, as manual pages are (gzip -9n: no name or time stamp inside).
execute_process(COMMAND gzip -9nc ${OUT} OUTPUT_FILE ${OUT}.gz RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip of ${OUT} failed")
endif()
