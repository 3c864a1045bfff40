/*
 * Runs a private PostgreSQL server as a child process and hands out URLs of fresh databases on it.
 * The first successful call of Shared finds the programs and builds the cluster: the constructor
 * chooses the user, makes the folder, lets initdb finish, then starts postgres and pings it until
 * it accepts connections. NewDatabase and Query each open a short connection through the socket in
 * that folder. Data, logs and socket all live there, so the folder is removed only after the
 * server has been waited for.
 */
#include "server/PostgresCluster.h"

#include <fcntl.h>
#include <grp.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace lumo::test {

namespace {

namespace fs = std::filesystem;

constexpr const char* kUser = "lumo";
constexpr std::chrono::seconds kStartWatchdog{60};
constexpr std::chrono::seconds kStopWatchdog{20};

// The newest /usr/lib/postgresql/<version>/bin that has initdb and postgres.
fs::path FindBin()
{
  fs::path best;
  // Versions are compared as numbers, so 16 beats 9, which a comparison of the names would get
  // wrong. A name without leading digits counts as 0.
  int bestVersion = -1;
  std::error_code error;
  // With the error code a missing folder gives an empty loop instead of an exception, and the
  // empty path returned then means "not installed".
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", error)) {
    const fs::path bin = entry.path() / "bin";
    const int version = std::atoi(entry.path().filename().c_str());
    if (version > bestVersion && fs::exists(bin / "initdb") && fs::exists(bin / "postgres")) {
      best = bin;
      bestVersion = version;
    }
  }
  return best;
}

// Makes text fit for the value of a URL parameter, where a "&" would otherwise end it. A space,
// 0x20, becomes "%20"; slashes stay, so a path remains readable.
std::string PercentEncode(const std::string& text)
{
  std::string out;
  // Unsigned, because isalnum must not get a negative value and the shift below must give an index
  // from 0 to 15.
  for (const unsigned char c : text) {
    if (std::isalnum(c) != 0 || c == '/' || c == '-' || c == '_' || c == '.') {
      out += static_cast<char>(c);
    } else {
      static const char* kHex = "0123456789ABCDEF";
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

struct ConnectionCloser {
  // libpq wants PQfinish even for a connection that failed, so the owner closes it on the error
  // path too.
  void operator()(PGconn* connection) const { PQfinish(connection); }
};
struct ResultCloser {
  void operator()(PGresult* result) const { PQclear(result); }
};

}  // namespace

PostgresCluster* PostgresCluster::Shared(std::string& whyNot)
{
  // Being static, it is destroyed at the normal end of the process, and its destructor stops the
  // server.
  static std::unique_ptr<PostgresCluster> cluster;
  static std::string failure;
  if (cluster) {
    return cluster.get();
  }
  // A failed start is remembered: each later call throws the same message at once instead of
  // waiting for the watchdog again.
  if (!failure.empty()) {
    throw std::runtime_error(failure);
  }
  const fs::path bin = FindBin();
  if (bin.empty()) {
    whyNot = "PostgreSQL is not installed here (no /usr/lib/postgresql/*/bin/initdb; the Debian package "
             "postgresql, see scripts/deps.sh): the PostgreSQL store is not tested";
    return nullptr;
  }
  try {
    // The constructor is private, so make_unique could not call it. If it throws, `cluster` stays
    // null.
    cluster.reset(new PostgresCluster(bin));
  } catch (const std::exception& error) {
    failure = error.what();
    throw;
  }
  return cluster.get();
}

PostgresCluster::PostgresCluster(const fs::path& bin) : bin_(bin), uid_(geteuid()), gid_(getegid())
{
  if (uid_ == 0) {
    const passwd* user = getpwnam("postgres");
    if (user == nullptr) {
      user = getpwnam("nobody");
    }
    if (user == nullptr) {
      throw std::runtime_error("running as root, and neither the user postgres nor nobody exists to run PostgreSQL");
    }
    uid_ = user->pw_uid;
    gid_ = user->pw_gid;
    switchUser_ = true;
  }
  // mkdtemp writes the final name over the X's in place and makes the folder for its owner alone,
  // which is why another user needs the chown below.
  std::string pattern = (fs::temp_directory_path() / "lumo-pg-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a folder for the PostgreSQL cluster in " +
                             fs::temp_directory_path().string());
  }
  folder_ = pattern;
  if (switchUser_ && chown(folder_.c_str(), uid_, gid_) != 0) {
    fs::remove_all(folder_);
    throw std::runtime_error("cannot hand " + folder_.string() + " to the PostgreSQL user");
  }
  try {
    // initdb ends by itself and is waited for right here, so it needs no parent-death signal.
    const pid_t initdb = Spawn({(bin_ / "initdb").string(), "-D", (folder_ / "data").string(), "-A", "trust", "-U",
                                kUser, "-E", "UTF8", "--locale=C", "-N"},
                               folder_ / "initdb.log", false);
    int status = 0;
    waitpid(initdb, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      throw std::runtime_error("initdb failed: " + LogTail());
    }
    // Durability against a crash of the machine is no part of a test: without fsync the
    // cluster starts and writes faster.
    server_ = Spawn({(bin_ / "postgres").string(), "-D", (folder_ / "data").string(), "-k", folder_.string(), "-c",
                     "listen_addresses=", "-c", "fsync=off", "-c", "full_page_writes=off", "-c",
                     "max_connections=300"},
                    folder_ / "postgres.log", true);
    // A host that starts with a slash is the folder of a unix socket to libpq.
    const std::string probe = "host=" + folder_.string() + " user=" + kUser + " dbname=postgres";
    const auto deadline = std::chrono::steady_clock::now() + kStartWatchdog;
    while (PQping(probe.c_str()) != PQPING_OK) {
      if (waitpid(server_, &status, WNOHANG) == server_) {
        // The child has been reaped and its pid may be given to another process, so the handler
        // below must not signal it.
        server_ = -1;
        throw std::runtime_error("postgres stopped at its start: " + LogTail());
      }
      if (std::chrono::steady_clock::now() > deadline) {
        // The text repeats kStartWatchdog; change both together.
        throw std::runtime_error("postgres did not accept connections within 60 s: " + LogTail());
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  } catch (...) {
    // The destructor does not run for an object whose constructor threw, so the server and the
    // folder are cleared away here.
    if (server_ > 0) {
      kill(server_, SIGKILL);
      waitpid(server_, nullptr, 0);
    }
    fs::remove_all(folder_);
    throw;
  }
}

PostgresCluster::~PostgresCluster()
{
  if (server_ > 0) {
    // Fast shutdown: ends the sessions still open (a back end of a test that failed).
    kill(server_, SIGINT);
    const auto deadline = std::chrono::steady_clock::now() + kStopWatchdog;
    int status = 0;
    // waitpid gives 0 while the server still runs. After 20 seconds it is killed, so a hanging
    // shutdown cannot hold up the end of the tests.
    while (waitpid(server_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(server_, SIGKILL);
        waitpid(server_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  std::error_code ignored;
  // The form with an error code, since an exception that leaves a destructor would end the
  // process.
  fs::remove_all(folder_, ignored);
}

pid_t PostgresCluster::Spawn(const std::vector<std::string>& arguments, const fs::path& log, bool dieWithUs)
{
  // Everything the child needs is made before fork: after it, only system calls.
  std::vector<char*> argv;
  for (const std::string& argument : arguments) {
    // The pointers lead into `arguments`, which lives until execv has replaced the child; execv
    // does not change the strings.
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  const std::string logPath = log.string();
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child < 0) {
    throw std::runtime_error("cannot start " + arguments.front());
  }
  if (child > 0) {
    return child;
  }
  // Groups first and the user last: after setuid the process no longer has the right to change its
  // groups.
  if (switchUser_ && (setgroups(0, nullptr) != 0 || setgid(gid_) != 0 || setuid(uid_) != 0)) {
    _exit(126);
  }
  // After the change of user, which would clear it.
  if (dieWithUs && (prctl(PR_SET_PDEATHSIG, SIGINT) != 0 || getppid() != parent)) {
    _exit(126);
  }
  // Opened after the change of user, so the log belongs to the cluster's user. The copies made by
  // dup2 stay open across execv, while this descriptor closes.
  const int out = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out >= 0) {
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
  }
  const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (in >= 0) {
    dup2(in, STDIN_FILENO);
  }
  execv(argv[0], argv.data());
  // Reached only when execv failed. _exit skips the exit handlers and static destructors copied
  // from the parent, and the parent sees the 127 through waitpid.
  _exit(127);
}

std::string PostgresCluster::Url(const std::string& database) const
{
  return "postgresql:///" + database + "?host=" + PercentEncode(folder_.string()) + "&user=" + kUser;
}

std::string PostgresCluster::NewDatabase()
{
  // The counter keeps names apart within the cluster, and a name of fixed letters and a number
  // needs no quoting in the SQL.
  const std::string name = "lumo_test_" + std::to_string(++databases_);
  Query(Url("postgres"), "CREATE DATABASE " + name + " STRATEGY FILE_COPY");
  return Url(name);
}

std::string PostgresCluster::Query(const std::string& url, const std::string& sql)
{
  const std::unique_ptr<PGconn, ConnectionCloser> connection(PQconnectdb(url.c_str()));
  if (PQstatus(connection.get()) != CONNECTION_OK) {
    throw std::runtime_error(std::string("cannot connect to the test cluster: ") + PQerrorMessage(connection.get()));
  }
  // When the text holds several statements, PQexec returns the result of the last one only.
  const std::unique_ptr<PGresult, ResultCloser> result(PQexec(connection.get(), sql.c_str()));
  const ExecStatusType status = PQresultStatus(result.get());
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
    throw std::runtime_error("the test's query failed: " + std::string(PQresultErrorMessage(result.get())));
  }
  std::string rows;
  for (int row = 0; row < PQntuples(result.get()); ++row) {
    for (int column = 0; column < PQnfields(result.get()); ++column) {
      // Two rows of two columns come out as "1|a\n2|b\n". An SQL NULL reads as an empty string
      // here, so it looks the same as empty text.
      rows += (column == 0 ? "" : "|") + std::string(PQgetvalue(result.get(), row, column));
    }
    rows += "\n";
  }
  return rows;
}

std::string PostgresCluster::LogTail() const
{
  std::string text;
  // The server's log comes second, so the cut to the last 2000 bytes keeps its newest lines. A log
  // that does not exist yet adds nothing.
  for (const char* name : {"initdb.log", "postgres.log"}) {
    std::ifstream in(folder_ / name);
    std::stringstream content;
    content << in.rdbuf();
    text += content.str();
  }
  return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}

}  // namespace lumo::test
