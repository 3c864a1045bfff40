// lumo: the game client.
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>

#include <CLI/CLI.hpp>

#include "CommandLine.h"
#include "base/DecimalText.h"
#include "engine/core/EngineError.h"
#include "game/play/ClientApp.h"
#include "game/play/TextFrontEnd.h"

namespace {

// Tries XDG_DATA_HOME, then HOME, then the temporary folder. A variable set to the empty text
// counts as unset, since joining it would give the relative path "lumo" and tie the data to the
// working directory.
std::filesystem::path DefaultDataFolder()
{
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return std::filesystem::path(xdg) / "lumo";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "lumo";
  }
  return std::filesystem::temp_directory_path() / "lumo";
}

std::filesystem::path DefaultAssetsFolder(const char* argv0)
{
  // Next to the executable in a build tree: build/apps/lumo -> build/assets.
  std::error_code ec;
  // The error_code overload does not throw when the link cannot be resolved. The path then comes
  // from argv[0]: "./build/apps/lumo" gives "./build/assets".
  const auto exe = std::filesystem::canonical("/proc/self/exe", ec);
  const auto base = ec ? std::filesystem::path(argv0).parent_path() : exe.parent_path();
  return base.parent_path() / "assets";
}

// Runs as a signal handler, so whatever RequestStop does must stay async-signal-safe.
void OnSignal(int /*signal*/) { ClientApp::RequestStop(); }

// Empty when the text is a frame count above 0, else what is wrong with it.
std::string PositiveFrames(const std::string& text)
{
  const std::optional<std::uint64_t> frames = base::ParseDecimal<std::uint64_t>(text);
  if (frames && *frames > 0) {
    return {};
  }
  return text + " is not a positive number of frames";
}

// An address the HTTP client can reach: http or https, a host, and a port of 1 to 65535 when
// one is written. "http://127.0.0.1:" would otherwise go on trying port 80 for ever.
std::string ServerAddress(const std::string& text)
{
  std::string_view rest = text;
  const bool scheme = rest.starts_with("http://") || rest.starts_with("https://");
  rest.remove_prefix(scheme ? rest.find("//") + 2 : rest.size());
  const std::string_view authority = rest.substr(0, rest.find('/'));
  const std::size_t colon = authority.rfind(':');
  // With no colon, rfind gives npos and substr takes the whole authority as the host. The port
  // then stays true, as none was written.
  const std::string_view host = authority.substr(0, colon);
  bool port = true;
  if (colon != std::string_view::npos) {
    const std::optional<int> number = base::ParseDecimal<int>(authority.substr(colon + 1));
    port = number && *number >= 1 && *number <= 65535;
  }
  if (scheme && !host.empty() && port) {
    return {};
  }
  return text + " is not a server address: http://HOST[:PORT][/PATH], a port of 1 to 65535";
}

// Looks at the environment only. A variable may name a display that cannot be opened, which is why
// main still has a fallback to text.
bool HasDisplay()
{
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv)
{
  CLI::App cli("lumo: the pet game client", "lumo");
  cli.require_subcommand(1);
  ClientOptions options;
  options.data = DefaultDataFolder();
  options.assets = DefaultAssetsFolder(argv[0]);
  std::string script;
  std::uint64_t frames = 0;

  CLI::App* play = cli.add_subcommand("play", "run the client");
  play->add_option("--server", options.server, "base-URL service address (the SDK pages too)")
      ->check(CLI::Validator(ServerAddress, "URL"));
  play->add_option("--data", options.data, "persistent data folder")->capture_default_str();
  play->add_option("--assets", options.assets, "packaged assets folder")->capture_default_str();
  play->add_option("--set", options.settings, "override a build setting: NAME=VALUE (repeatable)");
  play->add_flag("--text", options.text, "the text front end (the default without a display)");
  play->add_flag("--window", options.window, "the window (the default with a display)");
  play->add_option("--script", script, "commands for the text front end, one a line");
  play->add_option("--frames", frames, "stop after N frames (N > 0)")
      ->check(CLI::Validator(PositiveFrames, "N > 0"));
  play->add_flag("--verbose", options.verbose, "the log on the terminal too (it always goes to DATA/client.log)");
  play->footer(TextFrontEnd::HelpText() + "\n");
  if (const std::optional<int> status = CommandLine::Parse(cli, argc, argv)) {
    return *status;
  }

  // options.script stays unset without a script, and the choice of front end below tests exactly
  // that.
  if (!script.empty()) {
    options.script = script;
  }
  if (options.text && options.window) {
    // Both flags are valid on their own, so CLI11 accepts them together. The subcommand is already
    // parsed by now, so the hint names "lumo play".
    return CommandLine::UsageError(cli, "--text and --window exclude each other");
  }
  // Must be worked out before the flags are filled in below, as it records that the user named no
  // front end. Only then may a failing window be replaced by text.
  const bool chosenHere = !options.text && !options.window;
  if (chosenHere) {
    // A script alone keeps to the terminal, as before the window existed.
    options.window = !options.script && HasDisplay();
    options.text = !options.window;
  }
  // PositiveFrames refuses 0, so a 0 here can only mean that --frames was not given.
  if (frames > 0) {
    options.frames = frames;
  }
  // Installed before the client is built, so an interrupt during its construction already becomes
  // a stop request instead of killing the process.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  try {
    // Declared outside the inner try so that Run is called after it. An EngineError thrown while
    // the client runs thus goes to the outer handler and does not start a second client.
    std::unique_ptr<ClientApp> app;
    try {
      app = std::make_unique<ClientApp>(options);
    } catch (const engine::EngineError& e) {
      // An explicit --window, or a text front end that failed itself, has nothing to fall back to,
      // so the error goes on to the outer handler and the status is 1.
      if (!chosenHere || !options.window) {
        throw;
      }
      // A display that cannot be used (no rights, a broken server): the terminal still works.
      std::cerr << "lumo: " << e.what() << "; the text front end instead\n";
      options.window = false;
      options.text = true;
      // An exception from this second attempt leaves the inner handler and is reported by the
      // outer one, so there is no further retry.
      app = std::make_unique<ClientApp>(options);
    }
    return app->Run();
  } catch (const std::exception& e) {
    std::cerr << "lumo: " << e.what() << '\n';
    return 1;
  }
}
