/*
 * Fills an item from its template row: the constructor fetches the row through XmlManager, and two
 * helpers read its columns, throwing a ModelError that names item and column when a cell is
 * missing or not a number. Name and description are stored in the table as numeric text ids that
 * GameText resolves, and the big type is computed from the small one.
 */
#include "game/model/ItemData.h"

#include <optional>
#include <string_view>
#include <string>

#include "content_formats/DataRow.h"
#include "content_formats/DataTable.h"
#include "game/content/XmlManager.h"
#include "game/core/GameText.h"
#include "game/model/ModelError.h"

namespace {

std::string_view Cell(const content::DataRow& row, int id, std::string_view column)
{
  const std::optional<std::string_view> value = row.Find(column);
  if (!value) {
    throw ModelError("item " + std::to_string(id) + " has no column " + std::string(column));
  }
  return *value;
}

int NumberCell(const content::DataRow& row, int id, std::string_view column)
{
  const std::string what = "item " + std::to_string(id) + " " + std::string(column);
  return ModelError::ReadDecimal(Cell(row, id, column), what);
}

}  // namespace

ItemData::ItemData(int id, int num) : itemTemplateId(id), count(num)
{
  // Testing the table first gives an unloaded table its own error, apart from an unknown id.
  const content::DataTable* table = XmlManager::GetTable(XmlManager::XmlType::itemTemplate);
  if (table == nullptr) {
    throw ModelError("item " + std::to_string(id) + ": the item table is not loaded");
  }
  // The lookup logs the missing row for the content team; the item cannot be built.
  const content::DataRow* row = XmlManager::GetRow(XmlManager::XmlType::itemTemplate, id);
  if (row == nullptr) {
    throw ModelError("item " + std::to_string(id) + " is not in the item table");
  }
  itemSmallType = NumberCell(*row, id, "type");
  itemBigType = BigTypeOf(itemSmallType);
  name = GameText::Get(NumberCell(*row, id, "name_i18n"));
  icon = std::string(Cell(*row, id, "icon"));
  description_i18n = GameText::Get(NumberCell(*row, id, "description_i18n"));
  iShopShow = NumberCell(*row, id, "itemshow") == 1;
  price = NumberCell(*row, id, "price");
  // Read with Find rather than Cell because the column is optional: without it shopBg stays empty
  // instead of throwing.
  if (const std::optional<std::string_view> bg = row->Find("bg_pic")) {
    shopBg = std::string(*bg);
  }
}

// The two numberings differ, so a cast will not do: small type 2 is func (3), and 3 to 6 all
// become use (2).
ItemBigTypeEnum ItemData::BigTypeOf(int smallType)
{
  switch (smallType) {
    case 1: return ItemBigTypeEnum::eat;
    case 2: return ItemBigTypeEnum::func;
    case 3:
    case 4:
    case 5:
    case 6: return ItemBigTypeEnum::use;
    case 7: return ItemBigTypeEnum::zhenpin;
    case 8: return ItemBigTypeEnum::techang;
    case 9: return ItemBigTypeEnum::yu;
    default: return ItemBigTypeEnum::none;
  }
}
