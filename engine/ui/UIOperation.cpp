/*
 * Finds a method by its CLASS.METHOD name and calls it. Both Run forms go through Find, with a
 * null argument for the plain one; it splits the name at the first dot and climbs from the object
 * through its parents.
 */
#include "engine/ui/UIOperation.h"

#include "base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {

bool UIOperation::Run(GameObject& from, std::string_view operation) { return Find(from, operation, nullptr); }

bool UIOperation::Run(GameObject& from, std::string_view operation, const std::string& argument)
{
  return Find(from, operation, &argument);
}

bool UIOperation::Find(GameObject& from, std::string_view operation, const std::string* argument)
{
  const auto dot = operation.find('.');
  if (dot == std::string_view::npos) {
    base::Log::Error("operation " + std::string(operation) + " must read CLASS.METHOD");
    return false;
  }
  const std::string className(operation.substr(0, dot));
  const std::string method(operation.substr(dot + 1));
  for (GameObject* at = &from; at != nullptr; at = at->Parent()) {
    for (const auto& component : at->Components()) {
      if (ComponentRegistry::Instance().NameOf(*component) != className) {
        continue;
      }
      // The form that takes a text is tried first; if the call fails, the plain one below gets its
      // turn.
      if (argument != nullptr && component->CallMethod(method, *argument)) {
        return true;
      }
      if (component->CallMethod(method)) {
        return true;
      }
      // The nearest component of the class decides: the search stops here, even if one higher up
      // has the method.
      base::Log::Error("operation " + std::string(operation) + ": " + className + " has no operation " + method);
      return false;
    }
  }
  base::Log::Error("operation " + std::string(operation) + ": no " + className + " above " + from.Path());
  return false;
}

}  // namespace engine
