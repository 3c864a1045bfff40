#pragma once
// Looks for secrets left in the clear after a run: every file under a folder (the client's
// data folder: client.log, analytics.jsonl, prefs.sqlite and its -wal/-shm, caches), single
// files, or texts (a captured log, a program's output). Each secret is searched as it is and
// in the forms it takes in a form body or a JSON text (percent-escaped, JSON-escaped), byte
// for byte, so a value in a SQLite page or a journal is found too. Findings name the file and
// the secret's label, never the value. Add throws std::invalid_argument for values shorter
// than kMinimumLength, which would match by chance.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lumo::test {

class SecretScan {
public:
  static constexpr std::size_t kMinimumLength = 6;

  struct Finding {
    std::string where;  // a file path or the name given to a text
    std::string label;
  };

  // Adds a secret under a label ("SDK key", "password"); an empty value is ignored (a
  // feature that is off has no secret).
  void Add(std::string label, std::string_view value);
  std::size_t Count() const { return secrets_.size(); }

  std::vector<Finding> ScanFolder(const std::filesystem::path& folder) const;
  std::vector<Finding> ScanFile(const std::filesystem::path& file) const;
  std::vector<Finding> ScanText(std::string_view name, std::string_view text) const;

  // One line per finding, for a test's failure message.
  static std::string Describe(const std::vector<Finding>& findings);

private:
  struct Secret {
    std::string label;
    std::vector<std::string> forms;
  };
  std::vector<Secret> secrets_;
};

}  // namespace lumo::test
