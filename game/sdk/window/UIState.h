#pragma once
// The page the account window shows. None hides the window's root.
namespace QuorSDK {

enum class UIState { None = 0, Login = 1, Register = 2, Bind = 3, ChangePwd = 4 };

}  // namespace QuorSDK
