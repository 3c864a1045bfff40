#pragma once
// The game's texts by language id and the one-line head tip, for every layer. The tables
// and the tip panel live above the core, so the layers that own them plug in once
// (GameStartUp::Install): the lookup answers the raw text of a language row, the head sink
// shows a tip. Until they are plugged in, a text reads as its id in decimal and a tip is
// dropped, each with a log line. Main thread only; nothing here throws.
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class GameText {
public:
  using Args = std::vector<std::any>;
  using Lookup = std::function<std::optional<std::string>(int id)>;
  using HeadSink = std::function<void(const std::string& text, bool same)>;

  // An empty function unplugs.
  static void SetLookup(Lookup lookup);
  static void SetHeadSink(HeadSink sink);

  // The text of language row n with every backslash-n turned into a line feed; the id
  // in decimal (and an error log line) when the row is missing.
  static std::string Get(int n);
  static std::string Get(int n, const Args& args);

  static void ShowHead(const std::string& text, bool same = false);

  // Composite formatting: "{0}" ... placeholders replaced by the arguments. A
  // placeholder without its argument stays as written (and is logged), never a failure.
  static std::string Format(const std::string& text, const Args& args);
  static std::string ArgText(const std::any& value);

private:
  static std::optional<std::string> Find(int n);
};
