// A stored password hash comes from the database, which may be damaged: for any text the
// reader must answer none or a hash within its bounds, and what it reads must read back the
// same from its own text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "server/PasswordHash.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = server::PasswordHash::Parse(text);
  if (!parsed) {
    return 0;
  }
  if (parsed->memoryKiB < 8 || parsed->memoryKiB > (1u << 20) || parsed->passes < 1 || parsed->passes > 100 ||
      parsed->salt.size() < 8 || parsed->salt.size() > 64 || parsed->hash.size() < 16 || parsed->hash.size() > 64) {
    std::abort();
  }
  const auto again = server::PasswordHash::Parse(parsed->Text());
  if (!again || again->salt != parsed->salt || again->hash != parsed->hash || again->memoryKiB != parsed->memoryKiB ||
      again->passes != parsed->passes) {
    std::abort();
  }
  return 0;
}
