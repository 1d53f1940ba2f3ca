// Tarsk with its editor, driven as a host drives it, and the editor opened offscreen: clicks and
// drags at panel coordinates, idles, and what the plug-in reported back to the host.
#pragma once

#include "protocol/KytProtocol.h"
#include "kytgui/CFrame.h"
#include "kytgui/platform/offscreen/OffscreenWindow.h"
#include "synth-editor/PellEdit.h"
#include "synth-editor/PellEditor.h"
#include "synth/dsp/OscillatorTables.h"
#include "synth/engine/ProgramParameters.h"
#include "tests/synth/engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Halvern {

// One callback the plug-in made: parameter changes and edit gestures.
struct HostMessage {
    // request is one of hostParameterChanged, hostEditBegin or hostEditEnd, because the callback
    // records nothing else. value is the callback's float argument. The defaulted == lets whole
    // message vectors be compared with EXPECT_EQ.
    std::int32_t request;
    std::int32_t index;
    float value;
    bool operator==(const HostMessage&) const = default;
};

// Prints {request, index, value} so that gtest shows a readable mismatch when message vectors
// differ.
inline std::ostream& operator<<(std::ostream& out, const HostMessage& m) {
    return out << "{" << m.request << ", " << m.index << ", " << m.value << "}";
}

class TarskEditorHost {
public:
    static constexpr std::int32_t kBlock = 256;

    // Sample rate and block size are sent before audio is activated. The output buffers are sized
    // to kBlock so that render() can be called right away.
    TarskEditorHost() {
        // Building the wavetables takes a while; one share held for the whole run keeps them.
        static const OscillatorTables keptTables;
        effect_ = new PellEdit(&TarskEditorHost::callback); // the close request deletes it
        record_ = effect_->effectRecord();
        // The static callback finds this object only through hostData, so it is set before the
        // first dispatch; messages sent during setup are then recorded too.
        record_->hostData = this;
        dispatch(reqSampleRate, 0, 0, 44100.0f);
        dispatch(reqBlockSize, 0, kBlock);
        dispatch(reqAudioActive, 0, 1);
        for (std::vector<float>& buffer : buffers_)
            buffer.assign(kBlock, 0.0f);
    }
    // reqClose is sent exactly once per host. Copying is deleted because a copy would send it a
    // second time for the same effect.
    ~TarskEditorHost() { dispatch(reqClose, 0, 0); }
    TarskEditorHost(const TarskEditorHost&) = delete;
    TarskEditorHost& operator=(const TarskEditorHost&) = delete;

    Pell& synth() { return *effect_; }
    PellEditor& editor() { return *static_cast<PellEditor*>(effect_->editorInstance()); }
    EffectRecord& record() { return *record_; }

    // The host's requests, as the dispatcher gets them.
    std::intptr_t dispatch(std::int32_t request, std::int32_t index, std::intptr_t value,
                           float opt = 0.0f, void* ptr = nullptr) {
        // dispatchEntry takes ptr before opt, which is the reverse of the parameter order here.
        return record_->dispatchEntry(record_, request, index, value, ptr, opt);
    }
    void automate(std::int32_t channel, std::int32_t id, float value) {
        // Parameters are addressed flat and channel-major with a zero-based channel: channel 2, id
        // 5 becomes 2 * kProgramParameterCount + 5.
        record_->parameterWriteEntry(record_, channel * kProgramParameterCount + id, value);
    }
    void midi(std::uint8_t status, std::int32_t first, std::int32_t second) {
        EventBatch batch;
        // Arguments are narrowed to 8 bits, so an out-of-range value wraps; for example, 300
        // becomes 44.
        batch.add(status, static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second));
        dispatch(reqEvents, 0, 0, 0.0f, batch.list());
    }
    void render() {
        // Each output gets one pointer into buffers_, and no inputs are passed. Every render
        // overwrites kBlock samples per output.
        std::array<float*, Pell::kOutputCount> pointers{};
        for (std::size_t o = 0; o < pointers.size(); ++o)
            pointers[o] = buffers_[o].data();
        record_->replacingEntry(record_, nullptr, pointers.data(), kBlock);
    }

    // Editor values of the current channel as the displays show them.
    std::int32_t shown(std::int32_t steps, std::int32_t id) {
        // Displays count from 1, so 1 is added to the zero-based step that steppedValue gives for
        // the normalized value.
        return 1 + steppedValue(synth().editorValue(id), steps);
    }
    std::int32_t channel() { return shown(15, ParameterId::currentChannel); }
    std::int32_t program() { return shown(127, ParameterId::channelProgram); }
    void selectChannel(std::int32_t oneBased) {
        // The 16 channels span 0 to 1 in steps of 1/15: channel 4 is written as 3/15 = 0.2, and
        // channel 16 as 1.0.
        synth().applyEditorValue(ParameterId::currentChannel, (oneBased - 1) / 15.0f);
    }
    void selectProgram(std::int32_t oneBased) {
        // The 128 programs span 0 to 1 in steps of 1/127, so program 128 is written as 1.0.
        synth().applyEditorValue(ParameterId::channelProgram, (oneBased - 1) / 127.0f);
    }
    std::string programName(std::int32_t index) {
        // The extra zeroed byte keeps the result terminated even when the copy fills all
        // kProgramNameSize bytes.
        char name[kProgramNameSize + 1] = {};
        EXPECT_TRUE(synth().copyProgramNameAt(-1, index, name));
        return name;
    }

    // Holds messages in the order the plug-in sent them; it only grows, so tests clear it to look
    // at one action.
    std::vector<HostMessage> messages;

private:
    static std::intptr_t callback(EffectRecord* record, std::int32_t request, std::int32_t index,
                                  std::intptr_t, void*, float opt) {
        // Tolerates a null record, and ignores every other request kind.
        auto* host = record ? static_cast<TarskEditorHost*>(record->hostData) : nullptr;
        if (host &&
            (request == hostParameterChanged || request == hostEditBegin || request == hostEditEnd))
            host->messages.push_back({request, index, opt});
        // Version queries get 2400; every other request gets 0.
        return request == hostVersion ? 2400 : 0;
    }

    PellEdit* effect_ = nullptr;
    EffectRecord* record_ = nullptr;
    std::array<std::vector<float>, Pell::kOutputCount> buffers_;
};

// The host with the editor open offscreen and drawn once.
class OpenTarskEditor : public ::testing::Test {
protected:
    // The ASSERT stops the test if the editor cannot open. The idle that follows gives it its
    // first drawing.
    void SetUp() override {
        ASSERT_TRUE(editor().openEditor(nullptr));
        idle();
    }
    // Runs before the host member is destroyed, so the editor is closed before the host sends
    // reqClose.
    void TearDown() override { editor().closeEditor(); }

    PellEditor& editor() { return host.editor(); }
    KYTGUI::CFrame& frame() { return *editor().frame(); }
    KYTGUI::OffscreenWindow& window() {
        return *static_cast<KYTGUI::OffscreenWindow*>(frame().platformWindow());
    }
    void idle() { editor().idleEditor(); }
    KYTGUI::CControl& control(std::int32_t tag) {
        KYTGUI::CControl* c = editor().control(tag);
        EXPECT_NE(c, nullptr) << "no control with tag " << tag;
        return *c;
    }
    // The middle of a control, in panel coordinates.
    KYTGUI::ViewPoint centreOf(std::int32_t tag) {
        const KYTGUI::ViewRect r = control(tag).frameRect();
        // Example: a knob with left 708 and right 746 gives x = 727.
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void click(KYTGUI::ViewPoint where, KYTGUI::ButtonState state = KYTGUI::kLeftButton) {
        frame().onMouseDown(where, state);
        // The release keeps modifier bits but clears all button bits.
        frame().onMouseUp(where, state & ~KYTGUI::kAllButtons);
    }
    void drag(KYTGUI::ViewPoint from, KYTGUI::ViewPoint to) {
        frame().onMouseDown(from, KYTGUI::kLeftButton);
        // Moves straight to the target in one step, with no intermediate positions.
        frame().onMouseMoved(to, KYTGUI::kLeftButton);
        frame().onMouseUp(to, 0);
    }

    TarskEditorHost host;
};

} // namespace Halvern
