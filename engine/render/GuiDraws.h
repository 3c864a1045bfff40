#pragma once
// What components draw by hand in the GUI pass (a full-screen fade): plain tinted rectangles
// over everything the layout shows, in the order asked. The engine forgets them when the next
// GUI pass begins, so a back end that draws nothing never lets them pile up. Main thread only.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ScreenRect.h"

namespace engine {

class GuiDraws {
public:
  struct Draw {
    ScreenRect rect;  // screen pixels
    Color color;
  };

  // During OnGUI: a rectangle of one colour (a white texture tinted by it).
  static void DrawTexture(const ScreenRect& rect, Color color);
  static const std::vector<Draw>& Draws();
  static void BeginFrame();
};

}  // namespace engine
