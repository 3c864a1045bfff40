#pragma once
// Runs one notification, task step or timed call so that a failure escaping it is logged
// with its text and ends only that call: the frame loop goes on.
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "base/Log.h"

namespace engine {

template <class F>
bool RunGuarded(std::string_view what, F&& call)
{
  try {
    std::forward<F>(call)();
    return true;
  } catch (const std::exception& e) {
    base::Log::Error(std::string(what) + " failed: " + e.what());
  } catch (...) {
    // Not silent: a throw of a non-exception type is still a failure worth seeing.
    base::Log::Error(std::string(what) + " failed with a value that is not an exception");
  }
  return false;
}

}  // namespace engine
