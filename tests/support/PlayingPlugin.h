// A plug-in as the tests play it, hosted by the hosting library: loaded from its file or made in
// the test's own process, opened, given its rate and largest block, switched on and processing
// as a host does before playing, and rendering into buffers of its own. Switched off and closed
// again when it goes.
#pragma once

#include "protocol/host/AudioActivation.h"
#include "protocol/host/PluginHost.h"
#include "tests/support/EventQueue.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class PlayingPlugin {
public:
    // bufferFrames: the longest render the test makes, which may exceed the announced block.
    PlayingPlugin(const std::string& path, kyt::HostSettings settings, std::size_t bufferFrames)
        : host_(path, settings), audio_(opened(host_)) {
        startProcessing(bufferFrames);
    }
    // An effect the test made with kyt::CallbackHost::callback; name is for messages.
    PlayingPlugin(EffectRecord* record, const std::string& name, kyt::HostSettings settings,
                  std::size_t bufferFrames)
        : host_(record, name, settings), audio_(opened(host_)) {
        startProcessing(bufferFrames);
    }
    ~PlayingPlugin() { host_.dispatch(reqProcessingStop); }
    PlayingPlugin(const PlayingPlugin&) = delete;
    PlayingPlugin& operator=(const PlayingPlugin&) = delete;

    [[nodiscard]] kyt::PluginHost& host() { return host_; }
    [[nodiscard]] const EffectRecord& record() const { return host_.record(); }

    std::intptr_t request(std::int32_t number, std::int32_t index = 0, std::intptr_t value = 0,
                          void* ptr = nullptr, float opt = 0.0f) {
        return host_.dispatch(number, index, value, ptr, opt);
    }
    void send(EventQueue& events) { host_.dispatch(reqEvents, 0, 0, &events.list()); }

    // Renders frames (at most bufferFrames) into the output buffers, or into outputs the test
    // gives (one pointer per output, any of them null).
    void render(std::int32_t frames) { host_.render(nullptr, pointers_.data(), frames); }
    void renderInto(float** outputs, std::int32_t frames) {
        host_.render(nullptr, outputs, frames);
    }
    [[nodiscard]] std::size_t outputCount() const { return buffers_.size(); }
    [[nodiscard]] const float* output(std::size_t index) const { return buffers_[index].data(); }
    [[nodiscard]] float* output(std::size_t index) { return buffers_[index].data(); }

private:
    static kyt::PluginHost& opened(kyt::PluginHost& host) {
        host.open();
        return host;
    }
    void startProcessing(std::size_t bufferFrames) {
        host_.dispatch(reqProcessingStart);
        buffers_.assign(static_cast<std::size_t>(host_.record().outputCount),
                        std::vector<float>(bufferFrames));
        for (std::vector<float>& buffer : buffers_)
            pointers_.push_back(buffer.data());
    }

    kyt::PluginHost host_;
    kyt::AudioActivation audio_;
    std::vector<std::vector<float>> buffers_;
    std::vector<float*> pointers_;
};
