#pragma once
// The collection book: a page of the specialties (nowState 1, the first) and one of the
// treasures (0), a cell per item of that kind in table order. The server says what the
// player has collected; a collected item shows its picture, the others a question mark, and
// the mark is never taken back while the program runs. Opening the book and every page
// change ask the server again, except the first page-toggle event after the panel was made
// (the toggles announce their first state when they start). The page toggles are the
// UIToggles under "Pages", named "1" and "0". Cells are made from
// `cellTemplate` when first needed and kept. Hides when its object is created.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIToggle.h"
#include "game/city/TujianCell.h"
#include "game/city/TujianJson.h"
#include "game/core/eventHandler.h"
#include "game/ui/framework/UIBase.h"

class GameUITujian : public UIBase<GameUITujian> {
public:
  using TujianJson = ::TujianJson;

  static constexpr int kTreasures = 0;
  static constexpr int kSpecialties = 1;
  static constexpr const char* kPageToggles = "Pages";

  engine::Ref<engine::UIScrollView> scroll;
  engine::Ref<engine::UIGrid> grid;
  std::shared_ptr<const engine::Template> cellTemplate;
  int nowState = kSpecialties;
  std::vector<engine::Ref<TujianCell>> cellList;
  bool firstToggle = true;

  void Bind(engine::Binder& binder) override;
  void Awake() override;

  void ButtonOpen() override;
  void ButtonClose() override { RootShow(false); }
  void ClearData() override {}
  void CloseTujian();
  void Refresh();
  void ToggleChange(bool value, engine::UIToggle& toggle);
  void GetInfo();
  void GetInfoBack(const EventArgs& objs);

  const engine::MethodTable& Methods() const override;

private:
  void ListenToToggles();
};
