#include "game/content/SignedContent.h"

#include "base/Log.h"
#include "content_formats/ContentKey.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Services.h"
#include "engine/net/RequestWait.h"
#include "engine/net/WebRequest.h"
#include "game/ui/dialogs/ShowMessage.h"

namespace {

std::string KeySetting()
{
  return engine::Services::Installed() ? engine::Services::Settings().GetString(SignedContent::kKeySetting) : "";
}

}  // namespace

bool SignedContent::Required() { return !KeySetting().empty(); }

std::optional<std::string> SignedContent::Refusal(std::string_view list, const std::optional<std::string>& signature)
{
  const std::string setting = KeySetting();
  if (setting.empty()) {
    return std::nullopt;
  }
  const std::optional<content::ContentKey> key = content::ContentKey::Parse(setting);
  if (!key) {
    return std::string("the build setting ") + kKeySetting + " is not a public key (64 hexadecimal digits)";
  }
  if (!signature) {
    return std::string("its signature is missing");
  }
  if (!key->Verify(list, *signature)) {
    return std::string("its signature does not match");
  }
  return std::nullopt;
}

engine::Task SignedContent::Fetch(std::string url, Fetched& out)
{
  out = {};
  auto request = engine::WebRequest::Get(url);
  co_await engine::Send(request);
  if (!request->Error().empty()) {
    out.error = request->Error();
    co_return;
  }
  // The exact bytes: a byte-order mark dropped by Text() would break the signature.
  const auto bytes = request->Bytes();
  co_await Check(url, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), out);
  if (out.error.empty()) {
    out.text = request->Text();
  }
}

engine::Task SignedContent::Check(std::string url, std::string_view bytes, Fetched& out)
{
  out = {};
  std::optional<std::string> signature;
  if (Required()) {
    auto signatureRequest = engine::WebRequest::Get(content::ContentKey::SignatureName(url));
    co_await engine::Send(signatureRequest);
    if (signatureRequest->Error().empty()) {
      signature = signatureRequest->Text();
    } else if (signatureRequest->ResponseCode() != 404) {
      // Not there for a moment is a failed download; a signature the server does not have
      // is a refusal.
      out.error = "its signature could not be fetched: " + signatureRequest->Error();
      co_return;
    }
  }
  if (const auto refusal = Refusal(bytes, signature)) {
    out.error = *refusal;
    out.refused = true;
  }
}

void SignedContent::TellPlayerOnce()
{
  if (told_) {
    return;
  }
  // The message box comes up with the logo screen's panels; until it is there, the next
  // refusal tries again.
  ShowMessage* message = ShowMessage::instance();
  if (message == nullptr) {
    return;
  }
  told_ = true;
  base::Log::Warning(std::string("told the player: ") + kRefusedTip);
  message->Show("", kRefusedTip);
}
