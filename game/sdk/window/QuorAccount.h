#pragma once
// Marker of the account window's content object; Instance() is it while that object lives
// (nullptr before and after).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace QuorSDK {

class QuorAccount : public engine::Component {
public:
  static QuorAccount* Instance() { return instance_.Get(); }

  void Awake() override;
  void OnDestroy() override;

private:
  static inline engine::Ref<QuorAccount> instance_;
};

}  // namespace QuorSDK
