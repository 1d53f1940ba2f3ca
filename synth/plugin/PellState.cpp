// Tarsk's state blocks towards the host, and the factory bank every instance starts from.
#include "resources/ResourceLookup.h"
#include "synth/engine/BankFormat.h"
#include "synth/plugin/Pell.h"

#include <new>

namespace Halvern {
namespace {

using namespace BankFormat;

// Fixed-size view at offset; first<Size> requires Size bytes to remain, so every caller checks the
// block's size first.
template <std::size_t Size, typename Byte>
std::span<Byte, Size> part(std::span<Byte> block, std::size_t offset) {
    return block.subspan(offset).template first<Size>();
}

} // namespace

std::int32_t Pell::exportStateBlock(void** data, bool programOnly) noexcept {
    if (!engine || data == nullptr) {
        return 0;
    }
    if (!stateBlock) {
        // Allocated once and zeroed, with nothrow so a failed allocation answers 0 instead of
        // throwing from a noexcept call.
        stateBlock.reset(new (std::nothrow) std::byte[kFactoryBankSize]());
        if (!stateBlock) {
            return 0;
        }
    }
    const std::span<std::byte> block(stateBlock.get(), kFactoryBankSize);
    // The guard is taken only after the allocation, so no allocation happens inside it.
    VoiceGuard::Holder hold(engine->voiceGuard());
    *data = stateBlock.get();
    if (programOnly) {
        // Program only: the current channel's record alone, at offset 0.
        writeRecord(engine->channelRecord(engine->currentChannel()), part<kRecordSize>(block, 0));
        return static_cast<std::int32_t>(kRecordSize);
    }
    // Whole bank: header, channel setup, every program record, then the host program name, each at
    // its BankFormat offset.
    writeHeader(programTotal, part<kHeaderSize>(block, 0));
    writeGlobalBlock(engine->channelSetup(), part<kGlobalSize>(block, kGlobalOffset));
    for (std::int32_t i = 0; i < kProgramCount; ++i) {
        writeRecord(engine->program(i),
                    part<kRecordSize>(block, kProgramsOffset + i * kRecordSize));
    }
    writeTextBlock(programName, part<kTextSize>(block, kTextOffset));
    return static_cast<std::int32_t>(kBankSize);
}

std::int32_t Pell::importStateBlock(void* data, std::int32_t bytes, bool programOnly) noexcept {
    // Null data or a size of 0 or less is refused before any span is formed.
    if (data == nullptr || bytes <= 0) {
        return 0;
    }
    return importBlock({static_cast<const std::byte*>(data), static_cast<std::size_t>(bytes)},
                       programOnly);
}

// Everything that can refuse the block is checked before anything changes.
std::int32_t Pell::importBlock(std::span<const std::byte> block, bool programOnly) noexcept {
    if (!engine) {
        return 0;
    }
    // Only an exact record size takes the single-program path; a programOnly block of any other
    // size is checked as a bank.
    if (programOnly && block.size() == kRecordSize) {
        // The record is decoded before the guard is taken, keeping the guarded section short.
        const ProgramRecord record = readRecord(part<kRecordSize>(block, 0));
        VoiceGuard::Holder hold(engine->voiceGuard());
        // Loads into the bank slot the current channel plays, not into the channel itself.
        engine->loadProgram(engine->programOfChannel(engine->currentChannel()), record);
        return static_cast<std::int32_t>(kRecordSize);
    }
    // Shorter than a bank or with a foreign header, the block is refused before anything changes.
    if (block.size() < kBankSize || !isBankHeader(part<kHeaderSize>(block, 0))) {
        return 0;
    }
    const auto global = part<kGlobalSize>(block, kGlobalOffset);
    std::optional<ChannelSetup> setup;
    // Without the global magic the channel setup is left as it is; with it, an unreadable setup
    // refuses the whole block.
    if (hasGlobalMagic(global)) {
        setup = readGlobalBlock(global);
        if (!setup) {
            return 0;
        }
    }
    {
        VoiceGuard::Holder hold(engine->voiceGuard());
        if (setup) {
            engine->applyChannelSetup(*setup);
        }
        for (std::int32_t i = 0; i < kProgramCount; ++i) {
            engine->loadProgram(
                i, readRecord(part<kRecordSize>(block, kProgramsOffset + i * kRecordSize)));
        }
        // Runs once, after every program is loaded, so the channels pick up the new programs
        // together.
        engine->refreshAllChannels();
    }
    // A text block from elsewhere leaves the host program name as it was.
    static_cast<void>(readTextBlock(part<kTextSize>(block, kTextOffset), programName));
    return static_cast<std::int32_t>(block.size()); // no more than the host gave
}

void Pell::loadFactoryBank() noexcept {
    const Resources::Entry* bank = Resources::find(kFactoryBankType, kFactoryBankNumber);
    if (bank != nullptr) {
        // The answer is ignored: a refused factory bank leaves the programs as the engine made
        // them.
        static_cast<void>(importBlock(std::as_bytes(bank->bytes()), false));
    }
}

} // namespace Halvern
