// What a plug-in reports to its host while someone edits it, printed as it happens: one line
// per parameter change and per edit begin or end, for people and scripts watching an editor.
#pragma once

#include "protocol/host/PluginHost.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace kyt {

// Lines, each flushed at once so a reader of a pipe sees them live:
//     begin INDEX TITLE
//     change INDEX VALUE TITLE
//     end INDEX TITLE
// VALUE is the normalised value with six decimals; TITLE is the parameter's title, left out for
// an index that is no parameter (an editor's own gesture).
class ChangeLog final : public ChangeObserver {
public:
    // Reads the parameter titles now (asking the plug-in from inside its own report could
    // reach it in the middle of the change it reports), then watches host until destroyed.
    ChangeLog(PluginHost& host, std::FILE* out);
    ~ChangeLog() override;
    ChangeLog(const ChangeLog&) = delete;
    ChangeLog& operator=(const ChangeLog&) = delete;

    void parameterChanged(std::int32_t index, float value) override;
    void editGesture(std::int32_t index, bool begins) override;

private:
    void print(const char* what, std::int32_t index, const char* value);

    PluginHost& host_;
    std::vector<std::string> titles_;
    std::FILE* out_;
};

} // namespace kyt
