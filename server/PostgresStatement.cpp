/*
 * Runs one SQL statement through libpq and hands out its rows one at a time. Values are bound
 * first, as text or null; the first Step sends them with the SQL and keeps the result, and the
 * column readers then look at the row Step stopped on. Once a result is held, no more values can
 * be bound.
 */
#include "server/PostgresStatement.h"

#include <cstdlib>

#include "base/DecimalText.h"
#include "server/DatabaseError.h"

namespace server {

std::optional<std::string>& PostgresStatement::Slot(int index)
{
  if (index < 1 || result_) {
    throw DatabaseError("database bind failed (index " + std::to_string(index) + ") in: " + sql_);
  }
  // Indexes start at 1. Binding index 3 first makes three slots, with 1 and 2 left null.
  if (parameters_.size() < static_cast<std::size_t>(index)) {
    parameters_.resize(static_cast<std::size_t>(index));
  }
  return parameters_[static_cast<std::size_t>(index - 1)];
}

void PostgresStatement::Bind(int index, std::string_view text)
{
  if (text.find('\0') != std::string_view::npos) {
    throw UnstorableValueError("database bind failed (text with a NUL byte) in: " + sql_);
  }
  Slot(index) = std::string(text);
}

void PostgresStatement::Bind(int index, std::int64_t value)
{
  Slot(index) = std::to_string(value);
}

void PostgresStatement::BindNull(int index)
{
  Slot(index) = std::nullopt;
}

void PostgresStatement::Execute()
{
  // A failed Run leaves result_ empty. With a limit of 3, Run is called at most three times, with
  // pauses after attempts 1 and 2.
  for (int attempt = 1;; ++attempt) {
    try {
      result_ = lease_.Connection().Run(sql_, parameters_);
      return;
    } catch (const ConflictError&) {
      if (lease_.InUnit() || attempt >= PostgresDatabase::kMaxAttempts) {
        throw;
      }
    }
    PostgresDatabase::PauseBeforeRetry(attempt);
  }
}

bool PostgresStatement::Step()
{
  if (!result_) {
    Execute();
    row_ = 0;
  } else if (row_ < PQntuples(result_.get())) {
    // Two rows give true, true, false; row_ then stays at 2.
    ++row_;
  }
  return row_ < PQntuples(result_.get());
}

bool PostgresStatement::IsNull(int column) const
{
  return PQgetisnull(result_.get(), row_, column) != 0;
}

std::string PostgresStatement::Text(int column) const
{
  return {PQgetvalue(result_.get(), row_, column), static_cast<std::size_t>(PQgetlength(result_.get(), row_, column))};
}

std::int64_t PostgresStatement::Int(int column) const
{
  if (IsNull(column)) {
    return 0;
  }
  const auto value = base::ParseDecimal<std::int64_t>(
      {PQgetvalue(result_.get(), row_, column), static_cast<std::size_t>(PQgetlength(result_.get(), row_, column))});
  if (!value) {
    throw DatabaseError("database read failed (column " + std::to_string(column) + " is no integer) in: " + sql_);
  }
  return *value;
}

int PostgresStatement::Changes() const
{
  // PQcmdTuples gives text, empty for commands without a count, which atoi turns into 0.
  return result_ ? std::atoi(PQcmdTuples(result_.get())) : 0;
}

}  // namespace server
