// The features a host hands an LV2 instance: the URID map and unmap, and the options that state
// the largest block. A maximum of 0 or less leaves the options out, as hosts that state none.
#pragma once

#include "tests/lv2/UridMap.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>

#include <cstdint>

class InstanceFeatures {
public:
    InstanceFeatures(UridMap& map, std::int32_t maxBlock) : maxBlock_(maxBlock) {
        options_[0] = {LV2_OPTIONS_INSTANCE,
                       0,
                       map.map(LV2_BUF_SIZE__maxBlockLength),
                       sizeof maxBlock_,
                       map.map(LV2_ATOM__Int),
                       &maxBlock_};
        options_[1] = {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr};
        mapFeature_ = {LV2_URID__map, map.mapFeature()};
        unmapFeature_ = {LV2_URID__unmap, map.unmapFeature()};
        optionsFeature_ = {LV2_OPTIONS__options, options_};
        std::size_t count = 0;
        list_[count++] = &mapFeature_;
        list_[count++] = &unmapFeature_;
        if (maxBlock_ > 0)
            list_[count++] = &optionsFeature_;
        list_[count] = nullptr;
    }
    // The list points into the object.
    InstanceFeatures(const InstanceFeatures&) = delete;
    InstanceFeatures& operator=(const InstanceFeatures&) = delete;

    // Null-terminated, for instantiate.
    [[nodiscard]] const LV2_Feature* const* list() const { return list_; }

private:
    std::int32_t maxBlock_;
    LV2_Options_Option options_[2];
    LV2_Feature mapFeature_;
    LV2_Feature unmapFeature_;
    LV2_Feature optionsFeature_;
    const LV2_Feature* list_[4];
};
