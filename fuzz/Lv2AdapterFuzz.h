// The LV2 adapter's input from a host, of any content: atom sequences with any events, sizes and
// frame times, control port values (NaN and infinities included), runs of any length, state of
// any bytes. The input is a rate choice and a maximum block choice, then commands:
//   0 control  [port (2 bytes), value (4 bytes, a float's bits)]
//   1 run      [frames (2 bytes), event count, events...], each event [frame (8 bytes, any),
//              type choice, claimed body size (2 bytes), body bytes (up to 8)]
//   2 restore  [size (2 bytes), bytes]: a chunk of any bytes under the plug-in's state key
//   3 round trip: save, then restore what was saved, which must be taken back
// Every run's output must be finite.
#pragma once

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "lv2/Lv2Adapter.h"
#include "lv2/PluginUris.h"
#include "tests/lv2/InstanceFeatures.h"

#include <lv2/atom/util.h>
#include <lv2/midi/midi.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace fuzz {

class Lv2AdapterFuzz {
public:
    static constexpr std::uint32_t kMaxRun = 9000; // beyond the adapter's largest call
    static constexpr std::size_t kSequenceBytes = 4096;
    // Frames rendered per input at most, so each input stays quick.
    static constexpr std::uint32_t kFrameBudget = 1 << 16;

    explicit Lv2AdapterFuzz(KytLv2::CreateEffect createEffect, FuzzInput& in) : in_(in) {
        constexpr std::array<double, 5> kRates = {44100.0, 48000.0, 22050.0, 96000.0, 192000.0};
        constexpr std::array<std::int32_t, 6> kMaxBlocks = {0, 1, 64, 512, 4096, 1 << 20};
        const double rate = kRates[in_.take<std::uint8_t>() % kRates.size()];
        maxBlock_ = kMaxBlocks[in_.take<std::uint8_t>() % kMaxBlocks.size()];
        midiType_ = urids_.map(LV2_MIDI__MidiEvent);
        sequenceType_ = urids_.map(LV2_ATOM__Sequence);
        chunkType_ = urids_.map(LV2_ATOM__Chunk);
        const InstanceFeatures features(urids_, maxBlock_);
        adapter_.reset(KytLv2::Lv2Adapter::create(createEffect, rate, features.list()));
        expect(adapter_ != nullptr, "the adapter is created");
        if (!adapter_)
            return;
        const KytLv2::PortLayout& layout = adapter_->layout();
        outputs_.assign(layout.outputs, std::vector<float>(kMaxRun));
        controls_.assign(layout.parameters, 0.5f);
        adapter_->connectPort(KytLv2::PortLayout::kMidiInput, sequence_.data());
        for (std::uint32_t o = 0; o < layout.outputs; ++o)
            adapter_->connectPort(layout.output(o), outputs_[o].data());
        for (std::uint32_t p = 0; p < layout.parameters; ++p)
            adapter_->connectPort(layout.parameter(p), &controls_[p]);
        adapter_->activate();
    }
    ~Lv2AdapterFuzz() {
        if (adapter_)
            adapter_->deactivate();
    }

    void play() {
        constexpr int kMaxCommands = 64;
        for (int command = 0; adapter_ && command < kMaxCommands && !in_.empty(); ++command) {
            switch (in_.take<std::uint8_t>() % 4) {
            case 0:
                setControl();
                break;
            case 1:
                run();
                break;
            case 2:
                restoreAnyBytes();
                break;
            default:
                roundTrip();
                break;
            }
        }
        if (adapter_)
            for (int tail = 0; tail < 3; ++tail)
                runEmpty(4096);
    }

private:
    void setControl() {
        const auto port = in_.take<std::uint16_t>();
        const auto bits = in_.take<std::uint32_t>();
        if (controls_.empty())
            return;
        std::memcpy(&controls_[port % controls_.size()], &bits, sizeof bits);
    }

    void run() {
        const std::uint32_t frames =
            std::min(in_.take<std::uint16_t>() % (kMaxRun + 1), framesLeft_);
        framesLeft_ -= frames;
        const int count = in_.take<std::uint8_t>();
        auto* seq = reinterpret_cast<LV2_Atom_Sequence*>(sequence_.data());
        seq->atom.type = sequenceType_;
        seq->atom.size = sizeof(LV2_Atom_Sequence_Body);
        seq->body = {};
        const std::size_t capacity = sequence_.size() * sizeof(std::uint64_t);
        for (int i = 0; i < count; ++i) {
            LV2_Atom_Event event{};
            event.time.frames = in_.take<std::int64_t>();
            const auto typeChoice = in_.take<std::uint8_t>();
            event.body.type = typeChoice % 4 == 0   ? 0
                              : typeChoice % 4 == 1 ? chunkType_
                                                    : midiType_;
            event.body.size = in_.take<std::uint16_t>();
            const auto body = in_.takeBytes(std::min<std::size_t>(event.body.size, 8));
            const std::size_t used = sizeof(LV2_Atom) + seq->atom.size;
            // A claimed size past what follows stays in the header: the adapter must not read it.
            const std::size_t written = sizeof event + body.size();
            if (used + lv2_atom_pad_size(static_cast<std::uint32_t>(written)) > capacity)
                break;
            auto* at = reinterpret_cast<std::uint8_t*>(seq) + used;
            std::memcpy(at, &event, sizeof event);
            std::memcpy(at + sizeof event, body.data(), body.size());
            seq->atom.size += lv2_atom_pad_size(static_cast<std::uint32_t>(written));
        }
        runAndCheck(frames);
    }

    void runEmpty(std::uint32_t frames) {
        auto* seq = reinterpret_cast<LV2_Atom_Sequence*>(sequence_.data());
        seq->atom.type = sequenceType_;
        seq->atom.size = sizeof(LV2_Atom_Sequence_Body);
        runAndCheck(frames);
    }

    void runAndCheck(std::uint32_t frames) {
        for (std::vector<float>& output : outputs_)
            std::fill(output.begin(), output.begin() + frames, std::nanf(""));
        adapter_->run(frames);
        for (const std::vector<float>& output : outputs_)
            expect(std::all_of(output.begin(), output.begin() + frames,
                               [](float x) { return std::isfinite(x); }),
                   "every rendered sample is finite");
    }

    struct Stored {
        std::vector<std::uint8_t> bytes;
        std::uint32_t key = 0;
        std::uint32_t type = 0;
    };

    static LV2_State_Status store(LV2_State_Handle handle, std::uint32_t key, const void* value,
                                  std::size_t size, std::uint32_t type, std::uint32_t) {
        auto* stored = static_cast<Stored*>(handle);
        const auto* bytes = static_cast<const std::uint8_t*>(value);
        stored->bytes.assign(bytes, bytes + size);
        stored->key = key;
        stored->type = type;
        return LV2_STATE_SUCCESS;
    }
    static const void* retrieve(LV2_State_Handle handle, std::uint32_t key, std::size_t* size,
                                std::uint32_t* type, std::uint32_t* flags) {
        const auto* stored = static_cast<const Stored*>(handle);
        if (key != stored->key)
            return nullptr;
        *size = stored->bytes.size();
        *type = stored->type;
        *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
        return stored->bytes.data();
    }

    void restoreAnyBytes() {
        const auto bytes = in_.takeBytes(in_.take<std::uint16_t>());
        Stored stored{{bytes.begin(), bytes.end()}, 0, chunkType_};
        // Under whichever key the plug-in reads: both are offered in turn.
        for (const char* key : {KytLv2::kStateBlockKey, KytLv2::kProgramStateKey}) {
            stored.key = urids_.map(key);
            (void)adapter_->restore(&retrieve, &stored);
        }
    }

    void roundTrip() {
        Stored stored;
        expect(adapter_->save(&store, &stored) == LV2_STATE_SUCCESS, "state is saved");
        expect(adapter_->restore(&retrieve, &stored) == LV2_STATE_SUCCESS,
               "saved state is restored");
    }

    FuzzInput& in_;
    UridMap urids_;
    std::int32_t maxBlock_ = 0;
    std::uint32_t framesLeft_ = kFrameBudget;
    LV2_URID midiType_ = 0;
    LV2_URID sequenceType_ = 0;
    LV2_URID chunkType_ = 0;
    std::unique_ptr<KytLv2::Lv2Adapter> adapter_;
    std::vector<std::uint64_t> sequence_ = std::vector<std::uint64_t>(kSequenceBytes / 8);
    std::vector<std::vector<float>> outputs_;
    std::vector<float> controls_;
};

} // namespace fuzz
