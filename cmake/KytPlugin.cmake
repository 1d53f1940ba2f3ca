# Helpers shared by the plug-in deliverables: embedding resources and building a Kyt plug-in.

set(KYT_RESOURCE_DIR ${CMAKE_SOURCE_DIR}/resources)

# kyt_embed_resources(<target> <type> <name-or-#number> <file> ...)
# Compiles the files into <target> as the module's resource table. A name starting with '#'
# is a resource number. Relative files are taken from resources/.
function(kyt_embed_resources target)
    set(args ${ARGN})
    list(LENGTH args count)
    math(EXPR remainder "${count} % 3")
    if(NOT remainder EQUAL 0)
        message(FATAL_ERROR "kyt_embed_resources: expected triplets of type, name, file")
    endif()
    set(files)
    set(command_args)
    set(i 0)
    while(i LESS count)
        math(EXPR n "${i} + 1")
        math(EXPR f "${i} + 2")
        list(GET args ${i} type)
        list(GET args ${n} name)
        list(GET args ${f} file)
        if(NOT IS_ABSOLUTE ${file})
            set(file ${KYT_RESOURCE_DIR}/${file})
        endif()
        list(APPEND files ${file})
        list(APPEND command_args ${type} ${name} ${file})
        math(EXPR i "${i} + 3")
    endwhile()
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
    add_custom_command(
        OUTPUT ${output}
        COMMAND embed-resources ${output} ${command_args}
        DEPENDS embed-resources ${files}
        COMMENT "Embedding resources into ${target}"
        VERBATIM)
    target_sources(${target} PRIVATE ${output})
    target_link_libraries(${target} PRIVATE resources)
endfunction()

# kyt_add_plugin(<name> SOURCES ... LIBRARIES ...)
# A loadable module build/plugins/<name>.so that exports only its entry points.
function(kyt_add_plugin name)
    cmake_parse_arguments(PLUGIN "" "" "SOURCES;LIBRARIES" ${ARGN})
    add_library(${name} MODULE ${PLUGIN_SOURCES})
    target_link_libraries(${name} PRIVATE ${PLUGIN_LIBRARIES})
    set_target_properties(${name} PROPERTIES
        PREFIX ""
        LIBRARY_OUTPUT_DIRECTORY ${KYT_PLUGIN_DIR})
    # Static libraries linked in must not leak their symbols into the host's namespace.
    target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL)
    if(NOT KYT_SANITIZE AND NOT KYT_FUZZ)
        target_link_options(${name} PRIVATE -Wl,--no-undefined)
    endif()
    # Hosts unload the plug-in before the leak check runs, which would leave its frames without
    # names and the suppressions of third-party leaks unmatched.
    if(KYT_SANITIZE MATCHES "address")
        target_link_options(${name} PRIVATE -Wl,-z,nodelete)
    endif()
endfunction()
