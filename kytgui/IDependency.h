// Broadcasts of an object's changes to dependents that registered for them.
#pragma once

#include <string_view>
#include <vector>

namespace KYTGUI {

inline constexpr std::string_view kMessageValueChanged = "kMessageValueChanged";
inline constexpr std::string_view kMessageBeginEdit = "kMessageBeginEdit";
inline constexpr std::string_view kMessageEndEdit = "kMessageEndEdit";
inline constexpr std::string_view kMessageTagWillChange = "kMessageTagWillChange";
inline constexpr std::string_view kMessageTagDidChange = "kMessageTagDidChange";

class IDependency;

class IDependent {
public:
    virtual void dependencyChanged(IDependency& sender, std::string_view message) = 0;

protected:
    ~IDependent() = default;
};

// A dependent must unregister before it goes away; the object does not own its dependents.
class IDependency {
public:
    void addDependent(IDependent* dependent);
    void removeDependent(IDependent* dependent);
    std::size_t dependentCount() const { return dependents_.size(); }

    // Tells every dependent registered when the broadcast starts; one that unregisters during
    // it is not told afterwards.
    void broadcast(std::string_view message);

protected:
    ~IDependency() = default;

private:
    std::vector<IDependent*> dependents_;
};

} // namespace KYTGUI
