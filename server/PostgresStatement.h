#pragma once
// One statement of the PostgreSQL store on this thread's borrowed connection. The bound
// values are kept until the first Step, which runs the statement and holds its whole
// result; later Steps move through its rows. Outside a unit of work a clash with another
// process (serialization failure, deadlock) is simply run again, as nothing of it took
// effect; inside one it goes up to the Transaction, which runs the whole unit again. Text
// with a NUL byte throws UnstorableValueError (PostgreSQL text cannot hold it).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/PostgresConnection.h"
#include "server/PostgresDatabase.h"
#include "server/StatementCursor.h"

namespace server {

class PostgresStatement : public StatementCursor {
public:
  PostgresStatement(PostgresDatabase& database, std::string_view sql) : lease_(database), sql_(sql) {}

  void Bind(int index, std::string_view text) override;
  void Bind(int index, std::int64_t value) override;
  void BindNull(int index) override;
  bool Step() override;
  bool IsNull(int column) const override;
  std::string Text(int column) const override;
  std::int64_t Int(int column) const override;
  int Changes() const override;

private:
  std::optional<std::string>& Slot(int index);
  void Execute();

  PostgresDatabase::Lease lease_;
  std::string sql_;
  std::vector<std::optional<std::string>> parameters_;
  PostgresConnection::Result result_;
  int row_ = -1;
};

}  // namespace server
