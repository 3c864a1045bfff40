#pragma once
// The data tables the game rules read: item prices and kinds, the clovers' growth times
// (constantTemplate row 103), the travel points and the postcard templates. They come from
// the published table archive (content folder XML/<id>.zip, the same archive the client
// loads), read once per table version id and shared as an immutable snapshot; a new
// publication is picked up within kRecheck. Current() throws RequestError
// (kNoGameData) when nothing is published or the archive cannot be read (logged).
// Thread-safe.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace server {

class ContentFolder;

class GameTables {
public:
  struct Item {
    int type = 0;  // the table's "type": 1 food, 2 function, 3..6 tools, 7 treasure, 8 specialty
    std::int64_t price = 0;
    bool shopShow = false;
  };
  struct Data {
    std::map<int, Item> items;
    std::vector<int> itemOrder;              // table order
    std::vector<std::int64_t> growthSeconds;  // by clover level - 1
    std::vector<int> points;                 // every travel point except home
    std::vector<int> postcards;              // postcard template ids
    const Item* FindItem(int templateId) const;
    std::vector<int> ItemsOfType(int type) const;
  };

  static constexpr int kHomePoint = 200000;
  static constexpr int kFood = 1;
  static constexpr int kFunction = 2;
  static constexpr int kFirstTool = 3;
  static constexpr int kLastTool = 6;
  static constexpr int kTreasure = 7;
  static constexpr int kSpecialty = 8;

  static constexpr std::chrono::milliseconds kRecheck{1000};

  explicit GameTables(const ContentFolder& content);

  std::shared_ptr<const Data> Current() const;
  // Reads an archive's bytes; throws std::runtime_error / content::FormatError on bad data.
  static std::shared_ptr<const Data> FromArchive(std::span<const std::byte> archive);

private:
  const ContentFolder& content_;
  mutable std::mutex mutex_;
  mutable std::string loadedId_;
  mutable std::shared_ptr<const Data> loaded_;
  mutable std::chrono::steady_clock::time_point checked_;
};

}  // namespace server
