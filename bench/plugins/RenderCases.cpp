// The render-cost cases and the host side that sets them up through the plug-ins' records.
#include "bench/plugins/RenderCases.h"

#include "bass/engine/BassParameterNumber.h"
#include "protocol/host/EventSchedule.h"
#include "synth/engine/BankFormat.h"
#include "synth/engine/ProgramRecord.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>
#include <vector>

namespace renderCost {
namespace {

// Fields in order: name, instrument, patch, channels, notes per channel, block frames, instruction
// target, real-time target. Each cost case comes at 512 and at 64 frames. The idle cases hold no
// notes. The last two cases set only a real-time factor, for example 16 channels × 4 notes = 64
// tarsk voices.
constexpr std::array kCases{
    RenderCase{"tarsk-4-pole", Instrument::tarsk, Patch::fourPole, 1, 8, 512, 100.0, 0.0},
    RenderCase{"tarsk-4-pole-64", Instrument::tarsk, Patch::fourPole, 1, 8, 64, 100.0, 0.0},
    RenderCase{"tarsk-2-pole", Instrument::tarsk, Patch::twoPole, 1, 8, 512, 80.0, 0.0},
    RenderCase{"tarsk-2-pole-64", Instrument::tarsk, Patch::twoPole, 1, 8, 64, 80.0, 0.0},
    RenderCase{"tarsk-4-pole-modulated", Instrument::tarsk, Patch::fourPoleModulated, 1, 8, 512,
               140.0, 0.0},
    RenderCase{"tarsk-4-pole-modulated-64", Instrument::tarsk, Patch::fourPoleModulated, 1, 8, 64,
               140.0, 0.0},
    RenderCase{"ostrel-held-string", Instrument::ostrel, Patch::none, 1, 4, 512, 32.0, 0.0},
    RenderCase{"ostrel-held-string-64", Instrument::ostrel, Patch::none, 1, 4, 64, 32.0, 0.0},
    RenderCase{"tarsk-idle", Instrument::tarsk, Patch::fourPoleModulated, 1, 0, 512, 5.0, 0.0},
    RenderCase{"tarsk-idle-64", Instrument::tarsk, Patch::fourPoleModulated, 1, 0, 64, 5.0, 0.0},
    RenderCase{"ostrel-idle", Instrument::ostrel, Patch::none, 1, 0, 512, 5.0, 0.0},
    RenderCase{"ostrel-idle-64", Instrument::ostrel, Patch::none, 1, 0, 64, 5.0, 0.0},
    RenderCase{"tarsk-64-voices", Instrument::tarsk, Patch::fourPoleModulated, 16, 4, 512, 0.0,
               20.0},
    RenderCase{"ostrel-4-voices", Instrument::ostrel, Patch::none, 1, 4, 512, 0.0, 500.0},
};

using Bytes = std::vector<std::byte>;

// Saw and pulse into the filter; filter envelope 0.19 s attack and 0.31 s decay, amplifier
// 0.05 s and 0.31 s, so half the window renders envelopes and half sustains.
Halvern::ProgramRecord tarskProgram(Patch patch) {
    using namespace Halvern;
    ProgramRecord p;
    p.osc1Range = p.osc2Range = 0.6f;
    p.osc1Wave = 0.4f; // saw
    p.osc2Wave = 0.8f; // wide pulse
    p.osc2Frequency = 0.52f;
    p.osc1Volume = p.osc2Volume = 0.7f;
    p.osc3Volume = 0.0f;
    p.noiseVolume = 0.0f;
    p.cutoff = 0.45f;
    p.resonance = 0.5f;
    p.filterAmount = 0.6f;
    p.filterAttack = 0.3f;
    p.filterDecay = 0.35f;
    p.filterSustain = 0.5f;
    p.ampAttack = 0.2f;
    p.ampDecay = 0.35f;
    p.ampSustain = 0.8f;
    // Only the two-pole patch leaves every switch off; the other patches set twoOrFourPole.
    p.switches = patch == Patch::twoPole ? 0 : ProgramSwitch::twoOrFourPole;
    if (patch == Patch::fourPoleModulated) {
        // Oscillator 3 as a slow triangle and the noise move pitch and cutoff (with the wheel up).
        p.osc3Range = 0.0f;
        p.osc3Wave = 0.0f;
        p.noiseVolume = 0.2f;
        p.modmix = 0.3f;
        p.switches |= ProgramSwitch::oscModulation | ProgramSwitch::filterModulation;
    }
    p.rename("Render cost");
    return p;
}

// Asks the plug-in for its state block, 1 for the current program only and 0 for the whole bank.
// The call returns the size and writes the pointer into data. The bytes are copied into a vector;
// a non-positive size or a null pointer throws.
Bytes exportState(kyt::PluginHost& host, bool programOnly) {
    void* data = nullptr;
    const auto size = host.dispatch(reqGetStateBlock, programOnly ? 1 : 0, 0, &data);
    if (size <= 0 || data == nullptr) {
        throw std::runtime_error("the plug-in gave no state block");
    }
    const auto* bytes = static_cast<const std::byte*>(data);
    return Bytes(bytes, bytes + size);
}

// A dispatch result of 0 counts as refusal and throws.
void importState(kyt::PluginHost& host, Bytes block, bool programOnly) {
    if (host.dispatch(reqSetStateBlock, programOnly ? 1 : 0,
                      static_cast<std::intptr_t>(block.size()), block.data()) == 0) {
        throw std::runtime_error("the plug-in refused a state block");
    }
}

// Every channel plays program 0 into output pair channel % 4, up to 64 voices; then the patch
// goes into program 0 as a program block.
void setUpTarsk(kyt::PluginHost& host, Patch patch) {
    using namespace Halvern::BankFormat;
    Bytes bank = exportState(host, false);
    // The global span views the bank's own bytes, so writeGlobalBlock edits the exported bank in
    // place before it is imported whole; the rest of the bank stays as the plug-in wrote it.
    const auto global = std::span(bank).subspan<kGlobalOffset, kGlobalSize>();
    std::optional<ChannelSetup> setup = readGlobalBlock(global);
    if (!setup) {
        throw std::runtime_error("the exported bank has no channel setup");
    }
    setup->currentChannel = 0;
    setup->voiceLimit = kMaxVoiceLimit;
    for (std::size_t c = 0; c < setup->channels.size(); ++c) {
        setup->channels[c].program = 0;
        // Output pairs repeat every four channels: channels 0..3 get pairs 0..3, channel 5 gets
        // pair 1, and channel 15 gets pair 3.
        setup->channels[c].outputPair = static_cast<std::int32_t>(c % 4);
    }
    writeGlobalBlock(*setup, global);
    importState(host, std::move(bank), false);

    // A zero-filled buffer of exactly one record, which writeRecord fills from the patch.
    Bytes program(kRecordSize);
    writeRecord(tarskProgram(patch), std::span<std::byte, kRecordSize>(program));
    importState(host, std::move(program), true);
}

// The first program's sound, set parameter by parameter.
void setUpOstrel(kyt::PluginHost& host) {
    using namespace BassParameterNumber;
    host.writeParameter(kDamper, 0.5f);
    host.writeParameter(kPickUp, 0.6f);
    host.writeParameter(kPick, 0.4f);
    host.writeParameter(kRelease, 0.5f);
    host.writeParameter(kShape, 0.2f);
    host.writeParameter(kVolume, 0.8f);
}

} // namespace

std::span<const RenderCase> renderCases() {
    return kCases;
}

CasePlayer::CasePlayer(const RenderCase& renderCase)
    : case_(renderCase),
      host_(renderCase.instrument == Instrument::tarsk ? TARSK_PLUGIN : OSTREL_PLUGIN,
            {kSampleRate, renderCase.blockFrames}),
      buffers_(0, host_.record().outputCount, renderCase.blockFrames) {
    // The order is: open the plug-in, apply the case's patch, and only then activate audio.
    host_.open();
    if (case_.instrument == Instrument::tarsk) {
        setUpTarsk(host_, case_.patch);
    } else {
        setUpOstrel(host_);
    }
    audio_.emplace(host_);
}

std::int32_t CasePlayer::voices() const {
    // For example, 16 channels × 4 notes = 64 voices; the idle cases give 0.
    return case_.channels * case_.notesPerChannel;
}

void CasePlayer::startNotes() {
    std::vector<kyt::ScheduledEvent> events;
    std::uint64_t frame = 0;
    for (std::int32_t c = 0; c < case_.channels; ++c) {
        const auto channel = static_cast<std::uint8_t>(c);
        if (case_.patch == Patch::fourPoleModulated) {
            events.push_back({0, {static_cast<std::uint8_t>(0xB0 | channel), 1, 64}}); // wheel
        }
        for (std::int32_t n = 0; n < case_.notesPerChannel; ++n) {
            // Each note starts 7 frames after the previous one, counted across all channels and
            // wrapping at the block length. With 4 notes on channel 0, starts are 0, 7, 14 and 21.
            // Keys are 33 + 5n + c, so channel 0 plays 33, 38, 43 and 48.
            const auto key = static_cast<std::uint8_t>(33 + 5 * n + c);
            events.push_back({frame, {static_cast<std::uint8_t>(0x90 | channel), key, 100}});
            frame = (frame + 7) % case_.blockFrames;
        }
    }
    // Orders events by frame. The sort is stable, so at frame 0 a channel's wheel event stays
    // ahead of the note-on pushed after it.
    std::stable_sort(events.begin(), events.end(),
                     [](const auto& a, const auto& b) { return a.frame < b.frame; });
    kyt::BlockEvents block(events.size());
    std::size_t next = 0;
    // Every start frame is below the block length, so all events fall in this first block. The
    // list is empty only when the case has no events, as in the ostrel idle cases; then nothing is
    // dispatched.
    EventList& list = block.fill(events, next, 0, case_.blockFrames);
    if (list.count > 0) {
        host_.dispatch(reqEvents, 0, 0, &list);
    }
}

void CasePlayer::renderBlock() {
    // The case renders with no inputs, into the output buffers sized from the plug-in's record.
    host_.render(nullptr, buffers_.outputs(), static_cast<std::int32_t>(case_.blockFrames));
}

std::int32_t CasePlayer::windowBlocks() const {
    // Integer division; 44032 divides exactly by both 512 and 64, so the window has no partial
    // block.
    return kWindowFrames / static_cast<std::int32_t>(case_.blockFrames);
}

} // namespace renderCost
