// The signature files and the public key of the build come from outside (the content server,
// the settings): any text must parse to a key or to none, and no text but a real signature
// may check. The input is split at its first newline: the key's text, then the signature's.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "content_formats/ContentKey.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\n');
  const std::string_view keyText = input.substr(0, split);
  const std::string_view signatureText = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
  const auto key = content::ContentKey::Parse(keyText);
  if (key && content::ContentKey::Parse(key->ToHex())->ToHex() != key->ToHex()) {
    std::abort();
  }
  // The list a fuzzer cannot have signed: no signature text may check for it.
  constexpr std::string_view kList = "pet_a,2048,1900001,3735928559";
  if (key && key->Verify(kList, signatureText)) {
    std::abort();
  }
  content::ContentKey::ParseSignature(signatureText);
  return 0;
}
