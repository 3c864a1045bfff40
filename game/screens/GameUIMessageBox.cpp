/*
 * Shows yes/no questions and a resource description window under one shared root object. Question
 * boxes are made from a template when needed and kept in yesNoBoxlist; a box counts as open while
 * its object is active, and a closed one is used again. Showing anything turns the root on first,
 * and the closing paths end in ButtonClose, which turns it off once no question is open.
 */
#include "game/screens/GameUIMessageBox.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/core/Binder.h"
#include "engine/ui/UIPanel.h"
#include "game/screens/GameYTools.h"

void GameUIMessageBox::Bind(engine::Binder& binder)
{
  std::vector<std::shared_ptr<const engine::Template>> box;
  binder.Templates("oneYesNoBox", box);
  // Only the first template is used; with an empty list oneYesNoBox keeps its value, and
  // ShowYesNoBox checks it for null.
  if (!box.empty()) {
    oneYesNoBox = box.front();
  }
  binder.Reference("resPanel", resPanel);
  binder.Reference("resIcon", resIcon);
  binder.Reference("resNameLabel", resNameLabel);
  binder.Reference("resSmLabel", resSmLabel);
}

void GameUIMessageBox::Awake()
{
  SetInstance(this);
  hasUIBlack(true);
  gameObject().SetActive(false);
}

// Returns the box that asks, or null when none could be made; in that case callBack is never
// called.
One_YesNoBox* GameUIMessageBox::ShowYesNoBox(const std::string& title, const std::string& str,
                                             One_YesNoBox::CallBack callBack)
{
  RootShow(true);
  One_YesNoBox* box = nullptr;
  for (const auto& entry : yesNoBoxlist) {
    // An entry whose box is gone tests false and is passed over.
    if (entry && !entry->gameObject().activeSelf()) {
      box = entry.Get();
      break;
    }
  }
  if (box == nullptr) {
    engine::GameObject* made = oneYesNoBox != nullptr ? oneYesNoBox->Instantiate(&gameObject()) : nullptr;
    box = made != nullptr ? made->GetComponent<One_YesNoBox>() : nullptr;
    if (box == nullptr) {
      base::Log::Error("yes/no box template missing or without One_YesNoBox: question \"" + str +
                         "\" not asked");
      // The root was turned on above; this hides it again unless another question is still open.
      ButtonClose();
      return nullptr;
    }
    // Idle until asked, so its template depth does not count among the open boxes.
    made->SetActive(false);
    // Named by its index, taken before the box joins the list: the first one is "0", the next "1".
    made->SetName(std::to_string(yesNoBoxlist.size()));
    made->transform().localPosition = {0, 0, -1000};
    made->transform().localEulerAngles = {0, 0, 0};
    made->transform().localScale = {1, 1, 1};
    yesNoBoxlist.emplace_back(box);
  }
  box->Show(title, str, std::move(callBack));
  return box;
}

void GameUIMessageBox::ButtonClose()
{
  if (IsClose()) {
    RootShow(false);
  }
}

bool GameUIMessageBox::IsClose() const
{
  // An empty list counts as closed, and so do entries whose box no longer exists.
  return std::none_of(yesNoBoxlist.begin(), yesNoBoxlist.end(), [](const engine::Ref<One_YesNoBox>& box) {
    return box && box->gameObject().activeSelf();
  });
}

void GameUIMessageBox::CloseAll()
{
  // A handler may ask a new question: walk a copy.
  const auto boxes = yesNoBoxlist;
  for (const auto& box : boxes) {
    if (One_YesNoBox* alive = box.Get(); alive != nullptr && alive->gameObject().activeSelf()) {
      alive->ButtonNo();
    }
  }
  // If a handler has opened a new question, the root stays visible.
  ButtonClose();
}

// Hidden boxes do not count: with an own depth of 10, open boxes at 12 and 15 and a hidden one at
// 20, the result is 15. Without an own panel the search starts from 0.
int GameUIMessageBox::GetPanelMax() const
{
  const auto* own = gameObject().GetComponent<engine::UIPanel>();
  int max = own != nullptr ? own->depth : 0;
  for (const auto& box : yesNoBoxlist) {
    const One_YesNoBox* alive = box.Get();
    if (alive != nullptr && alive->gameObject().activeSelf() && alive->panel) {
      max = std::max(max, alive->panel->depth);
    }
  }
  return max;
}

void GameUIMessageBox::ShowResBox(GameY::ResType type)
{
  RootShow(true);
  // Each widget is optional: one that was not bound is skipped and the others are still filled.
  if (engine::UISprite* icon = resIcon.Get()) {
    icon->spriteName = GameYTools::GetResString(type);
    icon->MakePixelPerfect();
  }
  if (engine::UILabel* name = resNameLabel.Get()) {
    name->text = GameYTools::GetResLanguage(type);
  }
  if (engine::UILabel* description = resSmLabel.Get()) {
    description->text = GameYTools::GetResSm(type);
  }
  if (engine::GameObject* window = resPanel.Get()) {
    window->SetActive(true);
  }
}

void GameUIMessageBox::CloseResBox()
{
  if (engine::GameObject* window = resPanel.Get()) {
    window->SetActive(false);
  }
  // The root stays on while a question is open, so closing this window does not hide that
  // question.
  ButtonClose();
}

const engine::MethodTable& GameUIMessageBox::Methods() const
{
  // Built on the first call and then shared by every instance.
  static const auto table =
      engine::MethodTable::Of<GameUIMessageBox>({{"ButtonOpen", &GameUIMessageBox::ButtonOpen},
                                                 {"ButtonClose", &GameUIMessageBox::ButtonClose},
                                                 {"CloseAll", &GameUIMessageBox::CloseAll},
                                                 {"CloseResBox", &GameUIMessageBox::CloseResBox}});
  return table;
}
