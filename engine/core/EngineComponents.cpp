/*
 * Fills the process-wide component registry with the engine's widgets, tweens, input, audio and
 * canvas classes. It has to run before a template or script asks for one of them by name, because
 * ComponentRegistry::Create returns nullptr for a name that has not been added. Each entry holds a
 * factory that builds the class and marks which per-frame notifications it implements, so the
 * frame loop can leave out the others.
 */
#include "engine/core/EngineComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasScaler.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/RectSize.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/Toggle.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/input/BoxCollider.h"
#include "engine/ui/Animator.h"
#include "engine/ui/LiveText.h"
#include "engine/ui/SpringPanel.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UICenterOnChild.h"
#include "engine/ui/UICenterOnClick.h"
#include "engine/ui/UIDragScrollView.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPinchListener.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UIToggle.h"

namespace engine {

// Running it twice leaves the same set of entries, since Add overwrites by name and by type. For
// the same reason a game class registered later under one of these names takes the place of the
// engine's factory.
void RegisterEngineComponents()
{
  auto& registry = ComponentRegistry::Instance();
  // The string is the lookup key and is not tied to the class name by the compiler: when a class
  // is renamed, keeping the string keeps existing templates working.
  registry.Register<UIRoot>("UIRoot");
  registry.Register<UICamera>("UICamera");
  registry.Register<UIPanel>("UIPanel");
  registry.Register<UILabel>("UILabel");
  registry.Register<UISprite>("UISprite");
  registry.Register<UIButton>("UIButton");
  registry.Register<UIInput>("UIInput");
  registry.Register<UIGrid>("UIGrid");
  // Scrolling lists, paging, radio toggles and the pinch.
  registry.Register<UIScrollView>("UIScrollView");
  registry.Register<UIDragScrollView>("UIDragScrollView");
  registry.Register<UICenterOnChild>("UICenterOnChild");
  registry.Register<UICenterOnClick>("UICenterOnClick");
  registry.Register<SpringPanel>("SpringPanel");
  registry.Register<UIToggle>("UIToggle");
  registry.Register<UIPinchListener>("UIPinchListener");
  registry.Register<TweenScale>("TweenScale");
  registry.Register<TweenAlpha>("TweenAlpha");
  registry.Register<TweenPosition>("TweenPosition");
  registry.Register<UISlider>("UISlider");
  registry.Register<UITexture>("UITexture");
  registry.Register<Animator>("Animator");
  registry.Register<AudioSource>("AudioSource");
  registry.Register<UIEventListener>("UIEventListener");
  registry.Register<BoxCollider>("BoxCollider");
  registry.Register<LiveText>("LiveText");
  // The second, canvas-based kit.
  registry.Register<Canvas>("Canvas");
  registry.Register<CanvasScaler>("CanvasScaler");
  registry.Register<CanvasGroup>("CanvasGroup");
  registry.Register<RectSize>("RectSize");
  registry.Register<Text>("Text");
  registry.Register<Image>("Image");
  // Both kits share one map, so this key must stay different from "UIButton"; an equal key would
  // replace the earlier factory.
  registry.Register<Button>("Button");
  registry.Register<Toggle>("Toggle");
  registry.Register<InputField>("InputField");
  registry.Register<LayoutGroup>("LayoutGroup");
}

}  // namespace engine
