#pragma once
// The failures the engine itself raises. Game code tells them apart from its own: the
// event dispatcher lets these three through to the frame loop and absorbs the rest.
#include <stdexcept>

namespace engine {

// Any failure raised by the engine layer.
class EngineError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Use of a reference that was never set.
class NullReferenceError : public EngineError {
public:
  using EngineError::EngineError;
};

// Use of an engine object after it was destroyed.
class DestroyedObjectError : public EngineError {
public:
  using EngineError::EngineError;
};

}  // namespace engine
