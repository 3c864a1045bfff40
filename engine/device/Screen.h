#pragma once
// The size of the screen the UI is laid out for, in pixels. A window sets it from its own size;
// otherwise it comes from the build settings "screen.width" / "screen.height", and without
// settings (before start-up, bare tests) it is the desktop default 1280x720. Main thread only.
#include "engine/core/Math.h"

namespace engine {

class Screen {
public:
  static constexpr Vector2 kDefaultSize{1280, 720};

  static Vector2 Size();
  static void SetSize(Vector2 size);
  // Forgets a size set by SetSize, so the next read comes from the settings again.
  static void ResetSize();
};

}  // namespace engine
