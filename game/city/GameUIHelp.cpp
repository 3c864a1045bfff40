/*
 * Registers the help panel as the instance, hides it at creation and exposes its open and close
 * methods by name.
 */
#include "game/city/GameUIHelp.h"

#include "engine/core/MethodTable.h"

void GameUIHelp::Awake()
{
  SetInstance(this);
  gameObject().SetActive(false);
}

const engine::MethodTable& GameUIHelp::Methods() const
{
  static const auto table = engine::MethodTable::Of<GameUIHelp>(
      {{"ButtonOpen", &GameUIHelp::ButtonOpen}, {"ButtonClose", &GameUIHelp::ButtonClose}});
  return table;
}
