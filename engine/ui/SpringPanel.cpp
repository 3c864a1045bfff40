/*
 * Eases an object to a target by covering a share of the remaining way in each Update. Begin sets
 * up or redirects the object's spring, Update works out the step, and MovePanel applies it to
 * position and clip offset together.
 */
#include "engine/ui/SpringPanel.h"

#include <cmath>

#include "base/Log.h"
#include "engine/core/Binder.h"
#include "engine/core/FrameTime.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIPanel.h"

namespace engine {

namespace {

constexpr float kLanded = 0.01f;

float Length(Vector3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace

void SpringPanel::Bind(Binder& binder)
{
  binder.Value("target", target);
  binder.Value("strength", strength);
}

SpringPanel* SpringPanel::Begin(GameObject& object, Vector3 target, float strength)
{
  SpringPanel* spring = object.GetComponent<SpringPanel>();
  if (spring == nullptr) {
    spring = object.AddComponent<SpringPanel>();
  }
  spring->target = target;
  spring->strength = strength;
  // A callback meant for the former target must not run for the new one, so callers set theirs
  // after Begin returns.
  spring->onFinished = nullptr;
  if (!(strength > 0)) {
    base::Log::Warning("spring of " + object.Path() + " has no strength: it stays where it is");
    spring->SetEnabled(false);
    return spring;
  }
  spring->SetEnabled(true);
  return spring;
}

void SpringPanel::Stop(GameObject& object)
{
  if (SpringPanel* spring = object.GetComponent<SpringPanel>()) {
    spring->SetEnabled(false);
  }
}

void SpringPanel::MovePanel(GameObject& object, Vector3 offset)
{
  Transform& transform = object.transform();
  transform.localPosition.x += offset.x;
  transform.localPosition.y += offset.y;
  transform.localPosition.z += offset.z;
  UIPanel* panel = object.GetComponent<UIPanel>();
  if (panel == nullptr) {
    return;
  }
  // The offset is in the parent's units, hence the division: a move of 10 at scale 2 takes 5 off
  // the clip offset. A scale of 0 leaves that axis alone.
  const Vector3& scale = transform.localScale;
  panel->clipOffset.x -= scale.x != 0 ? offset.x / scale.x : 0;
  panel->clipOffset.y -= scale.y != 0 ? offset.y / scale.y : 0;
}

void SpringPanel::Update()
{
  const Vector3 at = transform().localPosition;
  const Vector3 left{target.x - at.x, target.y - at.y, target.z - at.z};
  // With strength 10 and a frame of 0.1 s the share is 1 - e^-1, about 0.63, so of 100 units about
  // 37 are left.
  const float share = strength > 0 ? 1 - std::exp(-strength * Time::deltaTime()) : 0;
  Vector3 step{left.x * share, left.y * share, left.z * share};
  // Judged by what this step would leave; taking the whole rest then ends a movement that would
  // otherwise creep on in ever smaller steps.
  const bool landed = Length({left.x - step.x, left.y - step.y, left.z - step.z}) < kLanded;
  if (landed) {
    step = left;
  }
  MovePanel(gameObject(), step);
  if (!landed) {
    return;
  }
  // Disabled before the callback, so that a Begin called from there can enable the spring again
  // without being undone here.
  SetEnabled(false);
  if (onFinished) {
    // A copy, cleared first: the call may start the next spring, with its own.
    const auto finished = std::move(onFinished);
    onFinished = nullptr;
    finished();
  }
}

}  // namespace engine
