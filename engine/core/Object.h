#pragma once
// Base of everything the engine owns and can destroy: game objects and components.
// Each object carries a life token shared with every Ref<T> to it; destruction clears
// the token, so references read as none from then on. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

// Shared between an object and its references; `target` is cleared when it dies.
struct LifeToken {
  Object* target = nullptr;
};

class Object {
public:
  explicit Object(std::string name = {});
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  std::uint64_t InstanceId() const { return instanceId_; }
  const std::shared_ptr<LifeToken>& Life() const { return life_; }

  // True once destruction has been asked for; the object stays usable until the end of
  // the frame, as scripts expect.
  bool IsDestroying() const { return destroying_; }

protected:
  friend class SceneManager;
  void MarkDestroying() { destroying_ = true; }
  void MarkDead() { life_->target = nullptr; }

private:
  std::string name_;
  std::uint64_t instanceId_;
  std::shared_ptr<LifeToken> life_;
  bool destroying_ = false;
};

}  // namespace engine
