/*
 * The constructor checks that the class exists; later calls go by name to the plugin installed at
 * that moment, so a handle made earlier can still throw once another plugin has replaced the
 * first.
 */
#include "engine/bridge/NativeClass.h"

#include "engine/bridge/NativeError.h"
#include "engine/bridge/Plugin.h"

namespace engine::bridge {

NativeClass::NativeClass(std::string name) : name_(std::move(name))
{
  if (!Plugin::Current().HasClass(name_)) {
    throw NativeError("native class not found: " + name_);
  }
}

Value NativeClass::CallStatic(std::string_view method, const std::vector<Value>& args) const
{
  return Plugin::Current().CallStatic(name_, method, args);
}

NativeObject NativeClass::GetStaticObject(std::string_view method) const
{
  return NativeObject(Plugin::Current().GetStaticObject(name_, method));
}

}  // namespace engine::bridge
