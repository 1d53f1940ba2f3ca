// A mistake on kyt's command line: kyt exits 2.
#pragma once

#include "protocol/host/KytError.h"

#include <string>
#include <utility>

namespace kyt {

// The hint says where to look; without one, kyt points at the command's help.
class UsageError : public KytError {
public:
    explicit UsageError(const std::string& message, std::string hint = {})
        : KytError(message), hint_(std::move(hint)) {}
    [[nodiscard]] const std::string& hint() const { return hint_; }

private:
    std::string hint_;
};

} // namespace kyt
