#include "server/PostgresConnection.h"

#include <poll.h>

#include <cstring>

#include "server/DatabaseError.h"

namespace server {

namespace {

// Our own texts, "relation ... already exists, skipping" and the like: nothing for the log.
void IgnoreNotice(void*, const char*) {}

bool Succeeded(const PGresult* result)
{
  const ExecStatusType status = PQresultStatus(result);
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

}  // namespace

PostgresConnection::PostgresConnection(const std::string& url) : connection_(PQconnectdb(url.c_str()))
{
  if (connection_ == nullptr) {
    throw DatabaseError("cannot connect to the PostgreSQL database: out of memory");
  }
  if (PQstatus(connection_) != CONNECTION_OK) {
    // libpq's text names the host and the user, never the password.
    const std::string reason = PQerrorMessage(connection_);
    PQfinish(connection_);
    connection_ = nullptr;
    throw DatabaseError("cannot connect to the PostgreSQL database: " + reason);
  }
  PQsetNoticeProcessor(connection_, IgnoreNotice, nullptr);
  try {
    if (PQsetClientEncoding(connection_, "UTF8") != 0) {
      throw DatabaseError("the PostgreSQL database does not take UTF-8 from its clients");
    }
    // Transactions run serializable (see PostgresDatabase), whose predicate locks are fine
    // (a row, a page) only on index scans: the planner would read small tables whole, and
    // every concurrent transaction touching that table would then clash with every other.
    // Every statement of ours has an index to use.
    Execute("SET enable_seqscan = off");
  } catch (const DatabaseError&) {
    PQfinish(connection_);
    connection_ = nullptr;
    throw;
  }
}

PostgresConnection::~PostgresConnection()
{
  if (connection_ != nullptr) {
    PQfinish(connection_);
  }
}

bool PostgresConnection::Unusable() const
{
  return PQstatus(connection_) != CONNECTION_OK || PQtransactionStatus(connection_) != PQTRANS_IDLE;
}

bool PostgresConnection::Lost() const
{
  if (PQstatus(connection_) != CONNECTION_OK) {
    return true;
  }
  // An idle connection has nothing to read: anything there is the server's last word (the
  // session was ended) or its close. A connection that is merely told something is given up
  // too, which costs no more than a new one.
  pollfd idle{PQsocket(connection_), POLLIN, 0};
  return ::poll(&idle, 1, 0) != 0;
}

void PostgresConnection::Execute(const std::string& sql)
{
  const Result result(PQexec(connection_, sql.c_str()));
  if (!Succeeded(result.get())) {
    Fail(result.get(), "statement", sql);
  }
}

PostgresConnection::Result PostgresConnection::Run(const std::string& sql,
                                                   const std::vector<std::optional<std::string>>& parameters)
{
  const std::string& name = PreparedName(sql);
  std::vector<const char*> values;
  values.reserve(parameters.size());
  for (const auto& parameter : parameters) {
    values.push_back(parameter ? parameter->c_str() : nullptr);
  }
  Result result(PQexecPrepared(connection_, name.c_str(), static_cast<int>(values.size()), values.data(), nullptr,
                               nullptr, 0));
  if (!Succeeded(result.get())) {
    Fail(result.get(), "run", sql);
  }
  return result;
}

const std::string& PostgresConnection::PreparedName(const std::string& sql)
{
  const auto found = prepared_.find(sql);
  if (found != prepared_.end()) {
    return found->second;
  }
  std::string name = "lumo_" + std::to_string(prepared_.size() + 1);
  const Result result(PQprepare(connection_, name.c_str(), NumberPlaceholders(sql).c_str(), 0, nullptr));
  if (!Succeeded(result.get())) {
    Fail(result.get(), "prepare", sql);
  }
  return prepared_.emplace(sql, std::move(name)).first->second;
}

std::string PostgresConnection::NumberPlaceholders(std::string_view sql)
{
  std::string numbered;
  numbered.reserve(sql.size() + 16);
  int next = 1;
  bool quoted = false;
  for (const char c : sql) {
    if (c == '\'') {
      quoted = !quoted;
    }
    if (c == '?' && !quoted) {
      numbered += '$' + std::to_string(next++);
      continue;
    }
    numbered += c;
  }
  return numbered;
}

void PostgresConnection::Fail(const PGresult* result, std::string_view what, std::string_view sql) const
{
  const char* state = result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  const std::string code = state != nullptr ? state : "";
  const char* primary = result != nullptr ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
  // The primary text only: the detail lines quote the row's values. A data exception's
  // primary text may quote the value too, so only its code is kept.
  std::string reason = code.starts_with("22") ? "a value the column cannot hold"
                       : primary != nullptr    ? primary
                                               : PQerrorMessage(connection_);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) {
    reason.pop_back();
  }
  const std::string message = "database " + std::string(what) + " failed (" + (code.empty() ? "" : code + ": ") +
                              reason + ") in: " + std::string(sql.substr(0, 200));
  if (code.starts_with("23")) {
    throw ConstraintError(message);
  }
  if (code == "40001" || code == "40P01") {
    throw ConflictError(message);
  }
  if (code.starts_with("22")) {
    throw UnstorableValueError(message);
  }
  throw DatabaseError(message);
}

}  // namespace server
