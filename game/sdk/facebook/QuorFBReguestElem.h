#pragma once
// One row of the Facebook page's invite tab: the reward's title and description and a
// request button that sends the game request (the invite message of QuorSDKData's
// Facebook data) through FBSdkBridge. A received reward shows the "received" label and
// a disabled button.
//
// Template (component "QuorFBReguestElem"), refs relative to the row object:
//   "titleText" (Text), "descText" (Text), "btnText" (Text, the button's label),
//   "require" (Button, the request button).
// The request button is wired in code when the row wakes (bind no "onClick" to it).
// Unset refs are skipped with a log line. Main thread only.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/sdk/facebook/QuorFBData.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace QuorSDK {

class QuorFBReguestElem : public engine::Component {
public:
  static constexpr const char* kReceivedLabel = "Quor_FBRequestBtnGeted";
  static constexpr const char* kRequestLabel = "Quor_FBRequestBtnRequest";

  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Text> descText;
  engine::Ref<engine::Text> btnText;
  engine::Ref<engine::Button> require;

  void Bind(engine::Binder& binder) override;
  const engine::MethodTable& Methods() const override;
  void Awake() override;

  // Shows `invite` in the row.
  void Init(const FBInviteData& invite);
  // The request button: sends the game request with the current invite message.
  void OnRequest();

  const FBInviteData& Invite() const { return invite_; }

private:
  FBInviteData invite_;
  bool wired_ = false;
};

}  // namespace QuorSDK
