#pragma once
// Helpers the screens and services share: language texts by id and the one-line head
// tip. Holds no state of its own.
#include <any>
#include <optional>
#include <string>
#include <vector>

class GameYTools {
public:
  using Args = std::vector<std::any>;

  // The text of language row n with every backslash-n turned into a line feed; the id
  // in decimal (and an error log line) when the row is missing.
  static std::string GetLanguage(int n);
  static std::string GetLanguage(int n, const Args& args);

  static void ShowHead(const std::string& str, bool same = false);
  static void ShowHead(int languageId, bool same, const std::optional<Args>& args);

  // Composite formatting: "{0}" ... placeholders replaced by the arguments. A
  // placeholder without its argument stays as written (and is logged), never a failure.
  static std::string Format(const std::string& text, const Args& args);
  static std::string ArgText(const std::any& value);
};
