// The local-transform frame: where it puts its target, what a change marks
// and writes, the script setters, activation with an unresolved target, the
// stored offset coming back at stop, its step after the scene graph, and its
// stored form in both formats.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "Game/Attach/oLocalTransformGo.h"
#include "Math/GeometryRecorder.h"
#include "PlacedGoTestTypes.h"
#include "Support/SceneRunner.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	float const c_fFrameHalf = std::sqrt(0.5f);
	// Turns the local Z axis onto the world X axis (90 degrees about Y).
	oCQuaternion const c_qZOntoX(0.f, c_fFrameHalf, 0.f, c_fFrameHalf);
	constexpr float c_fFrameTick = 1.f / 60.f;

	// A frame and its target in a started scene.
	struct oSFrameScene
	{
		explicit oSFrameScene(char const* targetName = "Target")
		{
			m_pTarget = oTestAddNamedGo<oCDummyGo>(m_oLevel, "Target");
			m_pFrame = oTestAddNamedGo<oCLocalTransformGo>(m_oLevel, "Frame");
			m_pFrame->m_pLocalTransformedGo.SetTargetName(oCTStr<char>(targetName));
			m_pFrame->m_v3InitLocalTranslation = oCVec3(0.f, 0.f, 2.f);
			m_pFrame->m_bActiveOnStart = true;
		}
		void Start()
		{
			m_oRun.AddLevel(m_oLevel);
			m_oRun.Start();
		}
		oCGameLevel m_oLevel;
		oCSceneRunner m_oRun;
		oCDummyGo* m_pTarget = nullptr;
		oCLocalTransformGo* m_pFrame = nullptr;
	};

	void oExpectNear(oCVec3 const& a, oCVec3 const& b, float tolerance)
	{
		EXPECT_NEAR(a.m_fX, b.m_fX, tolerance) << oTestVec(a) << " vs " << oTestVec(b);
		EXPECT_NEAR(a.m_fY, b.m_fY, tolerance) << oTestVec(a) << " vs " << oTestVec(b);
		EXPECT_NEAR(a.m_fZ, b.m_fZ, tolerance) << oTestVec(a) << " vs " << oTestVec(b);
	}
} // namespace

TEST(LocalTransform, RegistrationAndStoredForm)
{
	oExpectClassRegistration({"oCLocalTransformGo", 120071812, "oCDynPosRotGo", 1, 0, false});
	oCLocalTransformGo frame;
	frame.m_pLocalTransformedGo.SetTargetName(oCTStrLiteral<char>("Lamp"));
	frame.m_v3InitLocalTranslation = oCVec3(1.f, 2.f, 3.f);
	frame.m_qInitLocalRotation = c_qZOntoX;
	frame.m_bActiveOnStart = true;
	frame.SetInitialPos(oCVec3(4.f, 5.f, 6.f));
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCLocalTransformGo back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(frame, binary), binary));
		EXPECT_EQ(oTestStr(back.m_pLocalTransformedGo.GetTargetName()), "Lamp");
		EXPECT_EQ(oTestVec(back.m_v3InitLocalTranslation), oTestVec(oCVec3(1.f, 2.f, 3.f)));
		EXPECT_EQ(oTestQuat(back.m_qInitLocalRotation), oTestQuat(c_qZOntoX));
		EXPECT_TRUE(back.m_bActiveOnStart);
		EXPECT_EQ(oTestVec(back.GetInitialPos()), oTestVec(oCVec3(4.f, 5.f, 6.f)));
		// A read puts the offset in use back to the stored one.
		EXPECT_EQ(oTestVec(back.GetCurLocalTranslation()), oTestVec(oCVec3(1.f, 2.f, 3.f)));
	}
	// An offset that is not a number is refused.
	frame.m_v3InitLocalTranslation.m_fY = std::nanf("");
	for (bool binary : {false, true})
	{
		oCLocalTransformGo back;
		EXPECT_FALSE(oTestLoadObject(back, oTestSaveObject(frame, binary), binary));
	}
}

// Local (0, 0, 2) in a frame turning Z onto X: the target at (2, 0, 0) with
// the frame's rotation; a pure turn of the frame carries the target round.
TEST(LocalTransform, PlacesTheTargetInTheFrame)
{
	oSFrameScene scene;
	scene.m_pFrame->SetInitialRot(c_qZOntoX);
	scene.Start();
	ASSERT_TRUE(scene.m_pFrame->Sc_IsActive());
	scene.m_oRun.Step(c_fFrameTick);
	oExpectNear(scene.m_pTarget->GetPos(), oCVec3(2.f, 0.f, 0.f), 1e-6f);
	EXPECT_NEAR(std::fabs(scene.m_pTarget->GetRot().Dot(c_qZOntoX)), 1.f, 1e-6f);
	EXPECT_FALSE(scene.m_pFrame->IsTranslationDirty());
	// The debug drawing shows the target's frame where the step put it.
	CGeometryRecorder recorder;
	scene.m_pFrame->DebugDraw(recorder, oCDebugDrawInfo());
	ASSERT_FALSE(recorder.m_aCalls.empty());
	oExpectNear(recorder.m_aCalls.front().m_aPoints.front(), oCVec3(2.f, 0.f, 0.f), 1e-6f);

	// Back to identity: the offset turns with the frame, the target follows.
	scene.m_pFrame->SetCurRot(oCQuaternion::Identity);
	EXPECT_TRUE(scene.m_pFrame->IsTranslationDirty());
	scene.m_oRun.Step(c_fFrameTick);
	oExpectNear(scene.m_pTarget->GetPos(), oCVec3(0.f, 0.f, 2.f), 1e-6f);
	scene.m_pFrame->SetCurPos(oCVec3(1.f, 0.f, 0.f));
	scene.m_oRun.Step(c_fFrameTick);
	oExpectNear(scene.m_pTarget->GetPos(), oCVec3(1.f, 0.f, 2.f), 1e-6f);
	scene.m_oRun.Stop();
	// The target is written through its current transform: it falls back.
	EXPECT_EQ(oTestVec(scene.m_pTarget->GetPos()), oTestVec(oCVec3::Null));
}

// An unchanged value marks nothing and the step writes nothing: a target
// moved by someone else stays where it was put.
TEST(LocalTransform, UnchangedValuesWriteNothing)
{
	oSFrameScene scene;
	scene.m_pFrame->m_v3InitLocalTranslation = oCVec3(0.f, 1.f, 0.f);
	scene.Start();
	scene.m_oRun.Step(c_fFrameTick);
	scene.m_pTarget->SetCurPos(oCVec3(7.f, 7.f, 7.f));
	scene.m_pFrame->Sc_SetLocalTranslationY(1.f);
	scene.m_pFrame->SetCurPos(scene.m_pFrame->GetPos());
	EXPECT_FALSE(scene.m_pFrame->IsTranslationDirty());
	EXPECT_FALSE(scene.m_pFrame->IsRotationDirty());
	scene.m_oRun.Step(c_fFrameTick);
	EXPECT_EQ(oTestVec(scene.m_pTarget->GetPos()), oTestVec(oCVec3(7.f, 7.f, 7.f)));
	scene.m_oRun.Stop();
}

// One axis at a time: a translation component, an Euler angle in degrees
// with the two others kept; stop brings the stored offset back.
TEST(LocalTransform, ScriptSettersAndStop)
{
	oSFrameScene scene;
	oCQuaternion tilted;
	tilted.SetFromEuler(oCVec3(0.3f, 0.f, 0.f));
	scene.m_pFrame->m_qInitLocalRotation = tilted;
	scene.Start();
	scene.m_oRun.Step(c_fFrameTick);

	scene.m_pFrame->Sc_SetLocalRotationY(90.f);
	EXPECT_TRUE(scene.m_pFrame->IsRotationDirty());
	oCQuaternion expected;
	expected.SetFromEuler(oCVec3(0.3f, 90.f * 0.017453292f, 0.f));
	EXPECT_NEAR(std::fabs(scene.m_pFrame->GetCurLocalRotation().Dot(expected)), 1.f, 1e-5f);
	scene.m_pFrame->Sc_SetLocalTranslationX(-3.f);
	EXPECT_EQ(oTestVec(scene.m_pFrame->GetCurLocalTranslation()), oTestVec(oCVec3(-3.f, 0.f, 2.f)));
	scene.m_oRun.Step(c_fFrameTick);
	oExpectNear(scene.m_pTarget->GetPos(), oCVec3(-3.f, 0.f, 2.f), 1e-6f);

	scene.m_oRun.Stop();
	EXPECT_FALSE(scene.m_pFrame->Sc_IsActive());
	EXPECT_EQ(oTestVec(scene.m_pFrame->GetCurLocalTranslation()), oTestVec(oCVec3(0.f, 0.f, 2.f)));
	EXPECT_EQ(oTestQuat(scene.m_pFrame->GetCurLocalRotation()), oTestQuat(tilted));
}

// A name that resolves to nothing: activation (on start and by script)
// leaves the frame out of the step.
TEST(LocalTransform, UnresolvedTargetStaysInactive)
{
	oSFrameScene scene("Nobody");
	scene.Start();
	EXPECT_FALSE(scene.m_pFrame->Sc_IsActive());
	scene.m_pFrame->Sc_Activate();
	scene.m_pFrame->Sc_SetActive(true);
	scene.m_pFrame->Sc_ToggleActivation();
	EXPECT_FALSE(scene.m_pFrame->Sc_IsActive());
	EXPECT_EQ(scene.m_oRun.Schedule().find(std::to_string(INT_MIN)), std::string::npos);
	scene.m_oRun.Stop();
}

// The step is the scheduler's last, after the scene graph: a target whose
// frame is moved during the frame is in place when the frame ends; the step
// goes with the last active frame.
TEST(LocalTransform, StepRunsAfterTheSceneGraph)
{
	oSFrameScene scene;
	scene.Start();
	std::string const schedule = scene.m_oRun.Schedule();
	size_t const graph = schedule.find("-20000\n");
	size_t const step = schedule.find(std::to_string(INT_MIN) + "\n");
	ASSERT_NE(graph, std::string::npos) << schedule;
	ASSERT_NE(step, std::string::npos) << schedule;
	EXPECT_LT(graph, step);
	EXPECT_EQ(step + std::to_string(INT_MIN).size() + 1, schedule.size()) << "the last step";
	scene.m_pFrame->Sc_Deactivate();
	EXPECT_EQ(scene.m_oRun.Schedule().find(std::to_string(INT_MIN)), std::string::npos);
	scene.m_oRun.Stop();
}
