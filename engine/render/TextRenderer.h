#pragma once
// A readable dump of what a part of the widget tree shows: one line per object that is
// active, with its widgets and their texts. Inputs in password mode show a mask. A disabled
// canvas hides its whole subtree.
#include <string>
#include <vector>

namespace engine {

class GameObject;

class TextRenderer {
public:
  static std::vector<std::string> Describe(const GameObject& root);
};

}  // namespace engine
