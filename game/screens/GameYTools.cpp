#include "game/screens/GameYTools.h"

#include <cstdint>
#include <cstdlib>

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

}  // namespace

std::string GameYTools::GetLanguage(int n) { return FindLanguage(n).value_or(std::to_string(n)); }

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
    char* end = nullptr;
    const long index = std::strtol(inside.c_str(), &end, 10);
    const bool valid = !inside.empty() && end != nullptr && *end == '\0' && index >= 0;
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
