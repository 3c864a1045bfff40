#include "game/sdk/window/QuorAccountList.h"

#include <algorithm>

#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/RectSize.h"
#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "game/sdk/core/SDKLog.h"
#include "game/sdk/window/QuorAccountElem.h"

namespace QuorSDK {

void QuorAccountList::Bind(engine::Binder& binder) { binder.Reference("layoutGroup", layoutGroup); }

void QuorAccountList::CollectRows()
{
  if (!elemList.empty() || !layoutGroup) {
    return;
  }
  for (const auto& child : layoutGroup->gameObject().Children()) {
    if (auto* row = child->GetComponent<QuorAccountElem>()) {
      elemList.emplace_back(row);
    }
  }
}

void QuorAccountList::Init(const std::vector<AccountInfo>& list)
{
  CollectRows();
  if (list.size() > elemList.size()) {
    SDKLog::LogWarning("QuorAccountList: " + std::to_string(list.size()) + " entries for " +
                       std::to_string(elemList.size()) + " rows");
  }
  for (std::size_t i = 0; i < elemList.size(); ++i) {
    QuorAccountElem* row = elemList[i].Get();
    if (row == nullptr) {
      continue;
    }
    if (i < list.size()) {
      row->Init(list[i]);
    } else {
      row->gameObject().SetActive(false);
    }
  }
  if (auto* holder = layoutGroup.Get()) {
    holder->height = HolderHeight(static_cast<int>(std::min(list.size(), elemList.size())));
    if (auto* layout = holder->gameObject().GetComponent<engine::LayoutGroup>()) {
      layout->Layout();
    }
  } else {
    SDKLog::LogError("QuorAccountList: no layoutGroup holder");
  }
}

float QuorAccountList::HolderHeight(int rows)
{
  // No rows would give a negative height (one gap too many): an empty holder is flat.
  return rows <= 0 ? 0 : rows * kRowHeight + rows * kRowSpacing - kRowSpacing;
}

}  // namespace QuorSDK
