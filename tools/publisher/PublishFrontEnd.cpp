/*
 * Turns one request into button presses on a freshly made view, or into calls on the signing key
 * or the share verifier, and reports the outcome as text and an exit code. Run picks the command's
 * function and turns an exception from it into one error line. The base and new commands share a
 * path: FillView sets the controls, the button is pressed, AnswerTips settles the confirmation,
 * and only then are results read from the view. Each command builds its own objects, so nothing is
 * carried from one run to the next.
 */
#include "tools/publisher/PublishFrontEnd.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <istream>
#include <optional>
#include <ostream>

#include "base/AsciiCase.h"
#include "content_formats/VersionNumber.h"
#include "tools/publisher/AtomicFile.h"
#include "tools/publisher/ColourMarkup.h"
#include "tools/publisher/NewVersionView.h"
#include "tools/publisher/PublishError.h"
#include "tools/publisher/ShareVerifier.h"
#include "tools/publisher/SigningKey.h"
#include "tools/publisher/VersionView.h"

namespace publisher {

namespace {

// Answers the confirmation panel if the pressed button showed it. False when the operator quit.
bool AnswerTips(NewVersionView& view, bool yes, const PublishFrontEnd::Prompt& prompt, std::ostream& out)
{
  // A press that did not show the panel leaves nothing to answer; true lets the caller go on to
  // its own error count.
  if (!view.tipsPanel.active) {
    return true;
  }
  // An empty prompt counts as a refusal, so a caller without one must set yes. With yes set, the
  // prompt is not called at all.
  const bool confirmed = yes || (prompt && prompt(view.tipsText.text));
  if (!confirmed) {
    view.tipsQuit.Press();
    out << "not confirmed: nothing was changed\n";
    return false;
  }
  view.tipsEnsure.Press();
  return true;
}

void FillView(NewVersionView& view, const PublishRequest& request)
{
  view.pathInput.text = request.share.string();
  view.baseInput.text = request.baseVersion;
  view.newInput.text = request.newVersion;
  view.platDropDown.value = static_cast<int>(request.platform);
  // Without a key path the view is given no key. With one, the key is loaded before any button is
  // pressed, so an unusable key file ends the command first.
  if (!request.signKey.empty()) {
    view.UseSigningKey(SigningKey::Load(request.signKey));
  }
}

int RunBase(const PublishRequest& request, const PublishFrontEnd::Prompt& prompt, std::ostream& out)
{
  NewVersionView view;
  FillView(view, request);
  view.createBaseBtn.Press();
  if (!AnswerTips(view, request.yes, prompt, out)) {
    return PublishFrontEnd::kDeclined;
  }
  const SharePaths paths = view.Paths();
  const std::int32_t base = view.BaseVersionNumber();
  out << "base version " << request.baseVersion << " (" << base << ") for " << PlatformName(request.platform)
      << ":\n  " << view.PackageHashDic().Size() << " bundles in the package: " << paths.PackageFolder(base).string()
      << "\n  " << view.BaseHashDic().Size() << " bundles in the base folder: " << paths.VersionFolder(base).string()
      << "\n";
  return view.ErrorCount() > 0 ? PublishFrontEnd::kFinishedWithErrors : PublishFrontEnd::kDone;
}

int RunNew(const PublishRequest& request, const PublishFrontEnd::Prompt& prompt, std::ostream& out)
{
  NewVersionView view;
  FillView(view, request);
  view.newVersionBtn.Press();
  if (!AnswerTips(view, request.yes, prompt, out)) {
    return PublishFrontEnd::kDeclined;
  }
  // Errors end the command before the summary, so an exit with kFinishedWithErrors prints no
  // bundle counts here.
  if (view.ErrorCount() > 0) {
    return PublishFrontEnd::kFinishedWithErrors;
  }
  const std::int32_t next = view.NewVersionNumber();
  out << "new version " << request.newVersion << " (" << next << ") for " << PlatformName(request.platform)
      << " from base " << request.baseVersion << ":\n  " << view.UpdateHashDic().Size()
      << " bundles copied and listed in Update";
  for (const HashData& entry : view.UpdateHashDic().Entries()) {
    out << "\n    " << entry.name << (entry.type == DataType::Add ? " (new)" : " (changed)");
  }
  out << "\n  " << view.NewHashDic().Size() << " bundles listed in Version: "
      << view.Paths().VersionFolder(next).string() << "\n";
  return PublishFrontEnd::kDone;
}

int RunHistory(const PublishRequest& request, std::ostream& out)
{
  VersionView view;
  view.SearchPath = request.share;
  view.installedVersion = content::VersionNumber::Parse(request.installedVersion);
  view.GetNowInfo(static_cast<int>(request.platform));
  view.GetNewInfo();
  out << "history: " << view.LoadP().string() << "\n" << ColourMarkup::ForTerminal(view.Info.text, request.colours)
      << "\nrecorded files:\n"
      << view.nowText.text << "new or changed files:\n" << view.newText.text << "\n";
  if (!request.save) {
    return PublishFrontEnd::kDone;
  }
  // Saving was asked for, but the search left the Add button inactive; this still counts as kDone.
  if (!view.Add.active) {
    out << "nothing to save\n";
    return PublishFrontEnd::kDone;
  }
  view.Add.Press();
  out << "saved: " << view.SaveP().string() << " and " << view.SaveP2().string() << "\n";
  return PublishFrontEnd::kDone;
}

int RunKeygen(const PublishRequest& request, std::ostream& out)
{
  const SigningKey key = SigningKey::Generate();
  // Save throws when the secret file already exists, so the lines below are printed only for a
  // pair that was newly written.
  key.Save(request.keyFolder);
  out << "signing key: " << (request.keyFolder / std::string(SigningKey::kSecretFile)).string()
      << " (mode 0600; keep it off the share)\npublic key:  "
      << (request.keyFolder / std::string(SigningKey::kPublicFile)).string()
      << "\nthe client's build setting update.publicKey = " << key.PublicKey().ToHex() << "\n";
  return PublishFrontEnd::kDone;
}

int RunVerify(const PublishRequest& request, std::ostream& out)
{
  std::optional<content::ContentKey> key;
  if (!request.publicKey.empty()) {
    key = content::ContentKey::Parse(AtomicFile::ReadText(request.publicKey));
    // A key file that does not parse stops the command. Going on with an empty key would make the
    // verifier skip the signatures and could still end in kDone.
    if (!key) {
      throw PublishError("the public key file " + request.publicKey.string() + " holds no public key");
    }
  }
  const std::int32_t version = content::VersionNumber::Parse(request.version);
  ShareVerifier verifier(SharePaths(request.share, request.platform), key);
  verifier.Verify(version);
  for (const ShareVerifier::Problem& problem : verifier.Problems()) {
    out << problem.file.string() << ": " << problem.reason << "\n";
  }
  for (const std::string& note : verifier.Notes()) {
    out << "note: " << note << "\n";
  }
  out << "version " << request.version << " (" << version << ") for " << PlatformName(request.platform) << ": "
      << verifier.CheckedFiles() << " files checked, " << verifier.Problems().size() << " faults\n";
  // Notes do not affect the exit code: a version with unchecked CRCs but no problems still gives
  // kDone.
  return verifier.Problems().empty() ? PublishFrontEnd::kDone : PublishFrontEnd::kFinishedWithErrors;
}

}  // namespace

int PublishFrontEnd::Run(const PublishRequest& request, const Prompt& prompt, std::ostream& out, std::ostream& err)
{
  try {
    switch (request.command) {
      case PublishRequest::Command::Base: return RunBase(request, prompt, out);
      case PublishRequest::Command::New: return RunNew(request, prompt, out);
      case PublishRequest::Command::History: return RunHistory(request, out);
      case PublishRequest::Command::Keygen: return RunKeygen(request, out);
      case PublishRequest::Command::Verify: return RunVerify(request, out);
    }
  } catch (const std::exception& error) {
    // Every failure of a step reaches the operator with its message; nothing is retried.
    err << "lumo-publish: " << error.what() << "\n";
    return kFailed;
  }
  // Reached only when command holds a value that is none of the enumerators.
  return kFailed;
}

PublishFrontEnd::Prompt PublishFrontEnd::TerminalPrompt(std::istream& in, std::ostream& out)
{
  // The streams are captured by reference, so both must outlive the returned prompt.
  return [&in, &out](const std::string& question) {
    out << question << "\n确认 / confirm? [y/N] " << std::flush;
    std::string answer;
    if (!std::getline(in, answer)) {
      return false;
    }
    // Removes whitespace anywhere, not just at the ends: " Y es" becomes "Yes", then "yes" below.
    // The unsigned char parameter matters because std::isspace is undefined for most negative
    // values, which bytes of non-ASCII text can give as plain char.
    answer.erase(std::remove_if(answer.begin(), answer.end(), [](unsigned char c) { return std::isspace(c); }),
                 answer.end());
    answer = base::ToLowerAscii(answer);
    return answer == "y" || answer == "yes";
  };
}

}  // namespace publisher
