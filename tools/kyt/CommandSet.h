// The subcommands of kyt: each registers itself on the command line with the action to run
// once the whole line has been parsed. A new subcommand is one more file and one more call.
#pragma once

#include <CLI/App.hpp>

#include <functional>
#include <utility>
#include <vector>

namespace kyt {

class CommandSet {
public:
    void add(CLI::App* command, std::function<void()> action) {
        commands_.emplace_back(command, std::move(action));
    }

    // Runs the action of the subcommand given on the command line; false when there was none.
    bool runParsed() const {
        for (const auto& [command, action] : commands_) {
            if (command->parsed()) {
                action();
                return true;
            }
        }
        return false;
    }

private:
    std::vector<std::pair<CLI::App*, std::function<void()>>> commands_;
};

void addInfoCommand(CLI::App& app, CommandSet& commands);
void addRenderCommand(CLI::App& app, CommandSet& commands);
void addNoteCommand(CLI::App& app, CommandSet& commands);
void addStateCommand(CLI::App& app, CommandSet& commands);
void addEditorCommand(CLI::App& app, CommandSet& commands);
void addPlayCommand(CLI::App& app, CommandSet& commands);

} // namespace kyt
