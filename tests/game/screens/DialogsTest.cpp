/*
 * Exercises the game's shared dialogs: the message with its confirm action, the stacked yes/no
 * boxes, the resource box, the wait panel, the blocker under modal panels and the item
 * information. The fixture loads their layouts and instantiates them, after which the tests reach
 * them through their static instance calls. Taps go through the buttons bound in the layouts, and
 * time passes only when a test advances the engine. Most of the checks concern who owns an answer:
 * an action or handler runs once and must not survive into a later question.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content_formats/XmlTableReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/io/Resources.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIPanel.h"
#include "game/content/XmlManager.h"
#include "game/core/GameControl.h"
#include "game/net/ConnectPanel.h"
#include "game/net/NetWorkManager.h"
#include "game/screens/GameUIMessageBox.h"
#include "game/screens/ShowItemInfo.h"
#include "game/ui/dialogs/GameUIDontClick.h"
#include "game/ui/dialogs/ShowMessage.h"
#include "support/GameFixture.h"

namespace {

// The dialogs as the start scene creates them, from the layouts of the package.
struct DialogsTest : ::testing::Test, lumo::test::GameFixture {
  DialogsTest()
  {
    // The layouts below are named relative to this folder, so it has to be added before the first
    // of them is loaded.
    engine::Resources::AddFolder(std::filesystem::path(LUMO_SOURCE_DIR) / "data");
    engine::GameObject::Create("GameControl")->AddComponent<GameControl>();
    for (const char* layout : {"layouts/GameUIDontClick", "layouts/ShowMessage", "layouts/GameUIMessageBox",
                               "layouts/ConnectPanel", "layouts/ShowItemInfo"}) {
      auto panel = engine::Resources::LoadTemplate(layout);
      // ASSERT macros return from the function and cannot be used in a constructor, hence the
      // separate null check.
      EXPECT_NE(panel, nullptr) << layout;
      if (panel != nullptr) {
        panel->Instantiate();
      }
    }
  }

  // Engine seconds pass in frames of at most a third of a second, as the loop clamps them.
  void Seconds(double seconds)
  {
    // 0.6 seconds pass as frames of 0.25, 0.25 and 0.1. The small margin stops a rounding
    // remainder from adding one more, almost empty frame.
    for (; seconds > 1e-9; seconds -= 0.25) {
      engine.Advance(std::min(seconds, 0.25));
    }
  }

  // The object must carry a UIPanel, as the result of GetComponent is not checked.
  static int Depth(const engine::GameObject& object) { return object.GetComponent<engine::UIPanel>()->depth; }
  // The path is relative to the panel. The assertion leaves this helper only, so a test goes on
  // after a button that was not found.
  static void Tap(engine::GameObject& panel, const std::string& path)
  {
    engine::GameObject* button = panel.FindChild(path);
    ASSERT_NE(button, nullptr) << path;
    EXPECT_TRUE(button->GetComponent<engine::UIButton>()->Click()) << path;
  }
};

TEST_F(DialogsTest, EveryDialogRegistersAndStartsHidden)
{
  ASSERT_NE(ShowMessage::instance(), nullptr);
  ASSERT_NE(GameUIMessageBox::instance(), nullptr);
  ASSERT_NE(ConnectPanel::instance(), nullptr);
  ASSERT_NE(GameUIDontClick::instance(), nullptr);
  ASSERT_NE(ShowItemInfo::instance(), nullptr);
  EXPECT_TRUE(UIManager::ShownPanelNames().empty());
  EXPECT_TRUE(UIManager::IsBlack(GameUIMessageBox::instance()->gameObject())) << "the yes/no panel is modal";
  EXPECT_FALSE(log.Contains("[error]")) << "the layouts bind cleanly";
}

TEST_F(DialogsTest, AnUnansweredConfirmNeverRunsForALaterMessage)
{
  ShowMessage& message = *ShowMessage::instance();
  int confirmed = 0;
  message.Show("Buy", "Sure?", [&] { ++confirmed; });
  EXPECT_TRUE(message.IsShow());
  EXPECT_TRUE(message.noBtn->activeSelf()) << "a confirmable message offers cancel";
  // A message without an action also drops the action of the message it replaces, so the tap on
  // Yes below has nothing to run.
  message.Show("", "Not enough diamonds");
  EXPECT_FALSE(message.noBtn->activeSelf());
  EXPECT_EQ(message.descLabe->text, "Not enough diamonds");
  Tap(message.gameObject(), "Bg/Buttons/Yes");
  EXPECT_EQ(confirmed, 0);
  EXPECT_FALSE(message.IsShow());

  // Confirm runs once; cancel drops; a forced message has no cancel but confirms.
  message.Show("Buy", "Sure?", [&] { ++confirmed; });
  message.ComfirmBtn();
  // The first call has used up the action, so confirming again adds nothing.
  message.ComfirmBtn();
  EXPECT_EQ(confirmed, 1);
  message.Show("Buy", "Sure?", [&] { ++confirmed; });
  Tap(message.gameObject(), "Bg/Buttons/No");
  message.Show("", "again");
  message.ComfirmBtn();
  EXPECT_EQ(confirmed, 1);
  message.ShowFouce("", "Update now", [&] { ++confirmed; });
  EXPECT_FALSE(message.noBtn->activeSelf());
  message.ComfirmBtn();
  EXPECT_EQ(confirmed, 2);
}

TEST_F(DialogsTest, AConfirmActionMayShowTheNextMessage)
{
  ShowMessage& message = *ShowMessage::instance();
  // The action calls Show while the first message is being confirmed. The first must be closed
  // before the action runs, or closing it would take the second message down too.
  message.Show("", "first", [&] { message.Show("", "second"); });
  message.ComfirmBtn();
  EXPECT_TRUE(message.IsShow());
  EXPECT_EQ(message.descLabe->text, "second");
}

TEST_F(DialogsTest, YesNoBoxesStackAndThePanelStaysUpUntilTheLastAnswer)
{
  GameUIMessageBox& panel = *GameUIMessageBox::instance();
  GameUIDontClick& blocker = *GameUIDontClick::instance();
  std::vector<std::string> answers;
  // Makes a handler that notes the box's name with + for yes and - for no. The name is kept as a
  // pointer, which is fine for the string literals passed here.
  auto record = [&](const char* name) {
    return [&answers, name](bool yes) {
      answers.push_back(std::string(name) + (yes ? "+" : "-"));
    };
  };

  One_YesNoBox* first = panel.ShowYesNoBox("t", "one", record("one"));
  One_YesNoBox* middle = panel.ShowYesNoBox("t", "two", record("two"));
  One_YesNoBox* last = panel.ShowYesNoBox("t", "three", record("three"));
  ASSERT_TRUE(first && middle && last);
  // Boxes are drawn above the panel that holds them, in the order they were asked: base + 1, base
  // + 2, base + 3. The render queue is a hundred times the depth.
  const int base = Depth(panel.gameObject());
  EXPECT_EQ(first->panel->depth, base + 1);
  EXPECT_EQ(middle->panel->depth, base + 2);
  EXPECT_EQ(last->panel->depth, base + 3);
  EXPECT_EQ(last->panel->renderQueue, (base + 3) * 100);
  // Boxes are named by their index from 0, so the second one is "1", and its index also sets it
  // 1000 units along negative z.
  EXPECT_EQ(middle->gameObject().Name(), "1");
  EXPECT_EQ(middle->gameObject().transform().localPosition, (engine::Vector3{0, 0, -1000}));
  EXPECT_EQ(middle->label->text, "two");
  EXPECT_TRUE(blocker.gameObject().activeSelf());
  EXPECT_EQ(Depth(blocker.gameObject()), base - 1) << "the blocker lies right under the modal panel";
  EXPECT_EQ(blocker.panel->renderQueue, 100 * base - 100);
  // This is -400 times the blocker's own depth of base - 1. With a base of 5 the depth is 4 and z
  // is -1600.
  EXPECT_EQ(blocker.transform().localPosition.z, static_cast<float>(400 - 400 * base));

  Tap(middle->gameObject(), "Bg/No");
  EXPECT_EQ(answers, (std::vector<std::string>{"two-"}));
  EXPECT_TRUE(panel.IsShow()) << "two boxes are still open";
  EXPECT_FALSE(panel.IsClose());

  // The idle middle box is reused, drawn above the two still open.
  One_YesNoBox* again = panel.ShowYesNoBox("t", "four", record("four"));
  EXPECT_EQ(again, middle);
  // A reused box gets a new depth above the highest open one. Its old base + 2 would leave it
  // beneath the third box at base + 3.
  EXPECT_EQ(again->panel->depth, base + 4);
  EXPECT_EQ(panel.yesNoBoxlist.size(), 3u);

  // Answers may come in a different order from the questions. Each handler stays with its own box,
  // and the panel closes with the last open one.
  last->ButtonYes();
  first->ButtonYes();
  EXPECT_TRUE(panel.IsShow());
  again->ButtonYes();
  EXPECT_EQ(answers, (std::vector<std::string>{"two-", "three+", "one+", "four+"}));
  EXPECT_FALSE(panel.IsShow());
  EXPECT_FALSE(blocker.gameObject().activeSelf()) << "no modal panel left";
}

TEST_F(DialogsTest, CloseAllAnswersNoEverywhereAndAHandlerMayAskAgain)
{
  GameUIMessageBox& panel = *GameUIMessageBox::instance();
  int noes = 0;
  panel.ShowYesNoBox("", "a", [&](bool yes) { noes += yes ? 0 : 1; });
  panel.ShowYesNoBox("", "b", [&](bool yes) {
    noes += yes ? 0 : 1;
    // This box is opened while CloseAll is still going through the others. It must not be answered
    // in the same pass, or the question would vanish unseen.
    panel.ShowYesNoBox("", "follow-up", nullptr);
  });
  panel.CloseAll();
  EXPECT_EQ(noes, 2);
  EXPECT_TRUE(panel.IsShow()) << "the follow-up question keeps the panel";
  // The follow-up box has a null handler, so closing it must work without anyone to tell.
  panel.CloseAll();
  EXPECT_FALSE(panel.IsShow());
  EXPECT_EQ(noes, 2) << "each handler answers once";
}

TEST_F(DialogsTest, ABoxPopsInWithTheScaleAnimation)
{
  One_YesNoBox* box = GameUIMessageBox::instance()->ShowYesNoBox("", "?", nullptr);
  // The box starts at scale zero, so it is invisible until the first frame of its animation.
  EXPECT_EQ(box->transform().localScale.x, 0);
  Seconds(0.6);
  EXPECT_EQ(box->transform().localScale, (engine::Vector3{1, 1, 1}));
}

TEST_F(DialogsTest, ResourceBoxShowsTheResourcesSpriteAndTexts)
{
  // The box's texts come from the language table, so the two rows used for the diamond are
  // supplied here.
  XmlManager::SetTable(
      XmlManager::XmlType::language,
      std::make_shared<content::DataTable>(content::XmlTableReader::Read(
          "language",
          R"(<r><language id="-40902" name="Diamond"/><language id="-41502" name="Shiny"/></r>)")));
  GameUIMessageBox& panel = *GameUIMessageBox::instance();
  panel.ShowResBox(GameY::ResType::Diamond);
  EXPECT_TRUE(panel.IsShow());
  EXPECT_TRUE(panel.resPanel->activeSelf());
  EXPECT_EQ(panel.resIcon->spriteName, "zuanshi");
  EXPECT_EQ(panel.resIcon->width, 52) << "sized to its image";
  EXPECT_EQ(panel.resNameLabel->text, "Diamond");
  EXPECT_EQ(panel.resSmLabel->text, "Shiny");
  panel.CloseResBox();
  EXPECT_FALSE(panel.resPanel->activeSelf());
  EXPECT_FALSE(panel.IsShow());
}

// Counts the replies that reach it, standing in for a screen that waits for the server.
struct ReplyListener : engine::Component {
  int replies = 0;
  void OnReply(const EventArgs& /*objs*/) { ++replies; }
};

TEST_F(DialogsTest, WaitPanelTimesOutAfterThirtySecondsAndDisconnects)
{
  auto* listener = engine::GameObject::Create("Screen")->AddComponent<ReplyListener>();
  NetWorkManager& network = *NetWorkManager::instance();
  network.AddEvent(NetWorkManager::EVENT_HTTPRECEIVE, eventHandler::Bind(listener, &ReplyListener::OnReply));
  ConnectPanel& wait = *ConnectPanel::instance();

  wait.ButtonOpen();
  Seconds(29.5);
  EXPECT_TRUE(wait.IsShow());
  EXPECT_EQ(network.HandlerCount(NetWorkManager::EVENT_HTTPRECEIVE), 1u);
  // 29.5 + 1 = 30.5 seconds after opening, just past the limit of thirty. The time-out hides the
  // panel and also removes the screen's handler.
  Seconds(1);
  EXPECT_FALSE(wait.IsShow());
  EXPECT_EQ(network.HandlerCount(NetWorkManager::EVENT_HTTPRECEIVE), 0u) << "the late reply reaches nobody";
  // Raises the receive event directly, as a reply arriving after the time-out would.
  network.DoEvent(NetWorkManager::EVENT_HTTPRECEIVE, EventArgs{{std::string("{}")}});
  EXPECT_EQ(listener->replies, 0);
}

TEST_F(DialogsTest, WaitPanelClosedInTimeKeepsTheConnectionAndReopeningRestartsTheDelay)
{
  auto* listener = engine::GameObject::Create("Screen")->AddComponent<ReplyListener>();
  NetWorkManager& network = *NetWorkManager::instance();
  network.AddEvent(NetWorkManager::EVENT_HTTPRECEIVE, eventHandler::Bind(listener, &ReplyListener::OnReply));
  ConnectPanel& wait = *ConnectPanel::instance();

  wait.ButtonOpen();
  Seconds(29);
  wait.ButtonClose();  // the reply arrived
  // 31 seconds have passed since opening, so the first delay has run out. It may disconnect only
  // when the panel is still shown.
  Seconds(2);
  EXPECT_EQ(network.HandlerCount(NetWorkManager::EVENT_HTTPRECEIVE), 1u)
      << "the old time-out finds it hidden";

  wait.ButtonOpen();
  Seconds(20);
  wait.ButtonOpen();  // a second request while waiting
  Seconds(20);
  EXPECT_TRUE(wait.IsShow()) << "40 s after the first opening, 20 s after the second";
  // The delay counts from the second opening at 20 seconds and ends at 50. This step reaches 50.5.
  Seconds(10.5);
  EXPECT_FALSE(wait.IsShow());
  EXPECT_EQ(network.HandlerCount(NetWorkManager::EVENT_HTTPRECEIVE), 0u);
}

TEST_F(DialogsTest, WaitPanelSpinsOneTurnEverySixtyFrames)
{
  ConnectPanel& wait = *ConnectPanel::instance();
  wait.ButtonOpen();
  Frames(60);
  // Sixty frames at -6 degrees each. The angle is read as -360, not wrapped back to 0.
  EXPECT_FLOAT_EQ(wait.loading->transform().localEulerAngles.z, -360);
}

TEST_F(DialogsTest, BlockerFollowsTheTopmostShownModalPanel)
{
  GameUIDontClick& blocker = *GameUIDontClick::instance();
  engine::GameObject* low = engine::GameObject::Create("Low");
  low->AddComponent<engine::UIPanel>()->depth = 10;
  engine::GameObject* high = engine::GameObject::Create("High");
  high->AddComponent<engine::UIPanel>()->depth = 30;
  engine::GameObject* flat = engine::GameObject::Create("Flat");
  flat->AddComponent<engine::UIPanel>()->depth = 0;
  for (engine::GameObject* modal : {low, high, flat}) {
    UIManager::SetBlack(*modal, true);
  }
  struct Case {
    bool low, high, flat;
    int depth;  // -1: hidden
  };
  // The blocker sits one below the highest shown modal panel: 30 gives 29, and with that one
  // hidden 10 gives 9. The panel at depth 0 would need -1, so the blocker stays hidden for it.
  const Case cases[] = {
      {true, true, true, 29}, {true, false, true, 9}, {false, false, true, -1}, {false, false, false, -1}};
  for (const Case& c : cases) {
    low->SetActive(c.low);
    high->SetActive(c.high);
    flat->SetActive(c.flat);
    // The panels are switched with plain SetActive, so the blocker is asked here to work out its
    // place again.
    blocker.AutoSetDepth();
    EXPECT_EQ(blocker.gameObject().activeSelf(), c.depth >= 0) << c.depth;
    if (c.depth >= 0) {
      EXPECT_EQ(blocker.panel->depth, c.depth);
      EXPECT_EQ(blocker.panel->renderQueue, 100 * c.depth);
    }
  }
}

TEST_F(DialogsTest, ItemInformationShowsTheItem)
{
  ItemData item;
  item.icon = "jingbi";
  item.name = "Coin";
  item.description_i18n = "Shiny\nround";
  ShowItemInfo& info = *ShowItemInfo::instance();
  info.ShowInfo(item);
  EXPECT_TRUE(info.IsShow());
  EXPECT_EQ(info.icon->spriteName, "jingbi");
  EXPECT_EQ(info.icon->height, 46);
  EXPECT_EQ(info.tittle->text, "Coin");
  EXPECT_EQ(info.desc->text, "Shiny\nround");
  // The background is itself the button that closes the panel.
  Tap(info.gameObject(), "Bg");
  EXPECT_FALSE(info.IsShow());
}

}  // namespace
