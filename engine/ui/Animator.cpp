/*
 * Turns elapsed engine time into an index into the frames and gives the sprite a new name only
 * when that index changes. OnEnable resets the clock and shows the first frame; Update advances
 * the clock, derives the index and calls Show.
 */
#include "engine/ui/Animator.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "engine/core/Binder.h"
#include "engine/core/FrameTime.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UISprite.h"

namespace engine {

void Animator::Bind(Binder& binder)
{
  binder.Value("frames", frames);
  binder.Value("framesPerSecond", framesPerSecond);
  binder.Value("loop", loop);
}

void Animator::OnEnable()
{
  frame_ = 0;
  elapsed_ = 0;
  // No index equals -1, so while Show finds no sprite, Update keeps calling it and a sprite added
  // later is picked up.
  shown_ = -1;
  Show();
}

bool Animator::IsPlaying() const
{
  return !frames.empty() && (loop || frame_ + 1 < static_cast<int>(frames.size()));
}

void Animator::Update()
{
  // The negated comparison also turns away NaN.
  if (frames.empty() || !(framesPerSecond > 0)) {
    return;
  }
  elapsed_ += Time::deltaTime();
  const auto count = static_cast<long long>(frames.size());
  // At 10 frames per second, 0.37 s gives floor(3.7) = 3. With three looping frames that wraps to
  // frame 0, and the clock goes back to 0.07 s.
  long long frame = static_cast<long long>(std::floor(elapsed_ * framesPerSecond));
  if (loop) {
    frame %= count;
    // Kept small, so that a long run does not lose the fraction to float rounding.
    const float lap = static_cast<float>(count) / framesPerSecond;
    if (elapsed_ >= lap) {
      elapsed_ = std::fmod(elapsed_, lap);
    }
  } else if (frame >= count) {
    frame = count - 1;
  }
  frame_ = static_cast<int>(frame);
  if (frame_ != shown_) {
    Show();
  }
}

void Animator::Show()
{
  if (frames.empty()) {
    return;
  }
  // The frames may be given after the animator was switched on (in code).
  frame_ = std::min(frame_, static_cast<int>(frames.size()) - 1);
  auto* sprite = gameObject().GetComponent<UISprite>();
  if (sprite == nullptr) {
    if (!warned_) {
      warned_ = true;
      base::Log::Warning("animator on " + gameObject().Path() + ": no sprite to animate");
    }
    return;
  }
  sprite->spriteName = frames[static_cast<std::size_t>(frame_)];
  shown_ = frame_;
}

}  // namespace engine
