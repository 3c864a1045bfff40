#pragma once
// Assembles the whole client: the start-up's hooks (GameStartUp::Install), then what the
// start-up and the login ask of the main city (MainCityLink). Call it once per process before
// the root object is created: the executable does, and so does every test world of the game.
// Calling it again changes nothing. Main thread only.
class GameCity {
public:
  static void Install();
};
