/*
 * Draws small lumel maps as text, runs Dilate on a rectangle of them and compares the result as
 * text again. MapFrom and Picture are the two directions of that conversion, so a case reads as a
 * before and an after picture. The other tests look at what the pictures hide: the copied fields
 * and the state that Create leaves.
 */
#include <gtest/gtest.h>

#include <string>

#include "Render/Lightmap/oLmLumelMap.h"

namespace
{
	// One row per string: '#' a valid lumel, '.' an invalid one.
	oCLmLumelMap MapFrom(std::initializer_list<char const*> rows)
	{
		oCLmLumelMap map;
		// The first row sets the width, so the list needs at least one row and no later row may be
		// shorter.
		int const w = int(std::string(*rows.begin()).size());
		map.Create(w, int(rows.size()));
		int y = 0;
		for (char const* r : rows)
		{
			for (int x = 0; x < w; ++x)
				if (r[x] == '#')
				{
					oCLmLumel& l = map.At(x, y);
					l.m_bValid = true;
					// A different number for each valid lumel while the map is at most 10 wide, so
					// a copy can be traced to its source.
					l.m_iTriangle = 10 * y + x;
				}
			++y;
		}
		return map;
	}

	std::string Picture(oCLmLumelMap const& map)
	{
		std::string s;
		for (int y = 0; y < map.m_iHeight; ++y)
		{
			for (int x = 0; x < map.m_iWidth; ++x)
				s += map.At(x, y).m_bValid ? '#' : '.';
			s += '\n';
		}
		return s;
	}
}

TEST(LmLumelMap, DilationGrowsTheChartByOneLumel)
{
	struct Case
	{
		std::initializer_list<char const*> before;
		int ox, oy, w, h;
		char const* after;
		char const* why;
	} const cases[] = {
		{{"..#.."}, 0, 0, 5, 1, ".###.\n", "a row: one each side, no further"},
		{{"#...."}, 0, 0, 5, 1, "##...\n", "a row from its first lumel"},
		{{".", ".", "#", ".", "."}, 0, 0, 1, 5, ".\n#\n#\n#\n.\n", "a column"},
		{{".....", ".....", "..#..", ".....", "....."}, 0, 0, 5, 5, ".....\n.###.\n.###.\n.###.\n.....\n", "rows then columns"},
		{{"..#....", "......."}, 2, 0, 4, 2, "..##...\n..##...\n", "only inside the chart's rectangle"},
		{{"...", "..."}, 0, 0, 3, 2, "...\n...\n", "nothing valid stays empty"},
		{{"#.."}, 1, 0, 5, 1, "#..\n", "a rectangle past the map is ignored"},
	};
	for (Case const& c : cases)
	{
		oCLmLumelMap map = MapFrom(c.before);
		// With the rectangle starting at x = 2, the lumel at x = 1 stays invalid although its
		// neighbour is valid.
		map.Dilate(c.ox, c.oy, c.w, c.h);
		EXPECT_EQ(Picture(map), c.after) << c.why;
	}
}

TEST(LmLumelMap, DilationCopiesTheWholeNeighbour)
{
	oCLmLumelMap map = MapFrom({"..#.."});
	map.At(2, 0).m_v3Position = oCVec3(1, 2, 3);
	map.At(2, 0).m_v3Normal = oCVec3(0, 1, 0);
	map.Dilate(0, 0, 5, 1);
	for (int x : {1, 3})
	{
		// The source at (2, 0) was numbered 10 * 0 + 2 = 2.
		EXPECT_EQ(map.At(x, 0).m_iTriangle, 2) << x;
		EXPECT_EQ(map.At(x, 0).m_v3Position, oCVec3(1, 2, 3)) << x;
		EXPECT_EQ(map.At(x, 0).m_v3Normal, oCVec3(0, 1, 0)) << x;
	}
	EXPECT_EQ(map.ComputeValidLumelsCount(), 3u);
}

TEST(LmLumelMap, CreateGivesInvalidLumelsOrNothing)
{
	oCLmLumelMap map;
	map.Create(3, 2);
	EXPECT_EQ(map.m_oLumels.GetLength(), 6u);
	EXPECT_EQ(map.ComputeValidLumelsCount(), 0u);
	// The map still holds 6 lumels here, so a refused size must also clear the earlier content.
	map.Create(-1, 4);
	EXPECT_EQ(map.m_oLumels.GetLength(), 0u);
	EXPECT_EQ(map.m_iWidth, 0);
}
