# The fuzz targets, one per input surface: harness source and what it drives. fuzz/ builds each
# into a libFuzzer executable, tests/fuzz/ into a test that replays its stored inputs.

set(KYT_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
set(KYT_FUZZ_TARGETS
    tarsk-state tarsk-events ostrel-events tarsk-parameters ostrel-parameters ostrel-text-entry
    midi-file ui-description lv2-tarsk lv2-ostrel)

set(KYT_FUZZ_tarsk-state TarskStateHarness.cpp tarsk)
set(KYT_FUZZ_tarsk-events TarskEventsHarness.cpp tarsk)
set(KYT_FUZZ_ostrel-events OstrelEventsHarness.cpp ostrel)
set(KYT_FUZZ_tarsk-parameters TarskParametersHarness.cpp tarsk)
set(KYT_FUZZ_ostrel-parameters OstrelParametersHarness.cpp ostrel)
set(KYT_FUZZ_ostrel-text-entry OstrelTextEntryHarness.cpp ostrel)
set(KYT_FUZZ_midi-file MidiFileHarness.cpp midifile)
set(KYT_FUZZ_ui-description UIDescriptionHarness.cpp uidescription)
set(KYT_FUZZ_lv2-tarsk TarskLv2Harness.cpp lv2-tarsk)
set(KYT_FUZZ_lv2-ostrel OstrelLv2Harness.cpp lv2-ostrel)

# kyt_fuzz_harness(<executable> <target>): adds the target's harness to the executable and links
# what it drives; an instrument with the resources its deliverable carries and the hosting
# library that drives it.
function(kyt_fuzz_harness executable target)
    list(GET KYT_FUZZ_${target} 0 harness)
    list(GET KYT_FUZZ_${target} 1 subject)
    target_sources(${executable} PRIVATE ${KYT_FUZZ_DIR}/${harness})
    if(subject STREQUAL "tarsk")
        target_link_libraries(${executable} PRIVATE synth-editor protocol-host)
        kyt_embed_resources(${executable} KytBinary \#129 ${KYT_TARSK_FACTORY_BANK})
        add_dependencies(${executable} tarsk-factory-bank)
    elseif(subject STREQUAL "ostrel")
        target_link_libraries(${executable} PRIVATE bass-editor protocol-host)
        kyt_embed_resources(${executable})
    elseif(subject STREQUAL "lv2-tarsk")
        target_link_libraries(${executable} PRIVATE lv2-adapter synth-plugin)
        kyt_embed_resources(${executable} KytBinary \#129 ${KYT_TARSK_FACTORY_BANK})
        add_dependencies(${executable} tarsk-factory-bank)
    elseif(subject STREQUAL "lv2-ostrel")
        target_link_libraries(${executable} PRIVATE lv2-adapter bass-plugin)
        kyt_embed_resources(${executable})
    elseif(subject STREQUAL "uidescription")
        target_link_libraries(${executable} PRIVATE kytgui-uidescription)
    else()
        target_link_libraries(${executable} PRIVATE event-schedule)
    endif()
endfunction()
