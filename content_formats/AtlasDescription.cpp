/*
 * Turns atlas JSON into an AtlasDescription and back. Parse checks the root fields first, then
 * each sprite in list order, and stops at the first fault by throwing through the local Reader,
 * which adds the subject to the message. A sprite's size is read before its position and border,
 * since both are checked against it. ToJson leaves out the optional fields that Parse would fill
 * with defaults, which is what lets a parsed description survive the round trip.
 */
#include "content_formats/AtlasDescription.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "content_formats/FormatError.h"

namespace content {

namespace {

using Json = nlohmann::json;

constexpr std::size_t kMaxImageName = 200;

// Carries the subject for error messages, so that the field checks need only the place within the
// document.
class Reader {
public:
  explicit Reader(std::string_view subject) : subject_(subject) {}

  [[noreturn]] void Fail(const std::string& location, const std::string& reason) const
  {
    throw FormatError(subject_, location, reason);
  }

  // A whole number in [low, high] under `key`, or none when the key is absent.
  std::optional<int> Number(const Json& object, const char* key, int low, int high, const std::string& where) const
  {
    const auto it = object.find(key);
    if (it == object.end()) {
      return std::nullopt;
    }
    // The range is tested as long long before narrowing to int; otherwise 4294967297 could pass as
    // 1. A number written as 1.0 is refused too, because the JSON library holds it as floating
    // point.
    if (!it->is_number_integer() || it->get<long long>() < low || it->get<long long>() > high) {
      Fail(where, "\"" + std::string(key) + "\" must be a whole number from " + std::to_string(low) + " to " +
                      std::to_string(high));
    }
    return it->get<int>();
  }

  int Required(const Json& object, const char* key, int low, int high, const std::string& where) const
  {
    const auto value = Number(object, key, low, high, where);
    if (!value) {
      Fail(where, "\"" + std::string(key) + "\" must be a whole number from " + std::to_string(low) + " to " +
                      std::to_string(high));
    }
    return *value;
  }

  // The sprite's width and height must already be set. A missing border gives four zeros, which
  // IsSliced reads as not sliced.
  AtlasBorder Border(const Json& entry, const AtlasSprite& sprite, const std::string& where) const
  {
    const auto it = entry.find("border");
    if (it == entry.end()) {
      return {};
    }
    const char* reason = "\"border\" must be four whole numbers from 0 (left, top, right, bottom)";
    if (!it->is_array() || it->size() != 4) {
      Fail(where, reason);
    }
    int sides[4] = {};
    for (std::size_t i = 0; i < 4; ++i) {
      const Json& side = (*it)[i];
      if (!side.is_number_integer() || side.get<long long>() < 0 || side.get<long long>() > AtlasDescription::kMaxSize) {
        Fail(where, reason);
      }
      sides[i] = side.get<int>();
    }
    const AtlasBorder border{sides[0], sides[1], sides[2], sides[3]};
    // Opposite sides may meet but not overlap: in a sprite 48 wide, 24 and 24 pass, 24 and 25
    // fail. The cap on each side keeps these sums far from int overflow.
    if (border.left + border.right > sprite.width || border.top + border.bottom > sprite.height) {
      Fail(where, "\"border\" is wider or taller than the sprite");
    }
    return border;
  }

private:
  std::string subject_;
};

// A file name beside the description: no folder, nothing hidden, nothing a path could escape with.
bool IsPlainFileName(const std::string& name)
{
  // Refusing a leading dot rules out ".", ".." and hidden files; slashes fail the character test
  // below.
  if (name.empty() || name.size() > kMaxImageName || name.front() == '.') {
    return false;
  }
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
  });
}

}  // namespace

AtlasDescription AtlasDescription::Parse(std::string_view text, std::string_view subject)
{
  const Reader reader(subject);
  // With exceptions off, a syntax error yields a discarded value, so the caller gets a FormatError
  // here and not the library's own exception.
  const Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    reader.Fail("", "not a JSON object");
  }
  const auto kind = root.find("kind");
  // A "kind" that is not a string compares unequal and is refused as well.
  if (kind == root.end() || *kind != "atlas") {
    reader.Fail("", "\"kind\" must be \"atlas\"");
  }
  const auto sprites = root.find("sprites");
  if (sprites == root.end() || !sprites->is_array()) {
    reader.Fail("", "\"sprites\" must be a list");
  }

  AtlasDescription atlas;
  if (const auto image = root.find("image"); image != root.end()) {
    if (!image->is_string() || !IsPlainFileName(image->get<std::string>())) {
      reader.Fail("", "\"image\" must be a file name beside the description (letters, digits, '_', '-', '.')");
    }
    atlas.image = image->get<std::string>();
  }
  const auto width = reader.Number(root, "imageWidth", 1, kMaxImageSide, "");
  const auto height = reader.Number(root, "imageHeight", 1, kMaxImageSide, "");
  // Both sizes or neither: a width alone fails, and so do both without an image.
  if (width.has_value() != height.has_value() || (width && atlas.image.empty())) {
    reader.Fail("", "\"imageWidth\" and \"imageHeight\" come together, with an \"image\"");
  }
  // 0 can stand for "not given" because the smallest accepted side is 1.
  atlas.imageWidth = width.value_or(0);
  atlas.imageHeight = height.value_or(0);

  std::set<std::string, std::less<>> names;
  for (std::size_t i = 0; i < sprites->size(); ++i) {
    const Json& entry = (*sprites)[i];
    // Sprites are counted from 0 in errors, matching their index in the list.
    const std::string where = "sprite " + std::to_string(i);
    // The order matters: operator[] on a const object needs the key to exist, so contains has to
    // come first.
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
        entry["name"].get<std::string>().empty()) {
      reader.Fail(where, "needs a non-empty \"name\"");
    }
    AtlasSprite sprite;
    sprite.name = entry["name"].get<std::string>();
    sprite.width = reader.Required(entry, "width", 0, kMaxSize, where);
    sprite.height = reader.Required(entry, "height", 0, kMaxSize, where);
    const auto x = reader.Number(entry, "x", 0, kMaxSize, where);
    const auto y = reader.Number(entry, "y", 0, kMaxSize, where);
    if (x.has_value() != y.has_value()) {
      reader.Fail(where, "\"x\" and \"y\" come together");
    }
    // A separate flag is needed because 0, 0 is a valid position.
    sprite.placed = x.has_value();
    sprite.x = x.value_or(0);
    sprite.y = y.value_or(0);
    // Touching the edge is allowed: in an image 1024 wide, x 1000 with width 24 fits and width 25
    // does not. Without an image size there is nothing to check against.
    if (sprite.placed && atlas.imageWidth > 0 &&
        (sprite.x + sprite.width > atlas.imageWidth || sprite.y + sprite.height > atlas.imageHeight)) {
      reader.Fail(where, "the sprite " + FormatError::Quote(sprite.name) + " leaves the image");
    }
    sprite.border = reader.Border(entry, sprite, where);
    // Names are compared exactly, so "Icon" and "icon" are two sprites here, unlike asset names in
    // a bundle.
    if (!names.insert(sprite.name).second) {
      reader.Fail(where, "the name " + FormatError::Quote(sprite.name) + " is used twice");
    }
    atlas.sprites.push_back(std::move(sprite));
  }
  return atlas;
}

// The layout is assembled by hand to keep one sprite a line; only the strings go through the JSON
// library, which quotes and escapes them.
std::string AtlasDescription::ToJson() const
{
  std::string text = "{\n  \"kind\": \"atlas\",\n";
  if (!image.empty()) {
    text += "  \"image\": " + Json(image).dump() + ",\n";
    // The size is written only inside the image branch, since Parse refuses a size without an
    // image.
    if (imageWidth > 0) {
      text += "  \"imageWidth\": " + std::to_string(imageWidth) + ", \"imageHeight\": " +
              std::to_string(imageHeight) + ",\n";
    }
  }
  text += "  \"sprites\": [";
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    const AtlasSprite& s = sprites[i];
    // The separator goes before each sprite, so no comma follows the last one.
    text += i == 0 ? "\n" : ",\n";
    text += "    { \"name\": " + Json(s.name).dump();
    if (s.placed) {
      text += ", \"x\": " + std::to_string(s.x) + ", \"y\": " + std::to_string(s.y);
    }
    text += ", \"width\": " + std::to_string(s.width) + ", \"height\": " + std::to_string(s.height);
    if (s.IsSliced()) {
      text += ", \"border\": [" + std::to_string(s.border.left) + ", " + std::to_string(s.border.top) + ", " +
              std::to_string(s.border.right) + ", " + std::to_string(s.border.bottom) + "]";
    }
    text += " }";
  }
  // An empty list closes on its own line as [].
  text += sprites.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return text;
}

const AtlasSprite* AtlasDescription::Find(std::string_view name) const
{
  // A linear, case-sensitive search. The result points into the public sprites vector, so adding
  // or removing sprites can invalidate it.
  const auto it = std::find_if(sprites.begin(), sprites.end(), [&](const AtlasSprite& s) { return s.name == name; });
  return it == sprites.end() ? nullptr : &*it;
}

}  // namespace content
