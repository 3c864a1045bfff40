/*
 * Covers the life of game objects: callback order, deferred destruction, activation through
 * parents, lookup by name or path, and scene loading. Most changes are made first and take full
 * effect when the fixture runs a frame, so the tests alternate between acting and advancing.
 * Recorder writes to a journal owned by the test, which must either outlive the component or be
 * detached from it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;

// Records the notifications it receives, in order.
class Recorder : public engine::Component {
public:
  // Null until a test sets it, and notifications that arrive before that are dropped.
  std::vector<std::string>* journal = nullptr;
  void Note(const std::string& what)
  {
    if (journal != nullptr) {
      journal->push_back(gameObject().Name() + ":" + what);
    }
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

class Thrower : public engine::Component {
public:
  int updates = 0;
  void Update() override
  {
    // Counts before throwing, so the number shows how often Update was entered, not how often it
    // finished.
    ++updates;
    throw std::runtime_error("boom in update");
  }
};

struct GameObjectTest : ::testing::Test, lumo::test::EngineFixture {};

// The first frame gives Start and Update, the second another Update. Deactivating reports
// OnDisable at once, so the later destruction adds only OnDestroy and no second OnDisable.
TEST_F(GameObjectTest, NotificationsRunInLifeCycleOrder)
{
  std::vector<std::string> journal;
  GameObject* object = GameObject::Create("A");
  auto* recorder = object->AddComponent<Recorder>();
  recorder->journal = &journal;  // Awake and OnEnable ran inside AddComponent, before this
  Frames(2);
  object->SetActive(false);
  engine::Destroy(object);
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"A:Start", "A:Update", "A:Update", "A:OnDisable", "A:OnDestroy"}));
}

// A Ref can tell a destroyed target from one never assigned: both read as empty, but using them
// throws different errors. The raw object pointer offers no such check once the frame has run.
TEST_F(GameObjectTest, RefReadsNoneAfterDestructionAndThrowsOnUse)
{
  GameObject* object = GameObject::Create("Doomed");
  engine::Ref<GameObject> ref(object);
  engine::Ref<GameObject> never;
  engine::Destroy(object);
  EXPECT_TRUE(ref) << "destruction is deferred to the end of the frame";
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_THROW(ref->Name(), engine::DestroyedObjectError);
  EXPECT_THROW(never->Name(), engine::NullReferenceError);
}

TEST_F(GameObjectTest, AwakeWaitsUntilTheObjectIsActive)
{
  std::vector<std::string> journal;
  GameObject* parent = GameObject::Create("P");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("C", parent);
  // With the parent inactive, adding the component runs neither Awake nor OnEnable. The journal
  // can therefore be attached in time to see both.
  auto* recorder = child->AddComponent<Recorder>();
  recorder->journal = &journal;
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"C:Awake", "C:OnEnable"}));
  recorder->journal = nullptr;  // the engine outlives this journal
}

// Three frames give three updates, so a component that throws is neither disabled nor removed.
TEST_F(GameObjectTest, FailingUpdateIsLoggedAndTheLoopGoesOn)
{
  auto* thrower = GameObject::Create("T")->AddComponent<Thrower>();
  Frames(3);
  EXPECT_EQ(thrower->updates, 3);
  EXPECT_TRUE(log.Contains("boom in update"));
}

// FindChild takes a path below the object it is called on, without that object's own name, whereas
// Path() includes the root. Deactivating Top hides Label from Find through its ancestors, but
// Label keeps its place in the tree and its path.
TEST_F(GameObjectTest, FindWalksActiveObjectsAndPaths)
{
  GameObject* root = GameObject::Create("Root");
  GameObject* top = GameObject::Create("Top", root);
  GameObject* label = GameObject::Create("Label", GameObject::Create("Diamond", top));
  EXPECT_EQ(root->FindChild("Top/Diamond/Label"), label);
  EXPECT_EQ(root->FindChild("Top/Missing"), nullptr);
  EXPECT_EQ(GameObject::Find("Label"), label);
  top->SetActive(false);
  EXPECT_EQ(GameObject::Find("Label"), nullptr);
  EXPECT_EQ(label->Path(), "Root/Top/Diamond/Label");
}

TEST_F(GameObjectTest, SingleSceneLoadKeepsOnlyKeptObjects)
{
  engine.Scenes().Register("A", [] { GameObject::Create("FromA"); });
  engine.Scenes().Register("B", [] { GameObject::Create("FromB"); });
  // Held through a Ref so the last check can tell whether the object survived; a raw pointer could
  // not be tested after a destruction.
  engine::Ref<GameObject> kept(GameObject::Create("Kept"));
  engine::DontDestroyOnLoad(kept.Get());
  engine.Scenes().LoadScene("A", engine::LoadSceneMode::Single);
  Frames(1);
  engine.Scenes().LoadScene("B", engine::LoadSceneMode::Additive);
  Frames(1);
  EXPECT_NE(GameObject::Find("FromA"), nullptr);
  EXPECT_NE(GameObject::Find("FromB"), nullptr);
  // Replaces everything that is not marked as kept, so FromA goes away, and scene B is built anew,
  // which is why FromB is still found.
  engine.Scenes().LoadScene("B", engine::LoadSceneMode::Single);
  Frames(1);
  EXPECT_EQ(GameObject::Find("FromA"), nullptr);
  EXPECT_NE(GameObject::Find("FromB"), nullptr);
  EXPECT_TRUE(kept);
}

}  // namespace
