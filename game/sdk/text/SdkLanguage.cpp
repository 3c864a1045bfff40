/*
 * Translates the device language into an SDK language through one stateless switch.
 * GetSystemLanguage reads the engine's current value and hands it to FromSystemLanguage, which can
 * also be called directly with a chosen language.
 */
#include "game/sdk/text/SdkLanguage.h"

namespace QuorSDK {

SDKLanguageEnum SdkLanguage::GetSystemLanguage()
{
  return FromSystemLanguage(engine::DeviceInfo::Current().systemLanguage);
}

// The answer is a concrete language, never SystemDefault or Max, so its number can serve directly
// as a column of the text table, such as 6 for Vietnamese.
SDKLanguageEnum SdkLanguage::FromSystemLanguage(engine::SystemLanguage language)
{
  using engine::SystemLanguage;
  switch (language) {
    // Chinese reported without a script counts as Simplified.
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified:
      return SDKLanguageEnum::ChineseSimplified;
    case SystemLanguage::ChineseTraditional:
      return SDKLanguageEnum::ChineseTraditional;
    case SystemLanguage::Japanese:
      return SDKLanguageEnum::Japanese;
    case SystemLanguage::Korean:
      return SDKLanguageEnum::Korean;
    case SystemLanguage::Vietnamese:
      return SDKLanguageEnum::Vietnam;
    case SystemLanguage::French:
      return SDKLanguageEnum::French;
    case SystemLanguage::German:
      return SDKLanguageEnum::German;
    case SystemLanguage::Spanish:
      return SDKLanguageEnum::Spanish;
    case SystemLanguage::Italian:
      return SDKLanguageEnum::Italian;
    case SystemLanguage::Dutch:
      return SDKLanguageEnum::Dutch;
    case SystemLanguage::Norwegian:
      return SDKLanguageEnum::Norwegian;
    case SystemLanguage::Portuguese:
      return SDKLanguageEnum::Portuguese;
    case SystemLanguage::Turkish:
      return SDKLanguageEnum::Turkish;
    case SystemLanguage::Finnish:
      return SDKLanguageEnum::Finnish;
    case SystemLanguage::Russian:
      return SDKLanguageEnum::Russian;
    case SystemLanguage::Arabic:
      return SDKLanguageEnum::Arabic;
    case SystemLanguage::Indonesian:
      return SDKLanguageEnum::Indonesian;
    case SystemLanguage::Thai:
      return SDKLanguageEnum::Thai;
    // English itself arrives here too, having no case of its own. Because of this default the
    // compiler does not report a language left out, so a newly supported one needs its case added
    // by hand.
    default:
      return SDKLanguageEnum::English;
  }
}

}  // namespace QuorSDK
