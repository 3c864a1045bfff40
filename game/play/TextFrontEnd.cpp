/*
 * Turns lines of text into actions on the running engine and prints what the player would see.
 * AfterFrame drives it once per frame: it reports changed panels and new announcements, takes in
 * waiting input, then hands queued lines to Run. A line that has to wait fills wait_ and stays at
 * the front of commands_ until WaitIsOver agrees, so the lines behind it keep their order. Touch
 * commands share one path: Resolve finds the object, TouchPoint refreshes the layout and gives a
 * point, LandsOn reports a cover, and the engine's touch input delivers the gesture.
 */
#include "game/play/TextFrontEnd.h"

#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <utility>

#include "base/DecimalText.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/Selectable.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineError.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/HitTest.h"
#include "engine/input/TouchInput.h"
#include "engine/input/TouchReceiver.h"
#include "engine/render/ScreenLayout.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/LiveText.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UIRoot.h"
#include "game/ui/framework/UIManager.h"

namespace {

// The separator is added once the text holds something, so {"A", "B"} gives "A, B" and an empty
// list gives an empty string.
std::string Join(const std::vector<std::string>& names)
{
  std::string text;
  for (const std::string& name : names) {
    text += (text.empty() ? "" : ", ") + name;
  }
  return text;
}

// Depth first: an object's own components are tried before its children, and the first match wins.
// Activity is not checked, so components on hidden objects are found too. The pointer is borrowed
// from the object that holds the component.
engine::Component* FindComponent(engine::GameObject& object, const std::string& className)
{
  for (const auto& component : object.Components()) {
    if (engine::ComponentRegistry::Instance().NameOf(*component) == className) {
      return component.get();
    }
  }
  for (const auto& child : object.Children()) {
    if (engine::Component* found = FindComponent(*child, className)) {
      return found;
    }
  }
  return nullptr;
}

// Whether a tap on the object would do something: an enabled button, a canvas widget that
// takes input, or another touch receiver that accepts touches.
bool TakesTaps(const engine::GameObject& object)
{
  if (!object.activeInHierarchy()) {
    return false;
  }
  for (const auto& component : object.Components()) {
    const auto* receiver = engine::TouchReceiver::Listening(*component);
    // A component that fails one of these tests is only skipped; another one on the same object
    // can still make it tappable.
    if (receiver == nullptr || !component->isActiveAndEnabled() || !receiver->AcceptsTouches()) {
      continue;
    }
    const auto* selectable = dynamic_cast<const engine::Selectable*>(component.get());
    // A receiver that is no Selectable has passed already; a Selectable must also be interactable,
    // so a greyed-out widget does not count.
    if (selectable == nullptr || selectable->IsInteractable()) {
      return true;
    }
  }
  return false;
}

// Splits at runs of white space, so blank text gives no words and a name that holds a blank comes
// out as two.
std::vector<std::string> Words(const std::string& text)
{
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) {
    words.push_back(word);
  }
  return words;
}

// Seconds as a script gives them: a finite number, not negative.
std::optional<double> ReadSeconds(const std::string& text)
{
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it cannot use, so comparing ptr with end rejects
  // "1.5s" while "1.5" passes. It also reads "inf" and "nan", which the isfinite test turns away.
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

TextFrontEnd::TextFrontEnd(engine::Engine& engine, std::FILE* out) : engine_(engine), out_(out)
{
  // What `show` prints is what the text back end draws; a window keeps its own back end.
  if (dynamic_cast<engine::HeadlessRenderer*>(engine_.Renderer()) != nullptr) {
    engine_.SetRenderer(std::make_unique<engine::TextRenderer>());
  }
}

// Nothing ties this text to the dispatch in Run: a command added there must be listed here by
// hand.
std::string TextFrontEnd::HelpText()
{
  return "Commands of the text front end (a script or standard input, one a line):\n"
         "  tap PATH                 touch a widget's centre, as a finger would\n"
         "  drag PATH PATH...        press on the first widget, move over the others, let go on the last\n"
         "  pinch PATH FACTOR        two fingers on a widget, spread to FACTOR times as far apart\n"
         "  type PATH TEXT           give a text input its text\n"
         "  show PATH                print what a panel or window shows now\n"
         "  call CLASS.METHOD [ARG]  run an operation of a component\n"
         "  wait SECONDS             let time pass\n"
         "  frames N                 let N frames run\n"
         "  until PANEL [SECONDS]    wait until a panel is shown (30 s; exit status 3 if not)\n"
         "  pause | resume           send the game to the background and bring it back\n"
         "  cpu                      frames run so far and the CPU time spent\n"
         "  shot FILE                with a window: save the next frame it shows as a PNG\n"
         "  help                     this list\n"
         "  quit                     end the run (so does the end of the input)\n"
         "A PATH is a bare object name (guestBtn) or a path under the UI root (LoginPanel/Login/LUN).\n"
         "Lines starting with # are comments.";
}

// Appends behind what is queued, so several scripts run in the order they were added. This does
// not mark the input as ended; without EndOfInput the run stays open after the last line.
void TextFrontEnd::AddScriptLines(const std::vector<std::string>& lines)
{
  commands_.insert(commands_.end(), lines.begin(), lines.end());
}

void TextFrontEnd::FollowInput(int descriptor) { input_ = descriptor; }

void TextFrontEnd::FollowStandardInput() { FollowInput(STDIN_FILENO); }

// Flushed line by line, so a program reading the other end of a pipe sees each report at once and
// not when the buffer fills.
void TextFrontEnd::Print(const std::string& line)
{
  std::fprintf(out_, "%s\n", line.c_str());
  std::fflush(out_);
}

void TextFrontEnd::AfterFrame()
{
  PrintPanelsIfChanged();
  PrintAnnouncements();
  if (input_ >= 0) {
    ReadInput();
  }
  // Commands that need no wait all run within one frame; the loop stops at the first one that must
  // wait, or once an exit code is set.
  while (!commands_.empty() && !exitCode_) {
    // A pending wait belongs to the command still at the front. It is popped here without going
    // through Run again, which would start the same wait anew.
    if (wait_.kind != Wait::Kind::None) {
      if (!WaitIsOver()) {
        return;
      }
      wait_ = {};
      commands_.pop_front();
      continue;
    }
    const bool done = Run(commands_.front());
    // A command may open or close panels; say so before the next one runs.
    PrintPanelsIfChanged();
    PrintAnnouncements();
    // Run has filled wait_. Leaving the command queued lets the next frame test that wait, and
    // keeps commands_ from looking empty below.
    if (!done) {
      return;
    }
    commands_.pop_front();
  }
  // Since a waiting command stays in the queue, the end of the input cannot cut its wait short.
  // With an exit code set, Quit has been called already.
  if (commands_.empty() && inputEnded_ && !exitCode_) {
    engine_.Quit();
  }
}

void TextFrontEnd::PrintAnnouncements()
{
  for (engine::LiveText* live : engine::LiveText::All()) {
    if (std::optional<std::string> text = live->TakeAnnouncement()) {
      // Line feeds become blanks so that one announcement stays one line of output:
      // "Sure?\nReally?" prints as "Sure? Really?".
      std::replace(text->begin(), text->end(), '\n', ' ');
      Print((live->channel.empty() ? std::string("text") : live->channel) + ": " + *text);
    }
  }
}

std::vector<std::string> TextFrontEnd::ShownWindowNames() const
{
  // Canvas windows (the SDK's) are not registered panels: each shown canvas at the top of a
  // root object of its own, or directly under one, counts as "Root/Layer".
  std::vector<std::string> names;
  for (const auto& root : engine_.Scenes().Roots()) {
    // Objects with a UIRoot are left out because PrintPanelsIfChanged takes the registered panels
    // from UIManager.
    if (!root->activeInHierarchy() || root->GetComponent<engine::UIRoot>() != nullptr) {
      continue;
    }
    if (const auto* canvas = root->GetComponent<engine::Canvas>(); canvas != nullptr && canvas->IsShown()) {
      names.push_back(root->Name());
      // A shown canvas on the root stands for the whole window, so its children are not listed as
      // well.
      continue;
    }
    for (const auto& child : root->Children()) {
      if (const auto* canvas = child->GetComponent<engine::Canvas>(); canvas != nullptr && canvas->IsShown()) {
        names.push_back(root->Name() + "/" + child->Name());
      }
    }
  }
  return names;
}

void TextFrontEnd::PrintPanelsIfChanged()
{
  // What is shown changes only with the shape of the world: no need to look every frame.
  const std::uint64_t version = engine_.Scenes().WorldVersion();
  // While lastPanels_ is unset the check is passed over, so the first call prints a line even when
  // nothing is shown.
  if (lastPanels_ && version == panelsVersion_) {
    return;
  }
  panelsVersion_ = version;
  std::vector<std::string> shown = UIManager::ShownPanelNames();
  for (std::string& window : ShownWindowNames()) {
    shown.push_back(std::move(window));
  }
  // The world can change without changing this list, and then no line is printed. The comparison
  // covers order too: the same names in another order are printed again.
  if (lastPanels_ && *lastPanels_ == shown) {
    return;
  }
  Print(shown.empty() ? "panels:" : "panels: " + Join(shown));
  lastPanels_ = std::move(shown);
}

// Drains what the descriptor has ready now and queues the complete lines; it stops when nothing is
// ready or the input has ended.
void TextFrontEnd::ReadInput()
{
  while (!inputEnded_) {
    pollfd descriptor{input_, POLLIN, 0};
    // The zero timeout makes poll return at once, so a frame is never held up by a quiet input.
    // POLLHUP is accepted because a closed pipe may report it without POLLIN; the read below then
    // returns 0 and the end is noticed.
    if (poll(&descriptor, 1, 0) <= 0 || (descriptor.revents & (POLLIN | POLLHUP)) == 0) {
      return;
    }
    char buffer[4096];
    const ssize_t got = read(input_, buffer, sizeof buffer);
    // A read error is treated like the end of the input.
    if (got <= 0) {
      // A last line without its line feed is a command too.
      if (!stdinBuffer_.empty()) {
        commands_.push_back(std::exchange(stdinBuffer_, {}));
      }
      EndOfInput();
      return;
    }
    stdinBuffer_.append(buffer, static_cast<std::size_t>(got));
    // A chunk can end in the middle of a line. From "tap a\nwa" the line "tap a" is queued and
    // "wa" stays in the buffer until its remainder arrives.
    for (auto newline = stdinBuffer_.find('\n'); newline != std::string::npos; newline = stdinBuffer_.find('\n')) {
      commands_.push_back(stdinBuffer_.substr(0, newline));
      stdinBuffer_.erase(0, newline + 1);
    }
  }
}

// More than a query: a panel wait that runs out sets the exit code and quits the engine, and a
// shot wait writes its file.
bool TextFrontEnd::WaitIsOver()
{
  const auto& frame = engine_.Frame();
  switch (wait_.kind) {
    case Wait::Kind::None: return true;
    case Wait::Kind::Time: return frame.realTime >= wait_.until;
    case Wait::Kind::Frames: return frame.frameCount >= wait_.frames;
    case Wait::Kind::Shot: return ShotIsSaved();
    case Wait::Kind::Panel: {
      const auto shown = UIManager::ShownPanelNames();
      // Looked at before the deadline, so a panel that appears in the very frame the time runs out
      // still counts as shown.
      if (std::find(shown.begin(), shown.end(), wait_.panel) != shown.end()) {
        return true;
      }
      if (frame.realTime >= wait_.until) {
        Print("until: " + wait_.panel + " was not shown in time");
        exitCode_ = kUntilTimedOut;
        engine_.Quit();
      }
      // Also returned after a timeout. The command stays queued, but the exit code keeps
      // AfterFrame's loop from reaching it again, so the message is printed once.
      return false;
    }
  }
  return true;
}

std::optional<TextFrontEnd::Wait> TextFrontEnd::ReadWait(const std::string& command, const std::string& first,
                                                         std::istream& rest, const engine::FrameTime& frame)
{
  if (command == "frames") {
    const auto frames = base::ParseDecimal<std::uint64_t>(first);
    // Waits are stored as absolute targets: "frames 5" read at frame 100 is over at frame 105.
    return frames ? std::optional<Wait>(Wait{Wait::Kind::Frames, 0, frame.frameCount + *frames, {}}) : std::nullopt;
  }
  if (command == "wait") {
    const auto seconds = ReadSeconds(first);
    return seconds ? std::optional<Wait>(Wait{Wait::Kind::Time, frame.realTime + *seconds, 0, {}}) : std::nullopt;
  }
  // The 30 seconds hold only when no limit is given. A limit that does not read empties the value,
  // so the command is refused and does not fall back to the default. With realTime at 12, "until
  // LoginPanel 5" gives up at 17.
  std::optional<double> seconds = 30.0;
  if (std::string limit; rest >> limit) {
    seconds = ReadSeconds(limit);
  }
  if (!seconds || first.empty()) {
    return std::nullopt;
  }
  return Wait{Wait::Kind::Panel, frame.realTime + *seconds, 0, first};
}

// True means the line is finished, also when it was refused with a message, so one bad line does
// not stop a script. False is returned only with wait_ filled in.
bool TextFrontEnd::Run(const std::string& line)
{
  std::istringstream words(line);
  std::string command;
  words >> command;
  // Blank lines and lines whose first word starts with # are done without any output.
  if (command.empty() || command.starts_with("#")) {
    return true;
  }
  const auto& frame = engine_.Frame();
  if (command == "quit") {
    engine_.Quit();
    return true;
  }
  if (command == "cpu") {
    PrintCpu();
    return true;
  }
  if (command == "help") {
    std::istringstream lines(HelpText());
    for (std::string text; std::getline(lines, text);) {
      Print(text);
    }
    return true;
  }
  if (command == "pause" || command == "resume") {
    engine_.SetPaused(command == "pause");
    return true;
  }
  if (engine_.IsPaused() && (command == "tap" || command == "drag" || command == "type")) {
    Print(command + ": the application is paused");
    return true;
  }
  if (command == "wait" || command == "frames" || command == "until") {
    std::string first;
    words >> first;
    std::optional<Wait> wait = ReadWait(command, first, words, frame);
    if (!wait) {
      Print(command + ": cannot read \"" + line + "\"");
      wait_ = {};
      return true;
    }
    wait_ = *wait;
    // Tested at once, so "wait 0", "frames 0" or an `until` for a panel already shown costs no
    // frame. An `until` limit of 0 can also time out right here.
    if (WaitIsOver()) {
      wait_ = {};
      return true;
    }
    return false;
  }
  // The argument is the rest of the line: object names may hold blanks ("UI Root").
  std::string argument;
  std::getline(words >> std::ws, argument);
  // `type`, `pinch` and `call` split the argument at its first blank: "LoginPanel/Name Ann Lee"
  // gives the head "LoginPanel/Name" and the tail "Ann Lee". `tap` and `show` take the argument
  // whole, so their paths may hold blanks.
  const auto blank = argument.find(' ');
  const std::string head = argument.substr(0, blank);
  const std::string tail = blank == std::string::npos ? std::string() : argument.substr(blank + 1);
  if (command == "shot") {
    if (!StartShot(argument)) {
      return true;
    }
    // The panel field carries the file name here, and ShotIsSaved reads it back. This wait has no
    // deadline.
    wait_ = Wait{Wait::Kind::Shot, 0, 0, argument};
    return false;
  }
  if (command == "tap") {
    Tap(argument);
  } else if (command == "drag") {
    Drag(Words(argument));
  } else if (command == "pinch") {
    Pinch(head, tail);
  } else if (command == "type") {
    Type(head, tail);
  } else if (command == "show") {
    Show(argument);
  } else if (command == "call") {
    // An empty tail becomes no argument at all, which makes Call choose the CallMethod overload
    // without one.
    Call(head, tail.empty() ? std::nullopt : std::optional<std::string>(tail));
  } else {
    Print("unknown command: " + command + " (help lists the commands)");
  }
  return true;
}

engine::GameObject* TextFrontEnd::Resolve(const std::string& path) const
{
  const auto slash = path.find('/');
  if (slash == std::string::npos) {
    return engine::GameObject::Find(path);
  }
  engine::UIRoot* root = engine::UIRoot::First();
  if (engine::GameObject* found = root == nullptr ? nullptr : root->gameObject().FindChild(path)) {
    return found;
  }
  // Canvas windows are roots of their own, not under the UI root: a path "Window/Page/Field"
  // that the UI root does not hold is also looked up under the first active object "Window".
  engine::GameObject* top = engine::GameObject::Find(path.substr(0, slash));
  // For "Window/Page/Field" this looks for "Page/Field" below the object found as "Window".
  return top == nullptr ? nullptr : top->FindChild(path.substr(slash + 1));
}

std::optional<engine::Vector2> TextFrontEnd::TouchPoint(const std::string& command, const std::string& path,
                                                        const engine::GameObject& object)
{
  // Earlier commands in the same frame may have moved or opened widgets, so the layout is brought
  // up to date before a place is read from it.
  engine_.UpdateLayout();
  const engine::ScreenLayout& layout = engine_.Layout();
  const engine::ScreenLayout::Entry* entry = layout.Find(object);
  if (entry == nullptr || !entry->touchable) {
    Print(command + ": " + path + " has no place on the screen");
    return std::nullopt;
  }
  const engine::Vector2 centre = entry->TouchCentre();
  // Only the centre counts: a widget scrolled so far that its centre leaves the clip area is
  // refused even if an edge still shows.
  if (!entry->clip.Contains(centre)) {
    Print(command + ": " + path + " is off screen");
    return std::nullopt;
  }
  return centre;
}

// Tests against the engine's current layout without refreshing it; callers run UpdateLayout first,
// through TouchPoint or Reachable.
bool TextFrontEnd::LandsOn(const std::string& command, const std::string& path, const engine::GameObject& object,
                           engine::Vector2 point)
{
  const engine::HitResult hit = engine::HitTest::At(engine_.Layout(), point);
  // Either match will do: the object may be the one that takes the touch, or the one lying on top
  // at that point.
  if (hit.target == &object || hit.topmost == &object) {
    return true;
  }
  // The object that would get the touch is named first, and the topmost one only when there is no
  // target.
  const engine::GameObject* cover = hit.target != nullptr ? hit.target : hit.topmost;
  Print(command + ": " + path + " is covered by " + (cover != nullptr ? cover->Path() : "nothing"));
  return false;
}

void TextFrontEnd::Tap(const std::string& path)
{
  engine::GameObject* object = Resolve(path);
  if (object == nullptr || !TakesTaps(*object)) {
    Print("tap: no active button at " + path);
    return;
  }
  const std::optional<engine::Vector2> point = TouchPoint("tap", path, *object);
  if (!point) {
    return;
  }
  // As a finger would: a covered widget is not tapped through, whatever covers it gets the tap.
  LandsOn("tap", path, *object, *point);
  engine::TouchInput& touches = engine_.Touches();
  touches.PointerDown(0, *point);
  touches.PointerUp(0, *point);
  touches.Dispatch(engine_.Layout());
}

void TextFrontEnd::Drag(const std::vector<std::string>& paths)
{
  if (paths.size() < 2) {
    Print("drag: name the widget to start on and at least one to move over");
    return;
  }
  std::vector<engine::Vector2> points;
  // All points are worked out before the first PointerDown, so a path that fails leaves no finger
  // pressed.
  for (const std::string& path : paths) {
    engine::GameObject* object = Resolve(path);
    if (object == nullptr) {
      Print("drag: nothing at " + path);
      return;
    }
    const std::optional<engine::Vector2> point = TouchPoint("drag", path, *object);
    if (!point) {
      return;
    }
    LandsOn("drag", path, *object, *point);
    points.push_back(*point);
  }
  engine::TouchInput& touches = engine_.Touches();
  touches.PointerDown(0, points.front());
  // Point 0 is the press, so the moves start at 1. Paths A, B, C give down at A, moves to B and C,
  // and up at C.
  for (std::size_t i = 1; i < points.size(); ++i) {
    touches.PointerMove(0, points[i]);
  }
  touches.PointerUp(0, points.back());
  touches.Dispatch(engine_.Layout());
}

void TextFrontEnd::Pinch(const std::string& path, const std::string& factorText)
{
  const std::optional<double> factor = ReadSeconds(factorText);
  // ReadSeconds already refuses negative and unreadable text but lets 0 through, which would bring
  // both fingers together on one point.
  if (!factor || !(*factor > 0)) {
    Print("pinch: write pinch PATH FACTOR, with a factor above 0 (2 spreads the fingers to twice as far apart)");
    return;
  }
  engine::GameObject* object = Resolve(path);
  if (object == nullptr) {
    Print("pinch: nothing at " + path);
    return;
  }
  const std::optional<engine::Vector2> centre = TouchPoint("pinch", path, *object);
  if (!centre) {
    return;
  }
  // Two fingers kPinchSpan pixels apart across the centre move, in kPinchSteps steps each,
  // until they are kPinchSpan x FACTOR apart; every move is a step of the pinch.
  const auto at = [&](int touch, double span) {
    const float half = static_cast<float>(span / 2) * (touch == 0 ? -1.0f : 1.0f);
    return engine::Vector2{centre->x + half, centre->y};
  };
  engine::TouchInput& touches = engine_.Touches();
  touches.PointerDown(0, at(0, kPinchSpan));
  touches.PointerDown(1, at(1, kPinchSpan));
  double span = kPinchSpan;
  for (int step = 1; step <= kPinchSteps; ++step) {
    // Steps evenly from the start span to the final one: factor 2 gives 250, 300, 350 and 400
    // pixels, factor 0.5 gives 175, 150, 125 and 100. The factor is a double, so the division by
    // the step count does not truncate.
    span = kPinchSpan * (1 + (*factor - 1) * step / kPinchSteps);
    touches.PointerMove(0, at(0, span));
    touches.PointerMove(1, at(1, span));
  }
  // span still holds the last step's value, so the fingers lift where their last moves left them.
  touches.PointerUp(1, at(1, span));
  touches.PointerUp(0, at(0, span));
  touches.Dispatch(engine_.Layout());
}

bool TextFrontEnd::Reachable(const std::string& path, const engine::GameObject& object)
{
  engine_.UpdateLayout();
  const engine::ScreenLayout::Entry* entry = engine_.Layout().Find(object);
  // An input without a place of its own takes the keyboard as it is.
  if (entry == nullptr || !entry->touchable) {
    return true;
  }
  return LandsOn("type", path, object, entry->TouchCentre());
}

void TextFrontEnd::Type(const std::string& path, const std::string& text)
{
  engine::GameObject* object = Resolve(path);
  if (object == nullptr) {
    Print("type: no text input at " + path);
    return;
  }
  // An object may carry either kind of text input; when both are there, the UIInput gets the text.
  auto* input = object->GetComponent<engine::UIInput>();
  auto* field = object->GetComponent<engine::InputField>();
  if (input == nullptr && field == nullptr) {
    Print("type: no text input at " + path);
    return;
  }
  // The keyboard reaches only an input a finger could have given the focus.
  if (!Reachable(path, *object)) {
    return;
  }
  if (input != nullptr) {
    input->Type(text);
    return;
  }
  if (!field->IsInteractable()) {
    Print("type: the text input at " + path + " takes no input");
  }
  field->Select();
  field->Type(text);
}

void TextFrontEnd::Show(const std::string& path)
{
  engine::GameObject* object = Resolve(path);
  if (object == nullptr) {
    Print("show: nothing at " + path);
    return;
  }
  // Beside a window, a text back end of its own for this dump.
  engine::TextRenderer local;
  auto* text = dynamic_cast<engine::TextRenderer*>(engine_.Renderer());
  if (text == nullptr) {
    text = &local;
  }
  // Drawn now: commands since the last frame may have changed what is shown.
  engine_.UpdateLayout();
  // Present has to come before Show: the local renderer has drawn nothing yet, and the installed
  // one holds the last frame.
  text->Present(engine_.Scenes(), engine_.Layout());
  for (const std::string& line : text->Show(*object)) {
    Print(line);
  }
}

void TextFrontEnd::Call(const std::string& operation, const std::optional<std::string>& argument)
{
  // Split at the first dot, so any later dot belongs to the method name.
  const auto dot = operation.find('.');
  if (dot == std::string::npos) {
    Print("call: write CLASS.METHOD");
    return;
  }
  const std::string className = operation.substr(0, dot);
  const std::string method = operation.substr(dot + 1);
  // Roots are searched in order and the first component of that class gets the call. If it lacks
  // the method, that is reported and no further root is tried.
  for (const auto& root : engine_.Scenes().Roots()) {
    engine::Component* component = FindComponent(*root, className);
    if (component == nullptr) {
      continue;
    }
    const bool called = argument ? component->CallMethod(method, *argument) : component->CallMethod(method);
    if (!called) {
      Print("call: " + className + " has no operation " + method);
    }
    return;
  }
  Print("call: no " + className + " in the world");
}

void TextFrontEnd::PrintCpu()
{
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Whole microseconds: 2 s and 500 us give 2000500. User and system time are added, and both
  // cover the whole process, not just this thread.
  const auto micros = [](const timeval& t) { return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_usec; };
  Print("cpu: frame " + std::to_string(engine_.Frame().frameCount) + ", " +
        std::to_string(micros(usage.ru_utime) + micros(usage.ru_stime)) + " us");
}

bool TextFrontEnd::StartShot(const std::string& file)
{
  auto* window = dynamic_cast<engine::SdlRenderer*>(engine_.Renderer());
  if (window == nullptr || file.empty()) {
    Print(window == nullptr ? "shot: there is no window" : "shot: which file?");
    return false;
  }
  // Only asks for the picture; ShotIsSaved collects it in a later check, once the window has drawn
  // a frame.
  window->CaptureNextFrame();
  return true;
}

bool TextFrontEnd::ShotIsSaved()
{
  auto* window = dynamic_cast<engine::SdlRenderer*>(engine_.Renderer());
  // Without a window no picture can come, so the wait counts as over and does not hold up the
  // queue.
  if (window == nullptr) {
    return true;
  }
  std::optional<engine::Snapshot> frame = window->TakeCapture();
  if (!frame) {
    return false;
  }
  try {
    // wait_ must still be intact here, as it holds the file name; AfterFrame clears it after this
    // returns true.
    frame->SavePng(wait_.panel);
    Print("shot: " + wait_.panel);
  } catch (const engine::EngineError& e) {
    Print(std::string("shot: ") + e.what());
  }
  return true;
}
