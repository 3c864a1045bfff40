/*
 * Tints the whole screen with a colour whose opacity a coroutine moves over time. AddFade stores
 * the settings in statics and adds the component. Start launches Fade, which runs FadeOnce for
 * each ramp; that changes alpha once per frame and OnGUI draws with it. When the sequence is over
 * the component destroys itself.
 */
#include "game/core/ScreenFade.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/FrameTime.h"
#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/render/GuiDraws.h"
#include "engine/task/Wait.h"

void ScreenFade::AddFade(engine::GameObject& g, FadeType type, float time, engine::Color fc)
{
  AddFade(g, type, time, time, time, fc);
}

void ScreenFade::AddFade(engine::GameObject& g, FadeType type, float time1, float time2, float time3, engine::Color fc)
{
  // The statics are filled before the component is added, because Awake and Fade read them.
  Black = true;
  fadeType = type;
  fadeTime1 = time1;
  fadeTime2 = time2;
  fadeTime3 = time3;
  fadeColor = fc;
  g.AddComponent<ScreenFade>();
}

void ScreenFade::Awake() { alpha = fadeType == FadeType::Out ? 1.0f : 0.0f; }

void ScreenFade::Start() { StartCoroutine(Fade(), "Fade"); }

void ScreenFade::OnGUI()
{
  // The text and headless back ends draw nothing of it; a window draws the tint over all.
  const engine::Vector2 screen = engine::Screen::Size();
  engine::GuiDraws::DrawTexture({0, 0, screen.x, screen.y}, {fadeColor.r, fadeColor.g, fadeColor.b, alpha});
}

engine::Task ScreenFade::FadeOnce(float from, float to, float seconds)
{
  alpha = from;
  float progress = 0;
  while (true) {
    co_await engine::NextFrame();
    // Progress is the share of the ramp done; a duration of zero or less finishes in one frame.
    progress += seconds > 0 ? engine::Time::deltaTime() / seconds : 1.0f;
    // The cap stops a long frame from overshooting: progress 1.2 still ends exactly at `to`.
    alpha = from + (to - from) * std::min(progress, 1.0f);
    if (progress >= 1) {
      co_return;
    }
  }
}

engine::Task ScreenFade::Fade()
{
  switch (fadeType) {
    case FadeType::In:
      co_await FadeOnce(0, 1, fadeTime1);
      co_await engine::WaitSeconds(0.1);
      break;
    case FadeType::Out: co_await FadeOnce(0.6f, 0, fadeTime1); break;
    case FadeType::InOut:
      co_await FadeOnce(0, 1, fadeTime1);
      co_await engine::WaitSeconds(fadeTime2);
      co_await FadeOnce(1, 0, fadeTime3);
      break;
  }
  engine::Destroy(this);
}
