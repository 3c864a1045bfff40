/*
 * Supplies the kind names for error texts and the throw behind the typed accessors.
 */
#include "engine/bridge/Value.h"

#include "engine/core/EngineError.h"

namespace engine::bridge {

std::string_view Value::KindName(Kind kind)
{
  switch (kind) {
    case Kind::None: return "none";
    case Kind::Bool: return "bool";
    case Kind::Int: return "int";
    case Kind::Float: return "float";
    case Kind::String: return "string";
    case Kind::ByteArray: return "bytes";
  }
  return "unknown";
}

void Value::ThrowWrongKind(Kind wanted) const
{
  // As<T> has no return after this call, so it must throw on every path. Reading an Int as a
  // string gives "a native value of kind int read as string".
  throw EngineError("a native value of kind " + std::string(KindName(GetKind())) + " read as " +
                    std::string(KindName(wanted)));
}

}  // namespace engine::bridge
