// The height-map limiter: containment in X and Z whatever the heights,
// scaling, when its box follows the object, and its stored form.
#include <gtest/gtest.h>

#include <string>

#include "Engine/Scene/oGameLevel.h"
#include "Game/Terrain/oBasicHeightMapLimiterGo.h"
#include "Support/SceneRunner.h"
#include "Support/TestSerialization.h"

namespace
{
	// The minimum corner comes first, then the maximum, with no sorting of the two.
	oCBox3 oBox(float x0, float y0, float z0, float x1, float y1, float z1)
	{
		oCBox3 b;
		b.m_v3Min = oCVec3(x0, y0, z0);
		b.m_v3Max = oCVec3(x1, y1, z1);
		return b;
	}
} // namespace

TEST(BasicHeightMapLimiterGo, ContainsInXAndZWhateverTheHeights)
{
	oCBasicHeightMapLimiterGo limiter; // 10 × 3 × 10 at the origin
	// A fresh limiter has been neither moved, read nor registered, so its box is computed here by
	// hand.
	limiter._RecomputeBoxes();
	struct oSCase
	{
		oCBox3 m_oBox;
		bool m_bWant;
		char const* m_szWhy;
	};
	// The default size of 10 reaches 5 either side of the origin, and the borders belong to the
	// limiter. The box from 4 to 6 starts inside and ends beyond 5, so overlapping is not enough.
	oSCase const cases[] = {
		{oBox(-5, 0, -5, 5, 1, 5), true, "the limiter's own footprint"},
		{oBox(-5, -100000, -5, 5, 100000, 5), true, "heights at the ±100000 bounds"},
		{oBox(-5, 500, -5, 5, 900, 5), true, "far above the limiter's 3 m"},
		{oBox(-1, -3, -1, 1, 3, 1), true, "well inside"},
		{oBox(-5, -100001, -5, 5, 0, 5), false, "below -100000"},
		{oBox(-5, 0, -5, 5, 100001, 5), false, "above 100000"},
		{oBox(-6, 0, -5, 5, 1, 5), false, "crosses the -X border"},
		{oBox(4, 0, 4, 6, 1, 6), false, "crosses the far corner"},
		{oBox(20, 0, 20, 21, 1, 21), false, "outside"},
	};
	for (oSCase const& c : cases)
		EXPECT_EQ(limiter.Contains(c.m_oBox), c.m_bWant) << c.m_szWhy;
}

TEST(BasicHeightMapLimiterGo, ScalingKeepsAtLeastOneMetre)
{
	oCBasicHeightMapLimiterGo limiter;
	// 10 * 0.05 = 0.5 and 3 * 0.05 = 0.15 are both raised to 1. The next scale starts from these
	// raised values: 4, 2, and 0.5 raised to 1 again.
	limiter.Scale(oCVec3(0.05f, 0.05f, 0.05f));
	EXPECT_EQ(limiter.GetSize(), oCVec3(1.f, 1.f, 1.f));
	limiter.Scale(oCVec3(4.f, 2.f, 0.5f));
	EXPECT_EQ(limiter.GetSize(), oCVec3(4.f, 2.f, 1.f));
	EXPECT_TRUE(limiter.Contains(oBox(-2, 0, -0.5f, 2, 1, 0.5f))) << "the box followed the scale";
}

// The box follows the initial transform, reads and registration; moving
// the object at run time leaves it where it was.
TEST(BasicHeightMapLimiterGo, BoxRecomputedOnlyAtItsMoments)
{
	oCBasicHeightMapLimiterGo limiter;
	limiter.SetInitialPos(oCVec3(100.f, 0.f, 0.f));
	// X from 96 to 104 fits the limiter's 95 to 105 only while its box is at 100.
	oCBox3 const atHundred = oBox(96, 0, -4, 104, 1, 4);
	EXPECT_TRUE(limiter.Contains(atHundred));
	limiter.SetPos(oCVec3(0.f, 0.f, 0.f));
	EXPECT_TRUE(limiter.Contains(atHundred)) << "SetPos does not move the box";
	// A box turned by 45 degrees would reach |x| + |z| = 7.07 from its centre, and the corners
	// tested here need 4 + 4 = 8, so following the rotation would show.
	limiter.SetRot(oCQuaternion(0.f, 0.38268343f, 0.f, 0.92387953f)); // 45 degrees about Y
	EXPECT_TRUE(limiter.Contains(atHundred)) << "nor does SetRot";

	{
		oCSceneRunner runner;
		oCGameLevel level;
		level.AddGameObject(limiter);
		// Moved away before registration, so the check below can tell the initial pose from the
		// current one.
		limiter.SetPos(oCVec3(-50.f, 0.f, 0.f));
		runner.AddLevel(level);
		EXPECT_TRUE(limiter.Contains(atHundred)) << "registration puts the box back at the initial pose";
		runner.RemoveLevel(level);
		level.RemoveGameObject(limiter);
	}

	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCBasicHeightMapLimiterGo scaled;
		scaled.SetInitialPos(oCVec3(0.f, 0.f, 30.f));
		scaled.Scale(oCVec3(2.f, 1.f, 1.f));
		std::string const saved = oTestSaveObject(scaled, binary);
		oCBasicHeightMapLimiterGo back;
		ASSERT_TRUE(oTestLoadObject(back, saved, binary));
		EXPECT_EQ(back.GetSize(), oCVec3(20.f, 3.f, 10.f));
		// These are the exact borders: 20 / 2 = 10 in X, and 30 - 5 to 30 + 5 in Z.
		EXPECT_TRUE(back.Contains(oBox(-10, 0, 25, 10, 1, 35))) << "a read recomputes the box";
		EXPECT_EQ(oTestSaveObject(back, binary), saved);
	}
}

TEST(BasicHeightMapLimiterGo, DamagedSizeIsRefused)
{
	oCBasicHeightMapLimiterGo limiter;
	std::string const good = oTestSaveObject(limiter, false);
	// The last match is taken, since an earlier field could hold the same three numbers.
	size_t const at = good.rfind("f|(null)=10\nf|(null)=3\nf|(null)=10");
	ASSERT_NE(at, std::string::npos);
	for (char const* bad : {"f|(null)=nan\nf|(null)=3\nf|(null)=10", "f|(null)=10\nf|(null)=-3\nf|(null)=10"})
	{
		std::string broken = good;
		broken.replace(at, std::string("f|(null)=10\nf|(null)=3\nf|(null)=10").size(), bad);
		oCBasicHeightMapLimiterGo back;
		EXPECT_FALSE(oTestLoadObject(back, broken, false)) << bad;
	}
}
