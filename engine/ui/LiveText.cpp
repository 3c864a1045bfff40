/*
 * Keeps one list of instances for the whole program and tells when the text beside an instance is
 * shown anew. ShownText reads the current text, and TakeAnnouncement compares it with the one it
 * last returned.
 */
#include "engine/ui/LiveText.h"

#include <algorithm>

#include "engine/canvas/Text.h"
#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"

namespace engine {

namespace {

std::vector<LiveText*>& Instances()
{
  // Built on first use, so it does not depend on the order in which globals are initialised.
  static std::vector<LiveText*> instances;
  return instances;
}

}  // namespace

void LiveText::Awake() { Instances().push_back(this); }

LiveText::~LiveText() { std::erase(Instances(), this); }

const std::vector<LiveText*>& LiveText::All() { return Instances(); }

void LiveText::Bind(Binder& binder) { binder.Value("channel", channel); }

std::optional<std::string> LiveText::ShownText() const
{
  if (gameObject().IsDestroying() || !gameObject().activeInHierarchy()) {
    return std::nullopt;
  }
  const std::string* text = nullptr;
  // A usable UILabel wins; the canvas Text is asked when the label is missing or disabled.
  if (const auto* label = gameObject().GetComponent<UILabel>(); label != nullptr && label->isActiveAndEnabled()) {
    text = &label->text;
  } else if (const auto* canvasText = gameObject().GetComponent<Text>();
             canvasText != nullptr && canvasText->isActiveAndEnabled()) {
    text = &canvasText->text;
  }
  if (text == nullptr || text->empty()) {
    return std::nullopt;
  }
  return *text;
}

std::optional<std::string> LiveText::TakeAnnouncement()
{
  std::optional<std::string> shown = ShownText();
  if (!shown) {
    // Forgetting the text while it is hidden makes the same words count as new when they return,
    // provided a call falls in the hidden span.
    announced_.reset();
    return std::nullopt;
  }
  if (announced_ == shown) {
    return std::nullopt;
  }
  announced_ = shown;
  return shown;
}

}  // namespace engine
