// The layout every Tarsk editor of the process builds its views from: read by the first editor,
// forgotten with the last, so a plug-in that is unloaded and loaded again starts afresh.
#pragma once

#include "kytgui/uidescription/UIDescription.h"

#include <mutex>

namespace Halvern {

// One share of the description; hosts may create and delete editors on different threads.
class TarskDescription {
public:
    static constexpr const char* kResourceName = "tarsk.uidesc";

    TarskDescription() noexcept;
    ~TarskDescription();
    TarskDescription(const TarskDescription&) = delete;
    TarskDescription& operator=(const TarskDescription&) = delete;

    // Null only when there was no memory to read it; a missing or refused document is still
    // a description, just one without templates.
    KYTGUI::UIDescription* get() const { return description; }

    // Held while views take or drop the toolkit objects the description shares among editors
    // (its bitmaps, counted without atomics): building views and closing frames.
    [[nodiscard]] static std::unique_lock<std::mutex> lock();

private:
    KYTGUI::UIDescription* description = nullptr;
};

} // namespace Halvern
