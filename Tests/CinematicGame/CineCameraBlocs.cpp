// The cinematic camera blocks in a scene with a camera context: the camera
// root's blend and its place as the host of the shots, light activation and
// the current camera's lights, the point animation's faults (an unload while
// entered, refused stored values, the editor's question), the track
// animation (default camera, own and bone tracks, duration and end cut,
// camera objects, stored minors), and the field-of-view, noise and shake
// blocks.
#include <cmath>
#include <limits>

#include "CineCameraFixture.h"
#include "CinematicGame/Camera/oCamAnimCineBloc.h"
#include "CinematicGame/Camera/oCamAnimPointsCineBloc.h"
#include "CinematicGame/Camera/oCamEffectCineBlocs.h"
#include "CinematicGame/Camera/oCamRootCineBlocs.h"
#include "Game/Cameras/oCameraGo.h"
#include "Game/Lights/oLightGo.h"
#include "Kernel/Numbers/oRandom.h"
#include "Kernel/Platform/oPlatform.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestResourceRoot.h"
#include "Support/TestSerialization.h"

namespace
{
	// Sets up a 2 s shot that holds its start pose: eye (6, 2, 0) looking at (0, 1, 0). The
	// position does not depend on the time, so any other value a test reads comes from blending
	// with the base camera. Returns its argument so that it can wrap the call that creates the
	// block.
	oCCamAnimPointsCineBloc& oStaticShot(oCCamAnimPointsCineBloc& shot)
	{
		shot.SetDuration(2.f);
		shot.m_eShot = oSCamAnimShot::Static;
		shot.m_v3StartEye = oCVec3(6.f, 2.f, 0.f);
		shot.m_v3StartTarget = oCVec3(0.f, 1.f, 0.f);
		return shot;
	}

	// Builds a track key from a position and an optional turn, with the angle in radians. An angle
	// of 0 keeps the identity rotation and leaves the axis unused.
	oCAnimKeyTr oKey(oCVec3 const& position, oCVec3 const& axis = oCVec3(0.f, 1.f, 0.f), float angle = 0.f)
	{
		oCQuaternion q = oCQuaternion::Identity;
		if (angle != 0.f)
			q.SetFromAxisAngle(axis, angle);
		return oCAnimKeyTr(q, position);
	}

	// Saves the object as text and rewrites just the version in the first parentheses after the
	// class tag, for example (1.14) to (1.5); the major is written as 1. The body still has the
	// current layout, so the caller must cut it down to what that minor stored.
	std::string oTextAtMinor(oISerializable& object, char const* classTag, unsigned minor)
	{
		std::string text = oTestSaveObject(object, false);
		std::string const tag = classTag;
		size_t const at = text.find(tag);
		EXPECT_NE(at, std::string::npos) << text;
		size_t const open = text.find('(', at), close = text.find(')', at);
		return text.replace(open + 1, close - open - 1, "1." + std::to_string(minor));
	}

	// The lines of a saved object's body (between its braces).
	std::vector<std::string> oBody(std::string const& text)
	{
		// Starts after the first opening brace that follows "Object=". Braces of embedded objects
		// are returned as lines of their own and count in the indices the tests use. For the lines
		// a, {, b, }, } the depth goes 0, 1, 1, 0, -1, so four lines come back and the closing
		// brace of the object itself does not.
		std::vector<std::string> lines;
		size_t at = text.find("Object=");
		at = text.find("{\n", at) + 2;
		int depth = 0; // embedded objects open their own braces
		for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
		{
			std::string line = text.substr(at, end - at);
			depth += line == "{" ? 1 : line == "}" ? -1
												   : 0;
			if (depth < 0)
				break;
			lines.push_back(line);
		}
		return lines;
	}
	// The counterpart of oBody: keeps the header up to and including the opening brace, found by
	// the same search, then writes the given lines and closes the object. The old body and
	// whatever followed it are dropped.
	std::string oWithBody(std::string const& text, std::vector<std::string> const& lines)
	{
		std::string out = text.substr(0, text.find("{\n", text.find("Object=")) + 2);
		for (std::string const& line : lines)
			out += line + "\n";
		return out + "}\n";
	}
} // namespace

// --- camera root and light activation ----------------------------------------------------------

TEST_F(CineCameras, RootBlendsTheShotInAndOutAsOne)
{
	Enter();
	// The root carries the blend and the shot just supplies a pose, so the shot is at full
	// strength inside the root from its first update. With a transition of 1 s, each Over call of
	// 0.5 s moves the root's weight by one half.
	oCCamRootCineBloc& root = Add<oCCamRootCineBloc>(0.f, 3.f);
	root.m_eTransitionMode = oECameraTransitionMode::Linear;
	root.m_fTransitionTime = 1.f;
	oCCamAnimPointsCineBloc& shot = oStaticShot(Add<oCCamAnimPointsCineBloc>());
	ASSERT_EQ(shot.GetHost(), &root.GrabModifier()) << "the shot hangs under the root block";
	root._Entering(oCamAt(0.f));
	shot._Entering(oCamAt(0.f));
	shot._Update(oCamAt(0.5f));
	oCamExpectNear(Over(0.5f, 0.5f).GetPosition(), oCVec3(3.f, 2.f, 5.f)); // half way from (0, 2, 10)
	oCamExpectNear(Over(1.f, 0.5f).GetPosition(), oCVec3(6.f, 2.f, 0.f));
	shot._Exiting(oCamAt(2.f));
	EXPECT_TRUE(root.GrabModifier().GetModifiers().IsEmpty()) << "the shot leaves when its own block exits";
	// The shot is entered again so that the root has a pose to fade out from. The root then exits
	// while the shot is still entered, and the camera at 3.5 s is half way back to the base.
	shot._Entering(oCamAt(0.f));
	shot._Update(oCamAt(1.f));
	root._Exiting(oCamAt(3.f));
	oCamExpectNear(Over(3.5f, 0.5f).GetPosition(), oCVec3(3.f, 2.f, 5.f)); // blending out over 1 s
	Over(4.f, 0.5f);
	EXPECT_FALSE(m_oContext.GrabRootModifier().HasModifier(root.GrabModifier())) << "dropped once faded out";
	// The shot exits last, when its host is no longer in the context's tree; this order must work
	// too.
	shot._Exiting(oCamAt(2.f));
}

// The transition mode is left at its default, which is None. Both roots cover the same span, so
// the order in which they were added decides which one hosts the shot. The second root is not
// entered here.
TEST_F(CineCameras, RootInModeNoneCutsAndOnlyTheFirstRootIsUsed)
{
	Enter();
	oCCamRootCineBloc& first = Add<oCCamRootCineBloc>(0.f, 3.f);
	oCCamRootCineBloc& second = Add<oCCamRootCineBloc>(0.f, 3.f);
	second.SetBlocName(oCTStrLiteral<char>("Second"));
	oCCamAnimPointsCineBloc& shot = oStaticShot(Add<oCCamAnimPointsCineBloc>());
	EXPECT_EQ(shot.GetHost(), &first.GrabModifier());
	first._Entering(oCamAt(0.f));
	shot._Entering(oCamAt(0.f));
	shot._Update(oCamAt(0.f));
	// One frame of 1/60 s is enough for the full pose, where a timed transition would have moved a
	// small part of the way.
	oCamExpectNear(Over(0.f, 1.f / 60.f).GetPosition(), oCVec3(6.f, 2.f, 0.f)); // full at once
	shot._Exiting(oCamAt(2.f));
	first._Exiting(oCamAt(2.f));
	oCamExpectNear(Over(2.f, 1.f / 60.f).GetPosition(), oCamBase().GetPosition()); // gone at once
	EXPECT_TRUE(m_oContext.GrabRootModifier().GetModifiers().IsEmpty()) << "dropped at the first update";
}

// A root block in a scene without a camera context would hang the shots
// under a modifier that is applied nowhere: they write the game camera, as
// without a root block.
TEST(CineCameraRoot, WithoutCameraContextTheShotWritesTheGameCamera)
{
	oCSceneRunner bare;
	oCCinematic cine;
	cine.SetScene(&bare.GrabScene());
	cine.LoadBlocsData();
	oCCamRootCineBloc& root = *oNew<oCCamRootCineBloc>();
	oCCamAnimPointsCineBloc& shot = oStaticShot(*oNew<oCCamAnimPointsCineBloc>());
	cine.AddBloc(root);
	cine.AddBloc(shot);
	// Both links are null: the root has no context modifier to hang under, and the shot therefore
	// must not take the root as its host.
	EXPECT_EQ(root.GetParent(), nullptr);
	EXPECT_EQ(shot.GetHost(), nullptr);
	// The game camera starts from the base pose, so finding it at (6, 2, 0) afterwards shows that
	// the shot wrote it directly.
	bare.GrabGame().GrabGameCamera() = oCamBase();
	root._Entering(oCamAt(0.f));
	shot._Entering(oCamAt(0.f));
	shot._Update(oCamAt(1.f));
	oCamExpectNear(bare.GrabGame().GrabGameCamera().GetPosition(), oCVec3(6.f, 2.f, 0.f));
	shot._Exiting(oCamAt(2.f));
	root._Exiting(oCamAt(2.f));
}

TEST_F(CineCameras, LightActivationLeavesForcedLightsAndHandsBackToTheCamera)
{
	oCSpotLightGo* lamp = oTestAddNamedGo<oCSpotLightGo>(m_oLevel, "Lamp");
	oCSpotLightGo* forced = oTestAddNamedGo<oCSpotLightGo>(m_oLevel, "Forced");
	oCCameraGameObject* camera = oTestAddNamedGo<oCCameraGameObject>(m_oLevel, "Shot");
	// The camera names the lamp among the lights it switches on. That entry is what turns the lamp
	// back on when the block exits.
	camera->m_aLightOn[0].SetTargetName(oCTStrLiteral<char>("Lamp"));
	Enter();
	forced->SetCameraIndependent(true);
	m_oContext.SetActiveCamera(*camera);
	// The active camera becomes the current one through this call. The assertion stops the test if
	// it did not, since the check after the block's exit rests on it.
	m_oContext._ClearCurrentCamera(oCamAt(0.f));
	ASSERT_EQ(m_oContext.GetCurrentCamera(), camera);

	oCCameraActiveLightCineBloc& off = Add<oCCameraActiveLightCineBloc>();
	off.m_pLight.SetTargetName(oCTStrLiteral<char>("Lamp"));
	off.m_bEnable = oCTriBool(false);
	// The target names are set before _LoadData, which each block needs before it is entered.
	off._LoadData();
	oCTString<char> name;
	off.BuildShortName(name);
	EXPECT_EQ(oTestStr(name), "Lamp");
	// Switched on by hand first, so the lamp being off after the entry can be put down to the
	// block alone.
	lamp->SetCameraEnabled(true);
	off._Entering(oCamAt(0.f));
	EXPECT_FALSE(lamp->IsCameraEnabled());
	off._Exiting(oCamAt(1.f));
	EXPECT_TRUE(lamp->IsCameraEnabled()) << "the current camera lists the lamp: its choice wins after the exit";

	oCCameraActiveLightCineBloc& onForced = Add<oCCameraActiveLightCineBloc>();
	onForced.m_pLight.SetTargetName(oCTStrLiteral<char>("Forced"));
	onForced.m_bEnable = oCTriBool(false);
	onForced._LoadData();
	// The state is recorded instead of assumed: the rule is that the block leaves a
	// camera-independent light as it found it, on or off, at entry and at exit.
	bool const before = forced->IsCameraEnabled();
	onForced._Entering(oCamAt(0.f));
	EXPECT_EQ(forced->IsCameraEnabled(), before) << "a forced light ignores the block";
	onForced._Exiting(oCamAt(1.f));
	EXPECT_EQ(forced->IsCameraEnabled(), before);
}

// --- point animation: faults --------------------------------------------------------------------

TEST_F(CineCameras, PointBlockUnloadedWhileEnteredGivesItsHoldBack)
{
	Enter();
	// The counter is static and shared by all contexts, so the test compares against its value at
	// the start and not against 0.
	int const before = oCCameraSceneContext::s_iForceExtentValuesCounter;
	oCCamAnimPointsCineBloc& shot = oStaticShot(Add<oCCamAnimPointsCineBloc>());
	shot.m_bForceExtentValues = true;
	shot.m_bOverrideNearFar = true;
	shot._Entering(oCamAt(0.f));
	EXPECT_EQ(oCCameraSceneContext::s_iForceExtentValuesCounter, before + 1);
	// With the near and far override on, the shot has two modifiers in the tree, and the unload
	// has to take out both.
	EXPECT_EQ(m_oContext.GrabRootModifier().GetModifiers().GetLength(), 2u);
	shot._UnloadData(); // the level goes before the block is exited
	EXPECT_EQ(oCCameraSceneContext::s_iForceExtentValuesCounter, before) << "shadows no longer forced";
	EXPECT_TRUE(m_oContext.GrabRootModifier().GetModifiers().IsEmpty());
	// An exit still arrives after the unload. If it lowered the counter again, the count would
	// drop below the starting value and upset other holders.
	shot._Exiting(oCamAt(2.f));
	EXPECT_EQ(oCCameraSceneContext::s_iForceExtentValuesCounter, before) << "and the exit does not give it back twice";
}

// Each case changes one line of a valid saved block. The load must succeed, mark the block as
// invalid and log an error; entering and updating the block must then leave the camera alone.
TEST_F(CineCameras, PointBlockWithRefusedValuesDoesNothingForItsSpan)
{
	Enter();
	oCCamAnimPointsCineBloc fresh;
	std::string const text = oTestSaveObject(fresh, false);
	std::vector<std::string> const body = oBody(text);
	// Lines of the body: the block part (5), the four vectors (12), the
	// ease (line 17), fov (18) ... the shot after the four pointers (44).
	ASSERT_EQ(body[17], "i|(null)=2");
	ASSERT_EQ(body[18], "f|(null)=70");
	ASSERT_EQ(body[44], "i|(null)=0");
	struct
	{
		size_t m_uLine;
		char const* m_szValue;
		char const* m_szReason;
	} const cases[] = {
		{17, "i|(null)=31", "an ease past the 31 kinds"},
		{17, "i|(null)=-1", "a negative ease"},
		{44, "i|(null)=8", "a shot past the eight kinds"},
		{18, "f|(null)=nan", "a field of view that is not a number"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		std::vector<std::string> lines = body;
		lines[c.m_uLine] = c.m_szValue;
		oCCamAnimPointsCineBloc& shot = Add<oCCamAnimPointsCineBloc>();
		// Capture covers the load alone, so the message that is searched for must come from
		// reading the values and not from entering the block.
		testing::internal::CaptureStderr();
		bool const read = oTestLoadObject(shot, oWithBody(text, lines), false);
		std::string const errors = testing::internal::GetCapturedStderr();
		ASSERT_TRUE(read) << "the cinematic keeps its other blocks";
		EXPECT_TRUE(shot.IsInvalid());
		EXPECT_NE(errors.find("camera point animation"), std::string::npos) << errors;
		shot._Entering(oCamAt(0.f));
		shot._Update(oCamAt(0.5f));
		EXPECT_TRUE(m_oContext.GrabRootModifier().GetModifiers().IsEmpty());
		oCCamera const c2 = Over(0.5f);
		// The whole camera is compared as text, so a change to the field of view or the planes
		// would show as well as a moved position.
		EXPECT_EQ(oCamText(c2), oCamText(oCamBase()));
		shot._Exiting(oCamAt(1.f));
	}
}

TEST_F(CineCameras, CopyPositionToObjectsAsksThePlatform)
{
	Enter();
	oCCamAnimPointsCineBloc& shot = Add<oCCamAnimPointsCineBloc>();
	shot.m_oStartEyeGo.SetTargetName(oCTStrLiteral<char>("Ref"));
	shot._LoadData();
	// The eye is changed after the load, and this later value is the one that has to reach the
	// object named by the eye reference.
	shot.m_v3StartEye = oCVec3(1.f, 2.f, 3.f);
	// In command-line mode the platform answers yes (a window asks a
	// designer; without a display it answers no).
	oPlatform::SetCommandLineMode(true);
	testing::internal::CaptureStderr();
	shot.UiCopyPositionV3ToGo();
	testing::internal::GetCapturedStderr();
	oPlatform::SetCommandLineMode(false);
	oCamExpectNear(m_pRef->GetInitialPos(), oCVec3(1.f, 2.f, 3.f));
}

// --- track animation ----------------------------------------------------------------------------

TEST_F(CineCameras, TrackBlockNewShowsTheDefaultCamera)
{
	// With no animation, no keys and no bone the block still shows a camera: at the origin,
	// looking along +Z with Y up. The field of view of 70 differs from the base camera's 60, so
	// the result cannot be the base camera left untouched.
	Enter();
	oCCineBlocCamAnim& cam = Add<oCCineBlocCamAnim>();
	EXPECT_EQ(cam.m_eMode, oSCineCamAnimMode::BoneMatrix);
	EXPECT_EQ(cam.m_iBone, oCCineBlocCamAnim::c_iNoBone);
	cam._Entering(oCamAt(0.f));
	cam._Update(oCamAt(0.f));
	oCCamera const c = Over(0.f);
	oCamExpectNear(c.GetPosition(), oCVec3(0.f, 0.f, 0.f));
	oCamExpectNear(c.GetTarget(), oCVec3(0.f, 0.f, 1.f));
	oCamExpectNear(c.GetRequiredUp(), oCVec3(0.f, 1.f, 0.f));
	EXPECT_FLOAT_EQ(c.GetHeightFovInDegree(), 70.f);
	EXPECT_FLOAT_EQ(c.GetNear(), 0.1f);
	cam._Exiting(oCamAt(0.f));
}

TEST_F(CineCameras, TrackBlockPlaysItsOwnTwoKeys)
{
	Enter();
	oCCineBlocCamAnim& cam = Add<oCCineBlocCamAnim>();
	cam.m_eMode = oSCineCamAnimMode::Manual;
	// Looping is off so that a time past the last key holds the end pose; the update at 5 s relies
	// on it.
	cam.m_bLoop = false;
	cam.m_fTargetDistance = 2.f;
	float const halfTurn = 3.14159265f;
	// Rolled about the view axis by a quarter turn at the end.
	cam.m_oTrack.AddEndKey(0.f, oKey(oCVec3(0.f, 1.f, 0.f)), false);
	// The quarter turn about Z takes the up vector (0, 1, 0) to (-1, 0, 0) and leaves the view
	// direction +Z alone. The target is therefore the key's position plus 2 along Z: (4, 1, 2).
	cam.m_oTrack.AddEndKey(2.f, oKey(oCVec3(4.f, 1.f, 0.f), oCVec3(0.f, 0.f, 1.f), halfTurn * 0.5f), false);
	// Loading takes the duration from the last key, here 2 s, so the keys have to be in place
	// before this call.
	cam._LoadData();
	EXPECT_FLOAT_EQ(cam.GetDuration(), 2.f);
	cam._Entering(oCamAt(0.f));
	cam._Update(oCamAt(2.f));
	oCCamera c = Over(2.f);
	oCamExpectNear(c.GetPosition(), oCVec3(4.f, 1.f, 0.f));
	oCamExpectNear(c.GetTarget(), oCVec3(4.f, 1.f, 2.f));
	oCamExpectNear(c.GetRequiredUp(), oCVec3(-1.f, 0.f, 0.f)); // roll 0: the path's own up
	cam._Update(oCamAt(5.f));
	oCamExpectNear(Over(5.f).GetPosition(), oCVec3(4.f, 1.f, 0.f)); // past the last key: held
	cam._Update(oCamAt(1.f));
	// Going back in time is allowed: each update samples the track afresh. At 1 s of 2 the
	// position is half of 4, that is 2.
	oCamExpectNear(Over(1.f).GetPosition(), oCVec3(2.f, 1.f, 0.f));
	// A roll other than 0 replaces the path's own up vector. The expected value is computed from
	// eye, target and roll alone, so the quarter turn stored in the key no longer counts.
	cam.m_fRoll = 0.5f;
	cam._Update(oCamAt(2.f));
	oCamExpectNear(Over(2.f).GetRequiredUp(), oCCamera::ComputeRollUp(0.5f, oCVec3(4.f, 1.f, 0.f), oCVec3(4.f, 1.f, 2.f)));
	cam._Exiting(oCamAt(2.f));
}

TEST_F(CineCameras, TrackBlockDurationFollowsTheAnimation)
{
	Enter();
	oCCineBlocCamAnim& cam = Add<oCCineBlocCamAnim>();
	cam.m_eMode = oSCineCamAnimMode::Manual;
	cam.m_oTrack.AddEndKey(0.f, oKey(oCVec3(0.f, 0.f, 0.f)), false);
	cam.m_oTrack.AddEndKey(4.f, oKey(oCVec3(4.f, 0.f, 0.f)), false);
	cam.m_fAnimStart = 0.5f;
	cam.m_fEndCut = 0.5f;
	cam.m_fSpeed = 2.f;
	cam._LoadData();
	EXPECT_FLOAT_EQ(cam.GetDuration(), 1.5f); // (4 - (0.5 + 0.5)) / 2
	// A new duration is met by moving the end cut: 4 - 0.5 - 1 * 2 = 1.5 s of animation are left
	// out at the end.
	cam.SetDuration(1.f);
	EXPECT_FLOAT_EQ(cam.m_fEndCut, 1.5f);
	EXPECT_FLOAT_EQ(cam.m_fAnimStart, 0.5f) << "the start stays";
	EXPECT_FLOAT_EQ(cam.m_fSpeed, 2.f) << "the speed stays";
	cam.SetDuration(-1.f);
	cam.SetDuration(std::numeric_limits<float>::quiet_NaN());
	EXPECT_FLOAT_EQ(cam.GetDuration(), 1.f) << "negative or not a number: ignored";
	// Local time is scaled by the speed and shifted by the start: 0.5 + 1 * 2 = 2.5, which is also
	// the track's 4 s less the end cut of 1.5.
	EXPECT_FLOAT_EQ(cam.ComputeAnimTimeFromLocalTime(1.f), 2.5f);
}

TEST_F(CineCameras, TrackBlockDrivesItsCameraObjectOrNothing)
{
	oCCameraGameObject* camera = oTestAddNamedGo<oCCameraGameObject>(m_oLevel, "Shot");
	Enter();
	oCCineBlocCamAnim& missing = Add<oCCineBlocCamAnim>();
	missing.m_eMode = oSCineCamAnimMode::Manual;
	// A name that finds no object differs from no name at all. Without a name the block drives the
	// cinematic camera; with a broken one it must do nothing, or a shot meant for an object would
	// take over the view.
	missing.m_oCamera.SetTargetName(oCTStrLiteral<char>("Nobody"));
	missing._LoadData();
	missing._Entering(oCamAt(0.f));
	missing._Update(oCamAt(0.f));
	EXPECT_TRUE(m_oContext.GrabRootModifier().GetModifiers().IsEmpty()) << "named but missing: not even the cinematic camera";
	missing._Exiting(oCamAt(0.f));

	oCCineBlocCamAnim& driving = Add<oCCineBlocCamAnim>();
	driving.m_eMode = oSCineCamAnimMode::Manual;
	// Both keys hold the same pose, so the result does not depend on the time sampled. The target
	// lies 1 along Z from the eye, the default target distance.
	driving.m_oTrack.AddEndKey(0.f, oKey(oCVec3(3.f, 1.f, 0.f)), false);
	driving.m_oTrack.AddEndKey(1.f, oKey(oCVec3(3.f, 1.f, 0.f)), false);
	driving.m_oCamera.SetTargetName(oCTStrLiteral<char>("Shot"));
	driving.m_fFov = 40.f;
	driving.m_fRoll = 0.2f;
	driving._LoadData();
	driving._Entering(oCamAt(0.f));
	driving._Update(oCamAt(0.5f));
	// The block writes pose, field of view and roll to the camera object itself, so no modifier
	// may appear in the context.
	EXPECT_TRUE(m_oContext.GrabRootModifier().GetModifiers().IsEmpty());
	oCamExpectNear(camera->GetPos(), oCVec3(3.f, 1.f, 0.f));
	oCamExpectNear(camera->GetTargetPosition(), oCVec3(3.f, 1.f, 1.f));
	EXPECT_FLOAT_EQ(camera->m_fFov, 40.f);
	EXPECT_FLOAT_EQ(camera->m_fRoll, 0.2f);
	driving._Exiting(oCamAt(1.f));
}

TEST_F(CineCameras, TrackBlockPlaysABoneOfTheWalker)
{
	ASSERT_TRUE(oOpenResourceRoot(TARN_RESOURCES "/"));
	{
		// The inner scope ends before the managers are shut down, and the loop at its end deletes
		// the blocks. Both matter: the blocks refer to an animation that comes from those
		// libraries.
		Enter();
		oCCineBlocCamAnim& cam = Add<oCCineBlocCamAnim>();
		cam.UiSetAnimRef(oCResourceRef(oCTStrLiteral<char>("Animations"), oCTStrLiteral<char>("WalkerWalk.animsrc")));
		oCAnimation const* walk = cam.m_rAnim.Get();
		ASSERT_NE(walk, nullptr);
		ASSERT_GE(walk->GetTrackCount(), 2u);
		// Picks the first track with at least two keys, since a track with one key would give the
		// same position at any time and prove little.
		int bone = -1;
		for (unsigned i = 0; i < walk->GetTrackCount() && bone < 0; ++i)
			if (walk->GetTrack(i).GetKeyCount() >= 2)
				bone = int(i);
		ASSERT_GE(bone, 0);
		cam.m_iBone = bone;
		// The duration comes from track 0, whichever bone is played.
		EXPECT_FLOAT_EQ(cam.GetDuration(), walk->GetTrack(0).GetDuration());
		cam._Entering(oCamAt(0.f));
		float const t = cam.GetDuration() * 0.5f;
		cam._Update(oCamAt(t));
		oCAnimKeyTr key;
		// The expected position is read straight from the animation at the same time, so the test
		// does not depend on the numbers in the resource.
		walk->GetTrack(unsigned(bone)).ComputeValueAtTime(t, key, true);
		oCamExpectNear(Over(t).GetPosition(), key.m_v3Translation);
		cam._Exiting(oCamAt(t));

		// A bone past the animation's tracks is bad data: an error, no camera.
		oCCineBlocCamAnim& past = Add<oCCineBlocCamAnim>();
		// The bone is set before the animation because the check against the track count runs when
		// the animation is assigned, which is where the error is captured.
		past.m_iBone = int(walk->GetTrackCount()) + 3;
		testing::internal::CaptureStderr();
		past.UiSetAnimRef(oCResourceRef(oCTStrLiteral<char>("Animations"), oCTStrLiteral<char>("WalkerWalk.animsrc")));
		std::string const errors = testing::internal::GetCapturedStderr();
		EXPECT_NE(errors.find("past its"), std::string::npos) << errors;
		EXPECT_TRUE(past.IsInvalid());
		past._Entering(oCamAt(0.f));
		past._Update(oCamAt(0.1f));
		EXPECT_TRUE(m_oContext.GrabRootModifier().GetModifiers().IsEmpty());
		past._Exiting(oCamAt(0.1f));
		// Removing a block does not delete it, hence the explicit oDelete. Taking element 0 each
		// time works because the list shrinks with every pass.
		while (!Cine().GetBlocs().IsEmpty())
		{
			oICineBloc* bloc = Cine().GetBlocs()[0];
			Cine().RemoveBloc(*bloc);
			oDelete(bloc);
		}
	}
	g_oLibraryManager.ShutDown();
	g_oArchiveManager.ShutDown();
}

TEST(CineCameraTrackStored, OldMinorsKeepTheirDefaultsAndSpeedZeroIsRaised)
{
	oCCineBlocCamAnim fresh;
	fresh.m_fIntensity = 0.75f;
	fresh.m_fFov = 55.f;
	// Minor 5: the block part, the animation (two strings), the camera
	// pointer, the track, start, end cut, one spare, intensity, field of view.
	std::string const current = oTestSaveObject(fresh, false);
	std::vector<std::string> body = oBody(current);
	// Current order: block (4), anim (2), camera (2), mode, bone, target (3),
	// track (…), start, end cut, intensity, fov, speed, roll, ref (2), ref
	// rotation, near, far, spares (2), target distance, loop.
	std::vector<std::string> five(body.begin(), body.begin() + 8);
	size_t const trackBegin = 11, tail = 15; // from the start time to the loop flag
	five.insert(five.end(), body.begin() + long(trackBegin), body.end() - long(tail));
	five.push_back("f|(null)=0");    // start
	five.push_back("f|(null)=0");    // end cut
	five.push_back("f|(null)=0.25"); // the old spare
	five.push_back("f|(null)=0.75"); // intensity
	five.push_back("f|(null)=55");   // field of view
	std::string const text5 = oWithBody(oTextAtMinor(fresh, "oCCineBlocCamAnim[20908179]", 5), five);
	oCCineBlocCamAnim back;
	// Both texts are printed on failure, because a wrong line count in the assembled body is
	// easiest to see by comparing them.
	ASSERT_TRUE(oTestLoadObject(back, text5, false)) << text5 << "\n-- current --\n"
													 << current;
	EXPECT_FLOAT_EQ(back.m_fFov, 55.f);
	EXPECT_FLOAT_EQ(back.m_fIntensity, 0.75f);
	EXPECT_FLOAT_EQ(back.m_fSpeed, 1.f);
	EXPECT_FLOAT_EQ(back.m_fRoll, 0.f);
	EXPECT_TRUE(back.m_oRefGo.IsEmpty());
	EXPECT_FLOAT_EQ(back.m_fNear, 0.1f);
	EXPECT_FLOAT_EQ(back.m_fFar, 5000.f);
	// The single old spare of 0.25 is expected in both of today's spares.
	EXPECT_FLOAT_EQ(back.m_afSpare[0], 0.25f);
	EXPECT_FLOAT_EQ(back.m_afSpare[1], 0.25f);
	EXPECT_EQ(back.m_eMode, oSCineCamAnimMode::BoneMatrix) << "no mode stored before minor 13";

	// Minor 12: no mode or bones, no loop flag.
	oCCineBlocCamAnim manual;
	// These three values are the opposite of the defaults expected after loading, so a cut that
	// missed one of their lines would be noticed.
	manual.m_eMode = oSCineCamAnimMode::Manual;
	manual.m_iBone = 3;
	manual.m_bLoop = false;
	std::string const saved = oTestSaveObject(manual, false);
	std::vector<std::string> twelve = oBody(saved);
	twelve.erase(twelve.begin() + 8, twelve.begin() + 11);
	twelve.pop_back();
	std::string const text12 = oWithBody(oTextAtMinor(manual, "oCCineBlocCamAnim[20908179]", 12), twelve);
	oCCineBlocCamAnim back12;
	ASSERT_TRUE(oTestLoadObject(back12, text12, false)) << text12;
	EXPECT_EQ(back12.m_eMode, oSCineCamAnimMode::BoneMatrix);
	EXPECT_EQ(back12.m_iBone, oCCineBlocCamAnim::c_iNoBone);
	EXPECT_TRUE(back12.m_bLoop);

	// A speed of 0 would make the span infinite.
	oCCineBlocCamAnim still;
	// The duration is a length divided by the speed. A stored 0 is raised to c_fMinSpeed with a
	// message and the block is kept, so the cinematic still loads and the span stays finite.
	still.m_fSpeed = 0.f;
	testing::internal::CaptureStderr();
	oCCineBlocCamAnim backStill;
	bool const read = oTestLoadObject(backStill, oTestSaveObject(still, false), false);
	std::string const errors = testing::internal::GetCapturedStderr();
	ASSERT_TRUE(read);
	EXPECT_FLOAT_EQ(backStill.m_fSpeed, oCCineBlocCamAnim::c_fMinSpeed);
	EXPECT_NE(errors.find("speed"), std::string::npos) << errors;
	EXPECT_TRUE(std::isfinite(backStill.GetDuration()));
}

// --- field of view, noise, shake ----------------------------------------------------------------

TEST_F(CineCameras, FovBlockAtItsDefaultsHolds70)
{
	Enter();
	oCCineBlocCamFov& fov = Add<oCCineBlocCamFov>(0.f, 2.f);
	fov._Entering(oCamAt(0.f));
	// The samples cover the start, an inner point and the exact end of the span; the block must
	// not let go at 2 s before it is exited.
	for (float t : {0.f, 0.7f, 2.f})
	{
		fov._Update(oCamAt(t));
		EXPECT_FLOAT_EQ(Over(t).GetHeightFovInDegree(), 70.f) << "over the base camera's 60";
	}
	oCTVector<oCVec2> points;
	fov.GetUiPoints(points);
	// Seventeen points make 16 steps, and the last point has to land on the end of the span at x =
	// 2.
	ASSERT_EQ(points.GetLength(), 17u);
	EXPECT_FLOAT_EQ(points[16].m_fX, 2.f);
	fov._Exiting(oCamAt(2.f));
	// The exit has no fade: the base camera's 60 is back at the next evaluation.
	EXPECT_FLOAT_EQ(Over(2.f).GetHeightFovInDegree(), 60.f);
}

TEST_F(CineCameras, NoiseBlockRampsAndZeroMagnitudesLeaveTheCamera)
{
	Enter();
	oCCineBlocCamNoise& noise = Add<oCCineBlocCamNoise>(0.f, 2.f);
	// The ramps overlap, as up runs from 0 to 1.5 s and down from 0.5 to 2 s. The ramp up wins
	// until 1.5 s, so the intensity falls from about 0.99 at 1.4 s to (1 - cos(π / 3)) / 2 = 0.25
	// at 1.5 s.
	noise.m_fEaseInOut = 1.5f; // more than half the span
	float const pi = 3.14159265f;
	struct
	{
		float m_fTime;
		float m_fIntensity;
		char const* m_szReason;
	} const rows[] = {
		{0.f, 0.f, "starts at 0"},
		{0.75f, 0.5f, "half way up the cosine"},
		{1.4f, (1.f - std::cos(pi * 1.4f / 1.5f)) * 0.5f, "still ramping up just before E"},
		{1.5f, 0.25f, "at E it jumps onto the ramp down: x = (2 - 1.5) / 1.5"},
		{2.f, 0.f, "ends at 0"},
	};
	for (auto const& row : rows)
		EXPECT_NEAR(noise.GetIntensityAt(row.m_fTime), row.m_fIntensity, 1e-5f) << row.m_szReason;
	// An ease of 0 leaves no ramp to divide by, so the intensity has to be the maximum itself.
	noise.m_fEaseInOut = 0.f;
	noise.m_fMaxIntensity = 0.6f;
	EXPECT_FLOAT_EQ(noise.GetIntensityAt(1.f), 0.6f) << "no ease: the maximum throughout";

	// The intensity is 0.6 here but the noise magnitudes keep their defaults of 0. The modifier is
	// in the tree all the same, so the camera's text matching the base is a result of applying it.
	noise._Entering(oCamAt(0.f));
	EXPECT_TRUE(m_oContext.GrabRootModifier().HasModifier(noise.m_oCamModifier));
	noise._Update(oCamAt(1.f));
	EXPECT_EQ(oCamText(Over(1.f)), oCamText(oCamBase())) << "zero magnitudes move nothing";
	noise._Exiting(oCamAt(2.f));
	EXPECT_FALSE(m_oContext.GrabRootModifier().HasModifier(noise.m_oCamModifier));
}

TEST_F(CineCameras, ShakeBlockDecaysAndWeakensWithDistance)
{
	Enter();
	oCCineBlocCamShake& shake = Add<oCCineBlocCamShake>(0.f, 2.f);
	shake.m_fDecayStart = 2.f;
	EXPECT_FLOAT_EQ(shake.ComputeStrength(2.f), 1.f) << "decay starting at the end: full to the end";
	// The decay runs linearly from its start to the end of the block: (2 - 1.5) / (2 - 1) = 0.5.
	shake.m_fDecayStart = 1.f;
	EXPECT_FLOAT_EQ(shake.ComputeStrength(1.5f), 0.5f);
	// Back to no decay, so the strengths in the rows come from distance alone.
	shake.m_fDecayStart = 2.f;
	shake.m_bAttenuate = true;
	struct
	{
		oCVec3 m_v3Position;
		bool m_bFlat;
		float m_fStrength;
		char const* m_szReason;
	} const rows[] = {
		{oCVec3(10.f, 0.f, 0.f), false, 1.f, "full at the inner radius"},
		{oCVec3(0.f, 0.f, 15.f), false, 0.5f, "half way between the radii"},
		{oCVec3(20.f, 0.f, 0.f), false, 0.f, "none at the outer radius"},
		{oCVec3(0.f, 50.f, 0.f), false, 0.f, "a height of 50 m is far"},
		{oCVec3(0.f, 50.f, 0.f), true, 1.f, "flat distance ignores the height"},
		{oCVec3(9.f, 50.f, 12.f), true, 0.5f, "flat: 15 m in the ground plane"},
	};
	for (auto const& row : rows)
	{
		m_oContext.m_v3CamShakePosition = row.m_v3Position;
		m_oContext.m_bCamShakeFlatDistance = row.m_bFlat;
		EXPECT_NEAR(shake.ComputeStrength(0.5f), row.m_fStrength, 1e-5f) << row.m_szReason;
	}
	m_oContext.m_bCamShakeFlatDistance = false;
	m_oContext.m_v3CamShakePosition = oCVec3(0.f, 0.f, 15.f);
	// At a distance of 15 the context's radii would give 0.5. An inner radius of 15 on the block
	// gives 1, which shows that its own radii are in use.
	shake.m_bUseContextRadii = false;
	shake.m_fInnerRadius = 15.f;
	EXPECT_FLOAT_EQ(shake.ComputeStrength(0.5f), 1.f) << "its own radii";
}

namespace
{
	// The hook is a plain function and cannot carry state, so the scripted draws and the read
	// position are globals. A test must set both before installing the hook. Once the list is used
	// up, further draws give 0.
	std::vector<int> g_aiShakeDraws;
	size_t g_uShakeDraw = 0;
	int oShakeDraws() { return g_uShakeDraw < g_aiShakeDraws.size() ? g_aiShakeDraws[g_uShakeDraw++] : 0; }
} // namespace

TEST_F(CineCameras, ShakeBlockDrawsThroughTheRandHook)
{
	Enter();
	oCCineBlocCamShake& shake = Add<oCCineBlocCamShake>(0.f, 2.f);
	// A mean of 0.2 plus the drawn offset of 0.05, half the bias, gives the amplitude of 0.25 used
	// in the sums below.
	shake.m_oShake.m_oMoveX.m_fAmplitudeMean = 0.2f;
	shake.m_oShake.m_oMoveX.m_fAmplitudeBias = 0.1f;
	shake.m_oShake.m_oMoveX.m_fFrequenceMean = 2.f;
	shake.m_oShake.m_oMoveX.m_bInverseSinRand = true;
	shake.m_fDecayStart = 2.f;
	// Move X: amplitude draw 750 (+0.05), frequency draw 0, sign draw odd
	// (inverted); the other axes draw 0 and have no bias.
	g_aiShakeDraws = {750, 0, 1};
	g_uShakeDraw = 0;
	// The hook is needed during the entry alone, since all draws happen there and later updates
	// repeat them. It is put back before the first expectation so that a failure cannot leave it
	// installed for other tests.
	oTRandHook const previous = oSetRandHook(&oShakeDraws);
	shake._Entering(oCamAt(0.f));
	oSetRandHook(previous);
	EXPECT_NEAR(shake.GetShake().m_oMoveX.m_fAmplitudeOffset, 0.05f, 1e-6f);
	EXPECT_TRUE(shake.GetShake().m_oMoveX.m_bInverted);
	EXPECT_TRUE(m_oContext.GrabRootModifier().HasModifier(shake.m_oShake.GrabModifier()));
	shake._Update(oCamAt(0.25f));
	// 0.25 · sin(-0.25 · 2 · π) = -0.25, at full strength.
	EXPECT_NEAR(shake.m_oShake.GrabModifier().m_v3Move.m_fX, -0.25f, 1e-5f);
	// The decay now starts at 0, which shows that the strength is worked out on each update and
	// not fixed at the entry. At 1.75 s the sine is 1, so the move is 0.125 * 0.25 = 0.03125.
	shake.m_fDecayStart = 0.f;
	shake._Update(oCamAt(1.75f));
	// Strength 1 - 1.75 / 2 = 0.125 scales the amplitude.
	EXPECT_NEAR(shake.m_oShake.GrabModifier().m_v3Move.m_fX, 0.125f * 0.25f * std::sin(-1.75f * 2.f * 3.1415927f), 1e-5f);
	// The exit starts a fade-out of 0.1 s instead of removing the shake. After 0.05 s it is half
	// done; the next 0.1 s takes it past the end and the modifier is dropped.
	shake._Exiting(oCamAt(2.f));
	Over(2.f, 0.05f);
	EXPECT_TRUE(m_oContext.GrabRootModifier().HasModifier(shake.m_oShake.GrabModifier())) << "still fading out";
	Over(2.1f, 0.1f);
	EXPECT_FALSE(m_oContext.GrabRootModifier().HasModifier(shake.m_oShake.GrabModifier()));
}

// --- registrations, modifiers and the curve object ----------------------------------------------

TEST(CineCameraClasses, RegisteredWithTheirIdsAndVersions)
{
	// Each row gives name, id, parent class, major and minor. Name, id and version are written
	// into stored text, as in oCCamAnimPointsCineBloc[133883579](1.15), so a change to a row
	// affects files that already exist.
	for (oSTestClassRegistration const& row : {
			 oSTestClassRegistration{"oCCamRootCineBloc", 182098394, "oIDurationCineBloc", 1, 0, false},
			 oSTestClassRegistration{"oCCameraActiveLightCineBloc", 141391080, "oIDurationCineBloc", 1, 0, false},
			 oSTestClassRegistration{"oCCamAnimPointsCineBloc", 133883579, "oIDurationCineBloc", 1, 15, false},
			 oSTestClassRegistration{"oCFogCameraModifier", 201973452, "oCCameraModifier", 1, 0, false},
			 oSTestClassRegistration{"oCCineBlocCamAnim", 20908179, "oICineBloc", 1, 14, false},
			 oSTestClassRegistration{"oCCineBlocCamFov", 293632184, "oIDurationCineBloc", 1, 2, false},
			 oSTestClassRegistration{"oCCineBlocCamNoise", 110888494, "oICineBloc", 1, 0, false},
			 oSTestClassRegistration{"oCCineBlocCamShake", 277917759, "oICineBloc", 1, 2, false},
			 oSTestClassRegistration{"oCCurve3dGo", 286041038, "oCPosRotGo", 1, 0, false},
		 })
		oExpectClassRegistration(row);
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCCamAnimPointsCineBloc>::MetaClass()->GetLabel()), "Camera point animation");
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCCameraActiveLightCineBloc>::MetaClass()->GetLabel()), "Force light activation");
	EXPECT_EQ(oCTRegisterClass<oCNearFarCameraModifier>::MetaClass()->GetId(), 173020085u);
}

TEST(CineCameraModifiers, FogAndNearFarBlendByTheirWeight)
{
	oCCamera camera = oCamBase();
	camera.SetFog(true, 100.f, 200.f);
	camera.SetFogColor(oCColor(0.f, 0.f, 0.f, 1.f));
	oCFogCameraModifier fog;
	fog.m_oFogRange = oCFloatInterval(20.f, 60.f);
	// At weight 0.5 each end of the range moves half way: (100 + 20) / 2 = 60 and (200 + 60) / 2 =
	// 130. The red of 0.5 comes from black blended with the modifier's default colour.
	fog.Apply(oCamAt(0.f), camera, 0.5f);
	EXPECT_TRUE(camera.IsFogEnabled());
	EXPECT_FLOAT_EQ(camera.GetFogStart(), 60.f);
	EXPECT_FLOAT_EQ(camera.GetFogEnd(), 130.f);
	EXPECT_FLOAT_EQ(camera.GetFogColor().m_fR, 0.5f);
	fog.m_bEnabled = false;
	// An on or off state cannot be blended, so even a weight of 0.1 turns the fog off. The range
	// is not touched in that case and does not move on towards 20 and 60.
	fog.Apply(oCamAt(0.f), camera, 0.1f);
	EXPECT_FALSE(camera.IsFogEnabled()) << "switched off at any weight";
	EXPECT_FLOAT_EQ(camera.GetFogStart(), 60.f) << "the range stays";

	oCNearFarCameraModifier nearFar;
	nearFar.m_oNearFar = oCFloatInterval(2.5f, 100.f);
	nearFar.Apply(oCamAt(0.f), camera, 0.5f);
	EXPECT_FLOAT_EQ(camera.GetNear(), 1.5f); // (0.5 + 2.5) / 2
	EXPECT_FLOAT_EQ(camera.GetFar(), 200.f); // (300 + 100) / 2
}

TEST(CineCameraCurve, SamplesFollowTheControlLineAndTheObjectsMoves)
{
	oCCurve3dGo curve;
	// A reference into the curve, kept for the whole test: each change below has to refill this
	// same line, so the later checks read the new samples through it.
	oCLine3d const& line = curve.GetCurveLine();
	ASSERT_EQ(line.GetPointsCount(), 10u) << "ten samples on the one default segment";
	oCamExpectNear(line.GetPoint(0), oCVec3(1.f, 0.f, 0.f));
	oCamExpectNear(line.GetPoint(9), oCVec3(-1.f, 0.f, 0.f));
	for (oCVec3 const& p : line.GetPoints())
		EXPECT_NEAR(p.m_fY * p.m_fY + p.m_fZ * p.m_fZ, 0.f, 1e-10f) << "ends leaning along the line keep it straight";
	oCamExpectNear(curve.LerpPositionOnCurve(0.5f), oCVec3(0.f, 0.f, 0.f));

	// Moving the object carries its control points along and resamples the curve: (1, 0, 0)
	// becomes (1, 2, 0).
	curve.SetInitialPos(oCVec3(0.f, 2.f, 0.f));
	oCamExpectNear(curve.GetControlLine().GetPoint(0), oCVec3(1.f, 2.f, 0.f));
	oCamExpectNear(line.GetPoint(9), oCVec3(-1.f, 2.f, 0.f));
	oCQuaternion quarter;
	quarter.SetFromAxisAngle(oCVec3(0.f, 1.f, 0.f), 3.14159265f * 0.5f);
	// The turn is about the object's position, not the origin: the offset (1, 0, 0) from (0, 2, 0)
	// becomes (0, 0, -1). The wider tolerance allows for the rounding of the quaternion.
	curve.SetInitialRot(quarter);
	oCamExpectNear(curve.GetControlLine().GetPoint(0), oCVec3(0.f, 2.f, -1.f), 1e-4f);

	// A control line of one point has no segment to sample, and the curve must then consist of
	// just that point.
	oCLine3d one;
	one.AddPoint(oCVec3(3.f, 4.f, 5.f));
	curve._ControlLineModified(one);
	ASSERT_EQ(line.GetPointsCount(), 1u);
	oCamExpectNear(line.GetPoint(0), oCVec3(3.f, 4.f, 5.f));

	// Stored and read back as it is: the samples are not rebuilt.
	oCCurve3dGo back;
	ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(curve, false), false));
	ASSERT_EQ(back.GetCurveLine().GetPointsCount(), 1u);
	oCamExpectNear(back.GetCurveLine().GetPoint(0), oCVec3(3.f, 4.f, 5.f));
}

TEST(CineCameraPointsStored, TheOldClassNameReadsAsThePointBlock)
{
	oCCamAnimPointsCineBloc fresh;
	std::string text = oTestSaveObject(fresh, false);
	// The 40 characters replaced are exactly the current tag with its id and version. The id stays
	// the same in the new tag while the class name and the minor change.
	text.replace(text.find("oCCamAnimPointsCineBloc[133883579](1.15)"), 40, "oCCineBlocCamAnimPoints[133883579](1.1)");
	std::vector<std::string> body = oBody(text);
	body.resize(5); // the block part and the duration
	// In stored order: start eye, start target, end eye, end target, a flag, a field of view and
	// two more numbers. The flag set to 1 is expected as the InOutSine ease, and the field of view
	// of 60 as the end value too.
	for (char const* line : {"f|(null)=1", "f|(null)=2", "f|(null)=3", "f|(null)=0", "f|(null)=1", "f|(null)=0", "f|(null)=4", "f|(null)=5",
			 "f|(null)=6", "f|(null)=0", "f|(null)=0", "f|(null)=1", "b|(null)=1", "f|(null)=60", "f|(null)=0", "f|(null)=0"})
		body.push_back(line);
	oCCamAnimPointsCineBloc back;
	ASSERT_TRUE(oTestLoadObject(back, oWithBody(text, body), false)) << oWithBody(text, body);
	oCamExpectNear(back.m_v3StartTarget, oCVec3(0.f, 1.f, 0.f));
	oCamExpectNear(back.m_v3EndEye, oCVec3(4.f, 5.f, 6.f));
	EXPECT_EQ(back.m_eEase, oSEase::InOutSine);
	EXPECT_FLOAT_EQ(back.m_fEndFov, 60.f);
	EXPECT_FALSE(back.IsInvalid());
}

// A level unloaded while its camera blocks run: none of them stays in the
// camera context's tree (a field of view, a noise or a track camera left
// applied for good).
TEST_F(CineCameras, BlocksUnloadedWhileEnteredLeaveTheTree)
{
	Enter();
	oCCineBlocCamFov& fov = Add<oCCineBlocCamFov>(0.f, 2.f);
	oCCineBlocCamNoise& noise = Add<oCCineBlocCamNoise>(0.f, 2.f);
	oCCineBlocCamAnim& track = Add<oCCineBlocCamAnim>();
	oCCineBlocCamShake& shake = Add<oCCineBlocCamShake>(0.f, 2.f);
	for (oICineBloc* bloc : std::initializer_list<oICineBloc*>{&fov, &noise, &track, &shake})
		bloc->_Entering(oCamAt(0.f));
	EXPECT_EQ(m_oContext.GrabRootModifier().GetModifiers().GetLength(), 5u) << "field of view, noise, the track's two, shake";
	for (oICineBloc* bloc : std::initializer_list<oICineBloc*>{&fov, &noise, &track, &shake})
		bloc->_UnloadData();
	// A step of 0.2 s outlasts the shake's fade, so an empty tree afterwards means that the unload
	// itself released every block.
	Over(1.f, 0.2f); // the shake's 0.1 s fade-out
	EXPECT_TRUE(m_oContext.GrabRootModifier().GetModifiers().IsEmpty());
	EXPECT_FLOAT_EQ(Over(1.f).GetHeightFovInDegree(), 60.f);
	// The exits come after the unload, as they would when the player stops later, and must not put
	// anything back into the tree.
	for (oICineBloc* bloc : std::initializer_list<oICineBloc*>{&fov, &noise, &track, &shake})
		bloc->_Exiting(oCamAt(2.f));
	EXPECT_TRUE(m_oContext.GrabRootModifier().GetModifiers().IsEmpty());
}

TEST(CineCameraRootStored, ABlendItCannotPlayReadsAsACut)
{
	oCCamRootCineBloc root;
	root.m_eTransitionMode = oECameraTransitionMode::EaseIn;
	root.m_fTransitionTime = 2.f;
	std::string const text = oTestSaveObject(root, false);
	std::vector<std::string> const body = oBody(text);
	ASSERT_EQ(body.size(), 7u); // the block part, the duration, mode, time
	struct
	{
		size_t m_uLine;
		char const* m_szValue;
		char const* m_szReason;
	} const cases[] = {
		{5, "i|(null)=5", "a mode past EaseInOut"},
		{5, "i|(null)=-2", "a negative mode"},
		{6, "f|(null)=nan", "a time that is not a number"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		std::vector<std::string> lines = body;
		lines[c.m_uLine] = c.m_szValue;
		oCCamRootCineBloc back;
		testing::internal::CaptureStderr();
		bool const read = oTestLoadObject(back, oWithBody(text, lines), false);
		std::string const errors = testing::internal::GetCapturedStderr();
		ASSERT_TRUE(read);
		// A bad time also resets the mode, although the stored mode was valid, because no blend
		// can be timed with it.
		EXPECT_EQ(back.m_eTransitionMode, unsigned(oECameraTransitionMode::None));
		EXPECT_NE(errors.find("camera root transition"), std::string::npos) << errors;
	}
	// The unchanged text still reads as EaseIn over 2 s, so the fallback to a cut is limited to
	// the bad values.
	oCCamRootCineBloc back;
	ASSERT_TRUE(oTestLoadObject(back, text, false));
	EXPECT_EQ(back.m_eTransitionMode, unsigned(oECameraTransitionMode::EaseIn));
	EXPECT_FLOAT_EQ(back.m_fTransitionTime, 2.f);
}

TEST_F(CineCameras, EditorCapturesTheViewCameraIntoTheShot)
{
	Enter();
	oCCamera& view = m_oRun.GrabGame().GrabGameCamera();
	view = oCamBase(); // from (0, 2, 10) at (0, 2, 0), 60°
	oCCamAnimPointsCineBloc& shot = Add<oCCamAnimPointsCineBloc>();
	shot.UiSetStartEyeAndTarget();
	shot.UiSetStartFov();
	oCamExpectNear(shot.m_v3StartEye, oCVec3(0.f, 2.f, 10.f));
	oCamExpectNear(shot.m_v3StartTarget, oCVec3(0.f, 2.f, 0.f));
	EXPECT_FLOAT_EQ(shot.m_fStartFov, 60.f);
	view.SetPos(oCVec3(4.f, 2.f, 4.f));
	view.SetLookAt(oCVec3(1.f, 1.f, 1.f), true);
	struct
	{
		oSCamAnimShot::EType m_eShot;
		bool m_bEye, m_bTarget;
		char const* m_szReason;
	} const rows[] = {
		{oSCamAnimShot::Linear, true, true, "both end points"},
		{oSCamAnimShot::Orbit, true, false, "an orbit's end keeps the start target"},
		{oSCamAnimShot::LateralTrackingShot, false, true, "a lateral shot takes the end target only"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szReason);
		shot.m_eShot = row.m_eShot;
		// Both end points get a marker value before each capture, so a point that the shot type
		// must leave alone can be told from one that was written.
		shot.m_v3EndEye = shot.m_v3EndTarget = oCVec3(9.f, 9.f, 9.f);
		shot.UiSetEndEyeAndTarget();
		oCamExpectNear(shot.m_v3EndEye, row.m_bEye ? oCVec3(4.f, 2.f, 4.f) : oCVec3(9.f, 9.f, 9.f));
		oCamExpectNear(shot.m_v3EndTarget, row.m_bTarget ? oCVec3(1.f, 1.f, 1.f) : oCVec3(9.f, 9.f, 9.f));
	}
	shot.m_eShot = oSCamAnimShot::DistanceTrackingShot;
	shot.UiSetEndEyeAndTarget();
	// The start distance from (0, 2, 10) to (0, 2, 0) is 10. The view's offset from its target is
	// (3, 1, 3), with length √19 = 4.36, so the distance to travel is 5.64.
	EXPECT_NEAR(shot.m_fDistance, 10.f - std::sqrt(19.f), 1e-4f) << "start distance less the view's";

	oCCineBlocCamAnim& cam = Add<oCCineBlocCamAnim>();
	cam.m_eMode = oSCineCamAnimMode::Manual;
	cam.m_oTrack.AddEndKey(0.f, oKey(oCVec3(0.f, 0.f, 0.f)), false);
	cam.m_oTrack.AddEndKey(1.f, oKey(oCVec3(1.f, 0.f, 0.f)), false);
	// The third key is there to be lost: setting the end point rebuilds the track with two keys
	// and keeps the duration of 2 s.
	cam.m_oTrack.AddEndKey(2.f, oKey(oCVec3(2.f, 0.f, 0.f)), false);
	cam._LoadData();
	cam.Ui_SetEndPoint();
	ASSERT_EQ(cam.m_oTrack.GetKeyCount(), 2u) << "two keys, at 0 and the duration";
	EXPECT_FLOAT_EQ(cam.m_oTrack.GetKeyTimes()[1], 2.f);
	oCamExpectNear(cam.m_oTrack.GetKeys()[1].m_v3Translation, oCVec3(4.f, 2.f, 4.f));
	// The rotation is checked through the direction it looks along, which should be that from the
	// view's eye to its target.
	oCamExpectNear(cam.m_oTrack.GetKeys()[1].m_qRotation.ComputeAt(), (oCVec3(1.f, 1.f, 1.f) - oCVec3(4.f, 2.f, 4.f)).GetNormalized());
}
