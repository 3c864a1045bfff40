/*
 * Wraps one exchange with the server: Send registers the reply handler and posts the request, and
 * Accepted undoes that registration and sorts failures and refusals from replies worth reading.
 * Both must be given the same handler and the same Wait. Refusals end in the message box through
 * ShowError and Notice.
 */
#include "game/city/CityRequest.h"

#include "base/Log.h"
#include "game/model/PlayerData.h"
#include "game/model/errorCodeJson.h"
#include "game/net/ConnectPanel.h"
#include "game/net/HttpReply.h"
#include "game/net/NetData.h"
#include "game/ui/dialogs/ShowMessage.h"

void CityRequest::Send(const char* path, const eventHandler& handler, const NetWorkManager::Parameters& fields,
                       Wait wait)
{
  NetWorkManager::Parameters parameters = PlayerData::CommonParameters();
  parameters.insert(parameters.end(), fields.begin(), fields.end());
  if (ConnectPanel* panel = ConnectPanel::instance(); panel != nullptr && wait == Wait::Panel) {
    panel->ButtonOpen();
  }
  NetWorkManager* network = NetWorkManager::instance();
  // Registered before the request goes out, so that no reply can come while nobody listens.
  network->AddEvent(NetWorkManager::EVENT_HTTPRECEIVE, handler);
  network->SendHttp(NetData::basicUrl + path, parameters);
}

std::optional<std::string> CityRequest::Accepted(const EventArgs& objs, const eventHandler& handler,
                                                 std::string_view recordName, Wait wait)
{
  // Removed before the body is read, so a body that throws still leaves no handler behind for the
  // next reply.
  NetWorkManager::instance()->RemoveEvent(NetWorkManager::EVENT_HTTPRECEIVE, handler);
  // A request sent without the wait panel leaves alone the one another request may have up.
  if (ConnectPanel* panel = ConnectPanel::instance(); panel != nullptr && wait == Wait::Panel) {
    panel->ButtonClose();
  }
  std::optional<std::string> body = HttpReply::Body(objs);
  if (!body) {
    return std::nullopt;
  }
  // The refusal's own members first: a refused reply need not be the record it refuses.
  const errorCodeJson result = ReplyReader::Read<errorCodeJson>(*body, recordName);
  if (result.errCode != 0) {
    ShowError(result.errMsg);
    return std::nullopt;
  }
  // The text is returned unparsed, so that Receive can read it a second time as the full record.
  return body;
}

void CityRequest::ShowError(const std::string& text)
{
  Notice("", text);
}

void CityRequest::Notice(const std::string& title, const std::string& text)
{
  ShowMessage* box = ShowMessage::instance();
  if (box == nullptr) {
    base::Log::Error("no message box for: " + text);
    return;
  }
  box->Show(title, text);
}
