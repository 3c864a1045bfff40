/*
 * Merges the untold news of the old snapshot into the reply, installs the reply as the new
 * snapshot, then asks the park for a relogin message if the flag changed. The snapshot goes in
 * first because the reload reads it, and it goes in even when no message follows.
 */
#include "game/city/TravelChange.h"

#include <utility>

#include "game/city/GameUIPark.h"
#include "game/city/PanelLookup.h"
#include "game/startup/login/GameUILogin.h"

void TravelChange::Take(std::shared_ptr<LoginData> reply, const std::string& modelState, std::string_view asker)
{
  // Copied now, because reply is empty after the move below.
  const std::string replyState = reply->account->inTravel;
  if (const std::shared_ptr<LoginData>& old = GameUILogin::loginData) {
    KeepUntold(*old, *reply);
  }
  GameUILogin::loginData = std::move(reply);
  GameUIPark* park = PanelLookup::Find<GameUIPark>(asker, "park");
  if (park == nullptr || park->iShowRelogin) {
    return;
  }
  if (replyState == "0" && modelState == "1") {
    park->SetReLogin(GameUIPark::kReLoginCameHome);
  } else if (replyState == "1" && modelState == "0") {
    park->SetReLogin(GameUIPark::kReLoginLeft);
  }
}

void TravelChange::KeepUntold(const LoginData& old, LoginData& reply)
{
  reply.farm = old.farm;
  // With 5 diamonds untold and 3 new ones, the reply ends with 8.
  reply.diamondAdd += old.diamondAdd;
  reply.inTravel_old = old.inTravel_old;
  for (const itemdataJson& before : old.item) {
    if (before.notReadCount <= 0) {
      continue;
    }
    for (itemdataJson& now : reply.item) {
      if (now.templateId == before.templateId) {
        now.notReadCount += before.notReadCount;
      }
    }
  }
  for (const PostCard& before : *old.postCard) {
    if (before.read != 0) {
      continue;
    }
    for (PostCard& now : *reply.postCard) {
      if (now.id == before.id) {
        now.read = 0;
      }
    }
  }
}
