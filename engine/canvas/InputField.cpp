/*
 * Holds the entry's text and pushes what should be seen into a separate label. SetText cuts a new
 * text to the limit and refreshes the label; Bind fills text_ without either step, and Awake does
 * the refresh. Type goes through SetText too, then runs the listeners.
 */
#include "engine/canvas/InputField.h"

#include <cstddef>

#include "base/Log.h"
#include "base/Utf8.h"
#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"

namespace engine {

void InputField::Bind(Binder& binder)
{
  Selectable::Bind(binder);
  binder.Value("text", text_);
  binder.Value("placeholder", placeholder);
  binder.Value("characterLimit", characterLimit);
  // Starts from the present value, so a template that leaves the name unbound passes the check
  // below unchanged.
  std::string type = contentType == ContentType::Password ? "Password" : "Standard";
  binder.Value("contentType", type);
  if (type == "Password" || type == "Standard") {
    contentType = type == "Password" ? ContentType::Password : ContentType::Standard;
  } else {
    // An unknown name is only logged; contentType keeps its former value.
    base::Log::Error("input field " + gameObject().Path() + ": content type \"" + type +
               "\" is neither Standard nor Password");
  }
  binder.Reference("textComponent", textComponent);
}

void InputField::Awake()
{
  ForceLabelUpdate();
}

void InputField::SetText(std::string value)
{
  // Zero or a negative limit keeps everything, so the cast only ever sees a positive number. With
  // limit 2, "héllo" becomes "hé", three bytes.
  text_ = characterLimit > 0 ? std::string(base::FirstCharacters(value, static_cast<std::size_t>(characterLimit)))
                             : std::move(value);
  ForceLabelUpdate();
}

void InputField::AddEndEditListener(std::function<void(const std::string&)> listener)
{
  listeners_.push_back(std::move(listener));
}

void InputField::RemoveAllListeners()
{
  listeners_.clear();
}

void InputField::Type(const std::string& typed)
{
  // A field that takes no input keeps its text, yet the listeners below still run with it.
  if (IsInteractable()) {
    SetText(typed);
  }
  // A copy of both: a listener may add listeners or change the text.
  const auto listeners = listeners_;
  const std::string ended = text_;
  for (const auto& listener : listeners) {
    listener(ended);
  }
}

std::string InputField::DisplayText() const
{
  if (text_.empty()) {
    return placeholder;
  }
  // Only the shown copy is masked; text_ keeps the real characters.
  return contentType == ContentType::Password ? Mask(text_) : text_;
}

void InputField::ForceLabelUpdate()
{
  if (engine::Text* label = textComponent.Get()) {
    label->text = DisplayText();
  }
}

std::string InputField::Mask(const std::string& text)
{
  return std::string(base::CharacterCount(text), '*');
}

}  // namespace engine
