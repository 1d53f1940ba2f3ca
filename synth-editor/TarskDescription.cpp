// Sharing the parsed description among the editors of the process.
#include "synth-editor/TarskDescription.h"

#include "kytgui/uidescription/UIViewFactory.h"

#include <new>

namespace Halvern {
namespace {

std::mutex& descriptionMutex() {
    static std::mutex mutex;
    return mutex;
}

// Guarded by descriptionMutex; its reference count is the number of shares.
KYTGUI::UIDescription* shared = nullptr;

} // namespace

std::unique_lock<std::mutex> TarskDescription::lock() {
    return std::unique_lock<std::mutex>(descriptionMutex());
}

TarskDescription::TarskDescription() noexcept {
    const auto guard = lock();
    if (shared) {
        shared->addReference();
        description = shared;
        return;
    }
    KYTGUI::UIDescription* fresh = nullptr;
    try {
        // A factory of its own, released with the description: the process-wide default one
        // outlives the module, so a host that unloads the plug-in would lose it.
        const auto factory =
            KYTGUI::Shared<KYTGUI::UIViewFactory>::adopt(new KYTGUI::UIViewFactory);
        fresh = new KYTGUI::UIDescription(KYTGUI::ResourceRef(kResourceName), factory.get());
        (void)fresh->parseDescription();
    } catch (const std::bad_alloc&) {
        if (fresh)
            fresh->dropReference();
        return;
    }
    shared = description = fresh;
}

TarskDescription::~TarskDescription() {
    if (!description)
        return;
    const auto guard = lock();
    if (description->referenceCount() == 1)
        shared = nullptr;
    description->dropReference();
}

} // namespace Halvern
