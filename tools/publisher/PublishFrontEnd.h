#pragma once
// The command-line front end of the publishing screens: fills the controls from a request,
// presses the buttons, answers the confirmation panel through an injectable prompt (the terminal
// in lumo-publish, a fixed answer in tests) and prints what was published. Error lines of the
// screens go to the process log (standard error); Run itself never throws.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

#include "tools/publisher/PlatformType.h"

namespace publisher {

struct PublishRequest {
  enum class Command { Base, New, History, Keygen, Verify };

  Command command = Command::Base;
  std::filesystem::path share;  // the share's root folder; the build folder is share/PLATFORM/
  std::string baseVersion;      // base and new
  std::string newVersion;       // new
  PlatformType platform = PlatformType::Android;
  bool yes = false;   // confirm without asking
  bool save = false;  // history: save the changes found
  std::string installedVersion = "1.9.0";  // history: the version new files are recorded with
  bool colours = false;  // the screens' colour tags as terminal colours (else stripped)
  std::filesystem::path signKey;    // base and new: the secret key file; empty: lists unsigned
  std::filesystem::path keyFolder;  // keygen: where the key pair is written
  std::string version;              // verify: the published version text
  std::filesystem::path publicKey;  // verify: the public key file; empty: signatures unchecked
};

class PublishFrontEnd {
public:
  // Asked with the confirmation panel's text; true confirms.
  using Prompt = std::function<bool(const std::string& question)>;

  static constexpr int kDone = 0;
  static constexpr int kFinishedWithErrors = 1;  // the screen wrote error lines (see the log);
                                                 // verify: the version has faults (listed)
  static constexpr int kFailed = 2;              // bad input or a file failure: the step did not run
  static constexpr int kDeclined = 3;            // the operator quit the confirmation: nothing ran

  static int Run(const PublishRequest& request, const Prompt& prompt, std::ostream& out, std::ostream& err);

  // Prints the question and reads one line: "y" or "yes" (any case) confirms; anything else,
  // or the end of the input, declines.
  static Prompt TerminalPrompt(std::istream& in, std::ostream& out);
};

}  // namespace publisher
