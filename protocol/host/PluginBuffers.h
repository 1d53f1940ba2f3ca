// The audio buffers a plug-in renders into (and, for plug-ins with inputs, reads silence
// from): allocated once, as channel pointer arrays the render entry takes.
#pragma once

#include <cstddef>
#include <vector>

namespace kyt {

class PluginBuffers {
public:
    PluginBuffers(int inputs, int outputs, std::size_t frames)
        : memory_(static_cast<std::size_t>(inputs + outputs) * frames) {
        for (int c = 0; c < inputs + outputs; ++c)
            (c < inputs ? inputs_ : outputs_)
                .push_back(memory_.data() + static_cast<std::size_t>(c) * frames);
    }

    [[nodiscard]] float** inputs() { return inputs_.empty() ? nullptr : inputs_.data(); }
    [[nodiscard]] float** outputs() { return outputs_.data(); }

private:
    std::vector<float> memory_;
    std::vector<float*> inputs_;
    std::vector<float*> outputs_;
};

} // namespace kyt
