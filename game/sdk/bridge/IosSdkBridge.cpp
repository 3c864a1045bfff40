/*
 * Gives each operation an empty body or a fixed neutral answer, so code written against the bridge
 * links and runs without a native plugin. Parameters are left unnamed because nothing reads them.
 * No call is logged, so a caller gets no sign that, say, Pay had no effect.
 */
#include "game/sdk/bridge/IosSdkBridge.h"

namespace QuorSDK {

void IosSdkBridge::Init(const std::string&) {}
void IosSdkBridge::Login(const std::string&) {}
void IosSdkBridge::Logout(const std::string&) {}
void IosSdkBridge::Exit(const std::string&) {}
void IosSdkBridge::Pay(const std::string&, float, const std::string&, int, const std::string&,
                       const std::string&, const std::string&)
{
}
void IosSdkBridge::SetRoleData(const std::string&, const std::string&, const std::string&, const std::string&,
                               const std::string&, const std::string&, const std::string&)
{
}
void IosSdkBridge::CreateRole(const std::string&, const std::string&, const std::string&, const std::string&,
                              const std::string&, const std::string&)
{
}
void IosSdkBridge::UserLvUp(const std::string&, const std::string&, const std::string&, const std::string&,
                            const std::string&, const std::string&, const std::string&)
{
}
void IosSdkBridge::SetExtraData(const std::string&) {}
void IosSdkBridge::ShowUserCenter(const std::string&) {}
void IosSdkBridge::ShowWebView(const std::string&, float, float, float, float) {}
void IosSdkBridge::CloseWebView() {}
void IosSdkBridge::ShowFbShare() {}
void IosSdkBridge::ShowFbInvite(const std::string&, const std::string&) {}
void IosSdkBridge::CheckCrash(const std::string&, const std::string&) {}
void IosSdkBridge::AppsFlyerTracking(const std::string&, const std::string&) {}
// False whatever happened before: Login keeps no state that could change this answer.
bool IosSdkBridge::IsLogin(const std::string&) { return false; }
std::string IosSdkBridge::UserId(const std::string&) { return {}; }
// Empty is also what AndroidSdkBridge answers for a missing value, so a caller that tests for
// empty treats both platforms alike.
std::string IosSdkBridge::GetMetaData(const std::string&) { return {}; }
std::string IosSdkBridge::GetInfoValue(const std::string&) { return {}; }
std::string IosSdkBridge::GetVersionName() { return {}; }
std::string IosSdkBridge::GetPackageName() { return {}; }
// Zero stands for "no version known" here, so code that compares version codes should expect it.
int IosSdkBridge::GetVersionCode() { return 0; }

}  // namespace QuorSDK
