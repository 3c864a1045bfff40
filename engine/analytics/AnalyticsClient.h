#pragma once
// The local analytics client: every call appends one JSON object as a line to its file and
// flushes it, so the record survives a crash. Each line has "time" (milliseconds from the
// clock, Unix epoch by default) and "type"; every string is passed through base::Log::Redact first,
// so no secret the process knows reaches the file. There is no network: UploadNow() records
// an upload marker. Opening the file throws EngineError; a later failed write only logs a
// warning, because analytics must never break the flow that reports to it (an error report
// is sent while another failure is on its way). Current() is the process-wide client, a
// disabled one (writing nothing) until SetCurrent(); its reference stays valid until the next
// SetCurrent(). Main thread only.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

class AnalyticsClient {
public:
  using Clock = std::function<std::chrono::milliseconds()>;
  using Attributes = std::map<std::string, std::string>;

  // Milliseconds since the Unix epoch from the system clock.
  static std::chrono::milliseconds SystemClock();

  // Appends to `file` (creating it and its folder); an empty path makes a client that records
  // nothing.
  explicit AnalyticsClient(std::filesystem::path file, Clock clock = SystemClock);

  // In debug mode every line is also written to the log.
  void Start(std::string_view appId, std::string_view channel, bool debug);
  void SetUploadInterval(std::chrono::seconds interval);
  void OnEvent(std::string_view name, const Attributes& attrs = {});
  // A timed event: OnEventEnd records the time since the last OnEventBegin of the same name;
  // an end without a begin records nothing and logs a warning.
  void OnEventBegin(std::string_view name);
  void OnEventEnd(std::string_view name);
  void ReportError(std::string_view title, std::string_view text);
  void UploadNow();
  void OnLogin(std::string_view accountId);
  void OnLogout();
  void SetAppVersion(std::string_view version);
  void OnKillProcess();

  const std::filesystem::path& File() const { return file_; }

  static AnalyticsClient& Current();
  // nullptr restores the disabled client.
  static void SetCurrent(std::unique_ptr<AnalyticsClient> client);

private:
  // Fills "time" and "type", redacts every string and appends the line.
  void Record(std::string_view type, nlohmann::json fields);

  std::filesystem::path file_;
  Clock clock_;
  std::ofstream out_;
  bool debug_ = false;
  bool writeFailed_ = false;
  std::string accountId_;
  int linesSinceUpload_ = 0;
  std::map<std::string, std::chrono::milliseconds, std::less<>> begun_;
};

}  // namespace engine
