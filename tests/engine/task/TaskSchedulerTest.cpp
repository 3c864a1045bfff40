/*
 * Runs coroutine tasks and calls by name on a small component and checks when they resume, how
 * they fail and what ends them. The component writes a word to a list at each stage of its main
 * task, so the order of the list shows the order of resumption. The tests step the engine by a set
 * number of frames and then read that list, the ping counter, the log and the scheduler's task
 * count.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/task/InvokeScheduler.h"
#include "engine/task/Task.h"
#include "engine/task/TaskScheduler.h"
#include "engine/task/Wait.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;

class Worker : public engine::Component {
public:
  std::vector<std::string> steps;
  // Polled by the WaitUntil in Sequence, so setting it from the test lets the task go on in a
  // later frame.
  bool flag = false;
  int pings = 0;

  engine::Task Child()
  {
    steps.push_back("child");
    co_await engine::NextFrame();
    // Thrown after a wait, so the error has to travel from a resumed child through co_await into
    // the catch in Sequence.
    throw std::runtime_error("child failed");
  }
  engine::Task Sequence()
  {
    steps.push_back("start");
    co_await engine::NextFrame();
    steps.push_back("frame");
    co_await engine::WaitSeconds(1.0);
    steps.push_back("second");
    co_await engine::WaitUntil([this] { return flag; });
    steps.push_back("flag");
    try {
      co_await Child();
    } catch (const std::runtime_error& e) {
      steps.push_back(e.what());
    }
    // Nothing in the task catches this one. It ends the task, and the test looks for its text in
    // the log.
    throw std::logic_error("sequence failed");
  }
  engine::Task Forever()
  {
    while (true) {
      co_await engine::NextFrame();
      steps.push_back("tick");
    }
  }
  void Ping() { ++pings; }
  const engine::MethodTable& Methods() const override
  {
    // Invoke finds its target by the text in this table, so a method left out cannot be called by
    // name. The static table is built once, on the first call.
    static const auto table = engine::MethodTable::Of<Worker>({{"Ping", &Worker::Ping}});
    return table;
  }
};

struct TaskSchedulerTest : ::testing::Test, lumo::test::EngineFixture {};

TEST_F(TaskSchedulerTest, WaitsResumeInOrderAndFailuresEndOnlyTheTask)
{
  auto* worker = GameObject::Create("W")->AddComponent<Worker>();
  worker->StartCoroutine(worker->Sequence(), "Sequence");
  EXPECT_EQ(worker->steps, (std::vector<std::string>{"start"})) << "a task runs at once up to its first wait";
  Frames(1);
  EXPECT_EQ(worker->steps.back(), "frame");
  // 20 of 45 frames are about 0.44 s, too short for the one-second wait. The next 30 bring it to
  // 50 frames, about 1.11 s.
  Frames(20);
  EXPECT_EQ(worker->steps.back(), "frame") << "one engine second is 45 frames here";
  Frames(30);
  EXPECT_EQ(worker->steps.back(), "second");
  worker->flag = true;
  // Enough frames for the flag to be seen and for the child to start, wait one frame and fail.
  Frames(3);
  EXPECT_EQ(worker->steps, (std::vector<std::string>{"start", "frame", "second", "flag", "child", "child failed"}));
  EXPECT_TRUE(log.Contains("sequence failed"));
  EXPECT_EQ(engine.Tasks().CountOf(*worker), 0u);
}

TEST_F(TaskSchedulerTest, TasksEndWithTheirOwner)
{
  GameObject* object = GameObject::Create("W");
  auto* worker = object->AddComponent<Worker>();
  worker->StartCoroutine(worker->Forever());
  Frames(2);
  worker->SetEnabled(false);
  Frames(2);
  // One tick for each of the two frames before the disabling. The two frames after it add none.
  EXPECT_EQ(worker->steps.size(), 2u) << "disabling stops the tasks";

  worker->SetEnabled(true);
  worker->StartCoroutine(worker->Forever());
  engine::Destroy(object);
  Frames(1);
  EXPECT_EQ(engine.Tasks().Count(), 0u);
}

TEST_F(TaskSchedulerTest, TimedCallsByNameAndCancel)
{
  auto* worker = GameObject::Create("W")->AddComponent<Worker>();
  worker->Invoke("Ping", 0.5f);
  worker->InvokeRepeating("Ping", 1.0f, 1.0f);
  EXPECT_TRUE(worker->IsInvoking("Ping"));
  // 15 steps of 0.1 s reach 1.5 s, and the next repeat is due at 2 s.
  engine.RunFrames(15, 0.1);
  EXPECT_EQ(worker->pings, 2) << "the single call at 0.5 s and the first repeat at 1 s";
  worker->CancelInvoke("Ping");
  // This runs on to 4.5 s. Without the cancel, the repeats at 2, 3 and 4 s would bring the count
  // to 5.
  engine.RunFrames(30, 0.1);
  EXPECT_EQ(worker->pings, 2);
  worker->Invoke("NoSuchMethod", 0);
  EXPECT_TRUE(log.Contains("no method named NoSuchMethod"));
}

}  // namespace
