// The scene's camera context with level cameras, a staging volume and the
// shakes: which camera wins a frame, cuts and blends, the staging volume's
// detection and ranking, the designer camera's placement and stored form.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Game/Cameras/oCameraGo.h"
#include "Game/Cameras/oCameraShakeGo.h"
#include "Game/Cameras/oCameraStagingGo.h"
#include "Game/Lights/oLightGo.h"
#include "Basis/oGameReport.h"
#include "Support/SceneRunner.h"
#include "Support/TestSerialization.h"

namespace
{
	// Sixty of these steps make one second, the blend duration used by the blending tests.
	constexpr float c_fDt = 1.f / 60.f;

	// Compares each axis on its own and names the reason on failure. A tolerance of 0 demands
	// equal values.
	void oExpectVec(oCVec3 const& got, oCVec3 const& want, float tolerance, char const* why)
	{
		EXPECT_NEAR(got.m_fX, want.m_fX, tolerance) << why;
		EXPECT_NEAR(got.m_fY, want.m_fY, tolerance) << why;
		EXPECT_NEAR(got.m_fZ, want.m_fZ, tolerance) << why;
	}

	// CamA at (0, 0, 10) and CamB at (10, 0, 0), both looking at the origin;
	// a staging volume "Stage" (a 2 m cube at the origin, camera CamB,
	// activator "Hero"); CamA is asked for in every frame, as a gameplay
	// camera would.
	struct oSCameraScene
	{
		oCGameLevel m_oLevel;
		oCCameraSceneContext m_oCameras;
		oCSceneRunner m_oRun;
		oCCameraGameObject* m_pCamA;
		oCCameraGameObject* m_pCamB;
		oCBasicCameraGo* m_pHero;
		oCCameraStagingGO* m_pStage;
		// The scheduler refers to this member, so the destructor has to remove it before the scene
		// object goes.
		oCCallScheduleStep m_oAsk{100, oCTStrLiteral<char>("AskCamA")};
		unsigned m_uChanges = 0;

		// The context joins the scene first, and the objects get their names, positions and links
		// before the level is added. The change signal is connected before the start, so the first
		// camera change is counted too. The duration goes to the staging volume: 0 makes its
		// changes immediate, 1 blends over a second.
		explicit oSCameraScene(float duration)
		{
			m_oRun.GrabScene().AddSceneContext(m_oCameras);
			m_pCamA = oTestAddNamedGo<oCCameraGameObject>(m_oLevel, "CamA");
			m_pCamA->SetInitialPos(oCVec3(0.f, 0.f, 10.f));
			m_pCamB = oTestAddNamedGo<oCCameraGameObject>(m_oLevel, "CamB");
			m_pCamB->SetInitialPos(oCVec3(10.f, 0.f, 0.f));
			m_pHero = oTestAddNamedGo<oCBasicCameraGo>(m_oLevel, "Hero");
			m_pHero->SetInitialPos(oCVec3(50.f, 0.f, 0.f));
			m_pStage = oTestAddNamedGo<oCCameraStagingGO>(m_oLevel, "Stage");
			m_pStage->m_oBox.m_b3Box.m_v3Min = oCVec3(-1.f, -1.f, -1.f);
			m_pStage->m_oBox.m_b3Box.m_v3Max = oCVec3(1.f, 1.f, 1.f);
			m_pStage->m_oCamera.SetTargetName(oCTStrLiteral<char>("CamB"));
			m_pStage->m_oActivator.SetTargetName(oCTStrLiteral<char>("Hero"));
			m_pStage->m_fTransitionDuration = duration;
			m_oAsk.m_oCall = oCTCall1<oSTime const&>(this, &oSCameraScene::Ask);
			m_oRun.GrabScene().GrabScheduler().AddStep(m_oAsk);
			m_oCameras.GrabCameraChangedSignal().Add(this, &oSCameraScene::Changed);
			m_oRun.AddLevel(m_oLevel);
			m_oLevel.SetMaster(true);
			m_oRun.Start();
		}
		// Takes down what the constructor connected, the running scene first, so that no signal,
		// step or level still refers to this object when its members are destroyed.
		~oSCameraScene()
		{
			m_oRun.Stop();
			m_oCameras.GrabCameraChangedSignal().Remove(this, &oSCameraScene::Changed);
			m_oRun.GrabScene().GrabScheduler().RemoveStep(m_oAsk);
			m_oRun.RemoveLevel(m_oLevel);
			m_oRun.GrabScene().RemoveSceneContext(m_oCameras);
		}
		// Asks again in each frame because the wanted camera is cleared per frame; an active
		// staging volume can still override it.
		void Ask(oSTime const&) { m_oCameras.SetActiveCamera(*m_pCamA); }
		void Changed(oICameraInterfaceGo*) { ++m_uChanges; }
		oCVec3 const& Eye() const { return m_oCameras.GetFinalCamera().GetPosition(); }
	};
} // namespace

TEST(CameraContext, CutsAtStartAndWithoutStagingThenBlendsIntoAStagedCamera)
{
	oSCameraScene scene(1.f);
	scene.m_pHero->SetPos(oCVec3(0.f, 0.f, 0.f)); // inside from the first frame
	scene.m_oRun.Step(c_fDt);
	EXPECT_EQ(scene.m_oCameras.GetWantedCamera(), scene.m_pCamB) << "the staging's camera overrides the asked one";
	EXPECT_FALSE(scene.m_oCameras.IsBlending()) << "the change after game start is a cut";
	oExpectVec(scene.Eye(), oCVec3(10.f, 0.f, 0.f), 1e-5f, "at CamB at once");
	EXPECT_EQ(scene.m_uChanges, 1u);

	scene.m_pHero->SetPos(oCVec3(50.f, 0.f, 0.f));
	scene.m_oRun.Step(c_fDt);
	EXPECT_EQ(scene.m_oCameras.GetActiveStaging(), nullptr);
	// The way out of the volume is a cut even though the volume has a duration of 1 s: the
	// duration belongs to the staging being entered, and now none is active.
	oExpectVec(scene.Eye(), oCVec3(0.f, 0.f, 10.f), 1e-5f, "no staging: a cut back to CamA");

	scene.m_pHero->SetPos(oCVec3(0.f, 0.f, 0.f));
	scene.m_oRun.Step(c_fDt);
	EXPECT_TRUE(scene.m_oCameras.IsBlending());
	EXPECT_EQ(scene.m_oCameras.GetBlendFromCamera(), scene.m_pCamA) << "a live blend";
	// The step above was the first frame of the blend, so counting starts at 2. At frame 30, t =
	// 0.5 and w = 0.5, which puts the eye at (5, 0, 5); at frame 60 the weight reaches 1.
	for (unsigned frame = 2; frame <= 60; ++frame)
	{
		scene.m_oRun.Step(c_fDt);
		float const t = std::min(1.f, float(frame) * c_fDt / 1.f);
		float const w = (1.f - std::cos(3.14159265f * t)) * 0.5f;
		// Both cameras are 10 m from the origin: the slerped view keeps the
		// position on the chord, the weight along the ease.
		oExpectVec(scene.Eye(), oCVec3(10.f * w, 0.f, 10.f * (1.f - w)), 2e-3f, "(1 - cos pi t) / 2");
	}
	EXPECT_FALSE(scene.m_oCameras.IsBlending()) << "a weight of 1 ends the blend in its frame";
	// The three are the cut to CamB, the cut back to CamA and the start of the blend. Its 60
	// frames add none.
	EXPECT_EQ(scene.m_uChanges, 3u) << "one signal per change";
	EXPECT_TRUE(scene.m_pCamB->Sc_GetCameraIsActive());
	EXPECT_FALSE(scene.m_pCamA->Sc_GetCameraIsActive()) << "only sampled for the blend, not in use";
}

TEST(CameraContext, ACutRequestCoversItsFrameAndTheNext)
{
	oSCameraScene scene(1.f);
	// Uses up the cut that follows the game start, so the rows below see the effect of
	// RequestCameraCut alone.
	scene.m_oRun.Step(c_fDt);
	struct
	{
		unsigned m_uFrameAfterRequest;
		bool m_bBlends;
		char const* m_szWhy;
	} const rows[] = {
		{0, false, "the frame of the request: a cut"},
		{1, false, "the next frame: still a cut"},
		{2, true, "from the second frame on: a blend"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// Leaving the volume brings CamA back by a cut, so each row starts from the same camera
		// with no blend running.
		scene.m_pHero->SetPos(oCVec3(50.f, 0.f, 0.f));
		scene.m_oRun.Steps(2, c_fDt);
		scene.m_oCameras.RequestCameraCut();
		scene.m_oRun.Steps(row.m_uFrameAfterRequest, c_fDt);
		scene.m_pHero->SetPos(oCVec3(0.f, 0.f, 0.f));
		scene.m_oRun.Step(c_fDt);
		EXPECT_EQ(scene.m_oCameras.GetWantedCamera(), scene.m_pCamB);
		EXPECT_EQ(scene.m_oCameras.IsBlending(), row.m_bBlends);
		// Longer than the 60 frames a blend takes, so a blend begun in one row has ended before
		// the next.
		scene.m_oRun.Steps(70, c_fDt);
	}
}

TEST(CameraContext, StagingDetectsWithHysteresisAndDisablingReElects)
{
	oSCameraScene scene(0.f);
	scene.m_pStage->m_fActivatorRadius = 0.5f;
	// The order of the rows matters, as each starts from the state the last one left. The box ends
	// at x = 1 and the radius is 0.5: at 0.4 the sphere ends at 0.9 and is wholly inside, at 1.4
	// it begins at 0.9 and still touches, at 1.6 it begins at 1.1 and is out. Entering takes the
	// whole sphere, leaving takes none of it.
	struct
	{
		float m_fX;
		bool m_bActivated;
		char const* m_szWhy;
	} const rows[] = {
		{0.4f, true, "the sphere wholly inside"},
		{0.6f, true, "half out: stays"},
		{1.4f, true, "still touching"},
		{1.6f, false, "wholly outside"},
		{1.4f, false, "touching again is not enough"},
		{0.6f, false, "nor half in"},
		{0.4f, true, "wholly inside again"},
	};
	for (auto const& row : rows)
	{
		scene.m_pHero->SetPos(oCVec3(row.m_fX, 0.f, 0.f));
		scene.m_oRun.Step(c_fDt);
		EXPECT_EQ(scene.m_pStage->IsActivated(), row.m_bActivated) << row.m_szWhy;
	}
	// The last row left the volume activated, and no frame is stepped before the checks, so the
	// call itself must drop it and elect again.
	scene.m_pStage->Sc_DisableDetection();
	EXPECT_FALSE(scene.m_pStage->IsActivated()) << "at once";
	EXPECT_EQ(scene.m_oCameras.GetActiveStaging(), nullptr);
	oCCameraStagingGoState state;
	scene.m_pStage->SaveGoState(state);
	EXPECT_FALSE(state.m_bDetectionEnabled);
	// The saved state has detection off. Switching it on in the copy shows that LoadGoState
	// applies the stored value; the hero is still at 0.4, so the next step activates the volume.
	state.m_bDetectionEnabled = true;
	scene.m_pStage->LoadGoState(state);
	scene.m_oRun.Step(c_fDt);
	EXPECT_TRUE(scene.m_pStage->IsActivated()) << "the loaded switch turns detection back on";
}

TEST(CameraContext, StagingRanksByParentAndPriority)
{
	oCCameraStagingGO parent, child, other;
	// The link is set directly because these volumes are in no scene that could resolve a name.
	child.m_oParentStaging._SetResolved(oSGoPtrResolvingChangeReason::OwnerRegistration, parent);
	struct
	{
		int m_iParent, m_iChild, m_iOther;
		bool m_bChildOverParent, m_bParentOverChild, m_bOtherOverChild;
		char const* m_szWhy;
	} const rows[] = {
		{0, 0, 0, true, false, false, "equal: the parent never overrides its child"},
		{5, 0, 0, false, false, false, "a higher parent still yields to its child"},
		{0, 3, 1, true, false, false, "a higher child overrides"},
		{0, 1, 2, true, false, true, "an unrelated higher volume overrides"},
	};
	for (auto const& row : rows)
	{
		parent.m_iPriority = row.m_iParent;
		child.m_iPriority = row.m_iChild;
		other.m_iPriority = row.m_iOther;
		// The flag is combined with a strict comparison of the priorities, so the first row, with
		// 0 against 0, expects no override.
		EXPECT_EQ(child.Overrides(parent), row.m_bChildOverParent && row.m_iChild > row.m_iParent) << row.m_szWhy;
		EXPECT_EQ(parent.Overrides(child), row.m_bParentOverChild) << row.m_szWhy;
		EXPECT_EQ(other.Overrides(child), row.m_bOtherOverChild) << row.m_szWhy;
	}
	// A cycle of parents ends after the walk's 21 links, and the level check says so.
	parent.m_oParentStaging._SetResolved(oSGoPtrResolvingChangeReason::OwnerRegistration, child);
	// The two volumes are now each other's parent and "other" is on neither side, so only the
	// limit on the walk can end this search.
	EXPECT_FALSE(other.IsStagingParentRec(parent));
	EXPECT_TRUE(child.IsStagingParentRec(parent));
	// Flattens the box to zero height, so a single check of the child has to report both the cycle
	// and the missing volume.
	child.m_oBox.m_b3Box.m_v3Max.m_fY = child.m_oBox.m_b3Box.m_v3Min.m_fY;
	oCGameReport report;
	child.GameCheck(oSGameCheck::PreStart, report);
	bool cycle = false, flat = false;
	for (oCGameReportEntry const* entry : report.GetEntries())
	{
		cycle |= entry->GetText() == "Camera staging parent chain longer than 21 links or cyclic";
		flat |= entry->GetText() == "Camera staging box has no volume: it never activates";
	}
	EXPECT_TRUE(cycle);
	EXPECT_TRUE(flat);
	// The two locals point at each other, so both links are dropped before either is destroyed.
	parent.m_oParentStaging.Unresolve();
	child.m_oParentStaging.Unresolve();
}

TEST(CameraContext, RetargetedBlendLastsThePartOfTheWayLeft)
{
	// The three views look the same way, along +Z, so the distance alone decides. From 5 to 10 is
	// half of the way from 0 to 10, and half of 2 s is 1 s. In the third check the old view equals
	// the target, so there is no distance to divide by and the full 2 s remain.
	oCCamera old, frozen, target;
	old.SetPos(oCVec3(0.f, 0.f, 0.f));
	old.SetLookAt(oCVec3(0.f, 0.f, 1.f), true);
	target.SetPos(oCVec3(10.f, 0.f, 0.f));
	target.SetLookAt(oCVec3(10.f, 0.f, 1.f), true);
	frozen.SetPos(oCVec3(5.f, 0.f, 0.f));
	frozen.SetLookAt(oCVec3(5.f, 0.f, 1.f), true);
	EXPECT_NEAR(oCCameraSceneContext::_ComputeTotalTransitionTimeWhenAlreadyInTransition(old, frozen, target, 2.f), 1.f, 1e-5f)
		<< "half the distance left, no turn";
	EXPECT_NEAR(oCCameraSceneContext::_ComputeTotalTransitionTimeWhenAlreadyInTransition(old, target, target, 2.f), 0.f, 1e-5f)
		<< "already there";
	EXPECT_NEAR(oCCameraSceneContext::_ComputeTotalTransitionTimeWhenAlreadyInTransition(target, frozen, target, 2.f), 2.f, 1e-5f)
		<< "no way from the old view: the whole duration";
}

TEST(CameraContext, DesignerCameraPlacesItselfByOffsetMode)
{
	oSCameraScene scene(0.f);
	scene.m_pCamA->m_oTarget._SetResolved(oSGoPtrResolvingChangeReason::OwnerRegistration, *scene.m_pHero);
	scene.m_pHero->SetPos(oCVec3(1.f, 2.f, 3.f));
	// A quarter turn about Y takes the offset (0, 0, 1) to (1, 0, 0), so the local mode expects 1
	// + 1 = 2 in X and an unchanged Z of 3.
	oCQuaternion turn;
	turn.SetFromAxisAngle(oCVec3(0.f, 1.f, 0.f), 3.14159265f * 0.5f);
	scene.m_pHero->SetRot(turn);
	scene.m_pCamA->m_v3TargetOffset = oCVec3(0.f, 0.f, 1.f);
	struct
	{
		oECameraGoOffsetMode::EType m_eMode;
		oCVec3 m_v3Target;
		char const* m_szWhy;
	} const rows[] = {
		{oECameraGoOffsetMode::World, oCVec3(1.f, 2.f, 4.f), "the offset as is"},
		{oECameraGoOffsetMode::TargetLocal, oCVec3(2.f, 2.f, 3.f), "turned with the target"},
		{oECameraGoOffsetMode::CameraLocal, oCVec3(1.f, 2.f, 3.f), "only after the look-at"},
	};
	for (auto const& row : rows)
	{
		scene.m_pCamA->m_eOffsetMode = row.m_eMode;
		oExpectVec(scene.m_pCamA->ComputeTargetPosition(), row.m_v3Target, 1e-5f, row.m_szWhy);
	}
	scene.m_pCamA->m_eOffsetMode = oECameraGoOffsetMode::World;
	scene.m_pCamA->m_bFollowTarget = true;
	// With the world offset the target is (1, 2, 4), and this follow offset puts the eye exactly
	// above it, where a look-at has no usable up direction. The camera steps aside to (2, 2, 4)
	// instead.
	scene.m_pCamA->m_v3FollowOffset = oCVec3(0.f, 5.f, 0.f);
	oCCamera camera;
	scene.m_pCamA->ApplyToCamera(camera);
	oExpectVec(camera.GetPosition(), oCVec3(2.f, 2.f, 4.f), 1e-5f, "never straight above: target + (1, 0, 0)");
	EXPECT_EQ(camera.GetHeightFovInDegree(), 70.f);
	EXPECT_EQ(camera.GetFar(), 5000.f);
	// The link was set by hand, so it is also released by hand before the scene is taken down.
	scene.m_pCamA->m_oTarget.Unresolve();
}

TEST(CameraContext, DesignerCameraRoundTripsThroughBothFormats)
{
	// The values differ from what a fresh camera holds, as far as the checks on defaults show: 55
	// against 70 for the field of view, 800 against 5000 for the far plane. Each is exactly
	// representable as a float, so the text form can be compared for equality as well.
	oCCameraGameObject saved;
	saved.SetInitialPos(oCVec3(1.f, 2.f, 3.f));
	saved.m_fFov = 55.f;
	saved.m_bFollowTarget = true;
	saved.m_fRoll = 0.25f;
	saved.m_oNearFar = oCFloatInterval(0.5f, 800.f);
	saved.m_bApplyDirectly = false;
	saved.m_eOffsetMode = oECameraGoOffsetMode::CameraLocal;
	saved.m_aLightOn[6].SetTargetName(oCTStrLiteral<char>("Lamp7"));
	for (bool binary : {false, true})
	{
		oCCameraGameObject back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(saved, binary), binary));
		EXPECT_EQ(back.GetInitialPos().m_fZ, 3.f);
		EXPECT_EQ(back.m_fFov, 55.f);
		EXPECT_TRUE(back.m_bFollowTarget);
		EXPECT_EQ(back.m_fRoll, 0.25f);
		EXPECT_EQ(back.m_oNearFar.m_fMax, 800.f);
		EXPECT_FALSE(back.m_bApplyDirectly);
		EXPECT_EQ(back.m_eOffsetMode, oECameraGoOffsetMode::CameraLocal);
		EXPECT_TRUE(back.m_aLightOn[6].GetTargetName() == "Lamp7");
	}
}

TEST(CameraContext, ShakeCallAttachesOnceAndZeroNoiseLeavesTheView)
{
	oSCameraScene scene(0.f);
	scene.m_oRun.Step(c_fDt);
	// Taken after one frame, when the camera is already in place, as the reference for the exact
	// comparison at the end.
	oCVec3 const still = scene.Eye();
	oCVisualEffectCameraShakeSetting setting;
	EXPECT_TRUE(setting.GetRuntimeClass() == oCTRegisterClass<oCVisualEffectCameraShake>::MetaClass());
	oCCameraShakeCall call;
	call.Call();
	EXPECT_TRUE(scene.m_oCameras.GrabRootModifier().GetModifiers().IsEmpty()) << "no context: nothing";
	scene.m_oRun.Steps(3, c_fDt);
	oExpectVec(scene.Eye(), still, 0.f, "no shake");
}

namespace
{
	std::string oOlderForm(oISerializable& fresh, char const* classTag, unsigned minor, unsigned baseLines, std::string const& fields)
	{
		return oTestOlderForm(fresh, classTag, minor, baseLines, fields);
	}
	// These helpers write single fields of the text form with an empty name, one line each, and
	// are strung together in the order in which a reader expects them. std::to_string gives six
	// decimals, enough for the values used here.
	std::string F(float v) { return "f|=" + std::to_string(v) + "\n"; }
	std::string B(bool v) { return v ? "b|=1\n" : "b|=0\n"; }
	std::string V3(float x, float y, float z) { return F(x) + F(y) + F(z); }
	std::string Ptr(char const* name) { return std::string("i|=2\ns|=") + name + "\n"; }
	std::string const c_sNull = "p|=NULL\n";
	constexpr unsigned c_uGameObjectLines = 20;
} // namespace

TEST(CameraContext, DesignerCameraReadsOlderMinors)
{
	// The initial position, then the target position; the checks on Z = 3 and Y = 5 read one
	// component of each.
	std::string const head = V3(1.f, 2.f, 3.f) + V3(4.f, 5.f, 6.f);
	std::string const oldFog = B(true) + F(5.f) + F(50.f) + F(1.f) + F(0.f) + F(0.f) + F(1.f);
	std::string const lights4 = Ptr("L1") + Ptr("L2") + Ptr("L3") + Ptr("L4");
	// Each row lists the fields as its minor stores them, so a field read too many or too few
	// would shift what follows. Minor 3 has an extra null pointer before the target, and minor 11
	// has its near distance of 7 further back in the fog fields.
	struct
	{
		unsigned m_uMinor;
		std::string m_sFields;
		bool m_bStartActive;
		oECameraGoOffsetMode::EType m_eMode;
		float m_fFogNear;
		bool m_bLightRead;
		char const* m_szWhy;
	} const rows[] = {
		{3, head + c_sNull + Ptr("Hero") + V3(0.f, 1.f, 0.f) + F(60.f) + oldFog, true, oECameraGoOffsetMode::World, 5.f, false,
			"3: the track dropped, start active, the old fog, no lights"},
		{7, head + Ptr("Hero") + V3(0.f, 1.f, 0.f) + F(60.f) + oldFog + B(false) + B(true) + B(true), false,
			oECameraGoOffsetMode::TargetLocal, 5.f, false, "7: the old offset flag gives TargetLocal"},
		{11,
			head + Ptr("Hero") + V3(0.f, 1.f, 0.f) + F(60.f) + "u|=0\n" + F(1.f) + F(1.f) + F(1.f) + F(1.f) + F(7.f) + F(70.f) + B(true) +
				B(false) + B(false) + B(false) + F(0.f) + F(0.f) + lights4 + F(0.5f),
			false, oECameraGoOffsetMode::World, 7.f, true, "11: the fog record"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCCameraGameObject fresh, back;
		std::string const text = oOlderForm(fresh, "oCCameraGameObject[5710]", row.m_uMinor, c_uGameObjectLines, row.m_sFields);
		ASSERT_TRUE(oTestLoadObject(back, text, false)) << text;
		EXPECT_EQ(back.GetInitialPos().m_fZ, 3.f);
		EXPECT_EQ(back.GetTargetPosition().m_fY, 5.f);
		EXPECT_TRUE(back.m_oTarget.GetTargetName() == "Hero");
		EXPECT_EQ(back.m_fFov, 60.f);
		EXPECT_EQ(back.m_bStartActive, row.m_bStartActive);
		EXPECT_EQ(back.m_eOffsetMode, row.m_eMode);
		EXPECT_TRUE(back.m_oFog.m_bEnabled);
		EXPECT_EQ(back.m_oFog.m_fNear, row.m_fFogNear);
		EXPECT_EQ(back.m_aLightOn[0].GetTargetName() == "L1", row.m_bLightRead);
		EXPECT_TRUE(back.m_bApplyDirectly) << "defaults past the stored minor";
		EXPECT_EQ(back.m_oNearFar.m_fMax, 5000.f);
	}
}

TEST(CameraContext, StagingAndShakeCallReadOlderMinors)
{
	oCCameraStagingGO fresh, staging;
	// The two corners come first, then the activator, the camera and the parent by name, the
	// radius of 0.75 and, after a further float, the priority of 3 and the start flag.
	std::string const five = V3(-2.f, 0.f, -3.f) + V3(2.f, 4.f, 3.f) + Ptr("Hero") + Ptr("Cam") + Ptr("Outer") + F(0.75f) + F(1.5f) +
							 "i|=3\n" + B(false);
	ASSERT_TRUE(oTestLoadObject(staging, oOlderForm(fresh, "oCCameraStagingGO[42242567]", 5, c_uGameObjectLines, five), false));
	oExpectVec(staging.m_oBox.m_b3Box.m_v3Min, oCVec3(-2.f, 0.f, -3.f), 0.f, "the old box is the local box");
	oExpectVec(staging.m_oBox.m_b3Box.m_v3Max, oCVec3(2.f, 4.f, 3.f), 0.f, "its maximum");
	EXPECT_TRUE(staging.m_oBox.m_m4Transform == oCMatrix4::Identity);
	EXPECT_TRUE(staging.m_oParentStaging.GetTargetName() == "Outer");
	EXPECT_EQ(staging.m_fActivatorRadius, 0.75f);
	EXPECT_EQ(staging.m_iPriority, 3);
	EXPECT_FALSE(staging.m_bDetectionOnStart);
	EXPECT_FALSE(staging.m_bOnlyWhenMasterLevelActive) << "minor 7 is not stored";

	// Four vectors. The checks read the first, with 0.5, and the last, with 2, so a shift anywhere
	// between them would be seen.
	std::string const noise = V3(0.5f, 0.f, 0.f) + V3(3.f, 0.f, 0.f) + V3(0.f, 0.f, 0.1f) + V3(0.f, 0.f, 2.f);
	// In minor 1 a float of 9 stands before the noise. If it were not skipped, the position
	// amplitude would start with 9 instead of 0.5.
	struct
	{
		unsigned m_uMinor;
		std::string m_sFields;
		char const* m_szWhy;
	} const calls[] = {
		{2, F(1.f) + noise, "the current form"},
		{1, F(1.f) + F(9.f) + noise, "an obsolete float dropped"},
	};
	for (auto const& row : calls)
	{
		oCCameraShakeCall freshCall, back;
		ASSERT_TRUE(oTestLoadObject(back, oOlderForm(freshCall, "oCCameraShakeCall[131451729]", row.m_uMinor, 2, row.m_sFields), false))
			<< row.m_szWhy;
		EXPECT_EQ(back.GrabNoise().m_v3PosAmplitude.m_fX, 0.5f) << row.m_szWhy;
		EXPECT_EQ(back.GrabNoise().m_v3RotFrequency.m_fZ, 2.f) << row.m_szWhy;
	}
	// Bad input: a camera whose field of view is not a number is refused.
	oCCameraGameObject freshCamera, camera;
	// The nan stands where the minor 11 row above has its 60.
	std::string const nan = V3(0.f, 0.f, 0.f) + V3(0.f, 0.f, 0.f) + Ptr("") + V3(0.f, 0.f, 0.f) + "f|=nan\n" + F(0.f);
	EXPECT_FALSE(oTestLoadObject(camera, oOlderForm(freshCamera, "oCCameraGameObject[5710]", 11, c_uGameObjectLines, nan), false));
}

TEST(CameraContext, TheLastAskOfAFrameWinsAndTheDebugObjectNamesIt)
{
	oSCameraScene scene(0.f);
	oCCameraSceneContextDebugObject const* debug = scene.m_oCameras.GetDebugObject();
	ASSERT_NE(debug, nullptr);
	oSTime time;
	time.m_fDelta = c_fDt;
	// Clearing, asking and updating are called by hand here to play one frame without the
	// scheduler. The fixture's own step would otherwise ask for CamA as well and blur which ask
	// came last.
	scene.m_oCameras._ClearCurrentCamera(time);
	EXPECT_TRUE(debug->Ui_GetCamera() == "<no camera>");
	EXPECT_TRUE(debug->Ui_GetStaging() == "<no staging>");
	scene.m_oCameras.SetActiveCamera(*scene.m_pCamA);
	scene.m_oCameras.SetActiveCamera(*scene.m_pCamB);
	scene.m_oCameras._FinalCameraUpdate(time);
	EXPECT_EQ(scene.m_oCameras.GetWantedCamera(), scene.m_pCamB);
	oExpectVec(scene.Eye(), oCVec3(10.f, 0.f, 0.f), 1e-5f, "the later ask");
	EXPECT_TRUE(debug->Ui_GetCamera() == "CamB");
	scene.m_pHero->SetPos(oCVec3(0.f, 0.f, 0.f));
	// A regular frame again: CamA is asked for, but the hero is inside the volume, so the staging
	// and its camera are named.
	scene.m_oRun.Step(c_fDt);
	EXPECT_TRUE(debug->Ui_GetStaging() == "Stage-CamB") << "the volume's name and its camera's";
}

TEST(CameraContext, AnEffectShakeAttachesOnceFadesInAndStopsAtOnce)
{
	oSCameraScene scene(0.f);
	scene.m_oRun.Step(c_fDt);
	oCVisualEffectCameraShakeSetting setting;
	setting.m_oNoise.m_v3PosAmplitude = oCVec3(0.5f, 0.f, 0.f);
	setting.m_oNoise.m_v3PosFrequency = oCVec3(3.f, 0.f, 0.f);
	// The caller owns the created instance and has to give it back through oIRsRuntime::Destroy at
	// the end.
	auto* shake = static_cast<oCVisualEffectCameraShake*>(setting.CreateRuntimeInstance());
	ASSERT_NE(shake, nullptr);
	oCBasic3dGraphNode node;
	oSTime const now = scene.m_oRun.GrabScene().GetTime();
	// Deliberately started too early. The instance stays usable, and the same call works once the
	// node and the scene are set.
	shake->Start(now);
	EXPECT_TRUE(scene.m_oCameras.GrabRootModifier().GetModifiers().IsEmpty()) << "neither node nor scene: nothing";
	shake->Attach(node);
	shake->SetContextScene(&scene.m_oRun.GrabScene());
	shake->Start(now);
	// Half a second of fade-in passes, so the elapsed time of 0 checked below can only come from
	// the second start.
	scene.m_oRun.Steps(30, c_fDt);
	shake->Start(now);
	EXPECT_EQ(scene.m_oCameras.GrabRootModifier().GetModifiers().GetLength(), 1u) << "attached once";
	EXPECT_EQ(shake->GetNoise().m_fElapsed, 0.f) << "a second start restarts the fade-in";
	scene.m_oRun.Step(0.25f);
	// With t = 0.25 and d = 1 the weight is sin(0.3927), about 0.383.
	EXPECT_NEAR(shake->GetNoise().m_fWeight, std::sin(3.14159265f * 0.5f * 0.25f), 1e-4f) << "sin(pi/2 t/d), d = 1 s";
	shake->Stop(true);
	// The modifier is dropped during this frame. The instance is destroyed after it, when the
	// camera context no longer lists the shake.
	scene.m_oRun.Step(c_fDt);
	EXPECT_TRUE(scene.m_oCameras.GrabRootModifier().GetModifiers().IsEmpty()) << "dropped the next frame";
	oIRsRuntime::Destroy(shake);
}

TEST(CameraContext, CamerasSwitchLightsAndActThroughTheirModifier)
{
	oCGameLevel level;
	oCCameraSceneContext cameras;
	oCSceneRunner run;
	run.GrabScene().AddSceneContext(cameras);
	auto* on = oTestAddNamedGo<oCSpotLightGo>(level, "On");
	auto* off = oTestAddNamedGo<oCSpotLightGo>(level, "Off");
	auto* other = oTestAddNamedGo<oCSpotLightGo>(level, "Other");
	auto* camera = oTestAddNamedGo<oCCameraGameObject>(level, "Cam");
	camera->SetInitialPos(oCVec3(0.f, 3.f, 8.f));
	camera->SetTargetPosition(oCVec3(0.f, 1.f, 0.f));
	// The names go into slots past the first, so the camera has to look through its lists and cope
	// with the empty entries.
	camera->m_aLightOn[5].SetTargetName(oCTStrLiteral<char>("On"));
	camera->m_aLightOff[2].SetTargetName(oCTStrLiteral<char>("Off"));
	camera->m_bStartActive = true;
	camera->m_bApplyDirectly = false;
	run.AddLevel(level);
	// Switched off beforehand, so finding it on later proves that the camera did it.
	on->SetCameraEnabled(false);
	run.Start();
	EXPECT_TRUE(camera->IsActivated()) << "start active";
	EXPECT_TRUE(cameras.GrabRootModifier().HasModifier(camera->GetPositionModifier())) << "acts through its modifier";
	run.Step(c_fDt);
	oExpectVec(cameras.GetFinalCamera().GetPosition(), oCVec3(0.f, 3.f, 8.f), 1e-5f, "the modifier places the final camera");

	// Becoming the camera in use switches the lights.
	oSTime time;
	// One frame played by hand. Nothing has asked for this camera until now, so this is the moment
	// it becomes the camera in use and applies its lights.
	cameras._ClearCurrentCamera(time);
	cameras.SetActiveCamera(*camera);
	cameras._FinalCameraUpdate(time);
	EXPECT_TRUE(on->IsCameraEnabled());
	EXPECT_FALSE(off->IsCameraEnabled());
	EXPECT_TRUE(other->IsCameraEnabled()) << "only the named ones";
	camera->m_bDisableAllLights = true;
	// The order inside matters: all lights go off first and the listed ones come on afterwards.
	// The other way round, "On" would end up dark.
	camera->_ApplyLightSettings();
	EXPECT_FALSE(other->IsCameraEnabled()) << "every light of the scene";
	EXPECT_TRUE(on->IsCameraEnabled()) << "then the lights on again";

	run.Stop();
	EXPECT_FALSE(cameras.GrabRootModifier().HasModifier(camera->GetPositionModifier()));
	run.RemoveLevel(level);
	run.GrabScene().RemoveSceneContext(cameras);
}

TEST(CameraContext, LookAtSmoothingHoldsInsideTheDeadZoneAndChecksReport)
{
	oSCameraScene scene(0.f);
	oCCameraGameObject& camera = *scene.m_pCamA;
	camera.m_oTarget._SetResolved(oSGoPtrResolvingChangeReason::OwnerRegistration, *scene.m_pHero);
	camera.m_fLookAtSmoothing = 5.f;
	scene.m_pHero->SetPos(oCVec3(0.f, 0.f, 0.f));
	// Going inactive and active again makes the hero's new position the starting point; otherwise
	// the smoothing would still be catching up from 50 and the first row would move.
	camera.SetCameraStageActive(false);
	camera.SetCameraStageActive(true); // the smoothed point restarts at the target
	struct
	{
		oCVec3 m_v3Target;
		bool m_bMoves;
		char const* m_szWhy;
	} const rows[] = {
		{oCVec3(0.5f, 0.f, 0.f), false, "a small step stays inside the dead zone"},
		{oCVec3(20.f, 0.f, 0.f), true, "far out of the zone: the look-at follows"},
	};
	for (auto const& row : rows)
	{
		// Read before the hero moves, so the distance below is what this one frame of smoothing
		// adds.
		oCVec3 const before = camera.GetCurLookAt();
		scene.m_pHero->SetPos(row.m_v3Target);
		scene.m_oRun.Step(c_fDt);
		oCCamera view;
		camera.ApplyToCamera(view);
		oCCamera again;
		// The second call in the same frame must give the same view, or the speed of the smoothing
		// would depend on how often the camera is sampled.
		camera.ApplyToCamera(again);
		EXPECT_EQ(view.GetTarget(), again.GetTarget()) << "the smoothing advances once a frame: " << row.m_szWhy;
		EXPECT_EQ(camera.GetCurLookAt().GetDistance(before) > 1e-4f, row.m_bMoves) << row.m_szWhy;
	}
	camera.m_oTarget.Unresolve();

	// The level check: fog, and a target that does not resolve.
	camera.m_oFog.m_bEnabled = true;
	// No object has this name, so the check has to report the link by its name. The resolved link
	// to the hero was released just above.
	camera.m_oTarget.SetTargetName(oCTStrLiteral<char>("Nobody"));
	oCGameReport report;
	camera.GameCheck(oSGameCheck::PreStart, report);
	bool fog = false, target = false;
	for (oCGameReportEntry const* entry : report.GetEntries())
	{
		// The entries are searched with |= because their order and number are not fixed by the
		// test.
		fog |= entry->GetText() == "Camera 'CamA' uses FOG settings, not supported, specially on PS4";
		target |= entry->GetText() == "Camera 'CamA' can't resolve target 'Nobody'";
	}
	EXPECT_TRUE(fog);
	EXPECT_TRUE(target);
}
