/*
 * Exercises the login history and start fields held by the QuorSDKData singleton, together with
 * the preference text and the key file behind them. Most tests write accounts through WriteHistory
 * and read the stored text back through ReadHistory, sometimes after ResetInstance so that only
 * saved state can answer. Others plant hand-written JSON with SetAccountInfo to reach inputs that
 * a save would not produce. The singleton outlives a single test, so the fixture drops it before
 * and after each one, while GameFixture supplies the directory and the log that are inspected.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "engine/core/Services.h"
#include "engine/io/PreferenceStore.h"
#include "game/sdk/store/AccountInfo.h"
#include "game/sdk/store/QuorPlayerPref.h"
#include "game/sdk/store/QuorSDKData.h"
#include "game/sdk/store/QuorSecretBox.h"
#include "support/GameFixture.h"

namespace {

using namespace std::chrono;
using QuorSDK::AccountInfo;
using QuorSDK::QuorPlayerPref;
using QuorSDK::QuorSDKData;
using QuorSDK::QuorSecretBox;

class QuorSDKDataTest : public ::testing::Test, public lumo::test::GameFixture {
protected:
  // Bases are built before this body and destroyed after the destructor's body, so both resets run
  // while the GameFixture part is still whole.
  QuorSDKDataTest() { QuorSDKData::ResetInstance(); }
  ~QuorSDKDataTest() override { QuorSDKData::ResetInstance(); }

  // Asks for the instance at each call instead of keeping a reference, because several tests call
  // ResetInstance halfway through.
  static QuorSDKData& Data() { return QuorSDKData::Instance(); }

  // Keeps the order of the list, newest first, so one comparison checks membership, count and
  // order together.
  static std::vector<std::string> Ids()
  {
    std::vector<std::string> ids;
    for (const AccountInfo& info : Data().mRecentAccountInfoList) {
      ids.push_back(info.accountId);
    }
    return ids;
  }

  // Everything the preference store has on disk, journal included.
  std::string StoredBytes() const
  {
    std::string bytes;
    // SQLite can hold recent changes in a side file before they reach the main one, and which side
    // file exists depends on its journal mode. Scanning the main file alone could miss a password,
    // so each name is read if present.
    for (const char* name : {"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-journal"}) {
      if (std::filesystem::exists(dir / "data" / name)) {
        bytes += lumo::test::ReadFile(dir / "data" / name);
      }
    }
    return bytes;
  }
};

TEST_F(QuorSDKDataTest, KeepsTheFiveNewestAccountsAndMovesAReturningOneToTheFront)
{
  // Each write goes to the front and the list holds five, so the sixth write pushes out account 1.
  for (int i = 1; i <= 6; ++i) {
    Data().WriteHistory(
        AccountInfo(std::to_string(i), "player" + std::to_string(i), "pw-" + std::to_string(i), true, false));
  }
  EXPECT_EQ(Ids(), (std::vector<std::string>{"6", "5", "4", "3", "2"}));

  AccountInfo again("3", "renamed", "pw-new", true, false);
  // The constructor stamps the current date, so an old date set by hand lets the later check tell
  // a stored date from one made anew on reading.
  again.time = "2020/1/1";
  Data().WriteHistory(again);
  EXPECT_EQ(Ids(), (std::vector<std::string>{"3", "6", "5", "4", "2"}));
  EXPECT_EQ(Data().mRecentAccountInfoList.front().accountName, "renamed");

  // What was saved reads back the same, passwords opened again.
  QuorSDKData::ResetInstance();
  Data().ReadHistory(QuorPlayerPref::GetAccountInfo());
  EXPECT_EQ(Ids(), (std::vector<std::string>{"3", "6", "5", "4", "2"}));
  EXPECT_EQ(Data().mRecentAccountInfoList[0].pwd, "pw-new");
  EXPECT_EQ(Data().mRecentAccountInfoList[0].time, "2020/1/1");
  // Account 6 was not touched when account 3 came back, so this shows that saving the list again
  // keeps the other passwords too.
  EXPECT_EQ(Data().mRecentAccountInfoList[1].pwd, "pw-6");
}

TEST_F(QuorSDKDataTest, NoStoredFileHoldsAPasswordInTheClear)
{
  // Dashes, spaces and multi-byte UTF-8 each have to survive sealing and opening, and each would
  // be found as raw bytes if it leaked.
  const std::vector<std::string> passwords = {"Correct-Horse-77", "zz9 plural z alpha", "密码口令一二三"};
  for (std::size_t i = 0; i < passwords.size(); ++i) {
    Data().WriteHistory(
        AccountInfo("id" + std::to_string(i), "name" + std::to_string(i), passwords[i], true, false));
  }
  // StoredBytes looks at files, so the preferences have to be saved before the scan.
  engine::Services::Preferences().Save();

  const std::string stored = QuorPlayerPref::GetAccountInfo();
  // The ordered variant keeps members as they stand in the text. Plain nlohmann::json sorts them,
  // and accountId would then come before accountName whatever the stored order was.
  const nlohmann::ordered_json history = nlohmann::ordered_json::parse(stored);
  ASSERT_EQ(history.size(), 3u);
  EXPECT_EQ(history[0].begin().key(), "accountName") << "members keep their order";
  for (const auto& entry : history) {
    EXPECT_TRUE(QuorSecretBox::IsSealed(entry.at("pwd").get<std::string>())) << entry.dump();
  }
  const std::string onDisk = StoredBytes();
  // Guards the absence checks below, which an empty or missing file would pass as well.
  ASSERT_NE(onDisk.find("name1"), std::string::npos) << "the scan reads the store's real bytes";
  for (const std::string& password : passwords) {
    EXPECT_EQ(onDisk.find(password), std::string::npos) << password;
    EXPECT_EQ(stored.find(password), std::string::npos) << password;
  }
  for (const std::string& line : log.Lines()) {
    for (const std::string& password : passwords) {
      EXPECT_EQ(line.find(password), std::string::npos) << line;
    }
  }

  // The same password sealed twice never gives the same text (a fresh nonce each time).
  const QuorSecretBox box = QuorSecretBox::ForPersistentData();
  const std::string once = box.Seal(passwords[0]);
  const std::string twice = box.Seal(passwords[0]);
  EXPECT_NE(once, twice);
  EXPECT_EQ(box.Open(once), passwords[0]);
  EXPECT_EQ(box.Open(twice), passwords[0]);
  std::string tampered = once;
  // Changes one character in the middle and keeps the length: an 'A' becomes 'B', anything else
  // becomes 'A', so the text is sure to differ. Open must then answer nullopt and not some altered
  // password.
  tampered[tampered.size() / 2] = tampered[tampered.size() / 2] == 'A' ? 'B' : 'A';
  EXPECT_EQ(box.Open(tampered), std::nullopt);

  const std::filesystem::path keyFile = dir / "data" / QuorSecretBox::kKeyFileName;
  struct stat info {};
  ASSERT_EQ(::stat(keyFile.c_str(), &info), 0);
  // The mask drops the file type bits of st_mode, leaving the permissions: read and write for the
  // owner, nothing for group or others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(std::filesystem::file_size(keyFile), 32u);
}

TEST_F(QuorSDKDataTest, APlainPasswordOfAnOlderEntryIsAcceptedAndSealedAtTheNextSave)
{
  // Both pwd values are unsealed text, which ReadHistory takes as it stands.
  QuorPlayerPref::SetAccountInfo(
      R"([{"accountName":"kim","pwd":"old-plain-pw","timestamp":0,"isBind":true,"accountId":"7","time":"2024/5/1","isFacebookLogin":false},)"
      R"({"accountName":"GUEST8","pwd":"0000","timestamp":0,"isBind":false,"accountId":"8","time":"2024/5/2","isFacebookLogin":false}])");
  Data().ReadHistory(QuorPlayerPref::GetAccountInfo());
  ASSERT_EQ(Ids(), (std::vector<std::string>{"7", "8"}));
  EXPECT_EQ(Data().mRecentAccountInfoList[0].pwd, "old-plain-pw");
  EXPECT_FALSE(Data().mRecentAccountInfoList[1].isBind);

  // Saving account 9 writes the whole list, so the plain password of account 7 is sealed along the
  // way. Account 9 takes the front and 7 moves from index 0 to 1, where the last check looks for
  // it.
  Data().WriteHistory(AccountInfo("9", "lee", "new-pw", true, false));
  EXPECT_EQ(QuorPlayerPref::GetAccountInfo().find("old-plain-pw"), std::string::npos);
  QuorSDKData::ResetInstance();
  Data().ReadHistory(QuorPlayerPref::GetAccountInfo());
  EXPECT_EQ(Data().mRecentAccountInfoList[1].pwd, "old-plain-pw");
}

TEST_F(QuorSDKDataTest, TheKeyFileIsMadeOwnerOnlyAndADamagedOneIsReplaced)
{
  const std::filesystem::path keyFile = dir / "data" / QuorSecretBox::kKeyFileName;
  // A fatal ASSERT returns without a value and so does not fit a lambda that answers one. If stat
  // fails, the zeroed struct gives mode 0, and the callers' comparison with 0600 fails as well.
  const auto mode = [&] {
    struct stat info {};
    EXPECT_EQ(::stat(keyFile.c_str(), &info), 0);
    return info.st_mode & 0777;
  };
  Data().WriteHistory(AccountInfo("1", "kim", "first-pw-1", true, false));
  // Widens the file to 0644. The following ReadHistory needs the key to open the password, and
  // brings the mode back to 0600 on the way.
  std::filesystem::permissions(keyFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                            std::filesystem::perms::group_read | std::filesystem::perms::others_read);
  Data().ReadHistory(QuorPlayerPref::GetAccountInfo());
  EXPECT_EQ(mode(), 0600u);
  EXPECT_EQ(Data().mRecentAccountInfoList.at(0).pwd, "first-pw-1") << "the same key, only its mode mended";

  // Five bytes stand where a 32-byte key belongs. The next save sets the damaged file aside under
  // the .corrupt name and makes a new key.
  lumo::test::WriteFile(keyFile, "short");
  // The order matters: account 1 was read while its key was still good, so its password is in
  // memory in the clear. This save can therefore seal it again under the new key, although the old
  // key is gone.
  Data().WriteHistory(AccountInfo("2", "lee", "second-pw-2", true, false));
  EXPECT_TRUE(std::filesystem::exists(keyFile.string() + ".corrupt"));
  EXPECT_EQ(std::filesystem::file_size(keyFile), 32u);
  EXPECT_EQ(mode(), 0600u);
  Data().ReadHistory(QuorPlayerPref::GetAccountInfo());
  EXPECT_EQ(Data().mRecentAccountInfoList.at(0).pwd, "second-pw-2");
  EXPECT_EQ(Data().mRecentAccountInfoList.at(1).pwd, "first-pw-1") << "resealed under the new key at the save";
}

TEST_F(QuorSDKDataTest, APasswordSealedUnderALostKeyReadsAsEmpty)
{
  Data().WriteHistory(AccountInfo("1", "kim", "secret-pw-1", true, false));
  // There is no ResetInstance after the removal, so the empty password also shows that the key
  // used for the write is not kept in memory. The entry itself still loads with its id; only the
  // password is lost.
  std::filesystem::remove(dir / "data" / QuorSecretBox::kKeyFileName);
  Data().ReadHistory(QuorPlayerPref::GetAccountInfo());
  ASSERT_EQ(Ids(), (std::vector<std::string>{"1"}));
  EXPECT_EQ(Data().mRecentAccountInfoList[0].pwd, "");
  EXPECT_TRUE(log.Contains("cannot be opened"));
}

TEST_F(QuorSDKDataTest, AHistoryThatIsNoListReadsAsEmptyAndIsLeftUntilTheNextSave)
{
  // The first text does not parse at all. The other two are valid JSON, an object and a string
  // that merely looks like a list, so the kind of value has to be checked as well as the syntax.
  for (const std::string text : {"not json", "{}", "\"[]\""}) {
    SCOPED_TRACE(text);
    // Puts an account in memory first, so an empty list afterwards proves that a failed read
    // clears what was there.
    Data().WriteHistory(AccountInfo("1", "kim", "pw", true, false));
    QuorPlayerPref::SetAccountInfo(text);
    Data().ReadHistory(QuorPlayerPref::GetAccountInfo());
    EXPECT_TRUE(Data().mRecentAccountInfoList.empty());
    EXPECT_EQ(QuorPlayerPref::GetAccountInfo(), text);
    EXPECT_TRUE(log.Contains("read history account Error!,Clear!"));
  }
  // The next login replaces the unusable text. Account 1 does not come back, since the failed read
  // had already emptied the list.
  Data().WriteHistory(AccountInfo("2", "lee", "pw", true, false));
  Data().ReadHistory(QuorPlayerPref::GetAccountInfo());
  EXPECT_EQ(Ids(), (std::vector<std::string>{"2"}));
}

TEST_F(QuorSDKDataTest, AnEntryThatCannotBeReadIsSkippedAndKeptWhileTheOthersLoadAndSave)
{
  // Two good accounts with sealed passwords around one entry that this client cannot read.
  Data().WriteHistory(AccountInfo("2", "lee", "lee-pw-2", true, false));
  Data().WriteHistory(AccountInfo("1", "kim", "kim-pw-1", true, false));
  // Plain json sorts members on both sides, so comparing an entry with its saved form below does
  // not depend on member order.
  const nlohmann::json stored = nlohmann::json::parse(QuorPlayerPref::GetAccountInfo());
  struct Case {
    const char* why;
    nlohmann::json entry;
  };
  // Apart from the first two, the cases are complete entries with a single member of the wrong
  // kind: a number 1 is not taken for a flag, nor the text "0" for a number.
  const std::vector<Case> cases = {
      {"not an object", 1},
      {"no account id", {{"accountName", "ann"}, {"pwd", "x"}}},
      {"a number where a flag belongs",
       {{"accountName", "ann"}, {"pwd", "x"}, {"timestamp", 0}, {"isBind", 1}, {"accountId", "3"},
        {"time", "2024/5/1"}, {"isFacebookLogin", false}}},
      {"a text where the number belongs",
       {{"accountName", "ann"}, {"pwd", "x"}, {"timestamp", "0"}, {"isBind", true}, {"accountId", "3"},
        {"time", "2024/5/1"}, {"isFacebookLogin", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The unreadable entry sits at index 1, between the good ones. The log message counts from
    // zero, hence "entry 1", and account 2 behind it must still load.
    nlohmann::json text = nlohmann::json::array({stored[0], c.entry, stored[1]});
    QuorPlayerPref::SetAccountInfo(text.dump());
    QuorSDKData::ResetInstance();
    Data().ReadHistory(QuorPlayerPref::GetAccountInfo());
    ASSERT_EQ(Ids(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Data().mRecentAccountInfoList[1].pwd, "lee-pw-2");
    EXPECT_TRUE(log.Contains("history entry 1 skipped"));

    // A login saves the list: the entry not understood is written back as it was.
    Data().WriteHistory(AccountInfo("4", "mo", "mo-pw-4", true, false));
    const nlohmann::json saved = nlohmann::json::parse(QuorPlayerPref::GetAccountInfo());
    // The save writes the understood accounts first, here 4, 1 and 2, and the unread entry after
    // them. It moves from index 1 to index 3 but keeps its content.
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_EQ(saved[3], c.entry);
    QuorSDKData::ResetInstance();
    Data().ReadHistory(QuorPlayerPref::GetAccountInfo());
    EXPECT_EQ(Ids(), (std::vector<std::string>{"4", "1", "2"}));
    EXPECT_EQ(Data().mRecentAccountInfoList[2].pwd, "lee-pw-2") << "another account's password is kept";
  }
}

TEST_F(QuorSDKDataTest, AnEntryWithoutItsLesserMembersLoadsWithDefaults)
{
  // A missing member takes its default, whereas one that is present with the wrong kind makes the
  // entire entry unreadable, as the cases above show.
  QuorPlayerPref::SetAccountInfo(R"([{"accountName":"kim","accountId":"7"}])");
  Data().ReadHistory(QuorPlayerPref::GetAccountInfo());
  ASSERT_EQ(Ids(), (std::vector<std::string>{"7"}));
  const AccountInfo& entry = Data().mRecentAccountInfoList[0];
  EXPECT_EQ(entry.pwd, "");
  EXPECT_FALSE(entry.isBind);
  EXPECT_FALSE(entry.isFacebookLogin);
  EXPECT_FALSE(entry.IsNeedBind()) << "no creation date: no reminder";
}

TEST_F(QuorSDKDataTest, LoggingInOrDeletingAnAccountReplacesItsUnreadEntryToo)
{
  // The text "yes" is no flag, so account 7 is not loaded, yet its accountId can still be read.
  // That id is what lets a login or a deletion find the unread entry; without the match, the save
  // below would hold three entries, two of them for account 7.
  const std::string stored =
      R"([{"accountName":"kim","accountId":"7","isBind":"yes"},{"accountName":"lee","accountId":"8"}])";
  QuorPlayerPref::SetAccountInfo(stored);
  Data().ReadHistory(QuorPlayerPref::GetAccountInfo());
  ASSERT_EQ(Ids(), (std::vector<std::string>{"8"}));
  Data().WriteHistory(AccountInfo("7", "kim", "kim-pw", true, false));
  const nlohmann::json saved = nlohmann::json::parse(QuorPlayerPref::GetAccountInfo());
  ASSERT_EQ(saved.size(), 2u) << "the fresh entry of account 7 stands for its old one";
  EXPECT_EQ(saved[0]["accountId"], "7");
  EXPECT_EQ(saved[0]["isBind"], true);

  // The first half has saved over the text, so it is planted again for the deletion.
  QuorPlayerPref::SetAccountInfo(stored);
  Data().ReadHistory(QuorPlayerPref::GetAccountInfo());
  // The id alone picks the account, so the other fields can stay empty. Account 7 is not in the
  // loaded list, but its unread entry goes, which leaves account 8.
  Data().DeleteHistory(AccountInfo("7", "", "", false, false));
  EXPECT_EQ(nlohmann::json::parse(QuorPlayerPref::GetAccountInfo()).size(), 1u);
}

TEST_F(QuorSDKDataTest, DeletingAnAccountThatIsNotStoredChangesNothingOnDisk)
{
  Data().WriteHistory(AccountInfo("1", "kim", "pw", true, false));
  Data().WriteHistory(AccountInfo("2", "lee", "pw", true, true));
  // Sealing gives a different text each time, so even saving the same list again would change this
  // string. Equality below therefore shows that nothing was saved.
  const std::string before = QuorPlayerPref::GetAccountInfo();

  Data().DeleteHistory(AccountInfo("3", "nobody", "", false, false));
  EXPECT_TRUE(log.Contains("remove failed"));
  EXPECT_EQ(QuorPlayerPref::GetAccountInfo(), before);

  // Account 2 was written with the Facebook flag and account 1 without it, so deleting account 2
  // turns the answer around.
  EXPECT_TRUE(Data().IsFBLogin());
  Data().DeleteHistory(AccountInfo("2", "", "", false, false));
  EXPECT_EQ(Ids(), (std::vector<std::string>{"1"}));
  EXPECT_FALSE(Data().IsFBLogin());
  // Reading the stored text again shows that the deletion was saved and not only made in memory.
  Data().ReadHistory(QuorPlayerPref::GetAccountInfo());
  EXPECT_EQ(Ids(), (std::vector<std::string>{"1"}));
  Data().DeleteHistory(AccountInfo("1", "", "", false, false));
  EXPECT_FALSE(Data().IsFBLogin()) << "an empty history logs in without Facebook";
}

TEST_F(QuorSDKDataTest, TheBindReminderComesOnTheThirdSeventhFifteenthAndThirtiethDay)
{
  const year_month_day stored = 2026y / March / 10d;
  AccountInfo guest("5", "GUEST5", "0000", false, false);
  guest.time = AccountInfo::ShortDate(stored);
  // Going through sys_days adds whole days across month ends: 10 March plus 30 days is 9 April
  // 2026. The range runs past day 30 to show that no reminder follows up to day 40.
  for (int days = 0; days <= 40; ++days) {
    const bool expected = days == 3 || days == 7 || days == 15 || days == 30;
    EXPECT_EQ(guest.IsNeedBind(year_month_day(sys_days(stored) + std::chrono::days(days))), expected) << days;
  }
  // Whole days count across the turn of the year.
  guest.time = "2025/12/30";
  // From 30 December to 2 January is three days, a reminder day; 3 January is the fourth and is
  // not.
  EXPECT_TRUE(guest.IsNeedBind(2026y / January / 2d));
  EXPECT_FALSE(guest.IsNeedBind(2026y / January / 3d));

  // These are asked about the same day that gave a reminder just above, so false can only come
  // from the date text. The last one would be exactly three days earlier if its two-digit year
  // were taken as 2025, so it must be refused.
  for (const char* unreadable : {"", "yesterday", "2026/13/40", "2026/3", "12/30/25"}) {
    guest.time = unreadable;
    EXPECT_FALSE(guest.IsNeedBind(2026y / January / 2d)) << unreadable;
  }
  // Read as 7 March this is three days before the date asked about. Read as 3 July it would lie
  // after it.
  guest.time = "3/7/2026";
  EXPECT_TRUE(guest.IsNeedBind(2026y / March / 10d)) << "month/day/year from older devices";

  const AccountInfo fresh("6", "GUEST6", "0000", false, false);
  // The constructor stamps the current date, and day 0 brings no reminder.
  EXPECT_EQ(AccountInfo::ParseShortDate(fresh.time), AccountInfo::Today());
  EXPECT_FALSE(fresh.IsNeedBind());
}

TEST_F(QuorSDKDataTest, InitReplySetsTheStartFieldsAndAlwaysLoadsTheHistory)
{
  Data().WriteHistory(AccountInfo("1", "kim", "pw", true, false));
  // Empties the list in memory, so the ids checked after OnInit can only come from the history it
  // loads.
  QuorSDKData::ResetInstance();

  // The reply is complete except for its error code, so the fields that stay unset show that code
  // 5 is enough to ignore them all.
  Data().OnInit(R"({"errCode":5,"errMsg":"no","appFlyer":{"tAppFlyerKey":"af-key-1234","tAppFlyerId":"id"},)"
                R"("bugReportUrl":"b","tUpdateUrl":"u","tIsForceUpdate":"1","tIsNeedUpdate":1,)"
                R"("tUpdateTitle":"t","tUpdateDesc":"d","tPacketInfo":"p"})");
  EXPECT_FALSE(Data().IsUseAppsFlyer());
  EXPECT_EQ(Data().tUpdateUrl, "");
  EXPECT_FALSE(Data().tIsForceUpdate);
  EXPECT_EQ(Ids(), (std::vector<std::string>{"1"}));

  // The same members with code 0 are taken over. One flag comes as the text "1" and the other as
  // the number 1, and both must read as true.
  Data().OnInit(R"({"errCode":0,"appFlyer":{"tAppFlyerKey":"af-key-1234","tAppFlyerId":"id"},)"
                R"("bugReportUrl":"b","tUpdateUrl":"u","tIsForceUpdate":"1","tIsNeedUpdate":1,)"
                R"("tUpdateTitle":"t","tUpdateDesc":"d","tPacketInfo":"p"})");
  EXPECT_TRUE(Data().IsUseAppsFlyer());
  EXPECT_EQ(Data().appsflyerId, "id");
  EXPECT_EQ(Data().bugReportUrl, "b");
  EXPECT_EQ(Data().tUpdateUrl, "u");
  EXPECT_TRUE(Data().tIsForceUpdate);
  EXPECT_TRUE(Data().tIsNeedUpdate) << "a number 1 reads as the text 1";
  EXPECT_EQ(Data().tUpdateDesc, "d");
  EXPECT_EQ(Data().tPacketInfo, "p");
  EXPECT_FALSE(log.Contains("af-key-1234"));
}

TEST_F(QuorSDKDataTest, AFailingInitMemberKeepsWhatWasSetBeforeIt)
{
  // The number 7 is no text, so reading stops at tUpdateUrl. The members before it keep their new
  // values, and the failure is logged as an error.
  Data().OnInit(R"({"errCode":0,"appFlyer":{"tAppFlyerKey":"","tAppFlyerId":"id-2"},"bugReportUrl":"b2",)"
                R"("tUpdateUrl":7})");
  EXPECT_EQ(Data().appsflyerId, "id-2");
  EXPECT_EQ(Data().bugReportUrl, "b2");
  EXPECT_EQ(Data().tUpdateUrl, "");
  EXPECT_FALSE(log.Errors().empty());

  // An error page in place of JSON must not throw out of OnInit. No history was stored in this
  // test, so the list is empty.
  Data().OnInit("<html>502</html>");
  EXPECT_TRUE(Data().mRecentAccountInfoList.empty());
}

TEST_F(QuorSDKDataTest, PageAddressesRunOnFromTheServerAddress)
{
  QuorSDKData::SetLoginUrl("http://127.0.0.1:9/sdk/");
  EXPECT_EQ(QuorSDKData::GetLoginURL(), "http://127.0.0.1:9/sdk/Login.php");
  EXPECT_EQ(QuorSDKData::GetFiveStarOpenURL(), "http://127.0.0.1:9/sdk/FiveStarOpen.php");
  // Base and page name are joined without a separator, so the closing slash belongs to the base:
  // "sdk" and "Bind.php" run together as "sdkBind.php".
  QuorSDKData::SetLoginUrl("http://127.0.0.1:9/sdk");
  EXPECT_EQ(QuorSDKData::GetBindURL(), "http://127.0.0.1:9/sdkBind.php");
}

}  // namespace
