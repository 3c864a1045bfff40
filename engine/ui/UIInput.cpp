/*
 * Keeps an input's text and the focus shared by all inputs. A press moves the focus here; Type
 * cuts the text to the limit, stores it and tells the listeners.
 */
#include "engine/ui/UIInput.h"

#include "base/Utf8.h"
#include "engine/canvas/Selectable.h"
#include "engine/core/Binder.h"

namespace engine {

void UIInput::Bind(Binder& binder)
{
  binder.Value("value", value);
  binder.Value("isPassword", isPassword);
  binder.Value("placeholder", placeholder);
  binder.Value("characterLimit", characterLimit);
}

void UIInput::OnPress(const Touch& /*touch*/)
{
  Selectable::ClearSelection();
  selected_ = this;
}

void UIInput::Type(const std::string& text)
{
  value = characterLimit > 0 ? std::string(base::FirstCharacters(text, static_cast<std::size_t>(characterLimit))) : text;
  // Runs over a copy, so a listener may add another without upsetting the loop.
  const auto listeners = listeners_;
  for (const auto& listener : listeners) {
    listener(value);
  }
}

}  // namespace engine
