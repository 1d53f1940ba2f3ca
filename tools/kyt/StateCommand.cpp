// `kyt state export|import PLUGIN FILE`: a plug-in's whole state block to and from a file.
#include "CommandSet.h"
#include "KytError.h"
#include "PendingFile.h"
#include "StateBlock.h"

#include <iostream>
#include <memory>

namespace kyt {
namespace {

struct StateOptions {
    std::string plugin;
    std::string file;
};

void runExport(const StateOptions& options) {
    refuseOverwritingInputs(options.file, {&options.plugin});
    PluginHost host(options.plugin, HostSettings{});
    requireStateBlocks(host);
    host.open();
    const std::span<const std::uint8_t> block = exportStateBlock(host);
    PendingFile file(options.file);
    file.write(block.data(), block.size());
    file.commit();
    std::cerr << "Exported " << block.size() << " bytes of " << host.displayName() << " state to "
              << options.file << "\n";
}

// kyt keeps no session, so an import checks that the plug-in accepts the file; a render
// takes it with --state.
void runImport(const StateOptions& options) {
    std::vector<std::uint8_t> block = readStateFile(options.file);
    PluginHost host(options.plugin, HostSettings{});
    requireStateBlocks(host);
    host.open();
    importStateBlock(host, block);
    std::cerr << host.displayName() << " accepted " << block.size() << " bytes of state from "
              << options.file << "; current program: \"" << host.text(reqProgramName) << "\"\n";
}

void addStateSubcommand(CLI::App& state, CommandSet& commands, const char* name,
                        const char* description, const char* fileHelp,
                        void (*run)(const StateOptions&)) {
    auto options = std::make_shared<StateOptions>();
    CLI::App* command = state.add_subcommand(name, description);
    command->add_option("PLUGIN", options->plugin, "The plug-in (.so)")->required();
    command->add_option("FILE", options->file, fileHelp)->required();
    commands.add(command, [options, run] { run(*options); });
}

} // namespace

void addStateCommand(CLI::App& app, CommandSet& commands) {
    CLI::App* state = app.add_subcommand("state", "Move a plug-in's whole state to or from a file");
    state->require_subcommand(1);
    addStateSubcommand(*state, commands, "export", "Write the plug-in's state block to FILE",
                       "The file to write", runExport);
    addStateSubcommand(*state, commands, "import",
                       "Check that the plug-in accepts the state block in FILE", "The file to read",
                       runImport);
}

} // namespace kyt
