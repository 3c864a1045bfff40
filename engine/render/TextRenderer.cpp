/*
 * Writes an object tree as indented lines of text, one for each object it describes, with tags for
 * the texts, sprites and controls on it. DescribeInto does the walk for both public ways in: Show
 * passes the layout last handed to Present, which adds hidden objects, touch places, what covers
 * them and the rows in view, while Describe passes none and gives contents and state alone. Only
 * the layout's address is kept, so it must outlive the calls to Show and be current for the
 * objects asked about.
 */
#include "engine/render/TextRenderer.h"

#include "base/Log.h"
#include <algorithm>
#include <cmath>
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/Toggle.h"
#include "engine/core/GameObject.h"
#include "engine/input/HitTest.h"
#include "engine/render/ScreenLayout.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UIToggle.h"

namespace engine {

namespace {

// Whether a canvas widget would take input, leaving out activity (only active objects are described).
bool TakesInput(const Selectable& widget)
{
  return widget.interactable && widget.enabled() && CanvasGroup::InteractableAt(widget.gameObject());
}

// The text starts with a comma because it goes inside a tag that is already open, as in " [button,
// disabled]".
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
    // Both branches leave the bracket open; the next statement adds the state and closes it.
    // Text() is only tested for being empty, and what gets printed is DisplayText().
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

// Where a widget that takes touches lies, and what takes the touches at its centre instead.
void DescribePlace(const GameObject& object, const ScreenLayout& layout, std::string& line)
{
  const ScreenLayout::Entry* entry = layout.Find(object);
  // An image may be touchable merely because it catches touches; without a receiver it does
  // nothing with them, so no place is given.
  if (entry == nullptr || !entry->touchable || !HitTest::HasReceiver(object)) {
    return;
  }
  const ScreenRect& box = entry->touchRect;
  const auto whole = [](float value) { return std::to_string(static_cast<long>(std::lround(value))); };
  // Prints for example " @10,20 100x40": the left top corner and the size in whole pixels, as
  // before any turn.
  line += " @" + whole(box.x) + "," + whole(box.y) + " " + whole(box.width) + "x" + whole(box.height);
  const HitResult hit = HitTest::At(layout, entry->TouchCentre());
  // Being either the target or the topmost object counts as reachable. Otherwise the object that
  // gets the touch is named, or failing that the one on top; with neither, the point is reported
  // as off screen.
  if (hit.target != &object && hit.topmost != &object) {
    const GameObject* cover = hit.target != nullptr ? hit.target : hit.topmost;
    line += cover != nullptr ? " covered by " + cover->Path() : " off screen";
  }
}

// Whether anything of the object (it or what lies under it) draws inside its clip.
bool InView(const GameObject& object, const ScreenLayout& layout)
{
  if (!object.activeSelf()) {
    return false;
  }
  const ScreenLayout::Entry* entry = layout.Find(object);
  // Meeting the clip only along an edge gives an empty intersection and does not count as being in
  // view.
  if (entry != nullptr && entry->drawn && !entry->rect.Intersect(entry->clip).Empty()) {
    return true;
  }
  return std::any_of(object.Children().begin(), object.Children().end(),
                     [&](const auto& child) { return InView(*child, layout); });
}

// The rows of a list in a scroll view: the shown children of the first grid under it.
std::vector<const GameObject*> ScrollRows(const UIGrid& grid)
{
  std::vector<const GameObject*> rows;
  for (const auto& child : grid.gameObject().Children()) {
    // Skips the same objects as the layout does, so the count in the dump matches the rows that
    // can be shown.
    if (child->activeSelf() && !child->IsDestroying()) {
      rows.push_back(child.get());
    }
  }
  return rows;
}

// Only an active object directly under the grid is a row; what lies deeper is not, so the
// out-of-view tag appears once per row and not on its parts.
bool IsScrollRow(const GameObject& object)
{
  const GameObject* parent = object.Parent();
  return parent != nullptr && object.activeSelf() && parent->GetComponent<UIGrid>() != nullptr &&
         parent->GetComponentInParent<UIScrollView>() != nullptr;
}

// Which rows of a scroll view its window shows: " [scroll view: rows 2-4 of 9 in view]".
std::string DescribeRows(const UIGrid& grid, const ScreenLayout& layout)
{
  const std::vector<const GameObject*> rows = ScrollRows(grid);
  if (rows.empty()) {
    return " [scroll view: no rows]";
  }
  // Starting `first` past the end marks that nothing has been seen yet, which is tested after the
  // loop. `last` is overwritten by each visible row, so the range runs from the first to the last
  // of them, and a row out of view between the two is counted in.
  std::size_t first = rows.size();
  std::size_t last = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (InView(*rows[i], layout)) {
      first = std::min(first, i);
      last = i;
    }
  }
  const std::string count = std::to_string(rows.size());
  if (first == rows.size()) {
    return " [scroll view: none of " + count + " rows in view]";
  }
  // Indexes count from 0 and the text from 1: indexes 1 to 3 of 9 print as "rows 2-4 of 9".
  return " [scroll view: rows " + std::to_string(first + 1) + "-" + std::to_string(last + 1) + " of " + count +
         " in view]";
}

// With a layout the dump also names what is hidden (without what lies under it) and says
// which rows of a scroll view are in its window.
void DescribeInto(const GameObject& object, int depth, const ScreenLayout* layout, std::vector<std::string>& lines)
{
  // A hidden object ends the walk here, as its children are not shown either; without a layout it
  // leaves no line at all.
  if (!object.activeSelf()) {
    if (layout != nullptr) {
      lines.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + object.Name() + " [hidden]");
    }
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
    // Rounded, not cut off: a value of 0.347 prints as 35%.
    line += " [slider " + std::to_string(static_cast<int>(std::lround(slider->Value() * 100))) + "%]";
  }
  if (const auto* input = object.GetComponent<UIInput>()) {
    // A password is replaced by the fixed mask, but an empty one prints as empty, so the dump
    // tells whether something was entered without giving it away.
    line += " [input \"" + (input->isPassword ? std::string(input->value.empty() ? "" : base::Log::kMask) : input->value) + "\"]";
  }
  if (const auto* button = object.GetComponent<UIButton>()) {
    line += button->isEnabled ? " [button]" : " [button, disabled]";
  }
  if (const auto* toggle = object.GetComponent<UIToggle>()) {
    line += std::string(" [toggle ") + (toggle->value ? "on" : "off") + (toggle->TouchEnabled() ? "]" : ", disabled]");
  }
  DescribeCanvasWidgets(object, line);
  if (layout != nullptr) {
    if (object.GetComponent<UIScrollView>() != nullptr) {
      // The tag covers the first grid found; a scroll view without one gets no row tag.
      if (const auto* grid = object.GetComponentInChildren<UIGrid>()) {
        line += DescribeRows(*grid, *layout);
      }
    }
    if (IsScrollRow(object) && !InView(object, *layout)) {
      line += " [out of view]";
    }
    DescribePlace(object, *layout, line);
  }
  // Added before the children are visited, so each parent's line stands above theirs, which are
  // indented by two more spaces.
  lines.push_back(line);
  for (const auto& child : object.Children()) {
    DescribeInto(*child, depth + 1, layout, lines);
  }
}

}  // namespace

// Draws nothing by itself: it notes which layout to use, and the text is made when Show is called.
void TextRenderer::Present(const SceneManager& /*scenes*/, const ScreenLayout& layout) { layout_ = &layout; }

std::vector<std::string> TextRenderer::Show(const GameObject& root) const
{
  std::vector<std::string> lines;
  DescribeInto(root, 0, layout_, lines);
  return lines;
}

// Needs no layout and so no earlier Present. Objects that are switched off are missing from the
// result without a trace, and no line says where anything lies.
std::vector<std::string> TextRenderer::Describe(const GameObject& root)
{
  std::vector<std::string> lines;
  DescribeInto(root, 0, nullptr, lines);
  return lines;
}

}  // namespace engine
