#pragma once
// The readable name of a C++ type ("engine::DestroyedObjectError"), for log lines and
// error reports.
#include <string>
#include <typeinfo>

namespace engine {

std::string TypeName(const std::type_info& type);

}  // namespace engine
