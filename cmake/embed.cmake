# sorvel_embed(<target> <symbol> <file>): compiles <file>'s bytes into <target> as
#   extern const std::string_view <symbol>;  (declared in the namespace sorvel::data)
function(sorvel_embed target symbol file)
    set(out "${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp")
    add_custom_command(
        OUTPUT "${out}"
        COMMAND ${CMAKE_COMMAND} -DIN=${file} -DOUT=${out} -DSYMBOL=${symbol}
                -P "${PROJECT_SOURCE_DIR}/cmake/embed_file.cmake"
        DEPENDS "${file}" "${PROJECT_SOURCE_DIR}/cmake/embed_file.cmake"
        VERBATIM)
    target_sources(${target} PRIVATE "${out}")
endfunction()
