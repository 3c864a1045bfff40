/*
 * Gives each object the next instance id, from 1 up, and a life token that destruction clears.
 */
#include "engine/core/Object.h"

namespace engine {

namespace {
std::uint64_t nextInstanceId = 1;
}

Object::Object(std::string name)
    : name_(std::move(name)), instanceId_(nextInstanceId++), life_(std::make_shared<LifeToken>())
{
  life_->target = this;
}

Object::~Object() { life_->target = nullptr; }

}  // namespace engine
