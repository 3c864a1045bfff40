#include "engine/ui/UIInput.h"

#include "base/Utf8Text.h"
#include "engine/core/Binder.h"

namespace engine {

void UIInput::Bind(Binder& binder)
{
  binder.Value("value", value);
  binder.Value("isPassword", isPassword);
  binder.Value("characterLimit", characterLimit);
}

void UIInput::OnPress(const Touch& /*touch*/) { selected_ = this; }

void UIInput::Type(const std::string& text)
{
  value = characterLimit > 0 ? base::FirstCharacters(text, characterLimit) : text;
  const auto listeners = listeners_;
  for (const auto& listener : listeners) {
    listener(value);
  }
}

}  // namespace engine
