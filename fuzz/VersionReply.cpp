// The version reply comes from the game server: any text must give a reply whose version
// reads as a version number, or a ReplyError; never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/content/VersionData.h"
#include "game/core/ValueTool.h"
#include "game/net/ReplyError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  try {
    const VersionData reply = VersionData::Parse(body);
    // Parse promised a readable version: this must not throw.
    (void)ValueTool::GetCacheVersion(reply.version);
  } catch (const ReplyError&) {
  }
  return 0;
}
