#pragma once
// The terminal front end of the client. After every frame in which the set of shown
// registered panels and canvas windows changes it prints "panels: NAME, NAME" (a canvas
// window as "Root/Layer", e.g. "QuorAccountManager/Window"), and each text the player must
// not miss (engine::LiveText: tips, messages, questions) as "CHANNEL: TEXT" when it is shown
// anew. It runs commands, one a line, from a script or from standard input (HelpText lists
// them; `help` prints the list):
//   tap PATH | drag PATH PATH... | pinch PATH FACTOR | type PATH TEXT (PATHs without blanks) |
//   wait SECONDS | frames N | show PATH | call CLASS.METHOD [ARG] | until PANEL [SECONDS] |
//   pause | resume | cpu | help | quit |
//   shot FILE (with a window: the next frame it shows, saved as a PNG)
// The end of the input (the last line of a script, the end of a pipe, Ctrl-D) ends the run
// once the command that runs then is done, as `quit` would.
// A PATH is '/'-separated under the UI root, or a bare object name (the first active
// object of that name). A '/' path the UI root does not hold is looked up under the first
// active object named by its first part, since canvas windows are roots of their own. An
// `until` that runs out ends the run with exit status 3.
//
// `tap` and `drag` are touches at the centres of the widgets named, laid out as the screen
// shows them now, through the engine's touch model (delivered at once): a widget covered by
// another (a wait panel, a modal mask, a dialog) is not tapped through, the one on top gets
// the touch, and the front end says "tap: PATH is covered by OTHER". `drag` goes down on the
// first widget, moves over each next one and goes up on the last. `pinch` puts two fingers
// kPinchSpan pixels apart on the widget's centre and spreads them to FACTOR times that
// distance (below 1: together), in kPinchSteps moves of each finger, then lifts them: a
// two-touch pinch that every pinch receiver hears. `type` gives the text straight to the
// input (keyboard focus), unless something covers the input. `show` prints the text back
// end's dump as the screen shows it now (texts, sprites, places, what is hidden, which rows of
// a scroll view are in its window); the front end installs that back end as the engine's
// renderer, unless a window draws (its dumps then come from a text back end of their own).
// `pause` sends the application to the background and `resume` brings it back (the
// engine's SetPaused): while paused, engine time stands still and only the front end's own
// commands run; a tap, drag or type then says "COMMAND: the application is paused".
// `cpu` prints "cpu: frame N, T us": the frames run so far and the CPU time of the process
// (user and system), for measuring what an idle frame costs.
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
struct FrameTime;
class Engine;
class GameObject;
}  // namespace engine

class TextFrontEnd {
public:
  static constexpr int kUntilTimedOut = 3;
  // The pinch's fingers start this many pixels apart and get there in this many moves each.
  static constexpr double kPinchSpan = 200;
  static constexpr int kPinchSteps = 4;

  TextFrontEnd(engine::Engine& engine, std::FILE* out);

  // The commands every front end knows, one a line with what each does.
  static std::string HelpText();

  void AddScriptLines(const std::vector<std::string>& lines);
  // No command comes after those given: the run ends once they are done.
  void EndOfInput() { inputEnded_ = true; }
  // Commands come from this descriptor too (read without blocking); its end is the end of
  // the input.
  void FollowInput(int descriptor);
  void FollowStandardInput();
  // Called once per frame by the loop.
  void AfterFrame();
  std::optional<int> ExitCode() const { return exitCode_; }

  // Runs one command now; false when it must wait (the command stays current).
  bool Run(const std::string& line);

private:
  struct Wait {
    enum class Kind { None, Time, Frames, Panel, Shot } kind = Kind::None;
    double until = 0;
    std::uint64_t frames = 0;
    std::string panel;
  };

  // The wait a "wait", "frames" or "until" command asks for; none when its numbers do not
  // read (a negative frame count or a time that is not a finite, non-negative number).
  static std::optional<Wait> ReadWait(const std::string& command, const std::string& first,
                                      std::istream& rest, const engine::FrameTime& frame);
  void PrintPanelsIfChanged();
  void PrintAnnouncements();
  std::vector<std::string> ShownWindowNames() const;
  void ReadInput();
  bool WaitIsOver();
  engine::GameObject* Resolve(const std::string& path) const;
  void Print(const std::string& line);
  void Tap(const std::string& path);
  void Drag(const std::vector<std::string>& paths);
  void Pinch(const std::string& path, const std::string& factorText);
  // The centre of the object's touch box as laid out now; none (and a line) when it has none.
  std::optional<engine::Vector2> TouchPoint(const std::string& command, const std::string& path,
                                            const engine::GameObject& object);
  // Whether a touch at `point` reaches the object; a line naming what covers it when not.
  bool LandsOn(const std::string& command, const std::string& path, const engine::GameObject& object,
               engine::Vector2 point);
  bool Reachable(const std::string& path, const engine::GameObject& object);
  void Type(const std::string& path, const std::string& text);
  void Show(const std::string& path);
  void Call(const std::string& operation, const std::optional<std::string>& argument);
  void PrintCpu();
  // Asks the window for its next frame; false (and a line) without a window.
  bool StartShot(const std::string& file);
  bool ShotIsSaved();

  engine::Engine& engine_;
  std::FILE* out_;
  std::deque<std::string> commands_;
  std::string stdinBuffer_;
  std::optional<std::vector<std::string>> lastPanels_;
  std::uint64_t panelsVersion_ = 0;
  Wait wait_;
  int input_ = -1;
  bool inputEnded_ = false;
  std::optional<int> exitCode_;
};
