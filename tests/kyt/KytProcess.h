// Runs the built kyt binary as a user would and captures what it prints, and reads back the
// audio files it writes.
#pragma once

#include <sndfile.h>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kyttest {

// Result of one kyt run: the exit code, the standard output read from the pipe (empty when
// StandardOutput::File sends it to a file instead), and the standard error read back from a
// scratch file after kyt exits.
struct KytRun {
    int status = -1; // exit status, or -1 when kyt did not exit normally
    std::string out;
    std::string err;
};

// Pipe collects kyt's standard output into KytRun::out; File has the child open outPath as
// standard output, so kyt sees a regular file rather than a pipe.
enum class StandardOutput { Pipe, File };

// Returns the file's bytes unchanged; a file that cannot be opened gives an empty string.
inline std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// In the child: runs kyt with the arguments and environment given ("NAME=value" entries).
[[noreturn]] inline void execKyt(const std::vector<std::string>& args,
                                 const std::vector<std::string>& env) {
    // putenv keeps the pointer it is given rather than copying the string, which is fine here
    // because execv replaces the process right after, or the child ends.
    for (const std::string& entry : env)
        ::putenv(const_cast<char*>(entry.c_str()));
    // argv[0] is the binary's own path, as a shell would pass it, and execv needs the list to end
    // in a null pointer.
    std::vector<char*> argv{const_cast<char*>(KYT_BINARY)};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(KYT_BINARY, argv.data());
    ::_exit(127);
}

// With StandardOutput::File, stdout is the file `outPath`; with inPath, stdin is that file.
inline KytRun runKyt(const std::vector<std::string>& args, const std::string& scratch,
                     const std::vector<std::string>& env = {},
                     StandardOutput mode = StandardOutput::Pipe, const std::string& outPath = {},
                     const std::string& inPath = {}) {
    const std::string errPath = scratch + "/.stderr";
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        // Standard error always goes to a scratch file, so the parent drains only one pipe and
        // kyt's standard error is never a terminal.
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int out = mode == StandardOutput::Pipe
                            ? pipeEnds[1]
                            : ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Without inPath, standard input is /dev/null, so kyt never reads the test runner's own
        // input.
        const int in = ::open(inPath.empty() ? "/dev/null" : inPath.c_str(), O_RDONLY);
        ::dup2(in, STDIN_FILENO);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        ::close(pipeEnds[0]);
        execKyt(args, env);
    }
    ::close(pipeEnds[1]);
    KytRun run;
    char buffer[65536];
    ssize_t n;
    // The read ends only when every copy of the write end is closed: the parent's copy just above,
    // and the child's when kyt exits. Draining before waitpid keeps kyt from blocking on a full
    // pipe.
    while ((n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        run.out.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A kyt killed by a signal reports -1 rather than an exit code.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Standard error is read only after waitpid, once kyt has finished writing it.
    run.err = readWhole(errPath);
    ::unlink(errPath.c_str());
    return run;
}

// A decoded audio file: format is libsndfile's major type ORed with its subtype, and samples are
// interleaved frame by frame.
struct Audio {
    int format = 0;
    int channels = 0;
    int sampleRate = 0;
    std::vector<float> samples;

    // Zero channels, as from an unreadable file, gives zero frames instead of a division by zero.
    std::size_t frames() const { return channels ? samples.size() / channels : 0; }
    // The index is frame × channels + channel, so frame 10, channel 1 of a stereo file is
    // samples[21]; nothing checks the bounds.
    float at(std::size_t frame, int channel) const {
        return samples[frame * static_cast<std::size_t>(channels) +
                       static_cast<std::size_t>(channel)];
    }
};

// A file libsndfile cannot open yields an Audio whose fields are all zero and whose samples are
// empty.
inline Audio readAudio(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    Audio audio;
    if (file == nullptr)
        return audio;
    audio.format = info.format;
    audio.channels = info.channels;
    audio.sampleRate = info.samplerate;
    // Reads 4096 frames per call, with any sample format converted to float; got counts frames, so
    // got × channels samples are kept from each block.
    std::vector<float> block(4096 * static_cast<std::size_t>(info.channels));
    sf_count_t got;
    while ((got = sf_readf_float(file, block.data(), 4096)) > 0)
        audio.samples.insert(audio.samples.end(), block.begin(),
                             block.begin() + got * info.channels);
    sf_close(file);
    return audio;
}

} // namespace kyttest
