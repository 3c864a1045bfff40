#pragma once
// A handle to an object of the native plugin: the current activity (CurrentActivity()) or
// an instance a class gives out (NativeClass::GetStaticObject("getInstance")). It names the
// object's class and looks the method up in the installed plugin at each call, so it stays
// usable for as long as the caller keeps it. Calls throw NativeError for an unknown method
// or arguments of the wrong kinds; the typed Call<T> also when the answer is of another
// kind. Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "engine/bridge/NativeError.h"
#include "engine/bridge/Value.h"

namespace engine::bridge {

class NativeObject {
public:
  explicit NativeObject(std::string className) : className_(std::move(className)) {}

  const std::string& ClassName() const { return className_; }

  Value Call(std::string_view method, const std::vector<Value>& args = {}) const;
  template <class T>
  T Call(std::string_view method, const std::vector<Value>& args = {}) const
  {
    return AnswerAs<T>(Call(method, args), className_, method);
  }

  // The answer of `className.method` as a T; NativeError when it is of another kind.
  template <class T>
  static T AnswerAs(const Value& answer, std::string_view className, std::string_view method)
  {
    if (!answer.Is<T>()) {
      throw NativeError(std::string(className) + "." + std::string(method) + " answered " +
                        std::string(Value::KindName(answer.GetKind())) + ", not " +
                        std::string(Value::KindName(Value::KindOf<T>())));
    }
    return answer.As<T>();
  }

private:
  std::string className_;
};

// The activity the platform runs the game in; NativeError when the plugin has none.
NativeObject CurrentActivity();

}  // namespace engine::bridge
