#pragma once
// The SDK's language numbers: what the common request field "tLanguageEnum" carries and
// which column of the SDK text table a language reads. 0 means "the device's language".
namespace QuorSDK {

enum class SDKLanguageEnum {
  SystemDefault = 0,
  ChineseSimplified = 1,
  English = 2,
  ChineseTraditional = 3,
  Japanese = 4,
  Korean = 5,
  Vietnam = 6,
  French = 7,
  German = 8,
  Spanish = 9,
  Italian = 10,
  Dutch = 11,
  Norwegian = 12,
  Portuguese = 13,
  Turkish = 14,
  Finnish = 15,
  Russian = 16,
  Arabic = 17,
  Farsi = 18,
  Indonesian = 19,
  Malay = 20,
  Thai = 21,
  Max = 22,
};

}  // namespace QuorSDK
