#pragma once
// Helpers the screens and services share: language texts by id, the one-line head tip,
// the player's resource counters with their sprite names and texts, quality sprite
// names, the shared atlas and font, time stamps, number texts, scene-tree helpers and
// the pop-in animation. Holds no state of its own; lookups answer none and log.
#include <any>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIFont.h"
#include "game/model/GameY.h"
#include "game/screens/QualityType.h"

namespace engine {
class GameObject;
}  // namespace engine

class GameYTools {
public:
  using Args = std::vector<std::any>;

  // The text of language row n with every backslash-n turned into a line feed; the id
  // in decimal (and an error log line) when the row is missing.
  static std::string GetLanguage(int n);
  static std::string GetLanguage(int n, const Args& args);

  static void ShowHead(const std::string& str, bool same = false);
  static void ShowHead(int languageId, bool same, const std::optional<Args>& args);

  // Composite formatting: "{0}" ... placeholders replaced by the arguments. A
  // placeholder without its argument stays as written (and is logged), never a failure.
  static std::string Format(const std::string& text, const Args& args);
  static std::string ArgText(const std::any& value);

  // The player's counter of a resource; 0 without a player or an entry.
  static int GetRes(GameY::ResType type);
  // The sprite of a resource in the main atlas: "jingbi", "zuanshi", else empty.
  static std::string GetResString(GameY::ResType type);
  static std::string GetResLanguage(GameY::ResType type);
  static std::string GetResSm(GameY::ResType type);

  // "zhuangbei01" ... "zhuangbei06" for White ... Red, with "_" + wakeLv unless it is 0;
  // "ikuang" for any other quality.
  static std::string GetQualitySpriteName(QualityType quality, int wakeLv);

  // Read from the built-in resources on every call; none (and a log line) when missing
  // or of another kind.
  static constexpr const char* kMainAtlas = "Atlas/NewMainAtlas";
  static constexpr const char* kSystemFont = "Atlas/Font";
  static std::shared_ptr<const engine::UIAtlas> GetNewMainAtlas();
  static std::shared_ptr<const engine::UIFont> GetSystemFont();

  // 1970-01-01 00:00:00 plus that many milliseconds (no time zone), to the nearest
  // millisecond. Throws std::out_of_range for a value that is not finite or lies beyond
  // the years 0001 ... 9999.
  using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;
  static DateTime GetDateTime(double milliseconds);
  // point / 100 with at most two decimals and no trailing zeros: 1250 -> "12.5".
  static std::string FloatToString(int point);

  // Scene-tree helpers; a null root is logged and changes nothing.
  static void SetLayer(engine::GameObject* root, int layer);
  // The first descendant so named: each level's children are looked at in order before
  // the search goes down into them, one child after the other. Null when none.
  static engine::GameObject* GetChild(engine::GameObject* root, const std::string& name);
  // The render queue of root's panel and of every descendant that has one (the panel is
  // what carries a material's drawing order in this toolkit).
  static void SetRenderQ(engine::GameObject* root, int queue);

  // Scale to zero, then to one over 0.5 s with a short overshoot (ease-out-back).
  static constexpr float kPopSeconds = 0.5f;
  static void PlayAnimator_Scale(engine::GameObject* t);
};
