#pragma once
// The head tips: a one-line tip over everything else on the screen (the game's panels and
// the SDK's windows, as a canvas of its own), shown for kShowSeconds for each HeadInfo message
// of the panel registry ([text, same]: GameYTools.ShowHead). A new text replaces the one shown;
// the text that is shown already is raised again (its time starts over, and a front end that
// announces texts tells it again) only when `same` is set. Its text is a LiveText of channel
// "tip". The panel registers itself and listens to the registry (a saved registration) when its
// object is created, then hides; without the root object (no registry) it listens to nothing,
// with a log line. Main thread only.
#include <string>

#include "engine/core/Ref.h"
#include "game/ui/framework/UIBase.h"

namespace engine {
class LiveText;
class Text;
}  // namespace engine

class HeadTipsPanel : public UIBase<HeadTipsPanel> {
public:
  static constexpr float kShowSeconds = 3;

  engine::Ref<engine::Text> tipText;
  engine::Ref<engine::LiveText> tipLive;

  void Bind(engine::Binder& binder) override;
  void Awake() override;
  void OnDestroy() override;

  // The registry's HeadInfo message: [text (string), same (bool)].
  void OnHeadInfo(const EventArgs& objs);
  void ShowTip(const std::string& text, bool same);
  // The tip on the screen now; empty when none is.
  std::string Shown() const;
  void TimeOut();

  const engine::MethodTable& Methods() const override;
};
