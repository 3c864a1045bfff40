/*
 * Binds a mail row's title and its attachment slots, then fills them. Init walks the slots rather
 * than the attachments, so a slot with nothing to show is hidden.
 */
#include "game/city/EmailCell.h"

#include <string>

#include "engine/core/Binder.h"
#include "game/model/ItemData.h"

void EmailCell::Bind(engine::Binder& binder)
{
  // Sized first, so that each slot exists when it is bound by name: item0, item1 and item2.
  itemList.resize(kAttachmentSlots);
  for (int k = 0; k < kAttachmentSlots; ++k) {
    binder.Reference("item" + std::to_string(k), itemList[static_cast<std::size_t>(k)]);
  }
  binder.Reference("tittleLabel", tittleLabel);
}

void EmailCell::Init()
{
  if (engine::UILabel* title = tittleLabel.Get()) {
    title->text = kTitle;
  }
  // A mail's attachments: none until the client has a source of mail.
  const std::vector<std::pair<ItemData, int>> attachments;
  for (std::size_t k = 0; k < itemList.size(); ++k) {
    ItemCell* cell = itemList[k].Get();
    if (cell == nullptr) {
      continue;
    }
    // With two attachments, slots 0 and 1 would be filled and slot 2 hidden; with the empty list
    // here all are hidden.
    if (k < attachments.size()) {
      cell->Init(attachments[k].first);
      if (engine::UILabel* count = cell->countLabel.Get()) {
        count->text = std::to_string(attachments[k].second);
      }
      cell->gameObject().SetActive(true);
    } else {
      cell->gameObject().SetActive(false);
    }
  }
}

const engine::MethodTable& EmailCell::Methods() const
{
  static const auto table = engine::MethodTable::Of<EmailCell>({{"ClickGetBtn", &EmailCell::ClickGetBtn}});
  return table;
}
