/*
 * Gathers dependencies and assets, checking names as they are added, then serialises them in the
 * order of the Add calls. Write leaves the members unchanged, so it can be called again, also
 * after more additions, and gives the whole bundle each time.
 */
#include "content_formats/AssetBundleWriter.h"

#include "base/AsciiCase.h"
#include "content_formats/ByteWriter.h"
#include "content_formats/FormatError.h"

namespace content {

namespace {

constexpr const char* kSubject = "asset bundle writer";

}  // namespace

void AssetBundleWriter::AddDependency(std::string bundleName)
{
  // Errors count from 1: with two dependencies stored, an empty third one is reported as
  // "dependency 3".
  if (bundleName.empty()) {
    throw FormatError(kSubject, "dependency " + std::to_string(dependencies_.size() + 1),
                      "empty bundle name");
  }
  dependencies_.push_back(std::move(bundleName));
}

void AssetBundleWriter::AddAsset(std::string name, AssetKind kind, std::span<const std::byte> data)
{
  const std::string where = "asset " + std::to_string(assets_.size() + 1);
  if (name.empty()) {
    throw FormatError(kSubject, where, "empty asset name");
  }
  // The set holds folded keys for this test only; the stored asset keeps the caller's spelling.
  if (!foldedNames_.insert(base::ToLowerAscii(name)).second) {
    throw FormatError(kSubject, where, "asset name " + FormatError::Quote(name) + " is already used");
  }
  assets_.push_back({std::move(name), kind, {data.begin(), data.end()}});
}

void AssetBundleWriter::AddAsset(std::string name, AssetKind kind, std::string_view text)
{
  AddAsset(std::move(name), kind, std::as_bytes(std::span(text)));
}

std::vector<std::byte> AssetBundleWriter::Write() const
{
  ByteWriter writer;
  // Written as raw bytes, without the length that precedes the other strings.
  writer.WriteBytes(std::as_bytes(std::span(kMagic)));
  writer.WriteVarint(kFormatVersion);
  writer.WriteVarint(dependencies_.size());
  for (const std::string& dependency : dependencies_) {
    writer.WriteString(dependency);
  }
  writer.WriteVarint(assets_.size());
  for (const BundleAsset& asset : assets_) {
    writer.WriteString(asset.name);
    writer.WriteByte(static_cast<std::uint8_t>(asset.kind));
    writer.WriteSized(asset.data);
  }
  return writer.Take();
}

}  // namespace content
