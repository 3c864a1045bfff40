/*
 * Turns the object in proportion to frame time: a frame of 0.1 s adds -27 degrees.
 */
#include "game/sdk/window/AutoRotate.h"

#include "engine/core/FrameTime.h"
#include "engine/core/Transform.h"

namespace QuorSDK {

void AutoRotate::Update() { transform().localEulerAngles.z += kDegreesPerSecond * engine::Time::deltaTime(); }

}  // namespace QuorSDK
