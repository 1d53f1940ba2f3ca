// What `kyt play` does in each period of the audio server.
#include "tools/kyt/PlayEngine.h"

#include <algorithm>
#include <span>
#include <thread>

namespace kyt {
namespace {

constexpr std::uint8_t kControlChange = 0xB0;
constexpr std::uint8_t kAllNotesOff = 123;
constexpr std::uint8_t kChannels = 16;

std::unique_ptr<PluginBuffers> silentInputs(PluginHost& host, std::uint32_t frames) {
    const int inputs = host.record().inputCount;
    return inputs > 0 ? std::make_unique<PluginBuffers>(inputs, 0, frames) : nullptr;
}

// Channel messages only: system messages (exclusive, clock, sensing) carry nothing an
// instrument plays, and anything longer than three bytes does not fit the protocol's event.
bool isChannelMessage(const IncomingMidi& event) {
    return event.size >= 1 && event.size <= 3 && event.data[0] >= 0x80 && event.data[0] < 0xF0;
}

} // namespace

PlayEngine::PlayEngine(PluginHost& host, std::uint32_t maxFrames, std::size_t eventCapacity)
    : host_(host), maxFrames_(std::max<std::uint32_t>(maxFrames, 1)),
      delivery_(host, std::max<std::size_t>(eventCapacity, kChannels)),
      inputs_(silentInputs(host, maxFrames_)),
      outputs_(static_cast<std::size_t>(host.record().outputCount)),
      window_(std::max<std::size_t>(eventCapacity, kChannels)) {}

PlayEngine::~PlayEngine() {
    suspend();
    if (active_)
        host_.dispatch(reqAudioActive, 0, 0);
}

void PlayEngine::start() {
    host_.dispatch(reqAudioActive, 0, 1);
    active_ = true;
    resume();
}

void PlayEngine::suspend() noexcept {
    // With the store before the load on both sides (sequentially consistent), either process
    // sees the flag and renders nothing, or this sees that it renders and waits for its end.
    suspended_.store(true);
    while (rendering_.load())
        std::this_thread::yield();
}

void PlayEngine::changeMaxFrames(std::uint32_t frames) {
    frames = std::max<std::uint32_t>(frames, 1);
    if (frames == maxFrames_)
        return; // servers also announce the size they started with
    suspend();
    if (active_)
        host_.dispatch(reqAudioActive, 0, 0);
    host_.changeBlockSize(frames);
    if (frames > maxFrames_)
        inputs_ = silentInputs(host_, frames);
    maxFrames_ = frames;
    if (active_)
        host_.dispatch(reqAudioActive, 0, 1);
    resume();
}

void PlayEngine::readEvents(const PeriodMidi& midi, std::size_t& read,
                            std::uint32_t frames) noexcept {
    // Delivered events make room for unread ones.
    if (windowNext_ > 0) {
        std::copy(window_.begin() + static_cast<std::ptrdiff_t>(windowNext_),
                  window_.begin() + static_cast<std::ptrdiff_t>(windowCount_), window_.begin());
        windowCount_ -= windowNext_;
        windowNext_ = 0;
    }
    const std::size_t count = midi.count();
    while (read < count && windowCount_ < window_.size()) {
        const IncomingMidi event = midi.event(read++);
        if (!isChannelMessage(event))
            continue;
        ScheduledEvent& e = window_[windowCount_++];
        e.frame = std::min(event.frame, frames - 1);
        e.bytes[0] = event.data[0];
        e.bytes[1] = event.size > 1 ? event.data[1] : 0;
        e.bytes[2] = event.size > 2 ? event.data[2] : 0;
    }
}

void PlayEngine::process(std::uint32_t frames, const PeriodMidi& midi,
                         float* const* outputs) noexcept {
    const UnrecordedCallbacks audioThread;
    rendering_.store(true);
    if (suspended_.load() || frames == 0) {
        rendering_.store(false);
        for (std::size_t o = 0; o < outputs_.size(); ++o)
            std::fill(outputs[o], outputs[o] + frames, 0.0f);
        return;
    }
    windowCount_ = 0;
    windowNext_ = 0;
    const bool releasing = releaseWanted_.exchange(false);
    if (releasing)
        for (std::uint8_t channel = 0; channel < kChannels; ++channel)
            window_[windowCount_++] = {
                0, {static_cast<std::uint8_t>(kControlChange | channel), kAllNotesOff, 0}};
    std::size_t read = 0;
    const std::size_t count = midi.count();
    for (std::uint32_t start = 0; start < frames;) {
        if (read < count)
            readEvents(midi, read, frames);
        std::uint32_t limit = std::min(frames - start, maxFrames_);
        // A full window ends the call where the events still unread begin, or after one frame
        // when they are due already.
        if (read < count) {
            const std::uint32_t unread = midi.event(read).frame;
            limit = std::min(limit, unread > start ? unread - start : 1);
        }
        const std::span<const ScheduledEvent> window(window_.data(), windowCount_);
        const std::uint32_t length = callLength(window, windowNext_, start, limit);
        delivery_.deliver(window, windowNext_, start, length);
        for (std::size_t o = 0; o < outputs_.size(); ++o)
            outputs_[o] = outputs[o] + start;
        host_.render(inputs_ ? inputs_->inputs() : nullptr, outputs_.data(),
                     static_cast<std::int32_t>(length));
        start += length;
    }
    if (releasing)
        notesReleased_.store(true);
    rendering_.store(false);
}

} // namespace kyt
