#pragma once
// Runs an executable of this build as a shell would, for the tests of what operators and
// players see: its output (standard output and standard error together) and exit status.
// A watchdog (timeout) ends a run that hangs; its status is then 124.
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace lumo::test {

struct Outcome {
  int status = -1;
  std::string output;
};

// `input` is piped into the program; without it standard input is /dev/null.
inline Outcome RunTool(const std::vector<std::string>& words, const std::string& inputFile = {})
{
  std::string command = inputFile.empty() ? "" : "cat '" + inputFile + "' | ";
  command += "timeout 60";
  for (const std::string& word : words) {
    command += " '" + word + "'";
  }
  command += " 2>&1";
  if (inputFile.empty()) {
    command += " </dev/null";
  }
  Outcome outcome;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return outcome;
  }
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    outcome.output.append(buffer, got);
  }
  const int status = pclose(pipe);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

}  // namespace lumo::test
