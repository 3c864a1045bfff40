/*
 * Empties the object pools: RemovePool destroys the objects of one template first, while a scene
 * load stops this manager's coroutines and only drops the references.
 */
#include "game/core/InstanceManager.h"

#include "engine/core/Engine.h"

void InstanceManager::RemovePool(const std::string& n)
{
  auto it = usePool.find(n);
  if (it == usePool.end()) {
    return;
  }
  for (const auto& object : it->second) {
    engine::DestroyImmediate(object.Get());
  }
  usePool.erase(it);
}

void InstanceManager::OnSceneLoaded(const engine::SceneEvent& /*event*/)
{
  StopAllCoroutines();
  usePool.clear();
  if (!Pool) {
    Pool = engine::GameObject::Create("InstancePool");
  }
}
