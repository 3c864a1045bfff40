#include "game/startup/SDKMaskManager.h"

#include "engine/core/GameObject.h"

void SDKMaskManager::Awake()
{
  instance = this;
  // Made active so that it registers; it blocks nothing until an SDK window opens.
  gameObject().SetActive(false);
}

void SDKMaskManager::OnDestroy()
{
  if (instance.Get() == this) {
    instance = nullptr;
  }
}

void SDKMaskManager::SdkShow() { gameObject().SetActive(true); }

void SDKMaskManager::SdkHide() { gameObject().SetActive(false); }
