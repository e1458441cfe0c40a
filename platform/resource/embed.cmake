# Embeds files into a target as byte arrays, so that bitmaps and icons travel inside the
# library that registers them.
#
#   include(${CMAKE_SOURCE_DIR}/platform/resource/embed.cmake)
#   zq_embed_file(<target> <file> <symbol>)
#
# generates <build>/embedded/<symbol>.cpp defining
#   extern const unsigned char <symbol>[];  extern const size_t <symbol>_size;
# and adds it to <target>. The file is regenerated when the source file changes.

if(ZQ_EMBED_SCRIPT_MODE)
    # Script mode: cmake -DZQ_EMBED_SCRIPT_MODE=1 -DIN=... -DOUT=... -DSYMBOL=... -P embed.cmake
    file(READ "${IN}" hex HEX)
    string(LENGTH "${hex}" hexLength)
    math(EXPR size "${hexLength} / 2")
    # Lines of 16 bytes (32 hex digits), so that the generated file stays readable.
    string(REGEX REPLACE "(................................)" "\\1\n    " hex "${hex}")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    file(WRITE "${OUT}"
        "// Generated from ${IN}; do not edit.\n"
        "#include <cstddef>\n"
        "extern const unsigned char ${SYMBOL}[];\n"
        "extern const size_t ${SYMBOL}_size;\n"
        "alignas(4) const unsigned char ${SYMBOL}[] = {\n    ${bytes}0};\n"
        "const size_t ${SYMBOL}_size = ${size};\n")
    return()
endif()

set(ZQ_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_FILE}" CACHE INTERNAL "")

function(zq_embed_file target file symbol)
    get_filename_component(abs "${file}" ABSOLUTE)
    set(out "${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp")
    add_custom_command(
        OUTPUT "${out}"
        COMMAND ${CMAKE_COMMAND} -DZQ_EMBED_SCRIPT_MODE=1 "-DIN=${abs}" "-DOUT=${out}"
                "-DSYMBOL=${symbol}" -P "${ZQ_EMBED_SCRIPT}"
        DEPENDS "${abs}" "${ZQ_EMBED_SCRIPT}"
        COMMENT "Embedding ${file}"
        VERBATIM)
    target_sources(${target} PRIVATE "${out}")
endfunction()
