#include "engine/bundle/BundleCache.h"

#include <array>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

#include <openssl/evp.h>
#include <zlib.h>

#include "base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineError.h"
#include "engine/core/Services.h"
#include "engine/io/Folders.h"
#include "engine/net/HttpClient.h"
#include "engine/net/WebRequest.h"

namespace engine {

namespace {

constexpr std::string_view kEntrySuffix = ".assetpk";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::string_view kPartSuffix = ".part";

// Each download gets its own temporary file, so two fetches of one entry never write into
// the same file; the later rename simply wins.
std::uint64_t nextTemporary = 1;

std::string HexDigest(std::string_view text)
{
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
    throw EngineError("bundle cache: SHA-256 digest failed");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  // 128 bits of the digest are plenty for a file name and keep paths short.
  for (unsigned int i = 0; i < 16 && i < length; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0xF];
  }
  return hex;
}

bool EndsWith(std::string_view text, std::string_view suffix)
{
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// zlib's CRC-32 of the whole file, as the bundle build writes it; none when unreadable.
std::optional<std::uint32_t> FileCrc(const std::filesystem::path& file)
{
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  uLong crc = crc32(0L, Z_NULL, 0);
  std::vector<char> buffer(64 * 1024);
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto got = in.gcount();
    if (got > 0) {
      crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<uInt>(got));
    }
  }
  if (in.bad()) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(crc);
}

class CacheDownload final : public BundleCache::Download {
public:
  CacheDownload(std::shared_ptr<WebRequest> request, std::filesystem::path temporary,
                std::filesystem::path entry, std::int64_t expectedSize, std::uint32_t crc)
      : request_(std::move(request)),
        temporary_(std::move(temporary)),
        entry_(std::move(entry)),
        expectedSize_(expectedSize),
        crc_(crc)
  {
  }

  ~CacheDownload() override
  {
    // A download dropped half way must not go on writing a file nobody will settle.
    if (!request_->IsDone()) {
      request_->Abort();
    }
    if (!settled_) {
      std::error_code ignored;
      std::filesystem::remove(temporary_, ignored);
    }
  }

  bool IsDone() const override
  {
    if (!request_->IsDone()) {
      return false;
    }
    Settle();
    return true;
  }
  bool Succeeded() const override { return IsDone() && error_.empty(); }

  void Abort() override
  {
    if (settled_) {
      return;
    }
    // Settled here, before the request ends, so that a body completing in the same turn can
    // no longer enter the cache.
    settled_ = true;
    error_ = std::string(kAborted);
    request_->Abort();
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
  }
  std::string Error() const override { return IsDone() ? error_ : std::string(); }
  std::int64_t DownloadedBytes() const override
  {
    return static_cast<std::int64_t>(request_->DownloadedBytes());
  }
  std::int64_t TotalBytes() const override
  {
    if (request_->TotalBytes() > 0) {
      return static_cast<std::int64_t>(request_->TotalBytes());
    }
    return expectedSize_ > 0 ? expectedSize_ : 0;
  }
  float Progress() const override
  {
    if (IsDone()) {
      return 1.0F;
    }
    const std::int64_t total = TotalBytes();
    if (total <= 0) {
      return 0.0F;
    }
    const float progress = static_cast<float>(DownloadedBytes()) / static_cast<float>(total);
    return progress < 1.0F ? progress : 0.99F;  // 1 only once the file is settled
  }

private:
  // The request has ended: the temporary file holds the whole body (or is gone). It enters
  // the cache only when it passes every check the caller asked for.
  void Settle() const
  {
    if (settled_) {
      return;
    }
    settled_ = true;
    error_ = Check();
    std::error_code code;
    if (error_.empty()) {
      std::filesystem::rename(temporary_, entry_, code);
      if (code) {
        error_ = "cannot move " + temporary_.string() + " into the bundle cache: " + code.message();
      }
    }
    if (!error_.empty()) {
      std::filesystem::remove(temporary_, code);
      base::Log::Warning("bundle cache: " + request_->Url() + " not cached: " + error_);
    }
  }

  std::string Check() const
  {
    if (!request_->Error().empty()) {
      return request_->Error();
    }
    std::error_code code;
    const auto size = std::filesystem::file_size(temporary_, code);
    if (code) {
      return "download file missing: " + code.message();
    }
    if (expectedSize_ > 0 && static_cast<std::int64_t>(size) != expectedSize_) {
      return "size mismatch: expected " + std::to_string(expectedSize_) + " bytes, received " +
             std::to_string(size);
    }
    if (crc_ != 0) {
      const auto crc = FileCrc(temporary_);
      if (!crc) {
        return "cannot read the download file " + temporary_.string();
      }
      if (*crc != crc_) {
        return "CRC mismatch: expected " + std::to_string(crc_) + ", received " + std::to_string(*crc);
      }
    }
    return {};
  }

  std::shared_ptr<WebRequest> request_;
  std::filesystem::path temporary_;
  std::filesystem::path entry_;
  std::int64_t expectedSize_;
  std::uint32_t crc_;
  // Settling is observed by whoever polls first; the outcome is fixed from then on.
  mutable bool settled_ = false;
  mutable std::string error_;
};

}  // namespace

BundleCache::BundleCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

BundleCache BundleCache::Default()
{
  return BundleCache(Services::GetFolders().PersistentData() / "BundleCache");
}

bool BundleCache::IsCached(std::string_view url, int version) const
{
  std::error_code code;
  return std::filesystem::is_regular_file(PathFor(url, version), code);
}

std::filesystem::path BundleCache::PathFor(std::string_view url, int version) const
{
  return folder_ / (HexDigest(url) + "_" + std::to_string(version) + std::string(kEntrySuffix));
}

std::shared_ptr<BundleCache::Download> BundleCache::Fetch(std::string url, int version,
                                                          std::int64_t expectedSize, std::uint32_t crc)
{
  std::filesystem::path entry = PathFor(url, version);
  std::filesystem::path temporary = entry;
  temporary += "." + std::to_string(nextTemporary++) + std::string(kTemporarySuffix);
  auto request = WebRequest::Get(std::move(url));
  request->SetDownloadFile(temporary);
  Engine::Require().Http().Start(request);
  return std::make_shared<CacheDownload>(std::move(request), std::move(temporary), std::move(entry),
                                         expectedSize, crc);
}

void BundleCache::Evict(std::string_view url, int version)
{
  std::error_code code;
  const auto entry = PathFor(url, version);
  if (std::filesystem::remove(entry, code)) {
    base::Log::Info("bundle cache: evicted " + entry.filename().string());
  } else if (code) {
    base::Log::Warning("bundle cache: cannot evict " + entry.string() + ": " + code.message());
  }
}

void BundleCache::CleanTemporaries()
{
  std::error_code code;
  if (!std::filesystem::is_directory(folder_, code)) {
    return;
  }
  std::vector<std::filesystem::path> leftovers;
  for (const auto& item : std::filesystem::directory_iterator(folder_, code)) {
    const std::string name = item.path().filename().string();
    if (EndsWith(name, kTemporarySuffix) || EndsWith(name, kPartSuffix)) {
      leftovers.push_back(item.path());
    }
  }
  for (const auto& file : leftovers) {
    if (std::filesystem::remove(file, code)) {
      base::Log::Info("bundle cache: removed leftover " + file.filename().string());
    }
  }
}

}  // namespace engine
