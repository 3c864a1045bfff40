#pragma once
// The account history list: a fixed set of rows from the window template, and the holder
// rectangle around them (its rows are the QuorAccountElem children of the holder). Init shows one row per entry (surplus rows hidden; entries beyond
// the rows are not shown, logged) and sets the holder's height to fit the shown rows.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/sdk/store/AccountInfo.h"

namespace engine {
class RectSize;
}  // namespace engine

namespace QuorSDK {

class QuorAccountElem;

class QuorAccountList : public engine::Component {
public:
  static constexpr float kRowHeight = 67;
  static constexpr float kRowSpacing = 2;

  std::vector<engine::Ref<QuorAccountElem>> elemList;
  engine::Ref<engine::RectSize> layoutGroup;

  void Init(const std::vector<AccountInfo>& list);
  // n rows of kRowHeight with kRowSpacing between them.
  static float HolderHeight(int rows);

  void Bind(engine::Binder& binder) override;

private:
  // The rows are the QuorAccountElem children of the holder, in order, found once.
  void CollectRows();
};

}  // namespace QuorSDK
