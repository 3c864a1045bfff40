#pragma once
// The typed key-value store that survives restarts: one SQLite file (WAL journal), one row
// per key holding the value's type (int, float, string) and the value. Every Set is written
// through in its own transaction, so a crash of the process right after it loses nothing;
// Save() also checkpoints and syncs the file, for the moments that must survive a power cut.
// A file that is not a database, a damaged one or one with a table of another layout is moved
// aside (name.corrupt-N) with a warning and the store starts empty. Any other SQLite failure
// throws EngineError. Main thread only.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PreferenceStore {
public:
  // Opens or creates `file` (and its folder).
  explicit PreferenceStore(std::filesystem::path file);
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  // A key that is absent, or holds a value of another type, answers the fallback.
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view fallback = "") const;

  // Whether the key holds a value of any type.
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Makes everything written so far durable on disk now.
  void Save();

  const std::filesystem::path& File() const { return file_; }

private:
  struct DatabaseCloser {
    void operator()(sqlite3* db) const;
  };
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
  using StatementCallback = std::function<void(sqlite3_stmt*)>;  // binds to or reads from a statement

  void OpenOrSetAside();
  void Open();
  void Close();
  void SetAsideCorruptFile() const;
  void CheckIntegrity() const;
  void CheckLayout() const;
  Statement Prepare(const char* sql) const;
  void Execute(const char* sql) const;
  // Stores one row; `bindValue` binds the value to the third parameter.
  void Write(std::string_view key, std::string_view type, const StatementCallback& bindValue);
  // Calls `read` on the stored value when `key` holds one of `type`; false otherwise.
  bool ReadTyped(std::string_view key, std::string_view type, const StatementCallback& read) const;
  [[noreturn]] void Fail(std::string_view what) const;

  std::filesystem::path file_;
  // Declared before the statements so that they are finalized first.
  std::unique_ptr<sqlite3, DatabaseCloser> db_;
  Statement upsert_;
  Statement select_;
  Statement exists_;
  Statement delete_;
  Statement deleteAll_;
};

}  // namespace engine
