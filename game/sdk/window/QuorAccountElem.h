#pragma once
// One row of the account history list: shows an entry's name; its login button logs in
// with that entry and its close button deletes it, both through the account window
// (QuorAccountManager::Existing(); nothing happens, with an error line, when there is none).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/sdk/store/AccountInfo.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace QuorSDK {

class QuorAccountElem : public engine::Component {
public:
  engine::Ref<engine::Button> loginBtn;
  engine::Ref<engine::Button> closeBtn;
  engine::Ref<engine::Text> text;
  AccountInfo info;

  // Shows `entry` (the row's object becomes active).
  void Init(const AccountInfo& entry);
  void OnLoginBtn();
  void OnCloseBtn();

  void Awake() override;
  void Bind(engine::Binder& binder) override;

private:
  void Wire();

  bool wired_ = false;
};

}  // namespace QuorSDK
