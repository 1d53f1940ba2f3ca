# cmake -DBUILD_DIR=<build> -DPREFIX=<empty dir> -P CheckInstall.cmake: installs the build into
# PREFIX and fails unless both bundles (binary and Turtle) land in lib/lv2 and both Kyt modules in
# lib/kyt.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
    message(FATAL_ERROR "cmake --install failed")
endif()
foreach(file IN ITEMS lib/lv2/tarsk.lv2/manifest.ttl lib/lv2/tarsk.lv2/tarsk.ttl
                      lib/lv2/tarsk.lv2/tarsk_dsp.so lib/lv2/ostrel.lv2/manifest.ttl
                      lib/lv2/ostrel.lv2/ostrel.ttl lib/lv2/ostrel.lv2/presets.ttl
                      lib/lv2/ostrel.lv2/ostrel_dsp.so lib/kyt/tarsk.so lib/kyt/ostrel.so)
    if(NOT EXISTS ${PREFIX}/${file})
        message(SEND_ERROR "not installed: ${file}")
    endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
