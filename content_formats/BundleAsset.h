#pragma once
// One named asset of an asset bundle: what kind of thing its bytes are, and the bytes. A plain
// record that owns its data.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// Stored as one byte in the bundle file: the values are part of the format.
enum class AssetKind : std::uint8_t {
  Text = 0,
  Texture = 1,
  SpriteAtlas = 2,
  AudioClip = 3,
  ObjectTemplate = 4,
  Manifest = 5,  // a BundleManifest, held by the platform's manifest bundle
};

struct BundleAsset {
  std::string name;
  AssetKind kind = AssetKind::Text;
  std::vector<std::byte> data;

  std::string_view Text() const { return {reinterpret_cast<const char*>(data.data()), data.size()}; }
  bool operator==(const BundleAsset&) const = default;
};

}  // namespace content
