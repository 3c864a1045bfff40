#pragma once
// What the HTTP client has learnt of the servers it talks to: for each origin (the scheme, host
// and port of an http or https address), how many transfers in a row have failed to reach it
// since the last one it answered. Not reached: no connection, a time-out or a stall, or a
// gateway's 502, 503 or 504 (the server behind it is down). Any other answer, an error status
// included, counts as reached. Aborted transfers and other schemes (file://) count for nothing.
// The client records each transfer as it ends; the game reads the tally once per frame, to tell
// the player while its requests are tried again. Main thread only; nothing here throws.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Reachability {
public:
  struct Trouble {
    std::string origin;
    int failures = 0;   // transfers in a row that did not reach it
    std::string error;  // the last one's error text
  };

  void Record(std::string_view url, bool reached, std::string_view error = {});
  // The origin with the most failures in a row (the first in name order on a tie); none when
  // every origin's last transfer reached it.
  std::optional<Trouble> Worst() const;
  int FailuresInARow(std::string_view url) const;
  // "http://127.0.0.1:8780" for "http://127.0.0.1:8780/a?b"; empty for other schemes.
  static std::string OriginOf(std::string_view url);

private:
  std::map<std::string, Trouble, std::less<>> origins_;
};

}  // namespace engine
