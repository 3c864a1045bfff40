#pragma once
// What the client's command line chooses.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct ClientOptions {
  std::optional<std::string> server;
  std::filesystem::path data;
  std::filesystem::path assets;
  std::vector<std::string> settings;  // NAME=VALUE
  bool text = false;
  // The window front end (a display is needed); with neither this nor `text` the client runs
  // with no front end at all (tests drive it).
  bool window = false;
  std::optional<std::filesystem::path> script;
  std::optional<std::uint64_t> frames;
  bool verbose = false;  // the log on standard error too (it always goes to DATA/client.log)
  bool virtualClock = false;  // tests: frames advance a virtual clock instead of waiting
};
