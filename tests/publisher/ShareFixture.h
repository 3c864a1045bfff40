#pragma once
// A temporary content share with a build folder of small bundle files, and a publishing screen
// filled to work on it. Error lines are captured, not printed.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "base/LogCapture.h"
#include "content_formats/VersionList.h"
#include "support/TestSupport.h"
#include "tools/publisher/NewVersionView.h"

namespace publisher::test {

class ShareFixture : public ::testing::Test {
protected:
  static constexpr std::int32_t kBase = 1900000;
  static constexpr std::int32_t kNew = 1900001;

  ShareFixture() : paths_(share_.Path(), PlatformType::Android) { Fill(view_, "1.9.0", "1.9.1"); }

  void Fill(NewVersionView& view, const std::string& base, const std::string& next) const
  {
    view.pathInput.text = share_.Path().string();
    view.baseInput.text = base;
    view.newInput.text = next;
    view.platDropDown.value = static_cast<int>(PlatformType::Android);
  }

  std::filesystem::path Build() const { return paths_.BuildFolder(); }
  std::filesystem::path Folder(std::int32_t version) const { return paths_.VersionFolder(version); }
  std::filesystem::path Package(std::int32_t version) const { return paths_.PackageFolder(version); }

  // A built bundle with the given content, and its manifest beside it.
  void Bundle(const std::string& name, const std::string& content) const
  {
    lumo::test::WriteFile(Build() / (name + ".assetpk"), content);
    lumo::test::WriteFile(Build() / (name + ".assetpk.manifest"), "manifest of " + name);
  }

  // A built bundle of exactly `size` bytes, made sparse so that large sizes cost nothing.
  void SizedBundle(const std::string& name, std::uintmax_t size) const
  {
    Bundle(name, "");
    std::filesystem::resize_file(Build() / (name + ".assetpk"), size);
  }

  // A list read back the way the client reads it.
  static content::VersionList List(const std::filesystem::path& file)
  {
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
    return content::VersionList::Parse(lumo::test::ReadFile(file), file.string());
  }

  // The CRC-32 a list carries for a file of these bytes (zlib's, as the client checks it).
  static std::uint32_t Crc(const std::string& bytes)
  {
    return static_cast<std::uint32_t>(
        crc32_z(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
  }
  static std::uint32_t ZerosCrc(std::size_t size) { return Crc(std::string(size, '\0')); }

  static bool Has(const std::filesystem::path& folder, const std::string& name)
  {
    return std::filesystem::exists(folder / (name + ".assetpk")) &&
           std::filesystem::exists(folder / (name + ".assetpk.manifest"));
  }

  lumo::test::TempDir share_;
  SharePaths paths_;
  base::LogCapture log_;
  NewVersionView view_;
};

}  // namespace publisher::test
