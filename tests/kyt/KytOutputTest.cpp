// Where kyt writes and what: devices, FIFOs and sockets made by the test in its scratch folder
// (never the system's own /dev), streams that end exactly with their data, and WAV headers.
#include "tests/kyt/KytFixture.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

#include <poll.h>

#include <cstring>
#include <functional>
#include <future>

namespace kyttest {
namespace {

mode_t typeOf(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

// Runs kyt while reading the FIFO as its reader, and answers the run and what came through.
// The reader holds the FIFO open from before kyt starts until kyt has ended, so a kyt that
// never writes into it cannot make the test wait forever.
std::pair<KytRun, std::string> runIntoFifo(const std::string& fifo,
                                           const std::function<KytRun()>& run) {
    const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    std::future<KytRun> kyt = std::async(std::launch::async, run);
    std::string got;
    char buffer[65536];
    for (bool ended = false;;) {
        pollfd ready{fd, POLLIN, 0};
        ::poll(&ready, 1, 20);
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            got.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (ended)
            break;
        ended = kyt.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    ::close(fd);
    return {kyt.get(), got};
}

std::uint16_t le16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                      static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

std::uint32_t le32(const std::string& bytes, std::size_t at) {
    return le16(bytes, at) | static_cast<std::uint32_t>(le16(bytes, at + 2)) << 16;
}

class KytOutputTest : public KytTest {
protected:
    std::vector<std::string> render(const std::string& out, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"render", plugin("octo"), song_, "-o", out, "--tail", "0"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
};

// As root, a device node made in the scratch folder with the numbers of the null and full
// devices stands for any device a user might name.
TEST_F(KytOutputTest, WritesIntoACharacterDeviceWithoutReplacingIt) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "making device nodes needs root";
    const std::string null = path("null"), full = path("full");
    ASSERT_EQ(::mknod(null.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0) << std::strerror(errno);
    ASSERT_EQ(::mknod(full.c_str(), S_IFCHR | 0666, ::makedev(1, 7)), 0) << std::strerror(errno);
    const int probe = ::open(null.c_str(), O_WRONLY);
    if (probe < 0)
        GTEST_SKIP() << "the scratch folder's file system does not allow devices";
    ::close(probe);

    for (const auto& args : {render(null), render(null, {"-t", "flac"}),
                             std::vector<std::string>{"state", "export", plugin("octo"), null}}) {
        const KytRun run = kyt(args);
        EXPECT_EQ(run.status, 0) << args[0] << ": " << run.err;
        EXPECT_EQ(typeOf(null), S_IFCHR) << args[0];
    }
    const KytRun run = kyt(render(full));
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(isOneLine(run.err) && contains(run.err, "cannot write " + full + ": No space"))
        << run.err;
    EXPECT_EQ(typeOf(full), S_IFCHR);
    EXPECT_EQ(filesBesides({"song.mid", "null", "full"}), std::vector<std::string>{});
}

TEST_F(KytOutputTest, StreamsIntoAFifoThatStaysAFifo) {
    const std::string fifo = path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    ASSERT_EQ(kyt(render(path("file.flac"))).status, 0);
    struct Case {
        std::vector<std::string> args;
        std::string sameAs; // a file written by the same command, or empty
    };
    const Case cases[] = {
        {render(fifo), ""},
        {render(fifo, {"-t", "flac"}), path("file.flac")},
        {{"state", "export", plugin("octo"), fifo}, ""},
    };
    for (const Case& c : cases) {
        const auto [run, got] = runIntoFifo(fifo, [&] { return kyt(c.args); });
        ASSERT_EQ(run.status, 0) << c.args[0] << ": " << run.err;
        EXPECT_EQ(typeOf(fifo), S_IFIFO);
        if (c.args[0] == "state") {
            EXPECT_EQ(got.substr(0, 4), "TSTB");
            continue;
        }
        if (!c.sameAs.empty()) {
            EXPECT_EQ(got.size(), readWhole(c.sameAs).size()) << "the stream ends with its data";
        }
        const Audio audio = readAudio(write("got.audio", got));
        EXPECT_EQ(audio.frames(), frameAt(kSongSeconds, 48000));
        for (std::size_t f = 0; f < audio.frames(); ++f)
            if (audio.at(f, 0) != expectedLevel(f, 0, 48000)) {
                ADD_FAILURE() << "frame " << f << " of " << c.args.size();
                break;
            }
    }
}

TEST_F(KytOutputTest, RefusesASocketAndLeavesIt) {
    const std::string socketPath = path("sock");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const KytRun run = kyt(render(socketPath));
    ::close(fd);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(isOneLine(run.err) && contains(run.err, "sock: is a socket")) << run.err;
    EXPECT_EQ(typeOf(socketPath), S_IFSOCK);
}

// FLAC fills in its totals when it closes; a pipe cannot take them back, so they are not sent.
TEST_F(KytOutputTest, FlacThroughAPipeEndsExactlyWithTheStream) {
    ASSERT_EQ(kyt(render(path("file.flac"))).status, 0);
    const KytRun piped = kyt(render("-", {"-t", "flac"}));
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out.size(), readWhole(path("file.flac")).size());
    const Audio file = readAudio(path("file.flac"));
    const Audio stream = readAudio(write("piped.flac", piped.out));
    EXPECT_EQ(stream.samples, file.samples);
    EXPECT_EQ(stream.frames(), frameAt(kSongSeconds, 48000));
}

TEST_F(KytOutputTest, FloatAndMultichannelWavUseTheExtensibleFormat) {
    struct Case {
        std::vector<std::string> options;
        bool piped;
        std::uint16_t tag;
        std::uint16_t channels;
        std::uint32_t subFormat; // 0: no extension
        std::uint32_t channelMask;
    };
    const Case cases[] = {
        {{}, false, 0xFFFE, 2, 3, 0x3},                             // float stereo
        {{}, true, 0xFFFE, 2, 3, 0x3},                              // the same streamed
        {{"-b", "16", "--outputs", "all"}, false, 0xFFFE, 8, 1, 0}, // 8 outputs, no speakers
        {{"-b", "24"}, false, 1, 2, 0, 0},                          // plain PCM stereo
        {{"-b", "16"}, true, 1, 2, 0, 0},
    };
    for (const Case& c : cases) {
        const KytRun run = kyt(render(c.piped ? "-" : path("x.wav"), c.options));
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string bytes = c.piped ? run.out : readWhole(path("x.wav"));
        const std::string what = c.options.empty() ? "float" : c.options[1];
        ASSERT_EQ(bytes.substr(12, 4), "fmt ") << what;
        EXPECT_EQ(le16(bytes, 20), c.tag) << what;
        EXPECT_EQ(le16(bytes, 22), c.channels) << what;
        if (c.subFormat == 0) {
            EXPECT_EQ(le32(bytes, 16), 16u) << what;
            continue;
        }
        EXPECT_EQ(le32(bytes, 16), 40u) << what;
        EXPECT_EQ(le16(bytes, 36), 22u) << what;
        EXPECT_EQ(le32(bytes, 40), c.channelMask) << what;
        EXPECT_EQ(le32(bytes, 44), c.subFormat) << what;
        EXPECT_EQ(bytes.substr(48, 12),
                  std::string("\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 12))
            << what;
        // Float samples carry a fact chunk with the frame count, unknown in a stream.
        if (c.subFormat == 3) {
            EXPECT_EQ(bytes.substr(60, 4), "fact") << what;
            EXPECT_EQ(le32(bytes, 68), c.piped ? 0xFFFFFFFFu : frameAt(kSongSeconds, 48000));
        }
        const Audio audio = readAudio(write("read.wav", bytes));
        EXPECT_EQ(audio.format & SF_FORMAT_TYPEMASK, c.tag == 1 ? SF_FORMAT_WAV : SF_FORMAT_WAVEX);
        EXPECT_EQ(audio.frames(), frameAt(kSongSeconds, 48000)) << what;
    }
}

} // namespace
} // namespace kyttest
