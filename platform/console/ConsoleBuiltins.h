#pragma once
// The console's own commands and get forms, added to the process-wide tables on first use.
#include <functional>
#include <map>
#include <string>

#include "platform/console/Console.h"

namespace outpost::console {

struct Tables {
  std::map<std::string, Console::CommandHandler, std::less<>> commands;
  std::map<std::string, Console::GetHandler, std::less<>> gets;
};

void AddBuiltinCommands(Tables& tables);
void AddBuiltinReadings(Tables& tables);

}  // namespace outpost::console
