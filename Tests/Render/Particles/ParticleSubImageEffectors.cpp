// The texture effectors on particle records: sprite-sheet cells over the
// age and fixed picks, and the UV offsets with and without the random
// per-particle offset.

#include <cmath>
#include <cstdlib>

#include "ParticleTestSupport.h"
#include "Render/Particles/oParticleSubImageEffectors.h"

// Age is the share of the total life already spent: 1 of 2 seconds left is age 0.5, and the
// settings' default curve, which runs from 0 to 7, gives 3.5 there. The last two rows hold the
// clamp: a negative remaining life must not run past the curve's end, and a total of 0 must not
// turn into a division by zero.
TEST(ParticleSubImageEffectors, CellsFollowTheCurveOverTheAge)
{
	struct oSCase
	{
		char const* m_szWhy;
		float m_fLife, m_fTotal, m_fWant;
	} const cases[] = {
		{"just born: cell 0", 2.f, 2.f, 0.f},
		{"age 0.5: 3.5, unrounded", 1.f, 2.f, 3.5f},
		{"at the end: 7", 0.f, 2.f, 7.f},
		{"a remaining life below 0: the end", -0.5f, 2.f, 7.f},
		{"a total life of 0: the end", 0.f, 0.f, 7.f},
	};
	for (oSCase const& c : cases)
	{
		oSTEffectorRig<oC3dParticleEffectorSubImageIndexSettings> rig;
		unsigned const i = rig.Add(c.m_fLife, c.m_fTotal);
		// Marked by hand so that the two calls can be told apart: the mark has to survive the
		// birth call and be replaced by the curve's cell in the update.
		rig.P(i).m_fSubImage = c_fParticleNoFrame;
		rig.m_pEffector->InitNewParticle(rig.P(i));
		EXPECT_EQ(rig.P(i).m_fSubImage, c_fParticleNoFrame) << "no fixed picks: birth leaves the cell";
		rig.Update();
		EXPECT_NEAR(rig.P(i).m_fSubImage, c.m_fWant, 1e-5f) << c.m_szWhy;
	}
}

// A picked cell is stored negated, so range (2, 5) gives -2, -3, -4 or -5, and the sign sets it
// apart from a curve cell such as 3.5. Ratio (1, 2) means one id in each period of two: 0, 2, 4, 6
// and 8 are picked.
TEST(ParticleSubImageEffectors, FixedPicks)
{
	// Ten particles of ids 0 to 9 at age 0.5, made with the effector's
	// birth call, then three updates.
	struct oSCase
	{
		char const* m_szWhy;
		oCUInt2 m_oRatio, m_oRange;
		float m_fPreset;    // the cell an earlier effector gave, or no cell
		bool m_bEvenPicked; // even ids get a fixed cell, odd ones the curve
		// Bounds of the pick before it is negated; not read where m_bEvenPicked is false.
		uint32_t m_uLo, m_uHi;
	} const cases[] = {
		{"ratio (1, 2), range (2, 5): even ids get -2 to -5 for good", {1, 2}, {2, 5}, c_fParticleNoFrame, true, 2, 5},
		{"range (4, 4): always -4", {1, 2}, {4, 4}, c_fParticleNoFrame, true, 4, 4},
		{"a reversed range is swapped", {1, 2}, {5, 2}, c_fParticleNoFrame, true, 2, 5},
		{"count 0: every particle follows the curve", {0, 2}, {2, 5}, c_fParticleNoFrame, false, 0, 0},
		{"a period of 0 selects no particle", {1, 0}, {2, 5}, c_fParticleNoFrame, false, 0, 0},
	};
	for (oSCase const& c : cases)
	{
		oSTEffectorRig<oC3dParticleEffectorSubImageIndexSettings> rig;
		rig.m_oSettings.m_bFixedPicIndex = true;
		rig.m_oSettings.m_oFixedPicRatio = c.m_oRatio;
		rig.m_oSettings.m_oFixedPicRange = c.m_oRange;
		for (uint32_t id = 0; id < 10; ++id)
		{
			unsigned const i = rig.Add(1.f, 2.f);
			// The pick goes by id, so the id must be in place before the birth call; the tank's
			// own numbering starts at 1, not 0.
			rig.P(i).m_uId = id;
			rig.P(i).m_fSubImage = c.m_fPreset;
			rig.m_pEffector->InitNewParticle(rig.P(i));
		}
		// The picks are random, so they are noted right after birth and compared with what the
		// updates leave.
		float picked[10];
		// The id doubles as the slot here: ten requests on a fresh tank fill slots 0 to 9 in
		// order.
		for (uint32_t id = 0; id < 10; ++id)
			picked[id] = rig.P(id).m_fSubImage;
		rig.Update(3);
		for (uint32_t id = 0; id < 10; ++id)
		{
			float const cell = rig.P(id).m_fSubImage;
			if (c.m_bEvenPicked && id % 2 == 0)
			{
				// Negation swaps the ends: for 2 to 5 the cell lies between -5 and -2, so m_uLo
				// gives the upper limit.
				EXPECT_LE(cell, -float(c.m_uLo)) << c.m_szWhy << ", id " << id;
				EXPECT_GE(cell, -float(c.m_uHi)) << c.m_szWhy << ", id " << id;
				EXPECT_EQ(cell, std::floor(cell)) << "a whole cell";
				EXPECT_EQ(cell, picked[id]) << "kept through the updates";
			}
			else
				EXPECT_NEAR(cell, 3.5f, 1e-5f) << c.m_szWhy << ", id " << id;
		}
	}
}

TEST(ParticleSubImageEffectors, FixedPickEdges)
{
	oSTEffectorRig<oC3dParticleEffectorSubImageIndexSettings> rig;
	rig.m_oSettings.m_bFixedPicIndex = true;
	rig.m_oSettings.m_oFixedPicRatio = oCUInt2(1, 1);
	rig.m_oSettings.m_oFixedPicRange = oCUInt2(4, 4);
	// Seeding twice with the same value shows whether std::rand was used in between: if the birth
	// call took a number, the next one would no longer equal the one noted here.
	std::srand(9);
	int const next = std::rand();
	std::srand(9);
	unsigned const fixed = rig.Add(1.f, 2.f);
	rig.P(fixed).m_fSubImage = c_fParticleNoFrame;
	rig.m_pEffector->InitNewParticle(rig.P(fixed));
	EXPECT_EQ(rig.P(fixed).m_fSubImage, -4.f);
	EXPECT_EQ(std::rand(), next) << "a range of one cell draws nothing";

	unsigned const preset = rig.Add(1.f, 2.f);
	// Ratio (1, 1) selects this particle too, so without the rule its 6 would become -4 from the
	// pick, or 3.5 from the curve.
	rig.P(preset).m_fSubImage = 6.f;
	rig.m_pEffector->InitNewParticle(rig.P(preset));
	rig.Update();
	EXPECT_EQ(rig.P(preset).m_fSubImage, 6.f) << "a cell set by an earlier effector is kept";

	rig.m_oSettings.m_oFixedPicRange = oCUInt2(0, 0);
	unsigned const zero = rig.Add(1.f, 2.f);
	rig.P(zero).m_fSubImage = c_fParticleNoFrame;
	rig.m_pEffector->InitNewParticle(rig.P(zero));
	EXPECT_EQ(rig.P(zero).m_fSubImage, 0.f);
	// -0.0 equals 0.0 in a comparison, so the line above cannot see the sign. Code that looks for
	// a fixed cell 0 has to test the sign bit; "less than 0" would miss it.
	EXPECT_TRUE(std::signbit(rig.P(zero).m_fSubImage)) << "cell 0 is stored as -0.0";
}

TEST(ParticleSubImageEffectors, UvOffsets)
{
	oSTEffectorRig<oC3dParticleEffectorUvRampSettings> rig;
	// Same age for both, so any difference between their offsets comes from the ids.
	unsigned const a = rig.Add(1.f, 2.f), b = rig.Add(1.f, 2.f);
	rig.P(a).m_uId = 3;
	rig.P(b).m_uId = 4;
	rig.Update();
	EXPECT_EQ(rig.P(a).m_v2UvOffset, oCVec2(1.f, 1.f)) << "the default curves";

	rig.m_oSettings.m_oRandomOffset = oCFloatInterval(0.25f, 0.5f);
	rig.Update();
	EXPECT_EQ(rig.P(a).m_v2UvOffset, oCVec2(1.25f, 1.5f)) << "without the random offset: min to U, max to V";

	rig.m_oSettings.m_bRandomOffset = true;
	oCRandom& shared = rig.m_pEffector->GetRandom();
	// A copy taken before the updates, while shared refers to the effector's own generator. If the
	// two still give the same next number at the end, the updates drew nothing from it.
	oCRandom probe = shared;
	rig.Update();
	oCVec2 const first = rig.P(a).m_v2UvOffset;
	rig.Update();
	EXPECT_EQ(rig.P(a).m_v2UvOffset, first) << "the same offsets on every update";
	EXPECT_NE(rig.P(b).m_v2UvOffset, first) << "another serial number, other offsets";
	for (unsigned i : {a, b})
	{
		oCVec2 const o = rig.P(i).m_v2UvOffset;
		EXPECT_GE(o.m_fX, 1.25f);
		EXPECT_LE(o.m_fX, 1.5f);
		EXPECT_GE(o.m_fY, 1.25f);
		EXPECT_LE(o.m_fY, 1.5f);
	}
	oCRandom seeded(1);
	// For id 3 the seed is 3 * 214013 + 2531011 = 3173050, and the first draw is the U offset.
	// Seeding from the id is what keeps the offsets steady from one update to the next without
	// storing them in the record.
	seeded.SetSeed(3u * 214013u + 2531011u);
	float const ou = seeded.GetFloat(0.25f, 0.5f);
	EXPECT_FLOAT_EQ(first.m_fX, 1.f + ou) << "drawn as a generator seeded from the serial number";
	EXPECT_EQ(shared.GetInt(32767), probe.GetInt(32767)) << "the shared effector generator is not reseeded";
}
