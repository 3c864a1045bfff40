// Loading the data table archive the way the client does (libdeflate inflate, split the
// entries, build interned tables with the reader's own scanner), beside (a) the baseline of a
// plain zlib inflate plus an expat parse with an empty element handler and (b) the floor of a
// zlib inflate plus a pugixml parse of the same documents. BM_TableHeap compares the heap held
// by the loaded tables with a plain map of maps of strings holding the same cells.
// BM_TableLoadRatios times all three in turn in the same run and reports the ratios.
// Targets: client load <= 0.5 x baseline; table heap <= 0.34 x plain map of maps.
#include <benchmark/benchmark.h>
#include <expat.h>
#include <malloc.h>
#include <zlib.h>

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "content_formats/DataTable.h"
#include "content_formats/StringPool.h"
#include "content_formats/TableArchive.h"
#include "content_formats/XmlTableReader.h"

namespace {

constexpr int kRows = 20000;
constexpr std::size_t kMinDocumentBytes = std::size_t{5} << 20;

const char* const kTables[] = {"language",         "constantTemplate", "iphonex",       "RechargeTemplate",
                               "itemTemplate",     "PostcardTemplate", "pointTemplate", "Dialog"};

// Eight tables sharing 20,000 rows, each with a dozen columns: most cells come from small
// vocabularies (types, icons, prices, flags repeat across rows as in real data), a few are
// unique per row (the texts).
std::vector<content::TableArchive::Entry> MakeTables()
{
  std::mt19937 random(7);
  const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
  std::vector<content::TableArchive::Entry> entries;
  std::size_t total = 0;
  for (int table = 0; table < 8; ++table) {
    const std::string name = kTables[table];
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n";
    for (int row = 0; row < kRows / 8; ++row) {
      xml += "  <" + name + " id=\"" + std::to_string(100000 + table * 10000 + row) + "\"";
      xml += " type=\"" + std::to_string(pick(6)) + "\"";
      xml += " quality=\"" + std::to_string(pick(5)) + "\"";
      xml += " icon=\"icon_item_" + std::to_string(pick(120)) + "\"";
      xml += " price=\"" + std::to_string(pick(40) * 10) + "\"";
      xml += " itemshow=\"" + std::to_string(pick(2)) + "\"";
      xml += " bg_pic=\"bg_card_" + std::to_string(pick(30)) + "\"";
      xml += " name_i18n=\"item_name_" + std::to_string(row) + "\"";
      xml += " description_i18n=\"item_desc_" + std::to_string(row) + "\"";
      xml += " mappic=\"map_" + std::to_string(pick(12)) + "\"";
      xml += " x=\"" + std::to_string(pick(64) * 16) + "\" y=\"" + std::to_string(pick(48) * 16) + "\"";
      xml += " name=\"这是一段会在游戏里显示的说明文字 number " + std::to_string(row) +
             " with some more text to read\"";
      xml += "/>\n";
    }
    xml += "</root>\n";
    total += xml.size();
    entries.push_back({name, std::move(xml)});
  }
  if (total < kMinDocumentBytes) {
    throw std::logic_error("the bench documents are smaller than 5 MB");
  }
  return entries;
}

struct Fixture {
  std::vector<content::TableArchive::Entry> entries = MakeTables();
  std::vector<std::byte> archive = content::TableArchive::Write(entries);
  std::size_t documentBytes = 0;

  Fixture()
  {
    for (const auto& entry : entries) {
      documentBytes += entry.content.size();
    }
  }
};

const Fixture& Data()
{
  static const Fixture fixture;
  return fixture;
}

// Plain zlib: the whole archive inflated into one buffer.
std::string Inflate(const std::vector<std::byte>& archive, std::size_t expected)
{
  std::string out(expected + 4096, '\0');
  uLongf size = static_cast<uLongf>(out.size());
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(archive.data()),
                 static_cast<uLong>(archive.size())) != Z_OK) {
    throw std::runtime_error("inflate failed");
  }
  out.resize(size);
  return out;
}

// The documents of an inflated archive, by walking the length prefixes.
std::vector<std::string_view> Documents(std::string_view inflated)
{
  std::vector<std::string_view> documents;
  std::size_t at = 0;
  const auto next = [&] {
    std::size_t length = 0;
    for (int shift = 0;; shift += 7) {
      const auto byte = static_cast<unsigned char>(inflated[at++]);
      length |= static_cast<std::size_t>(byte & 0x7f) << shift;
      if ((byte & 0x80) == 0) {
        break;
      }
    }
    const std::string_view text = inflated.substr(at, length);
    at += length;
    return text;
  };
  while (!next().empty()) {
    documents.push_back(next());
  }
  return documents;
}

void EmptyStart(void*, const XML_Char*, const XML_Char**) {}

void BM_BaselineInflateExpat(benchmark::State& state)
{
  const Fixture& data = Data();
  for (auto _ : state) {
    const std::string inflated = Inflate(data.archive, data.documentBytes + 1024);
    for (std::string_view document : Documents(inflated)) {
      XML_Parser parser = XML_ParserCreate(nullptr);
      XML_SetStartElementHandler(parser, EmptyStart);
      if (XML_Parse(parser, document.data(), static_cast<int>(document.size()), XML_TRUE) != XML_STATUS_OK) {
        state.SkipWithError("expat failed");
      }
      XML_ParserFree(parser);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.documentBytes));
}
BENCHMARK(BM_BaselineInflateExpat)->Unit(benchmark::kMillisecond);

void BM_FloorInflatePugixml(benchmark::State& state)
{
  const Fixture& data = Data();
  for (auto _ : state) {
    const std::string inflated = Inflate(data.archive, data.documentBytes + 1024);
    for (std::string_view document : Documents(inflated)) {
      pugi::xml_document dom;
      if (!dom.load_buffer(document.data(), document.size())) {
        state.SkipWithError("pugixml failed");
      }
      benchmark::DoNotOptimize(dom.first_child());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.documentBytes));
}
BENCHMARK(BM_FloorInflatePugixml)->Unit(benchmark::kMillisecond);

// What the client's archive load does, without the frame between tables.
std::vector<content::DataTable> LoadLikeTheClient(const std::vector<std::byte>& archive)
{
  auto strings = std::make_shared<content::StringPool>();
  std::vector<content::DataTable> tables;
  for (const content::TableArchive::EntryView& entry : content::TableArchive::Open(archive).entries) {
    tables.push_back(content::XmlTableReader::Read(entry.name, entry.content, strings));
  }
  return tables;
}

void BM_ClientTableLoad(benchmark::State& state)
{
  const Fixture& data = Data();
  std::size_t rows = 0;
  for (auto _ : state) {
    std::vector<content::DataTable> tables = LoadLikeTheClient(data.archive);
    rows = 0;
    for (const auto& table : tables) {
      rows += table.Size();
    }
    benchmark::DoNotOptimize(rows);
    // The client keeps its tables; releasing them is not part of a load (and the baseline
    // builds nothing to release).
    state.PauseTiming();
    tables.clear();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.documentBytes));
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["archive_bytes"] = static_cast<double>(data.archive.size());
  state.counters["document_bytes"] = static_cast<double>(data.documentBytes);
}
BENCHMARK(BM_ClientTableLoad)->Unit(benchmark::kMillisecond);

// The fastest of `rounds` runs of `load`, in seconds.
template <class Load>
double Fastest(int rounds, Load load)
{
  double best = 1e9;
  for (int round = 0; round < rounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    load();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

void BM_TableLoadRatios(benchmark::State& state)
{
  const Fixture& data = Data();
  double baseline = 0;
  double floor = 0;
  double client = 0;
  for (auto _ : state) {
    baseline = Fastest(15, [&] {
      const std::string inflated = Inflate(data.archive, data.documentBytes + 1024);
      for (std::string_view document : Documents(inflated)) {
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetStartElementHandler(parser, EmptyStart);
        XML_Parse(parser, document.data(), static_cast<int>(document.size()), XML_TRUE);
        XML_ParserFree(parser);
      }
    });
    floor = Fastest(15, [&] {
      const std::string inflated = Inflate(data.archive, data.documentBytes + 1024);
      for (std::string_view document : Documents(inflated)) {
        pugi::xml_document dom;
        dom.load_buffer(document.data(), document.size());
        benchmark::DoNotOptimize(dom.first_child());
      }
    });
    client = Fastest(15, [&] { benchmark::DoNotOptimize(LoadLikeTheClient(data.archive)); });
  }
  state.counters["baseline_ms"] = baseline * 1000;
  state.counters["pugixml_floor_ms"] = floor * 1000;
  state.counters["client_ms"] = client * 1000;
  state.counters["client_to_expat_baseline"] = client / baseline;
  state.counters["client_to_pugixml_floor"] = client / floor;
}
BENCHMARK(BM_TableLoadRatios)->Unit(benchmark::kMillisecond)->Iterations(1);

using PlainTable = std::map<int, std::map<std::string, std::string>>;
using PlainTables = std::map<std::string, PlainTable>;
using PlainState = std::pair<std::string_view, PlainTable*>;

void PlainStart(void* user, const XML_Char* name, const XML_Char** attributes)
{
  auto* state = static_cast<PlainState*>(user);
  if (state->first != name || attributes[0] == nullptr) {
    return;
  }
  auto& row = (*state->second)[std::stoi(attributes[1])];
  for (const XML_Char** at = attributes + 2; *at != nullptr; at += 2) {
    row.emplace(at[0], at[1]);
  }
}

PlainTables LoadPlain(const std::vector<content::TableArchive::Entry>& entries)
{
  PlainTables tables;
  for (const auto& entry : entries) {
    PlainState state{entry.name, &tables[entry.name]};
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &state);
    XML_SetStartElementHandler(parser, PlainStart);
    XML_Parse(parser, entry.content.data(), static_cast<int>(entry.content.size()), XML_TRUE);
    XML_ParserFree(parser);
  }
  return tables;
}

std::size_t HeapInUse()
{
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// Heap held after the load, with everything used only while loading already freed.
void BM_TableHeap(benchmark::State& state)
{
  const Fixture& data = Data();
  double clientBytes = 0;
  double plainBytes = 0;
  for (auto _ : state) {
    malloc_trim(0);
    std::size_t before = HeapInUse();
    auto tables = std::make_unique<std::vector<content::DataTable>>(LoadLikeTheClient(data.archive));
    clientBytes = static_cast<double>(HeapInUse() - before);
    tables.reset();

    malloc_trim(0);
    before = HeapInUse();
    auto plain = std::make_unique<PlainTables>(LoadPlain(data.entries));
    plainBytes = static_cast<double>(HeapInUse() - before);
    plain.reset();
  }
  state.counters["client_bytes"] = clientBytes;
  state.counters["plain_bytes"] = plainBytes;
  state.counters["heap_ratio"] = clientBytes / plainBytes;
}
BENCHMARK(BM_TableHeap)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
