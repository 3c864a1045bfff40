#pragma once
// The album: every postcard of the player (read or not) as a list of cells, each enlarged
// on a tap with the name of its place, and deleted from the enlarged view after a
// confirmation. Cells are made from cellTemplate on demand and reused; surplus cells are
// hidden. A deletion asks the server ("/RemovePostCard.php?") and removes the card only when
// it agrees: from the player's card list, which is the login data's list too.
// Failures: no reply closes the wait panel and keeps the card; a refusal shows its errMsg; a
// body that does not read is absorbed by the dispatcher with the wait panel closed.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIScrollView.h"
#include "game/city/PhotoView.h"
#include "game/city/PictureCell.h"
#include "game/core/eventHandler.h"
#include "game/model/PostCard.h"
#include "game/ui/framework/UIBase.h"

class GameUIPicture : public UIBase<GameUIPicture> {
public:
  static constexpr const char* kDeleteTitle = "温馨提示";
  static constexpr const char* kDeleteText = "您确定要删除这张明信片吗？";

  engine::Ref<engine::UIScrollView> scroll;
  engine::Ref<engine::UIGrid> grid;
  std::shared_ptr<const engine::Template> cellTemplate;
  std::vector<engine::Ref<PictureCell>> cellList;
  engine::Ref<engine::GameObject> bigPicture;
  engine::Ref<PhotoView> bigPhoto;
  engine::Ref<engine::UILabel> photoLabel;
  int nowCardId = 0;

  void Bind(engine::Binder& binder) override;
  void Awake() override;

  void ButtonOpen() override;
  void ButtonClose() override { RootShow(false); }
  void ClearData() override {}

  // One cell per card of the player's list, in order.
  void Refresh();
  void ClickPic(const PostCard& card);
  void CloseBigPic();
  void ClosePic();
  void DelPhoto();
  void SureDelPhoto();
  void DelPhotoBack(const EventArgs& objs);

  // The player's cards (none without a logged-in player).
  static std::vector<PostCard>* PhotoList();
  // The place name of a travel point; empty (logged) when the table lacks it.
  static std::string PlaceName(int pointId);
  // Removes the first card of this id from the player's list and from the login data's list
  // when that is another list (after a refresh replaced the login data); whether one went.
  static bool RemoveCard(int id);

  const engine::MethodTable& Methods() const override;
};
