/*
 * Builds atlases from description text. Parse turns a format error into an EngineError; Load finds
 * and reads the file, calls Parse and answers such an error with a log line and a null pointer, so
 * callers must check the result.
 */
#include "engine/ui/UIAtlas.h"

#include <fstream>
#include <iterator>

#include "base/Log.h"
#include "content_formats/FormatError.h"
#include "engine/core/EngineError.h"
#include "engine/io/Resources.h"

namespace engine {

UIAtlas UIAtlas::Parse(std::string_view text, std::string path)
{
  UIAtlas atlas;
  try {
    atlas.description_ = content::AtlasDescription::Parse(text, "atlas " + path);
  } catch (const content::FormatError& e) {
    throw EngineError(e.what());
  }
  // Moved only now, because the parse above still needs the path for its label.
  atlas.path_ = std::move(path);
  return atlas;
}

std::shared_ptr<const UIAtlas> UIAtlas::Load(std::string_view path)
{
  // The description's own file, so that its image is looked for beside it and not in
  // another resource folder.
  const auto file = Resources::Locate(path, {".json"});
  if (!file) {
    base::Log::Error("atlas not found: " + std::string(path));
    return nullptr;
  }
  std::ifstream in(*file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened has left the failure flag set and is reported here.
  if (!in.good() && !in.eof()) {
    base::Log::Error("atlas " + std::string(path) + ": cannot read " + file->string());
    return nullptr;
  }
  try {
    auto atlas = std::make_shared<UIAtlas>(Parse(text, std::string(path)));
    // Without this test an empty image name would yield the folder itself as the image file.
    if (!atlas->Image().empty()) {
      atlas->imageFile_ = file->parent_path() / atlas->Image();
    }
    return atlas;
  } catch (const EngineError& e) {
    base::Log::Error(e.what());
    return nullptr;
  }
}

}  // namespace engine
