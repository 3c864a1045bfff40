#pragma once
// A frame animation of the sprite on its object: the sprite shows `frames` (sprite names of
// its atlas) one after another, `framesPerSecond` of them each engine second, over and over
// while `loop` is set, or else it stays on the last one. An animator can be switched off
// and on: off, the sprite keeps the frame it shows; on again, the animation starts over from
// the first frame. An animator without frames, or on an object without a sprite, changes
// nothing (the missing sprite is logged once). Main thread only.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Animator : public Component {
public:
  std::vector<std::string> frames;
  float framesPerSecond = 10;
  bool loop = true;

  void Bind(Binder& binder) override;
  void OnEnable() override;
  void Update() override;

  // The index in `frames` shown now.
  int Frame() const { return frame_; }
  // False once a non-looping animation has reached its last frame.
  bool IsPlaying() const;

private:
  void Show();

  int frame_ = 0;
  int shown_ = -1;  // the frame the sprite was last given
  float elapsed_ = 0;
  bool warned_ = false;
};

}  // namespace engine
