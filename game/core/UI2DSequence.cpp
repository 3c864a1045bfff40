/*
 * Plays a sprite animation by changing the widget's sprite name. Start collects and orders the
 * matching atlas names and picks a random first frame; LateUpdate then counts frames and steps
 * through that list. Start has to run first, as it replaces the default `max` with the real length
 * of the list.
 */
#include "game/core/UI2DSequence.h"

#include <algorithm>
#include <random>

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UISprite.h"
#include "game/core/Debuger.h"

namespace {

std::mt19937& Random()
{
  static std::mt19937 random{std::random_device{}()};
  return random;
}

}  // namespace

void UI2DSequence::Bind(engine::Binder& binder)
{
  binder.Value("sprite", sprite);
  binder.Value("delta", delta);
}

void UI2DSequence::Start()
{
  widget = gameObject().GetComponent<engine::UISprite>();
  nameList.clear();
  const auto atlas = widget ? engine::UIAtlas::Load(widget->atlas) : nullptr;
  if (atlas != nullptr) {
    for (const auto& entry : atlas->Sprites()) {
      if (entry.name.find(sprite) != std::string::npos) {
        nameList.push_back(entry.name);
      }
    }
  } else {
    Debuger::Log("UI2DSequence on " + gameObject().Path() + ": no sprite atlas");
  }
  max = static_cast<int>(nameList.size());
  std::sort(nameList.begin(), nameList.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  // The distribution needs a range that is not empty, so an empty list skips the draw.
  indexNow = max > 0 ? std::uniform_int_distribution<int>(0, max - 1)(Random()) : 0;
}

void UI2DSequence::LateUpdate()
{
  ++save;
  // A delta below 1 would never come round: every frame then.
  if (max == 0 || save % std::max(delta, 1) != 0) {
    return;
  }
  save = 0;
  // A hidden sprite keeps its name, but the index below still moves on, so it reappears further
  // along the cycle.
  if (engine::UISprite* shown = widget.Get(); shown != nullptr && shown->enabled() && shown->color.a > 0) {
    shown->spriteName = nameList[static_cast<std::size_t>(indexNow)];
  }
  indexNow = (indexNow + 1) % max;
}
