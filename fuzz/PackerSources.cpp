// The packer's own readers of author input: the dependency and art lists of bundle sources, the
// sound recipes (whatever they accept renders), and the column rules over a table document. Any
// text must pass or end in a PackError (or the XML
// reader's FormatError), never crash. The first byte picks the table the text is read as.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "content_formats/FormatError.h"
#include "content_formats/XmlTableReader.h"
#include "tools/packer/BundleSource.h"
#include "tools/packer/PackError.h"
#include "tools/packer/SoundRecipe.h"
#include "tools/packer/SoundSynthesizer.h"
#include "tools/packer/TableRules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    packer::BundleSource::ParseDependencies(text, "deps.list");
  } catch (const packer::PackError&) {
  }
  try {
    for (const auto& path : packer::BundleSource::ParseArtList(text, "art.list")) {
      if (!packer::BundleSource::IsArtPath(path)) {
        __builtin_trap();
      }
    }
  } catch (const packer::PackError&) {
  }
  try {
    const packer::SoundRecipe recipe = packer::SoundRecipe::Parse(text, "fuzz.json");
    // Rendering is bounded by the recipe's checks; only short ones are rendered, to keep runs quick.
    if (recipe.length * recipe.rate < 200000) {
      const auto samples = packer::SoundSynthesizer::Render(recipe);
      if (samples.size() != static_cast<std::size_t>(std::llround(recipe.length * recipe.rate))) {
        __builtin_trap();
      }
      for (const float sample : samples) {
        if (!(sample >= -1 && sample <= 1)) {
          __builtin_trap();
        }
      }
    }
  } catch (const packer::PackError&) {
  }
  if (size == 0) {
    return 0;
  }
  constexpr std::array<std::string_view, 8> kTables = {
      "language",     "constantTemplate", "iphonex",       "RechargeTemplate",
      "itemTemplate", "PostcardTemplate", "pointTemplate", "Dialog"};
  const std::string tableName(kTables[data[0] % kTables.size()]);
  const std::string xml(text.substr(1));
  try {
    content::DataTable table = content::XmlTableReader::Read(tableName, xml);
    const packer::TableDocument doc{tableName, tableName, "fuzz.xml", xml, std::move(table)};
    packer::TableRules::Check(doc);
  } catch (const content::FormatError&) {
  } catch (const packer::PackError&) {
  }
  return 0;
}
