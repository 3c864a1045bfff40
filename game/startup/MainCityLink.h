#pragma once
// What the start-up and the login ask of the main city. The main city and its screens sit in
// the layer above (game/city) and call the login and the SDK facade directly; these three
// calls go the other way, so the city plugs them in when the client is assembled
// (GameCity::Install). A call with nothing plugged in is logged and does nothing, so the
// start-up layer runs on its own in tests. Main thread only.
#include <functional>

class MainCityLink {
public:
  struct Calls {
    std::function<void()> open;               // MainCity.ButtonOpen: entry after a login or reload
    std::function<void()> logoutDone;         // MainCity.LogoutCallBack: the SDK has logged out
    std::function<void()> applicationPaused;  // MainCity.ApplicationPauseBack
  };

  static void Plug(Calls calls) { calls_ = std::move(calls); }

  static void Open();
  static void LogoutDone();
  static void ApplicationPaused();

private:
  static inline Calls calls_;
};
