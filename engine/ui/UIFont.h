#pragma once
// A bitmap font description: { "kind": "font", "size": 24 }. Parse() throws EngineError
// naming the fault; Load() reads a built-in resource each time and answers none, with a
// log line, when it is missing, broken or of another kind.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class UIFont {
public:
  static UIFont Parse(std::string_view text, std::string path);
  static std::shared_ptr<const UIFont> Load(std::string_view path);

  const std::string& Path() const { return path_; }
  int Size() const { return size_; }

private:
  std::string path_;
  int size_ = 0;
};

}  // namespace engine
