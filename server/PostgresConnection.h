#pragma once
// One connection of the PostgreSQL store (libpq), used by one thread at a time (the pool in
// PostgresDatabase lends it out). It prepares each statement text once, under a name of its
// own, and runs it again by that name; ? placeholders become $1, $2 ... Every value travels
// as text, apart from the statement, so no outside value is ever part of SQL. Failures throw
// by SQLSTATE: ConstraintError (class 23), ConflictError (a serialization failure or a
// deadlock), UnstorableValueError (class 22: a value the column cannot hold), else
// DatabaseError; their messages never hold a bound value.
#include <libpq-fe.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace server {

class PostgresConnection {
public:
  struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
  };
  using Result = std::unique_ptr<PGresult, ResultDeleter>;

  // Throws DatabaseError when the server cannot be reached or refuses the login.
  explicit PostgresConnection(const std::string& url);
  ~PostgresConnection();
  PostgresConnection(const PostgresConnection&) = delete;
  PostgresConnection& operator=(const PostgresConnection&) = delete;

  // Fixed SQL of our own (transaction control, schema): no outside value reaches it.
  void Execute(const std::string& sql);
  // Runs `sql` (prepared on its first use here) with these parameters (none: NULL).
  Result Run(const std::string& sql, const std::vector<std::optional<std::string>>& parameters);

  // The connection is lost, or it is inside a transaction nobody ended: not to be lent again.
  bool Unusable() const;
  // Whether the server has ended the connection while it was idle (a restart, an ended
  // session), without waiting.
  bool Lost() const;

  // `sql` with its ? placeholders numbered ($1, $2 ...), quoted text left alone.
  static std::string NumberPlaceholders(std::string_view sql);

private:
  [[noreturn]] void Fail(const PGresult* result, std::string_view what, std::string_view sql) const;
  const std::string& PreparedName(const std::string& sql);

  PGconn* connection_ = nullptr;
  std::unordered_map<std::string, std::string> prepared_;
};

}  // namespace server
