#pragma once
// Marker of the account window's register page in the template.
#include "engine/core/Component.h"

namespace QuorSDK {

class QuorRegister : public engine::Component {};

}  // namespace QuorSDK
