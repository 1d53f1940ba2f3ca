// What `kyt play` does in each period of the audio server, apart from the server: the period's
// MIDI handed to the plug-in at each event's frame, the render calls split there as `kyt render`
// splits them, the plug-in's outputs written into the server's buffers. The JACK client calls it
// from its process callback; tests call it directly.
#pragma once

#include "protocol/host/BlockEvents.h"
#include "protocol/host/EventDelivery.h"
#include "protocol/host/PluginBuffers.h"
#include "protocol/host/PluginHost.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kyt {

// One MIDI event as an audio server hands it over: its frame within the period and its bytes.
struct IncomingMidi {
    std::uint32_t frame;
    std::size_t size;
    const std::uint8_t* data;
};

// The MIDI events of one period, in the order of their frames.
class PeriodMidi {
public:
    [[nodiscard]] virtual std::size_t count() const noexcept = 0;
    [[nodiscard]] virtual IncomingMidi event(std::size_t index) const noexcept = 0;

protected:
    ~PeriodMidi() = default;
};

class PlayEngine {
public:
    // host: opened, audio still off. maxFrames: the largest period the server will ask for.
    // eventCapacity: the events held at once, and the most one render call hands over. A period
    // bringing more reads them in turn, each render call stopping where the unread ones begin,
    // and more on one frame than one call takes go out with the next call; so that none is
    // left over when the period ends, give at least the most events a period can bring.
    PlayEngine(PluginHost& host, std::uint32_t maxFrames, std::size_t eventCapacity);
    // Audio off (request 12) if it is still on.
    ~PlayEngine();
    PlayEngine(const PlayEngine&) = delete;
    PlayEngine& operator=(const PlayEngine&) = delete;

    // Audio on (request 12); process renders from now on.
    void start();

    // The audio thread's work for one period of frames: outputs holds one buffer of at least
    // frames samples per plug-in output. Allocates, locks and prints nothing. Writes silence
    // while a block size change is under way or before start().
    void process(std::uint32_t frames, const PeriodMidi& midi, float* const* outputs) noexcept;

    // Not on the audio thread: a new largest period. Rendering pauses (process writes silence)
    // while audio goes off, the plug-in hears the new size and audio goes on again.
    void changeMaxFrames(std::uint32_t frames);

    // Not on the audio thread: the next period first sends all-notes-off (controller 123) on
    // every MIDI channel. notesReleased() tells when a period has done so.
    void releaseAllNotes() noexcept { releaseWanted_.store(true); }
    [[nodiscard]] bool notesReleased() const noexcept { return notesReleased_.load(); }

private:
    // Waits, off the audio thread, until no process call renders; process renders nothing
    // until resume().
    void suspend() noexcept;
    void resume() noexcept { suspended_.store(false); }
    void readEvents(const PeriodMidi& midi, std::size_t& read, std::uint32_t frames) noexcept;

    PluginHost& host_;
    std::uint32_t maxFrames_;
    bool active_ = false;
    EventDelivery delivery_;
    std::unique_ptr<PluginBuffers> inputs_; // silence for a plug-in that has inputs
    std::vector<float*> outputs_;           // the server's buffers, from each call's first frame
    std::vector<ScheduledEvent> window_;
    std::size_t windowCount_ = 0;
    std::size_t windowNext_ = 0;

    std::atomic<bool> suspended_{true};
    std::atomic<bool> rendering_{false};
    std::atomic<bool> releaseWanted_{false};
    std::atomic<bool> notesReleased_{false};
};

} // namespace kyt
