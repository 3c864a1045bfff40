/*
 * Counts failures in a row for each server. Recording and lookup both reduce the address with
 * OriginOf, so all paths of one server share an entry. The map holds only origins in trouble: a
 * success erases the entry, and the next failure starts again at 1.
 */
#include "engine/net/Reachability.h"

#include "base/AsciiCase.h"

namespace engine {

std::string Reachability::OriginOf(std::string_view url)
{
  const std::size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) {
    return {};
  }
  const std::string lower = base::ToLowerAscii(url.substr(0, scheme));
  if (lower != "http" && lower != "https") {
    return {};
  }
  const std::size_t end = url.find_first_of("/?#", scheme + 3);
  return lower + "://" +
         base::ToLowerAscii(url.substr(scheme + 3, end == std::string_view::npos ? std::string_view::npos : end - scheme - 3));
}

void Reachability::Record(std::string_view url, bool reached, std::string_view error)
{
  const std::string origin = OriginOf(url);
  if (origin.empty()) {
    return;
  }
  if (reached) {
    origins_.erase(origin);
    return;
  }
  Trouble& trouble = origins_[origin];
  trouble.origin = origin;
  ++trouble.failures;
  trouble.error = std::string(error);
}

std::optional<Reachability::Trouble> Reachability::Worst() const
{
  const Trouble* worst = nullptr;
  for (const auto& [origin, trouble] : origins_) {
    if (worst == nullptr || trouble.failures > worst->failures) {
      worst = &trouble;
    }
  }
  return worst != nullptr ? std::optional<Trouble>(*worst) : std::nullopt;
}

int Reachability::FailuresInARow(std::string_view url) const
{
  // An address without an origin gives an empty key, which Record never stores, so the answer is
  // 0.
  const auto found = origins_.find(OriginOf(url));
  return found != origins_.end() ? found->second.failures : 0;
}

}  // namespace engine
