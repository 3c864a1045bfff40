/*
 * Finds its sprite, tints it once at Start and logs the colour; without a sprite it logs that
 * instead and stops.
 */
#include "game/city/TestNib.h"

#include <cstdio>

#include "engine/core/Binder.h"
#include "game/core/Debuger.h"

void TestNib::Bind(engine::Binder& binder) { binder.Reference("sprite", sprite); }

void TestNib::Start()
{
  if (!sprite) {
    sprite = gameObject().GetComponent<engine::UISprite>();
  }
  engine::UISprite* target = sprite.Get();
  if (target == nullptr) {
    Debuger::LogError("TestNib on " + gameObject().Name() + ": no sprite to tint");
    return;
  }
  target->color = kColor;
  char text[64];
  // Gives RGBA(0.150, 0.800, 0.500, 1.000), 32 characters, which fits the buffer.
  std::snprintf(text, sizeof(text), "RGBA(%.3f, %.3f, %.3f, %.3f)", kColor.r, kColor.g, kColor.b, kColor.a);
  Debuger::LogError(text);
}
