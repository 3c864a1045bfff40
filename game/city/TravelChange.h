#pragma once
// What a travel reply whose travel flag differs from the player model's does, whoever asked
// (the main city's poll, the phone): the reply becomes the login snapshot, keeping members of
// the old snapshot that the reply must not replace, and the park shows its forced relogin
// message, once: "came home" for the flag going from "1" to "0", "left" for "0" to "1",
// nothing for other pairs or while the message is up already. The model itself is rebuilt only
// by the reload the message leads to. Without a park panel the change is logged. Main thread.
#include <memory>
#include <string>
#include <string_view>

#include "game/model/LoginData.h"

class TravelChange {
public:
  // The old snapshot's members the new one keeps.
  enum class Keep { Farm, FarmAndDiamondAdd };

  static void Take(std::shared_ptr<LoginData> reply, const std::string& modelState, Keep keep,
                   std::string_view asker);
};
