// The register form's replies come from the game server and its fields from the player:
// any text must give a record or a ReplyError, and any three field texts a check result,
// never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/net/ReplyError.h"
#include "game/startup/login/GameUILogin.h"
#include "game/startup/login/RegisterData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    (void)RegisterData::Parse(text);
  } catch (const ReplyError&) {
  }
  // name, password and its repetition, separated by line feeds.
  const std::size_t first = text.find('\n');
  const std::string name(text.substr(0, first));
  const std::string rest(first == std::string_view::npos ? std::string_view() : text.substr(first + 1));
  const std::size_t second = rest.find('\n');
  const std::string password = rest.substr(0, second);
  const std::string repeated = second == std::string::npos ? password : rest.substr(second + 1);
  (void)GameUILogin::CheckRegister(name, password, repeated);
  return 0;
}
