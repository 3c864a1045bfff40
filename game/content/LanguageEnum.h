#pragma once
// The languages of the game's texts. The numbers are what player requests send as
// "tLanguageEnum" and what the build's configuration names as "languageEnum", so they
// never change. SystemDefault follows the device; Max counts the values.
#include <cstdint>

enum class LanguageEnum : std::int32_t {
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
