#include "content_formats/StringPool.h"

namespace content {

std::string_view StringPool::Intern(std::string_view text)
{
  auto found = strings_.find(text);
  if (found == strings_.end()) {
    found = strings_.emplace(text).first;
  }
  return *found;
}

}  // namespace content
