/*
 * Turns taps and values set by code into one stored state, a shown or hidden mark and listener
 * calls. A tap runs from OnClick through Click to SetIsOn, which stores and shows the value before
 * the listeners run.
 */
#include "engine/canvas/Toggle.h"

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"

namespace engine {

void Toggle::Bind(Binder& binder)
{
  Selectable::Bind(binder);
  binder.Value("isOn", isOn);
  binder.Value("normalColor", normalColor);
  binder.Value("highlightedColor", highlightedColor);
  binder.Reference("graphic", graphic);
}

void Toggle::Awake()
{
  ShowState();
}

void Toggle::SetIsOn(bool value)
{
  if (value == isOn) {
    return;
  }
  SetIsOnWithoutNotify(value);
  // Walks a copy, since a listener may add or remove listeners and so invalidate the iteration.
  const auto listeners = listeners_;
  for (const auto& listener : listeners) {
    listener(value);
  }
}

void Toggle::SetIsOnWithoutNotify(bool value)
{
  isOn = value;
  ShowState();
}

void Toggle::AddListener(std::function<void(bool)> listener)
{
  listeners_.push_back(std::move(listener));
}

void Toggle::RemoveAllListeners()
{
  listeners_.clear();
}

void Toggle::OnClick(const Touch& /*touch*/) { Click(); }

void Toggle::Click()
{
  // Only taps are tested here; SetIsOn called from code works on a toggle that takes no input.
  if (!IsInteractable()) {
    return;
  }
  SetIsOn(!isOn);
}

void Toggle::ShowState()
{
  if (Image* mark = graphic.Get()) {
    mark->SetEnabled(isOn);
  }
}

}  // namespace engine
