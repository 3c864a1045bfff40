#pragma once
// The SDK's enumerations. The numbers are what the SDK server, the native plugin and the
// build settings use, so they never change. (The language numbers are in
// game/sdk/text/SDKLanguageEnum.h.)
namespace QuorSDK {

// The platform a desktop run pretends to be.
enum class MyRuntimePlatform { Base = 0, IOS = 1, Android = 2 };

// The login channel: 1 is the SDK's own account window, the others are channel SDKs
// inside the native plugin.
enum class SDKChanelEnum { QuorSDK = 1, Heitao = 2, Sohagame = 3 };

// The build's pay channel rule (SdkBridge::GetPaySDKChanel turns it into the number the
// SDK server is sent; 999 lets the player choose between the two wallets).
enum class PaySDKChanelEnum { Default = 0, DiffByPlat = 1, AliPay = 6, WeChat = 7, AliPayAndWeChat = 999 };

// The state a channel SDK reports for its login ("loginstate").
enum class LoginStat { Success = 0, Filed = 1, NeedCheckSesson = 2 };

}  // namespace QuorSDK
