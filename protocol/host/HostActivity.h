// What a plug-in asked of the host through its callback: counts per request, and the parameter
// changes and edit gestures it reported.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace kyt {

class HostActivity {
public:
    struct ParameterChange {
        std::int32_t index;
        float value;
    };
    struct EditGesture {
        std::int32_t index;
        bool begins; // true for an edit begin (43), false for an edit end (44)
    };

    // Callback request numbers below this are counted one by one, the rest together.
    static constexpr std::int32_t kCountedRequests = 64;
    // Details kept per kind; later ones are only counted, so recording never allocates.
    static constexpr std::size_t kKeptDetails = 256;

    HostActivity() {
        parameterChanges_.reserve(kKeptDetails);
        editGestures_.reserve(kKeptDetails);
    }

    void countRequest(std::int32_t request) {
        if (request >= 0 && request < kCountedRequests)
            ++requestCounts_[static_cast<std::size_t>(request)];
        else
            ++otherRequests_;
    }
    void recordParameterChange(std::int32_t index, float value) {
        if (parameterChanges_.size() < kKeptDetails)
            parameterChanges_.push_back({index, value});
    }
    void recordEditGesture(std::int32_t index, bool begins) {
        if (editGestures_.size() < kKeptDetails)
            editGestures_.push_back({index, begins});
    }

    [[nodiscard]] std::uint64_t count(std::int32_t request) const {
        return request >= 0 && request < kCountedRequests
                   ? requestCounts_[static_cast<std::size_t>(request)]
                   : 0;
    }
    [[nodiscard]] std::uint64_t otherRequests() const { return otherRequests_; }
    [[nodiscard]] const std::vector<ParameterChange>& parameterChanges() const {
        return parameterChanges_;
    }
    [[nodiscard]] const std::vector<EditGesture>& editGestures() const { return editGestures_; }

private:
    std::array<std::uint64_t, kCountedRequests> requestCounts_{};
    std::uint64_t otherRequests_ = 0;
    std::vector<ParameterChange> parameterChanges_;
    std::vector<EditGesture> editGestures_;
};

} // namespace kyt
