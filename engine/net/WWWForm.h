#pragma once
// The fields of a form POST, kept in the order they were added (duplicates too), and
// their body as application/x-www-form-urlencoded text. A plain value: it owns copies of
// its names and values and holds nothing else. Main thread only, like the rest of the
// engine; it cannot fail except by running out of memory.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class WWWForm {
public:
  using Field = std::pair<std::string, std::string>;

  static constexpr std::string_view kContentType = "application/x-www-form-urlencoded";

  void AddField(std::string name, std::string value);

  const std::vector<Field>& Fields() const { return fields_; }
  bool Empty() const { return fields_.empty(); }

  // "name=value&name=value", every byte outside A-Z a-z 0-9 * - . _ percent-encoded
  // (UTF-8 text byte by byte), a space as '+'. An empty form gives an empty body.
  std::string EncodedBody() const;

  // One name or value escaped as in the body; also serves for query strings.
  static std::string Escape(std::string_view text);

private:
  std::vector<Field> fields_;
};

}  // namespace engine
