// A small LV2 host on lilv for the tests: the world loaded from LV2_PATH, and plug-in instances
// with every port connected to buffers of their own, control ports at their defaults, and the
// URID map and maximum block length a host offers.
#pragma once

#include "tests/lv2/InstanceFeatures.h"
#include "tests/lv2/MidiSequence.h"

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/midi/midi.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// The world of every bundle on LV2_PATH, which the test sets to the built bundles and the
// system's specifications.
class LilvHostWorld {
public:
    // Sets LV2_PATH before lilv_world_new, overwriting any value already in the process
    // environment, so that lilv_world_load_all reads the bundles on the given path.
    explicit LilvHostWorld(const std::string& lv2Path) {
        ::setenv("LV2_PATH", lv2Path.c_str(), 1);
        world_ = lilv_world_new();
        lilv_world_load_all(world_);
    }
    ~LilvHostWorld() { lilv_world_free(world_); }
    LilvHostWorld(const LilvHostWorld&) = delete;
    LilvHostWorld& operator=(const LilvHostWorld&) = delete;

    [[nodiscard]] LilvWorld* world() const { return world_; }
    // Null when no bundle describes the URI.
    [[nodiscard]] const LilvPlugin* plugin(const char* uri) const {
        // The lookup node is freed at once, while the returned plug-in belongs to the world and
        // lives as long as it does.
        LilvNode* node = lilv_new_uri(world_, uri);
        const LilvPlugin* found = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world_), node);
        lilv_node_free(node);
        return found;
    }

private:
    LilvWorld* world_;
};

// Owns a lilv node.
class Node {
public:
    // Takes ownership of the node and frees it on destruction, so copying is deleted to keep it
    // from being freed twice.
    explicit Node(LilvNode* node) : node_(node) {}
    ~Node() { lilv_node_free(node_); }
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    [[nodiscard]] const LilvNode* get() const { return node_; }

private:
    LilvNode* node_;
};

// One running instance whose ports point into its own vectors, so those vectors must never be
// resized once the ports are connected.
class HostedPlugin {
public:
    HostedPlugin(const LilvHostWorld& world, const LilvPlugin* plugin, double rate,
                 std::int32_t maxBlock = 512)
        : plugin_(plugin), maxBlock_(maxBlock),
          midi_(map_.map(LV2_ATOM__Sequence), map_.map(LV2_MIDI__MidiEvent)) {
        Node audio(lilv_new_uri(world.world(), LILV_URI_AUDIO_PORT));
        Node control(lilv_new_uri(world.world(), LILV_URI_CONTROL_PORT));
        const std::uint32_t ports = lilv_plugin_get_num_ports(plugin);
        controls_.assign(ports, 0.0f);
        std::vector<float> defaults(ports);
        // Every port's default is read in one call; only the control ports' defaults are used
        // below.
        lilv_plugin_get_port_ranges_float(plugin, nullptr, nullptr, defaults.data());
        for (std::uint32_t p = 0; p < ports; ++p) {
            const LilvPort* port = lilv_plugin_get_port_by_index(plugin, p);
            const std::string symbol = lilv_node_as_string(lilv_port_get_symbol(plugin, port));
            // Every audio port, whatever its direction, gets an output buffer, while ports of
            // other classes (the MIDI input) keep 0 in controls_.
            if (lilv_port_is_a(plugin, port, audio.get())) {
                outputPorts_.push_back(p);
            } else if (lilv_port_is_a(plugin, port, control.get())) {
                controls_[p] = defaults[p];
                controlIndex_[symbol] = p;
            }
        }
        // Each audio port gets maxBlock frames, which is why run must never be given more.
        outputs_.assign(outputPorts_.size(),
                        std::vector<float>(static_cast<std::size_t>(maxBlock)));

        instance_ = lilv_plugin_instantiate(plugin, rate, features_.list());
        if (instance_ == nullptr)
            throw std::runtime_error("the plug-in did not instantiate");
        // Every port is first connected to its own float so that none is left unconnected; the two
        // steps below then repoint port 0 at the MIDI sequence and the audio ports at their
        // buffers, and the later connection wins.
        for (std::uint32_t p = 0; p < ports; ++p)
            lilv_instance_connect_port(instance_, p, &controls_[p]);
        lilv_instance_connect_port(instance_, 0, midi_.sequence());
        for (std::size_t o = 0; o < outputPorts_.size(); ++o)
            lilv_instance_connect_port(instance_, outputPorts_[o], outputs_[o].data());
        lilv_instance_activate(instance_);
    }
    ~HostedPlugin() {
        lilv_instance_deactivate(instance_);
        lilv_instance_free(instance_);
    }
    HostedPlugin(const HostedPlugin&) = delete;
    HostedPlugin& operator=(const HostedPlugin&) = delete;

    [[nodiscard]] MidiSequence& midi() { return midi_; }
    // The reference points into the float the instance reads, so a write takes effect on the next
    // run; an unknown symbol throws std::out_of_range.
    [[nodiscard]] float& control(const std::string& symbol) {
        const auto found = controlIndex_.find(symbol);
        if (found == controlIndex_.end())
            throw std::out_of_range("no control port " + symbol);
        return controls_[found->second];
    }
    [[nodiscard]] std::size_t outputCount() const { return outputs_.size(); }
    [[nodiscard]] std::int32_t maxBlock() const { return maxBlock_; }

    // Runs one block (at most maxBlock frames) with the MIDI buffer as it is, then empties it;
    // appends what each output played to `recorded`.
    void run(std::uint32_t frames) {
        // Clearing after the run means each added event reaches the instance only once.
        lilv_instance_run(instance_, frames);
        midi_.clear();
        // Makes one recording per output the first time and again after forget.
        recorded_.resize(outputs_.size());
        for (std::size_t o = 0; o < outputs_.size(); ++o)
            recorded_[o].insert(recorded_[o].end(), outputs_[o].begin(),
                                outputs_[o].begin() + frames);
    }
    // Runs blocks of maxBlock frames until `frames` more are recorded.
    void play(std::size_t frames) {
        // For example, 1200 frames with maxBlock 512 run blocks of 512, 512 and 176.
        while (frames > 0) {
            const auto block = static_cast<std::uint32_t>(
                std::min<std::size_t>(frames, static_cast<std::size_t>(maxBlock_)));
            run(block);
            frames -= block;
        }
    }
    [[nodiscard]] const std::vector<float>& recorded(std::size_t output) const {
        return recorded_.at(output);
    }
    void forget() { recorded_.clear(); }

    // The state as a host saves it with the session, and restores it.
    [[nodiscard]] LilvState* saveState();
    void restoreState(const LilvState* state);

    [[nodiscard]] LilvInstance* handle() { return instance_; }
    [[nodiscard]] UridMap& urids() { return map_; }
    [[nodiscard]] const LV2_Feature* const* features() const { return features_.list(); }

private:
    // Called by lilv while saving to read a control port's value, reported as a 4-byte atom Float.
    static const void* portValue(const char* symbol, void* self, std::uint32_t* size,
                                 std::uint32_t* type) {
        auto* instance = static_cast<HostedPlugin*>(self);
        *size = sizeof(float);
        *type = instance->map_.map(LV2_ATOM__Float);
        return &instance->control(symbol);
    }
    // Called by lilv while restoring; any value whose size or type is not a float is ignored.
    static void setPortValue(const char* symbol, void* self, const void* value, std::uint32_t size,
                             std::uint32_t type) {
        auto* instance = static_cast<HostedPlugin*>(self);
        if (size == sizeof(float) && type == instance->map_.map(LV2_ATOM__Float))
            std::memcpy(&instance->control(symbol), value, sizeof(float));
    }

    const LilvPlugin* plugin_;
    std::int32_t maxBlock_;
    UridMap map_;
    MidiSequence midi_;
    std::vector<float> controls_;
    std::map<std::string, std::uint32_t> controlIndex_;
    std::vector<std::uint32_t> outputPorts_;
    std::vector<std::vector<float>> outputs_;
    std::vector<std::vector<float>> recorded_;
    // Declared after map_ and maxBlock_, so its initializer runs once both of them are
    // constructed.
    InstanceFeatures features_{map_, maxBlock_};
    LilvInstance* instance_ = nullptr;
};

inline LilvState* HostedPlugin::saveState() {
    // Port values come from portValue with this instance as context; no directories are given and
    // the flags are 0. The caller frees the returned state with lilv_state_free.
    return lilv_state_new_from_instance(plugin_, instance_, map_.mapFeature(), nullptr, nullptr,
                                        nullptr, nullptr, &HostedPlugin::portValue, this, 0,
                                        features_.list());
}

inline void HostedPlugin::restoreState(const LilvState* state) {
    // lilv sets the port values through setPortValue and passes the same features the instance was
    // created with.
    lilv_state_restore(state, instance_, &HostedPlugin::setPortValue, this, 0, features_.list());
}
