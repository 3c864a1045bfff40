#pragma once
// A full-screen fade drawn over everything in the GUI pass. The type, times and colour
// are shared statics: a second fade started before the first ends changes the first.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/task/Task.h"

class ScreenFade : public engine::Component {
public:
  enum class FadeType : int { In = 0, Out = 1, InOut = 2 };

  static inline FadeType fadeType = FadeType::Out;
  static inline float fadeTime1 = 0;
  static inline float fadeTime2 = 0;
  static inline float fadeTime3 = 0;
  static inline engine::Color fadeColor = engine::Color::Black();
  // The shared 16 x 16 white texture, created by the first fade.
  static inline bool Black = false;

  float alpha = 0;

  static void AddFade(engine::GameObject& g, FadeType type, float time, engine::Color fc);
  static void AddFade(engine::GameObject& g, FadeType type, float time1, float time2, float time3, engine::Color fc);

  void Awake() override;
  void Start() override;
  void OnGUI() override;

private:
  engine::Task Fade();
  engine::Task FadeOnce(float from, float to, float seconds);
};
