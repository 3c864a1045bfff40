/*
 * Queues tinted rectangles in one static list until BeginFrame empties it.
 */
#include "engine/render/GuiDraws.h"

namespace engine {

namespace {

std::vector<GuiDraws::Draw>& Queue()
{
  static std::vector<GuiDraws::Draw> draws;
  return draws;
}

}  // namespace

void GuiDraws::DrawTexture(const ScreenRect& rect, Color color) { Queue().push_back({rect, color}); }

const std::vector<GuiDraws::Draw>& GuiDraws::Draws() { return Queue(); }

// Clears in place: a reference from Draws() stays valid, references to its elements do not.
void GuiDraws::BeginFrame() { Queue().clear(); }

}  // namespace engine
