// The travel screens' readers of outside text: a route from the server ("200000,200003"), a
// sticker's place from the postcard table ("x,y"), the share rewards from the constant table
// ("id,count|id,count") and the share address. Each reads or logs and answers nothing; none
// throws or runs away on any text.
#include <cstdint>
#include <string>

#include "base/Log.h"
#include "game/city/FBPanel.h"
#include "game/city/GameUIPhone.h"
#include "game/city/PhotoView.h"
#include "game/core/Debuger.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  base::Log::SetStandardError(false);
  Debuger::EnableLog = false;
  const std::string text(reinterpret_cast<const char*>(data), size);
  GameUIPhone::ReadPath(text);
  PhotoView::ReadPoint(text);
  FBPanel::ReadRewards(text);
  FBPanel::ShareLink(text, size > 0 ? data[0] : 0);
  return 0;
}
