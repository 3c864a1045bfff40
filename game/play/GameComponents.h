#pragma once
// Registers the game's component classes by name, for templates and scripts.
void RegisterGameComponents();
