#pragma once
// An operation that a template names on a control, "CLASS.METHOD": the method of the nearest
// component of that registered class on the object or a parent, from the class's method
// table. Buttons run them on click, tweens when they finish, sliders when they change (with
// the value as text). A name that does not read CLASS.METHOD, or finds no such class or
// method, is logged and runs nothing. Main thread only.
#include <string>
#include <string_view>

namespace engine {

class GameObject;

class UIOperation {
public:
  // Runs the plain method; false (and a log line) when there is none.
  static bool Run(GameObject& from, std::string_view operation);
  // Runs the method that takes a text with `argument`, or else the plain one.
  static bool Run(GameObject& from, std::string_view operation, const std::string& argument);

private:
  static bool Find(GameObject& from, std::string_view operation, const std::string* argument);
};

}  // namespace engine
