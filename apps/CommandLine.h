#pragma once
// How every executable of the project reads its command line: --help prints the help and ends
// the run with status 0; a usage error prints one line naming the fault and one line pointing
// at --help (of the subcommand that was named, when there is one) to standard error, and ends
// the run with kUsageError. Everything else is the caller's.
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

class CommandLine {
public:
  static constexpr int kUsageError = 2;

  // None when the run goes on; else the exit status to end it with.
  static std::optional<int> Parse(CLI::App& app, int argc, char** argv);
  // The two lines a usage error prints, for a fault the options' own checks cannot see.
  static int UsageError(const CLI::App& app, const std::string& fault);
};
