#pragma once
// The start-up tips: after each entry into the main city, one step per tap, what happened
// since the last login, in this order: the pet left or came home, the gift notice, the gifts,
// the diamond gift, the postcard notice, then each unread postcard (which may be deleted
// there). The travel flag of the login data, the gifts' unread counts and the cards' read
// marks change on the client only. With nothing to tell, Show opens and closes the panel at
// once. Gift rows are made from rewardCell on demand and reused.
// A card deletion follows the album's rules (GameUIPicture); after it the next step shows.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "game/city/PhotoView.h"
#include "game/core/eventHandler.h"
#include "game/model/ItemData.h"
#include "game/model/PostCard.h"
#include "game/ui/framework/UIBase.h"

class ShowTipsPanel : public UIBase<ShowTipsPanel> {
public:
  static constexpr const char* kLeftText = "{0}出去旅行了！";
  static constexpr const char* kBackText = "{0}回到家了！！";
  static constexpr const char* kGiftText = "收到了礼物";
  static constexpr const char* kCardText = "寄来了写真";
  static constexpr const char* kTravelPicture = "Sprite/label_01";
  static constexpr const char* kGiftPicture = "Sprite/label_03";
  static constexpr const char* kCardPicture = "Sprite/label_04";

  engine::Ref<engine::GameObject> tipsObj;
  engine::Ref<engine::UITexture> tipsTex;
  engine::Ref<engine::UILabel> tipsLabel;
  engine::Ref<engine::GameObject> rewardObj;
  std::shared_ptr<const engine::Template> rewardCell;
  engine::Ref<engine::UIGrid> grid;
  std::vector<ItemData> itemList;
  std::vector<engine::Ref<engine::GameObject>> rewardCellList;
  engine::Ref<engine::GameObject> photoObj;
  engine::Ref<engine::UILabel> photoLabel;
  std::vector<PostCard> postCardList;
  engine::Ref<PhotoView> photoView;
  std::optional<PostCard> nowCard;
  std::string rewardTip;
  std::string postCardTip;
  engine::Ref<engine::UILabel> moneyLabel;
  engine::Ref<engine::GameObject> moneyObj;

  void Bind(engine::Binder& binder) override;
  void Awake() override;

  void Show();
  // The next step; the panel hides when nothing is left.
  void ShowTips();
  void ShowReward();
  void ShowPhoto();
  void DelPhoto();
  void SureDelPhoto();
  void DelPhotoBack(const EventArgs& objs);

  const engine::MethodTable& Methods() const override;

private:
  void ShowText(const std::string& text, const char* picture);
  void HideParts();
};
