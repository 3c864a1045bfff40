#pragma once
// A per-class table of member functions callable by name: the timed calls
// (Invoke("AskVersion", 3)), the messages sent to named objects (one text argument),
// and the operations that templates bind to buttons all look methods up here.
//
//   const engine::MethodTable& LogoPanel::Methods() const
//   {
//     static const auto table = engine::MethodTable::Of<LogoPanel>(
//         {{"GoUpdate", &LogoPanel::GoUpdate}}, {{"OnText", &LogoPanel::OnText}});
//     return table;
//   }
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Component;

class MethodTable {
public:
  using Plain = std::function<void(Component&)>;
  using WithText = std::function<void(Component&, const std::string&)>;

  template <class T>
  static MethodTable Of(std::vector<std::pair<std::string, void (T::*)()>> plain,
                        std::vector<std::pair<std::string, void (T::*)(const std::string&)>> withText = {})
  {
    MethodTable table;
    // Plain loops: structured bindings cannot be captured before clang 16.
    for (const auto& entry : plain) {
      auto method = entry.second;
      table.plain_.emplace(entry.first, [method](Component& self) { (static_cast<T&>(self).*method)(); });
    }
    for (const auto& entry : withText) {
      auto method = entry.second;
      table.withText_.emplace(
          entry.first, [method](Component& self, const std::string& text) { (static_cast<T&>(self).*method)(text); });
    }
    return table;
  }

  const Plain* FindPlain(std::string_view name) const
  {
    auto it = plain_.find(name);
    return it == plain_.end() ? nullptr : &it->second;
  }
  const WithText* FindWithText(std::string_view name) const
  {
    auto it = withText_.find(name);
    return it == withText_.end() ? nullptr : &it->second;
  }
  std::vector<std::string> Names() const
  {
    std::vector<std::string> names;
    for (const auto& entry : plain_) {
      names.push_back(entry.first);
    }
    for (const auto& entry : withText_) {
      names.push_back(entry.first);
    }
    return names;
  }

private:
  std::map<std::string, Plain, std::less<>> plain_;
  std::map<std::string, WithText, std::less<>> withText_;
};

}  // namespace engine
