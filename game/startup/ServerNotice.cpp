#include "game/startup/ServerNotice.h"

#include "base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameTime.h"
#include "engine/net/HttpClient.h"
#include "game/core/GameText.h"
#include "game/startup/LogoPanel.h"
#include "game/ui/dialogs/HeadTipsPanel.h"

void ServerNotice::Update()
{
  engine::Engine* engine = engine::Engine::Current();
  if (engine == nullptr || !engine->HasHttp()) {
    return;
  }
  const std::optional<engine::Reachability::Trouble> trouble = engine->Http().Reachability().Worst();
  if (trouble && trouble->failures >= kTellAfterFailures) {
    // Told once the tip can be seen: the panels are made over the first frames.
    if (HeadTipsPanel::instance() == nullptr) {
      return;
    }
    if (!telling_) {
      base::Log::Warning("cannot reach " + trouble->origin + " (" + std::to_string(trouble->failures) +
                         " tries in a row, the last: " + trouble->error + "); telling the player");
      Tell();
    } else if (engine::Time::time() - lastTold_ >= kRepeatSeconds) {
      Tell();
    }
    return;
  }
  // The server that was down answered (a run of failures ends only with an answer); another
  // one's single failure since is not yet worth telling.
  if (telling_) {
    Back();
  }
}

void ServerNotice::Tell()
{
  telling_ = true;
  lastTold_ = engine::Time::time();
  const std::string text = GameText::Get(kUnreachableTextId);
  GameText::ShowHead(text);
  if (LogoPanel* logo = LogoPanel::instance()) {
    logo->SetNotice(text);
  }
}

void ServerNotice::Back()
{
  telling_ = false;
  base::Log::Info("the servers answer again");
  if (LogoPanel* logo = LogoPanel::instance()) {
    logo->SetNotice("");
  }
  GameText::ShowHead(GameText::Get(kBackTextId));
}
