/*
 * Opens the mailbox, lays out its rows and returns the list to its start. ButtonOpen shows the
 * panel and calls Refresh, which takes rows from CellList, hides the surplus ones, repositions the
 * grid and leaves the scroll reset to a coroutine.
 */
#include "game/city/GameUIEmail.h"

#include "game/city/CellList.h"
#include "engine/core/Binder.h"
#include "engine/task/Wait.h"

void GameUIEmail::Bind(engine::Binder& binder)
{
  binder.Reference("scroll", scroll);
  binder.Reference("grid", grid);
  binder.FirstTemplate("emailCell", emailCell);
}

void GameUIEmail::Awake()
{
  SetInstance(this);
  gameObject().SetActive(false);
}

void GameUIEmail::ButtonOpen()
{
  RootShow(true);
  Refresh();
}

void GameUIEmail::Refresh()
{
  // No source of mail yet: a mail would be one row here.
  const std::size_t mails = 0;
  engine::GameObject& parent = grid ? grid->gameObject() : gameObject();
  for (std::size_t i = 0; i < mails; ++i) {
    EmailCell* cell = CellList::At(cellList, i, emailCell.get(), parent);
    if (cell == nullptr) {
      return;
    }
    cell->gameObject().SetActive(true);
    cell->Init();
  }
  CellList::HideFrom(cellList, mails);
  if (engine::UIGrid* layout = grid.Get()) {
    layout->Reposition();
  }
  // Stopping a pending reset first leaves a single one waiting when the box is opened twice within
  // a frame.
  StopCoroutine("ResetScroll");
  StartCoroutine(ResetScrollNextFrame(), "ResetScroll");
}

engine::Task GameUIEmail::ResetScrollNextFrame()
{
  co_await engine::NextFrame();
  // The view may be gone after the wait, so it is looked up only now.
  if (engine::UIScrollView* view = scroll.Get()) {
    view->ResetPosition();
  }
}

const engine::MethodTable& GameUIEmail::Methods() const
{
  static const auto table = engine::MethodTable::Of<GameUIEmail>(
      {{"ButtonOpen", &GameUIEmail::ButtonOpen}, {"ButtonClose", &GameUIEmail::ButtonClose}});
  return table;
}
