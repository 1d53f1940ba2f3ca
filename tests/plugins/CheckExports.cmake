# cmake -DNM=<nm> -DPLUGIN=<file> -DEXPECTED=<name,name...> -P CheckExports.cmake
# Fails unless the dynamic symbols PLUGIN defines are exactly the EXPECTED names.
execute_process(COMMAND ${NM} -D --defined-only ${PLUGIN}
    OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${NM} could not read ${PLUGIN}")
endif()
string(REGEX MATCHALL "[^ \n]+\n" names "${listing}")
list(TRANSFORM names STRIP)
# Section bounds some linkers add to every shared object (sanitizer builds): nothing of ours.
list(REMOVE_ITEM names __bss_start _edata _end)
list(SORT names)
string(REPLACE "," ";" expected "${EXPECTED}")
list(SORT expected)
if(NOT names STREQUAL expected)
    message(FATAL_ERROR "${PLUGIN} exports [${names}], expected [${expected}]")
endif()
