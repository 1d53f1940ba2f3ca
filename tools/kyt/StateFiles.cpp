// The state files kyt's commands read and write.
#include "tools/kyt/StateFiles.h"

#include "protocol/host/KytError.h"
#include "protocol/host/StateBlock.h"
#include "tools/kyt/StandardInput.h"

#include <iostream>

namespace kyt {

// Standard input gets the same size limit as a file, and an empty input is refused here, just as
// readStateFile refuses an empty file.
std::vector<std::uint8_t> readStateInput(const std::string& path) {
    if (path == "-") {
        std::vector<std::uint8_t> bytes = readStandardInput("a state block", kMaxStateFileBytes);
        if (bytes.empty())
            throw KytError("standard input: empty, not a state block");
        return bytes;
    }
    return readStateFile(path);
}

// The start state is read into memory before the target is opened, so saving over the same path
// cannot destroy the state before it has been read.
SessionStateFiles::SessionStateFiles(const std::string& startFrom, const std::string& saveInto) {
    if (!startFrom.empty())
        start = readStateInput(startFrom);
    if (!saveInto.empty())
        saved.emplace(saveInto, "a state block");
}

void SessionStateFiles::save(std::span<const std::uint8_t> block, const std::string& whose,
                             bool quiet) {
    // saved is dereferenced without a check, so save may be called only when a target path was
    // given.
    saved->write(block.data(), block.size());
    saved->commit();
    if (!quiet)
        std::cerr << "Saved " << block.size() << " bytes of " << whose << " state to "
                  << saved->name() << "\n";
}

} // namespace kyt
