/*
 * Keeps one parsed, read-only snapshot of the published tables and hands it out as a shared
 * pointer. Current compares the published version id with the loaded one and passes a new archive
 * through FromArchive, which fills the item map, the growth times, the points and the postcards or
 * throws. Callers holding an older snapshot keep it intact when a newer one replaces it. The mutex
 * guards the snapshot together with its id and check time.
 */
#include "server/game/GameTables.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>

#include "base/DecimalText.h"
#include "content_formats/DataTable.h"
#include "content_formats/TableArchive.h"
#include "content_formats/XmlTableReader.h"
#include "server/ContentFolder.h"
#include "server/RequestError.h"
#include "server/ServerLog.h"
#include "server/game/GameErrorCode.h"

namespace server {

namespace {

constexpr int kGrowthRow = 103;

std::int64_t Number(std::string_view text, std::string_view what)
{
  const std::optional<std::int64_t> value = base::ParseDecimal<std::int64_t>(text);
  if (!value) {
    throw std::runtime_error("table value of " + std::string(what) + " is not a whole number: " +
                             std::string(text));
  }
  return *value;
}

// A missing or empty cell gives the fallback, but a filled cell that is no whole number still
// throws and so rejects the whole archive.
std::int64_t Column(const content::DataRow& row, std::string_view column, std::int64_t fallback)
{
  const auto value = row.Find(column);
  return value && !value->empty() ? Number(*value, column) : fallback;
}

}  // namespace

// The pointer leads into this snapshot's map, so the caller has to keep the snapshot alive while
// using it.
const GameTables::Item* GameTables::Data::FindItem(int templateId) const
{
  const auto found = items.find(templateId);
  return found == items.end() ? nullptr : &found->second;
}

// Ids come out in table order, which seeded picks depend on: reordering the rows changes what the
// same seed draws. at() cannot miss, because FromArchive enters each id in both containers.
std::vector<int> GameTables::Data::ItemsOfType(int type) const
{
  std::vector<int> ids;
  for (const int id : itemOrder) {
    if (items.at(id).type == type) {
      ids.push_back(id);
    }
  }
  return ids;
}

GameTables::GameTables(const ContentFolder& content) : content_(content) {}

std::shared_ptr<const GameTables::Data> GameTables::Current() const
{
  {
    // The content folder is looked at again at most once per kRecheck: a poll must not scan
    // the folder, and a publication still shows within a second.
    std::lock_guard lock(mutex_);
    if (loaded_ && std::chrono::steady_clock::now() - checked_ < kRecheck) {
      return loaded_;
    }
  }
  std::string id;
  try {
    id = content_.Current().tableVersionId;
  } catch (const RequestError&) {
    throw RequestError(gameerror::kNoGameData, "The game is being updated. Please try again later.",
                       "no table version published");
  }
  // The lock was released during the folder lookup, so another thread may have loaded this id
  // meanwhile; the comparison below then spares a second parse.
  std::lock_guard lock(mutex_);
  if (loaded_ && id == loadedId_) {
    checked_ = std::chrono::steady_clock::now();
    return loaded_;
  }
  const auto file = content_.Find("XML/" + id + ".zip");
  try {
    if (!file) {
      throw std::runtime_error("table archive XML/" + id + ".zip is missing");
    }
    std::ifstream in(*file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Assigned only once parsing succeeded, so a bad archive leaves the old snapshot and id
    // paired. checked_ also stays old then, and the next call tries again.
    loaded_ = FromArchive(std::as_bytes(std::span(bytes)));
    loadedId_ = id;
    checked_ = std::chrono::steady_clock::now();
    return loaded_;
  } catch (const std::exception& failure) {
    ServerLog::Error(std::string("game tables: ") + failure.what());
    throw RequestError(gameerror::kNoGameData, "The game is being updated. Please try again later.",
                       "table archive unreadable");
  }
}

std::shared_ptr<const GameTables::Data> GameTables::FromArchive(std::span<const std::byte> archive)
{
  auto data = std::make_shared<Data>();
  bool haveItems = false;
  bool haveGrowth = false;
  for (const auto& entry : content::TableArchive::Read(archive)) {
    if (entry.name == "itemTemplate") {
      haveItems = true;
      const auto table = content::XmlTableReader::Read(entry.name, entry.content);
      for (const auto& [key, row] : table.Rows()) {
        Item item;
        item.type = static_cast<int>(Column(row, "type", 0));
        item.price = Column(row, "price", 0);
        item.shopShow = Column(row, "itemshow", 0) == 1;
        data->items.emplace(key, item);
        data->itemOrder.push_back(key);
      }
    } else if (entry.name == "constantTemplate") {
      const auto table = content::XmlTableReader::Read(entry.name, entry.content);
      if (const auto value = table.FindValue(kGrowthRow, "value")) {
        haveGrowth = true;
        std::string_view rest = *value;
        // "60,120" yields 60, then 120: without a further comma, substr takes the remainder and
        // rest becomes empty. A trailing comma adds no entry.
        while (!rest.empty()) {
          const auto comma = rest.find(',');
          data->growthSeconds.push_back(Number(rest.substr(0, comma), "clover growth"));
          if (data->growthSeconds.back() <= 0) {
            throw std::runtime_error("a clover growth time is not positive");
          }
          rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
      }
    } else if (entry.name == "pointTemplate") {
      const auto table = content::XmlTableReader::Read(entry.name, entry.content);
      for (const auto& row : table.Rows()) {
        // Home is left out because a journey adds it itself as first and last stop.
        if (row.first != kHomePoint) {
          data->points.push_back(row.first);
        }
      }
    } else if (entry.name == "PostcardTemplate") {
      const auto table = content::XmlTableReader::Read(entry.name, entry.content);
      for (const auto& row : table.Rows()) {
        data->postcards.push_back(row.first);
      }
    }
  }
  // TravelCycle picks from the postcards without an emptiness check, so an empty list must fail
  // here. The growth row can exist with an empty value, hence both growth tests.
  if (!haveItems || !haveGrowth || data->growthSeconds.empty() || data->points.empty() ||
      data->postcards.empty()) {
    throw std::runtime_error(
        "the table archive lacks the item table, clover growth times, travel points or postcards");
  }
  return data;
}

}  // namespace server
