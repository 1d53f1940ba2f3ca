// A private JACK server with the dummy driver (no sound card), started for a test suite and
// stopped after it. Clients reach it through JACK_DEFAULT_SERVER, which start() sets in the test's
// own environment and environment() gives for kyt's. Real-time scheduling, as musicians run
// their servers: without it a virtual machine misses a period every few seconds. Where the
// system refuses it, jackd runs on without.
#pragma once

#include "tests/support/ChildProcess.h"

#include <jack/jack.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kyttest {

class JackServer {
public:
    static constexpr int kRate = 48000;
    static constexpr int kPeriod = 256;

    JackServer() {
        name_ = "kyt-test-" + std::to_string(::getpid());
        const std::string rate = std::to_string(kRate);
        const std::string period = std::to_string(kPeriod);
        pid_ = testsupport::spawnChild(
            {"jackd", "--realtime", "-n", name_, "-d", "dummy", "-r", rate, "-p", period},
            {"/dev/null", "/dev/null"});
        ::setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
        jack_set_error_function([](const char*) {});
        jack_set_info_function([](const char*) {});
        ready_ = pid_ > 0 && waitUntilAcceptingClients();
    }
    ~JackServer() {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGTERM);
        for (int i = 0; i < 200; ++i) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    JackServer(const JackServer&) = delete;
    JackServer& operator=(const JackServer&) = delete;

    [[nodiscard]] bool ready() const { return ready_; }
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] std::string environment() const { return "JACK_DEFAULT_SERVER=" + name_; }

private:
    // Polls with a client of its own until the server takes one, rather than guessing a delay.
    bool waitUntilAcceptingClients() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return false;
            }
            jack_status_t status{};
            if (jack_client_t* probe =
                    jack_client_open("kyt-test-probe", JackNoStartServer, &status)) {
                jack_client_close(probe);
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    std::string name_;
    pid_t pid_ = -1;
    bool ready_ = false;
};

} // namespace kyttest
