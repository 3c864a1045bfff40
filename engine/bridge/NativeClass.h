#pragma once
// A handle to a class of the native plugin, made by Class("com.marlow.tools.ReadAsset").
// Making it throws NativeError when the installed plugin has no such class, as looking a
// class up does on the platform. Its static calls look the method up in the installed
// plugin each time and throw NativeError for an unknown method or arguments of the wrong
// kinds; the typed CallStatic<T> also when the answer is of another kind. The handle holds
// only the name, so it may be kept or dropped freely. Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "engine/bridge/NativeObject.h"
#include "engine/bridge/Value.h"

namespace engine::bridge {

class NativeClass {
public:
  explicit NativeClass(std::string name);

  const std::string& Name() const { return name_; }

  Value CallStatic(std::string_view method, const std::vector<Value>& args = {}) const;
  template <class T>
  T CallStatic(std::string_view method, const std::vector<Value>& args = {}) const
  {
    return NativeObject::AnswerAs<T>(CallStatic(method, args), name_, method);
  }

  // The object a static getter without arguments gives out, e.g. "getInstance".
  NativeObject GetStaticObject(std::string_view method) const;

private:
  std::string name_;
};

inline NativeClass Class(std::string name) { return NativeClass(std::move(name)); }

}  // namespace engine::bridge
