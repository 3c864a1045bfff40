#pragma once
// A text entry on a canvas. `textComponent` (ref "textComponent") shows the entry: the text,
// one '*' per character in password mode, or `placeholder` while empty. Type() acts as the
// player typing a whole text and ending the edit: the text changes only when the field takes
// input, then end-edit listeners run with the text (in the order added; an exception
// propagates to the caller). SetText changes the text without running listeners.
// Template props: "text", "placeholder", "contentType" ("Standard" or "Password"),
// "characterLimit", "interactable".
#include <functional>
#include <string>
#include <vector>

#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/core/Ref.h"

namespace engine {

class InputField : public Selectable {
public:
  enum class ContentType { Standard, Password };

  ContentType contentType = ContentType::Standard;
  std::string placeholder;
  // 0: no limit; otherwise the most characters (not bytes) kept.
  int characterLimit = 0;
  Ref<engine::Text> textComponent;

  void Bind(Binder& binder) override;
  void Awake() override;

  const std::string& Text() const { return text_; }
  void SetText(std::string value);

  void AddEndEditListener(std::function<void(const std::string&)> listener);
  void RemoveAllListeners();

  void Type(const std::string& typed);

  // What the field shows now: text, its mask, or the placeholder.
  std::string DisplayText() const;
  // Shows the current text on textComponent now.
  void ForceLabelUpdate();

  // One '*' per UTF-8 character of `text`.
  static std::string Mask(const std::string& text);

private:
  std::string text_;
  std::vector<std::function<void(const std::string&)>> listeners_;
};

}  // namespace engine
