/*
 * Sends calls to the instance methods registered under the handle's class name; CurrentActivity
 * does not look that class up, so an unregistered one fails at the first Call.
 */
#include "engine/bridge/NativeObject.h"

#include "engine/bridge/Plugin.h"

namespace engine::bridge {

Value NativeObject::Call(std::string_view method, const std::vector<Value>& args) const
{
  return Plugin::Current().CallInstance(className_, method, args);
}

NativeObject CurrentActivity() { return NativeObject(Plugin::Current().ActivityClass()); }

}  // namespace engine::bridge
