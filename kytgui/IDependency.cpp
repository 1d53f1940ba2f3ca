// Dependents of an object and the broadcast of its changes.
#include "kytgui/IDependency.h"

#include <algorithm>

namespace KYTGUI {

void IDependency::addDependent(IDependent* dependent) {
    if (dependent &&
        std::find(dependents_.begin(), dependents_.end(), dependent) == dependents_.end())
        dependents_.push_back(dependent);
}

void IDependency::removeDependent(IDependent* dependent) {
    std::erase(dependents_, dependent);
}

void IDependency::broadcast(std::string_view message) {
    if (dependents_.empty())
        return;
    // A dependent may add or remove dependents while it is told, so walk a snapshot and skip
    // those removed meanwhile.
    const std::vector<IDependent*> snapshot = dependents_;
    for (IDependent* dependent : snapshot) {
        if (std::find(dependents_.begin(), dependents_.end(), dependent) != dependents_.end())
            dependent->dependencyChanged(*this, message);
    }
}

} // namespace KYTGUI
