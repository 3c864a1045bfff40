#include "engine/ui/UICenterOnClick.h"

#include "base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UICenterOnChild.h"

namespace engine {

bool UICenterOnClick::CenterOnThis()
{
  // The page is the object just below the pager on the way up.
  for (GameObject* page = &gameObject(); page->Parent() != nullptr; page = page->Parent()) {
    if (auto* pager = page->Parent()->GetComponent<UICenterOnChild>()) {
      pager->CenterOn(*page);
      return true;
    }
  }
  if (!warned_) {
    warned_ = true;
    base::Log::Warning("centre on click " + gameObject().Path() + " is on no page of a pager");
  }
  return false;
}

void UICenterOnClick::OnClick(const Touch& /*touch*/) { CenterOnThis(); }

}  // namespace engine
