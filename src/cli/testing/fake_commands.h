// A small tool-to-commands table standing in for the verb catalogue in tests.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "cli/failures/tool_hints.h"

namespace velkin::cli::testing {

// The returned function looks a tool up by its exact name and gives its commands in table order;
// an unknown tool gives an empty list. move_to_workspace covers the case of one tool behind
// several commands.
inline CommandsOf fakeCommandsOf() {
  return [](std::string_view tool) -> std::vector<std::string> {
    // std::less<> lets find take the string_view without making a string.
    static const std::map<std::string, std::vector<std::string>, std::less<>> table = {
        {"get_task", {"task get"}},
        {"list_tasks", {"task list"}},
        {"move_to_workspace", {"task move", "project move", "goal move", "routine move", "document move"}},
        {"set_task_status", {"task done", "task reopen", "task status"}},
        {"list_events", {"notifications list"}},
        {"get_status", {"status"}},
    };
    auto it = table.find(tool);
    return it == table.end() ? std::vector<std::string>{} : it->second;
  };
}

}  // namespace velkin::cli::testing
