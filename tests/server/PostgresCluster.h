#pragma once
// A throwaway PostgreSQL server for the tests of this process, made on first use: initdb in
// a fresh temporary folder, then its own postgres, listening only on a unix socket in that
// folder (no TCP) and trusting its one user, "lumo". PostgreSQL refuses to run as root, so a
// root test run (CI) runs it as the system user "postgres" that the Debian package makes
// (else "nobody"), with the folder handed over to that user; anyone else runs it as
// themselves. It is stopped and the folder removed when the process ends, and should the
// process die first, the server gets the parent-death signal and stops by itself.
// Not thread-safe: the tests of one process use it one after the other.
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace lumo::test {

class PostgresCluster {
public:
  // The process's cluster, started on the first call. Null, with the reason in `whyNot`,
  // when PostgreSQL is not installed here. Throws std::runtime_error (with the server's
  // own words) when it is installed but does not start.
  static PostgresCluster* Shared(std::string& whyNot);

  ~PostgresCluster();
  PostgresCluster(const PostgresCluster&) = delete;
  PostgresCluster& operator=(const PostgresCluster&) = delete;

  // A new empty database; the URL the back end opens it with.
  std::string NewDatabase();
  // Runs fixed SQL of the test's own in that database (by URL), e.g. to read a table.
  static std::string Query(const std::string& url, const std::string& sql);

private:
  explicit PostgresCluster(const std::filesystem::path& bin);

  // Runs `program` as the cluster's user, output to `log`; returns the child's pid.
  pid_t Spawn(const std::vector<std::string>& arguments, const std::filesystem::path& log, bool dieWithUs);
  std::string Url(const std::string& database) const;
  std::string LogTail() const;

  std::filesystem::path bin_;
  std::filesystem::path folder_;
  uid_t uid_;
  gid_t gid_;
  bool switchUser_ = false;
  pid_t server_ = -1;
  int databases_ = 0;
};

}  // namespace lumo::test
