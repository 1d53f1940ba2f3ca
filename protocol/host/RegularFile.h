// The check every file a host is handed passes before it is opened: it exists and is a regular
// file, not a folder or a device.
#pragma once

#include "protocol/host/KytError.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace kyt {

inline void requireRegularFile(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status))
        throw KytError(path + ": no such file");
    if (!std::filesystem::is_regular_file(status))
        throw KytError(path + ": not a regular file");
}

} // namespace kyt
