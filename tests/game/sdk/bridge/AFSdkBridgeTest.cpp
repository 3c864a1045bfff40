// The AppsFlyer bridge against the desktop plugin, whose tracker writes every call to the
// analytics log: what each call passes, in which order, and that the dev key stays hidden.
#include "game/sdk/bridge/AFSdkBridge.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/bridge/DesktopPlugin.h"
#include "game/sdk/bridge/AppsFlyerEventName.h"
#include "support/GameFixture.h"
#include "support/TestSupport.h"

namespace {

using QuorSDK::AFSdkBridge;
using QuorSDK::AppsFlyerEventName;

// MapText writes the pairs as one JSON object in the order given, which a sorted map would lose. A
// repeated key keeps its first place and takes its last value: b=1, a=2, b=3 gives b=3 and then
// a=2. Quotes and line breaks are escaped, so a value cannot break the text the tracker receives.
TEST(AFSdkBridgeMapTest, TheMapKeepsItsOrderAndTheLastValueOfARepeatedKey)
{
  const struct {
    AFSdkBridge::Values values;
    const char* text;
  } cases[] = {
      {{}, "{}"},
      {{{"af_revenue", "0.99"}, {"af_currency", "USD"}, {"af_content_id", "7"}},
       R"({"af_revenue":"0.99","af_currency":"USD","af_content_id":"7"})"},
      {{{"b", "1"}, {"a", "2"}, {"b", "3"}}, R"({"b":"3","a":"2"})"},
      {{{"say \"hi\"", "line\nbreak"}}, R"({"say \"hi\"":"line\nbreak"})"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AFSdkBridge::MapText(c.values), c.text);
  }
}

// Reads the tracker's side of each call back from the analytics file, so the tests compare what
// reached the plugin and not what the bridge was asked to do.
class AFSdkBridgeTest : public ::testing::Test, protected lumo::test::GameFixture {
protected:
  // The tracker's calls in the analytics log: {"method", "arg0", ...} attributes each.
  std::vector<nlohmann::json> TrackerCalls() const
  {
    std::vector<nlohmann::json> calls;
    std::istringstream in(lumo::test::ReadFile(AnalyticsFile()));
    // The file holds one JSON record per line. A line that does not parse throws here and fails
    // the test.
    for (std::string line; std::getline(in, line);) {
      const nlohmann::json record = nlohmann::json::parse(line);
      // Other records may share the file, so the name picks out the tracker's own. A record
      // without a name reads as empty text and is passed over instead of throwing.
      if (record.value("name", "") == engine::bridge::DesktopPlugin::kAppsFlyerEvent) {
        calls.push_back(record["attrs"]);
      }
    }
    return calls;
  }
};

// One call to setAppsFlyerKey makes two tracker calls, the launch first and the start second. With
// the debug call before them, three records are expected.
TEST_F(AFSdkBridgeTest, StartingTrackingLaunchesThenStartsWithTheKeyMasked)
{
  const std::string key = "af-dev-key-3b9c1e";
  AFSdkBridge::setIsDebug(true);
  AFSdkBridge::setAppsFlyerKey(key);
  // The bridge hands back the real key. Only what is written to the logs is masked.
  EXPECT_EQ(AFSdkBridge::DevKey(), key);

  const std::vector<nlohmann::json> calls = TrackerCalls();
  // An assertion that ends the test here, because the lines below index the list and would read
  // past its end if a call were absent.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0], (nlohmann::json{{"method", "setDebugLog"}, {"arg0", "true"}}));
  // The launch is given the activity class while the start is given the application class. Both
  // are plain texts in the record, so mixing them up would show only in this comparison.
  EXPECT_EQ(calls[1], (nlohmann::json{{"method", "trackAppLaunch"},
                                      {"arg0", engine::bridge::DesktopPlugin::kActivityClass},
                                      {"arg1", base::Log::kMask}}));
  EXPECT_EQ(calls[2], (nlohmann::json{{"method", "startTracking"},
                                      {"arg0", engine::bridge::DesktopPlugin::kApplicationClass},
                                      {"arg1", base::Log::kMask}}));
  // Searches the whole file and not just the three records, so the key turning up in another
  // record or attribute would fail too.
  EXPECT_EQ(lumo::test::ReadFile(AnalyticsFile()).find(key), std::string::npos);
  EXPECT_FALSE(log.Contains(key));
  // The key is masked inside ordinary text as well: only the key itself is replaced, and the words
  // before it stay.
  EXPECT_EQ(base::Log::Redact("key " + key), std::string("key ") + std::string(base::Log::kMask));
}

// Makes all the calls first and reads the file once, so the index into the records follows the
// order of the calls above. Adding or moving a call here shifts the indexes checked below.
TEST_F(AFSdkBridgeTest, EventsAndReceiptsPassTheirValuesInOrder)
{
  AFSdkBridge::setCustomerUserID("5001_u7");
  AFSdkBridge::trackRichEvent(AppsFlyerEventName::stringAFEventPurchase,
                              {{AppsFlyerEventName::stringAFEventParamRevenue, "0.99"},
                               {AppsFlyerEventName::stringAFEventParamCurrency, "USD"},
                               {AppsFlyerEventName::stringAFEventParamContentId, "7"}});
  // The keys are deliberately out of alphabetical order: z must still come before a in the text
  // the tracker gets.
  const AFSdkBridge::Values extra = {{"z", "1"}, {"a", "2"}};
  AFSdkBridge::validateReceipt("pub", "data", "sig", "0.99", "USD", &extra);
  // Null means no extra values. The tracker's call still has its seventh argument, which then
  // carries kNoMap, so the argument count is the same with and without a map.
  AFSdkBridge::validateReceipt("pub", "data", "sig", "0.99", "USD", nullptr);
  AFSdkBridge::setCurrencyCode("EUR");
  AFSdkBridge::setAppID("com.marlow.pql");
  AFSdkBridge::setGCMProjectNumber("1234");
  // The id comes from the plugin's answer, and asking for it is itself a tracker call. It is
  // therefore the last record, calls[7], although nothing was sent to be tracked.
  EXPECT_EQ(AFSdkBridge::getAppsFlyerId(), engine::bridge::DesktopPlugin::kDefaultAppsFlyerUid);
  // Inert on this platform.
  AFSdkBridge::setIsSandbox(true);
  AFSdkBridge::getConversionData();
  AFSdkBridge::handleOpenUrl("http://127.0.0.1/", "app", "");

  const std::string activity(engine::bridge::DesktopPlugin::kActivityClass);
  const std::vector<nlohmann::json> calls = TrackerCalls();
  // Eleven bridge calls were made and the three inert ones must leave no trace, which gives eight
  // records.
  ASSERT_EQ(calls.size(), 8u);
  EXPECT_EQ(calls[0], (nlohmann::json{{"method", "setAppUserId"}, {"arg0", "5001_u7"}}));
  EXPECT_EQ(calls[1],
            (nlohmann::json{{"method", "trackEvent"},
                            {"arg0", activity},
                            {"arg1", "af_purchase"},
                            {"arg2", R"({"af_revenue":"0.99","af_currency":"USD","af_content_id":"7"})"}}));
  // The signature goes before the purchase data.
  const auto receipt = [&](const std::string& map) {
    // The bridge was called with "data" before "sig", yet arg2 is "sig" and arg3 is "data". Both
    // are texts, so the compiler would not notice a swap; the comparison with this record does.
    return nlohmann::json{{"method", "validateAndTrackInAppPurchase"},
                          {"arg0", activity},
                          {"arg1", "pub"},
                          {"arg2", "sig"},
                          {"arg3", "data"},
                          {"arg4", "0.99"},
                          {"arg5", "USD"},
                          {"arg6", map}};
  };
  EXPECT_EQ(calls[2], receipt(R"({"z":"1","a":"2"})"));
  EXPECT_EQ(calls[3], receipt(AFSdkBridge::kNoMap));
  EXPECT_EQ(calls[4], (nlohmann::json{{"method", "setCurrencyCode"}, {"arg0", "EUR"}}));
  EXPECT_EQ(calls[5], (nlohmann::json{{"method", "setAppId"}, {"arg0", "com.marlow.pql"}}));
  EXPECT_EQ(calls[6], (nlohmann::json{{"method", "setGCMProjectNumber"}, {"arg0", "1234"}}));
  EXPECT_EQ(calls[7], (nlohmann::json{{"method", "getAppsFlyerUID"}, {"arg0", activity}}));
}

// A repeated or mistyped name would merge two reports on the tracker's side.
TEST(AppsFlyerEventNameTest, EveryNameIsDistinctAndInTheTrackersForm)
{
  using N = AppsFlyerEventName;
  // These lists are written by hand. A name added to the class is checked only once it is added
  // here, and the count below must then be raised with it.
  const std::vector<std::string> events = {N::AFEventLevelAchieved,
                                           N::stringAFEventAddPaymentInfo,
                                           N::stringAFEventAddToCart,
                                           N::stringAFEventAddToWishlist,
                                           N::stringAFEventCompleteRegistration,
                                           N::stringAFEventTutorial_completion,
                                           N::stringAFEventInitiatedCheckout,
                                           N::stringAFEventPurchase,
                                           N::stringAFEventRate,
                                           N::stringAFEventSearch,
                                           N::stringAFEventSpentCredits,
                                           N::stringAFEventAchievementUnlocked,
                                           N::stringAFEventContentView,
                                           N::stringAFEventListView,
                                           N::stringAFEventTravelBooking,
                                           N::stringAFEventShare,
                                           N::stringAFEventInvite,
                                           N::stringAFEventLogin,
                                           N::stringAFEventReEngage,
                                           N::stringAFEventUpdate,
                                           N::stringAFEventOpenedFromPushNotification,
                                           N::stringAFEventLocation};
  const std::vector<std::string> parameters = {N::stringAFEventParamLevel,
                                               N::stringAFEventParamScore,
                                               N::stringAFEventParamSuccess,
                                               N::stringAFEventParamPrice,
                                               N::stringAFEventParamContentType,
                                               N::stringAFEventParamContentId,
                                               N::stringAFEventParamContentList,
                                               N::stringAFEventParamCurrency,
                                               N::stringAFEventParamQuantity,
                                               N::stringAFEventParamRegistrationMethod,
                                               N::stringAFEventParamPaymentInfoAvailable,
                                               N::stringAFEventParamMaxRatingValue,
                                               N::stringAFEventParamRatingValue,
                                               N::stringAFEventParamSearchString,
                                               N::stringAFEventParamDateA,
                                               N::stringAFEventParamDateB,
                                               N::stringAFEventParamDestinationA,
                                               N::stringAFEventParamDestinationB,
                                               N::stringAFEventParamDescription,
                                               N::stringAFEventParamClass,
                                               N::stringAFEventParamEventStart,
                                               N::stringAFEventParamEventEnd,
                                               N::stringAFEventParamLat,
                                               N::stringAFEventParamLong,
                                               N::stringAFEventParamCustomerUserId,
                                               N::stringAFEventParamValidated,
                                               N::stringAFEventParamRevenue,
                                               N::stringAFEventParamReceiptId,
                                               N::stringAFEventParam1,
                                               N::stringAFEventParam2,
                                               N::stringAFEventParam3,
                                               N::stringAFEventParam4,
                                               N::stringAFEventParam5,
                                               N::stringAFEventParam6,
                                               N::stringAFEventParam7,
                                               N::stringAFEventParam8,
                                               N::stringAFEventParam9,
                                               N::stringAFEventParam10};
  // The counts catch an entry lost from the lists above. They do not notice a new constant that
  // was left out of the lists.
  EXPECT_EQ(events.size(), 22u);
  EXPECT_EQ(parameters.size(), 38u);
  // One set serves both lists, so an event that shares its text with a parameter fails just as two
  // equal events do. It holds std::string values, so texts are compared and not pointers.
  std::set<std::string> seen;
  for (const std::vector<std::string>* names : {&events, &parameters}) {
    for (const std::string& name : *names) {
      // The second part of insert's result is false when the text was already in the set.
      EXPECT_TRUE(seen.insert(name).second) << "repeated: " << name;
      // Looks for the first character outside lower-case letters, digits and the underscore; npos
      // means there is none. An empty name would pass this check, but the prefix check below stops
      // it.
      const bool lowerSnake =
          name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos;
      EXPECT_TRUE(lowerSnake) << name;
      // A backward search that starts at position 0 can match only at the very start, so a result
      // of 0 means the name begins with the prefix. The content list is the one name expected to
      // begin with "ad_"; the others begin with "af_".
      EXPECT_EQ(name.rfind(name == N::stringAFEventParamContentList ? "ad_" : "af_", 0), 0u) << name;
    }
  }
  // The form checks above would accept a wrong but well-formed name, so two texts are pinned
  // exactly.
  EXPECT_EQ(std::string(N::stringAFEventParam10), "af_param_10");
  EXPECT_EQ(std::string(N::stringAFEventLocation), "af_location_coordinates");
}

}  // namespace
