#include <gtest/gtest.h>

#include <string>

#include "game/sdk/text/QuorMutiLanguage.h"
#include "support/TestSupport.h"

namespace {

using QuorSDK::QuorMutiLanguage;

// Every text the account window and the Facebook page look up must have its own wording
// in each language the SDK ships (a missing one shows the bare key to the player).
TEST(SdkTextKeysTest, TheWindowAndFacebookKeysHaveTextsInEveryShippedLanguage)
{
  const std::string table =
      lumo::test::ReadFile(lumo::test::SourceDir() / "data" / "sdk" / "QuorLanguage.txt");
  const char* keys[] = {"Quor_AccountOrPwdEmptyTips",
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
  // 1 simplified Chinese, 2 English, 3 traditional Chinese.
  for (int lang = 1; lang <= 3; ++lang) {
    QuorMutiLanguage::LoadTable(table, lang);
    for (const char* key : keys) {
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
