/*
 * Turns ids, enum values and raw numbers into texts, sprite names and dates for the screens, and
 * walks or animates scene trees. Language texts, formatting and head tips are handed on to
 * GameText, while resource texts first compute a negative row id from the enum value and go
 * through ResText. Counters are read from NetData::playerData at the moment of the call. The tree
 * helpers recurse through Children() and accept a null root.
 */
#include "game/screens/GameYTools.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UIPanel.h"
#include "game/core/Debuger.h"
#include "game/core/GameText.h"
#include "game/model/PlayerData.h"
#include "game/net/NetData.h"

namespace {

// A resource text by its computed id; an id beyond int (a corrupt type) is shown as is.
std::string ResText(std::int64_t id)
{
  // The check comes before the cast: a 64-bit id that does not fit would turn into some other
  // row's number. Type 2147483647 gives -41200 - 2147483647, which is below the smallest int.
  if (id < std::numeric_limits<int>::min() || id > std::numeric_limits<int>::max()) {
    Debuger::LogError("language no id:" + std::to_string(id));
    return std::to_string(id);
  }
  return GameYTools::GetLanguage(static_cast<int>(id));
}

}  // namespace

std::string GameYTools::GetLanguage(int n) { return GameText::Get(n); }

std::string GameYTools::GetLanguage(int n, const Args& args) { return GameText::Get(n, args); }

void GameYTools::ShowHead(const std::string& str, bool same) { GameText::ShowHead(str, same); }

void GameYTools::ShowHead(int languageId, bool same, const std::optional<Args>& args)
{
  // Ids may be given with either sign: 7 and -7 both read row -7. Negating a positive int cannot
  // overflow.
  const int id = languageId > 0 ? -languageId : languageId;
  std::string text = GetLanguage(id);
  if (args) {
    text = Format(text, *args);
  }
  ShowHead(text, same);
}

std::string GameYTools::ArgText(const std::any& value) { return GameText::ArgText(value); }

std::string GameYTools::Format(const std::string& text, const Args& args) { return GameText::Format(text, args); }

int GameYTools::GetRes(GameY::ResType type)
{
  if (!NetData::playerData) {
    return 0;
  }
  const auto& counters = NetData::playerData->resNum;
  const auto it = counters.find(type);
  return it == counters.end() ? 0 : it->second;
}

std::string GameYTools::GetResString(GameY::ResType type)
{
  switch (type) {
    case GameY::ResType::Ucoin: return "jingbi";
    case GameY::ResType::Diamond: return "zuanshi";
    default: return {};
  }
}

std::string GameYTools::GetResLanguage(GameY::ResType type)
{
  // Two id blocks, split at 20: type 3 reads row -40903, type 21 reads row -41221. The 64-bit n
  // keeps the subtraction from overflowing for extreme values.
  const std::int64_t n = static_cast<int>(type);
  return ResText(n <= 20 ? -40900 - n : -41200 - n);
}

std::string GameYTools::GetResSm(GameY::ResType type) { return ResText(-41500 - std::int64_t{static_cast<int>(type)}); }

std::string GameYTools::GetQualitySpriteName(QualityType quality, int wakeLv)
{
  const int q = static_cast<int>(quality);
  // None and values outside the enum get ikuang whatever wakeLv is; Orange with wakeLv 2 becomes
  // zhuangbei05_2.
  if (q < static_cast<int>(QualityType::White) || q > static_cast<int>(QualityType::Red)) {
    return "ikuang";
  }
  std::string name = "zhuangbei0" + std::to_string(q);
  if (wakeLv != 0) {
    name += "_" + std::to_string(wakeLv);
  }
  return name;
}

std::shared_ptr<const engine::UIAtlas> GameYTools::GetNewMainAtlas()
{
  return engine::UIAtlas::Load(kMainAtlas);
}

std::shared_ptr<const engine::UIFont> GameYTools::GetSystemFont()
{
  return engine::UIFont::Load(kSystemFont);
}

GameYTools::DateTime GameYTools::GetDateTime(double milliseconds)
{
  using namespace std::chrono;
  // The range of a calendar date-time: 0001-01-01 ... 9999-12-31 23:59:59.999.
  static const double kFirst = static_cast<double>(
      duration_cast<std::chrono::milliseconds>(sys_days{year{1} / January / 1}.time_since_epoch()).count());
  static const double kLast = static_cast<double>(duration_cast<std::chrono::milliseconds>(
                                                      sys_days{year{10000} / January / 1}.time_since_epoch())
                                                      .count()) -
                              1;
  const double rounded = std::round(milliseconds);
  // The rounded value is tested, so one that rounds past the last millisecond is refused too. NaN
  // makes both comparisons false, hence the separate isfinite test; the cast below would be
  // undefined for it.
  if (!std::isfinite(milliseconds) || rounded < kFirst || rounded > kLast) {
    throw std::out_of_range("time stamp out of the date range: " + std::to_string(milliseconds));
  }
  return DateTime(std::chrono::milliseconds(static_cast<std::int64_t>(rounded)));
}

std::string GameYTools::FloatToString(int point)
{
  // Whole hundredths: the decimal text is exact, no floating point needed.
  const std::int64_t value = point;
  // Negated in 64 bits, since the smallest int has no positive counterpart in int.
  const std::int64_t magnitude = value < 0 ? -value : value;
  // The sign is written separately because the division drops it for small values: -50 has the
  // whole part 0 and must give -0.5.
  std::string text = (value < 0 ? "-" : "") + std::to_string(magnitude / 100);
  const std::int64_t cents = magnitude % 100;
  if (cents != 0) {
    text += '.';
    // The tenths digit is written even when it is 0, so 1205 gives 12.05 and not 12.5.
    text += static_cast<char>('0' + cents / 10);
    if (cents % 10 != 0) {
      text += static_cast<char>('0' + cents % 10);
    }
  }
  return text;
}

void GameYTools::SetLayer(engine::GameObject* root, int layer)
{
  if (root == nullptr) {
    Debuger::Log("Layer None " + std::to_string(layer));
    return;
  }
  root->SetLayer(layer);
  for (const auto& child : root->Children()) {
    SetLayer(child.get(), layer);
  }
}

engine::GameObject* GameYTools::GetChild(engine::GameObject* root, const std::string& name)
{
  if (root == nullptr) {
    return nullptr;
  }
  // Root's own name is not compared, so a search from an object named like the target finds a
  // descendant or nothing.
  for (const auto& child : root->Children()) {
    if (child->Name() == name) {
      return child.get();
    }
  }
  for (const auto& child : root->Children()) {
    if (engine::GameObject* found = GetChild(child.get(), name)) {
      return found;
    }
  }
  return nullptr;
}

void GameYTools::SetRenderQ(engine::GameObject* root, int queue)
{
  if (root == nullptr) {
    Debuger::Log("RenderQ None " + std::to_string(queue));
    return;
  }
  // An object without a panel is passed over, but its children are still visited. The panels of
  // the tree all get the same number, so earlier differences between them are lost.
  if (auto* panel = root->GetComponent<engine::UIPanel>()) {
    panel->renderQueue = queue;
  }
  for (const auto& child : root->Children()) {
    SetRenderQ(child.get(), queue);
  }
}

void GameYTools::PlayAnimator_Scale(engine::GameObject* t)
{
  if (t == nullptr) {
    Debuger::Log("PlayAnimator_Scale without an object");
    return;
  }
  // Begin is given only the end scale, so the start is set here. The object ends at scale one
  // whatever it had before.
  t->transform().localScale = {0, 0, 0};
  engine::TweenScale::Begin(*t, kPopSeconds, {1, 1, 1}, engine::TweenCurve::EaseOutBack);
}
