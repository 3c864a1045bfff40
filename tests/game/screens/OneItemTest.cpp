/*
 * Checks the One_Item tile, which shows a resource or an item, and the One_Star rank display.
 * Tiles are filled through InitFromRes or InitFromItemData, emptied with Clear and tapped through
 * their UIButton. The fixture registers the real data folder first, because sprites, the font and
 * the message box layout are loaded from it. Tiles and ranks are reused within a test, so
 * leftovers from an earlier state would show up as failures.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content_formats/XmlTableReader.h"
#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/ui/UIButton.h"
#include "game/content/XmlManager.h"
#include "game/core/ValueTool.h"
#include "game/screens/GameUIMessageBox.h"
#include "game/screens/One_Item.h"
#include "game/screens/One_Star.h"
#include "support/GameFixture.h"

namespace {

struct OneItemTest : ::testing::Test, lumo::test::GameFixture {
  OneItemTest()
  {
    engine::Resources::AddFolder(std::filesystem::path(LUMO_SOURCE_DIR) / "data");
    XmlManager::SetTable(
        XmlManager::XmlType::language,
        std::make_shared<content::DataTable>(content::XmlTableReader::Read(
            "language",
            R"(<r><language id="-40902" name="Diamond"/><language id="-40901" name="Coin"/></r>)")));
  }
  // The parts are expected right after AddComponent, without a separate build call.
  One_Item* Tile() { return engine::GameObject::Create("Tile")->AddComponent<One_Item>(); }
};

TEST_F(OneItemTest, AnEmptyTileBuildsItsParts)
{
  One_Item* tile = Tile();
  // Fatal on purpose: the lines below dereference these parts.
  ASSERT_TRUE(tile->quality && tile->icon && tile->numLabel && tile->sui && tile->nameLabel);
  EXPECT_EQ(tile->quality->spriteName, "ikuang");
  EXPECT_EQ(tile->quality->depth, 5);
  EXPECT_EQ(tile->icon->spriteName, "icon_default") << "the main atlas's first sprite";
  EXPECT_EQ(tile->icon->width, 90);
  EXPECT_EQ(tile->numLabel->pivot, "BottomRight");
  EXPECT_EQ(tile->numLabel->font, "Atlas/Font");
  EXPECT_TRUE(tile->numLabel->outline);
  EXPECT_EQ(tile->numLabel->transform().localPosition, (engine::Vector3{48, -48, 0}));
  EXPECT_EQ(tile->sui->spriteName, "suipian");
  EXPECT_EQ(tile->nameLabel->transform().localPosition, (engine::Vector3{0, -40, 0}));
}

TEST_F(OneItemTest, ResourcesShowTheirFrameCountAndName)
{
  One_Item* tile = Tile();
  // The expected count is built with ValueTool::CutNum, so this fixes only the "x" prefix and the
  // use of that shortening, not the shortened form itself.
  tile->InitFromRes(GameY::ResType::Diamond, 250000000);
  EXPECT_EQ(tile->quality->spriteName, "zhuangbei05");
  EXPECT_EQ(tile->icon->spriteName, "zuanshi");
  EXPECT_EQ(tile->numLabel->text, "x" + ValueTool::CutNum(250000000));
  EXPECT_EQ(tile->nameLabel->text, "Diamond");

  // Reuses the Diamond tile, so the coloured frame has to go back to "ikuang" and the count label
  // has to be hidden again.
  tile->InitFromRes(GameY::ResType::Ucoin, 1);
  EXPECT_EQ(tile->quality->spriteName, "ikuang");
  EXPECT_FALSE(tile->numLabel->gameObject().activeSelf()) << "a single one shows no count";
  EXPECT_EQ(tile->nameLabel->text, "Coin");

  tile->Clear();
  EXPECT_EQ(tile->resType, GameY::ResType::None);
  EXPECT_FALSE(tile->icon->gameObject().activeSelf());
  EXPECT_TRUE(tile->nameLabel->text.empty());
}

TEST_F(OneItemTest, ItemsShowTheirCountOnlyWhenStackable)
{
  One_Item* tile = Tile();
  ItemData item;
  // Two fields play different parts: amount decides whether the label appears, count is the number
  // shown. With count 7, amount 1 hides the label and amount 2 shows "x7".
  item.icon = "jingbi";
  item.count = 7;
  item.amount = 1;
  tile->InitFromItemData(item);
  EXPECT_EQ(tile->icon->spriteName, "jingbi");
  EXPECT_FALSE(tile->numLabel->gameObject().activeSelf());
  item.amount = 2;
  tile->InitFromItemData(item);
  EXPECT_EQ(tile->numLabel->text, "x7");
}

TEST_F(OneItemTest, ATapOnAShownResourceOpensTheResourceBox)
{
  auto box = engine::Resources::LoadTemplate("layouts/GameUIMessageBox");
  ASSERT_NE(box, nullptr);
  // The box must exist before the next line, which dereferences GameUIMessageBox::instance().
  box->Instantiate();
  GameUIMessageBox& panel = *GameUIMessageBox::instance();
  One_Item* tile = Tile();
  tile->InitFromRes(GameY::ResType::Diamond, 5);
  tile->gameObject().GetComponent<engine::UIButton>()->Click();
  EXPECT_FALSE(panel.IsShow()) << "isShow is off";

  // The tile now holds both a resource and an item, and the item blocks the box even with isShow
  // on. Clear below removes the item, after which the same tap opens the box.
  tile->isShow = true;
  tile->InitFromItemData(ItemData());
  tile->gameObject().GetComponent<engine::UIButton>()->Click();
  EXPECT_FALSE(panel.IsShow()) << "a tile with an item";

  tile->Clear();
  tile->InitFromRes(GameY::ResType::Diamond, 5);
  tile->gameObject().GetComponent<engine::UIButton>()->Click();
  EXPECT_TRUE(panel.IsShow());
  EXPECT_EQ(panel.resIcon->spriteName, "zuanshi");
}

TEST_F(OneItemTest, StarsMoonsAndSunsByRank)
{
  One_Star* rank = engine::GameObject::Create("Rank")->AddComponent<One_Star>();
  ASSERT_EQ(rank->starList.size(), 6u);
  EXPECT_EQ(rank->starList[5]->depth, 40);
  EXPECT_FLOAT_EQ(rank->grid->cellWidth, 17.9f);
  struct Case {
    int num;
    int shown;
    const char* symbol;
  };
  // Each symbol covers six ranks: 7 is 6 + 1 and shows one "yueliang", 13 is 12 + 1 and shows one
  // "taiyang". Ranks above 18 stay at six, and 0 or less shows nothing, so the empty symbol is
  // never compared.
  const Case cases[] = {{-1, 0, ""},        {0, 0, ""},         {1, 1, "xingxing"},
                        {6, 6, "xingxing"}, {7, 1, "yueliang"}, {12, 6, "yueliang"},
                        {13, 1, "taiyang"}, {18, 6, "taiyang"}, {25, 6, "taiyang"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.num);
    // The same component runs through all cases, so stepping from 6 to 7 also proves that the five
    // surplus symbols are hidden.
    rank->Init(c.num);
    int shown = 0;
    for (const auto& star : rank->starList) {
      if (star->gameObject().activeSelf()) {
        ++shown;
        EXPECT_EQ(star->spriteName, c.symbol);
      }
    }
    EXPECT_EQ(shown, c.shown);
  }
  // Three cells of 17.9 centred on zero lie at -17.9, 0 and 17.9.
  rank->Init(3);
  EXPECT_FLOAT_EQ(rank->starList[0]->transform().localPosition.x, -17.9f) << "the shown symbols are centred";
}

}  // namespace
