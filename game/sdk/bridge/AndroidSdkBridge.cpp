/*
 * Forwards SDK requests to methods of the Android activity, which are addressed by name. Instance
 * requests go through Call, CallBool or CallString, which differ in the answer they expect; the
 * version and package queries go to static methods of kActivityClass and need no activity object.
 * Nothing is kept between calls. Requests made through Call return no result, so the outcome of a
 * login or a payment is not known when the wrapper returns.
 */
#include "game/sdk/bridge/AndroidSdkBridge.h"

#include <string_view>
#include <vector>

#include "engine/bridge/NativeClass.h"
#include "engine/bridge/NativeObject.h"
#include "engine/bridge/Value.h"

namespace QuorSDK {

namespace {

using engine::bridge::Value;

// The three call forms: no answer, a bool, a text. The activity handle is made per call
// and dropped after it, as the platform's handles are released after each call.
void Call(std::string_view method, const std::vector<Value>& args = {})
{
  // The answer, if there is one, is discarded. With the default args the method gets no arguments,
  // which CloseWebView and ShowFbShare rely on.
  engine::bridge::CurrentActivity().Call(method, args);
}

bool CallBool(std::string_view method, const std::vector<Value>& args)
{
  return engine::bridge::CurrentActivity().Call<bool>(method, args);
}

// The platform's null string reads as empty.
std::string CallString(std::string_view method, const std::vector<Value>& args)
{
  const Value answer = engine::bridge::CurrentActivity().Call(method, args);
  // Tested on the raw Value because none is not a text; a real answer goes on to the typed
  // conversion, which is told the class and method it came from.
  if (answer.IsNone()) {
    return {};
  }
  return engine::bridge::NativeObject::AnswerAs<std::string>(answer, AndroidSdkBridge::kActivityClass,
                                                             method);
}

}  // namespace

void AndroidSdkBridge::Init(const std::string& info) { Call("Init", {info}); }
void AndroidSdkBridge::Login(const std::string& info) { Call("Login", {info}); }
void AndroidSdkBridge::Logout(const std::string& info) { Call("Logout", {info}); }
void AndroidSdkBridge::Exit(const std::string& info) { Call("Exit", {info}); }

void AndroidSdkBridge::Pay(const std::string& rechargeId, float price, const std::string& itemName,
                           int amount, const std::string& callBackInfo, const std::string& callBackUrl,
                           const std::string& extraData)
{
  // Arguments are matched by position, with price sent as a float, amount as an int and the rest
  // as texts. A changed order or type would no longer fit the native method.
  Call("Pay", {rechargeId, price, itemName, amount, callBackInfo, callBackUrl, extraData});
}

void AndroidSdkBridge::SetRoleData(const std::string& userid, const std::string& userNickName,
                                   const std::string& userLv, const std::string& vipLv,
                                   const std::string& serverId, const std::string& serverName,
                                   const std::string& extraData)
{
  // Seven texts: the levels go as text too, not as numbers. Since the arguments share one type,
  // the compiler does not notice when two of them are swapped.
  Call("SetRoleData", {userid, userNickName, userLv, vipLv, serverId, serverName, extraData});
}

void AndroidSdkBridge::CreateRole(const std::string& userid, const std::string& userNickName,
                                  const std::string& userLv, const std::string& serverId,
                                  const std::string& serverName, const std::string& extraData)
{
  // The argument list of SetRoleData without vipLv, so six texts instead of seven; from the fourth
  // on, the positions differ between the two.
  Call("CreateRole", {userid, userNickName, userLv, serverId, serverName, extraData});
}

void AndroidSdkBridge::UserLvUp(const std::string& userid, const std::string& userNickName,
                                const std::string& userLv, const std::string& vipLv,
                                const std::string& serverId, const std::string& serverName,
                                const std::string& extraData)
{
  // The same seven arguments in the same order as SetRoleData; just the method name differs.
  Call("UserLvUp", {userid, userNickName, userLv, vipLv, serverId, serverName, extraData});
}

void AndroidSdkBridge::SetExtraData(const std::string& info) { Call("SetExtraData", {info}); }
void AndroidSdkBridge::ShowUserCenter(const std::string& info) { Call("ShowUserCenter", {info}); }

void AndroidSdkBridge::ShowWebView(const std::string& url, float x, float y, float w, float h)
{
  // The four floats go over unchanged, with no scaling or range check here.
  Call("ShowWebView", {url, x, y, w, h});
}

void AndroidSdkBridge::CloseWebView() { Call("CloseWebView"); }
void AndroidSdkBridge::ShowFbShare() { Call("ShowFbShare"); }

void AndroidSdkBridge::ShowFbInvite(const std::string& appUrl, const std::string& imgUrl)
{
  Call("ShowFbInvite", {appUrl, imgUrl});
}

void AndroidSdkBridge::CheckCrash(const std::string& appkey, const std::string& p)
{
  Call("CheckCrash", {appkey, p});
}

void AndroidSdkBridge::AppsFlyerTracking(const std::string& eventName, const std::string& data)
{
  // Goes through the activity and not through AFSdkBridge; data is sent as the one text the caller
  // made, without MapText.
  Call("AppsFlyerTracking", {eventName, data});
}

bool AndroidSdkBridge::IsLogin(const std::string& info) { return CallBool("IsLogin", {info}); }
// The native method is named GetUserId, unlike this wrapper. A null answer arrives as an empty
// text, so callers cannot tell the two apart.
std::string AndroidSdkBridge::UserId(const std::string& userId) { return CallString("GetUserId", {userId}); }

std::string AndroidSdkBridge::GetMetaData(const std::string& metaName)
{
  // The native name starts with a lower-case letter, unlike its neighbours, and has to keep that
  // spelling because it is passed as a string.
  return CallString("getMetaData", {metaName});
}

std::string AndroidSdkBridge::GetVersionName()
{
  // A static call on the class, so no activity handle is fetched for it.
  return engine::bridge::Class(kActivityClass).CallStatic<std::string>("GetVersionName");
}

std::string AndroidSdkBridge::GetPackageName()
{
  return engine::bridge::Class(kActivityClass).CallStatic<std::string>("GetPackageName");
}

int AndroidSdkBridge::GetVersionCode()
{
  // Requested as an int, so callers can compare versions as numbers, which the text from
  // GetVersionName does not allow directly.
  return engine::bridge::Class(kActivityClass).CallStatic<int>("GetVersionCode");
}

}  // namespace QuorSDK
