// The game's camera helpers on scripted key, mouse and pad states: the dead
// zone ease, the direction queries, the mouse manipulation (smoothing,
// orbit limit, wheel), the key queries by label, the mouse on a plane and
// the free camera switch.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Engine/App/oGame.h"
#include "Input/oInputModule.h"
#include "Kernel/Platform/oPlatform.h"
#include "Support/TestRenderWindow.h"
#include "Threading/oScheduler.h"

namespace
{
	// Runs the camera and input queries of oIGame against an input module that the fixture steps
	// by hand. A test sets key, wheel, pad or mouse state, runs a frame where the state needs one,
	// then asks the game or applies the mouse manipulation to a camera. The manipulation works
	// through globals such as g_v3GameCamPos and g_v3GameCamTarget, which outlive a test, so the
	// tests that use it first bring them to rest on a fresh camera.
	class oCCameraTestGame : public oIGame
	{
	};

	// The window list with one test window (the main one).
	class oCOneWindowMgr : public oIRenderWindowMgr
	{
	public:
		// Keeps a reference, so the window must outlive the manager. No test hands the manager to
		// the game: its existence is enough for the game to find the window.
		explicit oCOneWindowMgr(oIRenderWindow& window) : m_rWindow(window) {}
		oIRenderWindow* AddRenderWindow(oCUIWindowMgr&, oCUInt2 const&, bool, oCTStr<char> const&, bool, bool) override { return nullptr; }
		void RemoveRenderWindow(oIRenderWindow&) override {}
		void AsyncRemoveRenderWindow(oIRenderWindow&) override {}
		unsigned int GetRenderWindowCount() const override { return 1; }
		oIRenderWindow* GetFirstRenderWindow() const override { return &m_rWindow; }
		oIRenderWindow* FindRenderWindowFromDesktop(oCUIDesktop&) const override { return nullptr; }
		oIRenderWindow& m_rWindow;
	};

	// The tolerance applies to each component on its own. Results that went through a mouse ray
	// need a wider one than the default.
	void oExpectVec(oCVec3 const& a, oCVec3 const& b, char const* what, float tolerance = 1e-5f)
	{
		EXPECT_NEAR(a.m_fX, b.m_fX, tolerance) << what;
		EXPECT_NEAR(a.m_fY, b.m_fY, tolerance) << what;
		EXPECT_NEAR(a.m_fZ, b.m_fZ, tolerance) << what;
	}

	class GameCamera : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The focus function is shared by the process, so it is cleared before the module
			// starts. The step that follows gives the test a first frame with nothing down.
			oPlatform::SetHasFocusFunction(nullptr);
			m_oInput.InitializeModule();
			Step();
		}
		void TearDown() override { m_oInput.TerminateModule(); }
		// One frame of input: keys set before it are down in it.
		void Step()
		{
			m_oTime.Increment(1.0f / 60.0f);
			m_oInput.StepRun(m_oTime);
		}
		// The keys stay down after the call, so a second Press adds to the first until Release.
		// The one step inside makes the current frame the one in which the keys were just stroked.
		void Press(std::initializer_list<oSInputKey::EType> keys)
		{
			for (oSInputKey::EType key : keys)
				m_oInput._SetKeyDown(key);
			Step();
		}
		// Keys that are not down may be listed too. After the step the current frame is the one in
		// which the keys were just released.
		void Release(std::initializer_list<oSInputKey::EType> keys)
		{
			for (oSInputKey::EType key : keys)
				m_oInput._SetKeyUp(key);
			Step();
		}
		// A camera at (0, 0, 10) looking at the origin, the manipulation
		// resting on it.
		oCCamera RestingCamera()
		{
			oCCamera camera;
			camera.SetPos(oCVec3(0, 0, 10));
			camera.SetLookAt(oCVec3(0, 0, 0), false);
			// Puts the manipulation's stored values on this camera, so the next
			// ApplyStandardMouseManipulation starts without a gap to close.
			m_oGame.ForceStandardMouseManipulationPosition(camera, false);
			return camera;
		}

		oCInputModule m_oInput;
		oSTime m_oTime;
		oCCameraTestGame m_oGame;
	};
} // namespace

TEST(GameCameraDeadZone, EasesFromTheDeadZoneToFullDeflection)
{
	float const nan = std::numeric_limits<float>::quiet_NaN();
	struct
	{
		// The value is rescaled from the dead zone to 1, then eased by 1 - cos(t × pi / 2). For
		// 0.6 with a dead zone of 0.2, t = 0.4 / 0.8 = 0.5.
		float m_fValue, m_fDeadZone, m_fResult;
		char const* m_szWhy;
	} const rows[] = {
		{0.2f, 0.2f, 0.f, "at the dead zone"},
		{0.1f, 0.2f, 0.f, "below it"},
		{1.f, 0.2f, 1.f, "full deflection"},
		{0.6f, 0.2f, 0.29289322f, "halfway: 1 - cos(pi / 4)"},
		{0.5f, 1.f, 0.f, "a dead zone of 1: nothing below it"},
		{1.f, 1.f, 1.f, "a dead zone of 1: full from it on, no division by zero"},
		{3.f, 1.5f, 1.f, "a dead zone above 1"},
		{nan, 0.2f, 0.f, "not a number"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		float const result = oNormalizeDeadZone(row.m_fValue, row.m_fDeadZone);
		// A NaN would fail the comparison below as well; this check names the cause.
		EXPECT_FALSE(std::isnan(result));
		EXPECT_NEAR(result, row.m_fResult, 1e-6f);
	}
}

TEST_F(GameCamera, DirectionKeysAndStick)
{
	// One over the square root of 2, the component of a unit vector along a diagonal.
	float const h = 0.70710678f;
	struct
	{
		std::initializer_list<oSInputKey::EType> m_aKeys;
		oCVec3 m_v3Direction;
		char const* m_szWhy;
	} const rows[] = {
		{{}, {0, 0, 0}, "nothing down"},
		{{oSInputKey::Up}, {0, 0, 1}, "one key: length 1"},
		{{oSInputKey::Right}, {-1, 0, 0}, "right is -X"},
		{{oSInputKey::Up, oSInputKey::Left}, {h, 0, h}, "two keys: a unit vector"},
		{{oSInputKey::Up, oSInputKey::Down}, {0, 0, 0}, "opposite keys cancel"},
		{{oSInputKey::Up, oSInputKey::Down, oSInputKey::Left}, {1, 0, 0}, "three keys"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		Press(row.m_aKeys);
		oExpectVec(*m_oGame.Sc_GetInputsDirection(), row.m_v3Direction, "direction");
		// Releases the four direction keys whatever the row pressed, because keys left down would
		// add to the next row.
		Release({oSInputKey::Up, oSInputKey::Down, oSInputKey::Left, oSInputKey::Right});
	}

	// The stick adds each half-axis from 0.1 on.
	oCInputPadState& pad = m_oInput.GrabFirstPadState();
	// Each direction of the stick has its own positive value, so up and down can both be set and
	// are subtracted. The values are written straight into the state and read without a step.
	pad.m_aAxes[oSInputPadAxis::LeftStickUp].m_fValue = 0.05f;
	pad.m_aAxes[oSInputPadAxis::LeftStickLeft].m_fValue = 0.5f;
	oExpectVec(*m_oGame.Sc_GetInputsDirection(), oCVec3(0.5f, 0, 0), "up below 0.1 counts 0");
	pad.m_aAxes[oSInputPadAxis::LeftStickUp].m_fValue = 0.25f;
	// 0.1 lies exactly on the threshold and still counts: 0.25 - 0.1 = 0.15. The stick's result is
	// not brought to length 1 as the keys' is.
	pad.m_aAxes[oSInputPadAxis::LeftStickDown].m_fValue = 0.1f;
	oExpectVec(*m_oGame.Sc_GetInputsDirection(), oCVec3(0.5f, 0, 0.15f), "up 0.25 less down 0.1");

	// Relative to the game camera looking along -Z: forward (0, 0, -1),
	// left (-1, 0, 0).
	pad.Reset();
	oCCamera& camera = m_oGame.GrabGameCamera();
	camera.SetPos(oCVec3(0, 5, 0));
	// The view slopes down by 45 degrees along (0, -5, -5), so the expected directions hold only
	// if the height is dropped and the rest normalized.
	camera.SetLookAt(oCVec3(0, 0, -5), false);
	Press({oSInputKey::Up});
	oExpectVec(*m_oGame.Sc_GetInputsCameraDirection(), oCVec3(0, 0, -1), "up: the flat forward");
	// Up is still held from the Press before, which makes this the diagonal.
	Press({oSInputKey::Left});
	oExpectVec(*m_oGame.Sc_GetInputsCameraDirection(), oCVec3(-h, 0, -h), "up and left");
}

TEST_F(GameCamera, KeysByLabel)
{
	EXPECT_FALSE(m_oGame.Sc_IsKeyDown("shift"));
	Press({oSInputKey::Shift});
	EXPECT_TRUE(m_oGame.Sc_IsKeyDown("shift")) << "labels compare without case";
	EXPECT_TRUE(m_oGame.Sc_IsKeyDown("SHIFT"));
	EXPECT_TRUE(m_oGame.Sc_IsKeyJustStroke("Shift"));
	// A label that names no key, and a null one, answer false instead of failing.
	EXPECT_FALSE(m_oGame.Sc_IsKeyDown("None"));
	EXPECT_FALSE(m_oGame.Sc_IsKeyDown("no such key"));
	EXPECT_FALSE(m_oGame.Sc_IsKeyDown(nullptr));
	// Eating a key hides its stroke for the frame but leaves its down state alone, so the two
	// queries part here.
	m_oInput.SetKeyStateEatenThisFrame(oSInputKey::Shift);
	EXPECT_FALSE(m_oGame.Sc_IsKeyJustStroke("Shift")) << "eaten";
	EXPECT_TRUE(m_oGame.Sc_IsKeyDown("Shift")) << "down does not look at eaten";
	// A second frame with the key still down: a stroke lasts only for the frame of the press.
	Step();
	EXPECT_FALSE(m_oGame.Sc_IsKeyJustStroke("Shift")) << "held";
	Release({oSInputKey::Shift});
	EXPECT_TRUE(m_oGame.Sc_IsKeyJustReleased("Shift"));
	EXPECT_FALSE(m_oGame.Sc_IsKeyDown("Shift"));
}

TEST_F(GameCamera, SmoothingClosesTheGap)
{
	oCCamera camera = RestingCamera();
	// Moves only the wanted target, as a mouse move would; the camera has to catch up by
	// smoothing.
	g_v3GameCamTarget = oCVec3(100, 0, 0);
	oSTime frame;
	frame.m_fDelta = 1.f / 60.f;
	// Without a window there is no mouse movement to read, but the smoothing still runs.
	m_oGame.ApplyStandardMouseManipulation(camera, frame, nullptr);
	// The gap of 100 closes (sqrt(100) × 100 + 25) / 60.
	EXPECT_NEAR(camera.GetTarget().m_fX, 1025.f / 60.f, 1e-3f);
	EXPECT_NEAR(g_v3GameCamTargetSmooth.m_fX, 17.083f, 1e-3f);
	EXPECT_EQ(camera.GetPosition(), oCVec3(0, 0, 10)) << "the position rests";
	// The constant 25 alone gives 25 / 60, about 0.42, a frame. The gap therefore closes
	// completely instead of shrinking forever, and the exact comparison holds.
	for (int i = 0; i < 60; ++i)
		m_oGame.ApplyStandardMouseManipulation(camera, frame, nullptr);
	EXPECT_EQ(camera.GetTarget(), oCVec3(100, 0, 0)) << "lands on the target";

	// A camera placed by someone else is taken as it is: no glide back.
	camera.SetLookAt(oCVec3(0, 0, 0), false);
	// The camera's target no longer matches the smoothed one, so the manipulation adopts the
	// camera's value for the wanted target too. Otherwise it would pull the camera back to 100.
	m_oGame.ApplyStandardMouseManipulation(camera, frame, nullptr);
	EXPECT_EQ(camera.GetTarget(), oCVec3(0, 0, 0));
	EXPECT_EQ(g_v3GameCamTarget, oCVec3(0, 0, 0));
}

TEST_F(GameCamera, OrbitIsHeldBelowTheVertical)
{
	oCTestRenderWindow window(640, 480);
	oCCamera camera = RestingCamera();
	Press({oSInputKey::Alt, oSInputKey::MouseButtonLeft});
	// The first position and update only set the base, so the second update yields a delta of
	// exactly 2000 pixels.
	window._SetMousePos(100, 100);
	window._UpdateMouseDelta();
	window._SetMousePos(100, 100 + 2000); // 10 radians up
	window._UpdateMouseDelta();
	oSTime frame;
	frame.m_fDelta = 1.f / 60.f;
	m_oGame.ApplyStandardMouseManipulation(camera, frame, &window);
	// Reads the wanted position, not the camera's, so the result does not depend on how far the
	// smoothing has come.
	oCVec3 const offset = g_v3GameCamPos - g_v3GameCamTarget;
	EXPECT_NEAR(offset.GetNorm(), 10.f, 1e-3f) << "the distance is kept";
	// The limit is pi / 2 - 0.01. At pi / 2 the view would be parallel to the up vector and the
	// camera's sideways axis undefined.
	EXPECT_NEAR(std::asin(offset.m_fY / offset.GetNorm()), 1.5607964f, 1e-4f) << "held at the limit";
	EXPECT_EQ(camera.GetRequiredUp(), oCVec3(0, 1, 0));

	// Without Alt (or the middle button) nothing orbits.
	Release({oSInputKey::Alt});
	camera = RestingCamera();
	m_oGame.ApplyStandardMouseManipulation(camera, frame, &window);
	EXPECT_EQ(g_v3GameCamPos, oCVec3(0, 0, 10));
}

TEST_F(GameCamera, WheelZoom)
{
	struct
	{
		int m_iWheel;
		float m_fDistance;
	} const rows[] = {{1, 7.5f}, {-1, 12.5f}};
	oSTime frame;
	frame.m_fDelta = 1.f / 60.f;
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_iWheel);
		oCCamera camera = RestingCamera();
		// Set before Press, because the step inside Press is the frame that has to pick up the
		// wheel.
		m_oInput._SetMouseWheel(row.m_iWheel);
		Press({oSInputKey::Alt});
		m_oGame.ApplyStandardMouseManipulation(camera, frame, nullptr);
		EXPECT_EQ(g_v3GameCamTarget, oCVec3(0, 0, 0));
		oExpectVec(g_v3GameCamPos, oCVec3(0, 0, row.m_fDistance), "wanted position");
		Release({oSInputKey::Alt});
	}

	// An orthographic camera scales its height instead, never below 1.
	oCCamera camera = RestingCamera();
	// Starts so close to 1 that a single wheel step meets the lower bound.
	camera.SetOrthographic(true, 1.2f);
	m_oInput._SetMouseWheel(1);
	Press({oSInputKey::Alt});
	m_oGame.ApplyStandardMouseManipulation(camera, frame, nullptr);
	EXPECT_EQ(camera.GetOrthographicHeight(), 1.f);
	EXPECT_EQ(g_v3GameCamPos, oCVec3(0, 0, 10));
}

TEST_F(GameCamera, MouseOnAPlane)
{
	oCTestRenderWindow window(640, 480);
	oCCamera& camera = m_oGame.GrabGameCamera();
	camera.SetPos(oCVec3(0, 10, 10));
	camera.SetLookAt(oCVec3(0, 0, 0), false);
	// The centre of the window, so the ray runs along the view direction (0, -1, -1) and drops
	// from y = 10 to y = 5 at z = 5.
	m_oInput._UpdateMousePosState(oCVec2(320, 240), oCVec2(640, 480));
	oExpectVec(*m_oGame.Sc_GetMousePosOnPlane(5.f), oCVec3(0, 0, 0), "no window: no ray");
	{
		// Lives only in this block; the query before it shows the answer without a window.
		oCOneWindowMgr windows(window);
		oExpectVec(*m_oGame.Sc_GetMousePosOnPlane(5.f), oCVec3(0, 5, 5), "the centre ray meets y = 5", 1e-3f);
		// A level view never meets a horizontal plane.
		camera.SetLookAt(oCVec3(0, 10, -10), false);
		// Orthographic rays are parallel to the view direction, so the ray is level wherever the
		// mouse is. The answer is then the zero vector, the same as without a ray.
		camera.SetOrthographic(true, 10.f);
		oExpectVec(*m_oGame.Sc_GetMousePosOnPlane(5.f), oCVec3(0, 0, 0), "parallel");
		EXPECT_TRUE(m_oGame.Sc_GetDesktop().IsNull()) << "the window has no desktop";
	}

	// The move is the difference from the position set above: 330 - 320 and 236 - 240. It needs no
	// window.
	m_oInput._UpdateMousePosState(oCVec2(330, 236), oCVec2(640, 480));
	oExpectVec(*m_oGame.Sc_GetMouseLastMove(), oCVec3(10, -4, 0), "the last mouse move");
}

TEST_F(GameCamera, FreeCameraTakesEveryMember)
{
	// The members set here get values of their own, so one that the copy forgets shows up in the
	// comparisons below.
	oCCamera& game = m_oGame.GrabGameCamera();
	game.SetPos(oCVec3(1, 2, 3));
	game.SetLookAt(oCVec3(4, 5, 6), true);
	game.SetRequiredUp(oCVec3(0, 0, 1));
	game.SetHeightFovInDegree(45.f);
	game.SetNear(0.5f);
	game.SetFar(900.f);
	game.SetFog(true, 10.f, 20.f);
	game.SetFogColor(oCColor(0.1f, 0.2f, 0.3f, 1.f));
	game.SetOrthographic(true, 33.f);
	game.SetAspectRatio(2.f);
	oCMatrix4 forced;
	forced.SetIdentity();
	forced.SetTranslation(oCVec3(7, 8, 9));
	game.SetForcedMatrix(forced);

	// The arguments are: enable, copy the game camera, take input. Without the copy the free
	// camera keeps its own starting position.
	m_oGame.EnableFreeCam(true, false, true);
	EXPECT_TRUE(m_oGame.IsFreeCamEnabled());
	EXPECT_TRUE(m_oGame.IsFreeCamWithInput());
	EXPECT_EQ(m_oGame.GrabFreeCamera().GetPosition(), oCVec3(100, 30, 80)) << "not copied";

	// The free camera is already on, and the copy is still made.
	m_oGame.EnableFreeCam(true, true, false);
	EXPECT_FALSE(m_oGame.IsFreeCamWithInput());
	oCCamera const& free = m_oGame.GrabFreeCamera();
	EXPECT_EQ(free.GetPosition(), oCVec3(1, 2, 3));
	EXPECT_EQ(free.GetTarget(), oCVec3(4, 5, 6));
	EXPECT_EQ(free.GetRequiredUp(), oCVec3(0, 0, 1));
	// Compared with the game camera because the test sets no focus distance itself.
	EXPECT_EQ(free.GetFocusDistance(), game.GetFocusDistance());
	EXPECT_EQ(free.GetHeightFovInDegree(), 45.f);
	EXPECT_EQ(free.GetNear(), 0.5f);
	EXPECT_EQ(free.GetFar(), 900.f);
	EXPECT_TRUE(free.IsFogEnabled());
	EXPECT_EQ(free.GetFogStart(), 10.f);
	EXPECT_EQ(free.GetFogEnd(), 20.f);
	EXPECT_EQ(free.GetFogColor(), oCColor(0.1f, 0.2f, 0.3f, 1.f));
	EXPECT_TRUE(free.IsOrthographic());
	EXPECT_EQ(free.GetOrthographicHeight(), 33.f);
	EXPECT_EQ(free.GetAspectRatio(), 2.f);
	EXPECT_TRUE(free.IsForced());
	oCMatrix4 view;
	// Checks the matrix itself, as IsForced alone would not show that its values were copied.
	free.ComputeViewMatrix(view);
	EXPECT_TRUE(view == forced);

	m_oGame.EnableFreeCam(false, true, true);
	EXPECT_FALSE(m_oGame.IsFreeCamEnabled());
	EXPECT_FALSE(m_oGame.IsFreeCamWithInput()) << "no input without the free camera";
}
