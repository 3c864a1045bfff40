#pragma once
// The game's facade over the account SDK.
#include <string>

#include "game/core/ManagerBase.h"

class SDKManager : public ManagerBase<SDKManager> {
public:
  void Init() override;
  void AskType() {}
  // Starts the analytics client for the platform text ("1_Android").
  void SetType(const std::string& type);
  // The SDK reports that it is initialised.
  void OnInitCallBack();
};
