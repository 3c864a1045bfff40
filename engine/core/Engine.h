#pragma once
// The frame loop and the world it runs. One engine is current at a time (the
// executable's, or a test's); engine objects reach it through Engine::Require().
//
// A frame: messages from the native plugin, frame pumps (HTTP completions), the touches
// queued since the last frame (against the layout that frame showed), Start of new
// components, tasks and timed calls, Update, LateUpdate, the GUI pass, the layout pass (when
// the render back end draws, see RenderBackend::WantsLayout), render, queued scene loads,
// deferred destruction. Nothing here starts a thread; between frames the
// loop waits in the frame waiter (the HTTP client's poll, when one is installed), so
// transfers are not paced by the frame rate; a finished transfer ends the wait, and the
// next frame hands it over at once, so a chain of requests is not paced by it either.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/FrameTime.h"

namespace engine {

class AudioDevice;
class Component;
class HttpClient;
class InvokeScheduler;
class RenderBackend;
class SceneManager;
class ScreenLayout;
class TaskScheduler;
class TouchInput;

class Engine {
public:
  static constexpr int kNeverSleep = -1;
  static constexpr double kMaximumDeltaTime = 1.0 / 3.0;

  explicit Engine(std::unique_ptr<Clock> clock = std::make_unique<RealClock>());
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();
  // The current engine; throws EngineError when none runs.
  static Engine& Require();

  SceneManager& Scenes() { return *scenes_; }
  TaskScheduler& Tasks() { return *tasks_; }
  InvokeScheduler& Invokes() { return *invokes_; }
  const FrameTime& Frame() const { return frame_; }
  Clock& GetClock() { return *clock_; }
  // The touch model: front ends queue pointer events here.
  TouchInput& Touches() { return *touches_; }
  // The layout of the last pass (what the render back end drew).
  const ScreenLayout& Layout() const { return *layout_; }
  // Lays the world out now, at the screen size (engine::Screen): for a front end that acts
  // between frames on what it would see.
  void UpdateLayout();

  // One frame at the clock's current time.
  void Step();
  // For tests on a virtual clock: advance by `seconds`, then step.
  void Advance(double seconds);
  void RunFrames(int frames, double secondsPerFrame = 1.0 / 45);
  // Runs frames at the target frame rate until Quit() or `maxFrames`.
  void Run(std::optional<std::uint64_t> maxFrames = std::nullopt);
  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  // Tells every component that the process ends (once).
  void NotifyQuit();
  void SetPaused(bool paused);

  // Settings of the loop.
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetQualityLevel(int level) { qualityLevel_ = level; }
  int QualityLevel() const { return qualityLevel_; }
  void SetSleepTimeout(int timeout) { sleepTimeout_ = timeout; }
  int SleepTimeout() const { return sleepTimeout_; }

  // Work run at the start of every frame (e.g. HTTP completions), in order added.
  void AddFramePump(std::function<void()> pump);
  // How the real-time loop waits for the next frame; sleeping by default.
  void SetFrameWaiter(std::function<void(std::chrono::duration<double>)> waiter);
  void SetRenderer(std::unique_ptr<RenderBackend> renderer);
  // The HTTP client of this engine: pumped at the start of every frame, and the real-time
  // loop waits for its next frame inside the client's poll. SetHttp(nullptr) takes it away
  // (the loop then waits as before); Http() throws EngineError while none is installed.
  void SetHttp(std::unique_ptr<HttpClient> http);
  HttpClient& Http();
  bool HasHttp() const { return http_ != nullptr; }
  RenderBackend* Renderer() { return renderer_.get(); }
  // Where sound goes: a NullAudioDevice until a front end installs its own (nullptr puts the
  // null device back). Told the real time once a frame, after render.
  void SetAudio(std::unique_ptr<AudioDevice> audio);
  AudioDevice& Audio() { return *audio_; }
  const AudioDevice& Audio() const { return *audio_; }

  // Messages for named objects, delivered at the start of the next frame.
  void PostMessage(std::string objectName, std::string method, std::string text);

private:
  struct Message {
    std::string objectName;
    std::string method;
    std::string text;
  };

  void DeliverMessages();
  void StartNewComponents();
  template <class F>
  void ForEachBehaviour(const std::vector<Component*>& behaviours, const char* notification, F&& call);

  std::unique_ptr<Clock> clock_;
  FrameTime frame_;
  double lastNow_ = 0;
  std::unique_ptr<TaskScheduler> tasks_;
  std::unique_ptr<InvokeScheduler> invokes_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<ScreenLayout> layout_;
  std::uint64_t layoutFrame_ = 0;  // the frame whose end the layout shows
  std::unique_ptr<TouchInput> touches_;
  std::unique_ptr<RenderBackend> renderer_;
  std::unique_ptr<AudioDevice> audio_;
  std::unique_ptr<HttpClient> http_;
  std::vector<std::function<void()>> pumps_;
  std::function<void(std::chrono::duration<double>)> waiter_;
  std::vector<Message> messages_;
  Engine* previous_ = nullptr;
  int targetFrameRate_ = -1;
  int qualityLevel_ = 2;
  int sleepTimeout_ = 0;
  bool quitRequested_ = false;
  bool quitNotified_ = false;
  bool httpHooked_ = false;
};

// Sends a message to the first active object of that name: a component method of one
// text argument, from its class's method table. Delivered on the main thread in a later
// frame.
void SendMessage(std::string objectName, std::string method, std::string text);

// Destroys an object at the end of the frame.
void Destroy(class Object* object);
void DestroyImmediate(class Object* object);
void DontDestroyOnLoad(class GameObject* object);

}  // namespace engine
