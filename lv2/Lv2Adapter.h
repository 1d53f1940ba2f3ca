// One LV2 instance of a Kyt instrument: the effect created through its entry code and driven
// through its record as any Kyt host drives it. Control ports become parameter writes, the MIDI
// input's events reach the effect at their exact frames (render calls split there, as kyt does),
// and the LV2 state holds the effect's state block or, without one, its program and values.
#pragma once

#include "lv2/MidiInput.h"
#include "lv2/PortLayout.h"
#include "protocol/host/BlockEvents.h"

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <span>
#include <vector>

class AudioEffect;

namespace KytLv2 {

// The UI that shows the effect's editor, while it is open. The editor's requests to its host
// (parameter changes, edit gestures, resizing and the "sizeWindow" capability) go to request;
// instanceClosing comes when the instance is freed before the UI, which must then let go of the
// effect. Set, cleared and called on the user-interface thread only: only the editor sends
// those requests.
struct EditorListener {
    std::intptr_t (*request)(void* context, std::int32_t request, std::int32_t index,
                             std::intptr_t value, void* ptr, float opt) noexcept;
    void (*instanceClosing)(void* context) noexcept;
    void* context;
};

using CreateEffect = EffectRecord* (*)(HostCallback callback);

class Lv2Adapter {
public:
    // The largest render call: a host's longer blocks are rendered in calls of this size.
    static constexpr std::uint32_t kMaxCall = 8192;
    // Used when the host states no maximum block length.
    static constexpr std::uint32_t kDefaultMaxBlock = 4096;
    // MIDI events taken from the input per batch; more in one run are taken in further batches.
    static constexpr std::size_t kEventBatch = 512;

    // Null when the host offers no URID map, the rate is not a positive number or the effect
    // cannot be created. Never throws.
    [[nodiscard]] static Lv2Adapter* create(CreateEffect createEffect, double sampleRate,
                                            const LV2_Feature* const* features) noexcept;
    ~Lv2Adapter();
    Lv2Adapter(const Lv2Adapter&) = delete;
    Lv2Adapter& operator=(const Lv2Adapter&) = delete;

    void connectPort(std::uint32_t port, void* data) noexcept;
    void activate() noexcept;
    void deactivate() noexcept;
    // Applies changed control ports, then renders frames with the input's events at their frames.
    void run(std::uint32_t frames) noexcept;

    LV2_State_Status save(LV2_State_Store_Function store, LV2_State_Handle handle) noexcept;
    LV2_State_Status restore(LV2_State_Retrieve_Function retrieve,
                             LV2_State_Handle handle) noexcept;

    [[nodiscard]] const PortLayout& layout() const { return layout_; }
    // The Kyt effect itself, for a UI built from the same sources in the same build.
    [[nodiscard]] AudioEffect* effect() const noexcept {
        return static_cast<AudioEffect*>(record_->effectObject);
    }
    // Null clears it. The listener must stay valid until cleared or told the instance closes.
    void setEditorListener(const EditorListener* listener) noexcept { listener_ = listener; }

private:
    struct Uris {
        LV2_URID chunk;
        LV2_URID stateBlock;
        LV2_URID programState;
    };

    Lv2Adapter(EffectRecord* record, float sampleRate, std::uint32_t maxBlock,
               const LV2_URID_Map& map);

    static std::intptr_t hostCallback(EffectRecord* record, std::int32_t request,
                                      std::int32_t index, std::intptr_t value, void* ptr,
                                      float opt) noexcept;
    std::intptr_t dispatch(std::int32_t request, std::int32_t index = 0, std::intptr_t value = 0,
                           void* ptr = nullptr, float opt = 0.0f) noexcept;
    void applyControls() noexcept;
    // Hands the effect the events from next on that fall into [at, at + frames), after
    // selecting the program each program change names, as kyt does.
    void deliver(std::span<const kyt::ScheduledEvent> events, std::size_t& next, std::uint64_t at,
                 std::uint32_t frames) noexcept;
    void render(std::uint64_t start, std::uint32_t frames) noexcept;
    [[nodiscard]] bool restoreStateBlock(const void* data, std::size_t size) noexcept;
    [[nodiscard]] bool restoreProgramState(const void* data, std::size_t size) noexcept;

    EffectRecord* record_;
    const EditorListener* listener_ = nullptr;
    float sampleRate_;
    std::uint32_t maxBlock_;
    PortLayout layout_;
    Uris uris_;
    MidiInput midiInput_;
    const LV2_Atom_Sequence* midiPort_ = nullptr;
    std::vector<float*> outputPorts_;
    std::vector<const float*> controlPorts_;
    // The value last written to each parameter from its port.
    std::vector<float> applied_;
    // After a restore, the ports' values are taken as they stand rather than written over the
    // restored state: hosts set them to what they saved, which may lag behind the effect.
    // Restore never runs during run, so a plain flag is enough.
    bool adoptPorts_ = false;
    std::vector<kyt::ScheduledEvent> batch_;
    kyt::BlockEvents blockEvents_;
    std::vector<float*> callOutputs_;
    // Stands in for an output port the host left unconnected.
    std::vector<float> scratch_;
};

} // namespace KytLv2
