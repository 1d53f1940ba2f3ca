// The error a host throws when loading, checking or driving a plug-in fails: the message is the
// whole line the user sees.
#pragma once

#include <stdexcept>
#include <string>

namespace kyt {

class KytError : public std::runtime_error {
public:
    explicit KytError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace kyt
