// The factory bank's text source: the channel setup, then 128 programs, one block each, every
// field named. Read into the values a bank block stores.
#pragma once

#include "synth/engine/BankFormat.h"
#include "synth/engine/ProgramRecord.h"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Halvern {

struct BankSource {
    BankFormat::ChannelSetup setup;
    std::array<ProgramRecord, BankFormat::kProgramCount> programs;
    std::string hostProgramName;
};

// A mistake in the source: the message names the line.
class BankSourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Every block and every field must be present exactly once, so a program cannot silently keep
// a default. Throws BankSourceError.
[[nodiscard]] BankSource parseBankSource(std::string_view text);

// The factory bank resource: a bank block followed by 16 zero bytes.
[[nodiscard]] std::array<std::byte, BankFormat::kFactoryBankSize>
factoryBankImage(const BankSource& source);

} // namespace Halvern
