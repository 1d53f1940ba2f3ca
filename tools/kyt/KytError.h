// The error types of kyt's commands: the message is the whole line the user sees.
#pragma once

#include <stdexcept>
#include <string>

namespace kyt {

class KytError : public std::runtime_error {
public:
    explicit KytError(const std::string& message) : std::runtime_error(message) {}
};

// A mistake on the command line: kyt exits 2. The hint says where to look; without one, kyt
// points at the command's help.
class UsageError : public KytError {
public:
    explicit UsageError(const std::string& message, std::string hint = {})
        : KytError(message), hint_(std::move(hint)) {}
    [[nodiscard]] const std::string& hint() const { return hint_; }

private:
    std::string hint_;
};

} // namespace kyt
