#include "game/net/NetData.h"

#include "engine/core/BuildSettings.h"

void NetData::Clear()
{
  playerData.reset();
  username.clear();
}

void NetData::ApplySettings(const engine::BuildSettings& settings)
{
  // Only where nothing has been set: an address already learnt (or set by a test) wins.
  if (basicUrl.empty()) {
    basicUrl = settings.GetString("server.gameUrlTest");
  }
  if (payUrl.empty()) {
    payUrl = settings.GetString("server.payUrl");
  }
}

void NetData::Reset()
{
  basicUrl.clear();
  payUrl.clear();
  noticeUrl.clear();
  tableUrl.clear();
  table_version_id = "0";
  server_notice_desc.reset();
  server_announe_is_can_close = 0;
  playerData.reset();
  Connected = false;
  username.clear();
  password.clear();
}
