/*
 * Turns a JSON font description into a UIFont. Load fetches the text and passes it to Parse, whose
 * EngineError it turns into a log line and a null result.
 */
#include "engine/ui/UIFont.h"

#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "engine/core/EngineError.h"
#include "engine/io/Resources.h"

namespace engine {

UIFont UIFont::Parse(std::string_view text, std::string path)
{
  // With exceptions off, malformed text comes back as a discarded value and meets the same error
  // as a non-object.
  const auto root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    throw EngineError("font " + path + ": not a JSON object");
  }
  const auto kind = root.find("kind");
  if (kind == root.end() || *kind != "font") {
    throw EngineError("font " + path + ": \"kind\" must be \"font\"");
  }
  const auto size = root.find("size");
  // Compared as long long, before narrowing: 4294967320 would otherwise pass as 24 in a 32-bit
  // int.
  if (size == root.end() || !size->is_number_integer() || size->get<long long>() <= 0 ||
      size->get<long long>() > 1024) {
    throw EngineError("font " + path + ": \"size\" must be a whole number from 1 to 1024");
  }
  UIFont font;
  font.path_ = std::move(path);
  font.size_ = size->get<int>();
  return font;
}

std::shared_ptr<const UIFont> UIFont::Load(std::string_view path)
{
  auto text = Resources::LoadText(path);
  if (!text) {
    base::Log::Error("font not found: " + std::string(path));
    return nullptr;
  }
  try {
    return std::make_shared<const UIFont>(Parse(*text, std::string(path)));
  } catch (const EngineError& e) {
    base::Log::Error(e.what());
    return nullptr;
  }
}

}  // namespace engine
