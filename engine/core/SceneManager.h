#pragma once
// The world: every root object, which loaded scene it belongs to, the objects kept
// across scene loads, and the life cycle of objects and components (awake, enable,
// disable, deferred destruction). Scenes are named factories that build objects; a
// scene load asked for during a frame happens at the end of that frame, singly
// (everything not kept is destroyed first) or additively. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Component;
class Engine;
class GameObject;

enum class LoadSceneMode { Single, Additive };

struct SceneEvent {
  std::string name;
  LoadSceneMode mode;
  int id;
};

class SceneManager {
public:
  using Factory = std::function<void()>;

  explicit SceneManager(Engine& engine);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  void Register(std::string name, Factory factory);
  bool IsRegistered(std::string_view name) const;
  // Queues a load for the end of the frame.
  void LoadScene(std::string name, LoadSceneMode mode);
  // Runs the queued loads now (the frame loop does this at the end of each frame).
  void ProcessLoads();
  bool IsLoaded(std::string_view name) const;
  std::vector<std::string> LoadedScenes() const;

  const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
  void KeepAcrossLoads(GameObject& object);

  void Destroy(Object& object);
  void DestroyImmediate(Object& object);
  void FlushDestroyed();

  // While a construction scope is open, new components wait for their Awake until the
  // whole tree is built, so Awake sees its children and bound references.
  class ConstructionScope {
  public:
    explicit ConstructionScope(SceneManager& scenes);
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

  private:
    SceneManager& scenes_;
  };

  // Every live component in creation order; entries of destroyed ones are nullptr until
  // the next compaction. The frame loop walks this.
  const std::vector<Component*>& Behaviours() const { return behaviours_; }

  // The components whose class implements Update, LateUpdate or OnGUI, in creation order,
  // with the same nullptr entries: the frame loop walks only these for each notification.
  const std::vector<Component*>& Updaters() const { return updaters_; }
  const std::vector<Component*>& LateUpdaters() const { return lateUpdaters_; }
  const std::vector<Component*>& GuiDrawers() const { return guiDrawers_; }

  // Components enabled since they last started, or never started: the frame loop starts
  // them. Entries may have died or been disabled since; a disabled one is queued again when
  // it is enabled.
  std::vector<Ref<Component>>& PendingStarts() { return pendingStarts_; }

  // Changes whenever the shape of the world changes: an object or a component is added or
  // removed, an object changes parent or its activity in the hierarchy, a component is
  // enabled or disabled. What is derived from that shape (what is shown, the layout's list
  // of widgets) is rebuilt only when this moves.
  std::uint64_t WorldVersion() const { return worldVersion_; }
  void NoteWorldChange() { ++worldVersion_; }

  // Life-cycle hooks used by GameObject and Component.
  void AddRoot(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> TakeRoot(GameObject& object);
  void OnComponentAdded(Component& component);
  void Activate(Component& component);
  void Deactivate(Component& component);
  int BuildingSceneId() const { return buildingScene_; }
  void NotifySceneLoaded(const SceneEvent& event);

private:
  struct LoadedScene {
    std::string name;
    int id;
  };
  struct PendingLoad {
    std::string name;
    LoadSceneMode mode;
  };

  void Load(const PendingLoad& load);
  void DestroyNow(Object& object);
  void DestroyTree(GameObject& object);
  void Forget(Component& component);
  void CompactBehaviours();

  Engine& engine_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<std::pair<std::string, Factory>> factories_;
  std::vector<LoadedScene> loaded_;
  std::vector<PendingLoad> pendingLoads_;
  std::vector<Ref<Object>> pendingDestroy_;
  std::vector<Component*> behaviours_;
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  std::vector<Component*> guiDrawers_;
  std::vector<Ref<Component>> awakeQueue_;
  std::vector<Ref<Component>> pendingStarts_;
  std::uint64_t worldVersion_ = 0;
  int constructing_ = 0;
  int buildingScene_ = 0;
  int nextSceneId_ = 1;
  bool behavioursDirty_ = false;
};

}  // namespace engine
