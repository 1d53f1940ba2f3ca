// Soak test of both built plug-ins: minutes of dense, seeded random MIDI on all 16 channels at
// 44100, 48000 and 96000 Hz in blocks of 1, 64, 333 and 4096 frames. Every block must be finite
// and bounded; after all notes off on every channel, the longest release the programs allow
// must end in silence; and the process's heap and resident size must stay where the first
// configuration left them.
//
//     plugins-soak [--seconds S | --minutes M] [--seed N]
//
// S (or M) is the audio played per instrument and configuration. Exits 0 when everything held.
#include "protocol/host/KytError.h"
#include "protocol/host/PluginLibrary.h"
#include "tests/support/PlayingPlugin.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr double kRates[] = {44100.0, 48000.0, 96000.0};
constexpr std::int32_t kBlockSizes[] = {1, 64, 333, 4096};
constexpr std::int32_t kLongestBlock = 4096;

// Far above anything the instruments play, far below what a runaway filter or string reaches.
constexpr float kRunawayBound = 16.0f;
// Tarsk's envelope times end at 10 seconds, Ostrel's release fade at 2.5 seconds.
constexpr double kLongestReleaseSeconds = 10.0;
constexpr double kSilenceMarginSeconds = 2.0;
constexpr float kSilence = 1e-6f; // -120 dBFS

constexpr double kEventsPerSecond = 100.0;

struct Instrument {
    const char* name;
    const char* path;
};

constexpr Instrument kInstruments[] = {{"tarsk", TARSK_PLUGIN}, {"ostrel", OSTREL_PLUGIN}};

// A small deterministic generator (splitmix64), the same on every machine, so a seed replays a
// failing run exactly.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::uint32_t below(std::uint32_t range) { return static_cast<std::uint32_t>(next() % range); }
    std::uint8_t byte7() { return static_cast<std::uint8_t>(below(128)); }
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

private:
    std::uint64_t state_;
};

// Dense random MIDI in time: events at random frames, notes that are let go again later, the
// sustain pedal going up and down, every controller number, program changes, bend and pressure.
class RandomMidi {
public:
    RandomMidi(std::uint64_t seed, double rate)
        : random_(seed), meanGap_(rate / kEventsPerSecond), nextFrame_(gap()) {}

    // Adds the events that fall into the block starting at frame `start`.
    void fill(EventQueue& events, std::int64_t start, std::int32_t frames) {
        while (nextFrame_ < start + frames) {
            addEvent(events, static_cast<std::int32_t>(nextFrame_ - start));
            nextFrame_ += gap();
        }
    }

private:
    struct Held {
        std::uint8_t channel;
        std::uint8_t key;
    };
    static constexpr std::size_t kMostHeld = 96;

    std::int64_t gap() { return static_cast<std::int64_t>(random_.unit() * 2.0 * meanGap_); }

    void noteOn(EventQueue& events, std::uint8_t channel, std::int32_t delta) {
        const auto key = static_cast<std::uint8_t>(24 + random_.below(72));
        events.add(static_cast<std::uint8_t>(0x90 | channel), key,
                   static_cast<std::uint8_t>(1 + random_.below(127)), delta);
        if (heldCount_ < kMostHeld)
            held_[heldCount_++] = {channel, key};
    }

    void noteOff(EventQueue& events, std::int32_t delta) {
        const std::size_t i = random_.below(static_cast<std::uint32_t>(heldCount_));
        const Held note = held_[i];
        held_[i] = held_[--heldCount_];
        // Now and then the other spelling of a note-off: a note-on with velocity 0.
        if (random_.below(5) == 0)
            events.add(static_cast<std::uint8_t>(0x90 | note.channel), note.key, 0, delta);
        else
            events.add(static_cast<std::uint8_t>(0x80 | note.channel), note.key, random_.byte7(),
                       delta);
    }

    std::uint8_t controllerNumber() {
        static constexpr std::uint8_t kCommon[] = {1, 7, 10, 11, 64, 64, 64};
        if (random_.below(10) < 6)
            return kCommon[random_.below(std::size(kCommon))];
        return random_.byte7(); // every number, the instruments' mapped ones among them
    }

    void addEvent(EventQueue& events, std::int32_t delta) {
        const auto channel = static_cast<std::uint8_t>(random_.below(16));
        const std::uint32_t kind = random_.below(100);
        if (kind < 36 || (kind < 60 && heldCount_ == 0)) {
            const std::uint32_t chord = random_.below(5) == 0 ? 3 : 1;
            for (std::uint32_t n = 0; n < chord; ++n)
                noteOn(events, channel, delta);
        } else if (kind < 60) {
            noteOff(events, delta);
        } else if (kind < 82) {
            const std::uint8_t number = controllerNumber();
            const std::uint8_t value =
                number == 64 ? static_cast<std::uint8_t>(random_.below(2) * 127) : random_.byte7();
            events.add(static_cast<std::uint8_t>(0xB0 | channel), number, value, delta);
        } else if (kind < 91) {
            events.add(static_cast<std::uint8_t>(0xE0 | channel), random_.byte7(), random_.byte7(),
                       delta);
        } else if (kind < 96) {
            events.add(static_cast<std::uint8_t>(0xD0 | channel), random_.byte7(), 0, delta);
        } else if (kind < 98) {
            events.add(static_cast<std::uint8_t>(0xA0 | channel), random_.byte7(), random_.byte7(),
                       delta);
        } else {
            events.add(static_cast<std::uint8_t>(0xC0 | channel), random_.byte7(), 0, delta);
        }
    }

    Random random_;
    double meanGap_;
    std::int64_t nextFrame_;
    std::array<Held, kMostHeld> held_{};
    std::size_t heldCount_ = 0;
};

struct Outcome {
    bool passed = true;
    std::string failure;
    float peak = 0.0f;
    std::int64_t events = 0;
    double silentAfter = 0.0; // seconds after all notes off until the last audible frame
};

// Checks a rendered block; false (with the reason in outcome) at the first bad sample.
bool checkBlock(const PlayingPlugin& instance, std::int32_t frames, std::int64_t at,
                Outcome& outcome) {
    for (std::size_t o = 0; o < instance.outputCount(); ++o) {
        const float* samples = instance.output(o);
        for (std::int32_t f = 0; f < frames; ++f) {
            const float x = samples[f];
            if (!std::isfinite(x) || std::abs(x) >= kRunawayBound) {
                outcome.passed = false;
                outcome.failure = "output " + std::to_string(o + 1) + " frame " +
                                  std::to_string(at + f) + " is " + std::to_string(x);
                return false;
            }
            outcome.peak = std::max(outcome.peak, std::abs(x));
        }
    }
    return true;
}

// The number of frames of the block up to its last one at or above the silence level; 0 when
// the whole block is silent.
std::int32_t audibleFrames(const PlayingPlugin& instance, std::int32_t frames) {
    std::int32_t audible = 0;
    for (std::size_t o = 0; o < instance.outputCount(); ++o) {
        const float* samples = instance.output(o);
        for (std::int32_t f = frames; f > audible; --f) {
            if (std::abs(samples[f - 1]) >= kSilence) {
                audible = f;
                break;
            }
        }
    }
    return audible;
}

Outcome soak(const char* path, double rate, std::int32_t block, double seconds,
             std::uint64_t seed) {
    Outcome outcome;
    std::optional<PlayingPlugin> loaded;
    try {
        loaded.emplace(
            path,
            kyt::HostSettings{static_cast<std::uint32_t>(rate), static_cast<std::uint32_t>(block)},
            static_cast<std::size_t>(block));
    } catch (const kyt::KytError& error) {
        outcome.passed = false;
        outcome.failure = error.what();
        return outcome;
    }
    PlayingPlugin& instance = *loaded;
    RandomMidi midi(seed, rate);
    EventQueue events;
    const auto playFrames = static_cast<std::int64_t>(seconds * rate);
    for (std::int64_t done = 0; done < playFrames; done += block) {
        const auto frames =
            static_cast<std::int32_t>(std::min<std::int64_t>(block, playFrames - done));
        events.clear();
        midi.fill(events, done, frames);
        if (events.overflowed()) {
            outcome.passed = false;
            outcome.failure = "more events in one block than the test can send";
            return outcome;
        }
        if (events.size() > 0) {
            instance.send(events);
            outcome.events += static_cast<std::int64_t>(events.size());
        }
        instance.render(frames);
        if (!checkBlock(instance, frames, done, outcome))
            return outcome;
    }

    events.clear();
    for (std::uint8_t channel = 0; channel < 16; ++channel) {
        events.add(static_cast<std::uint8_t>(0xB0 | channel), 64, 0);
        events.add(static_cast<std::uint8_t>(0xB0 | channel), 123, 0);
    }
    instance.send(events);
    const auto releaseFrames = static_cast<std::int64_t>(kLongestReleaseSeconds * rate);
    const auto tailFrames = releaseFrames + static_cast<std::int64_t>(kSilenceMarginSeconds * rate);
    std::int64_t lastAudible = 0;
    for (std::int64_t done = 0; done < tailFrames; done += block) {
        const auto frames =
            static_cast<std::int32_t>(std::min<std::int64_t>(block, tailFrames - done));
        instance.render(frames);
        if (!checkBlock(instance, frames, playFrames + done, outcome))
            return outcome;
        if (const std::int32_t audible = audibleFrames(instance, frames); audible > 0)
            lastAudible = done + audible;
    }
    outcome.silentAfter = static_cast<double>(lastAudible) / rate;
    // Envelopes change at block boundaries, so a release may end up to one block late.
    if (lastAudible > releaseFrames + block) {
        outcome.passed = false;
        outcome.failure =
            "still sounding " + std::to_string(outcome.silentAfter) + " s after all notes off";
    }
    return outcome;
}

struct Memory {
    std::size_t heapInUse; // bytes handed out by malloc, in the arenas and in mapped chunks
    std::size_t resident;  // bytes
};

// Free memory goes back to the system first, so the resident size counts what is in use.
Memory memoryNow() {
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    std::size_t size = 0;
    std::size_t residentPages = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> size >> residentPages;
    return {info.uordblks + info.hblkhd,
            residentPages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE))};
}

struct Options {
    double seconds = 180.0;
    std::uint64_t seed = 20261213;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc)
            return false;
        const char* value = argv[++i];
        char* end = nullptr;
        if (arg == "--seconds" || arg == "--minutes") {
            const double amount = std::strtod(value, &end);
            if (*end != '\0' || !(amount > 0.0))
                return false;
            options.seconds = arg == "--minutes" ? amount * 60.0 : amount;
        } else if (arg == "--seed") {
            options.seed = std::strtoull(value, &end, 10);
            if (*end != '\0')
                return false;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--seconds S | --minutes M] [--seed N]\n", argv[0]);
        return 2;
    }
    // Both stay loaded for the whole run, so each configuration's instance finds them mapped.
    std::optional<kyt::PluginLibrary> kept[std::size(kInstruments)];
    for (std::size_t i = 0; i < std::size(kInstruments); ++i) {
        try {
            kept[i].emplace(kInstruments[i].path);
        } catch (const kyt::KytError& error) {
            std::fprintf(stderr, "soak: %s\n", error.what());
            return 1;
        }
    }
    std::printf("soak: %.0f s of audio per instrument and configuration, seed %llu\n",
                options.seconds, static_cast<unsigned long long>(options.seed));
    std::fflush(stdout);

    int failed = 0;
    int configurations = 0;
    Memory first{};
    for (const double rate : kRates) {
        for (const std::int32_t block : kBlockSizes) {
            for (std::size_t i = 0; i < std::size(kInstruments); ++i) {
                const std::uint64_t seed =
                    options.seed * 1000003u + static_cast<std::uint64_t>(configurations);
                const auto started = std::chrono::steady_clock::now();
                const Outcome outcome =
                    soak(kInstruments[i].path, rate, block, options.seconds, seed);
                const std::chrono::duration<double> wall =
                    std::chrono::steady_clock::now() - started;
                const Memory now = memoryNow();
                std::printf("%-6s %6.0f Hz  block %4d  %6lld events  peak %5.3f  silent %5.2f s "
                            "after all notes off  heap %7zu  %6.1f s wall  %s%s\n",
                            kInstruments[i].name, rate, block,
                            static_cast<long long>(outcome.events), outcome.peak,
                            outcome.silentAfter, now.heapInUse, wall.count(),
                            outcome.passed ? "ok" : "FAILED: ", outcome.failure.c_str());
                std::fflush(stdout);
                failed += outcome.passed ? 0 : 1;
                if (++configurations == static_cast<int>(std::size(kInstruments)))
                    first = now;
            }
        }
    }

    // The sanitizers' runtimes own the allocator there and keep freed memory in quarantine.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    const Memory last = memoryNow();
    constexpr std::size_t kHeapSlack = 16 * 1024;
    constexpr std::size_t kResidentSlack = 1024 * 1024;
    const bool heapFlat = last.heapInUse <= first.heapInUse + kHeapSlack &&
                          first.heapInUse <= last.heapInUse + kHeapSlack;
    const bool residentFlat = last.resident <= first.resident + kResidentSlack;
    std::printf("heap in use after the first configuration %zu bytes, after the last %zu bytes: "
                "%s\n",
                first.heapInUse, last.heapInUse, heapFlat ? "ok" : "FAILED");
    std::printf("resident after the first configuration %zu KiB, after the last %zu KiB: %s\n",
                first.resident / 1024, last.resident / 1024, residentFlat ? "ok" : "FAILED");
    failed += (heapFlat ? 0 : 1) + (residentFlat ? 0 : 1);
#endif
    if (failed == 0)
        std::printf("soak: all %d configurations held\n", configurations);
    else
        std::printf("soak: %d checks failed\n", failed);
    return failed == 0 ? 0 : 1;
}
