// kyt: the command-line host of Kyt plug-ins. Each subcommand lives in a file of its own.
#include "protocol/host/KytError.h"
#include "tools/kyt/CommandSet.h"
#include "tools/kyt/Interrupt.h"
#include "tools/kyt/UsageError.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

namespace {

constexpr int kFailure = 1;
constexpr int kUsage = 2;

// Every failure is one line on standard error.
int fail(std::string message, int status) {
    for (char& c : message)
        if (c == '\n' || c == '\r')
            c = ' ';
    std::cerr << "kyt: " << message << std::endl;
    return status;
}

// "kyt state export": the command as far as it was given.
std::string commandPath(const CLI::App& app) {
    std::string path = "kyt";
    for (const CLI::App* command = &app;;) {
        const std::vector<CLI::App*> given = command->get_subcommands();
        if (given.empty())
            return path;
        command = given.front();
        path += " " + command->get_name();
    }
}

int usage(const std::string& message, const std::string& hint) {
    return fail(message + " (see `" + hint + "`)", kUsage);
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Loads Kyt plug-ins: shows what they are, renders MIDI files and single notes "
                 "through them, moves their state, opens their editors and plays them live.",
                 "kyt"};
    app.require_subcommand(1);
    app.set_version_flag("--version", "kyt " KYT_VERSION);

    kyt::CommandSet commands;
    kyt::addInfoCommand(app, commands);
    kyt::addRenderCommand(app, commands);
    kyt::addNoteCommand(app, commands);
    kyt::addStateCommand(app, commands);
    kyt::addEditorCommand(app, commands);
    kyt::addPlayCommand(app, commands);

    // A mistyped command would otherwise be reported as a missing one.
    if (argc > 1 && argv[1][0] != '-') {
        bool known = false;
        std::string names;
        for (const CLI::App* command : app.get_subcommands({})) {
            known = known || command->get_name() == argv[1];
            names += (names.empty() ? "" : ", ") + command->get_name();
        }
        if (!known)
            return usage(std::string("unknown command ") + argv[1] + " (commands: " + names + ")",
                         "kyt --help");
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0)
            return app.exit(error); // --help, --version
        return usage(error.what(), commandPath(app) + " --help");
    }

    const kyt::InterruptGuard interrupts;
    int status = 0;
    try {
        commands.runParsed();
    } catch (const kyt::UsageError& error) {
        status =
            usage(error.what(), error.hint().empty() ? commandPath(app) + " --help" : error.hint());
    } catch (const kyt::KytError& error) {
        // A signal may also surface as a failed system call; it is reported as what it was.
        status = fail(kyt::interruptSignal() != 0 ? "interrupted" : error.what(), kFailure);
    } catch (const std::exception& error) {
        status = fail(std::string("unexpected failure: ") + error.what(), kFailure);
    }
    if (const int signal = kyt::interruptSignal(); signal != 0)
        return 128 + signal;
    return status;
}
