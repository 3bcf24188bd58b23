/*
 * Drives a region through its required order of calls: SetBounds first, then ExcludeRect for what
 * is taken, then FindPlace for the next rectangle. A table covers the answers of single searches.
 * A second test reuses one region to show that new bounds start it afresh.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "Render/Lightmap/oLmRegion.h"

TEST(LmRegion, FindPlaceTakesTheFirstFreeSpotRightThenBelow)
{
	struct Case
	{
		oCIntRect bounds;
		std::initializer_list<oCIntRect> placed;
		int w, h;
		bool found;
		// Compared only when found is true, so refused cases leave it empty.
		oCInt2 at;
		char const* why;
	} const cases[] = {
		{{0, 0, 20, 20}, {}, 20, 20, true, {0, 0}, "first rectangle, filling the bounds"},
		{{0, 0, 20, 20}, {}, 21, 4, false, {}, "first rectangle, too wide"},
		{{0, 0, 20, 20}, {{0, 0, 4, 4}}, 3, 3, true, {5, 0}, "right of, one lumel apart"},
		{{0, 0, 8, 20}, {{0, 0, 4, 4}}, 3, 3, true, {5, 0}, "right of, touching the right bound"},
		{{0, 0, 8, 20}, {{0, 0, 4, 4}}, 4, 3, true, {0, 5}, "no room on the right: below"},
		{{0, 0, 20, 20}, {{0, 0, 4, 4}, {5, 0, 2, 2}}, 3, 3, true, {8, 0}, "right of the first touches the second"},
		{{0, 0, 20, 20}, {{0, 0, 4, 4}, {0, 5, 4, 4}}, 4, 4, true, {5, 0}, "right of the first, clear of the one below it"},
		{{0, 0, 6, 6}, {{0, 0, 4, 4}}, 3, 3, false, {}, "refused: neither right nor below fits"},
		{{0, 0, 20, 20}, {{0, 0, 4, 4}}, -1, 3, false, {}, "refused: negative size"},
	};
	for (Case const& c : cases)
	{
		oCLmRegion2i region;
		region.SetBounds(c.bounds);
		for (oCIntRect const& r : c.placed)
			region.ExcludeRect(r);
		// A position that no case expects. A refused search must leave it as it was, which (0, 0)
		// could not show, being a valid answer.
		oCInt2 at(-7, -7);
		EXPECT_EQ(region.FindPlace(c.w, c.h, at), c.found) << c.why;
		if (c.found)
			EXPECT_EQ(at, c.at) << c.why;
		else
			EXPECT_EQ(at, oCInt2(-7, -7)) << c.why;
	}
}

TEST(LmRegion, SetBoundsForgetsPlacedRectangles)
{
	oCLmRegion2i region;
	region.SetBounds(oCIntRect(0, 0, 10, 10));
	region.ExcludeRect(oCIntRect(0, 0, 10, 10));
	oCInt2 at;
	EXPECT_FALSE(region.FindPlace(1, 1, at));
	region.SetBounds(oCIntRect(0, 0, 10, 10));
	EXPECT_TRUE(region.FindPlace(10, 10, at));
	EXPECT_EQ(at, oCInt2(0, 0));
}
