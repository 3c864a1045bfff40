#include "engine/io/PreferenceStore.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <system_error>

#include "base/Log.h"
#include "engine/core/EngineError.h"

namespace engine {

namespace {

constexpr std::string_view kInt = "int";
constexpr std::string_view kFloat = "float";
constexpr std::string_view kString = "string";

// A concurrent writer (a second client on the same data folder) holds the lock only briefly.
constexpr int kBusyTimeoutMs = 2000;

// Raised while opening when SQLite says the file is not a database, or a damaged one: the
// only case in which the store sets the file aside instead of failing.
class CorruptDatabaseError : public EngineError {
public:
  using EngineError::EngineError;
};

bool IsCorruptionCode(int code)
{
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Resets a statement when a run ends, so that no read snapshot stays open (it would hold
// back checkpoints) and bound text is released.
class ResetOnExit {
public:
  explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
  ~ResetOnExit()
  {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
  sqlite3_stmt* statement_;
};

void BindText(sqlite3_stmt* statement, int index, std::string_view text)
{
  sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

}  // namespace

void PreferenceStore::DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void PreferenceStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const
{
  sqlite3_finalize(statement);
}

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file))
{
  std::error_code ec;
  if (file_.has_parent_path()) {
    std::filesystem::create_directories(file_.parent_path(), ec);
  }
  if (ec) {
    throw EngineError("preference store " + file_.string() + ": cannot create its folder: " + ec.message());
  }
  OpenOrSetAside();
}

PreferenceStore::~PreferenceStore() = default;

void PreferenceStore::OpenOrSetAside()
{
  try {
    Open();
    return;
  } catch (const CorruptDatabaseError& error) {
    base::Log::Warning(error.what());
  }
  Close();
  SetAsideCorruptFile();
  Open();
}

void PreferenceStore::Open()
{
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // Even a failed open hands back a handle that must be closed.
  db_.reset(raw);
  if (rc != SQLITE_OK) {
    Fail("cannot open");
  }
  sqlite3_extended_result_codes(db_.get(), 1);
  sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);
  // The first statement reads the header: a file that is not a database fails here.
  Execute("PRAGMA journal_mode=WAL");
  // NORMAL keeps each write through to the WAL (safe against a crash of the process) without a
  // sync per Set; Save() syncs with a checkpoint.
  Execute("PRAGMA synchronous=NORMAL");
  // Overwritten values (an old session, say) must not linger in free pages of the file.
  Execute("PRAGMA secure_delete=ON");
  CheckIntegrity();
  Execute(
      "CREATE TABLE IF NOT EXISTS preferences ("
      "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID");
  CheckLayout();
  upsert_ = Prepare(
      "INSERT INTO preferences (key, type, value) VALUES (?1, ?2, ?3) "
      "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
  select_ = Prepare("SELECT type, value FROM preferences WHERE key = ?1");
  exists_ = Prepare("SELECT 1 FROM preferences WHERE key = ?1");
  delete_ = Prepare("DELETE FROM preferences WHERE key = ?1");
  deleteAll_ = Prepare("DELETE FROM preferences");
}

void PreferenceStore::Close()
{
  upsert_.reset();
  select_.reset();
  exists_.reset();
  delete_.reset();
  deleteAll_.reset();
  db_.reset();
}

void PreferenceStore::CheckIntegrity() const
{
  Statement check = Prepare("PRAGMA quick_check(1)");
  const int rc = sqlite3_step(check.get());
  if (rc != SQLITE_ROW) {
    Fail("integrity check");
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
  const std::string verdict = text != nullptr ? text : "";
  if (verdict != "ok") {
    throw CorruptDatabaseError("preference store " + file_.string() + " is damaged: " + verdict);
  }
}

void PreferenceStore::CheckLayout() const
{
  // A database of some other program under our name cannot be read as preferences; it is set
  // aside like a damaged one rather than stopping the client.
  Statement columns = Prepare("SELECT name FROM pragma_table_info('preferences') ORDER BY cid");
  std::string names;
  for (int rc = sqlite3_step(columns.get()); rc != SQLITE_DONE; rc = sqlite3_step(columns.get())) {
    if (rc != SQLITE_ROW) {
      Fail("cannot read the table layout");
    }
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0));
    names += std::string(name != nullptr ? name : "") + " ";
  }
  if (names != "key type value ") {
    throw CorruptDatabaseError("preference store " + file_.string() +
                               " holds a table of another layout: " + names);
  }
}

void PreferenceStore::SetAsideCorruptFile() const
{
  std::filesystem::path aside;
  for (int n = 1;; ++n) {
    aside = file_;
    aside += ".corrupt-" + std::to_string(n);
    if (!std::filesystem::exists(aside)) {
      break;
    }
  }
  std::error_code ec;
  std::filesystem::rename(file_, aside, ec);
  if (ec) {
    throw EngineError("preference store " + file_.string() +
                      ": cannot move the damaged file aside: " + ec.message());
  }
  // The journal files belong to the damaged file: keep them beside it, not under the new one.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path journal = file_;
    journal += suffix;
    std::filesystem::path journalAside = aside;
    journalAside += suffix;
    if (std::filesystem::exists(journal, ec)) {
      std::filesystem::rename(journal, journalAside, ec);
    }
  }
  base::Log::Warning("preference store " + file_.string() + " was moved to " + aside.string() +
               "; starting with no saved values");
}

PreferenceStore::Statement PreferenceStore::Prepare(const char* sql) const
{
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
    Fail(std::string("cannot prepare \"") + sql + "\"");
  }
  return Statement(raw);
}

void PreferenceStore::Execute(const char* sql) const
{
  if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    Fail(sql);
  }
}

void PreferenceStore::Fail(std::string_view what) const
{
  const int code = db_ ? sqlite3_extended_errcode(db_.get()) : SQLITE_NOMEM;
  const std::string message = "preference store " + file_.string() + ": " + std::string(what) + ": " +
                              (db_ ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(code));
  if (IsCorruptionCode(code)) {
    throw CorruptDatabaseError(message);
  }
  throw EngineError(message);
}

void PreferenceStore::Write(std::string_view key, std::string_view type, const StatementCallback& bindValue)
{
  sqlite3_stmt* statement = upsert_.get();
  ResetOnExit reset(statement);
  BindText(statement, 1, key);
  BindText(statement, 2, type);
  bindValue(statement);
  if (sqlite3_step(statement) != SQLITE_DONE) {
    Fail("cannot write \"" + std::string(key) + "\"");
  }
}

void PreferenceStore::SetInt(std::string_view key, int value)
{
  Write(key, kInt, [value](sqlite3_stmt* statement) { sqlite3_bind_int(statement, 3, value); });
}

void PreferenceStore::SetFloat(std::string_view key, float value)
{
  // SQLite turns NaN into NULL; ReadTyped reads a NULL float back as NaN.
  Write(key, kFloat,
        [value](sqlite3_stmt* statement) { sqlite3_bind_double(statement, 3, static_cast<double>(value)); });
}

void PreferenceStore::SetString(std::string_view key, std::string_view value)
{
  Write(key, kString, [value](sqlite3_stmt* statement) { BindText(statement, 3, value); });
}

bool PreferenceStore::ReadTyped(std::string_view key, std::string_view type,
                                const StatementCallback& read) const
{
  sqlite3_stmt* statement = select_.get();
  ResetOnExit reset(statement);
  BindText(statement, 1, key);
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_DONE) {
    return false;
  }
  if (rc != SQLITE_ROW) {
    Fail("cannot read \"" + std::string(key) + "\"");
  }
  const auto* storedType = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  if (storedType == nullptr || type != storedType) {
    return false;
  }
  read(statement);
  return true;
}

int PreferenceStore::GetInt(std::string_view key, int fallback) const
{
  sqlite3_int64 stored = 0;
  if (!ReadTyped(key, kInt, [&](sqlite3_stmt* statement) { stored = sqlite3_column_int64(statement, 1); })) {
    return fallback;
  }
  // Only an edited file can hold more than an int; the store never writes it.
  if (stored < std::numeric_limits<int>::min() || stored > std::numeric_limits<int>::max()) {
    base::Log::Warning("preference \"" + std::string(key) + "\" holds an integer out of range");
    return fallback;
  }
  return static_cast<int>(stored);
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const
{
  float value = fallback;
  ReadTyped(key, kFloat, [&](sqlite3_stmt* statement) {
    value = sqlite3_column_type(statement, 1) == SQLITE_NULL
                ? std::numeric_limits<float>::quiet_NaN()
                : static_cast<float>(sqlite3_column_double(statement, 1));
  });
  return value;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const
{
  std::string value(fallback);
  ReadTyped(key, kString, [&](sqlite3_stmt* statement) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    const int size = sqlite3_column_bytes(statement, 1);
    value = text != nullptr ? std::string(text, static_cast<std::size_t>(size)) : std::string();
  });
  return value;
}

bool PreferenceStore::HasKey(std::string_view key) const
{
  sqlite3_stmt* statement = exists_.get();
  ResetOnExit reset(statement);
  BindText(statement, 1, key);
  const int rc = sqlite3_step(statement);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    Fail("cannot read \"" + std::string(key) + "\"");
  }
  return rc == SQLITE_ROW;
}

void PreferenceStore::DeleteKey(std::string_view key)
{
  ResetOnExit reset(delete_.get());
  BindText(delete_.get(), 1, key);
  if (sqlite3_step(delete_.get()) != SQLITE_DONE) {
    Fail("cannot delete \"" + std::string(key) + "\"");
  }
}

void PreferenceStore::DeleteAll()
{
  ResetOnExit reset(deleteAll_.get());
  if (sqlite3_step(deleteAll_.get()) != SQLITE_DONE) {
    Fail("cannot delete every key");
  }
}

void PreferenceStore::Save()
{
  // With synchronous=NORMAL a checkpoint syncs the WAL, copies it into the database file and
  // syncs that; TRUNCATE also empties the WAL so that the file alone holds every value.
  const int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    Fail("cannot save");
  }
}

}  // namespace engine
