// The URID map and unmap features a host hands a plug-in: URIs numbered from 1 in the order
// first asked. Single-threaded, as the tests use it.
#pragma once

#include <lv2/urid/urid.h>

#include <cstdint>
#include <string>
#include <vector>

class UridMap {
public:
    // The constructor points both feature structs back at this object, so their callbacks reach
    // uris_ through the handle. Copying is deleted because a copy would keep handles to the
    // original.
    UridMap() {
        map_.handle = this;
        map_.map = &UridMap::mapUri;
        unmap_.handle = this;
        unmap_.unmap = &UridMap::unmapUrid;
    }
    UridMap(const UridMap&) = delete;
    UridMap& operator=(const UridMap&) = delete;

    [[nodiscard]] LV2_URID map(const char* uri) { return mapUri(this, uri); }
    [[nodiscard]] LV2_URID_Map* mapFeature() { return &map_; }
    [[nodiscard]] LV2_URID_Unmap* unmapFeature() { return &unmap_; }

private:
    // Searches the list in order and returns a URI's position plus one. An unseen URI is appended,
    // so the first URI gets 1, a second gets 2, and the first again gets 1.
    static LV2_URID mapUri(LV2_URID_Map_Handle handle, const char* uri) {
        auto& uris = static_cast<UridMap*>(handle)->uris_;
        for (std::size_t i = 0; i < uris.size(); ++i)
            if (uris[i] == uri)
                return static_cast<LV2_URID>(i + 1);
        uris.emplace_back(uri);
        return static_cast<LV2_URID>(uris.size());
    }
    static const char* unmapUrid(LV2_URID_Unmap_Handle handle, LV2_URID urid) {
        const auto& uris = static_cast<UridMap*>(handle)->uris_;
        // Zero, and any number past the count, unmaps to null.
        return urid >= 1 && urid <= uris.size() ? uris[urid - 1].c_str() : nullptr;
    }

    std::vector<std::string> uris_;
    LV2_URID_Map map_{};
    LV2_URID_Unmap unmap_{};
};
