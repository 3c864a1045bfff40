/*
 * Fades an object through its CanvasGroup, driven by the engine's clock. Bind reads duration and
 * curve, Begin records the start time and clears isOver, and Update then sets the alpha from
 * Evaluate until the time is up. Since isOver starts as true, Update does nothing before Begin;
 * calling Begin again restarts the fade.
 */
#include "game/sdk/window/AlphaTween.h"

#include <charconv>
#include <string>
#include <system_error>

#include "engine/canvas/CanvasGroup.h"
#include "engine/core/Binder.h"
#include "engine/core/FrameTime.h"
#include "engine/core/GameObject.h"
#include "game/sdk/core/SDKLog.h"

namespace QuorSDK {

namespace {

// The whole text must be a number: "0.5x", " 0.5" and an empty text all fail.
bool ParseFloat(std::string_view text, float& value)
{
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

void AlphaTween::Bind(engine::Binder& binder)
{
  binder.Value("duration", duration);
  std::vector<std::string> points;
  binder.Value("curve", points);
  if (points.empty()) {
    return;
  }
  curve.clear();
  for (const std::string& point : points) {
    const auto colon = point.find(':');
    float t = 0;
    float value = 0;
    // Evaluate relies on rising t, so a point behind the last accepted one is refused; an equal t
    // is allowed and makes a jump.
    if (colon == std::string::npos || !ParseFloat(std::string_view(point).substr(0, colon), t) ||
        !ParseFloat(std::string_view(point).substr(colon + 1), value) || (!curve.empty() && t < curve.back().first)) {
      SDKLog::LogError("AlphaTween: curve point \"" + point + "\" is not t:value in rising t; skipped");
      continue;
    }
    curve.emplace_back(t, value);
  }
}

void AlphaTween::Awake() { Group(); }

// Looked up on demand, so Begin also works on an object whose Awake has not run yet.
engine::CanvasGroup& AlphaTween::Group()
{
  if (!canvasGroup) {
    canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
    if (!canvasGroup) {
      canvasGroup = gameObject().AddComponent<engine::CanvasGroup>();
    }
  }
  return *canvasGroup;
}

float AlphaTween::Evaluate(float t) const
{
  if (curve.empty()) {
    return t;
  }
  if (t <= curve.front().first) {
    return curve.front().second;
  }
  // Takes the first segment whose end reaches t. With points (0, 0), (0.5, 0.8) and (1, 1), t =
  // 0.75 gives 0.8 + 0.2 * 0.25 / 0.5 = 0.9, hence an alpha of 0.1.
  for (std::size_t i = 1; i < curve.size(); ++i) {
    const auto [t1, v1] = curve[i];
    if (t <= t1) {
      const auto [t0, v0] = curve[i - 1];
      return t1 == t0 ? v1 : v0 + (v1 - v0) * (t - t0) / (t1 - t0);
    }
  }
  return curve.back().second;
}

void AlphaTween::Begin()
{
  Group().alpha = 1;
  startTime = engine::Time::time();
  isOver = false;
  gameObject().SetActive(true);
}

void AlphaTween::Update()
{
  if (isOver) {
    return;
  }
  const float elapsed = engine::Time::time() - startTime;
  // A duration of 0 or less fails this test at once, so the division never sees zero.
  if (elapsed < duration) {
    Group().alpha = 1 - Evaluate(elapsed / duration);
  } else {
    isOver = true;
  }
}

}  // namespace QuorSDK
