#pragma once
// The one-line files of the content server (the lists, the table version file) as a text
// editor saves them: a UTF-8 byte-order mark before the line and line ends (LF or CR LF)
// after it. These are dropped; nothing inside the line is touched.
#include <string_view>

namespace content {

inline std::string_view WithoutEditorMarks(std::string_view text)
{
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) {
    text.remove_prefix(kByteOrderMark.size());
  }
  while (text.ends_with('\n') || text.ends_with('\r')) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace content
