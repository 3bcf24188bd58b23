#include <gtest/gtest.h>

#include <cmath>

#include "Basis/oCameraModifier.h"
#include "Support/TestReflection.h"
#include "Threading/oScheduler.h"

namespace
{
	// From the origin towards +Z, upright, 60 degrees high.
	oCCamera oForwardCamera()
	{
		oCCamera camera;
		camera.SetPos(oCVec3(0, 0, 0));
		camera.SetLookAt(oCVec3(0, 0, 10), true);
		camera.SetRequiredUp(oCVec3(0, 1, 0));
		camera.SetHeightFovInDegree(60.f);
		return camera;
	}

	void oExpectNear(oCVec3 const& a, oCVec3 const& b, char const* what)
	{
		EXPECT_NEAR(a.m_fX, b.m_fX, 1e-5f) << what;
		EXPECT_NEAR(a.m_fY, b.m_fY, 1e-5f) << what;
		EXPECT_NEAR(a.m_fZ, b.m_fZ, 1e-5f) << what;
	}

	// Counts its applications and the weight of the last one.
	class oCTestCountingModifier : public oCCameraModifier
	{
	public:
		void Apply(oSTime const&, oCCamera&, float weight) override
		{
			++m_iApplied;
			m_fLastWeight = weight;
		}
		int m_iApplied = 0;
		float m_fLastWeight = 0.f;
	};

	oSTime oFrame(float delta)
	{
		oSTime time;
		time.m_fDelta = delta;
		return time;
	}
} // namespace

TEST(CameraModifier, Registered)
{
	oSTestClassRegistration const rows[] = {
		{"oCCameraModifier", 0x069BFE38, nullptr, 1, 0, true},
		{"oCTransformCameraModifier", 0x10943AFD, "oCCameraModifier", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	oCTransformCameraModifier const fresh;
	EXPECT_EQ(fresh.GetClassId(), 0x10943AFDu);
	EXPECT_EQ(fresh.m_v3Move, oCVec3::Null);
	EXPECT_EQ(fresh.m_fTurnX + fresh.m_fTurnY + fresh.m_fRoll + fresh.m_fFovOffset, 0.f);
}

TEST(CameraModifier, LeftDirection)
{
	oCCamera camera = oForwardCamera();
	EXPECT_EQ(camera.GetLeftDir(), oCVec3(1, 0, 0));
	// Looking straight down: the required up is useless, and no matrix has
	// given a last up yet.
	camera.SetLookAt(oCVec3(0, -10, 0), false);
	EXPECT_EQ(camera.GetLeftDir(), oCVec3(1, 0, 0));
	// Once a matrix was computed looking along Z, its up stands in.
	oCCamera tilted = oForwardCamera();
	oCMatrix4 world;
	tilted.ComputeInvertedViewMatrix(world);
	tilted.SetLookAt(oCVec3(0, 10, 0), false);
	oExpectNear(tilted.GetLeftDir(), oCVec3(1, 0, 0), "last up (0, 1, 0) × (0, 1, 0) is zero: fallback");
}

TEST(CameraModifier, TransformOffsets)
{
	float const halfPi = 1.57079633f;
	struct
	{
		char const* m_szWhy;
		oCVec3 m_v3Move;
		float m_fTurnY, m_fRoll, m_fFov, m_fWeight;
		oCVec3 m_v3Pos, m_v3LookAt, m_v3Up;
		float m_fFovAfter;
	} const rows[] = {
		{"no offset, full weight", {}, 0, 0, 0, 1.f, {0, 0, 0}, {0, 0, 10}, {0, 1, 0}, 60.f},
		{"no offset, half weight", {}, 0, 0, 0, 0.5f, {0, 0, 0}, {0, 0, 10}, {0, 1, 0}, 60.f},
		{"no offset, no weight", {}, 0, 0, 0, 0.f, {0, 0, 0}, {0, 0, 10}, {0, 1, 0}, 60.f},
		{"y moves down the screen", {0, 1, 0}, 0, 0, 0, 1.f, {0, -1, 0}, {0, -1, 10}, {0, 1, 0}, 60.f},
		{"x moves right, scaled by the weight", {2, 0, 0}, 0, 0, 0, 0.5f, {-1, 0, 0}, {-1, 0, 10}, {0, 1, 0}, 60.f},
		{"z moves forward", {0, 0, 3}, 0, 0, 0, 1.f, {0, 0, 3}, {0, 0, 13}, {0, 1, 0}, 60.f},
		{"a turn ignores a weight of 0", {}, halfPi, 0, 0, 0.f, {0, 0, 0}, {10, 0, 0}, {0, 1, 0}, 60.f},
		{"a quarter roll", {}, 0, halfPi, 0, 1.f, {0, 0, 0}, {0, 0, 10}, {-1, 0, 0}, 60.f},
		{"a roll follows the weight", {}, 0, halfPi, 0, 0.f, {0, 0, 0}, {0, 0, 10}, {0, 1, 0}, 60.f},
		{"the field of view widens by weight × offset", {}, 0, 0, 10.f, 0.5f, {0, 0, 0}, {0, 0, 10}, {0, 1, 0}, 65.f},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCCamera camera = oForwardCamera();
		oCTransformCameraModifier modifier;
		modifier.m_v3Move = row.m_v3Move;
		modifier.m_fTurnY = row.m_fTurnY;
		modifier.m_fRoll = row.m_fRoll;
		modifier.m_fFovOffset = row.m_fFov;
		modifier.Apply(oSTime(), camera, row.m_fWeight);
		oExpectNear(camera.GetPosition(), row.m_v3Pos, "position");
		oExpectNear(camera.GetTarget(), row.m_v3LookAt, "look-at point");
		oExpectNear(camera.GetRequiredUp(), row.m_v3Up, "required up");
		EXPECT_FLOAT_EQ(camera.GetHeightFovInDegree(), row.m_fFovAfter);
		EXPECT_NEAR(camera.GetFocusDistance(), (row.m_v3LookAt - row.m_v3Pos).GetNorm(), 1e-4f) << "the focus follows";
	}
}

TEST(CameraModifier, RollOfAnUpAlongTheViewKeepsTheUp)
{
	oCCamera camera = oForwardCamera();
	camera.SetRequiredUp(oCVec3(0, 0, 1));
	oCTransformCameraModifier modifier;
	modifier.m_fRoll = 0.5f;
	modifier.Apply(oSTime(), camera, 1.f);
	EXPECT_EQ(camera.GetRequiredUp(), oCVec3(0, 0, 1));
	EXPECT_FALSE(std::isnan(camera.GetTarget().m_fX));
}

TEST(CameraModifier, TreeWeightsAndRemoval)
{
	oCCamera camera = oForwardCamera();
	oCTestCountingModifier root, parent, child, fading;
	parent.Start(root, true);
	child.Start(parent, true);
	parent.m_fWeight = 0.5f;
	child.m_fWeight = 0.5f;
	root.Update(oFrame(0.1f), camera, 1.f);
	EXPECT_FLOAT_EQ(child.m_fLastWeight, 0.25f) << "the product of the weights above";

	// A parent of weight 0 applies nothing but still updates its children.
	parent.m_fWeight = 0.f;
	root.Update(oFrame(0.1f), camera, 1.f);
	EXPECT_EQ(parent.m_iApplied, 1);
	EXPECT_EQ(child.m_iApplied, 1);

	// Linear over 0.5 s: full after 0.5 s, then no further.
	fading.m_eTransitionMode = oECameraTransitionMode::Linear;
	fading.m_fDuration = 0.5f;
	fading.m_fWeight = 0.f;
	fading.Start(root, false);
	for (int i = 0; i < 5; ++i)
		root.Update(oFrame(0.125f), camera, 1.f);
	EXPECT_FLOAT_EQ(fading.m_fWeight, 1.f);
	EXPECT_FLOAT_EQ(fading.m_fElapsed, 0.5f);
	fading.StopAndRemove(false);
	for (int i = 0; i < 3; ++i)
		root.Update(oFrame(0.125f), camera, 1.f);
	EXPECT_TRUE(root.HasModifier(fading)) << "still fading out";
	root.Update(oFrame(0.125f), camera, 1.f);
	EXPECT_FLOAT_EQ(fading.m_fWeight, 0.f);
	EXPECT_FALSE(root.HasModifier(fading)) << "gone once faded out";

	// Immediate stop: gone at the next update whatever the mode.
	child.StopAndRemove(true);
	root.Update(oFrame(0.f), camera, 1.f);
	EXPECT_FALSE(parent.HasModifier(child));
	EXPECT_TRUE(root.HasModifier(parent));
	EXPECT_STREQ(oECameraTransitionMode::GetLabel(4), "EaseInOut");
	EXPECT_STREQ(oECameraTransitionMode::GetLabel(5), "");
}

TEST(CameraModifier, TransitionCurves)
{
	struct
	{
		oECameraTransitionMode::EType m_eMode;
		float m_fDuration;
		float m_fHalfway; // weight after half the duration from 0
		char const* m_szWhy;
	} const rows[] = {
		{oECameraTransitionMode::None, 1.f, 0.f, "no transition: the weight stays"},
		{oECameraTransitionMode::Linear, 1.f, 0.5f, "linear"},
		{oECameraTransitionMode::EaseIn, 1.f, 0.29289322f, "1 - cos(pi t / 2)"},
		{oECameraTransitionMode::EaseOut, 1.f, 0.70710678f, "sin(pi t / 2)"},
		{oECameraTransitionMode::EaseInOut, 1.f, 0.5f, "(1 - cos(pi t)) / 2"},
		{oECameraTransitionMode::Linear, 1e-7f, 0.f, "a duration of 1e-7 s counts as none"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCCamera camera = oForwardCamera();
		oCTestCountingModifier root, modifier;
		modifier.m_eTransitionMode = row.m_eMode;
		modifier.m_fDuration = row.m_fDuration;
		modifier.m_fWeight = 0.f;
		modifier.Start(root, false);
		root.Update(oFrame(0.5f), camera, 1.f);
		EXPECT_NEAR(modifier.m_fWeight, row.m_fHalfway, 1e-6f);
		EXPECT_EQ(modifier.m_iApplied, row.m_fHalfway > 0.f ? 1 : 0) << "a weight of 0 applies nothing";
	}
}
