#pragma once
// One prepared statement of either store, taken from its connection's cache (see Database:
// inside a unit of work it runs where the unit runs, outside one on its own). Keep it
// short-lived: a local in one store operation. SQL uses ? placeholders; parameters are bound
// by 1-based index, columns read by 0-based index. Failures throw DatabaseError naming the
// SQL; a UNIQUE violation throws ConstraintError so that a store can answer "already taken"
// without a race between a look-up and an insert.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "server/Database.h"
#include "server/DatabaseError.h"
#include "server/StatementCursor.h"

namespace server {

class Statement {
public:
  Statement(Database& db, std::string_view sql) : cursor_(db.Prepare(sql)) {}

  Statement& Bind(int index, std::string_view text)
  {
    cursor_->Bind(index, text);
    return *this;
  }
  Statement& Bind(int index, std::int64_t value)
  {
    cursor_->Bind(index, value);
    return *this;
  }
  Statement& BindNull(int index)
  {
    cursor_->BindNull(index);
    return *this;
  }

  // Steps once: true when a row is ready to read, false when the statement is done.
  bool Step() { return cursor_->Step(); }
  // Steps to the end (for statements that return no rows, or whose rows are read).
  void Run()
  {
    while (Step()) {
    }
  }

  // Runs an INSERT ... RETURNING id (both stores know the form) and returns the new id.
  std::int64_t ReturnedId()
  {
    Step();
    const std::int64_t id = Int(0);
    Run();
    return id;
  }

  bool IsNull(int column) const { return cursor_->IsNull(column); }
  std::string Text(int column) const { return cursor_->Text(column); }
  std::int64_t Int(int column) const { return cursor_->Int(column); }
  std::optional<std::string> OptionalText(int column) const
  {
    return IsNull(column) ? std::nullopt : std::optional(Text(column));
  }

  // Rows changed by this statement once it has run.
  int Changes() const { return cursor_->Changes(); }

private:
  std::unique_ptr<StatementCursor> cursor_;
};

}  // namespace server
