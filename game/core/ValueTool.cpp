#include "game/core/ValueTool.h"

#include "content_formats/VersionNumber.h"
#include "game/screens/GameYTools.h"

int ValueTool::GetCacheVersion(std::string_view version) { return content::VersionNumber::Parse(version); }

std::string ValueTool::CutNum(int num)
{
  if (num >= 100000000) {
    return std::to_string(num / 100000000) + GameYTools::GetLanguage(-40672);
  }
  if (num >= 100000) {
    return std::to_string(num / 10000) + GameYTools::GetLanguage(-40671);
  }
  return std::to_string(num);
}
