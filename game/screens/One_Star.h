#pragma once
// A rank of up to six symbols: 1 ... 6 stars, 7 ... 12 moons (num - 6), 13 and above
// suns (num - 12, at most six). Builds its grid of six sprites "0" ... "5" when its
// object has no children.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UISprite.h"

class One_Star : public engine::Component {
public:
  static constexpr int kSymbols = 6;

  engine::Ref<engine::UIGrid> grid;
  std::vector<engine::Ref<engine::UISprite>> starList;

  void Awake() override;
  void Init(int num);

private:
  void Build();
};
