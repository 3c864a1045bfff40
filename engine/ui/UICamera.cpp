/*
 * One shared reference follows the last camera enabled; disabling an earlier one leaves it alone.
 */
#include "engine/ui/UICamera.h"

namespace engine {

UICamera* UICamera::Current() { return current_.Get(); }

void UICamera::OnEnable() { current_ = this; }

void UICamera::OnDisable()
{
  if (current_.Get() == this) {
    current_.Reset();
  }
}

}  // namespace engine
