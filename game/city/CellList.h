#pragma once
// The cells of a list screen, made from a template when first needed and kept for reuse:
// At gives cell i, making it under `parent` (at the origin, scale one) when the list has no
// live cell there yet; HideFrom hides the cells a shorter list leaves over. A template that
// makes no such cell is logged and gives none. Main thread only.
#include <cstddef>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

class CellList {
public:
  template <class Cell>
  static Cell* At(std::vector<engine::Ref<Cell>>& cells, std::size_t i, const engine::Template* cellTemplate,
                  engine::GameObject& parent)
  {
    if (i < cells.size() && cells[i]) {
      return cells[i].Get();
    }
    engine::GameObject* made = cellTemplate != nullptr ? cellTemplate->Instantiate(&parent) : nullptr;
    Cell* cell = made != nullptr ? made->GetComponent<Cell>() : nullptr;
    if (cell == nullptr) {
      base::Log::Error(parent.Path() + ": no cell template for its list");
      return nullptr;
    }
    made->transform().localPosition = {};
    made->transform().localScale = {1, 1, 1};
    if (i < cells.size()) {
      cells[i] = cell;
    } else {
      cells.emplace_back(cell);
    }
    return cell;
  }

  template <class Cell>
  static void HideFrom(const std::vector<engine::Ref<Cell>>& cells, std::size_t first)
  {
    for (std::size_t i = first; i < cells.size(); ++i) {
      if (Cell* cell = cells[i].Get()) {
        cell->gameObject().SetActive(false);
      }
    }
  }
};
