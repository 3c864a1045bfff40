#include "game/content/LanguageLabel.h"

#include "engine/core/Binder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UILabel.h"
#include "game/core/Debuger.h"
#include "game/core/GameData.h"
#include "game/core/GameText.h"

void LanguageLabel::OnEnable()
{
  // The removal takes effect at the end of the frame; until then a second enabling must not
  // translate again.
  if (translated_ || GameData::gameState == GameState::Logo) {
    return;
  }
  if (auto* label = gameObject().GetComponent<engine::UILabel>()) {
    label->text = GameText::Get(-lid);
  } else if (auto* input = gameObject().GetComponent<engine::UIInput>()) {
    input->placeholder = GameText::Get(-lid);
  } else {
    Debuger::LogError("LanguageLabel on " + gameObject().Name() + " has no label");
  }
  translated_ = true;
  engine::Destroy(this);
}

void LanguageLabel::Bind(engine::Binder& binder) { binder.Value("lid", lid); }
