/*
 * Checks layouts by the rules they must keep rather than by fixed coordinates, so a different
 * arrangement passes as long as it obeys them. Accepted inputs go through one helper that tests
 * borders and gaps, and some are also checked for repeatability or for the shape of the sheet.
 * Refused inputs must throw PackError.
 */
#include "tools/packer/ShelfPacker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/packer/PackError.h"

namespace packer {
namespace {

// Every rectangle inside the sheet with `padding` to the edges, and no two closer than
// `padding` to each other.
void ExpectApartAndInside(const std::vector<ShelfSize>& sizes, const ShelfLayout& layout, int padding)
{
  // Stops the helper here on a count mismatch, because the loops below index places by the
  // position of each size.
  ASSERT_EQ(layout.places.size(), sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const ShelfPlace& a = layout.places[i];
    EXPECT_GE(a.x, padding) << i;
    EXPECT_GE(a.y, padding) << i;
    EXPECT_LE(a.x + sizes[i].width + padding, layout.width) << i;
    EXPECT_LE(a.y + sizes[i].height + padding, layout.height) << i;
    for (std::size_t j = i + 1; j < sizes.size(); ++j) {
      const ShelfPlace& b = layout.places[j];
      // One gap on one axis is enough. With padding 2, a 10 wide rectangle at x 2 ends at 12, so a
      // neighbour to its right must start at 14 or later.
      const bool apart = a.x + sizes[i].width + padding <= b.x || b.x + sizes[j].width + padding <= a.x ||
                         a.y + sizes[i].height + padding <= b.y || b.y + sizes[j].height + padding <= a.y;
      EXPECT_TRUE(apart) << i << " and " << j << " overlap or touch";
    }
  }
}

TEST(ShelfPackerTest, PlacesEveryRectangleApartInsideASheetNearASquare)
{
  const std::vector<std::vector<ShelfSize>> sets = {
      {{10, 10}},
      {{560, 360}, {48, 46}, {52, 44}, {4, 4}, {100, 100}, {100, 100}, {18, 18}},
      // Many of one size, one very wide: the sheet is at least as wide as the widest.
      {{900, 20}, {30, 30}, {30, 30}, {30, 30}, {30, 30}, {30, 30}, {30, 30}, {30, 30}},
      {{1, 300}, {300, 1}, {7, 13}, {13, 7}, {64, 64}, {2, 2}},
  };
  for (const auto& sizes : sets) {
    SCOPED_TRACE(sizes.size());
    const ShelfLayout layout = ShelfPacker::Pack(sizes, 2, 4096);
    ExpectApartAndInside(sizes, layout, 2);
    EXPECT_EQ(ShelfPacker::Pack(sizes, 2, 4096).places, layout.places) << "the same sizes, the same layout";
  }
  std::vector<ShelfSize> icons(100, ShelfSize{90, 90});
  const ShelfLayout grid = ShelfPacker::Pack(icons, 2, 4096);
  ExpectApartAndInside(icons, grid, 2);
  EXPECT_LT(grid.width, 2 * grid.height) << "no long thin sheet";
  EXPECT_LT(grid.height, 2 * grid.width);
  EXPECT_TRUE(ShelfPacker::Pack({}, 2, 4096).places.empty());
}

TEST(ShelfPackerTest, RefusesWhatNoSheetOfTheLimitHolds)
{
  // 4093 plus 2 on both sides is 4097, one over the limit; the 4092 below comes to exactly 4096
  // and must pass.
  EXPECT_THROW(ShelfPacker::Pack({{4093, 4}}, 2, 4096), PackError) << "no room for the padding";
  EXPECT_THROW(ShelfPacker::Pack({{0, 4}}, 2, 4096), PackError);
  EXPECT_THROW(ShelfPacker::Pack(std::vector<ShelfSize>(40, ShelfSize{1000, 1000}), 2, 4096), PackError)
      << "forty pictures of a megapixel do not fit in sixteen";
  EXPECT_NO_THROW(ShelfPacker::Pack({{4092, 4092}}, 2, 4096));
}

}  // namespace
}  // namespace packer
