#pragma once
// The UI sounds. The clip of a type is "Audio_UI_" followed by the type's name
// (Audio_UI_Click).
#include <cstdint>
#include <optional>
#include <string_view>

enum class UIAudioType : std::int32_t {
  None = 0,
  Click = 1,
  GetGold = 2,
  Dig = 3,
  GetGlass = 4,
  NewMail = 5,
  OpenUI = 6,
  Swing = 7,
  Close = 8,
};

constexpr std::string_view UIAudioTypeName(UIAudioType type)
{
  switch (type) {
    case UIAudioType::None: return "None";
    case UIAudioType::Click: return "Click";
    case UIAudioType::GetGold: return "GetGold";
    case UIAudioType::Dig: return "Dig";
    case UIAudioType::GetGlass: return "GetGlass";
    case UIAudioType::NewMail: return "NewMail";
    case UIAudioType::OpenUI: return "OpenUI";
    case UIAudioType::Swing: return "Swing";
    case UIAudioType::Close: return "Close";
  }
  return "None";
}

// The type of a name ("GetGold"); none for any other text.
constexpr std::optional<UIAudioType> UIAudioTypeFromName(std::string_view name)
{
  for (int i = 0; i <= static_cast<int>(UIAudioType::Close); ++i) {
    const auto type = static_cast<UIAudioType>(i);
    if (UIAudioTypeName(type) == name) {
      return type;
    }
  }
  return std::nullopt;
}
