#pragma once
// The content files the client trusts. With the build setting update.publicKey (none by
// default), the "Version" and "Update" lists, the table version file and the table archive
// count only with a valid detached signature of their exact bytes beside them (file +
// ".sig"); else they are treated as a failed download. Without a key nothing is checked; a
// key setting that is no key refuses everything. Main thread only; nothing here throws for
// what the server sends.
#include <optional>
#include <string>
#include <string_view>

#include "engine/task/Task.h"

class SignedContent {
public:
  static constexpr const char* kKeySetting = "update.publicKey";
  // Shown once per process when a list is refused for its signature.
  static constexpr const char* kRefusedTip = "更新文件校验失败，正在重新获取";

  struct Fetched {
    std::string text;   // the list, when error is empty
    std::string error;  // why it cannot be read: the download's error or the refusal
    bool refused = false;  // fetched, but its signature is missing or wrong
  };

  // Whether the build sets a key, so that lists must be signed.
  static bool Required();

  // Fetches `url`, and when required url + ".sig", and checks them; `out` tells the outcome.
  static engine::Task Fetch(std::string url, Fetched& out);
  // When required: fetches url + ".sig" and checks `bytes` (the file fetched from `url`)
  // against it; `out.error` empty when they may be read (out.text is not set).
  static engine::Task Check(std::string url, std::string_view bytes, Fetched& out);

  // None when `list` may be read with this signature text (none: no signature file), else why
  // not. Without a key every list may be read.
  static std::optional<std::string> Refusal(std::string_view list, const std::optional<std::string>& signature);

  // Shows the refusal in the message box, once per process (as soon as the box exists): the
  // update keeps trying, and the player is told why it waits.
  static void TellPlayerOnce();
  static void ResetForTests() { told_ = false; }

private:
  static inline bool told_ = false;
};
