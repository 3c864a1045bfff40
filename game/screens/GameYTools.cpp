#include "game/screens/GameYTools.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UIPanel.h"
#include "game/net/NetData.h"

#include "game/content/XmlManager.h"
#include "game/core/Debuger.h"
#include "game/ui/framework/UIManager.h"

namespace {

// The text of language row n with every backslash-n turned into a line feed.
std::optional<std::string> FindLanguage(int n)
{
  auto text = XmlManager::GetValue(XmlManager::XmlType::language, n, "name");
  if (!text) {
    Debuger::LogError("language no id:" + std::to_string(n));
    return std::nullopt;
  }
  std::string out;
  out.reserve(text->size());
  for (std::size_t i = 0; i < text->size(); ++i) {
    if ((*text)[i] == '\\' && i + 1 < text->size() && (*text)[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += (*text)[i];
    }
  }
  return out;
}

// A resource text by its computed id; an id beyond int (a corrupt type) is shown as is.
std::string ResText(std::int64_t id)
{
  if (id < std::numeric_limits<int>::min() || id > std::numeric_limits<int>::max()) {
    Debuger::LogError("language no id:" + std::to_string(id));
    return std::to_string(id);
  }
  return GameYTools::GetLanguage(static_cast<int>(id));
}

}  // namespace

std::string GameYTools::GetLanguage(int n)
{
  return FindLanguage(n).value_or(std::to_string(n));
}

std::string GameYTools::GetLanguage(int n, const Args& args)
{
  auto text = FindLanguage(n);
  return text ? Format(*text, args) : std::to_string(n);
}

void GameYTools::ShowHead(const std::string& str, bool same)
{
  if (UIManager* manager = UIManager::instance()) {
    manager->DoEvent(UIManager::MessageInfo::HeadInfo, Args{str, same});
  }
}

void GameYTools::ShowHead(int languageId, bool same, const std::optional<Args>& args)
{
  const int id = languageId > 0 ? -languageId : languageId;
  std::string text = GetLanguage(id);
  if (args) {
    text = Format(text, *args);
  }
  ShowHead(text, same);
}

std::string GameYTools::ArgText(const std::any& value)
{
  if (const auto* s = std::any_cast<std::string>(&value)) {
    return *s;
  }
  if (const auto* c = std::any_cast<const char*>(&value)) {
    return *c;
  }
  if (const auto* i = std::any_cast<int>(&value)) {
    return std::to_string(*i);
  }
  if (const auto* l = std::any_cast<std::int64_t>(&value)) {
    return std::to_string(*l);
  }
  if (const auto* d = std::any_cast<double>(&value)) {
    std::string text = std::to_string(*d);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') {
      text.pop_back();
    }
    return text;
  }
  if (const auto* f = std::any_cast<float>(&value)) {
    return ArgText(std::any(static_cast<double>(*f)));
  }
  if (const auto* b = std::any_cast<bool>(&value)) {
    return *b ? "True" : "False";
  }
  return {};
}

std::string GameYTools::Format(const std::string& text, const Args& args)
{
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
      out += c;  // "{{" and "}}" stand for the braces themselves
      ++i;
      continue;
    }
    if (c != '{') {
      out += c;
      continue;
    }
    const std::size_t close = text.find('}', i);
    const std::string inside = close == std::string::npos ? std::string() : text.substr(i + 1, close - i - 1);
    // "{0,5}" and "{0:0.##}" name their argument before the alignment or format part;
    // the argument is written as ArgText gives it, the extra part is not applied.
    const std::string indexText = inside.substr(0, inside.find_first_of(",:"));
    const bool digits = !indexText.empty() && indexText.size() <= 9 &&
                        indexText.find_first_not_of("0123456789") == std::string::npos;
    const long index = digits ? std::strtol(indexText.c_str(), nullptr, 10) : -1;
    const bool valid = index >= 0;
    if (!valid || static_cast<std::size_t>(index) >= args.size()) {
      Debuger::LogError("language text placeholder without its argument: " + text);
      out += c;
      continue;
    }
    out += ArgText(args[static_cast<std::size_t>(index)]);
    i = close;
  }
  return out;
}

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
  const std::int64_t n = static_cast<int>(type);
  return ResText(n <= 20 ? -40900 - n : -41200 - n);
}

std::string GameYTools::GetResSm(GameY::ResType type) { return ResText(-41500 - std::int64_t{static_cast<int>(type)}); }

std::string GameYTools::GetQualitySpriteName(QualityType quality, int wakeLv)
{
  const int q = static_cast<int>(quality);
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
  if (!std::isfinite(milliseconds) || rounded < kFirst || rounded > kLast) {
    throw std::out_of_range("time stamp out of the date range: " + std::to_string(milliseconds));
  }
  return DateTime(std::chrono::milliseconds(static_cast<std::int64_t>(rounded)));
}

std::string GameYTools::FloatToString(int point)
{
  // Whole hundredths: the decimal text is exact, no floating point needed.
  const std::int64_t value = point;
  const std::int64_t magnitude = value < 0 ? -value : value;
  std::string text = (value < 0 ? "-" : "") + std::to_string(magnitude / 100);
  const std::int64_t cents = magnitude % 100;
  if (cents != 0) {
    text += '.';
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
  t->transform().localScale = {0, 0, 0};
  engine::TweenScale::Begin(*t, kPopSeconds, {1, 1, 1}, engine::TweenCurve::EaseOutBack);
}
