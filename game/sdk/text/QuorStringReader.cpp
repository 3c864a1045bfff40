/*
 * Cuts one text into pieces with a single cursor that the reads share, so each continues where the
 * last one stopped, whatever its separator. A read answers what lies before the next separator and
 * moves past it, or takes the rest when there is none.
 */
#include "game/sdk/text/QuorStringReader.h"

#include <utility>

namespace QuorSDK {

namespace {

std::string TrimStart(std::string_view text)
{
  std::size_t start = 0;
  while (start < text.size() && (text[start] == ' ' || text[start] == '\t' || text[start] == '\r' ||
                                 text[start] == '\n' || text[start] == '\f' || text[start] == '\v')) {
    ++start;
  }
  return std::string(text.substr(start));
}

}  // namespace

QuorStringReader::QuorStringReader(std::string s) : s_(std::move(s)), length_(s_.size()) {}

std::optional<std::string> QuorStringReader::ReadLine()
{
  if (length_ == 0 || pos_ >= length_) {
    return std::nullopt;
  }
  const std::size_t start = pos_;
  // An empty line is an empty text, not none: "a", CR LF, CR LF, "b" reads as "a", "", "b".
  const std::size_t at = s_.find_first_of("\r\n", start);
  if (at == std::string::npos) {
    pos_ = length_;
    return s_.substr(start);
  }
  pos_ = at + 1;
  if (s_[at] == '\r' && pos_ < length_ && s_[pos_] == '\n') {
    ++pos_;
  }
  return s_.substr(start, at - start);
}

std::optional<std::string> QuorStringReader::ReadTab()
{
  if (length_ == 0 || pos_ >= length_) {
    return std::nullopt;
  }
  const std::size_t start = pos_;
  // Two TABs in a row give an empty cell, which keeps later columns in place. Line breaks do not
  // end a cell, so the caller passes one line at a time.
  const std::size_t at = s_.find('\t', start);
  if (at == std::string::npos) {
    pos_ = length_;
    return s_.substr(start);
  }
  pos_ = at + 1;
  return s_.substr(start, at - start);
}

std::optional<std::string> QuorStringReader::ReadTableSplite()
{
  if (length_ == 0 || pos_ >= length_) {
    return std::nullopt;
  }
  const std::size_t start = pos_;
  // Exactly ten dashes are consumed: of a run of twelve, the last two begin the next block.
  const std::size_t at = s_.find(kTableSplit, start);
  if (at == std::string::npos) {
    pos_ = length_;
    return TrimStart(std::string_view(s_).substr(start));
  }
  pos_ = at + kTableSplit.size();
  return TrimStart(std::string_view(s_).substr(start, at - start));
}

std::optional<std::string> QuorStringReader::ReadAll() const
{
  if (length_ == 0 || pos_ >= length_) {
    return std::nullopt;
  }
  return s_.substr(pos_);
}

}  // namespace QuorSDK
