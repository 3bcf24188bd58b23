// The camera shake and its axes (draws, curves, stored forms of every minor),
// the camera staging state, and a shake run through a scene: it moves the
// camera context's final camera until it is stopped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Game/Cameras/oCameraGo.h"
#include "Game/Cameras/oCameraShake.h"
#include "Game/Cameras/oCameraStagingGo.h"
#include "Kernel/Numbers/oRandom.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaMember.h"
#include "Support/SceneRunner.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// The draws oRand hands out while a test runs, in order (0 once used up).
	std::vector<int> g_aiDraws;
	// Shared by oNextDraw, oSScriptedDraws and the tests that swap the list by hand. It must go
	// back to 0 whenever g_aiDraws is replaced, or the new list is entered part-way.
	size_t g_uNextDraw = 0;
	// Once the list is used up the index stays where it is, so further calls keep returning 0 and
	// never read past the end.
	int oNextDraw() { return g_uNextDraw < g_aiDraws.size() ? g_aiDraws[g_uNextDraw++] : 0; }
	// Routes oRand to the scripted list for as long as the object lives, then puts the previous
	// hook back so later tests are not affected. The list and index are globals, so a second
	// instance would overwrite the first one's script.
	struct oSScriptedDraws
	{
		explicit oSScriptedDraws(std::vector<int> draws)
		{
			g_aiDraws = std::move(draws);
			g_uNextDraw = 0;
			m_pPrevious = oSetRandHook(&oNextDraw);
		}
		~oSScriptedDraws() { oSetRandHook(m_pPrevious); }
		oTRandHook m_pPrevious;
	};

	oSTime oAt(float current, float delta = 1.f / 60.f)
	{
		oSTime time;
		time.m_fCurrent = current;
		time.m_fDelta = delta;
		return time;
	}

	// Builds a text save holding a single axis of version 1.minor, so old layouts can be loaded
	// without stored files. The closing brace is appended straight after the body, so the last
	// body line needs its own newline.
	std::string oAxisText(unsigned minor, std::string const& body)
	{
		return "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=2\n*Class0=oCCameraShakeAxis[278172385](1." + std::to_string(minor) + ")<[1941868]\n*Class1=oISerializable[1941868](1.0)\n*Objects=0\nObject=C0\n{\n" + body + "}\n";
	}

	// A camera object that always shows the same view.
	class oCFixedViewCameraGo : public oICameraInterfaceGo
	{
	public:
		// Writes constants, so a test can also call it on a camera of its own to get the expected
		// view.
		void ApplyToCamera(oCCamera& camera) override
		{
			camera.SetPos(oCVec3(0.f, 2.f, 10.f));
			camera.SetLookAt(oCVec3(0.f, 2.f, 0.f), true);
			camera.SetRequiredUp(oCVec3(0.f, 1.f, 0.f));
			camera.SetHeightFovInDegree(60.f);
		}
		void SetCameraStageActive(bool) override {}
	};

	// Asks for the fixed camera in every frame, as a camera object would.
	struct oSCameraAsker
	{
		oSCameraAsker(oCCameraSceneContext& context, oICameraInterfaceGo& camera)
			: m_rContext(context), m_rCamera(camera), m_oStep(100, oCTStrLiteral<char>("AskCamera"))
		{
			// The call is bound to this object, so the asker must stay in place and alive until
			// its step has left the scheduler.
			m_oStep.m_oCall = oCTCall1<oSTime const&>(this, &oSCameraAsker::Ask);
		}
		void Ask(oSTime const&) { m_rContext.SetActiveCamera(m_rCamera); }
		oCCameraSceneContext& m_rContext;
		oICameraInterfaceGo& m_rCamera;
		oCCallScheduleStep m_oStep;
	};
} // namespace

TEST(CameraShake, Registered)
{
	// The 1 and 2 of the axis are its version. A new minor changes this row and needs its own row
	// in AxisOfEveryMinor.
	oSTestClassRegistration const rows[] = {
		{"oCCameraShakeAxis", 278172385, "oISerializable", 1, 2, false},
		{"oCCameraShake", 278149850, "oISerializable", 1, 0, false},
		{"oCCameraStagingGoState", 5638, "oIGoState", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	EXPECT_TRUE(oCTRegisterClass<oCCameraShakeAxis>::MetaClass()->GetLabel() == "Camera shake");
	EXPECT_TRUE(oCTRegisterClass<oCCameraStagingGoState>::MetaClass()->GetLabel() == "Camera staging state");
	struct
	{
		oIMetaClass const* m_pMeta;
		unsigned m_uId;
	} const fields[] = {
		{oCTRegisterClass<oCCameraShakeAxis>::MetaClass(), 278329370},
		{oCTRegisterClass<oCCameraShake>::MetaClass(), 278173510},
		{oCTRegisterClass<oCCameraShake>::MetaClass(), 278173511},
		{oCTRegisterClass<oCCameraShake>::MetaClass(), 278173512},
		{oCTRegisterClass<oCCameraShake>::MetaClass(), 278173520},
		{oCTRegisterClass<oCCameraShake>::MetaClass(), 278173521},
		{oCTRegisterClass<oCCameraShake>::MetaClass(), 278173522},
		{oCTRegisterClass<oCCameraShake>::MetaClass(), 278173530},
		{oCTRegisterClass<oCCameraStagingGoState>::MetaClass(), 5639},
	};
	for (auto const& f : fields)
		EXPECT_NE(f.m_pMeta->FindAttribute(f.m_uId, false), nullptr) << f.m_uId;
	EXPECT_TRUE(oCTRegisterClass<oCCameraShakeAxis>::MetaClass()->FindAttribute(278329370, false)->GetLabel() == "Random amplitude sign at start");
}

TEST(CameraShake, AxisCurves)
{
	// An axis that keeps the random sign takes three draws per Start: silent uses 999, 999, 1 and
	// wild uses 0, 0, 1. The first start of steady then finds the list used up and draws zeros.
	oSScriptedDraws draws({999, 999, 1, 0, 0, 1});
	oCCameraShakeAxis silent;
	// With a frequency set, only the zero amplitude can keep the curve flat.
	silent.m_fFrequenceMean = 3.f;
	silent.Start();
	for (float t : {0.f, 0.1f, 0.37f, 5.f})
		EXPECT_EQ(silent.Compute(t, 1.f, 1.f), 0.f) << "zero amplitude at " << t;

	// Every axis starts at 0, whatever it drew.
	oCCameraShakeAxis wild;
	wild.m_fAmplitudeMean = 2.f;
	wild.m_fAmplitudeBias = 1.f;
	wild.m_fFrequenceBias = 0.5f;
	wild.Start();
	// The other two arguments differ from 1, so the exact zero has to come from the sine at time
	// 0.
	EXPECT_EQ(wild.Compute(0.f, 3.f, 2.f), 0.f);

	// Bias 0 without the random sign: the same curve at every start.
	oCCameraShakeAxis steady;
	steady.m_fAmplitudeMean = 0.5f;
	steady.m_fFrequenceMean = 2.f;
	steady.m_bInverseSinRand = false;
	float first[3];
	steady.Start();
	for (int i = 0; i < 3; ++i)
		first[i] = steady.Compute(0.1f * float(i + 1), 1.f, 1.f);
	// The hook is still installed, so changing the globals is enough. The index stands at 6 here;
	// without the reset this shorter list would count as used up, and both starts would draw the
	// same zeros and prove nothing.
	g_aiDraws = {123, 456, 789};
	g_uNextDraw = 0;
	steady.Start();
	for (int i = 0; i < 3; ++i)
		EXPECT_EQ(steady.Compute(0.1f * float(i + 1), 1.f, 1.f), first[i]);
	// The curve is amplitude * sin(time * frequency * pi), so frequency 2 means one full period
	// per second. Here that is 0.5 * sin(0.2 * pi), about 0.294.
	EXPECT_NEAR(first[0], 0.5f * std::sin(0.1f * 2.f * 3.1415927f), 1e-6f);

	// A positive bias is enough for "Yes" even with mean 0, while a negative mean without bias
	// counts as "No".
	struct
	{
		float m_fMean, m_fBias;
		char const* m_szName;
	} const names[] = {
		{0.f, 0.f, "No"},
		{0.f, 0.5f, "Yes (amplitude > 0)"},
		{1.f, 0.f, "Yes (amplitude > 0)"},
		{-1.f, 0.f, "No"},
	};
	for (auto const& row : names)
	{
		oCCameraShakeAxis axis;
		axis.m_fAmplitudeMean = row.m_fMean;
		axis.m_fAmplitudeBias = row.m_fBias;
		oCTString<char> name;
		axis.BuildShortName(name);
		EXPECT_STREQ(name.GetPtr(), row.m_szName);
	}
}

TEST(CameraShake, AxisOfEveryMinor)
{
	struct
	{
		unsigned m_uMinor;
		char const* m_szBody;
		// Amplitude mean and bias, then frequency mean and bias. Minor 1 stored a minimum and a
		// full range: amplitude 1 with range 2 loads as mean 1 + 2/2 = 2 and bias 1, frequency 3
		// with range 4 as mean 5 and bias 2.
		float m_afExpected[4];
		bool m_bInverse;
		char const* m_szWhy;
	} const rows[] = {
		{0, "f|m_fAmplitudeMean=1\nf|m_fAmplitudeBias=2\nf|m_fFrequenceMean=3\nf|m_fFrequenceBias=4\n", {1, 2, 3, 4}, true,
			"minor 0: no sign flag, the default stays"},
		{1, "f|m_fAmplitudeMean=1\nf|m_fAmplitudeBias=2\nf|m_fFrequenceMean=3\nf|m_fFrequenceBias=4\nb|m_bInverseSinRand=0\n",
			{2, 1, 5, 2}, false, "minor 1: full ranges halved into the means"},
		{2, "f|m_fAmplitudeMean=1\nf|m_fAmplitudeBias=2\nf|m_fFrequenceMean=3\nf|m_fFrequenceBias=4\nb|m_bInverseSinRand=0\n",
			{1, 2, 3, 4}, false, "minor 2: as stored"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// A new axis for each row, so the flag expected for minor 0 is the constructor's default
		// and not left over from another load.
		oCCameraShakeAxis axis;
		ASSERT_TRUE(oTestLoadObject(axis, oAxisText(row.m_uMinor, row.m_szBody), false));
		EXPECT_EQ(axis.m_fAmplitudeMean, row.m_afExpected[0]);
		EXPECT_EQ(axis.m_fAmplitudeBias, row.m_afExpected[1]);
		EXPECT_EQ(axis.m_fFrequenceMean, row.m_afExpected[2]);
		EXPECT_EQ(axis.m_fFrequenceBias, row.m_afExpected[3]);
		EXPECT_EQ(axis.m_bInverseSinRand, row.m_bInverse);
	}

	// The whole shake in both formats.
	oCCameraShake shake;
	shake.m_oMoveY.m_fAmplitudeMean = 0.25f;
	shake.m_oRollZ.m_fFrequenceBias = 0.5f;
	shake.m_oFov.m_bInverseSinRand = false;
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const saved = oTestSaveObject(shake, binary);
		oCCameraShake back;
		ASSERT_TRUE(oTestLoadObject(back, saved, binary));
		EXPECT_EQ(back.m_oMoveY.m_fAmplitudeMean, 0.25f);
		EXPECT_EQ(back.m_oRollZ.m_fFrequenceBias, 0.5f);
		EXPECT_FALSE(back.m_oFov.m_bInverseSinRand);
		// Comparing the bytes of a second save also covers the fields not checked one by one
		// above.
		EXPECT_EQ(oTestSaveObject(back, binary), saved);
	}

	// Cut short, or a value that is not a number: refused.
	std::string const binary = oTestSaveObject(shake, true);
	float const quarter = 0.25f;
	// Finds the stored m_oMoveY amplitude by its raw bytes, which relies on the binary form
	// keeping floats in memory layout. No other field is set to 0.25, so the match is the wanted
	// one.
	size_t const at = binary.find(std::string(reinterpret_cast<char const*>(&quarter), 4));
	// Has to be fatal: the substr calls below would wrap around or throw with npos.
	ASSERT_NE(at, std::string::npos);
	uint32_t const nan = 0x7FC00000u;
	// The first copy ends two bytes into the float. The second keeps its full length and replaces
	// just those four bytes with a NaN.
	for (std::string const& damaged : {binary.substr(0, at + 2),
			 binary.substr(0, at) + std::string(reinterpret_cast<char const*>(&nan), 4) + binary.substr(at + 4)})
	{
		oCCameraShake read;
		EXPECT_FALSE(oTestLoadObject(read, damaged, true));
	}
}

TEST(CameraShake, StartDrawsAndUpdateFollowsTheFormula)
{
	oCCameraSceneContext context;
	oCCameraShake shake;
	shake.m_oMoveX.m_fAmplitudeMean = 1.f;
	shake.m_oMoveX.m_fAmplitudeBias = 0.5f;
	shake.m_oMoveX.m_fFrequenceMean = 2.f;
	shake.m_oMoveX.m_fFrequenceBias = 1.f;
	shake.m_oRollZ.m_fAmplitudeMean = 0.1f;
	shake.m_oRollZ.m_fAmplitudeBias = 0.1f;
	shake.m_oRollZ.m_bInverseSinRand = false;
	shake.m_oFov.m_fAmplitudeMean = 10.f;
	shake.m_oFov.m_fAmplitudeBias = 2.f;
	shake.m_oFov.m_bInverseSinRand = false;

	// Without a camera context nothing happens.
	shake.Start(oAt(1.f));
	// Init has not been called yet, so the shake knows no context although one exists. Start,
	// Update and Stop must all cope with that.
	shake.Update(oAt(1.25f));
	shake.Stop();
	EXPECT_EQ(shake.GrabModifier().m_v3Move, oCVec3(0, 0, 0));
	EXPECT_TRUE(context.GrabRootModifier().GetModifiers().IsEmpty());

	// Draws in field order: amplitude, frequency, then the sign when asked.
	// Move X: 0.25 -> amplitude 1 - 0.25, 0.75 -> frequency 2 + 0.5, odd -> inverted.
	// Move Y to Roll Y: three draws each. Roll Z: 0.5 -> 0.1 + 0, 0.5 -> 1 + 0.
	// Fov: 0.999 -> 10 + 1.996, then frequency 1.
	oSScriptedDraws draws({250, 750, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 500, 500, 999, 0});
	shake.Init(context);
	shake.Start(oAt(2.f));
	oCTransformCameraModifier& modifier = shake.GrabModifier();
	EXPECT_TRUE(context.GrabRootModifier().HasModifier(modifier));
	EXPECT_EQ(modifier.m_fWeight, 1.f) << "no blend-in";
	EXPECT_EQ(modifier.m_eTransitionMode, oECameraTransitionMode::EaseOut);
	EXPECT_EQ(modifier.m_fDuration, 0.1f);
	EXPECT_EQ(modifier.m_v3Move, oCVec3(0, 0, 0)) << "every axis starts at 0";
	EXPECT_EQ(modifier.m_fFovOffset, 0.f);

	shake.Update(oAt(2.25f));
	float const pi = 3.1415927f;
	// 0.25 s have passed since Start. The odd third draw turns the time negative inside the sine,
	// giving about -0.693.
	EXPECT_NEAR(modifier.m_v3Move.m_fX, 0.75f * std::sin(-0.25f * 2.5f * pi), 1e-5f);
	EXPECT_EQ(modifier.m_v3Move.m_fY, 0.f);
	EXPECT_EQ(modifier.m_fTurnX, 0.f);
	EXPECT_NEAR(modifier.m_fRoll, 0.1f * std::sin(0.25f * pi), 1e-6f);
	EXPECT_NEAR(modifier.m_fFovOffset, 11.996f * std::sin(0.25f * pi), 1e-4f);

	// Starting again restarts the time, and the modifier is listed once.
	shake.Start(oAt(3.f));
	// Same time as the restart, so the elapsed time is 0 and the movement exactly 0. Had the old
	// start time of 2 been kept, a whole second would have passed.
	shake.Update(oAt(3.f));
	EXPECT_EQ(modifier.m_v3Move, oCVec3(0, 0, 0));
	EXPECT_EQ(context.GrabRootModifier().GetModifiers().GetLength(), 1u);

	shake.Stop();
	EXPECT_FALSE(modifier.m_bActive);
	EXPECT_TRUE(modifier.m_bRemoveWhenFadedOut);
}

TEST(CameraShake, StagingStateRoundTrips)
{
	oCCameraStagingGoState fresh;
	EXPECT_TRUE(fresh.m_bDetectionEnabled);
	for (bool enabled : {true, false})
		for (bool binary : {false, true})
		{
			oCCameraStagingGoState state;
			state.m_bDetectionEnabled = enabled;
			oCCameraStagingGoState back;
			// Starts from the opposite value, so a load that reads nothing fails the check.
			back.m_bDetectionEnabled = !enabled;
			ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(state, binary), binary));
			EXPECT_EQ(back.m_bDetectionEnabled, enabled);
		}
}

TEST(CameraShake, ShakesTheFinalCameraOfASceneUntilStopped)
{
	oCSceneRunner run;
	oCCameraSceneContext context;
	run.GrabScene().AddSceneContext(context);
	oCFixedViewCameraGo camera;
	oSCameraAsker asker(context, camera);
	run.GrabScene().GrabScheduler().AddStep(asker.m_oStep);
	run.Start();
	run.Steps(2, 1.f / 60.f);
	oCCamera fixed;
	// The expected view comes from the same code on a separate camera, which no modifier touches.
	camera.ApplyToCamera(fixed);
	EXPECT_EQ(context.GetFinalCamera().GetPosition(), fixed.GetPosition()) << "the wanted camera's view";

	oCCameraShake shake;
	// No bias and no random sign, so the curve is the same in every run and needs no scripted
	// draws.
	shake.m_oMoveX.m_fAmplitudeMean = 0.5f;
	shake.m_oMoveX.m_fFrequenceMean = 3.f;
	shake.m_oMoveX.m_bInverseSinRand = false;
	// The lookup succeeds because the context was added to the scene above; the result is
	// dereferenced directly.
	shake.Init(*oCCameraSceneContext::FindInScene(&run.GrabScene()));
	shake.Start(run.GrabScene().GetTime());
	// The shake updates during the frame, before the final camera step.
	oCCallScheduleStep shakeStep(0, oCTStrLiteral<char>("Shake"));
	shakeStep.m_oCall = oCTCall1<oSTime const&>(&shake, &oCCameraShake::Update);
	run.GrabScene().GrabScheduler().AddStep(shakeStep);
	float moved = 0.f;
	for (int i = 0; i < 10; ++i)
	{
		run.Step(1.f / 60.f);
		// Keeps the largest distance because the sine changes from frame to frame. Ten frames last
		// about 0.167 s, where sin(3 * pi * t) nears its peak and the offset 0.5, well over the
		// 0.1 asked for.
		moved = std::max(moved, context.GetFinalCamera().GetPosition().GetDistance(fixed.GetPosition()));
	}
	EXPECT_GT(moved, 0.1f) << "the shake moves the final camera";

	shake.Stop();
	// Eight frames last about 0.133 s, longer than the fade. Update stays scheduled meanwhile, so
	// it also runs on a stopped shake.
	run.Steps(8, 1.f / 60.f); // the 0.1 s fade-out, and the removal
	EXPECT_TRUE(context.GrabRootModifier().GetModifiers().IsEmpty());
	// One more frame, so the final camera is computed with the modifier list already empty and can
	// match exactly.
	run.Step(1.f / 60.f);
	EXPECT_EQ(context.GetFinalCamera().GetPosition(), fixed.GetPosition()) << "still once stopped";
	EXPECT_EQ(context.GetFinalCamera().GetTarget(), fixed.GetTarget());

	// Both steps and the objects they call are destroyed before run, which was declared first, so
	// they must leave its scheduler here.
	run.GrabScene().GrabScheduler().RemoveStep(shakeStep);
	run.GrabScene().GrabScheduler().RemoveStep(asker.m_oStep);
	run.Stop();
	run.GrabScene().RemoveSceneContext(context);
}
