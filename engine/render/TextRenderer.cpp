#include "engine/render/TextRenderer.h"

#include "base/Log.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/Toggle.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"

namespace engine {

namespace {

// Whether a canvas widget would take input, leaving out activity (only active objects are described).
bool TakesInput(const Selectable& widget)
{
  return widget.interactable && widget.enabled() && CanvasGroup::InteractableAt(widget.gameObject());
}

std::string Disabled(const Selectable& widget)
{
  return TakesInput(widget) ? "" : ", disabled";
}

// The canvas kit's widgets of one object.
void DescribeCanvasWidgets(const GameObject& object, std::string& line)
{
  if (const auto* canvas = object.GetComponent<Canvas>()) {
    line += " [canvas order " + std::to_string(canvas->sortingOrder) + "]";
  }
  if (const auto* text = object.GetComponent<Text>(); text != nullptr && text->enabled()) {
    line += " \"" + text->text + "\"";
  }
  if (const auto* input = object.GetComponent<InputField>()) {
    line += input->Text().empty() ? " [input placeholder \"" + input->placeholder + "\""
                                  : " [input \"" + input->DisplayText() + "\"";
    line += Disabled(*input) + "]";
  }
  if (const auto* button = object.GetComponent<Button>()) {
    line += " [button" + Disabled(*button) + "]";
  }
  if (const auto* toggle = object.GetComponent<Toggle>()) {
    line += std::string(" [toggle ") + (toggle->isOn ? "on" : "off") + Disabled(*toggle) + "]";
  }
}

void DescribeInto(const GameObject& object, int depth, std::vector<std::string>& lines)
{
  if (!object.activeSelf()) {
    return;
  }
  // A disabled canvas shows nothing of its subtree.
  if (const auto* canvas = object.GetComponent<Canvas>(); canvas != nullptr && !canvas->enabled()) {
    return;
  }
  std::string line(static_cast<std::size_t>(depth) * 2, ' ');
  line += object.Name();
  if (const auto* panel = object.GetComponent<UIPanel>()) {
    line += " [panel depth " + std::to_string(panel->depth) + "]";
  }
  if (const auto* label = object.GetComponent<UILabel>()) {
    line += " \"" + label->text + "\"";
  }
  if (const auto* sprite = object.GetComponent<UISprite>()) {
    line += " <" + sprite->atlas + ":" + sprite->spriteName + ">";
  }
  if (const auto* input = object.GetComponent<UIInput>()) {
    line += " [input \"" + (input->isPassword ? std::string(input->value.empty() ? "" : base::Log::kMask) : input->value) + "\"]";
  }
  if (const auto* button = object.GetComponent<UIButton>()) {
    line += button->isEnabled ? " [button]" : " [button, disabled]";
  }
  DescribeCanvasWidgets(object, line);
  lines.push_back(line);
  for (const auto& child : object.Children()) {
    DescribeInto(*child, depth + 1, lines);
  }
}

}  // namespace

std::vector<std::string> TextRenderer::Describe(const GameObject& root)
{
  std::vector<std::string> lines;
  DescribeInto(root, 0, lines);
  return lines;
}

}  // namespace engine
