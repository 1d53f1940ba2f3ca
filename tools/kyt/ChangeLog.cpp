// Prints what a plug-in reports to its host, one flushed line per report.
#include "tools/kyt/ChangeLog.h"

namespace kyt {

// The titles are read before registering, so no report arrives while titles_ is still being
// filled. Index i of titles_ is parameter i.
ChangeLog::ChangeLog(PluginHost& host, std::FILE* out) : host_(host), out_(out) {
    const std::int32_t count = host.record().parameterCount;
    titles_.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
        titles_.push_back(host.text(reqParameterTitle, i));
    host_.setChangeObserver(this);
}

// Unregisters so the host never reports to a destroyed log.
ChangeLog::~ChangeLog() {
    host_.setChangeObserver(nullptr);
}

void ChangeLog::parameterChanged(std::int32_t index, float value) {
    char text[32];
    // Six decimals of a normalised value fit easily in 32 bytes.
    std::snprintf(text, sizeof text, "%.6f", static_cast<double>(value));
    print("change", index, text);
}

void ChangeLog::editGesture(std::int32_t index, bool begins) {
    print(begins ? "begin" : "end", index, nullptr);
}

// An index that is negative, at or past the parameter count, or whose title is empty gets no
// title. Each line is flushed so a pipe reader sees it at once.
void ChangeLog::print(const char* what, std::int32_t index, const char* value) {
    std::fprintf(out_, "%s %d", what, static_cast<int>(index));
    if (value)
        std::fprintf(out_, " %s", value);
    if (index >= 0 && static_cast<std::size_t>(index) < titles_.size() &&
        !titles_[static_cast<std::size_t>(index)].empty())
        std::fprintf(out_, " %s", titles_[static_cast<std::size_t>(index)].c_str());
    std::fputc('\n', out_);
    std::fflush(out_);
}

} // namespace kyt
