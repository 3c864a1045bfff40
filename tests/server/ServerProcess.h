#pragma once
// A lumo-server executable of this build started by a test, its standard output read for
// the "port N" line; ended with a signal of the test's choice, or SIGKILL when the object
// goes (or when the test process dies: the parent-death signal). Waits have watchdogs that
// fail the test naming what they waited for.
#include <sys/types.h>

#include <string>
#include <vector>

namespace lumo::test {

class ServerProcess {
public:
  // `arguments` after the program; `environment` replaces the test's own.
  ServerProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // The port from the "port N" line, or 0 (a test failure) after 20 seconds without one.
  int ReadPort();
  // The exit status after `signal` (128 + the signal when it killed the process), or -1
  // when the process does not end within 10 seconds.
  int StopWith(int signal);

private:
  pid_t pid_ = 0;
  int out_ = -1;
};

}  // namespace lumo::test
