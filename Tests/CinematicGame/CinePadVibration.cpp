// The pad vibration block on the input module's first pad state: the scaled
// and clamped curve, the direct mode, the step mode at its priority in the
// scene's update, and no step left behind by an exit, an unload or a block
// destroyed while entered.
#include <cmath>
#include <limits>

#include "CinematicGame/Scene/oPadVibrationCineBloc.h"
#include "CinematicGameTestTypes.h"
#include "Input/oInputModule.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// Needs a live oCInputModule, since it reads through the singleton. A mismatch between the
	// motors is recorded as a failure but does not stop the test, and the first motor's value is
	// still returned.
	float PadVibration()
	{
		oCInputPadState const& pad = oCInputModule::GetSingleton()->GrabFirstPadState();
		EXPECT_EQ(pad.m_aVibrations[0].GetValue(), pad.m_aVibrations[1].GetValue()) << "both motors";
		return pad.m_aVibrations[0].GetValue();
	}

	// Writes what the pad holds when the scene's scheduler reaches it.
	class oCPadProbeStep : public oIScheduleStep
	{
	public:
		explicit oCPadProbeStep(int priority) : oIScheduleStep(priority, oCTStrLiteral<char>("Pad probe")) {}
		// Adds one entry per run, so with one update per frame the index in m_afSeen is the frame
		// number since the probe was added.
		void StepRun(oSTime const&) override { m_afSeen.push_back(PadVibration()); }
		std::vector<float> m_afSeen;
	};

	class CinePadVibration : public CinematicGameScene
	{
	protected:
		oCInputPadVibrationCineBloc& AddRumble(float start, float duration)
		{
			return oCineTestBloc<oCInputPadVibrationCineBloc>(Cine(), "Rumble", start, duration);
		}
		// Walks the scheduler's linked steps. Priority alone is not enough, because other steps
		// share the list, so the cast accepts only a vibration step.
		bool HasStepAt(int priority)
		{
			for (oIScheduleStep* step = m_oRun.GrabScene().GrabScheduler().GetFirstStep(); step; step = step->GetNext())
				if (step->GetPriority() == priority && dynamic_cast<oCInputPadVibrationScheduleStep*>(step))
					return true;
			return false;
		}
		// Being a member of the derived fixture, it is constructed after the base scene and
		// destroyed before it.
		oCInputModule m_oInput; // the singleton while it lives
	};
} // namespace

TEST(CinePadVibrationRules, ScaledClampedAndStillOnNonPositiveValues)
{
	// This test has no fixture, so it holds its own module for PadVibration to read.
	oCInputModule input;
	float const nan = std::numeric_limits<float>::quiet_NaN();
	struct
	{
		char const* m_szWhy;
		float m_fMagnitude, m_fValue, m_fVibration;
	} const rows[] = {
		{"magnitude 2 x 0.75: clamped to 1", 2.f, 0.75f, 1.f},
		{"inside the range: as scaled", 0.5f, 0.6f, 0.3f},
		{"a negative curve: still", 1.f, -0.4f, 0.f},
		{"a negative magnitude: still", -1.f, 0.4f, 0.f},
		{"a NaN magnitude: still", nan, 0.5f, 0.f},
		{"a NaN curve value: still", 1.f, nan, 0.f},
		{"an infinite value: full", 1.f, std::numeric_limits<float>::infinity(), 1.f},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCInputPadVibrationCineBloc bloc;
		bloc.m_fMagnitude = row.m_fMagnitude;
		// Starts each row from 0.5, a value no row expects, so a call that left the pad untouched
		// would fail even where the result is 0.
		input.GrabFirstPadState().SetVibration(0.5f);
		bloc._SetVibration(row.m_fValue);
		EXPECT_FLOAT_EQ(PadVibration(), row.m_fVibration);
	}
	oCInputPadVibrationCineBloc linear;
	linear.SetDuration(2.f);
	linear.m_fMagnitude = 2.f;
	// The time 0.75 over the duration 2 gives 0.375, and the magnitude 2 brings it to 0.75, below
	// the clamp.
	linear._SetRampVibration(0.75f);
	EXPECT_FLOAT_EQ(PadVibration(), 0.75f) << "the linear curve read at t / duration, times 2";
}

TEST(CinePadVibrationRules, RegistrationAndStoredForms)
{
	oExpectClassRegistration({"oCInputPadVibrationCineBloc", 119976523, "oIFloatRampCineBloc", 1, 1, false});
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCInputPadVibrationCineBloc>::MetaClass()->GetLabel()), "Input pad vibration along float ramp");
	oCInputPadVibrationCineBloc bloc;
	EXPECT_EQ(bloc.GetSceneSchedulePriority(), oCInputPadVibrationCineBloc::c_iNoStep);
	bloc.m_fMagnitude = 0.4f;
	// Differs from the default c_iNoStep, so the reload below proves that the priority was really
	// stored.
	bloc.SetSceneSchedulePriority(-50);
	std::string text = oTestSaveObject(bloc, false);
	oCInputPadVibrationCineBloc back;
	ASSERT_TRUE(oTestLoadObject(back, text, false));
	EXPECT_EQ(back.m_fMagnitude, 0.4f);
	EXPECT_EQ(back.GetSceneSchedulePriority(), -50);
	// Minor 0 stored no priority: the block keeps its own update.
	size_t const at = text.find("i|(null)=-50\n");
	ASSERT_NE(at, std::string::npos) << text;
	// Builds the older form from the fresh save: the priority line goes, then the 16-character
	// class header is swapped for one of equal length with minor 0.
	text.erase(at, std::string("i|(null)=-50\n").size());
	text.replace(text.find("[119976523](1.1)"), 16, "[119976523](1.0)");
	oCInputPadVibrationCineBloc old;
	ASSERT_TRUE(oTestLoadObject(old, text, false)) << text;
	EXPECT_EQ(old.m_fMagnitude, 0.4f);
	EXPECT_EQ(old.GetSceneSchedulePriority(), oCInputPadVibrationCineBloc::c_iNoStep);
}

TEST_F(CinePadVibration, DirectModeFollowsTheCurveAndStopsAtTheExit)
{
	// The priority stays at c_iNoStep, which selects the direct mode. The block spans 1 s to 3 s
	// of the cinematic.
	oCInputPadVibrationCineBloc& rumble = AddRumble(1.f, 2.f);
	Enter();
	m_pCine->Sc_PlayCinematic();
	m_oRun.Steps(2, 0.5f);
	EXPECT_FLOAT_EQ(PadVibration(), 0.f) << "entered at 1 s: the curve's start";
	m_oRun.Step(0.5f);
	EXPECT_FLOAT_EQ(PadVibration(), 0.25f) << "0.5 s into 2 s";
	// Reaches 3 s, exactly the block's end, where it still applies the full value; the exit comes
	// only with the next step, at 3.5 s.
	m_oRun.Steps(3, 0.5f);
	EXPECT_FLOAT_EQ(PadVibration(), 1.f) << "at its end";
	m_oRun.Step(0.5f);
	EXPECT_FALSE(rumble.IsEntered());
	EXPECT_EQ(PadVibration(), 0.f) << "the exit stops the pad";
	EXPECT_FALSE(HasStepAt(oCInputPadVibrationCineBloc::c_iNoStep));
}

TEST_F(CinePadVibration, StepModeAppliesTheLatestTimeAtItsPriority)
{
	constexpr int c_iPriority = -100; // after the cinematic step (10)
	oCInputPadVibrationCineBloc& rumble = AddRumble(0.f, 2.f);
	// Must precede the entry, because the setter is ignored while the block is entered, as checked
	// below.
	rumble.SetSceneSchedulePriority(c_iPriority);
	// Higher priorities run first, so the probes at -99 and -101 enclose the block's step at -100
	// within one update.
	oCPadProbeStep before(c_iPriority + 1), after(c_iPriority - 1);
	m_oRun.GrabScene().GrabScheduler().AddStep(before);
	m_oRun.GrabScene().GrabScheduler().AddStep(after);
	Enter();
	m_pCine->Sc_PlayCinematic();
	EXPECT_TRUE(HasStepAt(c_iPriority));
	rumble.SetSceneSchedulePriority(5);
	EXPECT_EQ(rumble.GetSceneSchedulePriority(), c_iPriority) << "ignored while entered";
	EXPECT_EQ(PadVibration(), 0.f) << "nothing before the scene's update runs the step";
	m_oRun.Step(0.5f);
	// The first update leaves 0.5 / 2 = 0.25 on the pad. In the second, the probe before the step
	// still reads 0.25, and the one after it reads 1 / 2 = 0.5.
	m_oRun.Step(0.5f);
	ASSERT_EQ(after.m_afSeen.size(), 2u);
	EXPECT_FLOAT_EQ(after.m_afSeen[1], 0.5f) << "the block time of this frame's update, 1 s of 2";
	EXPECT_FLOAT_EQ(before.m_afSeen[1], 0.25f) << "above the step's priority the pad still holds the last frame's";
	// Passes 1.5 s and 2 s and ends at 2.5 s, beyond the block's 2 s, so the exit has happened.
	m_oRun.Steps(3, 0.5f);
	EXPECT_FALSE(rumble.IsEntered());
	EXPECT_FALSE(HasStepAt(c_iPriority)) << "no step after the block";
	EXPECT_EQ(PadVibration(), 0.f);
	m_oRun.Step(0.5f);
	EXPECT_EQ(after.m_afSeen.back(), 0.f) << "and the pad stays still";
	// The probes are locals while the scheduler belongs to the fixture, so they must be unlinked
	// before they go out of scope.
	m_oRun.GrabScene().GrabScheduler().RemoveStep(before);
	m_oRun.GrabScene().GrabScheduler().RemoveStep(after);
}

// The mended fault: a block in step mode unloaded or destroyed while entered
// left its step in the scene's scheduler, pointing at the block.
TEST_F(CinePadVibration, NoStepOutlivesItsBlock)
{
	constexpr int c_iPriority = -100;
	// Four seconds keep the block entered after the single half-second step, so the deletion below
	// hits it in mid-run.
	oCInputPadVibrationCineBloc& first = AddRumble(0.f, 4.f);
	first.SetSceneSchedulePriority(c_iPriority);
	Enter();
	m_pCine->Sc_PlayCinematic();
	m_oRun.Step(0.5f);
	ASSERT_TRUE(HasStepAt(c_iPriority));
	oDelete(&first); // leaves its cinematic
	EXPECT_FALSE(HasStepAt(c_iPriority));
	m_oRun.Steps(2, 0.5f); // a dangling step would run on freed memory here

	oCInputPadVibrationCineBloc& second = AddRumble(0.f, 4.f);
	second.SetSceneSchedulePriority(c_iPriority);
	// The cinematic is already running when the second block is added. Restarting it makes the
	// half-second step fall inside that block, which the two assertions confirm before the unload.
	m_pCine->Sc_StopCinematic();
	m_pCine->Sc_PlayCinematic();
	m_oRun.Step(0.5f);
	ASSERT_TRUE(second.IsEntered());
	ASSERT_TRUE(HasStepAt(c_iPriority));
	// Here the block object survives and only its data is unloaded, so its destructor cannot be
	// what removes the step and stills the pad.
	Cine().UnloadBlocsData();
	EXPECT_FALSE(HasStepAt(c_iPriority));
	EXPECT_EQ(PadVibration(), 0.f);
	// Balances the unload, so the fixture is torn down with its blocks loaded again.
	Cine().LoadBlocsData();
}
