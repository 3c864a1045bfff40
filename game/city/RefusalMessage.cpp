/*
 * Parses the refusal first, so an unreadable body throws before any box is touched, then shows its
 * text or logs it with the error code.
 */
#include "game/city/RefusalMessage.h"

#include "game/city/PanelLookup.h"
#include "game/model/errorCodeJson.h"
#include "game/ui/dialogs/ShowMessage.h"

void RefusalMessage::Show(const std::string& body)
{
  const errorCodeJson refusal = errorCodeJson::Parse(body);
  if (ShowMessage* message = PanelLookup::Find<ShowMessage>("refusal", "message box")) {
    message->Show("", refusal.errMsg);
    return;
  }
  Debuger::LogError("refused (" + std::to_string(refusal.errCode) + "): " + refusal.errMsg);
}
