/*
 * Converts a bundle dependency manifest to and from its binary form and answers which bundles a
 * bundle needs. FromBytes passes each decoded record through Add, so a file is held to the same
 * name rules as a manifest built in code. Add keeps the records in order and maps each case-folded
 * name to its position, and the lookups go through that map while returning names as they were
 * spelled.
 */
#include "content_formats/BundleManifest.h"

#include <unordered_set>

#include "base/AsciiCase.h"
#include "content_formats/ByteReader.h"
#include "content_formats/ByteWriter.h"
#include "content_formats/FormatError.h"

namespace content {

namespace {

constexpr const char* kSubject = "bundle manifest";

}  // namespace

BundleManifest BundleManifest::FromBytes(std::span<const std::byte> bytes)
{
  ByteReader reader(bytes, kSubject);
  reader.ExpectMagic(kMagic, "a bundle manifest");
  const std::uint64_t version = reader.ReadVarint();
  if (version != kFormatVersion) {
    // The reader's last item is the version, so the error names the offset where the version
    // begins, byte 4 after the four magic bytes.
    reader.Fail("unsupported format version " + std::to_string(version));
  }
  BundleManifest manifest;
  // Counts only bound the loops; every item consumes input, so a huge count just runs out of it.
  for (std::uint64_t bundles = reader.ReadVarint(); bundles > 0; --bundles) {
    std::string file(reader.ReadString());
    std::vector<std::string> dependencies;
    for (std::uint64_t count = reader.ReadVarint(); count > 0; --count) {
      dependencies.emplace_back(reader.ReadString());
    }
    manifest.Add(std::move(file), std::move(dependencies));
  }
  reader.ExpectEnd("the last bundle");
  return manifest;
}

std::vector<std::byte> BundleManifest::ToBytes() const
{
  ByteWriter writer;
  writer.WriteBytes(std::as_bytes(std::span(kMagic)));
  writer.WriteVarint(kFormatVersion);
  writer.WriteVarint(bundles_.size());
  for (const Bundle& bundle : bundles_) {
    writer.WriteString(bundle.file);
    writer.WriteVarint(bundle.dependencies.size());
    for (const std::string& dependency : bundle.dependencies) {
      writer.WriteString(dependency);
    }
  }
  return writer.Take();
}

void BundleManifest::Add(std::string bundleFile, std::vector<std::string> directDependencies)
{
  // Counts from 1: the first bundle added is reported as "bundle 1".
  const std::string where = "bundle " + std::to_string(bundles_.size() + 1);
  if (bundleFile.empty()) {
    throw FormatError(kSubject, where, "empty bundle file name");
  }
  for (const std::string& dependency : directDependencies) {
    if (dependency.empty()) {
      throw FormatError(kSubject, where, FormatError::Quote(bundleFile) + " has an empty dependency name");
    }
  }
  // The stored position is the size before the push below, which is the slot the new record will
  // take. A name differing only in ASCII case fails here, before the list has changed.
  if (!index_.emplace(base::ToLowerAscii(bundleFile), bundles_.size()).second) {
    throw FormatError(kSubject, where, FormatError::Quote(bundleFile) + " is listed twice");
  }
  bundles_.push_back({std::move(bundleFile), std::move(directDependencies)});
}

std::vector<std::string> BundleManifest::AllBundles() const
{
  std::vector<std::string> files;
  files.reserve(bundles_.size());
  for (const Bundle& bundle : bundles_) {
    files.push_back(bundle.file);
  }
  return files;
}

std::vector<std::string> BundleManifest::DirectDependencies(std::string_view bundleFile) const
{
  const Bundle* bundle = FindBundle(bundleFile);
  return bundle ? bundle->dependencies : std::vector<std::string>();
}

// Emits a bundle once its own dependencies are done. If A needs B and C, and B needs C, the walk
// goes A, B, C and yields C, then B; A's own entry for C is then skipped as visited.
std::vector<std::string> BundleManifest::AllDependencies(std::string_view bundleFile) const
{
  const Bundle* root = FindBundle(bundleFile);
  if (root == nullptr) {
    return {};
  }
  // Depth first with an explicit stack: a long chain of dependencies must not exhaust the call
  // stack, and the visited set stops cycles (including one back to the root).
  struct Frame {
    const Bundle* bundle;
    std::size_t next;
  };
  std::vector<std::string> result;
  std::unordered_set<std::string> visited{base::ToLowerAscii(root->file)};
  std::vector<Frame> stack{{root, 0}};
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next == top.bundle->dependencies.size()) {
      // The bottom frame is the root, which must not appear in its own dependency list.
      if (stack.size() > 1) {
        result.push_back(top.bundle->file);
      }
      stack.pop_back();
      continue;
    }
    // Advances the frame before any push, since a push may move the stack's storage and leave
    // `top` dangling. `dependency` stays valid because it refers to the manifest's own records.
    const std::string& dependency = top.bundle->dependencies[top.next++];
    if (!visited.insert(base::ToLowerAscii(dependency)).second) {
      continue;
    }
    if (const Bundle* child = FindBundle(dependency)) {
      stack.push_back({child, 0});
    } else {
      // An unlisted bundle has nothing to descend into, so it is emitted at once under the name
      // its dependent used.
      result.push_back(dependency);
    }
  }
  return result;
}

const BundleManifest::Bundle* BundleManifest::FindBundle(std::string_view bundleFile) const
{
  const auto found = index_.find(base::ToLowerAscii(bundleFile));
  return found == index_.end() ? nullptr : &bundles_[found->second];
}

}  // namespace content
