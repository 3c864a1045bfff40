/*
 * Shows a number as a row of equal symbols, choosing the symbol by range and the count by what
 * remains. Awake fills starList, by building the sprites or by finding laid-out ones, and has to
 * run before Init, which only changes what the list already holds.
 */
#include "game/screens/One_Star.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UIAtlas.h"
#include "game/screens/GameYTools.h"

void One_Star::Awake()
{
  if (gameObject().Children().empty()) {
    Build();
    return;
  }
  // A laid-out rank: the grid below and its symbols by name.
  grid = gameObject().GetComponentInChildren<engine::UIGrid>(true);
  starList.clear();
  // Without a grid the loop is skipped and the list stays empty. A missing symbol is left out and
  // later ones move up: without "2", sprite "3" sits at index 2.
  for (int i = 0; grid && i < kSymbols; ++i) {
    engine::GameObject* symbol = grid->gameObject().FindChild(std::to_string(i));
    engine::UISprite* sprite = symbol != nullptr ? symbol->GetComponent<engine::UISprite>() : nullptr;
    if (sprite != nullptr) {
      starList.emplace_back(sprite);
    }
  }
}

void One_Star::Build()
{
  engine::GameObject* holder = engine::GameObject::Create("Grid", &gameObject());
  holder->transform().localScale = {0.9f, 0.9f, 0.9f};
  grid = holder->AddComponent<engine::UIGrid>();
  grid->arrangement = "horizontal";
  grid->cellWidth = 17.9f;
  grid->centered = true;
  grid->hideInactive = true;
  starList.clear();
  for (int i = 0; i < kSymbols; ++i) {
    engine::GameObject* symbol = engine::GameObject::Create(std::to_string(i), holder);
    auto* sprite = symbol->AddComponent<engine::UISprite>();
    sprite->atlas = GameYTools::kMainAtlas;
    sprite->spriteName = "xingxing";
    sprite->depth = 35 + i;
    starList.emplace_back(sprite);
  }
}

void One_Star::Init(int num)
{
  // 9 gives moons with 9 - 6 = 3 shown; 20 gives suns with 20 - 12 = 8, cut to 6. Zero and below
  // hide the whole row.
  const char* symbol = num <= 6 ? "xingxing" : num <= 12 ? "yueliang" : "taiyang";
  const int shown = num <= 0 ? 0 : std::min(kSymbols, num <= 6 ? num : num <= 12 ? num - 6 : num - 12);
  for (int i = 0; i < static_cast<int>(starList.size()); ++i) {
    if (engine::UISprite* sprite = starList[static_cast<std::size_t>(i)].Get()) {
      sprite->spriteName = symbol;
      sprite->gameObject().SetActive(i < shown);
    }
  }
  if (engine::UIGrid* layout = grid.Get()) {
    // Run after the visibility changes, because the grid leaves out inactive cells and centres the
    // rest.
    layout->Reposition();
  }
}
