#pragma once
// Marker of the account window's login page in the template.
#include "engine/core/Component.h"

namespace QuorSDK {

class QuorLogin : public engine::Component {};

}  // namespace QuorSDK
