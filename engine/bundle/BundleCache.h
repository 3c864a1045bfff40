#pragma once
// The versioned cache of downloaded bundles, on disk in one folder. An entry is keyed by
// the bundle's URL and a version number; its file name is a hash (SHA-256, 128 bits) of the
// URL followed by the version number, never the URL's text (which may carry credentials).
// A download goes to a temporary file and enters the cache by an atomic rename only when
// complete (and of the expected size and CRC when the caller knows them), so an entry is
// either loadable or absent. Main thread only; transfers run on the engine's HTTP client.
// Abort() ends a running download at once: no entry appears, and from then on it reports
// done with the error kAborted, exactly as any failed download; like a broken one, it leaves
// what arrived to resume from when the server vouched for it (see below), nothing otherwise.
// Resuming: a download that breaks after some bytes keeps them beside its entry (ENTRY +
// kPartialSuffix), with the server's validator for them (ENTRY + kValidatorSuffix), when the
// server sent one; the next Fetch of that URL and version asks only for the rest, on
// condition that the validator still holds, and starts over otherwise. The size and CRC
// checks decide as ever whether the whole file enters the cache; a file that fails them is
// dropped with its partial, so the next fetch starts from nothing. A partial survives the
// process (an update killed half way resumes); CleanTemporaries drops it after
// kPartialLifetime. Two downloads of one entry at once: the second neither resumes nor keeps.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class WebRequest;

class BundleCache {
public:
  static constexpr std::string_view kPartialSuffix = ".resume.part";
  static constexpr std::string_view kValidatorSuffix = ".resume.validator";
  static constexpr std::chrono::hours kPartialLifetime{72};

  explicit BundleCache(std::filesystem::path folder);
  // The process's cache: the folder "BundleCache" of the persistent data (Services' folders).
  // Everyone who fetches or loads bundles uses this one, so an update's downloads are found
  // by the loader later. Throws EngineError when the folders are not installed.
  static BundleCache Default();

  const std::filesystem::path& Folder() const { return folder_; }
  bool IsCached(std::string_view url, int version) const;
  // Where the entry lives (whether or not it exists yet).
  std::filesystem::path PathFor(std::string_view url, int version) const;

  // One download into the cache, driven by the engine's HTTP client. Done when the request
  // is done; Succeeded() only once the file has entered the cache.
  class Download {
  public:
    static constexpr std::string_view kAborted = "download aborted";

    virtual ~Download() = default;
    virtual bool IsDone() const = 0;
    virtual bool Succeeded() const = 0;
    virtual std::string Error() const = 0;
    virtual std::int64_t DownloadedBytes() const = 0;
    virtual std::int64_t TotalBytes() const = 0;
    virtual float Progress() const = 0;
    // Where this download continued a partial left by an earlier one (0: from the start).
    virtual std::int64_t ResumedFrom() const = 0;
    // Stops the transfer (what arrived is kept only to resume from); done, with the error
    // kAborted, from here on. Harmless once IsDone() has returned true: an entry that entered
    // the cache stays.
    virtual void Abort() = 0;
  };
  // expectedSize <= 0 or crc == 0 (zlib's CRC-32 of the whole file): not checked. Needs the
  // running engine's HTTP client (EngineError otherwise). Dropping the download before it is
  // done aborts it.
  std::shared_ptr<Download> Fetch(std::string url, int version, std::int64_t expectedSize, std::uint32_t crc);

  // Removes the entry (a no-op when absent).
  void Evict(std::string_view url, int version);
  // Removes temporary files left by an interrupted run, and partials older than
  // kPartialLifetime (or without their validator); called at start-up.
  void CleanTemporaries();

private:
  std::filesystem::path folder_;
};

}  // namespace engine
