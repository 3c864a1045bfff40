#pragma once
// Marks a text the player must not miss (a tip, a notice, a message): the label beside it on
// the same object, a UILabel of the widget kit or a Text of the canvas kit. A front end that
// cannot draw (the terminal one) or reads the screen aloud announces such a text each time it
// is shown anew: shown with another text, or shown again after it was hidden. `channel` says
// what kind of text it is ("tip", "message"); the front end names it. An instance is listed
// from its first showing (Awake) to its destruction. Main thread only; nothing here throws.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class LiveText : public Component {
public:
  std::string channel;

  LiveText() = default;
  ~LiveText() override;
  LiveText(const LiveText&) = delete;
  LiveText& operator=(const LiveText&) = delete;

  void Bind(Binder& binder) override;
  void Awake() override;

  // The text as the screen shows it now: none when its object is hidden, the text is empty,
  // or there is no label beside it.
  std::optional<std::string> ShownText() const;
  // The text when it is shown anew since the last call, else none.
  std::optional<std::string> TakeAnnouncement();
  // The same text shown once more counts as shown anew (a tip raised again).
  void Repeat() { announced_.reset(); }

  // Every listed instance, in the order they were first shown.
  static const std::vector<LiveText*>& All();

private:
  std::optional<std::string> announced_;
};

}  // namespace engine
