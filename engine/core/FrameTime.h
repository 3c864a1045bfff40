#pragma once
// The times of the current frame, as the engine's clock gives them. Game code reads
// these (through engine::Time), never the system clock, so tests can drive time.
#include <cstdint>

namespace engine {

struct FrameTime {
  double time = 0;          // engine seconds since start
  double realTime = 0;      // real seconds since start (unaffected by a frame's clamp)
  double deltaTime = 0;     // engine seconds of the last frame
  std::uint64_t frameCount = 0;
};

// Read access to the running engine's frame times.
class Time {
public:
  static float deltaTime();
  static float time();
  static float realtimeSinceStartup();
  static std::uint64_t frameCount();
};

}  // namespace engine
