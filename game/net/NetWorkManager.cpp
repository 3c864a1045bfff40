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

void NetWorkManager::SendHttp(const std::string& url, const Parameters& parameters)
{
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
  StartCoroutine(ReceiveHttp(std::move(request)));
}

engine::Task NetWorkManager::ReceiveHttp(std::shared_ptr<engine::WebRequest> request)
{
  co_await engine::WaitFor(request);
  const std::string url = request->Url();
  if (!request->Error().empty()) {
    // Written before the handlers run: an engine-level failure of a handler leaves
    // DoEvent by an exception, and the transport error must still be on record.
    base::Log::Error(base::Log::Mask(request->Error() + " url: " + url));
    DoEvent(EVENT_HTTPRECEIVE, std::nullopt);
    co_return;
  }
  std::string body = request->Text();
  Debuger::Log("Receive Http :url " + url + " content " + (IsLoginUrl(url) ? std::string(kLogMask) : body) +
               " ");
  DoEvent(EVENT_HTTPRECEIVE, EventArgs(std::in_place, std::vector<std::any>{std::move(body)}));
}

void NetWorkManager::DisConnect(std::uint8_t /*type*/)
{
  ClearEvent();
  NetData::Connected = false;
  if (ConnectPanel* panel = ConnectPanel::instance(); panel != nullptr && panel->IsShow()) {
    panel->ButtonClose();
  }
}
