#include "game/city/TravelChange.h"

#include <utility>

#include "game/city/GameUIPark.h"
#include "game/city/PanelLookup.h"
#include "game/startup/login/GameUILogin.h"

void TravelChange::Take(std::shared_ptr<LoginData> reply, const std::string& modelState, Keep keep,
                        std::string_view asker)
{
  const std::string replyState = reply->account->inTravel;
  if (const std::shared_ptr<LoginData>& kept = GameUILogin::loginData) {
    reply->farm = kept->farm;
    if (keep == Keep::FarmAndDiamondAdd) {
      reply->diamondAdd = kept->diamondAdd;
    }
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
