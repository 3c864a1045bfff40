// Numbers arrive as text from every outside source: any text must read as none or as a
// number whose decimal spelling is the text itself, leading zeros aside.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "base/DecimalText.h"

namespace {

template <class T>
void Check(std::string_view text)
{
  const std::optional<T> value = base::ParseDecimal<T>(text);
  if (!value) {
    return;
  }
  std::string digits(text.substr(text.starts_with('-') ? 1 : 0));
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
  const std::string expected = (text.starts_with('-') && *value != 0 ? "-" : "") + digits;
  if (std::to_string(*value) != expected) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Check<std::int32_t>(text);
  Check<std::int64_t>(text);
  Check<std::uint32_t>(text);
  return 0;
}
