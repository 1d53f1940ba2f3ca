// The reference-counted root of every view, bitmap and other toolkit object.
#pragma once

#include <cstdint>
#include <string_view>

namespace KYTGUI {

// The count is 1 after construction: whoever creates an object owns that reference and either
// hands it over (a container takes over the reference of a child) or drops it. Single-threaded,
// like everything in the toolkit.
class CBaseObject {
public:
    CBaseObject() = default;
    CBaseObject(const CBaseObject&) = delete;
    CBaseObject& operator=(const CBaseObject&) = delete;

    void addReference() { ++referenceCount_; }
    void dropReference() {
        if (--referenceCount_ == 0)
            delete this;
    }
    std::int32_t referenceCount() const { return referenceCount_; }

    // Whether the object is of the class of that name or derives from it.
    virtual bool isClass(std::string_view name) const { return name == "CBaseObject"; }

protected:
    virtual ~CBaseObject() = default;

private:
    std::int32_t referenceCount_ = 1;
};

} // namespace KYTGUI
