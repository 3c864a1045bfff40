#pragma once
// The client's copy of the logged-in player, built in two steps: Init right after the
// login reply (no tables needed), InitAfterTable once the data tables are loaded (every
// item of the item table). The screens change it after each accepted reply; the server
// stays the authority and the next login rebuilds it.
// accountData and mPhotoList are the very objects of the login reply the model was made
// from (see LoginData). mShopItemList points into mItemDic: the pointers stay valid until
// the next InitAfterTable or the end of the model.
// Failures (ModelError) leave the model exactly as it was: each step builds its new state
// aside and takes it over only when nothing more can fail.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/model/AccountData.h"
#include "game/model/FarmData.h"
#include "game/model/GameY.h"
#include "game/model/ItemData.h"
#include "game/model/LoginData.h"
#include "game/model/LumoState.h"
#include "game/model/PlayerBase.h"
#include "game/model/PostCard.h"
#include "game/model/ResTypeComparer.h"

class PlayerData : public PlayerBase {
public:
  // The build setting naming the pet of an account that has not named it yet.
  static constexpr std::string_view kDefaultPetNameSetting = "game.defaultPetName";

  bool isInit = false;
  std::int64_t createTime = 0;
  // Every item of the item table by template id, owned or not (count 0).
  std::map<int, ItemData> mItemDic;
  std::shared_ptr<AccountData> accountData = std::make_shared<AccountData>();
  // Currency counters by kind.
  std::unordered_map<GameY::ResType, int, ResTypeComparer, ResTypeComparer> resNum;
  // Travel bag and desk: template id -> number of items of it placed there.
  std::map<int, int> mBagOutDic;
  std::map<int, int> mTableDic;
  // The items the shop offers, in item table order.
  std::vector<ItemData*> mShopItemList;
  std::vector<FarmData> mFarmDataList;
  // Template ids of the specialties and the treasures, in item table order.
  std::vector<int> mTechanList;
  std::vector<int> mZhenpinList;
  std::shared_ptr<std::vector<PostCard>> mPhotoList = std::make_shared<std::vector<PostCard>>();
  LumoState lumoState = LumoState::none;
  // InitAfterTable has completed this model: until then its items are empty and the pet's
  // state is none whatever the account says.
  bool tablesApplied = false;

  // A model of an accepted login reply: shares its account, copies its farm, then Init.
  static std::shared_ptr<PlayerData> FromLogin(const LoginData& reply);

  // The fields every request after the game login starts with, in this order:
  // "accountId", "session", "tLanguageEnum" (the language in use, decimal), taken from the
  // logged-in player (NetData::playerData); a NetWorkManager::Parameters list. Throws
  // std::logic_error when no player is logged in (no such request may be sent then).
  static std::vector<std::pair<std::string, std::string>> CommonParameters();

  // After accountData and mFarmDataList are set: the diamond counter from the account,
  // the reply's post cards, and the default pet name for an unnamed pet.
  void Init(const LoginData& reply);
  // Once the item table is loaded: items, travel bag, desk, shop list, collection lists
  // and the pet's activity, all from `reply` (the login panel's current reply).
  void InitAfterTable(const LoginData& reply);
  // At home (inTravel 0) the pet takes up one of its four activities at random; away it
  // has none.
  void GetLumoNowPos();

  // The pet name setting, or a built-in name (with a warning) when the build lacks it.
  static std::string DefaultPetName();

private:
  // The activity GetLumoNowPos sets; throws ModelError for an inTravel that is not decimal.
  LumoState NowPos() const;
  // template id -> number of times it occurs.
  static std::map<int, int> CountItems(const std::vector<int>& ids);
};
