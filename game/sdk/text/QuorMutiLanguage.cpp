/*
 * Fills one static table of texts by key and puts those texts on components. LoadLanguage passes
 * the resource to LoadTable, which chooses one column for the whole load, and GetLang reads the
 * result. Each component keeps its input field's placeholder in Awake and sets its text in
 * OnEnable; once isInit is set, a later load of the table does not change what it shows.
 */
#include "game/sdk/text/QuorMutiLanguage.h"

#include <optional>
#include <vector>

#include "engine/canvas/InputField.h"
#include "engine/canvas/Text.h"
#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/io/Resources.h"
#include "engine/ui/UILabel.h"
#include "game/sdk/core/SDKLog.h"
#include "game/sdk/core/SdkBridge.h"
#include "game/sdk/text/QuorStringReader.h"

namespace QuorSDK {

namespace {

std::vector<std::string> Cells(const std::string& line)
{
  std::vector<std::string> cells;
  QuorStringReader reader(line);
  while (std::optional<std::string> cell = reader.ReadTab()) {
    cells.push_back(std::move(*cell));
  }
  return cells;
}

}  // namespace

void QuorMutiLanguage::LoadLanguage()
{
  const std::optional<std::string> text = engine::Resources::LoadText(kResourceName);
  const int lang = SdkBridge::GetLanguage();
  if (text) {
    LoadTable(*text, lang);
  } else {
    SDKLog::LogError("QuorMutiLanguage: no text table " + std::string(kResourceName));
  }
  // Set even when the resource is missing, so components settle on their keys and stop trying;
  // LoadTable alone does not set it.
  isLoad = true;
}

void QuorMutiLanguage::LoadTable(std::string_view text, int lang)
{
  language.clear();
  QuorStringReader reader{std::string(text)};
  const std::optional<std::string> header = reader.ReadLine();
  if (!header) {
    return;
  }
  // The key column is not counted. A header of three cells has 2 languages: lang 2 reads column 2,
  // while 0 or 3 falls back to column 1.
  const int columns = static_cast<int>(Cells(*header).size()) - 1;
  const std::size_t column = static_cast<std::size_t>(lang >= 1 && lang <= columns ? lang : 1);
  while (std::optional<std::string> line = reader.ReadLine()) {
    std::vector<std::string> cells = Cells(*line);
    // Blank lines and lines without a key (a stray edit of the file) name nothing.
    if (cells.empty() || cells[0].empty()) {
      continue;
    }
    // A short line stores an empty text, which GetLang then answers in place of the key. A
    // repeated key keeps its last line. The column is at least 1, so the move never empties the
    // key cell.
    language[cells[0]] = column < cells.size() ? std::move(cells[column]) : std::string();
  }
}

std::string QuorMutiLanguage::GetLang(std::string_view key)
{
  // The map's transparent comparison finds a string_view without building a string.
  const auto found = language.find(key);
  return found == language.end() ? std::string(key) : found->second;
}

void QuorMutiLanguage::Reset()
{
  language.clear();
  isLoad = false;
}

void QuorMutiLanguage::Awake()
{
  if (const auto* field = gameObject().GetComponent<engine::InputField>()) {
    templatePlaceholder_ = field->placeholder;
  }
}

std::string QuorMutiLanguage::Placeholder() const { return isLoad ? GetLang(languageKey) : templatePlaceholder_; }

void QuorMutiLanguage::OnEnable()
{
  if (isInit) {
    return;
  }
  // An input field ends the work here, so a label or text on the same object is not touched. Until
  // the table is loaded isInit stays false and the next activation tries again.
  if (auto* field = gameObject().GetComponent<engine::InputField>()) {
    if (isLoad) {
      isInit = true;
      if (field->placeholder == templatePlaceholder_) {
        field->placeholder = Placeholder();
        field->ForceLabelUpdate();
      }
    }
    return;
  }
  // Before the table is loaded the label shows its key, and is set again next time.
  if (isLoad) {
    isInit = true;
  }
  // The SDK windows use canvas texts; game panels use labels. Either may carry a key.
  if (auto* label = gameObject().GetComponent<engine::UILabel>()) {
    label->text = GetLang(languageKey);
  }
  if (auto* text = gameObject().GetComponent<engine::Text>()) {
    text->text = GetLang(languageKey);
  }
}

void QuorMutiLanguage::Bind(engine::Binder& binder) { binder.Value("languageKey", languageKey); }

}  // namespace QuorSDK
