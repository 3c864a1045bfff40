/*
 * Makes the object that awoke last the one Instance() answers.
 */
#include "game/sdk/window/QuorAccount.h"

namespace QuorSDK {

void QuorAccount::Awake() { instance_ = this; }

void QuorAccount::OnDestroy()
{
  // An older object destroyed after a newer one awoke must not clear the newer one.
  if (instance_.Get() == this) {
    instance_.Reset();
  }
}

}  // namespace QuorSDK
