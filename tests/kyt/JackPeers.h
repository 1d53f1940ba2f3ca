// The test's own JACK clients around kyt play: a sender with a MIDI output that plays a list of
// events, and a recorder with audio inputs. Both count from the same server frame, so what the
// recorder hears lines up frame for frame with what the sender sent in the same cycle.
#pragma once

#include <jack/jack.h>
#include <jack/midiport.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace kyttest {

struct TimedMidi {
    std::uint32_t frame; // from the start of the recording
    std::array<std::uint8_t, 3> bytes;
};

class JackPeers {
public:
    static constexpr const char* kSender = "kyt-test-sender";
    static constexpr const char* kRecorder = "kyt-test-recorder";

    // Records inputs channels of frames each, once start() is called. Frames of cycles the
    // server skipped (an xrun) stay NaN.
    JackPeers(int inputs, std::uint32_t frames, std::vector<TimedMidi> events)
        : events_(std::move(events)),
          recording_(static_cast<std::size_t>(inputs), std::vector<float>(frames, std::nanf(""))),
          frames_(frames) {
        jack_status_t status{};
        sender_ = jack_client_open(kSender, JackNoStartServer, &status);
        recorder_ = jack_client_open(kRecorder, JackNoStartServer, &status);
        if (!sender_ || !recorder_)
            return;
        midiOut_ =
            jack_port_register(sender_, "midi_out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        for (int i = 0; i < inputs; ++i)
            inputs_.push_back(jack_port_register(recorder_, ("in_" + std::to_string(i + 1)).c_str(),
                                                 JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0));
        jack_set_process_callback(sender_, send, this);
        jack_set_process_callback(recorder_, record, this);
        jack_set_xrun_callback(recorder_, xrun, this);
        ready_ = jack_activate(sender_) == 0 && jack_activate(recorder_) == 0;
    }
    ~JackPeers() {
        for (jack_client_t* client : {sender_, recorder_})
            if (client)
                jack_client_close(client);
    }
    JackPeers(const JackPeers&) = delete;
    JackPeers& operator=(const JackPeers&) = delete;

    [[nodiscard]] bool ready() const { return ready_; }
    [[nodiscard]] jack_client_t* client() const { return recorder_; }

    // Starts a few periods from now, so that both clients see the start before it comes.
    void start() {
        xruns_.store(0);
        start_.store(jack_frame_time(recorder_) + 4 * jack_get_buffer_size(recorder_));
    }
    bool waitUntilRecorded(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done_.load() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return done_.load();
    }
    [[nodiscard]] const std::vector<float>& channel(std::size_t i) const { return recording_[i]; }
    [[nodiscard]] int xruns() const { return xruns_.load(); }

    // The full names of the ports connected to port.
    std::vector<std::string> connections(const std::string& port) const {
        std::vector<std::string> names;
        jack_port_t* p = jack_port_by_name(recorder_, port.c_str());
        if (p == nullptr)
            return {"(no port " + port + ")"};
        if (const char** list = jack_port_get_all_connections(recorder_, p)) {
            for (std::size_t i = 0; list[i]; ++i)
                names.emplace_back(list[i]);
            jack_free(list);
        }
        return names;
    }

private:
    static constexpr jack_nframes_t kNotStarted = 0;

    static int send(jack_nframes_t frames, void* self) {
        auto& peers = *static_cast<JackPeers*>(self);
        void* buffer = jack_port_get_buffer(peers.midiOut_, frames);
        jack_midi_clear_buffer(buffer);
        const jack_nframes_t start = peers.start_.load();
        if (start == kNotStarted)
            return 0;
        const jack_nframes_t cycle = jack_last_frame_time(peers.sender_);
        for (const TimedMidi& e : peers.events_) {
            const jack_nframes_t at = start + e.frame;
            if (at - cycle < frames) // wraps for events before this cycle
                jack_midi_event_write(buffer, at - cycle, e.bytes.data(), e.bytes.size());
        }
        return 0;
    }

    static int record(jack_nframes_t frames, void* self) {
        auto& peers = *static_cast<JackPeers*>(self);
        const jack_nframes_t start = peers.start_.load();
        if (start == kNotStarted || peers.done_.load())
            return 0;
        const jack_nframes_t cycle = jack_last_frame_time(peers.recorder_);
        for (jack_nframes_t f = 0; f < frames; ++f) {
            const jack_nframes_t at = cycle + f - start;
            if (static_cast<std::int32_t>(at) < 0 || at >= peers.frames_)
                continue;
            for (std::size_t i = 0; i < peers.inputs_.size(); ++i)
                peers.recording_[i][at] =
                    static_cast<const float*>(jack_port_get_buffer(peers.inputs_[i], frames))[f];
        }
        // Done once a cycle reaches the end, also when an xrun skipped the cycle of its last frame.
        if (static_cast<std::int32_t>(cycle + frames - start) >=
            static_cast<std::int32_t>(peers.frames_))
            peers.done_.store(true);
        return 0;
    }

    static int xrun(void* self) {
        static_cast<JackPeers*>(self)->xruns_.fetch_add(1);
        return 0;
    }

    std::vector<TimedMidi> events_;
    std::vector<std::vector<float>> recording_;
    std::uint32_t frames_;
    jack_client_t* sender_ = nullptr;
    jack_client_t* recorder_ = nullptr;
    jack_port_t* midiOut_ = nullptr;
    std::vector<jack_port_t*> inputs_;
    std::atomic<jack_nframes_t> start_{kNotStarted};
    std::atomic<bool> done_{false};
    std::atomic<int> xruns_{0};
    bool ready_ = false;
};

} // namespace kyttest
