#pragma once
// How the city shows a refusal of the game server: the reply's "errMsg", read from the raw
// reply text, in the message box with an empty title. A text that does not read as a
// reply throws ReplyError (the dispatcher absorbs it); without a message box the refusal is
// logged. Main thread only.
#include <string>

class RefusalMessage {
public:
  static void Show(const std::string& body);
};
