#pragma once
// Registers the engine's own component classes by name, for templates.
namespace engine {
void RegisterEngineComponents();
}
