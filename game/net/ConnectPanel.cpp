/*
 * Shows and hides the wait panel and runs its time-out: ButtonOpen schedules TimeOut, which
 * disconnects the network manager if the panel is still up.
 */
#include "game/net/ConnectPanel.h"

#include "engine/core/Binder.h"
#include "game/net/NetWorkManager.h"

void ConnectPanel::Bind(engine::Binder& binder)
{
  binder.Reference("loading", loading);
}

void ConnectPanel::Awake()
{
  SetInstance(this);
  gameObject().SetActive(false);
}

void ConnectPanel::ButtonOpen()
{
  RootShow(true);
  // A second request while waiting gets the full delay again.
  CancelInvoke("TimeOut");
  Invoke("TimeOut", DelayTime * kTimeScale);
}

void ConnectPanel::TimeOut()
{
  // ButtonClose does not cancel the scheduled call, so TimeOut must ignore a panel that is already
  // closed.
  if (!IsShow()) {
    return;
  }
  RootShow(false);
  if (NetWorkManager* network = NetWorkManager::instance()) {
    network->DisConnect(NetWorkManager::kDisconnectTimeOut);
  }
}

void ConnectPanel::LateUpdate()
{
  if (engine::GameObject* spinner = loading.Get()) {
    // At -6 degrees a frame a full turn takes 60 frames, so the speed follows the frame rate.
    spinner->transform().localEulerAngles.z += kSpinDegreesPerFrame;
  }
}

const engine::MethodTable& ConnectPanel::Methods() const
{
  static const auto table =
      engine::MethodTable::Of<ConnectPanel>({{"ButtonOpen", &ConnectPanel::ButtonOpen},
                                             {"ButtonClose", &ConnectPanel::ButtonClose},
                                             {"TimeOut", &ConnectPanel::TimeOut}});
  return table;
}
