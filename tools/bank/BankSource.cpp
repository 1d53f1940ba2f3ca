// A small line-based reader: "block [number]" opens a block, "end" closes it, every other line
// inside is "field value". Lines starting with '#' are comments.
#include "tools/bank/BankSource.h"

#include "synth/engine/ProgramFields.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <set>

namespace Halvern {
namespace {

using namespace BankFormat;

// Strips spaces, tabs and carriage returns from both ends, so files with CRLF line ends read like
// LF ones. Example: "  end\r" becomes "end"; an all-blank line becomes empty.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Walks the text once: rest_ is the unread part, lineNumber_ feeds every error message, and the
// seen flags and sets enforce that each top-level block appears exactly once.
class Reader {
public:
    explicit Reader(std::string_view text) : rest_(text) {}

    // Top-level blocks may come in any order. Numbers are range-checked before they are recorded,
    // so a set size of 16 or 128 at the end means every number 0..15 or 0..127 was given.
    BankSource read() {
        std::string_view line;
        while (nextLine(line)) {
            const auto [word, value] = split(line);
            if (word == "setup") {
                once(setupSeen_, "setup");
                readSetup();
            } else if (word == "channel") {
                // The channel number is checked before it indexes setup.channels, so an
                // out-of-range value never reaches the array.
                const std::int32_t c = integer(value, 0, kMidiChannels - 1);
                once(channelsSeen_, c, "channel");
                readChannel(source_.setup.channels[c]);
            } else if (word == "program") {
                const std::int32_t p = integer(value, 0, kProgramCount - 1);
                once(programsSeen_, p, "program");
                readProgram(source_.programs[p]);
            } else {
                fail("expected setup, channel or program, found '" + std::string(word) + "'");
            }
        }
        if (!setupSeen_) {
            fail("the setup block is missing");
        }
        if (channelsSeen_.size() != kMidiChannels) {
            fail("every channel 0..15 needs a block");
        }
        if (programsSeen_.size() != kProgramCount) {
            fail("every program 0..127 needs a block");
        }
        return source_;
    }

private:
    // Skipped blank and comment lines still advance lineNumber_, so errors cite the line as it
    // stands in the file; a last line without a newline is still read.
    bool nextLine(std::string_view& line) {
        while (!rest_.empty()) {
            const auto end = rest_.find('\n');
            line = trimmed(rest_.substr(0, end));
            rest_ = end == std::string_view::npos ? std::string_view{} : rest_.substr(end + 1);
            ++lineNumber_;
            if (!line.empty() && line.front() != '#') {
                return true;
            }
        }
        return false;
    }

    // Splits at the first space or tab; the value keeps its inner spaces, so a quoted name with
    // spaces stays whole. A line holding only a word gets an empty value.
    static std::pair<std::string_view, std::string_view> split(std::string_view line) {
        const auto space = line.find_first_of(" \t");
        if (space == std::string_view::npos) {
            return {line, {}};
        }
        return {line.substr(0, space), trimmed(line.substr(space))};
    }

    // Calls field(word, value) for each line up to "end", then checks every name was given.
    template <typename Field>
    void readBlock(const char* block, const std::set<std::string_view>& required, Field field) {
        // The views stored here come from required (through *known), not from the line, so they
        // stay valid after the next line is read.
        std::set<std::string_view> given;
        std::string_view line;
        while (nextLine(line)) {
            const auto [word, value] = split(line);
            if (word == "end") {
                for (std::string_view name : required) {
                    if (!given.contains(name)) {
                        fail(std::string(block) + " block lacks '" + std::string(name) + "'");
                    }
                }
                return;
            }
            // Unknown names are rejected before the duplicate check, so field() only ever sees one
            // of the required names, at most once each.
            const auto known = required.find(word);
            if (known == required.end()) {
                fail("unknown field '" + std::string(word) + "' in a " + block + " block");
            }
            if (!given.insert(*known).second) {
                fail("'" + std::string(word) + "' given twice");
            }
            field(word, value);
        }
        // Running out of text inside a block fails; lineNumber_ then refers to the last line read.
        fail(std::string("the ") + block + " block has no 'end'");
    }

    // The final else handles "name" alone, because readBlock has already rejected every other
    // word.
    void readSetup() {
        readBlock("setup", {"current.channel", "voice.limit", "name"},
                  [this](std::string_view word, std::string_view value) {
                      if (word == "current.channel") {
                          source_.setup.currentChannel = integer(value, 0, kMidiChannels - 1);
                      } else if (word == "voice.limit") {
                          source_.setup.voiceLimit = integer(value, 1, kMaxVoiceLimit);
                      } else {
                          source_.hostProgramName = quoted(value);
                      }
                  });
    }

    void readChannel(ChannelSettings& channel) {
        readBlock("channel", {"program", "output", "spread", "volume", "pan"},
                  [&](std::string_view word, std::string_view value) {
                      if (word == "program") {
                          channel.program = integer(value, 0, kProgramCount - 1);
                      } else if (word == "output") {
                          channel.outputPair = integer(value, 0, kLastOutputPair);
                      } else if (word == "spread") {
                          channel.spread = integer(value, 0, kLastLevel);
                      } else if (word == "volume") {
                          channel.volume = integer(value, 0, kLastLevel);
                      } else {
                          channel.pan = integer(value, 0, kLastLevel);
                      }
                  });
    }

    void readProgram(ProgramRecord& record) {
        // Built on the first call: "name", every program field with a non-empty name, and every
        // switch name. Fields with empty names are left out, so no line can set them.
        static const std::set<std::string_view> names = [] {
            std::set<std::string_view> all{"name"};
            for (const ProgramField& field : kProgramFields) {
                if (!field.name.empty()) {
                    all.insert(field.name);
                }
            }
            for (const ProgramSwitchName& switchName : kProgramSwitchNames) {
                all.insert(switchName.name);
            }
            return all;
        }();
        // The record starts from defaults with all switches off, so each on/off line sets or
        // clears its bit from a known base.
        record = ProgramRecord{};
        record.switches = 0;
        readBlock("program", names, [&](std::string_view word, std::string_view value) {
            if (word == "name") {
                record.rename(quoted(value));
                return;
            }
            for (const ProgramField& field : kProgramFields) {
                if (field.name == word) {
                    // The table's pointer to member decides which record field receives the value.
                    record.*field.member = setting(value);
                    return;
                }
            }
            for (const ProgramSwitchName& switchName : kProgramSwitchNames) {
                if (switchName.name == word) {
                    record.setSwitch(switchName.bit, onOff(value));
                    return;
                }
            }
        });
    }

    // from_chars takes no leading '+' or spaces, and all of the text must be consumed, so "12x"
    // and "+3" fail, and so does a value that overflows. Example: integer("16", 0, 15) fails for a
    // channel.
    std::int32_t integer(std::string_view text, std::int32_t low, std::int32_t high) {
        std::int32_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc{} || end != text.data() + text.size() || value < low ||
            value > high) {
            fail("expected a whole number " + std::to_string(low) + ".." + std::to_string(high) +
                 ", found '" + std::string(text) + "'");
        }
        return value;
    }

    float setting(std::string_view text) {
        float value = 0.0f;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Written as !(value >= 0) so that NaN, which from_chars can produce and which fails every
        // comparison, is rejected together with negatives.
        if (error != std::errc{} || end != text.data() + text.size() || !(value >= 0.0f) ||
            value > 1.0f) {
            fail("expected a setting 0..1, found '" + std::string(text) + "'");
        }
        return value;
    }

    bool onOff(std::string_view text) {
        if (text != "on" && text != "off") {
            fail("expected on or off, found '" + std::string(text) + "'");
        }
        return text == "on";
    }

    // The quotes must be the first and last characters and the text between them shorter than
    // kRecordNameSize; no escapes are handled, so any quotes inside are kept as they are. "\"\""
    // gives an empty name.
    std::string quoted(std::string_view text) {
        if (text.size() < 2 || text.front() != '"' || text.back() != '"' ||
            text.size() - 2 >= kRecordNameSize) {
            fail("expected a quoted name of at most 63 characters");
        }
        return std::string(text.substr(1, text.size() - 2));
    }

    void once(bool& seen, const char* block) {
        if (seen) {
            fail(std::string("a second ") + block + " block");
        }
        seen = true;
    }

    void once(std::set<std::int32_t>& seen, std::int32_t number, const char* block) {
        if (!seen.insert(number).second) {
            fail(std::string("a second block for ") + block + " " + std::to_string(number));
        }
    }

    // Every error carries the number of the line read last.
    [[noreturn]] void fail(const std::string& message) const {
        throw BankSourceError("line " + std::to_string(lineNumber_) + ": " + message);
    }

    std::string_view rest_;
    std::int32_t lineNumber_ = 0;
    BankSource source_;
    bool setupSeen_ = false;
    std::set<std::int32_t> channelsSeen_;
    std::set<std::int32_t> programsSeen_;
};

// A fixed-extent window of Size bytes at offset, so each writer receives exactly its section's
// length.
template <std::size_t Size>
std::span<std::byte, Size> part(std::span<std::byte> image, std::size_t offset) {
    return image.subspan(offset).first<Size>();
}

} // namespace

BankSource parseBankSource(std::string_view text) {
    return Reader(text).read();
}

std::array<std::byte, kFactoryBankSize> factoryBankImage(const BankSource& source) {
    // Zero-initialised, so every byte that no writer touches, the 16 trailing bytes among them,
    // stays zero.
    std::array<std::byte, kFactoryBankSize> image{};
    const std::span<std::byte> all(image);
    constexpr std::int32_t kHostProgramCount = 1;
    writeHeader(kHostProgramCount, part<kHeaderSize>(all, 0));
    writeGlobalBlock(source.setup, part<kGlobalSize>(all, kGlobalOffset));
    for (std::size_t i = 0; i < source.programs.size(); ++i) {
        // Program i starts at kProgramsOffset + i * kRecordSize, so program 2 begins two records
        // after program 0.
        writeRecord(source.programs[i], part<kRecordSize>(all, kProgramsOffset + i * kRecordSize));
    }
    writeTextBlock(source.hostProgramName, part<kTextSize>(all, kTextOffset));
    return image;
}

} // namespace Halvern
