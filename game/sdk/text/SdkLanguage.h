#pragma once
// Maps the device language, as the engine reports it, to the SDK's language numbers.
// Languages the SDK has no texts for answer English. Never throws.
#include "engine/device/DeviceInfo.h"
#include "game/sdk/text/SDKLanguageEnum.h"

namespace QuorSDK {

class SdkLanguage {
public:
  // The language of engine::DeviceInfo::Current().
  static SDKLanguageEnum GetSystemLanguage();
  static SDKLanguageEnum FromSystemLanguage(engine::SystemLanguage language);
};

}  // namespace QuorSDK
