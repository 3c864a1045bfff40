/*
 * Reads and writes the local scale without clamping, so overshooting curves pass the target.
 */
#include "engine/ui/TweenScale.h"

namespace engine {

Vector3 TweenScale::Current(const GameObject& object) { return object.transform().localScale; }

void TweenScale::Apply(float eased) { transform().localScale = Between(eased); }

}  // namespace engine
