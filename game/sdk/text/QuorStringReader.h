#pragma once
// A cursor over one text: reads it line by line (LF, CR or CR LF), cell by cell (TAB),
// in blocks between runs of ten dashes, or all at once. Owns a copy of the text; every
// read returns none once nothing is left. Never throws (the cursor only moves forward
// within the text).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace QuorSDK {

class QuorStringReader {
public:
  static constexpr std::string_view kTableSplit = "----------";

  explicit QuorStringReader(std::string s);

  std::size_t Index() const { return pos_; }
  void ReSet() { pos_ = 0; }

  // The text up to the next line break, the cursor past it (CR LF counts as one).
  std::optional<std::string> ReadLine();
  // The text up to the next TAB; a TAB at the very end yields no empty last cell.
  std::optional<std::string> ReadTab();
  // The text up to the next run of ten dashes, leading white space removed.
  std::optional<std::string> ReadTableSplite();
  // The rest of the text; the cursor stays.
  std::optional<std::string> ReadAll() const;

private:
  std::string s_;
  std::size_t length_;
  std::size_t pos_ = 0;
};

}  // namespace QuorSDK
