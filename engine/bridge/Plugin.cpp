/*
 * Keeps the process's one plugin in a function-local slot and runs calls against its method
 * tables. Registration fills separate static, instance and object-getter maps per class, so one
 * method name can stand in more than one of them. A call goes through Find for the class, then
 * Invoke for the method, the kind check and the body. SetCurrent has to install a plugin before
 * Current, and so before class handles can be made.
 */
#include "engine/bridge/Plugin.h"

#include "engine/bridge/NativeError.h"

namespace engine::bridge {

namespace {

std::unique_ptr<Plugin>& Installed()
{
  static std::unique_ptr<Plugin> plugin;
  return plugin;
}

template <class Kinds, class KindOf>
std::string Signature(const Kinds& items, KindOf kindOf)
{
  std::string text = "(";
  for (const auto& item : items) {
    // The text starts as "(", so a length over 1 means an item is already in: Int and String give
    // "(int, string)", an empty list gives "()".
    text += text.size() > 1 ? ", " : "";
    text += Value::KindName(kindOf(item));
  }
  return text + ")";
}

std::string Signature(const Plugin::Parameters& parameters)
{
  return Signature(parameters, [](Value::Kind kind) { return kind; });
}

std::string Signature(const std::vector<Value>& args)
{
  return Signature(args, [](const Value& arg) { return arg.GetKind(); });
}

template <class Map>
std::string Names(const Map& map)
{
  std::string text;
  // The maps are ordered, so the names come out sorted, as in "Exit, Init, Login".
  for (const auto& entry : map) {
    text += (text.empty() ? "" : ", ") + entry.first;
  }
  return text.empty() ? "none" : text;
}

bool Matches(const Plugin::Parameters& parameters, const std::vector<Value>& args)
{
  // Checking the sizes first keeps the index below inside both vectors.
  if (parameters.size() != args.size()) {
    return false;
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Kinds are compared by position without conversion: an Int given for a Float parameter is a
    // mismatch, and so is None given for a String.
    if (args[i].GetKind() != parameters[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

void Plugin::AddStatic(std::string className, std::string method, Parameters parameters, Body body)
{
  // operator[] creates the class entry on first registration, so adding a single method is enough
  // to make HasClass true.
  classes_[std::move(className)].statics[std::move(method)] = Method{std::move(parameters), std::move(body)};
}

void Plugin::AddInstance(std::string className, std::string method, Parameters parameters, Body body)
{
  classes_[std::move(className)].instance[std::move(method)] = Method{std::move(parameters), std::move(body)};
}

void Plugin::AddStaticObject(std::string className, std::string method, std::string objectClass)
{
  classes_[std::move(className)].objectGetters[std::move(method)] = std::move(objectClass);
}

// The name is not checked against classes_, so it may be set before the class's methods are
// registered.
void Plugin::SetActivityClass(std::string className) { activityClass_ = std::move(className); }

bool Plugin::HasClass(std::string_view className) const { return classes_.find(className) != classes_.end(); }

Value Plugin::CallStatic(std::string_view className, std::string_view method,
                         const std::vector<Value>& args) const
{
  return Invoke(className, Find(className).statics, method, args, "static method");
}

Value Plugin::CallInstance(std::string_view className, std::string_view method,
                           const std::vector<Value>& args) const
{
  return Invoke(className, Find(className).instance, method, args, "instance method");
}

std::string Plugin::GetStaticObject(std::string_view className, std::string_view method) const
{
  const auto& getters = Find(className).objectGetters;
  auto it = getters.find(method);
  if (it == getters.end()) {
    throw NativeError(std::string(className) + " has no static object " + std::string(method) +
                      " (its static objects: " + Names(getters) + ")");
  }
  // A handle to a class the plugin lacks would only fail later, further from the mistake.
  Find(it->second);
  return it->second;
}

const std::string& Plugin::ActivityClass() const
{
  if (!activityClass_) {
    throw NativeError("the native plugin has no current activity");
  }
  return *activityClass_;
}

Plugin& Plugin::Current()
{
  if (!Installed()) {
    throw NativeError("no native plugin is installed");
  }
  return *Installed();
}

void Plugin::SetCurrent(std::unique_ptr<Plugin> plugin) { Installed() = std::move(plugin); }

const Plugin::NativeClassEntry& Plugin::Find(std::string_view className) const
{
  auto it = classes_.find(className);
  if (it == classes_.end()) {
    throw NativeError("native class not found: " + std::string(className));
  }
  return it->second;
}

Value Plugin::Invoke(std::string_view className, const Methods& methods, std::string_view method,
                     const std::vector<Value>& args, std::string_view what) const
{
  auto it = methods.find(method);
  if (it == methods.end()) {
    throw NativeError(std::string(className) + " has no " + std::string(what) + " " + std::string(method) +
                      " (its " + std::string(what) + "s: " + Names(methods) + ")");
  }
  // This runs before the body, so a body may index args and read them as its declared kinds
  // without checks of its own.
  if (!Matches(it->second.parameters, args)) {
    throw NativeError(std::string(className) + "." + std::string(method) + " takes " +
                      Signature(it->second.parameters) + ", not " + Signature(args));
  }
  // A copy, so that a body which registers methods or installs another plugin does not
  // destroy itself while it runs.
  const Body body = it->second.body;
  // Nothing of this plugin may be used after the body returns, since the body may have destroyed
  // it through SetCurrent.
  return body(args);
}

}  // namespace engine::bridge
