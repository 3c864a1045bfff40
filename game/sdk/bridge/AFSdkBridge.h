#pragma once
// The SDK's calls to the AppsFlyer tracker, made on the tracker's instance (the class
// kAppsFlyerClass's getInstance(), fetched at each call, so nothing is kept between calls
// but the last key). Objects go over the plugin bridge as the name of their class (the
// plugin keeps one instance per class): the activity is CurrentActivity()'s class name.
// A map of values goes as the text of a JSON object whose members follow the map's order;
// putting a key twice keeps its first place and the last value, as a hash map does; no map
// at all goes as the JSON text "null" (kNoMap).
// The key given to setAppsFlyerKey becomes a secret of the process log. Native failures
// reach the caller as engine::bridge::NativeError. Main thread only.
#include <string>
#include <utility>
#include <vector>

namespace QuorSDK {

class AFSdkBridge {
public:
  using Values = std::vector<std::pair<std::string, std::string>>;

  static constexpr const char* kAppsFlyerClass = "com.appsflyer.AppsFlyerLib";
  static constexpr const char* kNoMap = "null";

  // Starts tracking with `key`: trackAppLaunch(activity, key), then startTracking(application, key).
  static void setAppsFlyerKey(const std::string& key);
  static void setCustomerUserID(const std::string& id);
  static void setIsDebug(bool isDebug);
  static void trackRichEvent(const std::string& eventName, const Values& values);
  static void setCurrencyCode(const std::string& currencyCode);
  static void setAppID(const std::string& packageName);
  static void setGCMProjectNumber(const std::string& projectNumber);
  // Passes (activity, publicKey, signature, purchaseData, price, currency, map or kNoMap): the
  // tracker wants the signature before the purchase data.
  static void validateReceipt(const std::string& publicKey, const std::string& purchaseData,
                              const std::string& signature, const std::string& price,
                              const std::string& currency, const Values* extraParams);
  static std::string getAppsFlyerId();
  // Inert on this platform.
  static void setIsSandbox(bool isSandbox);
  static void getConversionData();
  static void handleOpenUrl(const std::string& url, const std::string& sourceApplication,
                            const std::string& annotation);

  // The map argument as it goes over the bridge (see the contract above).
  static std::string MapText(const Values& values);
  // The key last given to setAppsFlyerKey.
  static const std::string& DevKey() { return devKey_; }

private:
  static inline std::string devKey_;
};

}  // namespace QuorSDK
