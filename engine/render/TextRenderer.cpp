#include "engine/render/TextRenderer.h"

#include "base/Log.h"
#include <cmath>
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/Toggle.h"
#include "engine/core/GameObject.h"
#include "base/Log.h"
#include "engine/input/HitTest.h"
#include "engine/input/TouchReceiver.h"
#include "engine/render/ScreenLayout.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"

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

bool HearsTouches(const GameObject& object)
{
  for (const auto& component : object.Components()) {
    if (component->isActiveAndEnabled() && dynamic_cast<const TouchReceiver*>(component.get()) != nullptr) {
      return true;
    }
  }
  return false;
}

// Where a widget that takes touches lies, and what takes the touches at its centre instead.
void DescribePlace(const GameObject& object, const ScreenLayout& layout, std::string& line)
{
  const ScreenLayout::Entry* entry = layout.Find(object);
  if (entry == nullptr || !entry->touchable || !HearsTouches(object)) {
    return;
  }
  const ScreenRect& box = entry->touchRect;
  const auto whole = [](float value) { return std::to_string(static_cast<long>(std::lround(value))); };
  line += " @" + whole(box.x) + "," + whole(box.y) + " " + whole(box.width) + "x" + whole(box.height);
  const HitResult hit = HitTest::At(layout, box.Centre());
  if (hit.target != &object && hit.topmost != &object) {
    const GameObject* cover = hit.target != nullptr ? hit.target : hit.topmost;
    line += cover != nullptr ? " covered by " + cover->Path() : " off screen";
  }
}

void DescribeInto(const GameObject& object, int depth, const ScreenLayout* layout, std::vector<std::string>& lines)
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
  if (const auto* texture = object.GetComponent<UITexture>()) {
    line += " <texture " + texture->texture + ">";
  }
  if (const auto* slider = object.GetComponent<UISlider>()) {
    line += " [slider " + std::to_string(static_cast<int>(std::lround(slider->Value() * 100))) + "%]";
  }
  if (const auto* input = object.GetComponent<UIInput>()) {
    line += " [input \"" + (input->isPassword ? std::string(input->value.empty() ? "" : base::Log::kMask) : input->value) + "\"]";
  }
  if (const auto* button = object.GetComponent<UIButton>()) {
    line += button->isEnabled ? " [button]" : " [button, disabled]";
  }
  DescribeCanvasWidgets(object, line);
  if (layout != nullptr) {
    DescribePlace(object, *layout, line);
  }
  lines.push_back(line);
  for (const auto& child : object.Children()) {
    DescribeInto(*child, depth + 1, layout, lines);
  }
}

}  // namespace

void TextRenderer::Present(const SceneManager& /*scenes*/, const ScreenLayout& layout) { layout_ = &layout; }

std::vector<std::string> TextRenderer::Show(const GameObject& root) const
{
  std::vector<std::string> lines;
  DescribeInto(root, 0, layout_, lines);
  return lines;
}

std::vector<std::string> TextRenderer::Describe(const GameObject& root)
{
  std::vector<std::string> lines;
  DescribeInto(root, 0, nullptr, lines);
  return lines;
}

}  // namespace engine
