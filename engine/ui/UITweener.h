#pragma once
// Base of the tweens: a component that moves one value of its object from `from` to `to`
// over `duration` engine seconds along a curve, one step per frame in Update (scaled by
// engine::Time::deltaTime()), after `delay` seconds. It dies with its object.
//
// Styles: "Once" stops at the end: the tween disables itself and tells its finished
// listeners and its `onFinished` operation ("CLASS.METHOD", from a template), every time it
// arrives; "Loop" starts over at the end, "PingPong" turns back; neither of them finishes.
//
// The rules of playing:
// - A tween enabled in its template plays from the beginning on the first frame.
// - Play() and ResetToBeginning() go back to the beginning: the start value is applied at
//   once and the delay counts again. Play() also enables the tween.
// - Switching it off (SetEnabled(false)) holds the value where it is; switching it on again
//   goes on from there. A "Once" tween that has arrived and is switched on without a reset
//   arrives again in its next step (and tells its listeners again).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/TweenCurve.h"

namespace engine {

class UITweener : public Component {
public:
  enum class Style { Once, Loop, PingPong };

  float duration = 1;
  float delay = 0;
  TweenCurve curve = TweenCurve::Linear;
  Style style = Style::Once;
  std::string onFinished;

  void Bind(Binder& binder) override;
  void Play();
  void ResetToBeginning();
  void Update() override;
  // Jumps to a point of the way, 0 (start) to 1 (end), as the curve gives it.
  void Sample(float factor);
  // A "Once" tween that has arrived at its end.
  bool IsFinished() const;
  // The point of the way reached, 0 to 1, before the curve.
  float Factor() const;

  // Runs every time the tween finishes, after it has disabled itself (so a listener may play
  // it again). Listeners stay until ClearOnFinished.
  void AddOnFinished(std::function<void()> listener) { finished_.push_back(std::move(listener)); }
  void ClearOnFinished() { finished_.clear(); }

  // "Once", "Loop", "PingPong"; none for any other name.
  static std::optional<Style> StyleFromName(std::string_view name);

protected:
  // What every Begin does once it has set from and to: once, at once, over `seconds`.
  void StartOnce(float seconds, TweenCurve shape);
  // Applies the eased factor (may leave [0, 1] for overshooting curves).
  virtual void Apply(float eased) = 0;

private:
  void Finish();

  float elapsed_ = 0;
  std::vector<std::function<void()>> finished_;
};

}  // namespace engine
