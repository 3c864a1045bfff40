/*
 * Runs the frame loop and owns the services it drives. Step reads the clock, updates the shared
 * FrameTime, then calls the pumps, schedulers, component notifications, renderer and audio in a
 * fixed order; Run and Advance only decide when the next Step comes. Work posted from outside,
 * such as messages and new components, waits in queues that Step empties at set points. The
 * constructor makes the engine current and the destructor restores the one before it.
 */
#include "engine/core/Engine.h"

#include <thread>

#include "base/Log.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Component.h"
#include "engine/core/EngineError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Screen.h"
#include "engine/input/TouchInput.h"
#include "engine/net/HttpClient.h"
#include "engine/render/GuiDraws.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/ScreenLayout.h"
#include "engine/task/InvokeScheduler.h"
#include "engine/task/TaskScheduler.h"

namespace engine {

namespace {
// Engines nest: each saves this pointer in previous_ and puts it back when destroyed, so they must
// be destroyed in the reverse order of their creation.
Engine* current = nullptr;
}

Engine::Engine(std::unique_ptr<Clock> clock)
    : clock_(std::move(clock)),
      tasks_(std::make_unique<TaskScheduler>(frame_)),
      invokes_(std::make_unique<InvokeScheduler>(frame_)),
      layout_(std::make_unique<ScreenLayout>()),
      touches_(std::make_unique<TouchInput>()),
      renderer_(std::make_unique<HeadlessRenderer>()),
      audio_(std::make_unique<NullAudioDevice>()),
      previous_(current)
{
  // Set before the scene manager is built, so code run by its constructor can already use
  // Require().
  current = this;
  scenes_ = std::make_unique<SceneManager>(*this);
  // The first Step measures its elapsed time from here.
  lastNow_ = clock_->Now();
  waiter_ = [](std::chrono::duration<double> wait) { std::this_thread::sleep_for(wait); };
}

Engine::~Engine()
{
  // The world goes first, while this engine is still current: components may touch it
  // in their OnDestroy.
  scenes_.reset();
  // Reset by hand while this engine is still current; the members not listed here are destroyed
  // after the previous engine is back.
  http_.reset();
  tasks_.reset();
  invokes_.reset();
  current = previous_;
}

Engine* Engine::Current() { return current; }

Engine& Engine::Require()
{
  if (current == nullptr) {
    throw EngineError("no engine is running");
  }
  return *current;
}

void Engine::AddFramePump(std::function<void()> pump) { pumps_.push_back(std::move(pump)); }

void Engine::SetFrameWaiter(std::function<void(std::chrono::duration<double>)> waiter) { waiter_ = std::move(waiter); }

void Engine::SetAudio(std::unique_ptr<AudioDevice> audio)
{
  audio_ = audio ? std::move(audio) : std::make_unique<NullAudioDevice>();
}

void Engine::SetRenderer(std::unique_ptr<RenderBackend> renderer)
{
  // Null falls back to the headless renderer, because Step uses renderer_ without testing it.
  renderer_ = renderer ? std::move(renderer) : std::make_unique<HeadlessRenderer>();
}

void Engine::SetHttp(std::unique_ptr<HttpClient> http)
{
  http_ = std::move(http);
  if (httpHooked_) {
    return;
  }
  // Hooked once, for whichever client is installed at the time: a client replaced or taken
  // away leaves neither a second pump nor a waiter that reaches for it.
  httpHooked_ = true;
  AddFramePump([this] {
    if (http_) {
      http_->Pump();
    }
  });
  // The waiter in place is moved into the new one as the fallback for times without a client.
  // SetFrameWaiter replaces this whole wrapper, so a custom waiter has to be set before the first
  // client to be kept as that fallback.
  waiter_ = [this, sleep = std::move(waiter_)](std::chrono::duration<double> wait) {
    if (!http_) {
      sleep(wait);
      return;
    }
    // The cast drops fractions of a millisecond: a wait of 22.2 ms becomes 22.
    http_->Wait(std::chrono::duration_cast<std::chrono::milliseconds>(wait), HttpClient::WaitEnd::kUntilFinished);
  };
}

HttpClient& Engine::Http()
{
  if (!http_) {
    throw EngineError("this engine has no HTTP client");
  }
  return *http_;
}

void Engine::PostMessage(std::string objectName, std::string method, std::string text)
{
  messages_.push_back({std::move(objectName), std::move(method), std::move(text)});
}

template <class F>
void Engine::ForEachBehaviour(const std::vector<Component*>& behaviours, const char* notification, F&& call)
{
  // Components added during this pass wait for the next frame.
  const std::size_t count = behaviours.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = behaviours[i];
    // Tested right before each call, so a component disabled by an earlier one in the same pass is
    // skipped. The list may hold null entries.
    if (component == nullptr || !component->started_ || !component->isActiveAndEnabled()) {
      continue;
    }
    try {
      call(*component);
    } catch (const std::exception& e) {
      base::Log::Error(component->gameObject().Name() + "." + notification + " failed: " + e.what());
    }
  }
}

void Engine::Step()
{
  const double now = clock_->Now();
  // A clock that went backwards counts as no time passed, which keeps the frame times from
  // decreasing.
  const double elapsed = std::max(0.0, now - lastNow_);
  lastNow_ = now;
  frame_.realTime += elapsed;
  ++frame_.frameCount;
  if (paused_) {
    // While paused, real time and the frame count go on but engine time stands still. Pumps still
    // run; queued messages and touches wait until a frame after the pause.
    frame_.deltaTime = 0;
    for (const auto& pump : pumps_) {
      RunGuarded("frame pump", pump);
    }
    return;
  }
  // After a stall of 2 s, realTime grows by 2 but deltaTime and time only by 1/3, so game code
  // does not see one huge step.
  frame_.deltaTime = std::min(elapsed, kMaximumDeltaTime);
  frame_.time += frame_.deltaTime;

  DeliverMessages();
  for (const auto& pump : pumps_) {
    RunGuarded("frame pump", pump);
  }
  if (touches_->Queued() > 0) {
    // Touches land on what the last frame showed: lay it out now if its back end did not.
    if (!layout_->IsCurrentFor(*scenes_) || layoutFrame_ + 1 != frame_.frameCount) {
      // In frame 10, a layout from the end of frame 9 has layoutFrame_ 9, and 9 + 1 equals 10, so
      // it is reused if still current; with layoutFrame_ 7 a new one is made here. layoutFrame_ is
      // not set here, as it records only layouts made at a frame's end.
      RunGuarded("layout", [&] { UpdateLayout(); });
    }
    RunGuarded("touches", [&] { touches_->Dispatch(*layout_); });
  }
  // Comes after messages, pumps and touches, so components they bring in can have their Start
  // before this frame's Update.
  StartNewComponents();
  tasks_->Tick();
  invokes_->Tick();
  ForEachBehaviour(scenes_->Updaters(), "Update", [](Component& c) { c.Update(); });
  ForEachBehaviour(scenes_->LateUpdaters(), "LateUpdate", [](Component& c) { c.LateUpdate(); });
  GuiDraws::BeginFrame();
  ForEachBehaviour(scenes_->GuiDrawers(), "OnGUI", [](Component& c) { c.OnGUI(); });
  if (renderer_->WantsLayout()) {
    RunGuarded("layout", [&] {
      UpdateLayout();
      layoutFrame_ = frame_.frameCount;
    });
  }
  RunGuarded("render", [&] { renderer_->Present(*scenes_, *layout_); });
  RunGuarded("audio", [&] { audio_->Update(frame_.realTime); });
  scenes_->ProcessLoads();
  scenes_->FlushDestroyed();
}

void Engine::UpdateLayout() { layout_->Update(*scenes_, Screen::Size()); }

void Engine::StartNewComponents()
{
  // Index loop over the queue itself: a Start may enable components, which then start in
  // this same pass.
  std::vector<Ref<Component>>& pending = scenes_->PendingStarts();
  for (std::size_t i = 0; i < pending.size(); ++i) {
    Component* component = pending[i].Get();
    // Entries skipped here are lost in the clear() below, so an inactive component must be queued
    // again to get its Start.
    if (component == nullptr || component->started_ || !component->awoken_ || !component->isActiveAndEnabled()) {
      continue;
    }
    // Set before the call, so a second entry for the same component is skipped and a Start that
    // throws is not repeated by this loop.
    component->started_ = true;
    RunGuarded(component->gameObject().Name() + ".Start", [&] { component->Start(); });
  }
  pending.clear();
}

void Engine::DeliverMessages()
{
  std::vector<Message> messages;
  // Taken out of the member first: a message posted by a receiver then lands in the empty queue
  // and waits for the next frame.
  messages.swap(messages_);
  for (const Message& message : messages) {
    GameObject* target = GameObject::Find(message.objectName);
    if (target == nullptr) {
      base::Log::Warning("SendMessage " + message.method + ": no active object named " + message.objectName);
      continue;
    }
    // Every component on the object is offered the message. CallMethod stands to the left of the
    // || so that it still runs after an earlier component has accepted; a method that throws
    // leaves this flag as it was.
    bool received = false;
    for (std::size_t i = 0; i < target->Components().size(); ++i) {
      Component& component = *target->Components()[i];
      RunGuarded(message.objectName + "." + message.method,
                 [&] { received = component.CallMethod(message.method, message.text) || received; });
    }
    if (!received) {
      base::Log::Warning("SendMessage " + message.method + " has no receiver on " + message.objectName);
    }
  }
}

void Engine::Advance(double seconds)
{
  auto* virtualClock = dynamic_cast<VirtualClock*>(clock_.get());
  if (virtualClock == nullptr) {
    throw EngineError("Advance needs a virtual clock");
  }
  // The clock has to move first, because Step derives its elapsed time from it.
  virtualClock->Advance(seconds);
  Step();
}

void Engine::RunFrames(int frames, double secondsPerFrame)
{
  for (int i = 0; i < frames && !quitRequested_; ++i) {
    Advance(secondsPerFrame);
  }
}

void Engine::Run(std::optional<std::uint64_t> maxFrames)
{
  std::uint64_t frames = 0;
  auto* virtualClock = dynamic_cast<VirtualClock*>(clock_.get());
  while (!quitRequested_ && (!maxFrames || frames < *maxFrames)) {
    const double frameStart = clock_->Now();
    Step();
    ++frames;
    const double interval = targetFrameRate_ > 0 ? 1.0 / targetFrameRate_ : 0.0;
    if (virtualClock != nullptr) {
      // A virtual clock does not advance by waiting, so it is moved by hand, by 1/60 s when no
      // target rate is set.
      virtualClock->Advance(interval > 0 ? interval : 1.0 / 60);
      continue;
    }
    // At 50 frames per second the interval is 20 ms; a frame that took 15 ms leaves 5 to wait, and
    // one that took 30 ms leaves -10, which becomes 0. Without a target rate the interval is 0 and
    // so is the wait.
    const double remaining = interval - (clock_->Now() - frameStart);
    waiter_(std::chrono::duration<double>(std::max(0.0, remaining)));
  }
}

void Engine::NotifyQuit()
{
  if (quitNotified_) {
    return;
  }
  // Set before the handlers run, so a handler that calls NotifyQuit again returns at once.
  quitNotified_ = true;
  // Walks a copy, so components added by a handler are not told.
  for (Component* component : std::vector<Component*>(scenes_->Behaviours())) {
    if (component != nullptr && component->isActiveAndEnabled()) {
      RunGuarded(component->gameObject().Name() + ".OnApplicationQuit", [&] { component->OnApplicationQuit(); });
    }
  }
}

// Only a change is announced. Step tests paused_ near its start, so a pause set in the middle of a
// frame lets that frame finish.
void Engine::SetPaused(bool paused)
{
  if (paused == paused_) {
    return;
  }
  paused_ = paused;
  for (Component* component : std::vector<Component*>(scenes_->Behaviours())) {
    if (component != nullptr && component->isActiveAndEnabled()) {
      RunGuarded(component->gameObject().Name() + ".OnApplicationPause",
                 [&] { component->OnApplicationPause(paused); });
    }
  }
}

// Free functions.

float Time::deltaTime() { return static_cast<float>(Engine::Require().Frame().deltaTime); }
// Time is summed as double and narrowed only on reading, so float rounding does not build up over
// the frames.
float Time::time() { return static_cast<float>(Engine::Require().Frame().time); }
float Time::realtimeSinceStartup() { return static_cast<float>(Engine::Require().Frame().realTime); }
std::uint64_t Time::frameCount() { return Engine::Require().Frame().frameCount; }

void SendMessage(std::string objectName, std::string method, std::string text)
{
  Engine::Require().PostMessage(std::move(objectName), std::move(method), std::move(text));
}

void Destroy(Object* object)
{
  // Null is dropped before Require() is reached, so it does not throw even without an engine.
  if (object != nullptr) {
    Engine::Require().Scenes().Destroy(*object);
  }
}

void DestroyImmediate(Object* object)
{
  if (object != nullptr) {
    Engine::Require().Scenes().DestroyImmediate(*object);
  }
}

void DontDestroyOnLoad(GameObject* object)
{
  if (object != nullptr) {
    Engine::Require().Scenes().KeepAcrossLoads(*object);
  }
}

}  // namespace engine

