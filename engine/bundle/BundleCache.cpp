#include "engine/bundle/BundleCache.h"

#include <array>
#include <fstream>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

#include <openssl/evp.h>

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
// The download file of a resumable download: WebRequest writes it through ENTRY.resume.part.
constexpr std::string_view kResumeSuffix = ".resume";

// A download that cannot resume gets its own temporary file, so two fetches of one entry
// never write into the same file; the later rename simply wins.
std::uint64_t nextTemporary = 1;
// The entries whose resumable download runs: one each, the partial is theirs.
std::set<std::filesystem::path> resuming;

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix)
{
  std::filesystem::path result = file;
  result += std::string(suffix);
  return result;
}

std::optional<std::string> ReadValidator(const std::filesystem::path& file)
{
  std::ifstream in(file, std::ios::binary);
  std::string text;
  if (!in || !std::getline(in, text) || text.empty()) {
    return std::nullopt;
  }
  return text;
}

void RemoveQuietly(const std::filesystem::path& file)
{
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}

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

class CacheDownload final : public BundleCache::Download {
public:
  CacheDownload(std::shared_ptr<WebRequest> request, std::filesystem::path temporary,
                std::filesystem::path entry, std::int64_t expectedSize, std::uint32_t crc, bool resumable)
      : request_(std::move(request)),
        temporary_(std::move(temporary)),
        entry_(std::move(entry)),
        expectedSize_(expectedSize),
        crc_(crc),
        resumable_(resumable)
  {
  }

  ~CacheDownload() override
  {
    // A download dropped half way must not go on writing a file nobody will settle.
    if (!request_->IsDone()) {
      request_->Abort();
    }
    if (!settled_) {
      KeepOrDropPartial();
      RemoveQuietly(temporary_);
    }
    ReleaseEntry();
  }

  bool IsDone() const override
  {
    if (!request_->IsDone()) {
      NoteValidator();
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
    KeepOrDropPartial();
    RemoveQuietly(temporary_);
    ReleaseEntry();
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
  std::int64_t ResumedFrom() const override { return static_cast<std::int64_t>(request_->ResumedFrom()); }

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
    // Done with the partial either way: the next fetch of the entry may take it up.
    struct Release {
      const CacheDownload& download;
      ~Release() { download.ReleaseEntry(); }
    } release{*this};
    std::error_code code;
    if (error_.empty()) {
      std::filesystem::rename(temporary_, entry_, code);
      if (code) {
        error_ = "cannot move " + temporary_.string() + " into the bundle cache: " + code.message();
      }
    }
    if (error_.empty()) {
      DropPartial();
      return;
    }
    std::filesystem::remove(temporary_, code);
    // The request kept its bytes only when it broke off and the server vouched for them; a
    // whole file that failed the checks is no start for another try.
    if (resumable_ && !request_->PartValidator().empty()) {
      NoteValidator();
      base::Log::Warning("bundle cache: " + request_->Url() + " not cached: " + error_ + " (" +
                         std::to_string(PartialBytes()) + " bytes kept to resume)");
      return;
    }
    DropPartial();
    base::Log::Warning("bundle cache: " + request_->Url() + " not cached: " + error_);
  }

  // Beside the partial, as soon as it is known: a process that ends now leaves a partial
  // the next one can resume.
  void NoteValidator() const
  {
    if (!resumable_ || request_->PartValidator().empty() || request_->PartValidator() == notedValidator_) {
      return;
    }
    notedValidator_ = request_->PartValidator();
    std::ofstream out(WithSuffix(entry_, BundleCache::kValidatorSuffix), std::ios::binary | std::ios::trunc);
    out << notedValidator_ << '\n';
  }

  void ReleaseEntry() const
  {
    if (resumable_ && !released_) {
      released_ = true;
      resuming.erase(entry_);
    }
  }

  // A download stopped half way (a stalled one, say) leaves its bytes for the next fetch when
  // the server vouched for them; the request kept them only then.
  void KeepOrDropPartial() const
  {
    if (resumable_ && !request_->PartValidator().empty()) {
      NoteValidator();
    } else {
      DropPartial();
    }
  }

  void DropPartial() const
  {
    if (resumable_) {
      RemoveQuietly(WithSuffix(entry_, BundleCache::kPartialSuffix));
      RemoveQuietly(WithSuffix(entry_, BundleCache::kValidatorSuffix));
    }
  }

  std::uintmax_t PartialBytes() const
  {
    std::error_code code;
    const auto size = std::filesystem::file_size(WithSuffix(entry_, BundleCache::kPartialSuffix), code);
    return code ? 0 : size;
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
    // The CRC of what was written, kept while it was written.
    if (crc_ != 0 && request_->DownloadCrc() != crc_) {
      return "CRC mismatch: expected " + std::to_string(crc_) + ", received " + std::to_string(request_->DownloadCrc());
    }
    return {};
  }

  std::shared_ptr<WebRequest> request_;
  std::filesystem::path temporary_;
  std::filesystem::path entry_;
  std::int64_t expectedSize_;
  std::uint32_t crc_;
  bool resumable_;
  // Settling is observed by whoever polls first; the outcome is fixed from then on.
  mutable bool settled_ = false;
  mutable std::string error_;
  mutable std::string notedValidator_;
  mutable bool released_ = false;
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
  auto request = WebRequest::Get(std::move(url));
  const bool resumable = resuming.insert(entry).second;
  std::filesystem::path temporary;
  if (resumable) {
    temporary = WithSuffix(entry, kResumeSuffix);
    request->KeepPartialDownload();
    if (const auto validator = ReadValidator(WithSuffix(entry, kValidatorSuffix))) {
      request->ResumeDownload(*validator);
    }
  } else {
    temporary = WithSuffix(entry, "." + std::to_string(nextTemporary++) + std::string(kTemporarySuffix));
  }
  request->SetDownloadFile(temporary);
  try {
    Engine::Require().Http().Start(request);
  } catch (...) {
    if (resumable) {
      resuming.erase(entry);
    }
    throw;
  }
  return std::make_shared<CacheDownload>(std::move(request), std::move(temporary), std::move(entry),
                                         expectedSize, crc, resumable);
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
  const auto now = std::filesystem::file_time_type::clock::now();
  for (const auto& item : std::filesystem::directory_iterator(folder_, code)) {
    const std::string name = item.path().filename().string();
    if (EndsWith(name, kPartialSuffix) || EndsWith(name, kValidatorSuffix)) {
      // A partial is kept while it is young and has its validator (and the other way round).
      const std::string stem =
          name.substr(0, name.size() - (EndsWith(name, kPartialSuffix) ? kPartialSuffix : kValidatorSuffix).size());
      const auto other = folder_ / (stem + std::string(EndsWith(name, kPartialSuffix) ? kValidatorSuffix
                                                                                       : kPartialSuffix));
      std::error_code timeError;
      const auto changed = std::filesystem::last_write_time(item.path(), timeError);
      const bool young = !timeError && now - changed < kPartialLifetime;
      const bool inUse = resuming.contains(folder_ / stem);
      if (!inUse && !(young && std::filesystem::exists(other, timeError))) {
        leftovers.push_back(item.path());
      }
      continue;
    }
    if (EndsWith(name, kTemporarySuffix) || EndsWith(name, kPartSuffix) || EndsWith(name, kResumeSuffix)) {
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
