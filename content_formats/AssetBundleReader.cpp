/*
 * Decodes a bundle in one forward pass, in the field order AssetBundleWriter::Write emits, filling
 * the dependency list, the asset list and the name index together. A fault throws out of the
 * constructor, so a finished object holds a fully checked bundle. Find then works on those members
 * alone.
 */
#include "content_formats/AssetBundleReader.h"

#include "base/AsciiCase.h"
#include "content_formats/AssetBundleWriter.h"
#include "content_formats/ByteReader.h"
#include "content_formats/FormatError.h"

namespace content {

namespace {

// Kinds from 0 through this value are accepted, so Manifest must stay the last enumerator; a kind
// added after it would be refused.
constexpr std::uint8_t kLastKind = static_cast<std::uint8_t>(AssetKind::Manifest);

}  // namespace

AssetBundleReader::AssetBundleReader(std::span<const std::byte> bytes, std::string_view bundleName)
{
  ByteReader reader(bytes, std::string(bundleName));
  reader.ExpectMagic(AssetBundleWriter::kMagic, "an asset bundle");
  const std::uint64_t version = reader.ReadVarint();
  if (version != AssetBundleWriter::kFormatVersion) {
    reader.Fail("unsupported format version " + std::to_string(version));
  }
  // Counts only bound the loops; every item consumes input, so a huge count just runs out of it.
  for (std::uint64_t count = reader.ReadVarint(); count > 0; --count) {
    const std::string_view dependency = reader.ReadString();
    if (dependency.empty()) {
      reader.Fail("empty dependency name");
    }
    dependencies_.emplace_back(dependency);
  }
  for (std::uint64_t count = reader.ReadVarint(); count > 0; --count) {
    const std::string_view name = reader.ReadString();
    if (name.empty()) {
      reader.Fail("empty asset name");
    }
    // The size before the push is the position this asset will take: the first maps to 0.
    if (!index_.emplace(base::ToLowerAscii(name), assets_.size()).second) {
      reader.Fail("asset name " + FormatError::Quote(name) + " is used twice");
    }
    const std::uint8_t kind = reader.ReadByte();
    if (kind > kLastKind) {
      reader.Fail("unknown asset kind " + std::to_string(kind));
    }
    const auto data = reader.ReadSized();
    assets_.push_back({std::string(name), static_cast<AssetKind>(kind), {data.begin(), data.end()}});
  }
  reader.ExpectEnd("the last asset");
}

const BundleAsset* AssetBundleReader::Find(std::string_view name) const
{
  const auto found = index_.find(base::ToLowerAscii(name));
  // The pointer leads into assets_, so it lasts no longer than this reader.
  return found == index_.end() ? nullptr : &assets_[found->second];
}

}  // namespace content
