// Replays every stored input of one fuzz target (its seed corpus and its regressions, the
// folders ReplayedTarget.h names) through the target's harness: one test per file, in a suite
// named after the target (FuzzReplayTarskState for tarsk-state).
#include "fuzz/FuzzCheck.h"
#include "tests/fuzz/ReplayedTarget.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> storedInputs() {
    std::vector<fs::path> files;
    std::string_view dirs = fuzzreplay::kInputDirs;
    while (!dirs.empty()) {
        const std::size_t colon = dirs.find(':');
        const fs::path dir(dirs.substr(0, colon));
        dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
            if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
                files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Letters and digits as they are, everything else an underscore (test filters give '-', '*',
// '?' and ':' meanings of their own).
std::string identifier(std::string_view text) {
    std::string name(text);
    std::replace_if(
        name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
    return name;
}

std::string suiteName() {
    std::string name = "FuzzReplay";
    bool upper = true;
    for (const char c : std::string_view(fuzzreplay::kTarget)) {
        if (c == '-') {
            upper = true;
        } else {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            upper = false;
        }
    }
    return name;
}

class StoredInput : public testing::Test {
public:
    explicit StoredInput(fs::path file) : file_(std::move(file)) {}

    void TestBody() override {
        std::ifstream in(file_, std::ios::binary);
        ASSERT_TRUE(in) << file_;
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        fuzz::fuzzOneInput(bytes);
    }

private:
    fs::path file_;
};

class NoStoredInputs : public testing::Test {
public:
    void TestBody() override { FAIL() << "no stored inputs in " << fuzzreplay::kInputDirs; }
};

// Registered while the program starts, before the test runner lists or runs anything.
const bool registered = [] {
    static const std::string suite = suiteName();
    const std::vector<fs::path> files = storedInputs();
    if (files.empty()) {
        testing::RegisterTest(suite.c_str(), "StoredInputsExist", nullptr, nullptr, __FILE__,
                              __LINE__, []() -> testing::Test* { return new NoStoredInputs; });
    }
    for (const fs::path& file : files) {
        // corpus/<file> or regressions/<file>.
        const std::string name = file.parent_path().parent_path().filename().string() + "/" +
                                 identifier(file.filename().string());
        testing::RegisterTest(suite.c_str(), name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                              [file]() -> testing::Test* { return new StoredInput(file); });
    }
    return true;
}();

} // namespace

void fuzz::reportFault(const char* what) {
    ADD_FAILURE() << "property broken: " << what;
}
