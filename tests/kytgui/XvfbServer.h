// A private X server for tests that need real windows, so they run where no display is.
#pragma once

#include <string>
#include <sys/types.h>

namespace KYTGUI::Test {

class XvfbServer {
public:
    // Starts Xvfb with one screen of that size ("WIDTHxHEIGHTxDEPTH") and waits until it
    // announces its display number.
    explicit XvfbServer(const std::string& screen = "640x480x24");
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N", or empty when the server could not be started.
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

} // namespace KYTGUI::Test
