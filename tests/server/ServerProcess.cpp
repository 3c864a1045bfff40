/*
 * Starts the server binary with its standard output on a pipe, lets a test read the announced port
 * from it, and ends the process. The constructor prepares the argument and environment arrays
 * before fork, so the child has nothing left to allocate. ReadPort consumes the pipe through out_,
 * while StopWith reaps the child and sets pid_ to 0, which tells the destructor that there is
 * nothing left to kill or wait for.
 */
#include "server/ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace lumo::test {

ServerProcess::ServerProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
{
  int pipeEnds[2];
  EXPECT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
  const std::string program = std::string(LUMO_BINARY_DIR) + "/apps/lumo-server";
  std::vector<std::string> args = {program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& arg : args) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  std::vector<std::string> env = environment;
  std::vector<char*> envp;
  for (auto& entry : env) {
    envp.push_back(entry.data());
  }
  envp.push_back(nullptr);
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    // Only system calls from here. Should the test process die, the server goes with it.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) {
      _exit(126);
    }
    dup2(pipeEnds[1], STDOUT_FILENO);  // the copy is open across exec, the pipe's own ends are not
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  EXPECT_GT(pid_, 0) << program;
  // With the parent's copy of the write end open, read would never report end of file after the
  // server exits.
  close(pipeEnds[1]);
  out_ = pipeEnds[0];
}

ServerProcess::~ServerProcess()
{
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(out_);
}

int ServerProcess::ReadPort()
{
  std::string text;
  // 200 rounds of at most 100 ms make the 20 seconds.
  for (int waited = 0; waited < 200; ++waited) {
    pollfd ready{out_, POLLIN, 0};
    if (poll(&ready, 1, 100) > 0) {
      char buffer[256];
      const ssize_t got = read(out_, buffer, sizeof buffer);
      // End of file or an error means no more text can come, so the failure is reported without
      // waiting out the rounds.
      if (got <= 0) {
        break;
      }
      text.append(buffer, static_cast<std::size_t>(got));
    }
    const auto at = text.find("port ");
    // A read may end inside the number, so "port 80" is parsed only once its newline has arrived.
    if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
      return std::stoi(text.substr(at + 5));
    }
  }
  ADD_FAILURE() << "no port line from lumo-server in: " << text;
  return 0;
}

int ServerProcess::StopWith(int signal)
{
  kill(pid_, signal);
  for (int waited = 0; waited < 1000; ++waited) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = 0;
      // A process killed by SIGKILL, signal 9, gives 137.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    usleep(10000);
  }
  ADD_FAILURE() << "lumo-server did not end within 10 s of signal " << signal;
  return -1;
}

}  // namespace lumo::test
