// Cost of Tarsk's editor idle on an offscreen window: the pass with nothing changed (which
// paints nothing), one with a parameter changed from outside (reloads every control and paints
// one knob), and a full repaint of the panel, as the host's draw request or a step button makes.
#include "protocol/KytProtocol.h"
#include "kytgui/CFrame.h"
#include "synth-editor/PellEdit.h"
#include "synth-editor/PellEditor.h"
#include "synth/dsp/OscillatorTables.h"
#include "synth/engine/ProgramParameters.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Halvern;

std::intptr_t host(EffectRecord*, std::int32_t request, std::int32_t, std::intptr_t, void*, float) {
    return request == hostVersion ? 2400 : 0;
}

// The synthesizer with its editor open offscreen and drawn once.
struct OpenEditor {
    OpenEditor() : effect(new PellEdit(&host)) {
        editor().openEditor(nullptr);
        editor().idleEditor();
    }
    ~OpenEditor() {
        EffectRecord* record = effect->effectRecord();
        record->dispatchEntry(record, reqClose, 0, 0, nullptr, 0); // deletes the effect
    }
    PellEditor& editor() { return *static_cast<PellEditor*>(effect->editorInstance()); }

    const OscillatorTables tables;
    PellEdit* effect;
};

void BM_IdleNothingChanged(benchmark::State& state) {
    OpenEditor open;
    for (auto _ : state)
        open.editor().idleEditor();
}
BENCHMARK(BM_IdleNothingChanged)->Unit(benchmark::kMicrosecond);

void BM_IdleAfterAutomation(benchmark::State& state) {
    OpenEditor open;
    float value = 0;
    for (auto _ : state) {
        value = value > 0.9f ? 0.0f : value + 0.05f;
        open.effect->writeParameter(ParameterId::cutoff, value);
        open.editor().idleEditor();
    }
}
BENCHMARK(BM_IdleAfterAutomation)->Unit(benchmark::kMicrosecond);

void BM_FullPanelRedraw(benchmark::State& state) {
    OpenEditor open;
    for (auto _ : state) {
        open.editor().drawArea(nullptr);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FullPanelRedraw)->Unit(benchmark::kMicrosecond);

} // namespace
