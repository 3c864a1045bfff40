#pragma once
// The SDK's own text table, apart from the game's language tables: the texts of the
// account window, its tips and the Facebook page, by key, in the SDK's language.
// LoadLanguage() reads the resource kResourceName once at the SDK start: a header line
// (the key column, then one column per SDKLanguageEnum value from 1 on) and one line per
// key, cells separated by TAB. A language beyond the file's columns reads column 1; a
// missing resource leaves the table empty, and every lookup then answers its key.
//
// The same class is the component that sets the text of its object's label from
// languageKey (a UILabel or a canvas Text) each time the object becomes active, until the table is loaded.
// On an input field it sets the placeholder instead, once the table is loaded (the template's
// words until then), and only while the placeholder is still the template's: one the window
// set since (a locked field's) is left as it is.
// Statics live for the process; Reset() is for tests. Main thread only; never throws on
// the file's content (a short line gives an empty text, a line without a key is skipped).
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace QuorSDK {

class QuorMutiLanguage : public engine::Component {
public:
  static constexpr std::string_view kResourceName = "sdk/QuorLanguage";

  static inline std::map<std::string, std::string, std::less<>> language;
  static inline bool isLoad = false;

  // Loads the resource in the language SdkBridge::GetLanguage() answers.
  static void LoadLanguage();
  // Replaces the table by `text` read in the language `lang`.
  static void LoadTable(std::string_view text, int lang);
  static std::string GetLang(std::string_view key);
  static void Reset();

  std::string languageKey;
  bool isInit = false;

  void Awake() override;
  void OnEnable() override;
  void Bind(engine::Binder& binder) override;
  // The placeholder its input field shows when nothing else is set: the key's text once the
  // table is loaded, the template's before.
  std::string Placeholder() const;

private:
  std::string templatePlaceholder_;
};

}  // namespace QuorSDK
