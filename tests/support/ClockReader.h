#pragma once
// Notes the corrected clock (TimeManager::GetEpochSyn) that the handlers of the next game reply
// see, then stops listening. Listen() puts one on a new object of the current scene; the
// object, and the reader with it, lives until the scene is torn down. Main thread only.
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/core/TimeManager.h"
#include "game/net/NetWorkManager.h"

namespace lumo::test {

class ClockReader : public engine::Component {
public:
  static ClockReader* Listen()
  {
    auto* reader = engine::GameObject::Create("ClockReader")->AddComponent<ClockReader>();
    NetWorkManager::instance()->AddEvent(NetWorkManager::EVENT_HTTPRECEIVE, reader->Handler());
    return reader;
  }

  std::optional<std::int64_t> seen;

private:
  void OnReply(const EventArgs& /*objs*/)
  {
    NetWorkManager::instance()->RemoveEvent(NetWorkManager::EVENT_HTTPRECEIVE, Handler());
    seen = TimeManager::GetEpochSyn();
  }
  eventHandler Handler() { return eventHandler::Bind(this, &ClockReader::OnReply); }
};

}  // namespace lumo::test
