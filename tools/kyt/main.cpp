// kyt: the command-line host of Kyt plug-ins. Each subcommand lives in a file of its own.
#include "CommandSet.h"
#include "KytError.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

namespace {

// Every failure is one line on standard error.
int fail(std::string message) {
    for (char& c : message)
        if (c == '\n' || c == '\r')
            c = ' ';
    std::cerr << "kyt: " << message << std::endl;
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Loads Kyt plug-ins: shows what they are, renders MIDI files through them, "
                 "moves their state and opens their editors.",
                 "kyt"};
    app.require_subcommand(1);
    app.set_version_flag("--version", "kyt " KYT_VERSION);

    kyt::CommandSet commands;
    kyt::addInfoCommand(app, commands);
    kyt::addRenderCommand(app, commands);
    kyt::addStateCommand(app, commands);
    kyt::addEditorCommand(app, commands);

    // A mistyped command would otherwise be reported as a missing one.
    if (argc > 1 && argv[1][0] != '-') {
        bool known = false;
        std::string names;
        for (const CLI::App* command : app.get_subcommands({})) {
            known = known || command->get_name() == argv[1];
            names += (names.empty() ? "" : ", ") + command->get_name();
        }
        if (!known)
            return fail(std::string("unknown command ") + argv[1] + " (commands: " + names + ")") +
                   1;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0)
            return app.exit(error); // --help, --version
        return fail(error.what()) + 1;
    }
    try {
        commands.runParsed();
    } catch (const kyt::KytError& error) {
        return fail(error.what());
    } catch (const std::exception& error) {
        return fail(std::string("unexpected failure: ") + error.what());
    }
    return 0;
}
