// What rendered frames go through on their way into the file.
#include "tools/kyt/OutputStage.h"

namespace kyt {

OutputStage::OutputStage(const RenderPlan& plan, int channels, AudioSink& sink)
    : gain_(plan.gain), normalizePeak_(plan.normalizePeak), channels_(channels), sink_(sink) {
    if (normalizePeak_)
        spool_.emplace(channels);
}

void OutputStage::take(float* interleaved, std::size_t frames, std::uint64_t firstFrame) {
    if (gain_ != 1.0f)
        for (std::size_t i = 0; i < frames * static_cast<std::size_t>(channels_); ++i)
            interleaved[i] *= gain_;
    if (spool_) {
        rendered_.measure(interleaved, channels_, frames, firstFrame);
        spool_->append(interleaved, frames);
        return;
    }
    written_.measure(interleaved, channels_, frames, firstFrame);
    sink_.write(interleaved, frames);
}

bool OutputStage::finish() {
    if (!spool_)
        return true;
    const float peak = rendered_.peak();
    // In double, so that the loudest sample lands on the wanted peak and not a rounding above.
    const double scale = peak > 0.0f ? double(*normalizePeak_) / peak : 1.0;
    std::uint64_t frame = 0;
    spool_->replay([&](float* chunk, std::size_t frames) {
        for (std::size_t i = 0; i < frames * static_cast<std::size_t>(channels_); ++i)
            chunk[i] = static_cast<float>(chunk[i] * scale);
        written_.measure(chunk, channels_, frames, frame);
        sink_.write(chunk, frames);
        frame += frames;
    });
    return peak > 0.0f;
}

} // namespace kyt
