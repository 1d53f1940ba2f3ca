// kyt play's client of a JACK server: a MIDI input port "midi_in" and one audio output port per
// plug-in output, the engine run from JACK's process callback, period size changes handed to the
// engine outside it, xruns counted, and the connections made by name or pattern.
#pragma once

#include "tools/kyt/PlayEngine.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

struct _jack_client;
struct _jack_port;

namespace kyt {

class JackPlayClient {
public:
    // Opens a client on the running server (JACK_DEFAULT_SERVER names another), never starting
    // one. JACK may add a number to a name already taken. Throws KytError naming what is wrong.
    explicit JackPlayClient(const std::string& name);
    // Deactivates and closes the client.
    ~JackPlayClient();
    JackPlayClient(const JackPlayClient&) = delete;
    JackPlayClient& operator=(const JackPlayClient&) = delete;

    [[nodiscard]] std::string name() const;
    [[nodiscard]] std::uint32_t sampleRate() const;
    [[nodiscard]] std::uint32_t periodFrames() const;
    // The most MIDI events one period's port buffer can carry.
    [[nodiscard]] std::size_t midiEventCapacity() const;

    // Registers "midi_in" and the audio outputs, named as given. Throws KytError.
    void registerPorts(const std::vector<std::string>& outputNames);

    // Runs engine from the process callback from now on. Throws KytError.
    void activate(PlayEngine& engine);
    // Stops the process callback. Safe to call twice.
    void deactivate() noexcept;

    // The full names ("client:port") of the ports given by exact name or matching a JACK
    // pattern (a regular expression), of the type and direction the connection needs. Throws
    // KytError naming a pattern that matches none.
    [[nodiscard]] std::vector<std::string> midiSources(const std::vector<std::string>& patterns);
    [[nodiscard]] std::vector<std::string> audioTargets(const std::vector<std::string>& patterns);
    // The hardware's: every MIDI capture port, and the playback ports in their order.
    [[nodiscard]] std::vector<std::string> physicalMidiSources();
    [[nodiscard]] std::vector<std::string> physicalAudioTargets();

    // Connects each source to midi_in, and output i to target i. Throws KytError.
    void connectMidi(const std::vector<std::string>& sources);
    void connectOutput(std::size_t output, const std::string& target);

    [[nodiscard]] std::uint64_t xruns() const { return xruns_.load(); }
    // True once the server has gone away or dropped the client.
    [[nodiscard]] bool shutDown() const { return shutDown_.load(); }

private:
    static int process(std::uint32_t frames, void* self) noexcept;
    static int bufferSizeChanged(std::uint32_t frames, void* self) noexcept;
    static int xrun(void* self) noexcept;
    static void serverGone(void* self) noexcept;
    [[nodiscard]] std::vector<std::string> ports(const std::vector<std::string>& patterns,
                                                 const char* type, unsigned long flags,
                                                 const char* what);

    _jack_client* client_ = nullptr;
    _jack_port* midiIn_ = nullptr;
    std::vector<_jack_port*> outputs_;
    std::vector<float*> buffers_; // the output ports' buffers of the current period
    PlayEngine* engine_ = nullptr;
    bool active_ = false;
    std::atomic<std::uint64_t> xruns_{0};
    std::atomic<bool> shutDown_{false};
};

} // namespace kyt
