#include "game/screens/GameUIDontClick.h"

void GameUIDontClick::AutoSetDepth()
{
  // The backdrop's placement comes with the dialogs; until then nothing needs moving.
}
