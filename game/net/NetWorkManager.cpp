#include "game/net/NetWorkManager.h"

#include <algorithm>
#include <any>
#include <array>
#include <stdexcept>

#include "base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Services.h"
#include "engine/net/HttpClient.h"
#include "engine/net/RequestWait.h"
#include "engine/net/WWWForm.h"
#include "engine/net/WebRequest.h"
#include "game/core/Debuger.h"
#include "game/net/ConnectPanel.h"
#include "game/net/NetData.h"
#include "game/net/NetPath.h"
#include "game/net/ServerClock.h"

namespace {

constexpr std::array<std::string_view, 3> kMaskedFields = {"pwd", "accessToken", "session"};

// The value as a log line may show it. Besides the three fields of the channel, any
// field that the game log would mask is shown as the mask too: masking the whole line
// afterwards would cut a value at its first blank and leave the rest in the clear.
std::string ShownValue(const std::string& name, const std::string& value)
{
  for (std::string_view masked : kMaskedFields) {
    if (name == masked) {
      return std::string(NetWorkManager::kLogMask);
    }
  }
  const std::string field = name + "=" + value;
  if (base::Log::Mask(field) != field) {
    return std::string(NetWorkManager::kLogMask);
  }
  return value;
}

std::string JoinFields(const NetWorkManager::Parameters& parameters, std::string_view separator)
{
  std::string text;
  for (const auto& [name, value] : parameters) {
    text += name + "=" + ShownValue(name, value);
    text += separator;
  }
  return text;
}

// Through the process log directly, so that the masks written here stay three asterisks;
// the engine still redacts every secret the process has learnt.
void LogLine(const std::string& line)
{
  if (Debuger::EnableLog) {
    base::Log::Info(line);
  }
}

}  // namespace

void NetWorkManager::Init()
{
  if (engine::Services::Installed()) {
    NetData::ApplySettings(engine::Services::Settings());
  }
}

std::string NetWorkManager::RequestLine(const std::string& url, const Parameters& parameters)
{
  return "Send Http Request : " + url + " paramers " + JoinFields(parameters, "\r\n") + " ";
}

std::string NetWorkManager::QueryLine(const std::string& url, const Parameters& parameters)
{
  return url + "?" + JoinFields(parameters, "&");
}

bool NetWorkManager::IsLoginUrl(std::string_view url)
{
  const std::string_view path = url.substr(0, url.find('?'));
  for (std::string_view login : NetPath::kLoginPaths) {
    if (path.ends_with(login)) {
      return true;
    }
  }
  return false;
}

NetWorkManager::ReplyBinding NetWorkManager::BindPendingHandlers()
{
  ReplyBinding binding{boundUpTo_, LastSerial()};
  boundUpTo_ = binding.upTo;
  const auto found = eventPool.find(EVENT_HTTPRECEIVE);
  if (found == eventPool.end()) {
    return binding;
  }
  const std::uint64_t frame = engine::Time::frameCount();
  for (const Registration& r : found->second) {
    // Serials grow with time, so the stale ones all lie below the fresh ones.
    if (binding.Holds(r) && r.frame != frame) {
      binding.after = std::max(binding.after, r.serial);
      base::Log::Warning("a reply handler registered in frame " + std::to_string(r.frame) +
                           " was followed by no request; it is bound to none");
    }
  }
  return binding;
}

void NetWorkManager::SendHttp(const std::string& url, const Parameters& parameters)
{
  // Bound first: when the request cannot start, its handlers must not catch another's reply.
  const ReplyBinding binding = BindPendingHandlers();
  engine::WWWForm form;
  for (const auto& [name, value] : parameters) {
    form.AddField(name, value);
    if (std::find(kMaskedFields.begin(), kMaskedFields.end(), name) != kMaskedFields.end()) {
      base::Log::AddSecret(value);
    }
  }
  auto request = engine::WebRequest::Post(url, form);
  engine::Engine::Require().Http().Start(request);
  LogLine(RequestLine(url, parameters));
  LogLine(QueryLine(url, parameters));
  StartCoroutine(ReceiveHttp(std::move(request), binding));
}

engine::Task NetWorkManager::ReceiveHttp(std::shared_ptr<engine::WebRequest> request, ReplyBinding binding)
{
  const Wanted ownHandlers = [binding](const Registration& r) { return binding.Holds(r); };
  co_await engine::WaitFor(request);
  // Before the handlers: what they compare with the server's time stamps is then the
  // server's clock of this very reply.
  ServerClock::Follow(*request);
  const std::string url = request->Url();
  if (!request->Error().empty()) {
    // Written before the handlers run: an engine-level failure of a handler leaves
    // DoEvent by an exception, and the transport error must still be on record.
    base::Log::Error(base::Log::Mask(request->Error() + " url: " + url));
    DoEventFor(EVENT_HTTPRECEIVE, std::nullopt, ownHandlers);
    co_return;
  }
  std::string body = request->Text();
  Debuger::Log("Receive Http :url " + url + " content " + (IsLoginUrl(url) ? std::string(kLogMask) : body) +
               " ");
  DoEventFor(EVENT_HTTPRECEIVE, EventArgs(std::in_place, std::vector<std::any>{std::move(body)}), ownHandlers);
}

void NetWorkManager::DisConnect(std::uint8_t /*type*/)
{
  ClearEvent();
  NetData::Connected = false;
  if (ConnectPanel* panel = ConnectPanel::instance(); panel != nullptr && panel->IsShow()) {
    panel->ButtonClose();
  }
}
