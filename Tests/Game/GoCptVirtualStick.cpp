// The virtual stick component on injected pad sticks and keys: the per-axis
// dead zone of the absolute position against the radial one of the
// view-related directions, the camera's flat axes, and the object frame.
#include <gtest/gtest.h>

#include <cmath>

#include "Basis/oCamera.h"
#include "Game/Objects/oGoCptVirtualStick.h"
#include "Input/oInputModule.h"
#include "Kernel/Platform/oPlatform.h"

namespace
{
	class GoCptVirtualStick : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			oPlatform::SetHasFocusFunction(nullptr);
			m_oInput.InitializeModule();
			// Looks along +X: flat forward (1, 0, 0).
			m_oCamera.SetPos(oCVec3(0.f, 3.f, 0.f));
			m_oCamera.SetLookAt(oCVec3(5.f, 0.f, 0.f), false);
		}
		void TearDown() override { m_oInput.TerminateModule(); }
		void Stick(float x, float y)
		{
			m_oInput.GrabFirstPadState().m_oLeftStick.m_fX = x;
			m_oInput.GrabFirstPadState().m_oLeftStick.m_fY = y;
		}

		oCInputModule m_oInput;
		oCCamera m_oCamera;
		oCGoCptVirtualStick m_oStick;
	};
} // namespace

TEST_F(GoCptVirtualStick, DeadZonesAndCameraFrame)
{
	oCVec3 const at = m_oCamera.GetAtDirFlat(), left = m_oCamera.GetLeftDirFlat();
	struct
	{
		float m_fX, m_fY;
		oCVec2 m_v2Absolute, m_v2View;
		char const* m_szWhy;
	} const rows[] = {
		{0.3f, 0.9f, {0.f, 0.9f}, {-at.m_fX * 0.9f - left.m_fX * 0.3f, -at.m_fZ * 0.9f - left.m_fZ * 0.3f}, "per axis against radial"},
		{0.25f, 0.25f, {0.f, 0.f}, {0.f, 0.f}, "radially 0.354: nothing anywhere"},
		{0.f, -1.f, {0.f, -1.f}, {at.m_fX, at.m_fZ}, "up: the flat forward"},
		{-1.f, 0.f, {-1.f, 0.f}, {left.m_fX, left.m_fZ}, "left: the flat left"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		Stick(row.m_fX, row.m_fY);
		oCVec2 const absolute = m_oStick.GetAbsolutePosition(), view = m_oStick.ComputeViewRelatedPosition(m_oCamera);
		EXPECT_NEAR(absolute.m_fX, row.m_v2Absolute.m_fX, 1e-6f);
		EXPECT_NEAR(absolute.m_fY, row.m_v2Absolute.m_fY, 1e-6f);
		EXPECT_NEAR(view.m_fX, row.m_v2View.m_fX, 1e-6f);
		EXPECT_NEAR(view.m_fY, row.m_v2View.m_fY, 1e-6f);
		oCVec2 const object = m_oStick.ComputeObjectRelatedFlatPosition(m_oCamera, 0.f);
		EXPECT_NEAR(object.m_fX, -view.m_fX, 1e-6f) << "angle 0: (-x, z)";
		EXPECT_NEAR(object.m_fY, view.m_fY, 1e-6f);
	}
	EXPECT_NEAR(at.m_fX, 1.f, 1e-6f);

	// A held arrow key takes over the stick.
	Stick(0.f, 0.f);
	m_oInput._SetKeyDown(oSInputKey::Up);
	oSTime time;
	time.Increment(1.f / 60.f);
	m_oInput.StepRun(time);
	EXPECT_EQ(m_oStick.GetAbsolutePosition().m_fY, -1.f);
}
