/*
 * Parses login replies from JSON text and checks the player model that is built from them in two
 * steps. FromLogin takes what needs no tables: diamonds, account, cards and farms. InitAfterTable
 * then joins the reply with the item table into the item dictionary, the bag and desk counts, the
 * shop and type lists, and the pet's activity. The model shares the account and the card list with
 * the reply, so a change through one shows in the other. A step that throws must leave the model
 * as it was.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "ItemTables.h"
#include "base/Log.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Services.h"
#include "game/model/LoginData.h"
#include "game/model/ModelError.h"
#include "game/model/PlayerData.h"
#include "support/GameFixture.h"

namespace {

using lumo::test::InstallItemTable;
using lumo::test::ItemRow;

struct PlayerDataTest : ::testing::Test, lumo::test::GameFixture {
  // The lists expected below come from these rows: 7, 9 and 11 have itemshow 1, 9 and 8 have small
  // type 8, and 3 has small type 7.
  PlayerDataTest()
  {
    // Table order differs from key order on purpose: lists follow the table.
    InstallItemTable(ItemRow(7, 4, 1, 30) + ItemRow(5, 1) + ItemRow(9, 8, 1, 50) + ItemRow(3, 7) +
                     ItemRow(8, 8) + ItemRow(11, 0, 1));
  }

  // Both arguments are bare JSON members without braces. The head ends in a comma, so account must
  // hold at least one member, while empty members add nothing. The default account puts the pet at
  // home.
  static LoginData Reply(const std::string& members, const std::string& account = R"("inTravel": "0")")
  {
    const std::string head = R"({"errCode": 0, "account": {"diamond": "120", "session": "sess-4711", )";
    return LoginData::Parse(head + account + "}" + (members.empty() ? "" : ", " + members) + "}");
  }

  // Runs both steps on one reply; the item table must be installed by then.
  static std::shared_ptr<PlayerData> Built(const LoginData& reply)
  {
    auto player = PlayerData::FromLogin(reply);
    player->InitAfterTable(reply);
    return player;
  }
};

TEST_F(PlayerDataTest, InitTakesDiamondsCardsAndAccountFromTheReply)
{
  const LoginData reply = Reply(R"("farm": [{"id": 4, "level": 2}], "postCard": [{"id": 9}])",
                                R"("inTravel": "0", "babyName": "Bo")");
  const auto player = PlayerData::FromLogin(reply);
  EXPECT_EQ(player->resNum.at(GameY::ResType::Diamond), 120);
  EXPECT_EQ(player->resNum.size(), 1U);
  EXPECT_EQ(player->accountData, reply.account) << "the reply's own account";
  EXPECT_EQ(player->mPhotoList, reply.postCard) << "the reply's own card list";
  ASSERT_EQ(player->mFarmDataList.size(), 1U);
  EXPECT_EQ(player->mFarmDataList[0].level, 2);
  EXPECT_EQ(player->accountData->babyName, "Bo");
  EXPECT_TRUE(player->mItemDic.empty()) << "filled only once the tables are loaded";
  EXPECT_EQ(player->lumoState, LumoState::none);
  EXPECT_FALSE(player->isInit);

  // The raw session is logged on purpose, after the reply has been read, so the mask must already
  // know the value.
  base::Log::Info("session sess-4711");
  EXPECT_FALSE(log.Contains("sess-4711")) << "the session is masked in the log";
}

TEST_F(PlayerDataTest, UnnamedPetGetsTheDefaultName)
{
  // The setting must be in place before FromLogin, which fills in the empty name.
  engine::Services::MutableSettings().Override(PlayerData::kDefaultPetNameSetting, "Pip");
  const LoginData reply = Reply("", R"("inTravel": "0", "babyName": "")");
  PlayerData::FromLogin(reply);
  EXPECT_EQ(reply.account->babyName, "Pip") << "named in the login reply's account as well";
}

TEST_F(PlayerDataTest, DefaultNameWithoutTheSettingIsBuiltIn)
{
  EXPECT_EQ(PlayerData::DefaultPetName(), "Lumo");
  EXPECT_TRUE(log.Contains(PlayerData::kDefaultPetNameSetting));
}

TEST_F(PlayerDataTest, DiamondThatIsNotDecimalFailsAndChangesNothing)
{
  // The last value is all digits but too large for a 32-bit int.
  for (const char* diamond : {"", "12a", "1.5", " 3", "99999999999"}) {
    PlayerData player;
    player.resNum[GameY::ResType::Diamond] = 1;
    // Init reads the diamonds from the player's own account: the reply passed below carries a
    // valid 120, and the call still fails. The 1 set above shows whether a failed Init has touched
    // the count.
    player.accountData->diamond = diamond;
    EXPECT_THROW(player.Init(Reply("")), ModelError) << '"' << diamond << '"';
    EXPECT_EQ(player.resNum.at(GameY::ResType::Diamond), 1);
    EXPECT_TRUE(player.mPhotoList->empty());
  }
}

TEST_F(PlayerDataTest, BagAndDeskCountItemsById)
{
  const auto player = Built(Reply(R"("babyBag": {"items": [5, 5, 7]}, "desk": {"items": [9, 3, 9, 9]})"));
  EXPECT_EQ(player->mBagOutDic, (std::map<int, int>{{5, 2}, {7, 1}}));
  EXPECT_EQ(player->mTableDic, (std::map<int, int>{{3, 1}, {9, 3}}));
}

TEST_F(PlayerDataTest, EveryTableItemIsPresentOwnedOrNot)
{
  const auto player = Built(Reply(R"("item": [{"templateId": 9, "count": 2, "notReadCount": 1}])"));
  ASSERT_EQ(player->mItemDic.size(), 6U);
  EXPECT_EQ(player->mItemDic.at(9).count, 2);
  EXPECT_EQ(player->mItemDic.at(9).notReadCount, 1);
  EXPECT_EQ(player->mItemDic.at(7).count, 0) << "not owned, still listed";
  EXPECT_EQ(player->mItemDic.at(7).notReadCount, 0);

  std::vector<int> shop;
  for (const ItemData* item : player->mShopItemList) {
    shop.push_back(item->itemTemplateId);
  }
  // Rows 5, 3 and 8 drop out because their itemshow is 0.
  EXPECT_EQ(shop, (std::vector<int>{7, 9, 11})) << "itemshow 1 in table order, owned or not";
  // The shop list holds pointers into mItemDic, so a new count shows there without a rebuild.
  // Index 1 is item 9, the second shop row of the table.
  player->mItemDic.at(9).count = 5;
  EXPECT_EQ(player->mShopItemList[1]->count, 5) << "the shop shows the model's own item";

  // Item 9 comes before 8 because its row does; sorting by id would give 8, 9.
  EXPECT_EQ(player->mTechanList, (std::vector<int>{9, 8}));
  EXPECT_EQ(player->mZhenpinList, (std::vector<int>{3}));
}

TEST_F(PlayerDataTest, SecondInitAfterTableRebuilds)
{
  auto player = Built(Reply(R"("babyBag": {"items": [5]})"));
  // The bag changes from item 5 to item 7, so an entry left over from the first build would show
  // up in the map.
  const LoginData next = Reply(R"("item": [{"templateId": 5, "count": 1}], "babyBag": {"items": [7]})");
  player->InitAfterTable(next);
  EXPECT_EQ(player->mBagOutDic, (std::map<int, int>{{7, 1}}));
  EXPECT_EQ(player->mItemDic.at(5).count, 1);
  EXPECT_EQ(player->mShopItemList.size(), 3U) << "not appended twice";
  EXPECT_EQ(player->mTechanList.size(), 2U);
}

TEST_F(PlayerDataTest, BadItemListFailsAndLeavesTheModelAsItWas)
{
  // The first reply lists item 5 twice, the second names an id that has no row in the table.
  const std::string bad[] = {
      R"("item": [{"templateId": 5, "count": 1}, {"templateId": 5, "count": 2}])",
      R"("item": [{"templateId": 404, "count": 1}])",
  };
  for (const std::string& members : bad) {
    // The starting model differs from the failing reply in its item and bag data: item 5 has count
    // 4, and the bag holds 7 instead of two 5s. A half-finished rebuild would therefore be
    // noticed. The pet is away, so its state is none before the call.
    auto player = Built(Reply(R"("item": [{"templateId": 5, "count": 4}], "babyBag": {"items": [7]})",
                              R"("inTravel": "1")"));
    EXPECT_THROW(player->InitAfterTable(Reply(members + R"(, "babyBag": {"items": [5, 5]})")), ModelError)
        << members;
    EXPECT_EQ(player->mItemDic.at(5).count, 4);
    EXPECT_EQ(player->mBagOutDic, (std::map<int, int>{{7, 1}}));
    EXPECT_EQ(player->mShopItemList.size(), 3U);
    EXPECT_EQ(player->lumoState, LumoState::none);
  }
}

TEST_F(PlayerDataTest, InitAfterTableNeedsTheItemTable)
{
  // Takes away the table the fixture's constructor installed.
  XmlManager::xmlData.clear();
  PlayerData player;
  // A readable inTravel leaves the missing table as the cause of the failure.
  player.accountData->inTravel = "0";
  EXPECT_THROW(player.InitAfterTable(Reply("")), ModelError);
}

TEST_F(PlayerDataTest, PetIsDrawnAtHomeOnlyAndAnewEachTime)
{
  auto away = Built(Reply("", R"("inTravel": "1")"));
  EXPECT_EQ(away->lumoState, LumoState::none);

  auto home = Built(Reply(""));
  std::set<LumoState> seen;
  // The activity is drawn at random, so the loop has to be long enough to meet all four. With
  // equal chances, 200 draws miss one of them about 4 times in 10^25.
  for (int i = 0; i < 200; ++i) {
    home->InitAfterTable(Reply(""));
    seen.insert(home->lumoState);
  }
  using enum LumoState;
  const std::set<LumoState> activities{chifan, kanshu, xiezi, shoushi};
  // Comparing whole sets also proves that none is not drawn while the pet is at home.
  EXPECT_EQ(seen, activities);

  // The text is neither "0" nor "1", so the position cannot be told, and the activity drawn last
  // must stay.
  home->accountData->inTravel = "yes";
  EXPECT_THROW(home->GetLumoNowPos(), ModelError);
  EXPECT_NE(home->lumoState, LumoState::none) << "unchanged by the failure";
}

TEST_F(PlayerDataTest, ShippedItemTableBuildsEveryItem)
{
  std::ifstream in(std::string(LUMO_SOURCE_DIR) + "/data/tables/itemTemplate.xml", std::ios::binary);
  if (!in) {
    GTEST_SKIP() << "no shipped item table";
  }
  const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto table = std::make_shared<content::DataTable>(content::XmlTableReader::Read("itemTemplate", xml));
  // Replaces the fixture's six rows, and must come before Built, which reads the installed table.
  XmlManager::SetTable(XmlManager::XmlType::itemTemplate, table);
  const auto player = Built(Reply(""));
  // A row that cannot be read would already have thrown in Built. Equal sizes show in addition
  // that no two rows share an id, since the map would keep just one of them.
  EXPECT_EQ(player->mItemDic.size(), table->Size());
}

}  // namespace
