// The Range and If-Range headers of a request to the content server: any text must give one
// range inside the file, the whole file, or a refusal, and a stale or odd validator never a part.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "server/StaticFileService.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string_view header(reinterpret_cast<const char*>(data), size);
  for (const std::uint64_t fileSize : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{10}, std::uint64_t{1} << 40}) {
    bool satisfiable = true;
    const auto range = server::StaticFileService::ParseRange(header, fileSize, satisfiable);
    if (range && (range->length == 0 || range->offset + range->length > fileSize || !satisfiable)) {
      std::abort();
    }
  }
  struct stat info {};
  info.st_ino = 42;
  info.st_size = 1000;
  info.st_mtim.tv_sec = 1700000000;
  const auto validators = server::StaticFileService::ValidatorsOf(info, 1700000100);
  if (server::StaticFileService::IfRangeHolds(header, validators) && header != validators.etag &&
      header != validators.lastModified) {
    std::abort();
  }
  return 0;
}
