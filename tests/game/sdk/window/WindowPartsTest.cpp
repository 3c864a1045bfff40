/*
 * Tests the window's small building blocks one by one: the question dialog, the fading line, the
 * toggle that switches objects, the spinner, and the reader for account replies. The component
 * tests build their objects from short JSON templates, run a frame so that the components start,
 * and then act on them directly. Time passes only through the frames a test runs, at 45 to the
 * second, which makes fades and rotation exact enough to compare with numbers. The reply reader is
 * a static function and needs no engine.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/Toggle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/sdk/window/AlphaTween.h"
#include "game/sdk/window/AutoRotate.h"
#include "game/sdk/window/QuorAccountManager.h"
#include "game/sdk/window/QuorWindowTips.h"
#include "game/sdk/window/ToggleObjects.h"
#include "support/GameFixture.h"

namespace {

using QuorSDK::AlphaTween;
using QuorSDK::QuorWindowTips;
using QuorSDK::ToggleObjects;

class WindowPartsTest : public ::testing::Test, public lumo::test::GameFixture {
protected:
  // Returns the object after one frame, so its components have started and their references are
  // resolved, provided the object is active.
  engine::GameObject* Make(const std::string& json)
  {
    engine::GameObject* object = engine::Template::Parse(json, "test")->Instantiate();
    Frames(1);
    return object;
  }
};

// The refs tie the dialog's members to its children by name. The object starts inactive, so a test
// also sees that Show() turns it on.
constexpr const char* kTips = R"({"name": "tips", "active": false,
  "components": [{"type": "QuorWindowTips", "refs": {"ensureBtn": "ok", "quitBtn": "no", "infoText": "info"}}],
  "children": [{"name": "ok", "components": [{"type": "Button"}]},
               {"name": "no", "components": [{"type": "Button"}]},
               {"name": "info", "components": [{"type": "Text"}]}]})";

// An answer uses up the question: the chosen action runs once, the other never, and both are
// dropped so that nothing they captured is called later.
TEST_F(WindowPartsTest, TipsRunTheChosenActionOnceAndForgetBoth)
{
  engine::GameObject* object = Make(kTips);
  auto& tips = *object->GetComponent<QuorWindowTips>();
  auto& ok = *object->FindChild("ok")->GetComponent<engine::Button>();
  auto& no = *object->FindChild("no")->GetComponent<engine::Button>();
  int ensured = 0;
  int quitted = 0;

  tips.Show("bind now?", [&] { ++ensured; }, [&] { ++quitted; });
  EXPECT_TRUE(tips.IsShown());
  EXPECT_EQ(object->FindChild("info")->GetComponent<engine::Text>()->text, "bind now?");
  ok.Click();
  EXPECT_EQ(ensured, 1);
  EXPECT_EQ(quitted, 0);
  EXPECT_FALSE(tips.IsShown());
  EXPECT_FALSE(tips.ensureAction);
  EXPECT_FALSE(tips.quitAction);
  tips.OnEnsureClick();  // a second press after hiding runs nothing
  EXPECT_EQ(ensured, 1);

  tips.Show("again?", [&] { ++ensured; }, [&] { ++quitted; });
  no.Click();
  EXPECT_EQ(quitted, 1);
  EXPECT_FALSE(tips.IsShown());

  // Without actions the buttons only close.
  tips.Show("notice", nullptr, nullptr);
  ok.Click();
  EXPECT_FALSE(tips.IsShown());
}

// An action may ask the next question through the same dialog. Closing after the action must not
// wipe out that new question, and an action that throws leaves the dialog up.
TEST_F(WindowPartsTest, TipsKeepANewQuestionAskedByAnActionAndStayOnAFailure)
{
  engine::GameObject* object = Make(kTips);
  auto& tips = *object->GetComponent<QuorWindowTips>();
  bool second = false;
  // The first press runs the outer action, which fills the dialog again; the second press must
  // then run the inner action and close it.
  tips.Show("first", [&] { tips.Show("second", [&] { second = true; }, nullptr); }, nullptr);
  tips.OnEnsureClick();
  EXPECT_TRUE(tips.IsShown());
  EXPECT_EQ(tips.infoText->text, "second");
  tips.OnEnsureClick();
  EXPECT_TRUE(second);
  EXPECT_FALSE(tips.IsShown());

  tips.Show("boom", [] { throw std::runtime_error("failed"); }, nullptr);
  // The exception passes through to the caller instead of being swallowed.
  EXPECT_THROW(tips.OnEnsureClick(), std::runtime_error);
  EXPECT_TRUE(tips.IsShown());
}

// The alpha is one minus the curve's value, so a curve from 0 to 1 fades the line out. It stays
// opaque while the curve is flat, up to half the duration.
TEST_F(WindowPartsTest, AlphaTweenFadesByItsCurveAndStaysAtItsLastAlpha)
{
  engine::GameObject* object = Make(R"({"name": "line", "active": false,
    "components": [{"type": "AlphaTween", "props": {"duration": 1, "curve": ["0:0", "0.5:0", "1:1"]}}]})");
  auto& tween = *object->GetComponent<AlphaTween>();
  EXPECT_TRUE(tween.isOver);

  struct Point {
    float t;
    float value;
  };
  // Times outside the curve take the value of the nearest end, so -1 gives 0 and 2 gives 1.
  // Between points the value is interpolated: 0.75 lies halfway from 0.5:0 to 1:1, which gives
  // 0.5.
  for (const Point p : {Point{-1, 0}, Point{0.25f, 0}, Point{0.5f, 0}, Point{0.75f, 0.5f}, Point{1, 1}, Point{2, 1}}) {
    EXPECT_FLOAT_EQ(tween.Evaluate(p.t), p.value) << p.t;
  }

  tween.Begin();
  EXPECT_TRUE(object->activeSelf());
  auto* group = object->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);  // added when the object had none
  EXPECT_FLOAT_EQ(group->alpha, 1);
  Frames(18);  // 0.4 s: still on the flat start of the curve
  EXPECT_FLOAT_EQ(group->alpha, 1);
  EXPECT_FALSE(tween.isOver);
  Frames(16);  // about 0.76 s
  // 34 frames make 0.756 s; the curve is then at (0.756 - 0.5) / 0.5 = 0.51, so the alpha is about
  // 0.49.
  EXPECT_GT(group->alpha, 0.3f);
  EXPECT_LT(group->alpha, 0.6f);
  // Brings the total to 54 frames or 1.2 s, past the duration of 1 s.
  Frames(20);
  EXPECT_TRUE(tween.isOver);
  EXPECT_TRUE(object->activeSelf());
  // The end value need not be exactly 0. Near the end the alpha drops by about 0.044 a frame, so
  // the limit of 0.1 leaves room for the last two steps.
  const float last = group->alpha;
  EXPECT_LT(last, 0.1f);
  Frames(10);
  EXPECT_FLOAT_EQ(group->alpha, last);

  // A restart shows the line at full alpha again.
  tween.Begin();
  EXPECT_FLOAT_EQ(group->alpha, 1);
  EXPECT_FALSE(tween.isOver);
}

// Neither point has the form time:value: "half" has one part, "2:1:0" has three. Both are left
// out, and an empty curve means that the value equals the time.
TEST_F(WindowPartsTest, AlphaTweenWithoutCurveIsLinearAndSkipsBadPoints)
{
  engine::GameObject* object = Make(R"({"name": "line",
    "components": [{"type": "AlphaTween", "props": {"curve": ["half", "2:1:0"]}}]})");
  auto& tween = *object->GetComponent<AlphaTween>();
  EXPECT_TRUE(tween.curve.empty());
  EXPECT_FLOAT_EQ(tween.Evaluate(0.3f), 0.3f);
  // The template gives no duration, so this is the default.
  EXPECT_FLOAT_EQ(tween.duration, 3);
  EXPECT_TRUE(log.Contains("curve point \"half\""));
}

TEST_F(WindowPartsTest, ToggleObjectsFollowTheToggle)
{
  // A path with a leading slash starts at the top of the tree, which reaches the siblings of the
  // tab. A plain path such as "mark" starts at the object with the toggle.
  engine::GameObject* object = Make(R"({"name": "tabs", "children": [
      {"name": "shareTab", "components": [{"type": "Toggle", "props": {"isOn": true}},
        {"type": "ToggleObjects", "props": {"activeObjects": ["/shareBody", "mark"], "deActiveObjects": ["/inviteBody"]}}],
       "children": [{"name": "mark", "active": false}]},
      {"name": "shareBody", "active": false},
      {"name": "inviteBody"}]})");
  auto& toggle = *object->FindChild("shareTab")->GetComponent<engine::Toggle>();
  engine::GameObject& share = *object->FindChild("shareBody");
  engine::GameObject& invite = *object->FindChild("inviteBody");
  engine::GameObject& mark = *object->FindChild("shareTab/mark");
  // The value at start is applied at once.
  EXPECT_TRUE(share.activeSelf());
  EXPECT_TRUE(mark.activeSelf());
  EXPECT_FALSE(invite.activeSelf());

  // The two lists move in opposite directions: switching off hides the active objects and shows
  // the others. Changes from code and from a click must have the same effect.
  toggle.SetIsOn(false);
  EXPECT_FALSE(share.activeSelf());
  EXPECT_FALSE(mark.activeSelf());
  EXPECT_TRUE(invite.activeSelf());
  toggle.Click();
  EXPECT_TRUE(share.activeSelf());
  EXPECT_FALSE(invite.activeSelf());
}

// A wrong path and an absent toggle are each written to the log and do not throw, so one bad
// template entry does not stop the window.
TEST_F(WindowPartsTest, ToggleObjectsReportWhatTheyCannotFollow)
{
  Make(R"({"name": "plain", "components": [{"type": "ToggleObjects", "props": {"activeObjects": ["nowhere"]}}]})");
  EXPECT_TRUE(log.Contains("names no object at nowhere"));
  EXPECT_TRUE(log.Contains("has no toggle"));
}

TEST_F(WindowPartsTest, AutoRotateSpinsBackwardsAboutItsForwardAxis)
{
  engine::GameObject* object = Make(R"({"name": "spinner", "components": [{"type": "AutoRotate"}]})");
  // Read after the frame that Make() has already run, so the difference covers just the 45 frames
  // below.
  const float start = object->transform().localEulerAngles.z;
  Frames(45);
  // 45 frames are one second, so the speed is -270 degrees a second. The angle is not wrapped into
  // 0 to 360, otherwise the difference could come out as 90.
  EXPECT_NEAR(object->transform().localEulerAngles.z - start, -270, 1);
  EXPECT_FLOAT_EQ(object->transform().localEulerAngles.x, 0);
  EXPECT_FLOAT_EQ(object->transform().localEulerAngles.y, 0);
}

// The fields arrive as numbers, texts or null, depending on the answer. The reader turns them into
// text, with null or an absent member as an empty text.
TEST(QuorAccountReplyTest, MembersAreReadAsTextWhateverTheirKind)
{
  using Reply = QuorSDK::QuorAccountManager::AccountReply;
  struct Case {
    const char* text;
    Reply expected;
  };
  // A flag is true only for 1, as a number or a text: the JSON value true and the text "yes" both
  // read as false. The account id 12 and "12" give the same text.
  const Case cases[] = {
      {R"({"errCode":0,"tAccountId":"12","tIsBind":"1","session":"s1","tFacebookId":null})",
       {"0", "", "12", "s1", "", true, false}},
      {R"({"errCode":"0","tAccountId":12,"tIsBind":1,"tFacebookId":"4242","isFacebookLogin":"1"})",
       {"0", "", "12", "", "4242", true, true}},
      {R"({"errCode":3,"errMsg":"wrong password","tIsBind":"0"})", {"3", "wrong password", "", "", "", false, false}},
      {R"({"errCode":0,"tIsBind":true,"isFacebookLogin":"yes"})", {"0", "", "", "", "", false, false}},
      {R"({})", {"", "", "", "", "", false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Reply read = QuorSDK::QuorAccountManager::ReadAccountReply(c.text);
    EXPECT_EQ(read.errCode, c.expected.errCode);
    EXPECT_EQ(read.errMsg, c.expected.errMsg);
    EXPECT_EQ(read.accountId, c.expected.accountId);
    EXPECT_EQ(read.session, c.expected.session);
    EXPECT_EQ(read.facebookId, c.expected.facebookId);
    EXPECT_EQ(read.isBind, c.expected.isBind);
    EXPECT_EQ(read.isFacebookLogin, c.expected.isFacebookLogin);
  }
  // An empty code does not count as success, so an answer that says nothing about its outcome is
  // not accepted.
  EXPECT_FALSE(QuorSDK::QuorAccountManager::ReadAccountReply(R"({"errCode":""})").Accepted());
  // "[1]" and "\"0\"" are valid JSON but not objects, and are refused with the same exception as
  // text that does not parse, so callers have one error to handle.
  for (const char* bad : {"", "not json", "[1]", "\"0\"", "{\"errCode\":0"}) {
    EXPECT_THROW(QuorSDK::QuorAccountManager::ReadAccountReply(bad), std::invalid_argument) << bad;
  }
}

}  // namespace
