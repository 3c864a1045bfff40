/*
 * Builds the player model from a login reply and supplies the common request fields. FromLogin
 * takes over account and farm and calls Init; once the item table is loaded, InitAfterTable adds
 * items, containers, shop and collection lists and the pet's activity. Both steps finish whatever
 * can throw ModelError before they assign members. The account object is shared with the reply, so
 * changes to it show there too.
 */
#include "game/model/PlayerData.h"

#include <optional>
#include <random>
#include <stdexcept>
#include <utility>

#include "base/Log.h"
#include "content_formats/DataTable.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Services.h"
#include "game/content/XmlManager.h"
#include "game/model/ModelError.h"
#include "game/net/NetData.h"

namespace {

constexpr std::string_view kFallbackPetName = "Lumo";

std::mt19937& Random()
{
  // Seeded once, on the first call; later calls continue the same sequence.
  static std::mt19937 random{std::random_device{}()};
  return random;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> PlayerData::CommonParameters()
{
  if (!NetData::playerData || !NetData::playerData->accountData) {
    throw std::logic_error("a request with the common fields needs a logged-in player");
  }
  const AccountData& account = *NetData::playerData->accountData;
  return {{"accountId", account.id},
          {"session", account.session},
          {"tLanguageEnum", std::to_string(static_cast<int>(XmlManager::GetSystemLanguage()))}};
}

std::shared_ptr<PlayerData> PlayerData::FromLogin(const LoginData& reply)
{
  auto player = std::make_shared<PlayerData>();
  player->accountData = reply.account;
  player->mFarmDataList = reply.farm;
  player->Init(reply);
  return player;
}

void PlayerData::Init(const LoginData& reply)
{
  // Parsed before any member changes: a diamond text such as "12x" throws here and leaves the
  // model as it was.
  const int diamond = ModelError::ReadDecimal(accountData->diamond, "the account's diamond");
  std::string babyName = accountData->babyName.empty() ? DefaultPetName() : accountData->babyName;
  // The session goes out with every request: keep it out of every log line from here on.
  base::Log::AddSecret(accountData->session);
  // Replaces the whole map, so counters of other kinds are dropped.
  resNum = {{GameY::ResType::Diamond, diamond}};
  mPhotoList = reply.postCard;
  // Goes into the account object shared with the reply, which therefore sees a default name too.
  accountData->babyName = std::move(babyName);
}

void PlayerData::InitAfterTable(const LoginData& reply)
{
  const content::DataTable* table = XmlManager::GetTable(XmlManager::XmlType::itemTemplate);
  if (table == nullptr) {
    throw ModelError("the item table is not loaded");
  }
  // NowPos can throw on a bad inTravel, so it runs before anything is assigned.
  const LumoState state = NowPos();

  std::map<int, ItemData> items;
  for (const itemdataJson& owned : reply.item) {
    ItemData item(owned.templateId, owned.count);
    item.notReadCount = owned.notReadCount;
    // emplace does not overwrite an existing key, so a second entry with the same templateId is
    // reported, not merged.
    if (!items.emplace(owned.templateId, std::move(item)).second) {
      throw ModelError("item " + std::to_string(owned.templateId) + " is listed twice in the reply");
    }
  }
  std::vector<ItemData*> shop;
  std::vector<int> techan;
  std::vector<int> zhenpin;
  for (const auto& [templateId, row] : table->Rows()) {
    auto it = items.find(templateId);
    if (it == items.end()) {
      // Unowned items get count 0. Inserting into a std::map moves no existing node, so pointers
      // already in shop stay valid.
      it = items.emplace(templateId, ItemData(templateId, 0)).first;
    }
    ItemData& item = it->second;
    if (item.iShopShow) {
      shop.push_back(&item);
    }
    if (item.itemBigType == ItemBigTypeEnum::techang) {
      techan.push_back(templateId);
    } else if (item.itemBigType == ItemBigTypeEnum::zhenpin) {
      zhenpin.push_back(templateId);
    }
  }
  std::map<int, int> bag = CountItems(reply.babyBag.items);
  std::map<int, int> desk = CountItems(reply.desk.items);

  // Nothing below can fail. Moving a std::map hands over its nodes, so the shop
  // pointers keep pointing at the items now held by mItemDic.
  mItemDic = std::move(items);
  mShopItemList = std::move(shop);
  mBagOutDic = std::move(bag);
  mTableDic = std::move(desk);
  mTechanList = std::move(techan);
  mZhenpinList = std::move(zhenpin);
  lumoState = state;
  tablesApplied = true;
}

void PlayerData::GetLumoNowPos()
{
  lumoState = NowPos();
}

LumoState PlayerData::NowPos() const
{
  if (ModelError::ReadDecimal(accountData->inTravel, "the account's inTravel") != 0) {
    return LumoState::none;
  }
  // Both bounds are inclusive: this draws 1 to 4, chifan to shoushi, so none (0) never comes up at
  // home.
  std::uniform_int_distribution<int> activity(static_cast<int>(LumoState::chifan),
                                              static_cast<int>(LumoState::shoushi));
  return static_cast<LumoState>(activity(Random()));
}

std::string PlayerData::DefaultPetName()
{
  if (std::optional<std::string> name = engine::Services::Settings().Find(kDefaultPetNameSetting)) {
    return *name;
  }
  base::Log::Warning("no setting " + std::string(kDefaultPetNameSetting) + ", the pet is called " +
                       std::string(kFallbackPetName));
  return std::string(kFallbackPetName);
}

std::map<int, int> PlayerData::CountItems(const std::vector<int>& ids)
{
  std::map<int, int> counts;
  for (const int id : ids) {
    // operator[] starts a new id at 0: ids 5, 5, 7 give a count of 2 for 5 and 1 for 7.
    ++counts[id];
  }
  return counts;
}
