/*
 * Reads and writes the local position without clamping, so overshooting curves pass the target.
 */
#include "engine/ui/TweenPosition.h"

namespace engine {

Vector3 TweenPosition::Current(const GameObject& object) { return object.transform().localPosition; }

void TweenPosition::Apply(float eased) { transform().localPosition = Between(eased); }

}  // namespace engine
