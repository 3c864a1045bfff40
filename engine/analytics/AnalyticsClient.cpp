/*
 * Turns analytics calls into small JSON objects and hands them to Record, the one place that
 * stamps, redacts, writes and flushes a line. Little is kept between calls: the begin times of
 * timed events, the account that logged in and the number of lines since the last upload marker. A
 * client built with an empty path never opens its stream and Record returns at once for it, so
 * callers need no check of their own.
 */
#include "engine/analytics/AnalyticsClient.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "base/Log.h"
#include "engine/core/EngineError.h"

namespace engine {

namespace {

// Calls itself for nested objects, so the attributes inside an event are covered too, keys as well
// as values. Numbers and booleans come back as they are.
nlohmann::json Redacted(const nlohmann::json& value)
{
  if (value.is_string()) {
    return base::Log::Redact(value.get_ref<const std::string&>());
  }
  if (!value.is_object()) {
    return value;
  }
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [key, member] : value.items()) {
    out[base::Log::Redact(key)] = Redacted(member);
  }
  return out;
}

// Built on first use, so it does not depend on the order in which statics are initialised.
std::unique_ptr<AnalyticsClient>& CurrentSlot()
{
  static std::unique_ptr<AnalyticsClient> current;
  return current;
}

}  // namespace

std::chrono::milliseconds AnalyticsClient::SystemClock()
{
  return std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::system_clock::now().time_since_epoch());
}

AnalyticsClient::AnalyticsClient(std::filesystem::path file, Clock clock)
    : file_(std::move(file)), clock_(std::move(clock))
{
  if (file_.empty()) {
    return;
  }
  // The error code keeps a failed folder creation from throwing here; it shows as a failed open
  // below, which throws EngineError.
  std::error_code ec;
  if (file_.has_parent_path()) {
    std::filesystem::create_directories(file_.parent_path(), ec);
  }
  out_.open(file_, std::ios::app | std::ios::binary);
  if (!out_.is_open()) {
    throw EngineError("cannot open the analytics file " + file_.string());
  }
}

void AnalyticsClient::Start(std::string_view appId, std::string_view channel, bool debug)
{
  debug_ = debug;
  Record("start", {{"appId", appId}, {"channel", channel}, {"debug", debug}});
}

void AnalyticsClient::SetUploadInterval(std::chrono::seconds interval)
{
  Record("uploadInterval", {{"seconds", interval.count()}});
}

void AnalyticsClient::OnEvent(std::string_view name, const Attributes& attrs)
{
  Record("event", {{"name", name}, {"attrs", attrs}});
}

void AnalyticsClient::OnEventBegin(std::string_view name)
{
  // A second begin restarts the timing: the end measures from the latest one.
  begun_.insert_or_assign(std::string(name), clock_());
  Record("eventBegin", {{"name", name}});
}

void AnalyticsClient::OnEventEnd(std::string_view name)
{
  const auto begun = begun_.find(name);
  if (begun == begun_.end()) {
    base::Log::Warning("analytics: the timed event \"" + std::string(name) + "\" ends without a begin");
    return;
  }
  const std::chrono::milliseconds elapsed = clock_() - begun->second;
  // Erased so that a second end without a new begin takes the warning path. A begin at 1000 and an
  // end at 1250 record 250.
  begun_.erase(begun);
  Record("eventEnd", {{"name", name}, {"elapsedMs", elapsed.count()}});
}

void AnalyticsClient::ReportError(std::string_view title, std::string_view text)
{
  Record("error", {{"title", title}, {"text", text}});
}

void AnalyticsClient::UploadNow()
{
  // The marker is itself counted by Record, so the reset must come after it: three events since
  // the last marker give 3, and the next count starts from 0.
  Record("upload", {{"lines", linesSinceUpload_}});
  linesSinceUpload_ = 0;
}

void AnalyticsClient::OnLogin(std::string_view accountId)
{
  accountId_ = accountId;
  Record("login", {{"account", accountId}});
}

void AnalyticsClient::OnLogout()
{
  // Recorded before the account is cleared, or the line would name nobody.
  Record("logout", {{"account", accountId_}});
  accountId_.clear();
}

void AnalyticsClient::SetAppVersion(std::string_view version)
{
  Record("appVersion", {{"version", version}});
}

void AnalyticsClient::OnKillProcess() { Record("processEnd", nlohmann::json::object()); }

void AnalyticsClient::Record(std::string_view type, nlohmann::json fields)
{
  if (!out_.is_open()) {
    return;
  }
  nlohmann::json line = {{"time", clock_().count()}, {"type", type}};
  // A field called "time" or "type" would replace the one set above, so callers must use other
  // names.
  line.update(Redacted(fields));
  // Replace, not throw, on text that is not UTF-8: a bad byte in an attribute must not lose the line.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  out_ << text << '\n';
  out_.flush();
  ++linesSinceUpload_;
  // The stream's error state is not cleared, so later writes fail too; the flag keeps that to one
  // warning for each client.
  if (!out_ && !writeFailed_) {
    writeFailed_ = true;
    base::Log::Warning("cannot write the analytics file " + file_.string() + ": analytics lines are being lost");
  }
  if (debug_) {
    base::Log::Info("analytics: " + text);
  }
}

AnalyticsClient& AnalyticsClient::Current()
{
  std::unique_ptr<AnalyticsClient>& current = CurrentSlot();
  if (!current) {
    current = std::make_unique<AnalyticsClient>(std::filesystem::path());
  }
  return *current;
}

void AnalyticsClient::SetCurrent(std::unique_ptr<AnalyticsClient> client)
{
  CurrentSlot() = std::move(client);
}

}  // namespace engine
