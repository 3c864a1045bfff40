#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/sdk/text/QuorMutiLanguage.h"
#include "support/TestSupport.h"

namespace {

using QuorSDK::QuorMutiLanguage;

// The keys of the labels the window template translates itself.
void CollectTemplateKeys(const nlohmann::json& object, std::vector<std::string>& keys)
{
  for (const auto& component : object.value("components", nlohmann::json::array())) {
    if (component.value("type", "") == "QuorMutiLanguage") {
      keys.push_back(component.at("props").at("languageKey").get<std::string>());
    }
  }
  for (const auto& child : object.value("children", nlohmann::json::array())) {
    CollectTemplateKeys(child, keys);
  }
}

// Every text the account window and the Facebook page look up must have its own wording
// in each language the SDK ships (a missing one shows the bare key to the player).
TEST(SdkTextKeysTest, TheWindowAndFacebookKeysHaveTextsInEveryShippedLanguage)
{
  const std::string table =
      lumo::test::ReadFile(lumo::test::SourceDir() / "data" / "sdk" / "QuorLanguage.txt");
  std::vector<std::string> keys = {"Quor_AccountOrPwdEmptyTips",
                        "Quor_changepwdSuccessTips",
                        "Quor_GuestBindTips",
                        "Quor_RegisterBtn",
                        "Quor_RegisterBindBtn",
                        "Quor_FBShareGetRewardTips",
                        "Quor_FBShareBtn",
                        "Quor_FBGetedRewardBtn",
                        "Quor_FBRequestFriendCountTips",
                        "Quor_FBRequestBtnRequest",
                        "Quor_FBRequestBtnGeted"};
  const std::size_t codeKeys = keys.size();
  CollectTemplateKeys(nlohmann::json::parse(lumo::test::ReadFile(
                          lumo::test::SourceDir() / "data" / "layouts" / "QuorAccountManager.json")),
                      keys);
  ASSERT_GT(keys.size(), codeKeys) << "the window template translates no label";
  // 1 simplified Chinese, 2 English, 3 traditional Chinese.
  for (int lang = 1; lang <= 3; ++lang) {
    QuorMutiLanguage::LoadTable(table, lang);
    for (const std::string& key : keys) {
      const std::string text = QuorMutiLanguage::GetLang(key);
      EXPECT_NE(text, key) << key << " in language " << lang;
      EXPECT_FALSE(text.empty()) << key << " in language " << lang;
    }
    const std::string count = QuorMutiLanguage::GetLang("Quor_FBRequestFriendCountTips");
    EXPECT_NE(count.find("{0}"), std::string::npos) << lang;
    EXPECT_NE(count.find("{1}"), std::string::npos) << lang;
  }
  QuorMutiLanguage::Reset();
}

}  // namespace
