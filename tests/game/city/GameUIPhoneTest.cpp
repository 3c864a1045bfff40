// The phone against a loopback game server: it opens only with an accepted travel reply, draws
// the route up to the current leg, moves the pet by the server-synchronised clock, asks the main
// city for a refresh once a second once the leg is over, and survives bad replies.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TravelScreensWorld.h"
#include "engine/core/GameObject.h"
#include "engine/input/TouchInput.h"
#include "engine/ui/UIPanel.h"
#include "game/city/GameUIPark.h"
#include "game/city/GameUIPhone.h"
#include "game/net/ConnectPanel.h"
#include "game/startup/login/GameUILogin.h"
#include "game/ui/dialogs/ShowMessage.h"

namespace {

using lumo::test::TravelScreensWorld;

// Legs in these tests are given as offsets from this value, so progress is a plain ratio: a leg
// from kNow - 50 to kNow + 50 is half over.
constexpr std::int64_t kNow = TravelScreensWorld::kNow;

struct GameUIPhoneTest : ::testing::Test, TravelScreensWorld {
  // The points are installed before the login, so whatever reads the table from then on finds this
  // small map. The y values of the table are negated on the map: point 9 with y="-400" lies at
  // (200, 400).
  GameUIPhoneTest()
  {
    // Points 5, 7 and 9 on a small map: 5 -> 7 is 300 long, 7 -> 9 goes straight up 400.
    InstallTable(XmlManager::XmlType::pointTemplate,
                 R"(<pointTemplate id="200000" x="0" y="0" address="Home"/>)"
                 R"(<pointTemplate id="5" x="-100" y="0" address="Five"/>)"
                 R"(<pointTemplate id="7" x="200" y="0" address="Seven"/>)"
                 R"(<pointTemplate id="9" x="200" y="-400" address="Nine"/>)");
    LogIn(LoginReply());
  }

  GameUIPhone& Phone() { return *GameUIPhone::instance(); }

  // A travel reply with the pet away on `path`, leg from `point` between `begin` and `end`.
  static std::string AwayReply(const std::string& path, int point, std::int64_t begin, std::int64_t end)
  {
    // The first argument becomes part of the account, the second a member beside it. The path goes
    // in quotes and the three numbers without, as the reader expects; a quoted thisPointId is one
    // of the bad replies further down.
    return LoginReply(R"("inTravel":"1")", R"("travel":{"path":")" + path + R"(","thisPointId":)" +
                                               std::to_string(point) + R"(,"thisBeginTime":)" +
                                               std::to_string(begin) + R"(,"thisEndTime":)" + std::to_string(end) + "}");
  }

  // Opens the phone with `reply` as the server's answer.
  ::testing::AssertionResult Open(const std::string& reply)
  {
    Reply("/TravelUpdate.php", reply);
    // The posts of a test add up, and an earlier Open may have left the phone showing. IsShow
    // alone would then be true at once, so the wait also asks for a count higher than the one
    // taken here.
    const std::size_t before = PostCount("/TravelUpdate.php");
    Phone().RefreshData();
    return RunUntil([&] { return PostCount("/TravelUpdate.php") > before && Phone().IsShow(); }, "the phone to open");
  }

  // The position is local to the map, so it compares directly with the points of the table (y
  // negated) and does not change when the map is scrolled or zoomed.
  engine::Vector3 Pet() { return Phone().lumo->transform().localPosition; }
  // The segments that draw something: shown, and longer than nothing.
  std::vector<engine::UISprite*> Segments()
  {
    std::vector<engine::UISprite*> visible;
    for (engine::UISprite* segment : Phone().ShownSegments()) {
      // A leg whose pet still stands at its start has a segment of width 0. It is left out here,
      // so the counts in the tests are of lines a player could see.
      if (segment->width > 0) {
        visible.push_back(segment);
      }
    }
    return visible;
  }
};

TEST_F(GameUIPhoneTest, AsksForTheTravelStateWithTheCommonFieldsAndNoWaitPanel)
{
  ASSERT_TRUE(Open(LoginReply()));
  const auto posts = Posts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].target, "/TravelUpdate.php?");
  // The whole list is compared, so names, values and order must all match, and an additional field
  // would fail the test as well.
  const std::vector<std::pair<std::string, std::string>> fields = {
      {"accountId", "41"}, {"session", "sess-4141"}, {"tLanguageEnum", std::to_string(static_cast<int>(XmlManager::GetSystemLanguage()))}};
  EXPECT_EQ(posts[0].fields, fields);
  EXPECT_FALSE(ConnectPanel::instance()->IsShow());
}

TEST_F(GameUIPhoneTest, AtHomeThePetSitsOnTheHomeMarkerWithNoSegment)
{
  // A journey comes first so that two segments exist. Without it the empty list checked after the
  // home reply would prove nothing about hiding them.
  ASSERT_TRUE(Open(AwayReply("5,7,9", 7, kNow - 10, kNow + 10)));
  ASSERT_EQ(Segments().size(), 2u);
  ASSERT_TRUE(Open(LoginReply()));
  // The record of the journey before must be gone too, not just its drawing.
  EXPECT_FALSE(Phone().travel);
  EXPECT_EQ(Pet(), Phone().fangzi->transform().localPosition);
  EXPECT_TRUE(Segments().empty()) << "the journey's segments are hidden";
  EXPECT_EQ(Phone().target->transform().localScale, (engine::Vector3{2, 2, 1}));
  EXPECT_EQ(Phone().map->texture, "Texture/map");
  const std::string line = Phone().diao->text;
  // Which line of the row appears is not fixed, so each of the three is accepted.
  EXPECT_TRUE(line == "Home sweet home!" || line == "I packed my bag, where to next?" ||
              line == "A nap first, then an adventure.")
      << line << " is a line of the home row";
}

TEST_F(GameUIPhoneTest, TheRouteIsDrawnUpToTheCurrentLegWhichEndsAtThePet)
{
  // Halfway along the leg 7 -> 9: the pet at (200, 200) on the map (y is turned).
  ASSERT_TRUE(Open(AwayReply("5,7,9", 7, kNow - 50, kNow + 50)));
  // Point 7 is at (200, 0) and point 9 at (200, 400). With 50 of 100 seconds gone the pet has
  // covered half of the 400, which gives y = 200.
  EXPECT_EQ(Pet(), (engine::Vector3{200, 200, 0}));
  std::vector<engine::UISprite*> shown = Segments();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0]->width, 300) << "5 -> 7 in full";
  EXPECT_EQ(shown[0]->transform().localPosition, (engine::Vector3{-100, 0, 0}));
  EXPECT_FLOAT_EQ(shown[0]->transform().localEulerAngles.z, 0);
  // The current leg's segment keeps its start at point 7 and is as long as the way covered: 400 *
  // 0.5 = 200.
  EXPECT_EQ(shown[1]->width, 200) << "7 -> 9 shortened to the pet";
  EXPECT_FLOAT_EQ(shown[1]->transform().localEulerAngles.z, 90) << "9 lies up the map";
  EXPECT_EQ(shown[1]->transform().localPosition, (engine::Vector3{200, 0, 0}));

  // The same route is opened again one leg earlier. Half of the 300 from point 5 is 150, so the
  // pet is at -100 + 150 = 50, and the segment used for 7 -> 9 before must not stay visible.
  ASSERT_TRUE(Open(AwayReply("5,7,9", 5, kNow - 50, kNow + 50)));
  shown = Segments();
  ASSERT_EQ(shown.size(), 1u) << "the later leg is hidden again";
  EXPECT_EQ(shown[0]->width, 150);
  EXPECT_EQ(Pet(), (engine::Vector3{50, 0, 0}));
}

TEST_F(GameUIPhoneTest, ThePetMovesOnceASecondAlongItsLeg)
{
  ASSERT_TRUE(Open(AwayReply("5,7,9", 7, kNow, kNow + 4)));
  EXPECT_EQ(Pet(), (engine::Vector3{200, 0, 0}));
  // The extra tenth lets the second tick happen. The pet moves in whole seconds, so it stands at
  // 400 * 2 / 4 = 200; counting the fraction would give 210 and miss the tolerance.
  Seconds(2.1);
  EXPECT_NEAR(Pet().y, 200, 1e-3) << "two of four seconds: halfway up to 9";
  // The last visible segment belongs to the current leg and must grow together with the pet.
  EXPECT_EQ(Segments().back()->width, 200);
}

// These are the edge cases of the progress calculation: a leg with no next point, one with equal
// begin and end times (a zero divisor), one that lies in the future, and one whose point is not on
// the path.
TEST_F(GameUIPhoneTest, PlacesWhereTheRecordLeavesTheLegOpen)
{
  struct Case {
    const char* name;
    std::string path;
    int point;
    std::int64_t begin, end;
    engine::Vector3 pet;
    int segments;
  };
  // Two rows worked out. Not begun: the plain ratio would be -20 / 20 = -1 and put the pet 400
  // below point 7, so progress is held at 0. Point 9 with path 5,7: the pet goes from (200, 400)
  // towards point 5 at (-100, 0), and halfway is (50, 200).
  const std::vector<Case> cases = {
      {"leg from the last point: at the point, the whole route drawn", "5,7,9", 9, kNow - 5, kNow + 5, {200, 400, 0}, 2},
      {"no length in time, still before its end: at its start", "5,7,9", 5, kNow + 10, kNow + 10, {-100, 0, 0}, 0},
      {"no length in time, at its end: at its end", "5,7,9", 5, kNow, kNow, {200, 0, 0}, 1},
      {"not begun yet: at its start, not behind it", "5,7,9", 7, kNow + 20, kNow + 40, {200, 0, 0}, 1},
      {"a point the route does not name: towards the route's first point", "5,7", 9, kNow - 5, kNow + 5, {50, 200, 0}, 1},
  };
  // The cases share one phone, so each also has to clear away what the case before it drew.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Open(AwayReply(c.path, c.point, c.begin, c.end)));
    EXPECT_NEAR(Pet().x, c.pet.x, 1e-3);
    EXPECT_NEAR(Pet().y, c.pet.y, 1e-3);
    EXPECT_EQ(static_cast<int>(Segments().size()), c.segments);
  }
  // The last point's leg: every segment in full, none shortened to the pet.
  ASSERT_TRUE(Open(AwayReply("5,7,9", 9, kNow - 5, kNow + 5)));
  // The width tells a full segment from a shortened one, which the count in the table above cannot
  // do. At half time a shortened 7 -> 9 would be 200.
  EXPECT_EQ(Segments()[1]->width, 400);
}

TEST_F(GameUIPhoneTest, AnOverLegAsksTheMainCityForARefreshEverySecond)
{
  // The leg ended a second before kNow, so the phone has a reason to ask as soon as it opens.
  ASSERT_TRUE(Open(AwayReply("5,7,9", 7, kNow - 20, kNow - 1)));
  // The phone's own request, then one poll of the main city 0.1 s after each ask.
  const auto polls = [&] { return PostCount("/TravelUpdate.php"); };
  ASSERT_TRUE(RunUntil([&] { return polls() == 2; }, "the main city's poll asked for at once"));
  // Three more seconds bring three more polls on top of the two, which makes 5. The wait allows
  // for the delay of the last one, and the exact comparison after it rules out a faster pace.
  Seconds(3);
  ASSERT_TRUE(RunUntil([&] { return polls() >= 5; }, "a poll for each second the leg is over"));
  EXPECT_EQ(polls(), 5u);
  // Two seconds with the panel closed would bring the count to 7 if the task went on running.
  Phone().ButtonClose();
  Seconds(2);
  EXPECT_EQ(polls(), 5u) << "the task stops with the panel";
}

TEST_F(GameUIPhoneTest, ANewTravelRecordFromTheMainCityMovesThePetOnToTheNextLeg)
{
  ASSERT_TRUE(Open(AwayReply("5,7,9", 5, kNow - 20, kNow - 1)));
  // The over leg keeps the phone asking; from now on the server answers with the next leg too,
  // so a reply that lands after the main city's record cannot bring the ended leg back.
  Reply("/TravelUpdate.php", AwayReply("5,7,9", 7, kNow, kNow + 100));
  // The copy keeps the path and changes just the leg, as a record would that moves the pet on
  // along the same journey. The time fields are ints, hence the casts.
  Travel next = *Phone().travel;
  next.thisPointId = 7;
  next.thisBeginTime = static_cast<int>(kNow);
  next.thisEndTime = static_cast<int>(kNow + 100);
  Phone().travel = next;
  // Storing the record is followed by this call, which works out the ends of the leg anew from it.
  // The phone is not opened again.
  Phone().SetStartEndPos();
  // A little over a second, so that at least one tick has moved the pet on the new leg.
  Seconds(1.1);
  // Only x is checked, because 7 -> 9 is vertical: x is 200 at whatever progress, while y grows by
  // 4 a second.
  EXPECT_EQ(Pet().x, 200);
  // The second segment counts because the pet has left point 7 by now; at the very start of the
  // leg its width would be 0.
  EXPECT_EQ(Segments().size(), 2u);
}

TEST_F(GameUIPhoneTest, DestroyedSegmentsAreMadeAgainForTheNextRoute)
{
  ASSERT_TRUE(Open(AwayReply("5,7,9", 7, kNow - 5, kNow + 5)));
  Phone().DestroyMyLine();
  Frames(1);
  EXPECT_TRUE(Segments().empty());
  // No request is made here. The record still held by the phone is enough to build the segments
  // again.
  Phone().SetStartEndPos();
  EXPECT_EQ(Segments().size(), 2u);
}

TEST_F(GameUIPhoneTest, ARefusalShowsItsMessageAndTheFailuresLeaveThePhoneClosed)
{
  Reply("/TravelUpdate.php", R"({"errCode":9,"errMsg":"Please log in again."})");
  Phone().RefreshData();
  ASSERT_TRUE(RunUntil([] { return ShowMessage::instance()->IsShow(); }, "the refusal's message"));
  EXPECT_EQ(ShowMessage::instance()->descLabe->text, "Please log in again.");
  EXPECT_FALSE(Phone().IsShow());
  // The message is dismissed so that the check at the end of the test speaks for the failed
  // request alone.
  ShowMessage::instance()->ComfirmBtn();

  NoReply("/TravelUpdate.php");
  Phone().RefreshData();
  // A failed request changes nothing on the screen, so the log line is the sign that it has been
  // dealt with.
  ASSERT_TRUE(RunUntil([&] { return log.Contains("/TravelUpdate.php"); }, "the failed request's error line"));
  // Half a second more gives a panel or a message that should not come the time to appear.
  Seconds(0.5);
  EXPECT_FALSE(Phone().IsShow());
  EXPECT_FALSE(ShowMessage::instance()->IsShow()) << "a failed request shows nothing";
}

TEST_F(GameUIPhoneTest, BadTravelDataIsLoggedAndThePhoneStaysUsable)
{
  struct Case {
    const char* name;
    std::string reply;
    // A part of the expected log line, looked for as a substring.
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"not JSON", "<html>", "LoginData"},
      {"a member of the wrong type", LoginReply(R"("inTravel":"1")", R"("travel":{"thisPointId":"seven"})"), "LoginData"},
      {"the pet away without a travel record", LoginReply(R"("inTravel":"1")"), "no travel record"},
      {"a route naming points the table lacks", AwayReply("5,77,9", 77, kNow - 5, kNow + 5), "point 77"},
      {"a route that does not read", AwayReply("5,x,9", 5, kNow - 5, kNow + 5), "does not read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reply("/TravelUpdate.php", c.reply);
    Phone().RefreshData();
    ASSERT_TRUE(RunUntil([&] { return log.Contains(c.logged); }, std::string("the line about ") + c.logged));
    // Some bad replies still open the phone, such as a route with an unknown point, so it is
    // closed before the good reply has to open it.
    Phone().ButtonClose();
    // Usable afterwards: a good reply opens it.
    ASSERT_TRUE(Open(AwayReply("5,7,9", 7, kNow - 50, kNow + 50)));
    // Both segments are back, so nothing of the bad route, such as a segment hidden for an unknown
    // point, carries over into the next one.
    EXPECT_EQ(Segments().size(), 2u);
    Phone().ButtonClose();
  }
  // An unknown point's segments are hidden and the pet starts from home when its leg's start is unknown.
  ASSERT_TRUE(Open(AwayReply("5,77,9", 77, kNow - 5, kNow + 5)));
  // The leg starts at point 77, which has no place on the map, so the home marker stands in for
  // it. Both segments, 5 -> 77 and 77 -> 9, touch that point, which leaves none to draw.
  EXPECT_EQ(Pet(), Phone().fangzi->transform().localPosition);
  EXPECT_TRUE(Segments().empty());
}

TEST_F(GameUIPhoneTest, ALeavingThatTheModelHasNotSeenReplacesTheLoginDataAndAsksForTheRelogin)
{
  // The farm is put into the old login data before the reply arrives. Finding it afterwards shows
  // that replacing the data carries this part over.
  GameUILogin::loginData->farm = {FarmData{3, 2, 100}};
  ASSERT_TRUE(Open(AwayReply("5,7,9", 7, kNow - 5, kNow + 5)));
  // The journey and the account's inTravel come from the reply, unlike the farm, which comes from
  // the data held before.
  ASSERT_TRUE(GameUILogin::loginData->travel);
  EXPECT_EQ(GameUILogin::loginData->account->inTravel, "1");
  ASSERT_EQ(GameUILogin::loginData->farm.size(), 1u) << "the farm of the last login data stays";
  EXPECT_EQ(GameUILogin::loginData->farm[0].id, 3);
  EXPECT_TRUE(GameUIPark::instance()->iShowRelogin);
  ASSERT_TRUE(ShowMessage::instance()->IsShow());
  EXPECT_EQ(ShowMessage::instance()->descLabe->text, "Momo外出旅行了");
}

}  // namespace

namespace {

struct GameUIPhonePinchTest : GameUIPhoneTest {
  engine::TouchInput& Touches() { return engine.Touches(); }
  float Scale() { return Phone().target->transform().localScale.x; }
  // The markers are children of the scaled map, so their own scale has to be 2 divided by the
  // map's for their size on the screen to stay the same.
  float MarkerScale() { return Phone().lumo->transform().localScale.x; }

  // Two fingers `from` pixels apart, the second moving in one step to `to` pixels from the first.
  void PinchFromTo(float from, float to)
  {
    // Both fingers are down for a frame before one moves, so the phone has a starting distance to
    // compare with. Lifting both at the end keeps the next pinch from continuing this one.
    Touches().PointerDown(0, {100, 360});
    Touches().PointerDown(1, {100 + from, 360});
    Frames(1);
    Touches().PointerMove(1, {100 + to, 360});
    Frames(1);
    Touches().PointerUp(0, {100, 360});
    Touches().PointerUp(1, {100 + to, 360});
    Frames(1);
  }
};

TEST_F(GameUIPhonePinchTest, TwoTouchesZoomTheMapWithinItsLimitsAndTheMarkersKeepTheirSize)
{
  ASSERT_TRUE(Open(AwayReply("5,7,9", 7, kNow - 50, kNow + 50)));
  ASSERT_FLOAT_EQ(Scale(), 2);
  // The change of scale is the change of distance divided by 500: (100 - 600) / 500 = -1, so 2
  // becomes 1.
  PinchFromTo(600, 100);
  EXPECT_NEAR(Scale(), 1, 1e-4) << "500 pixels closer: one step of scale down";
  EXPECT_NEAR(MarkerScale(), 2, 1e-4);

  // 350 pixels closer would give 1 - 0.7 = 0.3. The lower limit refuses the whole step instead of
  // stopping at the limit, so the scale stays 1.
  PinchFromTo(600, 250);
  EXPECT_NEAR(Scale(), 1, 1e-4) << "a step to 0.3 is ignored";
  // 300 pixels closer gives 1 - 0.6 = 0.4, which is above the limit.
  PinchFromTo(600, 300);
  EXPECT_NEAR(Scale(), 0.4, 1e-4) << "a step to just above 0.3 is taken";

  // 1500 pixels apart would add 3 and give 3.4. Unlike the lower limit, the upper one cuts the
  // step down to 2.
  PinchFromTo(100, 1600);
  EXPECT_NEAR(Scale(), 2, 1e-4) << "growth stops at 2";
  EXPECT_NEAR(MarkerScale(), 1, 1e-4);
}

TEST_F(GameUIPhonePinchTest, OneTouchNeverZooms)
{
  ASSERT_TRUE(Open(AwayReply("5,7,9", 7, kNow - 50, kNow + 50)));
  Touches().PointerDown(0, {600, 360});
  Frames(1);
  // The finger travels 500 pixels, which would be a full step of scale if it were taken for a
  // pinch.
  Touches().PointerMove(0, {100, 360});
  Frames(1);
  Touches().PointerUp(0, {100, 360});
  Frames(1);
  EXPECT_FLOAT_EQ(Scale(), 2);
}

TEST_F(GameUIPhoneTest, TheMapSpringsSoThatThePetIsInTheMiddleOfItsWindow)
{
  ASSERT_TRUE(Open(AwayReply("5,7,9", 7, kNow - 50, kNow + 50)));
  // The pet walks on while the map springs: 4 units a second, so 12 in the three seconds below.
  // The map aims at the place where the pet was at the opening, so that place is kept here.
  const engine::Vector3 opened = Pet();
  Seconds(3);
  engine::GameObject& scroller = *Phone().target->Parent();
  const engine::Vector3 panel = scroller.transform().localPosition;
  // The panel moves and its clip offset moves the opposite way by the same amount. Their sum is
  // the window's own place, which must not change while the content slides beneath it.
  const engine::Vector2 clip = scroller.GetComponent<engine::UIPanel>()->clipOffset;
  EXPECT_NEAR(panel.x + clip.x, 0, 1e-3) << "the window stays where it was";
  EXPECT_NEAR(panel.y + clip.y, 0, 1e-3);
  // Where the pet was at the opening, on a map scaled by 2, lies at the window's middle.
  EXPECT_NEAR(panel.x + 2 * opened.x, 0, 0.05);
  EXPECT_NEAR(panel.y + 2 * opened.y, 0, 0.05);
}

}  // namespace
