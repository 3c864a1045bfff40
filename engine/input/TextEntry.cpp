/*
 * Turns typed text, backspaces and Enter into edits of whichever input has the focus. The focus is
 * looked up afresh on every call, while edited_ remembers the last input changed, so EndEdit can
 * still finish that one after the focus has moved. Insert and Backspace only change the text; End
 * hands the finished text to the input's Type.
 */
#include "engine/input/TextEntry.h"

#include <string>

#include "base/Utf8.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/Selectable.h"
#include "engine/ui/UIInput.h"

namespace engine {

namespace {

// Copies the original bytes of each kept character, so "a\tb" gives "ab"; NextCodePoint moves `at`
// past the one it read.
std::string Printable(std::string_view text)
{
  std::string kept;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    const std::uint32_t point = base::NextCodePoint(text, at);
    if (point >= 0x20 && point != 0x7F) {
      kept.append(text.substr(start, at - start));
    }
  }
  return kept;
}

// A limit of 0 or less means no limit.
std::string LimitTo(std::string text, int characterLimit)
{
  if (characterLimit > 0) {
    text.resize(base::BytesOfCharacters(text, static_cast<std::size_t>(characterLimit)));
  }
  return text;
}

}  // namespace

TextEntry::Target TextEntry::Current()
{
  // A selected InputField that is not interactable yields no target; the lookup does not go on to
  // UIInput.
  if (auto* field = dynamic_cast<InputField*>(Selectable::Selected())) {
    return field->IsInteractable() ? Target{nullptr, field} : Target{};
  }
  UIInput* input = UIInput::Selected();
  return input != nullptr && input->isActiveAndEnabled() ? Target{input, nullptr} : Target{};
}

bool TextEntry::HasTarget() { return static_cast<bool>(Current()); }

bool TextEntry::Insert(std::string_view text)
{
  const Target target = Current();
  if (!target) {
    return false;
  }
  const std::string typed = Printable(text);
  if (target.input != nullptr) {
    target.input->value = LimitTo(target.input->value + typed, target.input->characterLimit);
    edited_ = target.input;
  } else {
    target.field->SetText(target.field->Text() + typed);
    edited_ = target.field;
  }
  return true;
}

bool TextEntry::Backspace()
{
  const Target target = Current();
  if (!target) {
    return false;
  }
  if (target.input != nullptr) {
    std::string& value = target.input->value;
    value.resize(base::PreviousCharacter(value, value.size()));
    edited_ = target.input;
  } else {
    const std::string& text = target.field->Text();
    target.field->SetText(text.substr(0, base::PreviousCharacter(text, text.size())));
    edited_ = target.field;
  }
  return true;
}

bool TextEntry::Submit()
{
  const Target target = Current();
  if (!target) {
    return false;
  }
  End(target);
  return true;
}

void TextEntry::EndEdit()
{
  Component* edited = edited_.Get();
  if (edited == nullptr) {
    return;
  }
  End({dynamic_cast<UIInput*>(edited), dynamic_cast<InputField*>(edited)});
}

void TextEntry::End(const Target& target)
{
  // Forgotten before Type runs, so an EndEdit called from a listener finds nothing left to end.
  edited_.Reset();
  if (target.input != nullptr) {
    target.input->Type(target.input->value);
  } else if (target.field != nullptr) {
    target.field->Type(target.field->Text());
  }
}

}  // namespace engine
