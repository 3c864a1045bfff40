#pragma once
// Places rectangles on one sheet in shelves: the tallest first, each shelf filled left to
// right until the next one does not fit. Every rectangle keeps `padding` transparent pixels
// to its neighbours and to the sheet's edges, so that filtering never pulls in a
// neighbour's colour. The width is chosen from the total area (near a square), at least the
// widest rectangle, at most `maxSide`. The same sizes give the same layout. Pack() throws
// PackError when a rectangle or the sheet would be larger than `maxSide`.
#include <vector>

namespace packer {

struct ShelfSize {
  int width = 0;
  int height = 0;
};

struct ShelfPlace {
  int x = 0;
  int y = 0;
  friend bool operator==(const ShelfPlace&, const ShelfPlace&) = default;
};

struct ShelfLayout {
  int width = 0;
  int height = 0;
  std::vector<ShelfPlace> places;  // one per size, in the order given
};

class ShelfPacker {
public:
  static ShelfLayout Pack(const std::vector<ShelfSize>& sizes, int padding, int maxSide);
};

}  // namespace packer
