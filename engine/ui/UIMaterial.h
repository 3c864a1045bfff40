#pragma once
// The drawing parameters shared by everything drawn from one atlas: named float properties
// that a back end's shader may read (the rectangle a mask works on, ...). There is one
// material per atlas path, made on first use and kept for the life of the process, so the
// reference ForAtlas returns stays valid; the last value set in a frame is the one a back end
// sees. Main thread only.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class UIMaterial {
public:
  static UIMaterial& ForAtlas(std::string_view atlasPath);
  // Forgets every material (tests).
  static void ResetAll();

  void SetFloat(std::string_view name, float value);
  // The property's value; none while it was never set.
  std::optional<float> GetFloat(std::string_view name) const;

private:
  std::map<std::string, float, std::less<>> floats_;
};

}  // namespace engine
