/*
 * Turns a configured reward text into a row of cells and passes a share link to the SDK. Opening
 * reads the text again, rebuilds the cells from the template and lays out the grid; closing
 * destroys them. ReadRewards and ShareLink are static and touch no panel state, so they can be
 * used without a panel.
 */
#include "game/city/FBPanel.h"

#include "base/DecimalText.h"
#include "base/Log.h"
#include "engine/core/Binder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/city/CellList.h"
#include "game/content/XmlManager.h"
#include "game/model/ModelError.h"
#include "game/sdk/bridge/FBSdkBridge.h"
#include "game/sdk/core/SdkBridge.h"
#include "game/sdk/store/QuorSDKData.h"

void FBPanel::Bind(engine::Binder& binder)
{
  binder.FirstTemplate("one", one);
  binder.Reference("grid", grid);
}

void FBPanel::Awake()
{
  SetInstance(this);
  // Closed from its creation on rather than when it first starts: a panel hidden at its
  // creation starts only when it is first opened, and closing it then would undo the opening.
  ButtonClose();
}

std::vector<ItemData> FBPanel::ReadRewards(std::string_view value)
{
  std::vector<ItemData> rewards;
  // Each pass takes the text before the next bar. For "101,5|102" the first pass reads id 101 with
  // count 5, and the second finds no comma in "102" and leaves it out. A bar at the very end adds
  // no part, because the rest is then empty.
  while (!value.empty()) {
    const std::size_t bar = value.find('|');
    const std::string_view part = value.substr(0, bar);
    value = bar == std::string_view::npos ? std::string_view() : value.substr(bar + 1);
    const std::size_t comma = part.find(',');
    // Without a comma this takes the whole part as the id; the missing count then rejects it.
    const auto id = base::ParseDecimal<int>(part.substr(0, comma));
    const auto count =
        comma == std::string_view::npos ? std::nullopt : base::ParseDecimal<int>(part.substr(comma + 1));
    if (!id || !count) {
      base::Log::Error("share rewards: \"" + std::string(part) + "\" is not \"id,count\"; left out");
      continue;
    }
    // The ItemData constructor throws for an id it cannot resolve; catching it here loses that one
    // reward and keeps the others.
    try {
      rewards.emplace_back(*id, *count);
    } catch (const ModelError& e) {
      base::Log::Error(std::string("share rewards: ") + e.what() + "; left out");
    }
  }
  return rewards;
}

std::optional<std::string> FBPanel::ShareLink(const std::string& shareUrl, int language)
{
  if (shareUrl.empty()) {
    return std::nullopt;
  }
  // An address that has a query already gets the language as one more field.
  const char* separator = shareUrl.find('?') == std::string::npos ? "?" : "&";
  // With language 2, "game" becomes "game?lang=2" and "game?id=4" becomes "game?id=4&lang=2".
  return shareUrl + separator + "lang=" + std::to_string(language);
}

void FBPanel::ButtonOpen()
{
  RootShow(true);
  // Clears the cells of an earlier opening, so that opening twice without closing does not show
  // each reward twice.
  DestroyCells();
  const auto value = XmlManager::GetValue(XmlManager::XmlType::constantTemplate, kShareRewardRow, "value");
  // A missing row counts as an empty text, which gives no rewards and so no cells.
  fbList = ReadRewards(value.value_or(""));
  // Without a grid the cells go directly under the panel, and the layout step below is skipped.
  engine::GameObject* parent = grid ? &grid->gameObject() : &gameObject();
  for (const ItemData& item : fbList) {
    engine::GameObject* cell = one != nullptr ? one->Instantiate(parent) : nullptr;
    if (cell == nullptr) {
      base::Log::Error("share panel: no reward cell template");
      // The remaining rewards would need the same template, so the loop ends here with a single
      // log entry.
      break;
    }
    cell->transform().localScale = {1, 1, 1};
    cell->transform().localPosition = {0, 0, 0};
    if (engine::GameObject* icon = cell->FindChild("Icon")) {
      if (auto* sprite = icon->GetComponent<engine::UISprite>()) {
        sprite->spriteName = item.icon;
      }
    }
    if (engine::GameObject* label = cell->FindChild("Label")) {
      if (auto* text = label->GetComponent<engine::UILabel>()) {
        text->text = std::to_string(item.count);
      }
    }
    cell->SetActive(true);
    // Recorded so that DestroyCells can find the cell again; one left out would outlive the
    // closing of the panel.
    cells_.emplace_back(cell);
  }
  if (engine::UIGrid* layout = grid.Get()) {
    layout->Reposition();
  }
}

void FBPanel::ButtonClose()
{
  RootShow(false);
  DestroyCells();
}

void FBPanel::DestroyCells() { CellList::DestroyAll(cells_); }

void FBPanel::ButtonEnjoy()
{
  const std::string& address = QuorSDK::QuorSDKData::Instance().mQuorFBData.fbShowData.tShareUrl;
  const std::optional<std::string> link = ShareLink(address, QuorSDK::SdkBridge::GetLanguage());
  if (!link) {
    base::Log::Warning("share panel: the SDK has no share address yet; nothing is shared");
    return;
  }
  QuorSDK::FBSdkBridge::Instance()->FBShare(*link, "");
}

const engine::MethodTable& FBPanel::Methods() const
{
  static const auto table = engine::MethodTable::Of<FBPanel>({{"ButtonOpen", &FBPanel::ButtonOpen},
                                                              {"ButtonClose", &FBPanel::ButtonClose},
                                                              {"ButtonEnjoy", &FBPanel::ButtonEnjoy}});
  return table;
}
