/*
 * Places children in rows or columns by writing their local x and y. Reposition takes the cells
 * from GetChildList, works out each place from the cell's index and ends with Notify. Start runs
 * it once, and Update runs it again while repositionNow is set.
 */
#include "engine/ui/UIGrid.h"

#include <algorithm>
#include <vector>

#include "base/Log.h"
#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"

namespace engine {

void UIGrid::Bind(Binder& binder)
{
  binder.Value("arrangement", arrangement);
  binder.Value("cellWidth", cellWidth);
  binder.Value("cellHeight", cellHeight);
  binder.Value("maxPerLine", maxPerLine);
  binder.Value("hideInactive", hideInactive);
  binder.Value("centered", centered);
  binder.Value("repositionNow", repositionNow);
}

void UIGrid::Reposition()
{
  const bool vertical = arrangement == "vertical";
  if (!vertical && arrangement != "horizontal") {
    base::Log::Warning("grid " + gameObject().Path() + ": unknown arrangement " + arrangement +
                 ", laid out horizontally");
  }
  // Cleared before the listener runs, so a listener can set it again to ask for another pass.
  repositionNow = false;
  const std::vector<GameObject*> cells = GetChildList();
  // Leaves early because perLine would be 0 and is divided by below; the listener still hears of
  // the pass.
  if (cells.empty()) {
    Notify();
    return;
  }
  const int count = static_cast<int>(cells.size());
  // Capped at the count so that centring uses the real line length: 3 cells with maxPerLine 5
  // centre as 3.
  const int perLine = maxPerLine > 0 ? std::min(maxPerLine, count) : count;
  // Rounds up: 7 cells at 3 per line take 3 lines.
  const int lines = (count + perLine - 1) / perLine;
  // Along the line, then across lines: x grows right, y grows up, so lines go down.
  const float alongSize = vertical ? cellHeight : cellWidth;
  const float acrossSize = vertical ? cellWidth : cellHeight;
  // Half the way from the first cell to the last: 3 cells of 200 land at -200, 0 and 200.
  const float alongOffset = centered ? (static_cast<float>(perLine - 1) * alongSize) / 2 : 0;
  const float acrossOffset = centered ? (static_cast<float>(lines - 1) * acrossSize) / 2 : 0;
  for (int i = 0; i < count; ++i) {
    const float along = static_cast<float>(i % perLine) * alongSize - alongOffset;
    const float across = static_cast<float>(i / perLine) * acrossSize - acrossOffset;
    Vector3& position = cells[static_cast<std::size_t>(i)]->transform().localPosition;
    if (vertical) {
      position.x = across;
      position.y = -along;
    } else {
      position.x = along;
      position.y = -across;
    }
  }
  Notify();
}

void UIGrid::Notify()
{
  if (onReposition) {
    // A copy: the call may replace it.
    const auto laidOut = onReposition;
    laidOut();
  }
}

void UIGrid::Update()
{
  if (repositionNow) {
    Reposition();
  }
}

std::vector<GameObject*> UIGrid::GetChildList() const
{
  std::vector<GameObject*> cells;
  for (const auto& child : gameObject().Children()) {
    if (!child->IsDestroying() && (!hideInactive || child->activeSelf())) {
      cells.push_back(child.get());
    }
  }
  return cells;
}

}  // namespace engine
