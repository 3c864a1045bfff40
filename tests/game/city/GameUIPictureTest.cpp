// The album and the photo view: one cell per postcard, the enlarged card with its place, and the
// deletion that asks the server and removes the card from the player's list and the login data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TravelScreensWorld.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "game/city/GameUIPicture.h"
#include "game/city/PhotoView.h"
#include "game/net/ConnectPanel.h"
#include "game/startup/login/GameUILogin.h"
#include "game/ui/dialogs/ShowMessage.h"

namespace {

using lumo::test::TravelScreensWorld;

// Cards 11 (template 300001 at Maple Harbour), 12 (300003 at Pinewood) and 13 (300005 at Home).
constexpr const char* kCards =
    R"("postCard":[{"id":11,"templateId":300001,"read":0,"pointId":200001},)"
    R"({"id":12,"templateId":300003,"read":1,"pointId":200005},)"
    R"({"id":13,"templateId":300005,"read":0,"pointId":200000}])";

struct GameUIPictureTest : ::testing::Test, TravelScreensWorld {
  // The login fills both lists that the deletion test compares, the player's photo list and the
  // postCard list of the login data.
  GameUIPictureTest() { LogIn(LoginReply(R"("inTravel":"0")", kCards)); }

  GameUIPicture& Album() { return *GameUIPicture::instance(); }
  // Hidden cells stay in cellList for reuse, so the active ones are picked out, in list order. The
  // pointers do not own the cells.
  std::vector<PictureCell*> ShownCells()
  {
    std::vector<PictureCell*> shown;
    for (const auto& cell : Album().cellList) {
      if (cell && cell->gameObject().activeSelf()) {
        shown.push_back(cell.Get());
      }
    }
    return shown;
  }
  static std::vector<int> Ids(const std::vector<PostCard>& cards)
  {
    std::vector<int> ids;
    for (const PostCard& card : cards) {
      ids.push_back(card.id);
    }
    return ids;
  }
  // A failed ASSERT leaves this helper but not the test that called it, so the test goes on to its
  // own checks after a missing button.
  void Tap(const char* path)
  {
    engine::GameObject* button = engine::GameObject::Find(path);
    ASSERT_NE(button, nullptr) << path;
    EXPECT_TRUE(button->GetComponent<engine::UIButton>()->Click()) << path;
  }
};

TEST_F(GameUIPictureTest, APhotoShowsItsBackgroundAndTheStickersItsRowHas)
{
  // The view is made from its layout on its own, without the album, so its drawing is tested apart
  // from cells and lists.
  PhotoView* view = engine::Resources::LoadTemplate("layouts/PhotoView")->Instantiate(camera)->GetComponent<PhotoView>();
  ASSERT_NE(view, nullptr);
  // 300003: pic1 at (-110, 40), pic3 at (70, -35), pic4 at (160, -10); no pic2, no pic5.
  view->Init(300003);
  EXPECT_EQ(view->bg->texture, "Texture/card_03");
  // "kong" is the sprite of an empty slot. The slots count from 1 and this list from 0, hence the
  // k - 1 below.
  const std::vector<std::string> names = {"stk_cloud", "kong", "stk_pet", "stk_sun", "kong"};
  for (int k = 1; k <= PhotoView::kStickers; ++k) {
    EXPECT_EQ(view->Sticker(k)->spriteName, names[static_cast<std::size_t>(k - 1)]) << "slot " << k;
  }
  EXPECT_EQ(view->sp1->transform().localPosition, (engine::Vector3{-110, -40, 0})) << "y turned";
  EXPECT_EQ(view->sp3->transform().localPosition, (engine::Vector3{70, 35, 0}));
  EXPECT_EQ(view->sp1->width, 90) << "sized to its picture";

  // The same view shows another card: slots the new row lacks go back to empty.
  view->Init(300005);
  EXPECT_EQ(view->sp1->spriteName, "stk_pet");
  EXPECT_EQ(view->sp3->spriteName, "kong");
  EXPECT_EQ(view->sp4->spriteName, "kong");
}

TEST_F(GameUIPictureTest, BadPostcardRowsLeaveEmptySlots)
{
  // Slot 1 has a place without a comma, slot 2 has none, and slot 3 is good. The good one comes
  // last to show that a bad slot does not end the drawing of the row.
  InstallTable(XmlManager::XmlType::PostcardTemplate,
               R"(<PostcardTemplate id="1" mappic="card_x" pic1="stk_sun" picpoint1="12" pic2="stk_boat" pic3="stk_tree" picpoint3="5,6"/>)");
  PhotoView* view = engine::Resources::LoadTemplate("layouts/PhotoView")->Instantiate(camera)->GetComponent<PhotoView>();
  view->Init(1);
  EXPECT_EQ(view->sp1->spriteName, "kong") << "a place that is not x,y";
  EXPECT_EQ(view->sp2->spriteName, "kong") << "no place at all";
  EXPECT_EQ(view->sp3->spriteName, "stk_tree");
  EXPECT_TRUE(log.Contains("sticker 1 has no place"));

  // The view still shows card 1 at this point, so the background and the sticker in slot 3 have to
  // be cleared, not merely left undrawn.
  view->Init(999);
  EXPECT_EQ(view->bg->texture, "");
  EXPECT_EQ(view->sp3->spriteName, "kong") << "a card the table lacks shows nothing";
  EXPECT_TRUE(log.Contains("999"));
}

TEST_F(GameUIPictureTest, TheAlbumShowsEveryCardReadOrNotAndReusesItsCells)
{
  Album().ButtonOpen();
  ASSERT_EQ(ShownCells().size(), 3u);
  EXPECT_EQ(ShownCells()[1]->card.id, 12) << "read cards too, in order";
  // Card 12 uses template 300003, whose third sticker is stk_pet, so the cell has drawn its own
  // card and not a neighbour's.
  EXPECT_EQ(ShownCells()[1]->photo->sp3->spriteName, "stk_pet");
  EXPECT_FALSE(Album().bigPicture->activeSelf());

  // The card is taken from the player's list behind the album's back; the cells follow at the next
  // Refresh.
  NetData::playerData->mPhotoList->pop_back();
  Album().Refresh();
  EXPECT_EQ(ShownCells().size(), 2u) << "a surplus cell is hidden";
  EXPECT_EQ(Album().cellList.size(), 3u) << "and kept";
}

TEST_F(GameUIPictureTest, ATapEnlargesTheCardWithTheNameOfItsPlace)
{
  Album().ButtonOpen();
  // The second cell holds card 12, whose pointId 200005 is Pinewood. The name comes from the
  // card's point, not from its template.
  ShownCells()[1]->Click();
  EXPECT_TRUE(Album().bigPicture->activeSelf());
  EXPECT_EQ(Album().nowCardId, 12);
  EXPECT_EQ(Album().photoLabel->text, "Pinewood");
  ASSERT_TRUE(Album().bigPhoto);
  EXPECT_EQ(Album().bigPhoto->bg->texture, "Texture/card_03");
  Tap("AlbumBack");
  EXPECT_FALSE(Album().bigPicture->activeSelf());
}

TEST_F(GameUIPictureTest, ADeletionAsksTheServerAndRemovesTheCardFromTheLoginDataToo)
{
  Reply("/RemovePostCard.php", R"({"errCode":0})");
  Album().ButtonOpen();
  ShownCells()[0]->Click();
  // The delete button only asks. The request leaves with the confirmation, and the wait panel is
  // up from that moment until the reply.
  Tap("AlbumDelete");
  ShowMessage& message = *ShowMessage::instance();
  ASSERT_TRUE(message.IsShow());
  EXPECT_EQ(message.tittleLabel->text, "温馨提示");
  EXPECT_EQ(message.descLabe->text, "您确定要删除这张明信片吗？");
  message.ComfirmBtn();
  EXPECT_TRUE(ConnectPanel::instance()->IsShow());
  ASSERT_TRUE(RunUntil([&] { return !ConnectPanel::instance()->IsShow(); }, "the deletion's reply"));

  const auto posts = Posts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].target, "/RemovePostCard.php?");
  const std::vector<std::pair<std::string, std::string>> fields = {
      {"accountId", "41"},
      {"session", "sess-4141"},
      {"tLanguageEnum", std::to_string(static_cast<int>(XmlManager::GetSystemLanguage()))},
      {"id", "11"}};
  // The card's id comes after the common fields. It is 11, the card's own id, not its template or
  // its position in the album.
  EXPECT_EQ(posts[0].fields, fields);
  // The reply holds nothing but errCode, so the client removes card 11 itself, and from both
  // lists. If it stayed in the login data, the two would disagree about the player's cards.
  EXPECT_EQ(Ids(*NetData::playerData->mPhotoList), (std::vector<int>{12, 13}));
  EXPECT_EQ(Ids(*GameUILogin::loginData->postCard), (std::vector<int>{12, 13}));
  EXPECT_EQ(ShownCells().size(), 2u);
  EXPECT_FALSE(Album().bigPicture->activeSelf());
}

TEST_F(GameUIPictureTest, CancellingSendsNothingAndFailuresKeepTheCard)
{
  Album().ButtonOpen();
  ShownCells()[0]->Click();
  Album().DelPhoto();
  ShowMessage::instance()->ClosePanel();
  // A short wait, so that a request sent in spite of the cancelling would have time to show up.
  Seconds(0.2);
  EXPECT_TRUE(Posts().empty());

  struct Case {
    const char* name;
    // No value means that the server does not answer at all, which is different from an answer
    // that cannot be read.
    std::optional<std::string> reply;
    const char* message;
  };
  // Only the refusal carries a text for the player; the other failures end quietly. A reply
  // without errCode must not pass for a success, although it is valid JSON.
  const std::vector<Case> cases = {
      {"refused", R"({"errCode":109,"errMsg":"No such postcard."})", "No such postcard."},
      {"no reply", std::nullopt, nullptr},
      {"not JSON", "{oops", nullptr},
      {"no errCode", R"({"ok":true})", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.reply) {
      Reply("/RemovePostCard.php", *c.reply);
    } else {
      NoReply("/RemovePostCard.php");
    }
    // The wait panel is also closed before the request goes out, so the loop below needs a new
    // post as well to know that this attempt is over.
    const std::size_t before = PostCount("/RemovePostCard.php");
    // The confirmation's action is called directly, without the question. It works on the card
    // chosen by the tap at the start of the test.
    Album().SureDelPhoto();
    ASSERT_TRUE(RunUntil([&] { return PostCount("/RemovePostCard.php") > before && !ConnectPanel::instance()->IsShow(); },
                         "the wait panel to close"));
    Seconds(0.1);
    EXPECT_EQ(NetData::playerData->mPhotoList->size(), 3u) << "the card stays";
    EXPECT_EQ(ShowMessage::instance()->IsShow(), c.message != nullptr);
    if (c.message != nullptr) {
      EXPECT_EQ(ShowMessage::instance()->descLabe->text, c.message);
      // The message is dismissed here, otherwise the next case would find it still showing where
      // it expects none.
      ShowMessage::instance()->ComfirmBtn();
    }
  }
}

}  // namespace
