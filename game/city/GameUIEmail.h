#pragma once
// The mailbox: a scrolling list of mail rows. The client has no source of mail, so the list
// it builds is always empty and the box opens with no rows, scrolled to its start (one frame
// after the grid was laid out). Rows are made from `emailCell` when first needed and kept.
// Hides when its object is created.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/task/Task.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIScrollView.h"
#include "game/city/EmailCell.h"
#include "game/ui/framework/UIBase.h"

class GameUIEmail : public UIBase<GameUIEmail> {
public:
  engine::Ref<engine::UIScrollView> scroll;
  engine::Ref<engine::UIGrid> grid;
  std::shared_ptr<const engine::Template> emailCell;
  std::vector<engine::Ref<EmailCell>> cellList;

  void Bind(engine::Binder& binder) override;
  void Awake() override;

  void ButtonOpen() override;
  void ButtonClose() override { RootShow(false); }
  void ClearData() override {}
  void Refresh();

  const engine::MethodTable& Methods() const override;

private:
  engine::Task ResetScrollNextFrame();
};
