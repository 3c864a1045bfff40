// Log lines carry whatever the servers, the SDK and the player sent: masking any text must
// end, never grow a secret back, and change nothing when done twice.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string masked = base::Log::Mask(text);
  if (base::Log::Mask(masked) != masked) {
    std::abort();
  }
  return 0;
}
