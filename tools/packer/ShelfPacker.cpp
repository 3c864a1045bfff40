/*
 * Sorts the pictures by height, then lays them out in rows on a sheet whose width is fixed
 * beforehand from their total area. Sizes are checked first, so that later steps can rely on every
 * picture fitting the width. Only the height can still turn out too large, which is known once the
 * last row is placed.
 */
#include "tools/packer/ShelfPacker.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "tools/packer/PackError.h"

namespace packer {

ShelfLayout ShelfPacker::Pack(const std::vector<ShelfSize>& sizes, int padding, int maxSide)
{
  ShelfLayout layout;
  layout.places.resize(sizes.size());
  if (sizes.empty()) {
    return layout;
  }
  double area = 0;
  int widest = 0;
  for (const ShelfSize& size : sizes) {
    if (size.width <= 0 || size.height <= 0 || size.width + 2 * padding > maxSide ||
        size.height + 2 * padding > maxSide) {
      throw PackError("a picture of " + std::to_string(size.width) + " x " + std::to_string(size.height) +
                      " pixels does not fit on a sheet of at most " + std::to_string(maxSide) + " pixels a side");
    }
    area += static_cast<double>(size.width + padding) * (size.height + padding);
    widest = std::max(widest, size.width);
  }
  // Shelves waste some room at their ends and under their shorter pictures: aim a little wide.
  const int target = static_cast<int>(std::ceil(std::sqrt(area * 1.15)));
  // Two 100 x 50 pictures with padding 2 have area 10608, so target is 111 and beats 104. The
  // second does not fit beside the first and goes to y = 54; the sheet ends as 104 x 106.
  const int sheetWidth = std::clamp(std::max(target, widest + 2 * padding), 1, maxSide);

  std::vector<std::size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (sizes[a].height != sizes[b].height) {
      return sizes[a].height > sizes[b].height;
    }
    return sizes[a].width > sizes[b].width;
  });

  int x = padding;
  int y = padding;
  int shelfHeight = 0;
  int usedWidth = 0;
  for (std::size_t index : order) {
    const ShelfSize& size = sizes[index];
    // sheetWidth holds the widest picture with both paddings, so a new shelf always takes its
    // first picture.
    if (x + size.width + padding > sheetWidth) {
      y += shelfHeight + padding;
      x = padding;
      shelfHeight = 0;
    }
    layout.places[index] = {x, y};
    // x includes the gap on the right, so usedWidth already counts the edge padding.
    x += size.width + padding;
    usedWidth = std::max(usedWidth, x);
    shelfHeight = std::max(shelfHeight, size.height);
  }
  layout.width = usedWidth;
  layout.height = y + shelfHeight + padding;
  if (layout.height > maxSide) {
    throw PackError("the pictures need a sheet " + std::to_string(layout.height) + " pixels tall, more than " +
                    std::to_string(maxSide));
  }
  return layout;
}

}  // namespace packer
