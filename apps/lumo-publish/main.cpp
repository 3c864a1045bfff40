// lumo-publish: lays out base and new content versions on the content share and keeps the
// older file history, from the command line. The work is done by the screen models of
// publisher_core; this file only reads the options.
#include <CLI/CLI.hpp>

#include <iostream>
#include <map>
#include <string>

#include "CommandLine.h"
#include "tools/publisher/ColourMarkup.h"
#include "tools/publisher/PublishFrontEnd.h"

// Fills one PublishRequest from whichever subcommand was named and hands it to
// PublishFrontEnd::Run, whose result becomes the exit status. Several subcommands write to the
// same request fields, which works because only one of them can be parsed in a run.
int main(int argc, char** argv)
{
  using publisher::PlatformType;
  using publisher::PublishRequest;

  CLI::App app{"Publishes content versions on the content share. The build folder is DIR/PLATFORM/.",
               "lumo-publish"};
  app.require_subcommand(1);
  app.footer(
      "Exit status: 0 done, 1 finished with errors (see the log; verify: faults found), 2 failed, 3 not "
      "confirmed.");
  const std::map<std::string, PlatformType> platforms{
      {"Android", PlatformType::Android}, {"IOS", PlatformType::IOS}, {"PC", PlatformType::PC}};

  PublishRequest request;
  std::string share;
  std::string signKey;
  // Captures by reference, since CLI11 writes through these bindings later, during Parse. The
  // keygen command does not call this, so it needs neither a share nor a platform.
  auto addCommon = [&](CLI::App* command) {
    command->add_option("--share", share, "the share's root folder")->required();
    // The transformer replaces the name with its enum value before it is stored: "android" and
    // "ANDROID" both become PlatformType::Android. A name outside the map is refused as a usage
    // error.
    command->add_option("--platform", request.platform, "Android, IOS or PC (any letter case)")
        ->required()
        ->transform(CLI::CheckedTransformer(platforms, CLI::ignore_case));
  };

  CLI::App* base = app.add_subcommand("base", "lay out a base version from the build folder");
  addCommon(base);
  base->add_option("--base", request.baseVersion, "the base version text, e.g. 1.9.0")->required();
  base->add_flag("--yes", request.yes, "overwrite an existing base version without asking");
  base->add_option("--sign-key", signKey, "sign every list written with this secret key file");

  CLI::App* next = app.add_subcommand("new", "lay out a new version: the bundles changed since the base");
  addCommon(next);
  next->add_option("--base", request.baseVersion, "the published base version text")->required();
  next->add_option("--new", request.newVersion, "the new version text")->required();
  next->add_flag("--yes", request.yes, "publish without asking");
  next->add_option("--sign-key", signKey, "sign every list written with this secret key file");

  CLI::App* history = app.add_subcommand("history", "show (and save) the file history of the share folder");
  addCommon(history);
  history->add_flag("--save", request.save, "append the changes found to the history");
  // Here --version sets installedVersion, while the verify command's option of the same name sets
  // version. The two fields must not be mixed up.
  history->add_option("--version", request.installedVersion, "the version new files are recorded with")
      ->capture_default_str();

  CLI::App* keygen = app.add_subcommand("keygen", "make the content signing key pair (Ed25519)");
  std::string keyFolder;
  keygen->add_option("--out", keyFolder, "the folder for content-sign.key (mode 0600) and content-sign.pub")
      ->required();

  CLI::App* verify = app.add_subcommand("verify", "check a published version against its lists");
  addCommon(verify);
  verify->add_option("--version", request.version, "the published version text, e.g. 1.9.1")->required();
  std::string publicKey;
  verify->add_option("--public-key", publicKey, "check the signatures with this public key file");

  if (const std::optional<int> status = CommandLine::Parse(app, argc, argv)) {
    return *status;
  }
  // These four were read as plain strings and reach the request only once parsing has succeeded.
  // An option that was left out, such as --sign-key, passes on an empty string.
  request.keyFolder = keyFolder;
  request.signKey = signKey;
  request.publicKey = publicKey;
  request.share = share;
  request.colours = publisher::ColourMarkup::StandardOutputIsTerminal();
  if (base->parsed()) {
    request.command = PublishRequest::Command::Base;
  } else if (next->parsed()) {
    request.command = PublishRequest::Command::New;
  } else if (keygen->parsed()) {
    request.command = PublishRequest::Command::Keygen;
  } else if (verify->parsed()) {
    request.command = PublishRequest::Command::Verify;
  } else {
    // One subcommand is required, so what is left here can only be history. A new subcommand needs
    // its own branch above, or it would run as history.
    request.command = PublishRequest::Command::History;
  }
  // The prompt reads its answers from standard input and asks on standard output, the same stream
  // Run gets for its normal output.
  return publisher::PublishFrontEnd::Run(request, publisher::PublishFrontEnd::TerminalPrompt(std::cin, std::cout),
                                         std::cout, std::cerr);
}
