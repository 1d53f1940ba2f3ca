// A plug-in's audio switched on (request 12) for as long as the owner lives, and off again on
// every way out.
#pragma once

#include "protocol/host/PluginHost.h"

namespace kyt {

class AudioActivation {
public:
    explicit AudioActivation(PluginHost& host) : host_(host) {
        host_.dispatch(reqAudioActive, 0, 1);
    }
    ~AudioActivation() { host_.dispatch(reqAudioActive, 0, 0); }
    AudioActivation(const AudioActivation&) = delete;
    AudioActivation& operator=(const AudioActivation&) = delete;

private:
    PluginHost& host_;
};

} // namespace kyt
