/*
 * Carries one question from display to answer. Show takes its layer from the message box, fills
 * the texts and stores the handler; Answer then works in a fixed order: hide, let the panel close,
 * release the handler, call it.
 */
#include "game/screens/One_YesNoBox.h"

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "game/screens/GameUIMessageBox.h"
#include "game/screens/GameYTools.h"

void One_YesNoBox::Bind(engine::Binder& binder)
{
  binder.Reference("panel", panel);
  binder.Reference("label", label);
  binder.Reference("titleLabel", titleLabel);
}

void One_YesNoBox::Awake()
{
  if (!panel) {
    panel = gameObject().GetComponent<engine::UIPanel>();
  }
}

void One_YesNoBox::Show(const std::string& title, const std::string& str, CallBack handler)
{
  const GameUIMessageBox* box = GameUIMessageBox::instance();
  // One above the current highest layer: a maximum of 7 gives depth 8 and render queue 800.
  // Without a message box the depth is 1.
  const int depth = (box != nullptr ? box->GetPanelMax() : 0) + 1;
  if (engine::UIPanel* layer = panel.Get()) {
    layer->depth = depth;
    layer->renderQueue = depth * 100;
  }
  if (engine::UILabel* text = label.Get()) {
    text->text = str;
  }
  if (engine::UILabel* heading = titleLabel.Get()) {
    heading->text = title;
  }
  callBack = std::move(handler);
  gameObject().SetActive(true);
  GameYTools::PlayAnimator_Scale(&gameObject());
}

void One_YesNoBox::Answer(bool yes)
{
  // Hidden before ButtonClose, since the panel stays up while a box is open.
  gameObject().SetActive(false);
  if (GameUIMessageBox* box = GameUIMessageBox::instance()) {
    box->ButtonClose();
  }
  // Dropped before the call: the handler may ask a new question with this very box.
  CallBack handler = std::move(callBack);
  // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
  callBack = nullptr;
  if (handler) {
    handler(yes);
  }
}

const engine::MethodTable& One_YesNoBox::Methods() const
{
  static const auto table = engine::MethodTable::Of<One_YesNoBox>(
      {{"ButtonYes", &One_YesNoBox::ButtonYes}, {"ButtonNo", &One_YesNoBox::ButtonNo}});
  return table;
}
