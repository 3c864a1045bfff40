/*
 * Every way of showing the box ends in Present, which fills the widgets, stores the action and
 * shows the panel; ComfirmBtn and ClosePanel then empty callBack and hide it. callBack is the
 * state they share and holds at most one pending action. Methods() lists the handlers by name.
 */
#include "game/ui/dialogs/ShowMessage.h"

#include "engine/core/Binder.h"

void ShowMessage::Bind(engine::Binder& binder)
{
  binder.Reference("tittleLabel", tittleLabel);
  binder.Reference("descLabe", descLabe);
  binder.Reference("noBtn", noBtn);
  binder.Reference("grid", grid);
}

void ShowMessage::Awake()
{
  SetInstance(this);
  gameObject().SetActive(false);
}

void ShowMessage::Show(const std::string& tittleStr, const std::string& descStr)
{
  Present(false, tittleStr, descStr, {});
}

void ShowMessage::Show(const std::string& tittleStr, const std::string& descStr, Action comfirm)
{
  Present(true, tittleStr, descStr, std::move(comfirm));
}

void ShowMessage::ShowFouce(const std::string& tittleStr, const std::string& descStr, Action comfirm)
{
  Present(false, tittleStr, descStr, std::move(comfirm));
}

void ShowMessage::Present(bool cancelShown, const std::string& tittleStr, const std::string& descStr,
                          Action comfirm)
{
  if (engine::GameObject* cancel = noBtn.Get()) {
    cancel->SetActive(cancelShown);
  }
  // Assigned even when empty, so a plain Show also drops the action of the message it replaces.
  callBack = std::move(comfirm);
  if (engine::UILabel* title = tittleLabel.Get()) {
    title->text = tittleStr;
  }
  if (engine::UILabel* desc = descLabe.Get()) {
    desc->text = descStr;
  }
  RootShow(true);
  // Laid out last, once the cancel button is switched on or off and the panel is active.
  if (engine::UIGrid* buttons = grid.Get()) {
    buttons->Reposition();
  }
}

void ShowMessage::ComfirmBtn()
{
  // Taken out before hiding and run after it: an action that calls Show stores a new callBack and
  // shows the panel, which a later close would hide again. The explicit reset is needed because a
  // moved-from std::function has an unspecified value.
  Action pending = std::move(callBack);
  callBack = nullptr;
  ButtonClose();
  if (pending) {
    pending();
  }
}

void ShowMessage::ClosePanel()
{
  callBack = nullptr;
  ButtonClose();
}

const engine::MethodTable& ShowMessage::Methods() const
{
  static const auto table = engine::MethodTable::Of<ShowMessage>({{"ButtonOpen", &ShowMessage::ButtonOpen},
                                                                  {"ButtonClose", &ShowMessage::ButtonClose},
                                                                  {"ComfirmBtn", &ShowMessage::ComfirmBtn},
                                                                  {"ClosePanel", &ShowMessage::ClosePanel}});
  return table;
}
