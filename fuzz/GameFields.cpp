// The game's form values come from any client: the readers must answer a value of the
// documented shape, none, or a RequestError, for any bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "server/RequestError.h"
#include "server/game/GameFields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  using server::GameFields;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const auto ids = GameFields::FarmIds(text);
    for (std::size_t i = 0; i < ids.size(); ++i) {
      if (ids[i] < 1 || ids[i] > GameFields::kMaxFarmId || std::count(ids.begin(), ids.end(), ids[i]) != 1) {
        std::abort();
      }
    }
    if (ids.size() > GameFields::kMaxFarmIds) {
      std::abort();
    }
  } catch (const server::RequestError&) {
  }
  if (const auto token = GameFields::AccessToken(text)) {
    if (token->first < 1 || token->first > GameFields::kMaxId || token->second.empty()) {
      std::abort();
    }
  }
  GameFields::IsPetName(text);
  GameFields::IsMailName(text);
  GameFields::IsAccountPassword(text);
  return 0;
}
