/*
 * Turns tracking requests into named calls on the native tracker object. Tracker() fetches that
 * object anew, ActivityArgument() supplies the activity's class name where a method wants it, and
 * MapText() flattens key-value lists into one text. setAppsFlyerKey is the call that starts
 * tracking and the one that changes state here.
 */
#include "game/sdk/bridge/AFSdkBridge.h"

#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "base/Log.h"
#include "engine/bridge/NativeClass.h"
#include "engine/bridge/NativeObject.h"
#include "engine/bridge/Value.h"

namespace QuorSDK {

namespace {

using engine::bridge::Value;

engine::bridge::NativeObject Tracker()
{
  return engine::bridge::Class(AFSdkBridge::kAppsFlyerClass).GetStaticObject("getInstance");
}

// The activity as an argument: the name of its class (see the header).
std::string ActivityArgument() { return engine::bridge::CurrentActivity().ClassName(); }

}  // namespace

std::string AFSdkBridge::MapText(const Values& values)
{
  // Started as an object so that an empty list gives {} and not null. The ordered type keeps
  // insertion order where the default one sorts: a=1, b=2, a=3 gives {"a":"3","b":"2"}.
  nlohmann::ordered_json map = nlohmann::ordered_json::object();
  for (const auto& [key, value] : values) {
    map[key] = value;
  }
  return map.dump();
}

void AFSdkBridge::setAppsFlyerKey(const std::string& key)
{
  // Stored first, so DevKey() returns the new key even when a native call below throws.
  devKey_ = key;
  // Registered before the first native call that carries the key.
  base::Log::AddSecret(key);
  // The tracker wants this on the activity's UI thread; on this platform that is the main
  // thread the SDK runs on already.
  const engine::bridge::NativeObject activity = engine::bridge::CurrentActivity();
  const std::string application = activity.Call<std::string>("getApplication");
  const engine::bridge::NativeObject tracker = Tracker();
  // The launch call takes the activity and the start call the application, both with the same key.
  // A failure thrown by the first keeps the second from running.
  tracker.Call("trackAppLaunch", {activity.ClassName(), devKey_});
  tracker.Call("startTracking", {application, devKey_});
}

void AFSdkBridge::setCustomerUserID(const std::string& id) { Tracker().Call("setAppUserId", {id}); }
void AFSdkBridge::setIsDebug(bool isDebug) { Tracker().Call("setDebugLog", {isDebug}); }

void AFSdkBridge::trackRichEvent(const std::string& eventName, const Values& values)
{
  // An event without values still sends a map argument, the text {}.
  Tracker().Call("trackEvent", {ActivityArgument(), eventName, MapText(values)});
}

void AFSdkBridge::setCurrencyCode(const std::string& currencyCode)
{
  Tracker().Call("setCurrencyCode", {currencyCode});
}

void AFSdkBridge::setAppID(const std::string& packageName) { Tracker().Call("setAppId", {packageName}); }

void AFSdkBridge::setGCMProjectNumber(const std::string& projectNumber)
{
  Tracker().Call("setGCMProjectNumber", {projectNumber});
}

void AFSdkBridge::validateReceipt(const std::string& publicKey, const std::string& purchaseData,
                                  const std::string& signature, const std::string& price,
                                  const std::string& currency, const Values* extraParams)
{
  // A null pointer and an empty map stay distinct: the first goes as null, the second as {}.
  const std::string map = extraParams == nullptr ? std::string(kNoMap) : MapText(*extraParams);
  Tracker().Call("validateAndTrackInAppPurchase",
                 {ActivityArgument(), publicKey, signature, purchaseData, price, currency, map});
}

std::string AFSdkBridge::getAppsFlyerId()
{
  return Tracker().Call<std::string>("getAppsFlyerUID", {ActivityArgument()});
}

void AFSdkBridge::setIsSandbox(bool) {}
void AFSdkBridge::getConversionData() {}
void AFSdkBridge::handleOpenUrl(const std::string&, const std::string&, const std::string&) {}

}  // namespace QuorSDK
