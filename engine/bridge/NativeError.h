#pragma once
// A failure on the native side of the plugin bridge: an unknown class or method, a call
// whose arguments do not match the method, or a method that failed. It stands for the
// exception the platform's native code would raise, and reaches the caller of the call.
#include "engine/core/EngineError.h"

namespace engine::bridge {

class NativeError : public EngineError {
public:
  using EngineError::EngineError;
};

}  // namespace engine::bridge
