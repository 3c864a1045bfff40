#pragma once
// The process-wide session values of the game server link: the addresses requests are
// built from, the logged-in player, the login name. Plain statics, main thread only.
// The initial addresses are build settings ("server.gameUrlTest", "server.payUrl"),
// applied by ApplySettings when the network manager starts; before that they are empty.
#include <memory>
#include <optional>
#include <string>

namespace engine {
class BuildSettings;
}

// The model sits above the request channel: code that reads the player includes it.
class PlayerData;

class NetData {
public:
  // Base of every game request; replaced at start-up by the base-URL service's answer.
  static inline std::string basicUrl;
  // Payment address; replaced by the version answer.
  static inline std::string payUrl;
  static inline std::string noticeUrl;
  static inline std::string tableUrl;
  // The data table version the content server should deliver (from the version reply).
  static inline std::string table_version_id = "0";
  static inline std::optional<std::string> server_notice_desc;
  static inline int server_announe_is_can_close = 0;
  // The logged-in player, from the accepted login reply until log-out.
  static inline std::shared_ptr<PlayerData> playerData;
  // Set false by NetWorkManager::DisConnect; nothing sets it true.
  static inline bool Connected = false;
  // The game login's account name; after a successful login the server's user id.
  static inline std::string username;
  // The game login's password. Never logged: every log line masks it.
  static inline std::string password;

  // Drops the player and the login name (log-out).
  static void Clear();
  // The built-in addresses of the build, for the addresses still empty; missing settings
  // leave them empty.
  static void ApplySettings(const engine::BuildSettings& settings);
  // Every value back to that of a fresh process (tests).
  static void Reset();
};
