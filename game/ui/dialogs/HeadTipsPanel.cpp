/*
 * Shows short tips sent as HeadInfo messages and hides each after a fixed time. OnHeadInfo unpacks
 * the message, ShowTip displays it and restarts the timer, and TimeOut hides the root.
 */
#include "game/ui/dialogs/HeadTipsPanel.h"

#include <any>

#include "base/Log.h"
#include "engine/canvas/Text.h"
#include "engine/core/Binder.h"
#include "engine/ui/LiveText.h"

namespace {

// Built the same way for adding and removing, so RemoveEvent can match the registered handler.
eventHandler HeadInfoHandler(HeadTipsPanel* panel) { return eventHandler::Bind(panel, &HeadTipsPanel::OnHeadInfo); }

constexpr int kHeadInfo = static_cast<int>(UIManager::MessageInfo::HeadInfo);

}  // namespace

void HeadTipsPanel::Bind(engine::Binder& binder)
{
  binder.Reference("tipText", tipText);
  binder.Reference("tipLive", tipLive);
}

void HeadTipsPanel::Awake()
{
  SetInstance(this);
  if (UIManager* registry = UIManager::instance()) {
    // Saved: a registry that drops its handlers puts this one back.
    registry->EventDispatcher::AddEvent(kHeadInfo, HeadInfoHandler(this), true);
  } else {
    base::Log::Warning("HeadTipsPanel: no panel registry yet, so no head tip will be shown");
  }
  gameObject().SetActive(false);
}

void HeadTipsPanel::OnDestroy()
{
  if (UIManager* registry = UIManager::instance()) {
    registry->RemoveEvent(kHeadInfo, HeadInfoHandler(this));
  }
}

void HeadTipsPanel::OnHeadInfo(const EventArgs& objs)
{
  // The type is checked first because any_cast throws on a mismatch; a string literal stored as
  // const char* is refused too.
  if (!objs || objs->empty() || objs->at(0).type() != typeid(std::string)) {
    base::Log::Error("HeadTipsPanel: a head tip without its text");
    return;
  }
  const bool same = objs->size() > 1 && objs->at(1).type() == typeid(bool) && std::any_cast<bool>(objs->at(1));
  ShowTip(std::any_cast<std::string>(objs->at(0)), same);
}

void HeadTipsPanel::ShowTip(const std::string& text, bool same)
{
  if (!same && !text.empty() && text == Shown()) {
    return;  // the tip is up already
  }
  if (engine::Text* label = tipText.Get()) {
    label->text = text;
  }
  if (engine::LiveText* live = tipLive.Get()) {
    live->Repeat();
  }
  RootShow(true);
  // Without this, a tip replaced after 2 seconds would vanish at 3, on the old timer, instead of
  // at 5.
  CancelInvoke("TimeOut");
  Invoke("TimeOut", kShowSeconds);
}

std::string HeadTipsPanel::Shown() const
{
  const engine::Text* label = tipText.Get();
  // The label keeps its text once hidden, so visibility must be checked, or ShowTip would drop a
  // repeat of an expired tip.
  return IsShow() && label != nullptr ? label->text : std::string();
}

void HeadTipsPanel::TimeOut() { RootShow(false); }

const engine::MethodTable& HeadTipsPanel::Methods() const
{
  static const auto table = engine::MethodTable::Of<HeadTipsPanel>({{"TimeOut", &HeadTipsPanel::TimeOut}});
  return table;
}
