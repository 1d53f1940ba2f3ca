// kyt play's client of a JACK server.
#include "tools/kyt/JackPlayClient.h"

#include "protocol/host/KytError.h"
#include "tools/kyt/PortNames.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <memory>
#include <pthread.h>

namespace kyt {
namespace {

// Used only when the open fails with JackServerFailed in its status, which is what
// JackNoStartServer leads to when no server runs.
constexpr const char* kNoServer =
    "no JACK server is running (start one with `jackd -d alsa -X seq`, "
    "or run kyt under PipeWire with `pw-jack`)";

// JACK's library prints its complaints on standard error; kyt reports failures in one line of
// its own.
void quiet(const char*) {}

// The threads JACK starts take the signal mask of the thread that starts them: with SIGINT and
// SIGTERM blocked there, a signal always reaches the main thread, which stops play, and never
// interrupts the audio thread in a system call.
class SignalsBlocked {
public:
    // Blocks both signals on the calling thread and keeps the old mask, which the destructor puts
    // back, so the block lasts only for the scope.
    SignalsBlocked() {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGINT);
        sigaddset(&set, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &set, &previous_);
    }
    ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

private:
    sigset_t previous_;
};

// A port list from jack_get_ports, freed on every way out.
using PortList = std::unique_ptr<const char*[], void (*)(void*)>;

// Both null and filled lists go through jack_free on the way out; callers still test the pointer
// before reading it.
PortList portList(const char** ports) {
    return PortList(ports, [](void* p) { jack_free(p); });
}

// The period's events as JACK's MIDI buffer holds them.
class JackMidi final : public PeriodMidi {
public:
    explicit JackMidi(void* buffer) : buffer_(buffer) {}
    // A null buffer counts as no events, so the engine sees an empty period.
    std::size_t count() const noexcept override {
        return buffer_ != nullptr ? jack_midi_get_event_count(buffer_) : 0;
    }
    IncomingMidi event(std::size_t index) const noexcept override {
        jack_midi_event_t e;
        // An index JACK cannot read gives an empty event (size 0, no data) rather than reading a
        // bad event.
        if (jack_midi_event_get(&e, buffer_, static_cast<std::uint32_t>(index)) != 0)
            return {0, 0, nullptr};
        return {e.time, e.size, e.buffer};
    }

private:
    void* buffer_;
};

} // namespace

JackPlayClient::JackPlayClient(const std::string& name) {
    // The complaint handlers are set before the open, so its failures are silenced too.
    jack_set_error_function(quiet);
    jack_set_info_function(quiet);
    // The mask goes back to its old value when blocked leaves scope at the end of the constructor.
    const SignalsBlocked blocked;
    jack_status_t status{};
    client_ = jack_client_open(name.c_str(), JackNoStartServer, &status);
    if (client_ == nullptr) {
        if (status & JackServerFailed)
            throw KytError(kNoServer);
        throw KytError("cannot open a JACK client named " + name + " (JACK status " +
                       std::to_string(static_cast<int>(status)) + ")");
    }
    jack_on_shutdown(client_, serverGone, this);
    // The client is closed here because a constructor that throws never runs the destructor.
    if (jack_set_process_callback(client_, process, this) != 0 ||
        jack_set_buffer_size_callback(client_, bufferSizeChanged, this) != 0 ||
        jack_set_xrun_callback(client_, xrun, this) != 0) {
        jack_client_close(client_);
        throw KytError("the JACK server refused kyt's callbacks");
    }
}

JackPlayClient::~JackPlayClient() {
    // Deactivating first stops the process callback before the client it runs in is closed.
    deactivate();
    jack_client_close(client_);
}

std::string JackPlayClient::name() const {
    return jack_get_client_name(client_);
}

std::uint32_t JackPlayClient::sampleRate() const {
    return jack_get_sample_rate(client_);
}

std::uint32_t JackPlayClient::periodFrames() const {
    return jack_get_buffer_size(client_);
}

std::size_t JackPlayClient::midiEventCapacity() const {
    // JACK's own buffers spend 12 bytes on a short event, PipeWire's 8.
    constexpr std::size_t kSmallestEvent = 8;
    constexpr std::size_t kAtLeast = 1024;
    // Example: a 32768-byte port buffer gives 4096 events; any buffer under 8192 bytes gives 1024.
    return std::max(kAtLeast, jack_port_type_get_buffer_size(client_, JACK_DEFAULT_MIDI_TYPE) /
                                  kSmallestEvent);
}

// outputs_ keeps the order of outputNames, so output i here is buffers_[i] in process and output i
// in connectOutput.
void JackPlayClient::registerPorts(const std::vector<std::string>& outputNames) {
    midiIn_ =
        jack_port_register(client_, kMidiInputName, JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    if (midiIn_ == nullptr)
        throw KytError("JACK refused kyt's MIDI input port");
    for (const std::string& output : outputNames) {
        jack_port_t* port = jack_port_register(client_, output.c_str(), JACK_DEFAULT_AUDIO_TYPE,
                                               JackPortIsOutput | JackPortIsTerminal, 0);
        if (port == nullptr)
            throw KytError("JACK refused kyt's audio output port " + output);
        outputs_.push_back(port);
    }
    // buffers_ is sized once here, so process only writes pointers into it and never allocates.
    buffers_.assign(outputs_.size(), nullptr);
}

void JackPlayClient::activate(PlayEngine& engine) {
    // engine_ is set before jack_activate, and process reads midiIn_, outputs_ and buffers_, so
    // registerPorts must come before this call.
    engine_ = &engine;
    const SignalsBlocked blocked;
    if (jack_activate(client_) != 0)
        throw KytError("the JACK server would not start kyt's client");
    // Set only after a successful start, so deactivate and the destructor never deactivate a
    // client that never ran.
    active_ = true;
}

void JackPlayClient::deactivate() noexcept {
    // Once serverGone has fired, jack_deactivate is skipped; active_ is cleared either way, so a
    // second call does nothing.
    if (active_ && !shutDown_.load())
        jack_deactivate(client_);
    active_ = false;
}

// Runs on JACK's thread once a period; returning 0 keeps the client running.
int JackPlayClient::process(std::uint32_t frames, void* self) noexcept {
    auto& client = *static_cast<JackPlayClient*>(self);
    const JackMidi midi(jack_port_get_buffer(client.midiIn_, frames));
    // Port buffers change each period, so their pointers are fetched again every time before the
    // engine writes them.
    for (std::size_t o = 0; o < client.outputs_.size(); ++o)
        client.buffers_[o] = static_cast<float*>(jack_port_get_buffer(client.outputs_[o], frames));
    client.engine_->process(frames, midi, client.buffers_.data());
    return 0;
}

int JackPlayClient::bufferSizeChanged(std::uint32_t frames, void* self) noexcept {
    auto& client = *static_cast<JackPlayClient*>(self);
    const UnrecordedCallbacks serverThread;
    try {
        client.engine_->changeMaxFrames(frames);
    } catch (...) {
        // A non-zero return reports to JACK that the new period size could not be taken.
        return 1; // out of memory for the plug-in's silent inputs
    }
    return 0;
}

int JackPlayClient::xrun(void* self) noexcept {
    // Atomic because JACK's thread counts here while xruns() reads from the main thread.
    static_cast<JackPlayClient*>(self)->xruns_.fetch_add(1);
    return 0;
}

void JackPlayClient::serverGone(void* self) noexcept {
    // Only a flag is set on JACK's thread; the main thread polls shutDown() and deactivate checks
    // it.
    static_cast<JackPlayClient*>(self)->shutDown_.store(true);
}

std::vector<std::string> JackPlayClient::ports(const std::vector<std::string>& patterns,
                                               const char* type, unsigned long flags,
                                               const char* what) {
    // Names are appended in the order of the patterns, and a port matched by two patterns is
    // listed twice; no patterns gives an empty list.
    std::vector<std::string> found;
    for (const std::string& pattern : patterns) {
        // A name as JACK lists it is taken as it is: names often hold brackets and parentheses
        // that a regular expression would read otherwise.
        if (jack_port_t* port = jack_port_by_name(client_, pattern.c_str());
            port != nullptr && (jack_port_flags(port) & flags) == flags &&
            std::string(jack_port_type(port)) == type) {
            found.push_back(pattern);
            continue;
        }
        const PortList list = portList(jack_get_ports(client_, pattern.c_str(), type, flags));
        // A null list and an empty one both mean the pattern matched nothing.
        if (!list || list[0] == nullptr)
            throw KytError(std::string("no JACK ") + what + " port is named or matches " + pattern +
                           " (jack_lsp -t lists them)");
        for (std::size_t i = 0; list[i] != nullptr; ++i)
            found.emplace_back(list[i]);
    }
    return found;
}

std::vector<std::string> JackPlayClient::midiSources(const std::vector<std::string>& patterns) {
    // A MIDI source is a port that sends, so JACK lists it as an output; an audio target receives,
    // so it is an input.
    return ports(patterns, JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, "MIDI output");
}

std::vector<std::string> JackPlayClient::audioTargets(const std::vector<std::string>& patterns) {
    return ports(patterns, JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, "audio input");
}

std::vector<std::string> JackPlayClient::physicalMidiSources() {
    std::vector<std::string> found;
    const PortList list = portList(jack_get_ports(client_, nullptr, JACK_DEFAULT_MIDI_TYPE,
                                                  JackPortIsPhysical | JackPortIsOutput));
    // Unlike ports, finding no hardware is not an error: the list simply comes back empty.
    for (std::size_t i = 0; list && list[i] != nullptr; ++i)
        found.emplace_back(list[i]);
    return found;
}

std::vector<std::string> JackPlayClient::physicalAudioTargets() {
    std::vector<std::string> found;
    const PortList list = portList(jack_get_ports(client_, nullptr, JACK_DEFAULT_AUDIO_TYPE,
                                                  JackPortIsPhysical | JackPortIsInput));
    for (std::size_t i = 0; list && list[i] != nullptr; ++i)
        found.emplace_back(list[i]);
    return found;
}

void JackPlayClient::connectMidi(const std::vector<std::string>& sources) {
    for (const std::string& source : sources) {
        const int result = jack_connect(client_, source.c_str(), jack_port_name(midiIn_));
        // EEXIST means the connection is already there, which is taken as success.
        if (result != 0 && result != EEXIST)
            throw KytError("JACK would not connect " + source + " to kyt's MIDI input");
    }
}

void JackPlayClient::connectOutput(std::size_t output, const std::string& target) {
    // at() throws std::out_of_range for an output index that registerPorts did not create.
    const char* name = jack_port_name(outputs_.at(output));
    const int result = jack_connect(client_, name, target.c_str());
    if (result != 0 && result != EEXIST)
        throw KytError(std::string("JACK would not connect ") + name + " to " + target);
}

} // namespace kyt
