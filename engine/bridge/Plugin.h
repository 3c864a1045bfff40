#pragma once
// The native plugin of the process: the classes it implements, by full name, each with
// static methods, instance methods and static getters of objects (a `getInstance()`).
// A call names the class and method and must pass arguments of exactly the kinds the
// method declares, as a signature must match on the platform; an unknown class or method
// or a mismatch throws NativeError saying what the class does have. A body's own failures
// reach the caller unchanged.
//
// The plugin keeps one instance of each class, holding its state in the bodies, so an
// object is named by its class. Registering a method again replaces it, so that a plugin
// can be built on top of another's defaults. Current() is the installed plugin; the
// reference stays valid until the next SetCurrent(). Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bridge/Value.h"

namespace engine::bridge {

class Plugin {
public:
  using Body = std::function<Value(const std::vector<Value>& args)>;
  using Parameters = std::vector<Value::Kind>;

  void AddStatic(std::string className, std::string method, Parameters parameters, Body body);
  void AddInstance(std::string className, std::string method, Parameters parameters, Body body);
  // A static method without arguments answering the instance of `objectClass`.
  void AddStaticObject(std::string className, std::string method, std::string objectClass);
  // The class whose instance CurrentActivity() answers.
  void SetActivityClass(std::string className);

  bool HasClass(std::string_view className) const;
  Value CallStatic(std::string_view className, std::string_view method, const std::vector<Value>& args) const;
  Value CallInstance(std::string_view className, std::string_view method,
                     const std::vector<Value>& args) const;
  // The class of the object the getter answers.
  std::string GetStaticObject(std::string_view className, std::string_view method) const;
  // Throws NativeError when no activity class is set.
  const std::string& ActivityClass() const;

  // Throws NativeError when no plugin is installed.
  static Plugin& Current();
  // nullptr uninstalls the plugin.
  static void SetCurrent(std::unique_ptr<Plugin> plugin);

private:
  struct Method {
    Parameters parameters;
    Body body;
  };
  using Methods = std::map<std::string, Method, std::less<>>;
  struct NativeClassEntry {
    Methods statics;
    Methods instance;
    std::map<std::string, std::string, std::less<>> objectGetters;
  };

  const NativeClassEntry& Find(std::string_view className) const;
  Value Invoke(std::string_view className, const Methods& methods, std::string_view method,
               const std::vector<Value>& args, std::string_view what) const;

  std::map<std::string, NativeClassEntry, std::less<>> classes_;
  std::optional<std::string> activityClass_;
};

}  // namespace engine::bridge
