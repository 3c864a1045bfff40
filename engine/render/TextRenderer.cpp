#include "engine/render/TextRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"

namespace engine {

namespace {

void DescribeInto(const GameObject& object, int depth, std::vector<std::string>& lines)
{
  if (!object.activeSelf()) {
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
    line += " [input \"" + (input->isPassword ? std::string(input->value.empty() ? "" : Log::kMask) : input->value) + "\"]";
  }
  if (const auto* button = object.GetComponent<UIButton>()) {
    line += button->isEnabled ? " [button]" : " [button, disabled]";
  }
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
