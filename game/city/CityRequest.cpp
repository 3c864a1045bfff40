#include "game/city/CityRequest.h"

#include "base/Log.h"
#include "game/model/PlayerData.h"
#include "game/net/NetData.h"
#include "game/ui/dialogs/ShowMessage.h"

void CityRequest::Send(const char* path, const eventHandler& handler, const NetWorkManager::Parameters& fields)
{
  NetWorkManager::Parameters parameters = PlayerData::CommonParameters();
  parameters.insert(parameters.end(), fields.begin(), fields.end());
  if (ConnectPanel* wait = ConnectPanel::instance()) {
    wait->ButtonOpen();
  }
  NetWorkManager* network = NetWorkManager::instance();
  network->AddEvent(NetWorkManager::EVENT_HTTPRECEIVE, handler);
  network->SendHttp(NetData::basicUrl + path, parameters);
}

void CityRequest::Finish(const eventHandler& handler)
{
  NetWorkManager::instance()->RemoveEvent(NetWorkManager::EVENT_HTTPRECEIVE, handler);
  if (ConnectPanel* wait = ConnectPanel::instance()) {
    wait->ButtonClose();
  }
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
