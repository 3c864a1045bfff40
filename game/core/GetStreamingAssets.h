#pragma once
// Reads a file of the packaged assets through the native plugin. Answers the bytes, or
// an empty block when the file is missing; a failure of the plugin call reaches the
// caller.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class GetStreamingAssets {
public:
  static inline std::string streamingAssetsPath;

  // The second argument is not used.
  static std::vector<std::uint8_t> GetAsset(std::string_view path, std::string_view streamingAssetsPathArg);
};
