/*
 * Tests the lightmap baker from its small helpers up to a whole bake compared with a stored
 * picture. In a full run AddInstance turns a map's valid lumels into world-space patches grouped
 * in a cluster, and ComputeLightmaps then lights the patches, places the clusters in pictures and
 * writes the bytes. Other tests enter midway: they fill the patch list by hand or light a single
 * patch, and then have to call SetSettings themselves. Tests that check random sampling start from
 * fixed seeds, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

#include "Lightmap/LmTestMeshes.h"
#include "Render/Lightmap/oLmBaker.h"
#include "Render/Lightmap/oLmGeometry.h"
#include "Render/Lightmap/oLmLumelMap.h"
#include "Render/Meshes/oLmSettings.h"
#include "Support/TestPng.h"

namespace
{
	oCVec3 const up(0.f, 1.f, 0.f);

	// A w × h map whose lumels listed as valid face +y at (x, 0, y).
	void MakeMap(oCLmLumelMap& map, int w, int h, std::initializer_list<int> valid)
	{
		map.Create(w, h);
		for (int i : valid)
		{
			oCLmLumel& l = map.m_oLumels[unsigned(i)];
			l.m_bValid = true;
			// The index runs row by row: lumel 4 of a map 3 wide lies at (1, 0, 1).
			l.m_v3Position = oCVec3(float(i % w), 0.f, float(i / w));
			l.m_v3Normal = up;
			// The lumel's own index serves as its triangle, so a test can tell which lumel a patch
			// came from.
			l.m_iTriangle = i;
		}
	}

	// Sets no positions or triangles, so it suits tests of cluster placement, where only the size
	// of the map counts.
	void MakeFullMap(oCLmLumelMap& map, int w, int h)
	{
		map.Create(w, h);
		for (oCLmLumel& l : map.m_oLumels)
		{
			l.m_bValid = true;
			l.m_v3Normal = up;
		}
	}

	oCLmPatch Patch(oCVec3 const& p, oCVec3 const& n)
	{
		oCLmPatch patch;
		patch.m_v3Position = p;
		patch.m_v3Normal = n;
		return patch;
	}

	// Rows follow each other without padding: texel (7, 0) at 4 bytes per texel starts at byte 28.
	// Nothing checks the range, so x and y must lie inside the picture.
	uint8_t const* Texel(oCLmPicture const& p, unsigned x, unsigned y)
	{
		return p.m_oBytes.GetData() + (y * p.m_uWidth + x) * p.m_uBytesPerTexel;
	}
}

TEST(LmBaker, WithoutLightsEveryValidTexelIsWhite)
{
	oCLmLumelMap map;
	MakeMap(map, 3, 2, {0, 2, 3, 4});
	oCLmLightmapManager baker;
	oCLmLightmapCluster* cluster = baker.AddInstance(&map, oCMatrix4::Identity);
	ASSERT_NE(cluster, nullptr);
	ASSERT_EQ(cluster->m_oPatches.GetLength(), 4u);
	// Lumel 1 is not valid and gets no patch, so patch 1 comes from lumel 2.
	EXPECT_EQ(baker.GetPatches()[1].m_iTriangle, 2) << "patches in lumel order, valid lumels only";
	oCLmSettings settings;
	settings.m_uLightmapWidth = settings.m_uLightmapHeight = 8;
	baker.ComputeLightmaps(settings);
	for (oCLmPatch const& p : baker.GetPatches())
		EXPECT_EQ(p.m_oColor, oCColor(1.f, 1.f, 1.f, 1.f));
	ASSERT_EQ(baker.GetPictures().GetLength(), 1u);
	oCLmPicture const& picture = *baker.GetPictures()[0];
	EXPECT_EQ(picture.m_uWidth, 8u);
	EXPECT_EQ(picture.m_uBytesPerTexel, 4u);
	EXPECT_EQ(cluster->m_iPicture, 0);
	for (unsigned y = 0; y < 8; ++y)
		for (unsigned x = 0; x < 8; ++x)
		{
			// The range tests come first so that At is not asked for a lumel outside the 3 × 2
			// map; texels out there must stay 0 in all four channels.
			bool const valid = y < 2 && x < 3 && map.At(int(x), int(y)).m_bValid;
			for (unsigned c = 0; c < 4; ++c)
				EXPECT_EQ(Texel(picture, x, y)[c], valid ? 255 : 0) << x << ", " << y;
		}
}

TEST(LmBaker, DirectLightOnOnePatch)
{
	struct Case
	{
		bool omni;
		oCVec3 at; // omni position or direction of travel
		float start, end, bias;
		// For an omni light the attenuation is (end − distance) / (end − start): 2 away with 1 to
		// 3 gives 0.5. It scales the bias too, so 0.25 behind the surface becomes 0.125.
		float red; // patch colour's red after the light
		char const* why;
	} const cases[] = {
		{true, {0, 2, 0}, 1.f, 3.f, 0.f, 0.5f, "2 away, attenuation 1 to 3: half"},
		{true, {0, 0.5f, 0}, 1.f, 3.f, 0.f, 1.f, "before the attenuation start: full"},
		{true, {0, 4, 0}, 1.f, 3.f, 0.25f, 0.f, "past the end: nothing, bias included"},
		{true, {0, -2, 0}, 1.f, 3.f, 0.25f, 0.125f, "behind the surface: the bias, attenuated"},
		{true, {0, 2, 0}, 2.f, 2.f, 0.f, 1.f, "an empty attenuation range: full up to it"},
		{true, {0, 2.5f, 0}, 2.f, 2.f, 0.f, 0.f, "an empty attenuation range: nothing past it"},
		{false, {1, 0, 0}, 0.f, 0.f, 0.3f, 0.3f, "parallel to the surface: the bias alone"},
		{false, {0, -1, 0}, 0.f, 0.f, 0.f, 1.f, "straight onto the surface: the diffuse term"},
		{false, {0, 1, 0}, 0.f, 0.f, 0.f, 0.f, "from below: nothing"},
	};
	oCLmSettings settings;
	for (Case const& c : cases)
	{
		oCLmLightmapManager baker;
		// Red is 1 so that the result's red is the light's strength itself; green at half of it
		// shows that the colour is applied per channel.
		oCColor const colour(1.f, 0.5f, 0.25f, 1.f);
		if (c.omni)
		{
			oCLmOmniLight l;
			l.m_oColor = colour;
			l.m_v3Position = c.at;
			l.m_fAttenuationStart = c.start;
			l.m_fAttenuationEnd = c.end;
			l.m_fBias = c.bias;
			oCTVector<oCLmOmniLight> lights;
			lights.AddCopy(l);
			baker.SetOmniLights(lights);
		}
		else
		{
			oCLmDirectLight l;
			l.m_oColor = colour;
			l.m_v3Direction = c.at;
			l.m_fBias = c.bias;
			oCTVector<oCLmDirectLight> lights;
			lights.AddCopy(l);
			baker.SetDirectLights(lights);
		}
		// ComputeLightmaps takes the settings as an argument, but IlluminPatch is called here on
		// its own, so they must be set beforehand.
		baker.SetSettings(&settings);
		oCLmPatch p = Patch(oCVec3(0.f, 0.f, 0.f), up);
		baker.IlluminPatch(p);
		EXPECT_NEAR(p.m_oColor.m_fR, c.red, 1e-6f) << c.why;
		EXPECT_NEAR(p.m_oColor.m_fG, c.red * 0.5f, 1e-6f) << c.why;
		// The patch starts with alpha 1 and the light's alpha is 1, so a strength of 0.5 ends at
		// 1.5.
		EXPECT_NEAR(p.m_oColor.m_fA, 1.f + c.red, 1e-6f) << c.why << ": alpha adds like the others";
	}
}

TEST(LmBaker, BakedBytesSaturateAndAlphaIsAlways255)
{
	oCLmLumelMap map;
	MakeMap(map, 4, 1, {0, 1, 2, 3});
	oCLmLightmapManager baker;
	ASSERT_NE(baker.AddInstance(&map, oCMatrix4::Identity), nullptr);
	oCLmSettings settings;
	settings.m_uLightmapWidth = settings.m_uLightmapHeight = 4;
	oCTVector<oCLmDirectLight> lights;
	lights.Add().m_v3Direction = oCVec3(0.f, -1.f, 0.f);
	baker.SetDirectLights(lights);
	baker.ComputeLightmaps(settings);
	float const nan = std::numeric_limits<float>::quiet_NaN();
	oCColor const colours[4] = {{2.f, 0.5f, -1.f, 0.f}, {1.f, 1.f, 1.f, 7.f}, {nan, 0.999f, 0.004f, -3.f}, {0.f, 0.f, 0.f, 0.f}};
	// Values are clamped, scaled by 255 and cut off, not rounded: 0.5 gives 127.5 and so 127,
	// 0.999 gives 254, 0.004 gives 1.02 and so 1. NaN must end as 0.
	uint8_t const bytes[4][3] = {{255, 127, 0}, {255, 255, 255}, {0, 254, 1}, {0, 0, 0}};
	// All four lumels are valid, so patch i belongs to texel i of the first row. The colours are
	// replaced after the full run so that the second bake below writes known values.
	for (unsigned i = 0; i < 4; ++i)
		baker.GetPatches()[i].m_oColor = colours[i];
	oCLmPicture picture(4, 4, 4);
	baker.BakeLightmapCluster(*baker.GetClusters()[0], picture);
	for (unsigned i = 0; i < 4; ++i)
	{
		for (unsigned c = 0; c < 3; ++c)
			EXPECT_EQ(Texel(picture, i, 0)[c], bytes[i][c]) << i << ", channel " << c;
		EXPECT_EQ(Texel(picture, i, 0)[3], 255) << i;
	}
	oCLmPicture rgb(4, 4, 3);
	baker.BakeLightmapCluster(*baker.GetClusters()[0], rgb);
	EXPECT_EQ(Texel(rgb, 1, 0)[0], 255) << "a picture of 3 bytes per texel takes red, green and blue";
	// The cluster is one row high, so the row below it must stay untouched.
	EXPECT_EQ(Texel(rgb, 0, 1)[0], 0);
}

TEST(LmBaker, InstancesFillLightmapsInOrder)
{
	oCLmLumelMap big, alsoBig, huge, small;
	MakeFullMap(big, 6, 6);
	MakeFullMap(alsoBig, 6, 6);
	MakeFullMap(huge, 9, 9);
	MakeFullMap(small, 1, 1);
	oCLmLightmapManager baker;
	// The pointers are read after later AddInstance calls and after the bake, so a cluster must
	// keep its address while others are added.
	oCLmLightmapCluster* a = baker.AddInstance(&big, oCMatrix4::Identity);
	oCLmLightmapCluster* b = baker.AddInstance(&alsoBig, oCMatrix4::Identity);
	oCLmLightmapCluster* c = baker.AddInstance(&huge, oCMatrix4::Identity);
	oCLmLightmapCluster* d = baker.AddInstance(&small, oCMatrix4::Identity);
	ASSERT_TRUE(a && b && c && d);
	oCLmSettings settings;
	settings.m_uLightmapWidth = settings.m_uLightmapHeight = 8;
	baker.ComputeLightmaps(settings);
	ASSERT_EQ(baker.GetPictures().GetLength(), 2u) << "the 9 x 9 map fits no lightmap and opens none";
	// Two maps 6 wide do not fit side by side or stacked in 8 × 8, so the second opens a new
	// lightmap. The small one still goes back to the first.
	EXPECT_EQ(a->m_iPicture, 0);
	EXPECT_EQ(b->m_iPicture, 1);
	EXPECT_EQ(c->m_iPicture, -1);
	EXPECT_EQ(d->m_iPicture, 0) << "the first lightmap with room";
	// The first cluster takes columns 0 to 5 and column 6 stays free, which leaves column 7. The
	// offset is that column over the width, 7 / 8.
	EXPECT_EQ(d->m_i2Position, oCInt2(7, 0));
	EXPECT_FLOAT_EQ(d->m_fUOffset, 7.f / 8.f);
	EXPECT_EQ(Texel(*baker.GetPictures()[0], 7, 0)[0], 255);
	EXPECT_EQ(Texel(*baker.GetPictures()[0], 6, 0)[0], 0) << "one free texel between clusters";
}

TEST(LmBaker, RefusedInstancesAddNothing)
{
	oCLmLumelMap map;
	MakeMap(map, 2, 1, {0, 1});
	float const nan = std::numeric_limits<float>::quiet_NaN();
	oCMatrix4 flat;
	// With a zero y scale the matrix has no inverse.
	flat(1, 1) = 0.f;
	oCMatrix4 notFinite;
	notFinite(3, 0) = nan;
	oCMatrix4 scaled;
	scaled(0, 0) = scaled(1, 1) = scaled(2, 2) = 10.f;
	oCLmLightmapManager baker;
	EXPECT_EQ(baker.AddInstance(nullptr, oCMatrix4::Identity), nullptr) << "no lumel map";
	EXPECT_EQ(baker.AddInstance(&map, flat), nullptr) << "a singular matrix";
	EXPECT_EQ(baker.AddInstance(&map, notFinite), nullptr) << "a matrix that is not finite";
	// Checked before the accepted instance is added, since a refusal must leave neither a cluster
	// nor stray patches behind.
	EXPECT_TRUE(baker.GetClusters().IsEmpty());
	EXPECT_TRUE(baker.GetPatches().IsEmpty());
	ASSERT_NE(baker.AddInstance(&map, scaled), nullptr);
	// Lumel 1 lies at x = 1 in the map and so at 10 in the world, while its normal must not grow
	// with the scale.
	EXPECT_FLOAT_EQ(baker.GetPatches()[1].m_v3Position.m_fX, 10.f);
	EXPECT_FLOAT_EQ(baker.GetPatches()[1].m_v3Normal.m_fY, 1.f) << "a scaled instance keeps unit normals";
}

TEST(LmBaker, ColourHelpersAndAmbientOcclusionWithoutRays)
{
	// The alpha of 9 must not win over the colour channels.
	EXPECT_EQ(oGetMaxIntensity(oCColor(0.2f, 0.7f, 0.4f, 9.f)), 0.7f) << "the largest of red, green and blue";
	EXPECT_EQ(oGetMaxIntensity(oCColor(0.9f, 0.1f, 0.4f, 0.f)), 0.9f);
	oCColor c(1.f, 2.f, 3.f, 4.f);
	oSelfAdd(c, oCColor(1.f, 1.f, 1.f, 1.f));
	EXPECT_EQ(c, oCColor(2.f, 3.f, 4.f, 5.f));

	oCLmSettings settings;
	settings.m_bAmbientOc = true;
	// Zero rays is the edge case: an average over the ray count would divide by zero.
	settings.m_uAoRaysCount = 0;
	oCLmLightmapManager baker;
	baker.SetSettings(&settings);
	oCLmPatch p = Patch(oCVec3(), up);
	p.m_oColor = oCColor(0.5f, 0.5f, 0.5f, 1.f);
	baker.ComputeAmbientOcclusion(p);
	EXPECT_EQ(p.m_oColor, oCColor(0.5f, 0.5f, 0.5f, 1.f)) << "no ray: the colour stays";

	srand(7);
	for (unsigned i = 0; i < 200; ++i)
	{
		oCVec3 const s = oGetHemiSphereSample(up);
		EXPECT_GE(s.m_fY, 0.f);
		EXPECT_NEAR(s.GetNorm(), 1.f, 1e-5f);
		// The sample has to stay within the radius of 10 around its own centre, not around the
		// origin.
		EXPECT_LE((oGetSphereSample(oCVec3(1.f, 2.f, 3.f), 10.f) - oCVec3(1.f, 2.f, 3.f)).GetNorm(), 10.f);
	}
	oCVec3 const null = oGetHemiSphereSample(oCVec3());
	EXPECT_EQ(null, oCVec3()) << "a null normal has no hemisphere: no endless draw";
}

TEST(LmBaker, VisibilityBlocksOnlyWithARayCaster)
{
	// A patch on the floor facing up, one on a ceiling 2 above facing down,
	// a light between them and a blocker at height 1 facing the floor.
	oCLmSettings settings;
	settings.m_bAmbientOc = true;
	settings.m_uAoRaysCount = 64;
	settings.m_bGlobalIllum = true;
	settings.m_uGiPassCount = 1;
	settings.m_fGiEmissiveFactor = 1.f;
	oCVec3 const down(0.f, -1.f, 0.f);
	oCTVector<oCLmTriangleObject> blocker;
	// At x = 0 the triangle spans z from −25 to 25, so it covers the line between the two patches.
	// The vertex order makes the plane normal point down, like the vertex normals; the assertion
	// below guards that.
	blocker.Add().Set(oCVec3(-50, 1, -50), oCVec3(50, 1, 0), oCVec3(-50, 1, 50), down, down, down);
	ASSERT_EQ(blocker[0].GetPlaneNormal(), down);
	float lit = 0.f;
	// The pass without a caster has to come first: it measures lit, which the pass with a caster
	// compares against.
	for (bool caster : {false, true})
	{
		// Seeding in each pass gives both the same random sequence from the start, so the caster
		// is what differs.
		srand(21);
		oCLmLightmapManager baker;
		baker.SetTriangles(blocker);
		if (caster)
			baker.UseOctreeRayCaster();
		oCTVector<oCLmOmniLight> lights;
		oCLmOmniLight& l = lights.Add();
		l.m_v3Position = oCVec3(0.f, 1.5f, 0.f);
		l.m_bCastShadows = true;
		// Both patches are closer than 5, at 1.5 and 0.5, so distance does not weaken the light
		// and a darker floor can only come from blocking.
		l.m_fAttenuationStart = 5.f;
		baker.SetOmniLights(lights);
		baker.SetSettings(&settings);
		// The patches go straight into the list without a lumel map or cluster, which is enough
		// for lighting but leaves nothing to bake.
		baker.GetPatches().AddCopy(Patch(oCVec3(0.f, 0.f, 0.f), up));
		baker.GetPatches().AddCopy(Patch(oCVec3(0.f, 2.f, 0.f), down));
		baker.IlluminsPatchs();
		oCLmPatch const& floor = baker.GetPatches()[0];
		// This patch stays out of the list and has a known colour, so the change in it is ambient
		// occlusion alone.
		oCLmPatch grey = Patch(oCVec3(), up);
		grey.m_oColor = oCColor(0.5f, 0.5f, 0.5f, 1.f);
		baker.ComputeAmbientOcclusion(grey);
		if (caster)
			EXPECT_LT(grey.m_oColor.m_fR, 0.4f) << "AO rays meet the blocker";
		else
			EXPECT_EQ(grey.m_oColor, oCColor(0.5f, 0.5f, 0.5f, 1.f)) << "no caster: AO leaves the colour";
		if (!caster)
		{
			// The light in full and no occluder (1), then the ceiling's light.
			EXPECT_EQ(floor.m_oEmitters.GetLength(), 1u) << "every pair above the threshold exchanges light";
			EXPECT_EQ(baker.GetPatches()[1].m_oEmitters.GetLength(), 1u);
			// The light alone gives 1, so anything above that is light passed on by the ceiling.
			EXPECT_GT(floor.m_oColor.m_fR, 1.f);
			lit = floor.m_oColor.m_fR;
		}
		else
		{
			// Shadow rays to the ball's upper part and AO rays upward meet
			// the blocker.
			EXPECT_TRUE(floor.m_oEmitters.IsEmpty()) << "the blocker hides the ceiling";
			EXPECT_TRUE(baker.GetPatches()[1].m_oEmitters.IsEmpty());
			EXPECT_LT(floor.m_oColor.m_fR, 0.7f * lit);
			EXPECT_GT(floor.m_oColor.m_fR, 0.f);
		}
	}

	settings.m_bGlobalIllum = false;
	oCLmLightmapManager baker;
	baker.SetSettings(&settings);
	baker.GetPatches().AddCopy(Patch(oCVec3(0.f, 0.f, 0.f), up));
	baker.GetPatches().AddCopy(Patch(oCVec3(0.f, 2.f, 0.f), oCVec3(0.f, -1.f, 0.f)));
	baker.IlluminsPatchs();
	// Called directly as well, so that the switch is shown to hold inside this method and not just
	// in IlluminsPatchs.
	baker.BuildPatchsEmitters();
	for (oCLmPatch const& p : baker.GetPatches())
		EXPECT_TRUE(p.m_oEmitters.IsEmpty()) << "GI off: no emitter list is filled";
}

TEST(LmBaker, EmitterGridFindsThePairsOfTheWalkOverEveryPair)
{
	std::mt19937 rng(5);
	std::uniform_real_distribution<float> pos(0.f, 30.f), dir(-1.f, 1.f);
	oCLmSettings settings;
	settings.m_bGlobalIllum = true;
	settings.m_fGiDistanceMax = 4.f;
	settings.m_fGiEmissiveFactor = 1.f;
	oCLmLightmapManager baker;
	baker.SetSettings(&settings);
	// Heights are squeezed to 0 to 6 in a 30 × 30 area, which brings more patches within the reach
	// of 4.
	for (unsigned i = 0; i < 800; ++i)
		baker.GetPatches().AddCopy(Patch(oCVec3(pos(rng), pos(rng) * 0.2f, pos(rng)), oLmNormalize(oCVec3(dir(rng), dir(rng), dir(rng)))));
	baker.BuildPatchsEmitters();

	oCTVector<oCLmPatch> const& patches = baker.GetPatches();
	std::vector<std::vector<unsigned>> expected(patches.GetLength());
	// The form factor takes the cut-off as a squared distance, here 4 × 4 = 16.
	float const c = settings.m_fGiDistanceMax * settings.m_fGiDistanceMax;
	// The plain walk over every pair is the reference. Its form factor arguments and threshold
	// must agree with what BuildPatchsEmitters uses, so a change there has to be repeated here.
	for (unsigned i = 0; i < patches.GetLength(); ++i)
		for (unsigned j = i + 1; j < patches.GetLength(); ++j)
			if (oComputeFormFactor(patches[i], patches[j], 1.f, 1.f, 0.f, c) > 0.00001f)
			{
				// Walking i upward with j above it leaves each list in ascending order: the pairs
				// (0, 2), (1, 2) and (2, 5) give patch 2 the list 0, 1, 5. The comparison below
				// therefore checks the order of the emitters too.
				expected[i].push_back(j);
				expected[j].push_back(i);
			}
	unsigned pairs = 0;
	for (unsigned i = 0; i < patches.GetLength(); ++i)
	{
		std::vector<unsigned> const got(patches[i].m_oEmitters.begin(), patches[i].m_oEmitters.end());
		EXPECT_EQ(got, expected[i]) << i;
		// Each pair is counted from both ends, so more than 800 means over 400 pairs. Without this
		// check, two sets of empty lists would pass.
		pairs += unsigned(got.size());
	}
	EXPECT_GT(pairs, 800u) << "the scene exchanges light";
}

TEST(LmBaker, FormFactorFallsOffAndNeedsFacingPatches)
{
	oCLmPatch const floor = Patch(oCVec3(0.f, 0.f, 0.f), up);
	oCLmPatch const ceiling = Patch(oCVec3(0.f, 2.f, 0.f), oCVec3(0.f, -1.f, 0.f));
	oCLmPatch const sky = Patch(oCVec3(0.f, 2.f, 0.f), up);
	struct Case
	{
		oCLmPatch const* q;
		// Patches 2 apart have a squared distance of 4, which is compared with cut2. The falloff
		// factor widens the range: 4 × 16 = 64, so the result is 0.0005 × (1 − 4/64).
		float falloff, cut2, expected;
		char const* why;
	} const cases[] = {
		{&ceiling, 1.f, 16.f, 0.0005f * 0.75f, "facing, 2 apart of 4: falloff 1 − 4/16"},
		{&ceiling, 4.f, 16.f, 0.0005f * (1.f - 4.f / 64.f), "a later pass: a wider falloff"},
		{&ceiling, 1.f, 3.f, 0.f, "beyond the cut-off"},
		{&sky, 1.f, 16.f, 0.f, "facing away"},
		{&floor, 1.f, 16.f, 0.f, "the same place"},
	};
	for (Case const& c : cases)
		EXPECT_NEAR(oComputeFormFactor(floor, *c.q, c.falloff, 1.f, 0.f, c.cut2), c.expected, 1e-9f) << c.why;
}

// Regenerate with TARN_REGENERATE_GOLDENS=1 ./TestRender --gtest_filter='LmBaker.CubeOnAFloor*'
TEST(LmBaker, CubeOnAFloorBakesTheGoldenPicture)
{
	// Meshes a tenth of their size, placed at ten times: a unit cube on a
	// 3 × 3 floor, with few enough lumels for a quick bake.
	srand(89);
	oCLmMesh cube, floor;
	oTestAddCube(cube, oCVec3(-0.05f, 0.f, -0.05f), 0.1f, false);
	oTestAddQuadY(floor, -0.15f, 0.15f, -0.15f, 0.15f, 0.f);
	cube.Build();
	floor.Build();
	oCMatrix4 world;
	world(0, 0) = world(1, 1) = world(2, 2) = 10.f;
	// The lumel maps are reached through the built meshes, so Build comes first and both meshes
	// stay in scope until the bake is done.
	oCLmLumelMap const* cubeMap = cube.GetSubMeshes()[0]->m_pLumelMap;
	oCLmLumelMap const* floorMap = floor.GetSubMeshes()[0]->m_pLumelMap;
	ASSERT_TRUE(cubeMap && floorMap);

	oCTVector<oCLmTriangleObject> triangles;
	cube.AddTriangleObjects(world, triangles);
	floor.AddTriangleObjects(world, triangles);
	// Twelve triangles for the cube and two for the floor.
	ASSERT_EQ(triangles.GetLength(), 14u);
	oCLmLightmapManager baker;
	baker.SetTriangles(triangles);
	baker.UseOctreeRayCaster();
	oCTVector<oCLmOmniLight> lights;
	oCLmOmniLight& light = lights.Add();
	light.m_oColor = oCColor(1.f, 0.9f, 0.75f, 1.f);
	light.m_v3Position = oCVec3(1.2f, 2.5f, 0.8f);
	light.m_fBias = 0.05f;
	light.m_bCastShadows = true;
	light.m_fAttenuationStart = 1.f;
	light.m_fAttenuationEnd = 6.f;
	baker.SetOmniLights(lights);
	// The order of the instances sets the order of the patches and of the clusters in the
	// lightmap, so swapping them can change the picture.
	ASSERT_NE(baker.AddInstance(cubeMap, world), nullptr);
	ASSERT_NE(baker.AddInstance(floorMap, world), nullptr);

	oCLmSettings settings;
	settings.m_uLightmapWidth = settings.m_uLightmapHeight = 64;
	settings.m_bAmbientOc = true;
	settings.m_uAoRaysCount = 64;
	settings.m_fAoDistanceMax = 0.5f;
	settings.m_bGlobalIllum = true;
	settings.m_uGiPassCount = 2;
	settings.m_fGiDistanceMax = 3.f;
	// Seeded again right before the bake, so its random draws do not depend on how many were used
	// while the meshes and the baker were set up.
	srand(89);
	baker.ComputeLightmaps(settings);
	ASSERT_EQ(baker.GetPictures().GetLength(), 1u);
	oCLmPicture const& picture = *baker.GetPictures()[0];
	ASSERT_EQ(picture.m_uBytesPerTexel, 4u);
	// NaN bakes to 0 and infinity would saturate, so neither would be recognisable in the picture;
	// the colours are checked before the bytes.
	for (oCLmPatch const& p : baker.GetPatches())
		ASSERT_TRUE(std::isfinite(p.m_oColor.m_fR) && std::isfinite(p.m_oColor.m_fG) && std::isfinite(p.m_oColor.m_fB));

	// The file shows the picture's first row at the top; the helpers take
	// the rows bottom first.
	std::vector<uint8_t> rows(picture.m_oBytes.GetLength());
	// The width is 64, so a row takes 256 bytes. Row 0 is copied to row 63, at byte 16128, and row
	// 63 to the start.
	size_t const stride = size_t(picture.m_uWidth) * 4;
	for (unsigned y = 0; y < picture.m_uHeight; ++y)
		std::copy_n(picture.m_oBytes.GetData() + y * stride, stride, rows.begin() + long((picture.m_uHeight - 1 - y) * stride));
	EXPECT_TRUE(oTestMatchGoldenPng(TARN_TEST_DATA "/LightmapCube.png", rows, picture.m_uWidth, picture.m_uHeight, 0));
}
