/*
 * Records whether the overlay is up before calling the installed hook, so a hook that reads
 * IsShown() already sees the new state.
 */
#include "game/sdk/net/QuorLoadingOverlay.h"

#include <utility>

namespace QuorSDK {

void QuorLoadingOverlay::SetHooks(Hook show, Hook hide)
{
  show_ = std::move(show);
  hide_ = std::move(hide);
}

void QuorLoadingOverlay::ResetHooks()
{
  show_ = nullptr;
  hide_ = nullptr;
  shown_ = false;
}

void QuorLoadingOverlay::Show()
{
  shown_ = true;
  if (show_) {
    show_();
  }
}

void QuorLoadingOverlay::Hide()
{
  shown_ = false;
  if (hide_) {
    hide_();
  }
}

}  // namespace QuorSDK
