// The SDK's text table is a resource file that translators edit: any bytes must load as a
// table (or an empty one), and the reader's cursor must stay inside the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "game/sdk/text/QuorMutiLanguage.h"
#include "game/sdk/text/QuorStringReader.h"

namespace {

void Walk(const std::string& text, std::optional<std::string> (QuorSDK::QuorStringReader::*read)())
{
  QuorSDK::QuorStringReader reader(text);
  std::size_t last = 0;
  while (std::optional<std::string> part = (reader.*read)()) {
    if (reader.Index() <= last || reader.Index() > text.size() || part->size() > text.size()) {
      std::abort();
    }
    last = reader.Index();
  }
  if (reader.ReadAll()) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int lang = size == 0 ? 1 : data[0] % 24;
  QuorSDK::QuorMutiLanguage::LoadTable(text, lang);
  for (const auto& [key, value] : QuorSDK::QuorMutiLanguage::language) {
    if (key.empty() || QuorSDK::QuorMutiLanguage::GetLang(key) != value) {
      std::abort();
    }
  }
  Walk(text, &QuorSDK::QuorStringReader::ReadLine);
  Walk(text, &QuorSDK::QuorStringReader::ReadTab);
  Walk(text, &QuorSDK::QuorStringReader::ReadTableSplite);
  return 0;
}
