/*
 * Builds ItemData from small XML tables installed in memory and checks what it takes from its
 * template's row. An item finds its row through the tables held by XmlManager, so a test installs
 * them before it constructs the item. The small type read from the row decides the big type, and a
 * row that cannot be found or read ends in a ModelError.
 */
#include <gtest/gtest.h>

#include "game/model/BagInData.h"
#include "game/model/ItemData.h"
#include "game/model/ModelError.h"
#include "support/GameFixture.h"
#include "ItemTables.h"

namespace {

using lumo::test::InstallItemTable;
using lumo::test::InstallLanguageTable;
using lumo::test::ItemRow;

struct ItemDataTest : ::testing::Test, lumo::test::GameFixture {};

TEST_F(ItemDataTest, ReadsTheRowOfItsTemplate)
{
  InstallLanguageTable(R"(<language id="-101" name="Apple"/><language id="-102" name="A red\nfruit"/>)");
  // Row 101 finds its name and description in language rows -101 and -102. Row 110 leaves itemshow
  // at 0 and has neither a bg_pic nor a language row, so it exercises the fallbacks.
  InstallItemTable(ItemRow(101, 1, 1, 25, "bg_pic=\"shop_bg_3\"") + ItemRow(110, 3));

  const ItemData apple(101, 4);
  EXPECT_EQ(apple.itemTemplateId, 101);
  EXPECT_EQ(apple.count, 4);
  EXPECT_EQ(apple.itemSmallType, 1);
  EXPECT_EQ(apple.itemBigType, ItemBigTypeEnum::eat);
  EXPECT_EQ(apple.name, "Apple");
  EXPECT_EQ(apple.description_i18n, "A red\nfruit");
  EXPECT_EQ(apple.icon, "icon_101");
  EXPECT_EQ(apple.price, 25);
  EXPECT_TRUE(apple.iShopShow);
  EXPECT_EQ(apple.shopBg, "shop_bg_3");

  const ItemData other(110, 0);
  EXPECT_FALSE(other.iShopShow);
  EXPECT_EQ(other.shopBg, "") << "no bg_pic column";
  EXPECT_EQ(other.name, "-110") << "a missing language row shows its id";

  const BagInData row(apple);
  EXPECT_EQ(row.count, 4);
  EXPECT_EQ(row.itemData.itemTemplateId, 101);
}

TEST_F(ItemDataTest, SmallTypeGivesBigType)
{
  const std::pair<int, ItemBigTypeEnum> cases[] = {
      {0, ItemBigTypeEnum::none},    {1, ItemBigTypeEnum::eat},      {2, ItemBigTypeEnum::func},
      {3, ItemBigTypeEnum::use},     {4, ItemBigTypeEnum::use},      {6, ItemBigTypeEnum::use},
      {7, ItemBigTypeEnum::zhenpin}, {8, ItemBigTypeEnum::techang},  {9, ItemBigTypeEnum::yu},
      {10, ItemBigTypeEnum::none},   {12, ItemBigTypeEnum::none},    {-1, ItemBigTypeEnum::none},
  };
  std::string rows;
  for (const auto& [type, big] : cases) {
    // The id is derived from the type so that no two cases share a row: type 12 gets row 1012 and
    // type -1 gets row 999.
    rows += ItemRow(1000 + type, type);
  }
  InstallItemTable(rows);
  for (const auto& [type, big] : cases) {
    const ItemData item(1000 + type, 0);
    EXPECT_EQ(item.itemSmallType, type);
    EXPECT_EQ(item.itemBigType, big) << "type " << type;
  }
}

TEST_F(ItemDataTest, MissingOrBadRowsFail)
{
  // Has to run before the install below, while there is no table to look in.
  EXPECT_THROW(ItemData(101, 1), ModelError) << "no item table loaded";
  InstallItemTable(ItemRow(101, 1) + R"(<itemTemplate id="102" type="x1" name_i18n="-1" icon="i"
      description_i18n="-2" itemshow="0" price="5"/><itemTemplate id="103" type="1"/>)");
  EXPECT_THROW(ItemData(999, 1), ModelError) << "template not in the table";
  EXPECT_THROW(ItemData(102, 1), ModelError) << "type not decimal";
  EXPECT_THROW(ItemData(103, 1), ModelError) << "columns missing";
  // The good row still loads beside two bad ones: a row is judged when its item is built, not when
  // the table is installed.
  EXPECT_NO_THROW(ItemData(101, 1));
}

}  // namespace
