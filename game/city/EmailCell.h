#pragma once
// One row of the mailbox: a title and up to three attached items. The client has no source
// of mail yet, so a row shows no attachment and its get button does nothing.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UILabel.h"
#include "game/city/ItemCell.h"

class EmailCell : public engine::Component {
public:
  static constexpr int kAttachmentSlots = 3;
  static constexpr const char* kTitle = "测试";

  std::vector<engine::Ref<ItemCell>> itemList;
  engine::Ref<engine::UILabel> tittleLabel;

  void Bind(engine::Binder& binder) override;
  void Init();
  void ClickGetBtn() {}

  const engine::MethodTable& Methods() const override;
};
