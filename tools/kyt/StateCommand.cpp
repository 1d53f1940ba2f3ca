// `kyt state export|import PLUGIN FILE`: a plug-in's whole state block to and from a file, or
// standard output and input for "-".
#include "protocol/host/KytError.h"
#include "protocol/host/StateBlock.h"
#include "tools/kyt/CommandSet.h"
#include "tools/kyt/Interrupt.h"
#include "tools/kyt/OutputFile.h"
#include "tools/kyt/StateFiles.h"

#include <iostream>
#include <memory>

namespace kyt {
namespace {

// Each subcommand holds its own options, shared with its run callback.
struct StateOptions {
    std::string plugin;
    std::string file;
    bool quiet = false;
};

// The overwrite check and the output file come before the plug-in loads, so a bad path fails
// first; the block is written from the plug-in's span before any further request, and the file is
// committed only if no interrupt came.
void runExport(const StateOptions& options) {
    refuseOverwritingInputs(options.file, {&options.plugin});
    OutputFile file(options.file, "a state block");
    PluginHost host(options.plugin, HostSettings{});
    requireStateBlocks(host);
    host.open();
    const std::span<const std::uint8_t> block = exportStateBlock(host);
    file.write(block.data(), block.size());
    stopIfInterrupted();
    file.commit();
    if (!options.quiet)
        std::cerr << "Exported " << block.size() << " bytes of " << host.displayName()
                  << " state to " << file.name() << "\n";
}

// kyt keeps no session, so an import checks that the plug-in accepts the file; a render
// takes it with --state.
void runImport(const StateOptions& options) {
    // Read whole before the plug-in loads, so an unreadable or empty file fails first; the vector
    // is not const because the plug-in may read it through a non-const pointer.
    std::vector<std::uint8_t> block = readStateInput(options.file);
    PluginHost host(options.plugin, HostSettings{});
    requireStateBlocks(host);
    host.open();
    importStateBlock(host, block);
    if (!options.quiet)
        std::cerr << host.displayName() << " accepted " << block.size() << " bytes of state from "
                  << (options.file == "-" ? "standard input" : options.file)
                  << "; current program: \"" << host.text(reqProgramName) << "\"\n";
}

void addStateSubcommand(CLI::App& state, CommandSet& commands, const char* name,
                        const char* description, const char* fileHelp,
                        void (*run)(const StateOptions&)) {
    // A shared_ptr keeps the options alive after this function returns: CLI fills them while
    // parsing, and the callback reads them when the command runs.
    auto options = std::make_shared<StateOptions>();
    CLI::App* command = state.add_subcommand(name, description);
    command->add_option("PLUGIN", options->plugin, "The plug-in (.so)")->required();
    command->add_option("FILE", options->file, fileHelp)->required();
    command->add_flag("-q,--quiet", options->quiet, "No report on standard error");
    commands.add(command, [options, run] { run(*options); });
}

} // namespace

void addStateCommand(CLI::App& app, CommandSet& commands) {
    CLI::App* state = app.add_subcommand("state", "Move a plug-in's whole state to or from a file");
    // Exactly one of export or import must follow state.
    state->require_subcommand(1);
    addStateSubcommand(*state, commands, "export", "Write the plug-in's state block to FILE",
                       "The file to write, or - for standard output", runExport);
    addStateSubcommand(*state, commands, "import",
                       "Check that the plug-in accepts the state block in FILE",
                       "The file to read, or - for standard input", runImport);
}

} // namespace kyt
