#pragma once
// What a travel reply whose travel flag differs from the player model's does, whoever asked
// (the main city's poll, the phone): the reply becomes the login snapshot, which the reload
// the park's forced relogin message leads to rebuilds the model from; the park shows that
// message once: "came home" for the flag going from "1" to "0", "left" for "0" to "1", nothing
// for other pairs or while the message is up already. Without a park panel the change is
// logged.
//
// What the old snapshot holds that the player has not been told yet survives the replacement
// (the reply carries only the server's news since): its clovers (harvests since the login are
// kept there), its diamond gift (added to the reply's), the travel flag the player was last
// told of (inTravel_old), the gifts' unread counts (added to the reply's, by item) and the
// cards still unread. Main thread only.
#include <memory>
#include <string>
#include <string_view>

#include "game/model/LoginData.h"

class TravelChange {
public:
  static void Take(std::shared_ptr<LoginData> reply, const std::string& modelState, std::string_view asker);

  // The reply with the old snapshot's untold news and clovers, as Take makes the new snapshot.
  static void KeepUntold(const LoginData& old, LoginData& reply);
};
