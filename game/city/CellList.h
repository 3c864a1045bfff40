#pragma once
// The cells of a list screen, made from a template when first needed and kept for reuse:
// At gives cell i, making it under `parent` (at the origin, scale one) when the list has no
// live cell there yet (a cell destroyed since is made again in its place), named after its
// template and its place in the list from 1 (BagInCell1, BagInCell2 ...), so that each can be
// told apart; HideFrom hides the cells a shorter list leaves over; DestroyAll ends them all.
// A cell is a component of the template's root, or the root
// object itself (Cell = engine::GameObject). A template that makes no such cell is logged, its
// copy destroyed, and gives none. Main thread only.
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "base/Log.h"
#include "engine/core/Engine.h"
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
    Cell* cell = made != nullptr ? CellOf<Cell>(*made) : nullptr;
    if (cell == nullptr) {
      engine::Destroy(made);
      base::Log::Error(parent.Path() + ": no cell template for its list");
      return nullptr;
    }
    made->SetName(cellTemplate->Name() + std::to_string(i + 1));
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
        ObjectOf(*cell).SetActive(false);
      }
    }
  }

  // Destroys every cell and forgets them all. Each is hidden at once, so a grid laid out again
  // before the end of the frame, when the destroyed objects go, skips it.
  template <class Cell>
  static void DestroyAll(std::vector<engine::Ref<Cell>>& cells)
  {
    for (const auto& ref : cells) {
      if (Cell* cell = ref.Get()) {
        engine::GameObject& object = ObjectOf(*cell);
        object.SetActive(false);
        engine::Destroy(&object);
      }
    }
    cells.clear();
  }

  template <class Cell>
  static engine::GameObject& ObjectOf(Cell& cell)
  {
    if constexpr (std::is_same_v<Cell, engine::GameObject>) {
      return cell;
    } else {
      return cell.gameObject();
    }
  }

private:
  template <class Cell>
  static Cell* CellOf(engine::GameObject& made)
  {
    if constexpr (std::is_same_v<Cell, engine::GameObject>) {
      return &made;
    } else {
      return made.GetComponent<Cell>();
    }
  }
};
