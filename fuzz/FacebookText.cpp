// The Facebook user JSON and invited-friend lists reach the SDK server from the client:
// any text must give ids of the documented shape or std::invalid_argument.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "server/FacebookText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    if (!server::FacebookText::IsId(server::FacebookText::UserId(text))) {
      std::abort();
    }
  } catch (const std::invalid_argument&) {
  }
  try {
    const auto ids = server::FacebookText::FriendIds(text);
    if (ids.empty() || ids.size() > server::FacebookText::kMaxFriends) {
      std::abort();
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
      if (!server::FacebookText::IsId(ids[i]) || std::find(ids.begin(), ids.begin() + static_cast<long>(i),
                                                           ids[i]) != ids.begin() + static_cast<long>(i)) {
        std::abort();
      }
    }
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
