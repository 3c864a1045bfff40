#pragma once
// The stacked yes/no boxes and the resource information window. A modal panel: it enters
// the modal list when its object is created, then hides. Each question gets a box (an
// idle one is reused, else one is made from the `oneYesNoBox` template under the panel)
// drawn above every open box; the panel never hides while a box is open. The boxes are
// owned by the panel's object; pointers to them stay valid as long as it lives.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/model/GameY.h"
#include "game/screens/One_YesNoBox.h"
#include "game/ui/framework/UIBase.h"

class GameUIMessageBox : public UIBase<GameUIMessageBox> {
public:
  std::vector<engine::Ref<One_YesNoBox>> yesNoBoxlist;
  std::shared_ptr<const engine::Template> oneYesNoBox;
  engine::Ref<engine::GameObject> resPanel;
  engine::Ref<engine::UISprite> resIcon;
  engine::Ref<engine::UILabel> resNameLabel;
  engine::Ref<engine::UILabel> resSmLabel;

  void Bind(engine::Binder& binder) override;
  void Awake() override;

  // Shows the panel and a box asking `str`; nullptr (and a log line) without a template.
  One_YesNoBox* ShowYesNoBox(const std::string& title, const std::string& str,
                             One_YesNoBox::CallBack callBack);
  // Hides the panel only when no box is open.
  void ButtonClose() override;
  bool IsClose() const;
  // Answers "no" on every box, then closes.
  void CloseAll();
  // The highest depth of the panel's own layer and of the open boxes' layers.
  int GetPanelMax() const;

  void ShowResBox(GameY::ResType type);
  void CloseResBox();

  const engine::MethodTable& Methods() const override;
};
