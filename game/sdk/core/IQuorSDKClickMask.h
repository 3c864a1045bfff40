#pragma once
// The game's click blocker: shown while an SDK window is open so that clicks do not reach
// the game below it. Given to SdkBridge::Init; the SDK keeps the pointer, never owns it.
namespace QuorSDK {

class IQuorSDKClickMask {
public:
  virtual ~IQuorSDKClickMask() = default;

  virtual void ShowClickMask() = 0;
  virtual void HideClickMask() = 0;
};

}  // namespace QuorSDK
