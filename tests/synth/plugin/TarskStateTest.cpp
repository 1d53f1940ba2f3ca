// Tarsk's state as a host and kyt see it: the built plug-in loaded by the hosting library, its
// factory bank, its state blocks through requests 23 and 24, and `kyt state export|import`.
#include "protocol/KytProtocol.h"
#include "protocol/host/PluginHost.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<char>;

// kBankSize is the exact length of an exported bank, checked both through the state request and
// through the kyt export. kTextNameAt is the offset these tests read the bank's name text from,
// where an export holds "Tarsk Factory".
constexpr std::size_t kBankSize = 65828;
constexpr std::size_t kTextNameAt = 65696 + 68;

// One Tarsk instance loaded by the hosting library, closed through request 1.
class Tarsk {
public:
    Tarsk() : host(TARSK_PLUGIN, {}) {}

    std::intptr_t request(std::int32_t number, std::int32_t index = 0, std::intptr_t value = 0,
                          void* ptr = nullptr) {
        return host.dispatch(number, index, value, ptr);
    }
    // Index 1 asks for one program and 0 for the whole bank. The plug-in returns the size and puts
    // a pointer in data. A size of zero or less, or a null pointer, gives an empty Bytes, so
    // callers can compare against an expected size without a separate case.
    Bytes exportState(bool programOnly = false) {
        void* data = nullptr;
        const auto size = request(reqGetStateBlock, programOnly ? 1 : 0, 0, &data);
        const char* bytes = static_cast<const char*>(data);
        return size > 0 && bytes ? Bytes(bytes, bytes + size) : Bytes{};
    }
    // The block is taken by value, so data() gives the non-const pointer the request needs. The
    // result is the byte count the plug-in accepted, or 0 when it refuses.
    std::intptr_t importState(Bytes block, bool programOnly = false) {
        return request(reqSetStateBlock, programOnly ? 1 : 0,
                       static_cast<std::intptr_t>(block.size()), block.data());
    }
    // Any answer other than 1 comes back as "refused", so an index outside the bank can't be
    // mistaken for the "untouched" text still in the buffer.
    std::string programName(std::int32_t index) {
        char name[kProgramNameSize] = "untouched";
        if (request(reqProgramNameAt, index, -1, name) != 1)
            return "refused";
        return name;
    }

    kyt::PluginHost host;
};

TEST(TarskState, StartsFromTheFactoryBank) {
    Tarsk tarsk;
    EXPECT_EQ(tarsk.programName(0), "Fat Saw Bass");
    EXPECT_EQ(tarsk.programName(127), "Wheel Filter Sequence");
    EXPECT_EQ(tarsk.programName(128), "refused");
    for (std::int32_t channel = 0; channel < 16; ++channel)
        EXPECT_EQ(tarsk.request(reqMidiProgramsChanged, channel), 1) << channel;
}

TEST(TarskState, BankAndProgramBlocksTravelBetweenInstances) {
    Tarsk from;
    Tarsk to;
    char name[kProgramNameSize] = "Tonight";
    from.request(reqRenameProgram, 0, 0, name);
    Bytes bank = from.exportState();
    ASSERT_EQ(bank.size(), kBankSize);
    // Program 7's name is written at offset 160 + 7 * 512 + 448 = 4192. The 64 bytes are zeroed
    // first, so no tail of the old name survives past the 11 new characters.
    char* name7 = bank.data() + 160 + 7 * 512 + 448;
    std::memset(name7, 0, 64);
    std::memcpy(name7, "Edited Lead", 11);
    EXPECT_EQ(to.importState(bank), static_cast<std::intptr_t>(kBankSize));
    EXPECT_EQ(to.programName(7), "Edited Lead");
    // Exporting again gives exactly the edited bytes, so the import kept the whole bank and not
    // just the one name.
    EXPECT_EQ(to.exportState(), bank);

    const Bytes program = to.exportState(true);
    ASSERT_EQ(program.size(), 512u);
    EXPECT_EQ(from.importState(program, true), 512);
    EXPECT_EQ(from.exportState(true), program);

    // A bank one byte short is refused outright, and the import answers 0.
    bank.resize(kBankSize - 1);
    EXPECT_EQ(to.importState(bank), 0);
}

class KytStateCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the folder name keeps test runs that happen at the same time out of
        // each other's files.
        folder =
            std::filesystem::temp_directory_path() / ("tarsk-state-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Exit status of `kyt state <args>`; what it printed on stderr goes to messages.
    int kyt(const std::string& command, const std::filesystem::path& file) {
        const std::filesystem::path err = folder / "stderr";
        // Every path is wrapped in single quotes for the shell. Stderr goes to a file, which is
        // read back into messages after the command ends.
        const std::string line = std::string("'") + KYT_BINARY + "' state " + command + " '" +
                                 TARSK_PLUGIN + "' '" + file.string() + "' 2>'" + err.string() +
                                 "'";
        const int status = std::system(line.c_str());
        std::ifstream in(err);
        messages.assign(std::istreambuf_iterator<char>(in), {});
        // The result is -1 when the process did not exit normally, for example when a signal
        // killed it.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static Bytes read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    static void write(const std::filesystem::path& file, const Bytes& bytes) {
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path folder;
    std::string messages;
};

TEST_F(KytStateCommand, ExportedBankImportsAgain) {
    const auto exported = folder / "factory.kytstate";
    ASSERT_EQ(kyt("export", exported), 0) << messages;
    Bytes bank = read(exported);
    ASSERT_EQ(bank.size(), kBankSize);
    EXPECT_EQ(std::memcmp(bank.data(), "PelB", 4), 0);
    EXPECT_STREQ(bank.data() + kTextNameAt, "Tarsk Factory");

    // The name bytes are zeroed before the shorter name is copied in. After the import, kyt's
    // output must contain the new name in double quotes.
    std::memset(bank.data() + kTextNameAt, 0, 64);
    std::memcpy(bank.data() + kTextNameAt, "Round Trip", 10);
    const auto edited = folder / "edited.kytstate";
    write(edited, bank);
    EXPECT_EQ(kyt("import", edited), 0) << messages;
    EXPECT_NE(messages.find("\"Round Trip\""), std::string::npos) << messages;

    // Half a bank must make kyt exit with a nonzero status and print "refused".
    bank.resize(kBankSize / 2);
    const auto cut = folder / "cut.kytstate";
    write(cut, bank);
    EXPECT_NE(kyt("import", cut), 0);
    EXPECT_NE(messages.find("refused"), std::string::npos) << messages;
}

} // namespace
