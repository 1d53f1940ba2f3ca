# cmake -DSOURCE_DIR=<repository> -P CheckEngineIncludes.cmake: fails when an instrument's lower
# folder includes a higher one. dsp/ knows neither the engine nor the plug-in; engine/ reaches its
# plug-in only through the interface it implements, so neither includes plug-in/ or the effect
# base. The bass's layout table knows the parameter numbers and nothing of the plug-in, the
# editor, the toolkit or the tools; the artwork generator, which draws the editors' pictures,
# includes neither editor.
set(checks
    "synth/dsp" "^#include \"(synth/(engine|plugin)/|protocol/AudioEffectX?\\.h)"
    "bass/dsp" "^#include \"(bass/(engine|plugin)/|protocol/AudioEffectX?\\.h)"
    "synth/engine" "^#include \"(synth/plugin/|protocol/AudioEffectX?\\.h)"
    "bass/engine" "^#include \"(bass/plugin/|protocol/AudioEffectX?\\.h)"
    "bass-layout" "^#include \"(bass/(dsp|plugin)/|bass-editor/|kytgui/|protocol/|tools/)"
    "tools/artwork" "^#include \"(bass-editor|synth-editor)/")
while(checks)
    list(POP_FRONT checks folder forbidden)
    file(GLOB files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    if(NOT files)
        message(FATAL_ERROR "no file under ${SOURCE_DIR}/${folder}; the check would prove nothing")
    endif()
    foreach(file IN LISTS files)
        file(STRINGS ${file} reaches REGEX "${forbidden}")
        if(reaches)
            message(SEND_ERROR "${file} reaches above its layer: ${reaches}")
        endif()
    endforeach()
endwhile()
