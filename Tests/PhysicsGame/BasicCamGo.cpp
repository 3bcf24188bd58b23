// The follow camera and the spherical camera on the hero's test scene: the
// offsets in the target's frame, the ground clearance, the weight's fade,
// manual orientation and its bounds, the swing away from a wall, the
// spherical pull-in and its input; then their stored forms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "HeroScene.h"
#include "Audio/oAudioModule.h"
#include "PhysicsGame/oBasicCamGo.h"
#include "StoredMinors.h"
#include "Support/TestSerialization.h"

namespace
{
	// Compares axis by axis, so the tolerance bounds each component and not the distance between
	// the points. A tolerance of 0 asks for equal components.
	void oExpectNear(oCVec3 const& a, oCVec3 const& b, float tolerance, char const* what)
	{
		EXPECT_NEAR(a.m_fX, b.m_fX, tolerance) << what;
		EXPECT_NEAR(a.m_fY, b.m_fY, tolerance) << what;
		EXPECT_NEAR(a.m_fZ, b.m_fZ, tolerance) << what;
	}

	// A marker at (1, 0, 2) facing +Z and one follow camera aimed at it,
	// collisions off unless a test turns them on.
	class BasicCamGo : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The camera looks its target up by text, so this name has to stay in step with
			// "level:Target" below. A mismatch gives the case of NoTargetLeavesTheModifier, where
			// the weight stays 0.
			m_oTarget.SetGoName(oCTStrLiteral<char>("Target"));
			m_oTarget.SetInitPos(oCVec3(1.f, 0.f, 2.f));
			m_oCam.m_pTarget.SetTargetName(oCTStrLiteral<char>("level:Target"));
			m_oCam.m_bUsePhysicCollision = false;
			m_oCam.m_bAssignAudioListener = false;
			m_oScene.Add(m_oTarget);
			m_oScene.Add(m_oCam);
		}
		oCVec3 const& Pos() const { return m_oCam.GetModifier().m_v3Position; }
		oCVec3 const& LookAt() const { return m_oCam.GetModifier().m_v3LookAt; }

		// Members are destroyed in reverse order, so the scene goes first, while the target and
		// the camera it was given still exist. Keep the scene last.
		oCDummyGo m_oTarget;
		oCBasicCamGo m_oCam;
		oCHeroScene m_oScene;
	};
} // namespace

// The offsets turn with the target. In the last row a yaw of π/2 carries the offset (0, 2, -5) to
// (-5, 2, 0), which added to the marker at (1, 0, 2) gives (-4, 2, 2). The look-at offset has only
// a height, so the yaw leaves it alone.
TEST_F(BasicCamGo, OffsetsInTheTargetsFrameReachTheGameCamera)
{
	struct
	{
		oCVec3 m_v3PosOffset, m_v3TgtOffset;
		float m_fYaw;
		oCVec3 m_v3Pos, m_v3LookAt;
		char const* m_szWhy;
	} const rows[] = {
		{{0, 0, 0}, {0, 0, 0}, 0.f, {1, 0, 2}, {1, 0, 2}, "the defaults: on the target, looking at it"},
		{{0, 2, -5}, {0, 1, 0}, 0.f, {1, 2, -3}, {1, 1, 2}, "2 m up and 5 m behind, looking 1 m above"},
		{{0, 2, -5}, {0, 1, 0}, 1.5707964f, {-4, 2, 2}, {1, 1, 2}, "the target turned to +X: behind is -X"},
	};
	m_oScene.Start();
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		m_oCam.m_v3CamPosOffset = row.m_v3PosOffset;
		m_oCam.m_v3CamTgtOffset = row.m_v3TgtOffset;
		m_oTarget.SetCurRot(oHeroYaw(row.m_fYaw));
		m_oScene.Frame();
		oExpectNear(Pos(), row.m_v3Pos, 1e-4f, "camera");
		oExpectNear(LookAt(), row.m_v3LookAt, 1e-4f, "look-at point");
		EXPECT_EQ(m_oCam.GetModifier().m_fWeight, 1.f) << "shown at once";
		oExpectNear(m_oScene.GameCamera().GetPosition(), row.m_v3Pos, 1e-4f, "the game's camera");
	}
}

// In the first row the camera would stand 0.5 m over the floor and is lifted to 1 m. In the last
// one the floor's top is at -10.5, 11 m below the camera at 0.5, so the height is left as it is.
TEST_F(BasicCamGo, GroundClearance)
{
	struct
	{
		float m_fFloorTop, m_fOffsetY, m_fY;
		char const* m_szWhy;
	} const rows[] = {
		{0.f, 0.5f, 1.f, "0.5 m above the floor: raised to 1 m"},
		{0.f, 3.f, 3.f, "high enough: kept"},
		{-10.5f, 0.5f, 0.5f, "a floor more than 10 m below is not found"},
	};
	m_oCam.m_bUsePhysicCollision = true;
	m_oCam.m_fTargetRadius = 100.f; // the floor under the target never blocks
	m_oScene.Start();
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// A slab 1 m thick with its top at the row's height, wide enough to lie under the marker
		// and the camera. It has to go at the end of the row, or the floor at 0 would still be
		// found in the last one.
		unsigned const floor = m_oScene.Box(oCVec3(-20.f, row.m_fFloorTop - 1.f, -20.f), oCVec3(20.f, row.m_fFloorTop, 20.f));
		m_oCam.m_v3CamPosOffset = oCVec3(0.f, row.m_fOffsetY, -3.f);
		m_oScene.Frame();
		EXPECT_NEAR(Pos().m_fY, row.m_fY, 1e-4f);
		m_oScene.RemoveBox(floor);
	}
}

TEST_F(BasicCamGo, WeightFadesInAndHidingCutsIt)
{
	m_oCam.m_fSmoothIntensity = 2.f;
	m_oScene.Start();
	m_oScene.Frames(15);
	EXPECT_NEAR(m_oCam.GetModifier().m_fWeight, 0.5f, 1e-4f);
	m_oScene.Frames(15);
	EXPECT_NEAR(m_oCam.GetModifier().m_fWeight, 1.f, 1e-6f) << "full after 0.5 s";
	m_oCam.SetVisible(false);
	EXPECT_EQ(m_oCam.GetModifier().m_fWeight, 0.f) << "at once, before any frame";
	m_oScene.Frame();
	EXPECT_EQ(m_oCam.GetModifier().m_fWeight, 0.f);
	m_oCam.SetVisible(true);
	m_oScene.Frame();
	EXPECT_NEAR(m_oCam.GetModifier().m_fWeight, 2.f / 60.f, 1e-5f) << "showing fades in again";
}

// The rows bracket two limits: 0.15 m and 20 degrees keep the orientation, 0.3 m and 25 degrees
// end it. Moving and turning are tried apart, so each limit is tested alone.
TEST_F(BasicCamGo, ManualOrientationStaysUntilTheTargetMovesOrTurns)
{
	m_oCam.m_bEnableManualOrientation = true;
	m_oCam.m_v2FreeLookPosAmplitude = oCVec2(1.f, 0.5f);
	m_oCam.m_fFreeLookSmooth = 10.f;
	m_oCam.m_v3CamPosOffset = oCVec3(0.f, 2.f, -5.f);
	struct
	{
		oCVec3 m_v3Move;
		float m_fYaw;
		bool m_bEnds;
		char const* m_szWhy;
	} const rows[] = {
		{{0.15f, 0, 0}, 0.f, false, "moved 0.15 m"},
		{{0.f, 0, 0}, 0.34906584f, false, "turned by 20 degrees"},
		{{0.3f, 0, 0}, 0.f, true, "moved 0.3 m"},
		{{0.f, 0, 0}, 0.43633232f, true, "turned by 25 degrees"},
	};
	m_oScene.Start();
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// The marker is put back before the stick is pushed and then stays still, since a move
		// while the offset builds up could end the orientation.
		m_oTarget.SetCurPos(oCVec3(1.f, 0.f, 2.f));
		m_oTarget.SetCurRot(oCQuaternion::Identity);
		m_oScene.m_v2RightStick = oCVec2(1.f, 0.f);
		// Half a second of full stick builds up 0.5, well under the amplitude of 1, so the bound
		// does not shape the result. The ten frames after the release show that the offset does
		// not drift back by itself.
		m_oScene.Frames(30);
		m_oScene.m_v2RightStick = oCVec2(0.f, 0.f);
		m_oScene.Frames(10);
		ASSERT_TRUE(m_oCam.IsManualOrientationActive());
		EXPECT_NEAR(m_oCam.GetFreeLookOffset().m_fX, 0.5f, 1e-4f) << "accumulated, and kept once released";
		m_oTarget.SetCurPos(oCVec3(1.f, 0.f, 2.f) + row.m_v3Move);
		m_oTarget.SetCurRot(oHeroYaw(row.m_fYaw));
		m_oScene.Frame();
		EXPECT_EQ(m_oCam.IsManualOrientationActive(), !row.m_bEnds);
		m_oScene.Frames(60);
		EXPECT_NEAR(m_oCam.GetFreeLookOffset().m_fX, row.m_bEnds ? 0.f : 0.5f, 1e-4f) << "ended: the offset smooths back";
		// Back to rest for the next row.
		m_oTarget.SetCurPos(oCVec3(5.f, 0.f, 5.f));
		// The jump to (5, 0, 5) is about 5 m, far over the limit, so it ends an orientation that
		// the row kept. The 60 frames then bring the offset back to 0; without them the next row
		// would start from a leftover one.
		m_oScene.Frames(60);
	}
}

TEST_F(BasicCamGo, ManualSmoothingComesBackOverTheFadeTime)
{
	m_oCam.m_bEnableManualOrientation = true;
	m_oCam.m_fCamPosSmooth = 2.f;
	m_oCam.m_fManualOrientationFadeOutTime = 1.f;
	m_oScene.Start();
	m_oScene.Frames(120);
	m_oScene.m_v2RightStick = oCVec2(0.5f, 0.f);
	m_oScene.Frame();
	m_oScene.m_v2RightStick = oCVec2(0.f, 0.f);
	// Jumps of 1 m: how far the camera follows in one frame shows the rate.
	float const jump = 1.f;
	// Returns the share of the remaining gap closed in one frame. Dividing by the gap, and not by
	// the jump, keeps the result independent of how far the camera still lags from earlier calls.
	// The camera offset is at its default of zero, so the target's X is where the camera heads.
	auto const followed = [&]() {
		float const before = Pos().m_fX;
		m_oTarget.SetCurPos(m_oTarget.GetPos() + oCVec3(jump, 0.f, 0.f));
		m_oScene.Frame();
		return (Pos().m_fX - before) / (m_oTarget.GetPos().m_fX - before);
	};
	float const first = followed(); // the move ends the orientation: k starts near 0
	EXPECT_LT(first, 0.01f);
	// The first call took one frame, so with these 29 the next measurement falls on the 31st, just
	// past the middle of the 60-frame fade. That is why the half rate is compared with a margin of
	// 6% of the full one.
	m_oScene.Frames(29);
	float const half = followed();
	m_oScene.Frames(60);
	float const full = followed();
	EXPECT_NEAR(full, 2.f / 60.f, 1e-4f) << "the full rate once the fade is over";
	EXPECT_NEAR(half, 0.5f * full, 0.06f * full) << "half way through the fade, about half the rate";
}

TEST_F(BasicCamGo, ManualPitchStaysWithinTheAmplitude)
{
	m_oCam.m_bEnableManualOrientation = true;
	m_oCam.m_v2FreeLookPosAmplitude = oCVec2(0.f, 0.5f);
	m_oScene.Start();
	for (float y : {1.f, -1.f})
	{
		// Two seconds in each direction: the second pass starts from +0.5 and has to cross the
		// whole range to reach -0.5.
		m_oScene.m_v2RightStick = oCVec2(0.f, y);
		m_oScene.Frames(120);
		EXPECT_FLOAT_EQ(m_oCam.GetFreeLookOffset().m_fY, 0.5f * y);
	}
}

// The marker is at Z 2 and the camera at Z -4, so a wall from Z -1.5 to -1 cuts the view. Its near
// face is 3 m from the marker, outside the default target radius of 1.5, and with its top at 10 m
// it goes on blocking for the whole second.
TEST_F(BasicCamGo, AWallSwingsTheViewUpUntilItIsFree)
{
	m_oCam.m_bUsePhysicCollision = true;
	m_oCam.m_v3CamPosOffset = oCVec3(0.f, 1.f, -6.f);
	unsigned const wall = m_oScene.Box(oCVec3(-10.f, -1.f, -1.5f), oCVec3(10.f, 10.f, -1.f));
	m_oScene.Start();
	m_oScene.Frames(60);
	EXPECT_NEAR(m_oCam.GetPitchOffset(), -0.25f, 1e-4f) << "0.25 per second while blocked";
	m_oScene.RemoveBox(wall);
	float const blocked = m_oCam.GetPitchOffset();
	m_oScene.Frame();
	EXPECT_NEAR(m_oCam.GetPitchOffset(), blocked * (1.f - 1.f / 60.f), 1e-5f) << "back towards 0 at rate 1";
}

// A target that does not resolve does not keep the modifier from being registered: it hangs under
// the root with weight 0 until the scene stops.
TEST_F(BasicCamGo, NoTargetLeavesTheModifier)
{
	m_oCam.m_pTarget.SetTargetName(oCTStrLiteral<char>("level:Nobody"));
	m_oScene.Start();
	m_oScene.Frames(3);
	EXPECT_EQ(m_oCam.GetModifier().m_fWeight, 0.f);
	EXPECT_EQ(m_oScene.Cameras().GrabRootModifier().GetModifiers().GetLength(), 1u) << "started under the root";
	m_oScene.Scene().GameStop();
	EXPECT_EQ(m_oScene.Cameras().GrabRootModifier().GetModifiers().GetLength(), 0u) << "and gone with the stop";
}

namespace
{
	// A spherical camera 5 m from (0, 1, 0) along -Z.
	class SphericalCameraGo : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			m_oCam.SetInitialPos(oCVec3(0.f, 1.f, -5.f));
			m_oCam.SetTargetPosition(oCVec3(0.f, 1.f, 0.f));
			m_oScene.Add(m_oCam);
		}
		// A frame, then the camera applied as the context would.
		void Frames(unsigned count)
		{
			// ApplyToCamera is what writes m_oCamera, and Radius() reads from it, so a scene frame
			// alone would leave the measured radius unchanged.
			for (unsigned i = 0; i < count; ++i)
			{
				m_oScene.Frame();
				m_oCam.ApplyToCamera(m_oCamera);
			}
		}
		float Radius() const { return m_oCamera.GetPosition().GetDistance(oCVec3(0.f, 1.f, 0.f)); }

		oCSphericalCameraGo m_oCam;
		oCCamera m_oCamera;
		oCHeroScene m_oScene;
	};
} // namespace

// Radii are tried from the normal one downwards. For the wall at 2.6 to 2.9 m the tries 5, 4.5, 4,
// 3.5 and 3 lie behind it and 2.5 lies in front. When none is free, the camera stays at the last
// radius tried.
TEST_F(SphericalCameraGo, PullsInWhileStaticGeometryBlocks)
{
	struct
	{
		float m_fWallNear, m_fWallFar; // distances of the wall along -Z
		float m_fNormal, m_fMin;
		float m_fRadius;
		char const* m_szWhy;
	} const rows[] = {
		{9.f, 10.f, 5.f, 1.f, 5.f, "free: the normal radius"},
		{2.6f, 2.9f, 5.f, 1.f, 2.5f, "steps of 0.5: 5 to 3 blocked, 2.5 free"},
		{0.2f, 0.8f, 5.f, 1.f, 1.f, "all blocked: the minimum, still blocked"},
		{0.2f, 0.8f, 1.f, 2.f, 1.f, "a minimum above the normal radius: one try"},
		{0.2f, 0.8f, 3.f, 3.f, 3.f, "equal radii: one try"},
	};
	m_oScene.Start();
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// The rows hold positive distances from the target at Z 0. Negating them swaps their
		// order, so the far side becomes the box's lower corner.
		unsigned const wall = m_oScene.Box(oCVec3(-5.f, -5.f, -row.m_fWallFar), oCVec3(5.f, 5.f, -row.m_fWallNear));
		m_oCam.m_fSphericalRadiusNormal = row.m_fNormal;
		m_oCam.m_fSphericalRadiusMin = row.m_fMin;
		Frames(1);
		EXPECT_NEAR(Radius(), row.m_fRadius, 1e-4f);
		oExpectNear(m_oCamera.GetTarget(), oCVec3(0.f, 1.f, 0.f), 1e-5f, "looks at the target");
		oExpectNear(m_oCam.GetPos(), m_oCamera.GetPosition(), 0.f, "the object sits at the camera");
		m_oScene.RemoveBox(wall);
	}
}

// At π/2 per second, one second moves the pitch from -0.5 to 1.0708, inside the limit of π/2 -
// 0.19634955 = 1.3744. From 0 the same second would reach 1.5708 and is held at 1.3744. A margin
// of π/2 leaves a range that holds just 0.
TEST_F(SphericalCameraGo, KeysTurnItWithinTheLatitudeMargin)
{
	struct
	{
		float m_fMargin, m_fStartPitch;
		oSInputKey::EType m_eKey;
		float m_fPitch;
		char const* m_szWhy;
	} const rows[] = {
		{0.19634955f, -0.5f, oSInputKey::Z, -0.5f + 1.5707964f, "Z for 1 s: +π/2"},
		{0.19634955f, 0.f, oSInputKey::Z, 1.5707964f - 0.19634955f, "limited by the margin"},
		{0.19634955f, 0.f, oSInputKey::EType(19), -1.5707964f + 0.19634955f, "S: down to the margin"},
		{1.5707964f, 0.f, oSInputKey::Z, 0.f, "a margin of π/2 keeps the pitch 0"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCSphericalCameraGo cam; // outlives the scene
		oCHeroScene scene;
		cam.m_fLatitudeMinMax = row.m_fMargin;
		cam.SetTargetPosition(oCVec3(0.f, 0.f, 0.f));
		// Puts the camera 5 m from the target at the wanted latitude: for -0.5 that is (0, -2.397,
		// -4.388).
		cam.SetInitialPos(oCVec3(0.f, 5.f * std::sin(row.m_fStartPitch), -5.f * std::cos(row.m_fStartPitch)));
		scene.Add(cam);
		scene.Start();
		oCCamera camera;
		scene.Keys({row.m_eKey});
		for (unsigned i = 0; i < 60; ++i)
		{
			scene.Frame();
			cam.ApplyToCamera(camera);
		}
		EXPECT_NEAR(cam.GetSpherical().m_fLatitude, row.m_fPitch, 1e-4f);
	}
}

TEST(BasicCamGoStored, RoundTripsAndOlderMinors)
{
	// The values differ from the defaults that the older minors fall back to below, so a field
	// lost on the way cannot pass for one that was read.
	oCBasicCamGo saved;
	saved.m_pTarget.SetTargetName(oCTStrLiteral<char>("level:Hero"));
	saved.m_v3CamPosOffset = oCVec3(0.f, 2.f, -5.f);
	saved.m_v3CamTgtOffset = oCVec3(0.f, 1.f, 0.f);
	saved.m_fCamPosSmooth = 3.f;
	saved.m_fCamTgtSmooth = 4.f;
	saved.m_fFreeLookSmooth = 5.f;
	saved.m_v2FreeLookTgtAmplitude = oCVec2(0.1f, 0.2f);
	saved.m_v2FreeLookPosAmplitude = oCVec2(0.3f, 0.4f);
	saved.m_fCamHeightFov = 50.f;
	saved.m_bMoveWithLeftPad = true;
	saved.m_bEnableManualOrientation = true;
	saved.m_fManualOrientationFadeOutTime = 2.f;
	saved.m_bUsePhysicCollision = false;
	saved.m_fTargetRadius = 0.5f;
	saved.m_fSmoothIntensity = 2.f;
	saved.m_bAssignAudioListener = false;
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCBasicCamGo back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(saved, binary), binary));
		EXPECT_EQ(back.m_pTarget.GetTargetName(), saved.m_pTarget.GetTargetName());
		EXPECT_EQ(back.m_v3CamPosOffset, saved.m_v3CamPosOffset);
		EXPECT_EQ(back.m_v2FreeLookPosAmplitude, saved.m_v2FreeLookPosAmplitude);
		EXPECT_EQ(back.m_fCamHeightFov, 50.f);
		EXPECT_TRUE(back.m_bMoveWithLeftPad);
		EXPECT_EQ(back.m_fTargetRadius, 0.5f);
		EXPECT_EQ(back.m_fSmoothIntensity, 2.f);
		EXPECT_FALSE(back.m_bAssignAudioListener);
	}
	// Each minor keeps what it stored; the newer fields read as defaults.
	std::string const text = oTestSaveObject(saved, false);
	// Each entry is a field and the first minor that stores it; fields not listed, such as
	// m_v3CamPosOffset, belong to minor 0. The numbers must agree with the comparisons in the
	// loop.
	oSTestStoredField const fields[] = {{"m_fCamHeightFov", 1}, {"m_bMoveWithLeftPad", 2}, {"m_bEnableManualOrientation", 3},
		{"m_fManualOrientationFadeOutTime", 4}, {"m_bUsePhysicCollision", 4}, {"m_fTargetRadius", 4}, {"m_fSmoothIntensity", 5},
		{"m_bAssignAudioListener", 6}};
	for (unsigned minor = 0; minor <= 6; ++minor)
	{
		SCOPED_TRACE("minor " + std::to_string(minor));
		oCBasicCamGo back;
		ASSERT_TRUE(oTestLoadObject(back, oTestAsMinor(text, "oCBasicCamGo", minor, fields), false));
		EXPECT_EQ(back.m_v3CamPosOffset, saved.m_v3CamPosOffset) << "minor 0 fields";
		EXPECT_EQ(back.m_pTarget.GetTargetName(), saved.m_pTarget.GetTargetName());
		EXPECT_EQ(back.m_fCamHeightFov, minor >= 1 ? 50.f : 70.f);
		EXPECT_EQ(back.m_bMoveWithLeftPad, minor >= 2);
		EXPECT_EQ(back.m_bEnableManualOrientation, minor >= 3);
		EXPECT_EQ(back.m_fTargetRadius, minor >= 4 ? 0.5f : 1.5f);
		EXPECT_EQ(back.m_bUsePhysicCollision, minor < 4);
		EXPECT_EQ(back.m_fSmoothIntensity, minor >= 5 ? 2.f : 0.f);
		EXPECT_EQ(back.m_bAssignAudioListener, minor < 6);
	}
}

TEST(SphericalCameraGoStored, RoundTripsAndOlderMinors)
{
	oCSphericalCameraGo saved;
	saved.m_fSphericalRadiusNormal = 7.f;
	saved.m_fSphericalRadiusMin = 2.f;
	saved.m_fSphericalSpeedX = 1.f;
	saved.m_fSphericalSpeedY = 0.5f;
	saved.m_fLatitudeMinMax = 0.3f;
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCSphericalCameraGo back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(saved, binary), binary));
		EXPECT_EQ(back.m_fSphericalRadiusNormal, 7.f);
		EXPECT_EQ(back.m_fSphericalSpeedY, 0.5f);
		EXPECT_EQ(back.m_fLatitudeMinMax, 0.3f);
	}
	std::string const text = oTestSaveObject(saved, false);
	oSTestStoredField const fields[] = {{"m_fSphericalRadiusMin", 1}, {"m_fSphericalSpeedX", 2}, {"m_fSphericalSpeedY", 2}, {"m_fLatitudeMinMax", 3}};
	for (unsigned minor = 0; minor <= 3; ++minor)
	{
		SCOPED_TRACE("minor " + std::to_string(minor));
		oCSphericalCameraGo back;
		ASSERT_TRUE(oTestLoadObject(back, oTestAsMinor(text, "oCSphericalCameraGo", minor, fields), false));
		EXPECT_EQ(back.m_fSphericalRadiusNormal, 7.f);
		EXPECT_EQ(back.m_fSphericalRadiusMin, minor >= 1 ? 2.f : 1.f);
		EXPECT_EQ(back.m_fSphericalSpeedX, minor >= 2 ? 1.f : -3.1415927f);
		EXPECT_EQ(back.m_fLatitudeMinMax, minor >= 3 ? 0.3f : 0.19634955f);
	}
	std::string broken = text;
	// The 26 characters are exactly the searched text. If it were absent, find would give npos and
	// replace would throw, so a changed stored form shows up here and not at the refusal below.
	broken.replace(broken.find("m_fSphericalRadiusNormal=7"), 26, "m_fSphericalRadiusNormal=nan");
	oCSphericalCameraGo refused;
	EXPECT_FALSE(oTestLoadObject(refused, broken, false)) << "a radius that is not a number";
}

namespace
{
	// Keeps what the listener was given.
	class oCListenerCapture : public oCNullAudioModule
	{
	public:
		void Set3dListenner(oCVec3 const& position, oCVec3 const& forward, oCVec3 const& up, oCVec3 const&) override
		{
			m_v3Position = position;
			m_v3Forward = forward;
			m_v3Up = up;
		}
		oCVec3 m_v3Position, m_v3Forward, m_v3Up;
	};
} // namespace

// The listener stands at the camera and hears along its view (not along
// the target's right axis, which would turn every sound by 90 degrees).
TEST_F(BasicCamGo, TheListenerHearsAlongTheView)
{
	// Constructing the module is expected to make it the audio singleton. The assert stops the
	// test if it is not, as the vectors checked below would then never be written.
	oCListenerCapture audio;
	ASSERT_EQ(oCTSingleton<oIAudioModule>::GetSingleton(), &audio);
	m_oCam.m_bAssignAudioListener = true;
	m_oCam.m_v3CamPosOffset = oCVec3(0.f, 0.f, -5.f);
	m_oScene.Start();
	m_oScene.Frame();
	oExpectNear(audio.m_v3Position, oCVec3(1.f, 0.f, -3.f), 1e-5f, "at the camera");
	oExpectNear(audio.m_v3Forward, oCVec3(0.f, 0.f, 1.f), 1e-5f, "towards the target");
	oExpectNear(audio.m_v3Up, oCVec3(0.f, 1.f, 0.f), 0.f, "up");
}
