# cmake -DSOURCE_DIR=<repository> -P CheckEngineIncludes.cmake: fails when a file of either engine
# (every file in synth/ and bass/ but the plug-in classes) includes a plug-in class or the effect
# base. The engines reach their plug-in only through the interface it implements.
file(GLOB engine_files ${SOURCE_DIR}/synth/*.h ${SOURCE_DIR}/synth/*.cpp ${SOURCE_DIR}/bass/*.h
     ${SOURCE_DIR}/bass/*.cpp)
list(FILTER engine_files EXCLUDE REGEX "/(Pell|PellParameters|PellState|VaString)\\.(h|cpp)$")
if(NOT engine_files)
    message(FATAL_ERROR "no engine file under ${SOURCE_DIR}; the check would prove nothing")
endif()
foreach(file IN LISTS engine_files)
    file(STRINGS ${file} reaches
         REGEX "^#include \"(synth/Pell|bass/VaString|host/AudioEffect|host/AudioEffectX)\\.h\"")
    if(reaches)
        message(SEND_ERROR "${file} reaches its plug-in: ${reaches}")
    endif()
endforeach()
