// Smooth values and value animations: following a target at a speed, per
// channel for colours; playing a curve looping or once, random starts,
// offsets, durations that are not positive, wrapping of huge times, the old
// class name and settings of every minor.
#include <gtest/gtest.h>

#include <cmath>

#include "GameEntity/Logic/oEntityCpntValueAnims.h"
#include "LogicTestTypes.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{

	// The cast is unchecked, so the entity must come from a template whose entry named "Anim"
	// holds value animation settings.
	oCEntityCpntValueAnim& oAnim(oCEntity& e) { return *static_cast<oCEntityCpntValueAnim*>(oLogicCpnt(e, "Anim")); }
} // namespace

TEST(LogicValueAnims, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCEntityCpntSmoothValueSettings", 276095024, "oIEntityCpntSettings", 1, 1, false},
		{"oCEntityCpntSmoothValue", 276095210, "oIEntityCpnt", 1, 0, false},
		{"oCEntityCpntValueAnimSettings", 290011506, "oIEntityCpntSettings", 1, 6, false},
		{"oCEntityCpntValueAnim", 290011507, "oIEntityCpnt", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	oCEntityCpntValueAnimSettings anim;
	EXPECT_TRUE(anim.IsActivateOnStart());
	EXPECT_FALSE(anim.IsAutoDeactivate());
	EXPECT_TRUE(anim.m_bLoop);
	// PlaysItsCurve and StartsAndDurations never set a duration except to try bad ones, so their
	// stop at 2 and their wrap of 2.3 to 0.3 rest on this default.
	EXPECT_EQ(anim.m_oDuration.GetDefaultValue().GetFloat(), 2.f);
	EXPECT_EQ(anim.m_oCurve.EvalAtLinear(0.25f).m_fY, 0.25f) << "the linear preset";
	EXPECT_EQ(anim.m_oColorRamp.EvalAt(0.5f).m_fR, 0.5f) << "white to black";
	EXPECT_TRUE(_oCEntityCpntValueAnim_Float(anim));
	EXPECT_FALSE(_oCEntityCpntValueAnim_Color(anim));
	oCEntityCpntSmoothValueSettings smooth;
	EXPECT_EQ(smooth.m_oStartValue.GetDefaultValue().GetFloat(), 0.f);
	EXPECT_EQ(smooth.m_oTargetValue.GetDefaultValue().GetFloat(), 1.f);
	smooth.m_eValueKind = oCEntityValueUnion::Color;
	// The kind was assigned directly, so the defaults still have to be retyped before a colour is
	// read from them. The target then goes from the float 1 to black.
	smooth._SetValueType();
	EXPECT_EQ(smooth.m_oTargetValue.GetDefaultValue().GetColor().m_fR, 0.f) << "black";
}

// 0 toward 1 at speed 1, in post-updates of 0.25 s: 0.5 after 0.5 s, then
// exactly 1; a new target counts at the next post-update.
TEST(LogicValueAnims, SmoothValueFollowsItsTarget)
{
	oSTestTemplate t;
	t.Add("Goal");
	auto& smooth = oAddLogicEntry<oCEntityCpntSmoothValueSettings>(t, "Smooth");
	// Until "Goal" publishes, the default set on the next line stands in for it, so the first
	// three frames head for 1.
	smooth.m_oTargetValue.SetCpntAndSignal("Goal", c_iLogicFloat);
	smooth.m_oTargetValue.GrabDefaultValue().SetValue(1.f);
	oSEntityWorld world;
	oCEntity& e = world.Spawn(t.Register());
	oIEntityCpnt& cpnt = *oLogicCpnt(e, "Smooth");
	// Both spies connect before the activation because it sends the start value, and a "not
	// reached" with it, straight away.
	oCLogicValueSpy value(cpnt, oCEntityCpntSmoothValue::c_iValueSignalId);
	oCLogicValueSpy reached(cpnt, oCEntityCpntSmoothValue::c_iReachedSignalId);
	oIEntityCpnt::SafeActivate(&cpnt);
	world.Frame(0.25f);
	world.Frame(0.25f);
	EXPECT_EQ(value.Text(), "0 0.25 0.5") << "the start at once, then each post-update";
	EXPECT_EQ(reached.Text(), "false false false");
	// At speed 1 this frame could cover 0.75, but only 0.5 is left. Ending on 1 and not on 1.25
	// shows that a step is cut to the remaining distance.
	world.Frame(0.75f);
	EXPECT_EQ(value.Text(), "0 0.25 0.5 1") << "lands exactly on the target";
	EXPECT_EQ(reached.Text(), "false false false true");
	// The new target lies below the current value, so the next frame also checks movement
	// downwards: 1 - 0.25 = 0.75.
	oTestCpnt(e, "Goal")->Publish(oCEntityValueUnion(0.5f));
	EXPECT_EQ(value.Text(), "0 0.25 0.5 1") << "read at the next post-update";
	world.Frame(0.25f);
	EXPECT_EQ(value.Text(), "0 0.25 0.5 1 0.75");
	oIEntityCpnt::SafeDeactivate(&cpnt);
	world.Frame(0.25f);
	EXPECT_EQ(value.Text(), "0 0.25 0.5 1 0.75") << "inactive: no update";
	oIEntityCpnt::SafeActivate(&cpnt);
	EXPECT_EQ(value.Text(), "0 0.25 0.5 1 0.75 0") << "each activation starts over";
}

// Colours move per channel at the same speed, each landing on its own.
TEST(LogicValueAnims, SmoothColour)
{
	oSTestTemplate t;
	auto& smooth = oAddLogicEntry<oCEntityCpntSmoothValueSettings>(t, "Smooth");
	smooth.m_eValueKind = oCEntityValueUnion::Color;
	smooth.m_oStartValue.GrabDefaultValue().SetValue(oCColor(0.f, 1.f, 0.5f, 1.f));
	smooth.m_oTargetValue.GrabDefaultValue().SetValue(oCColor(1.f, 0.f, 0.75f, 1.f));
	// A frame of 1 s moves each channel by at most 0.5. Red goes 0, 0.5, 1 and green 1, 0.5, 0,
	// while blue has only 0.25 to go and stops at 0.75 in the first frame. The reached signal
	// stays false after that frame, since it waits for the slowest channel.
	smooth.m_fSpeed = 0.5f;
	oSEntityWorld world;
	oCEntity& e = world.Spawn(t.Register());
	oIEntityCpnt& cpnt = *oLogicCpnt(e, "Smooth");
	oCLogicValueSpy value(cpnt, oCEntityCpntSmoothValue::c_iValueSignalId);
	oCLogicValueSpy reached(cpnt, oCEntityCpntSmoothValue::c_iReachedSignalId);
	oIEntityCpnt::SafeActivate(&cpnt);
	world.Frame(1.f);
	world.Frame(1.f);
	EXPECT_EQ(value.Text(), "rgba(0, 1, 0.5, 1) rgba(0.5, 0.5, 0.75, 1) rgba(1, 0, 0.75, 1)");
	EXPECT_EQ(reached.Text(), "false false true");
}

// D = 2, speed 1, start 0, in pre-updates of 0.5 s.
TEST(LogicValueAnims, PlaysItsCurve)
{
	for (bool loop : {true, false})
	{
		SCOPED_TRACE(loop ? "looping" : "once");
		oSTestTemplate t;
		t.Add("End").m_bPulse = true;
		// The last argument keeps the animation off at spawn, so the spies can connect first and
		// the leading 0 they record is the one sent by the activation.
		auto& anim = oAddLogicEntry<oCEntityCpntValueAnimSettings>(t, "Anim", false);
		anim.m_bLoop = loop;
		anim.m_oEndTarget.SetCpntName("End");
		anim.m_oScale.GrabDefaultValue().SetValue(10.f);
		oSEntityWorld world;
		oCEntity& e = world.Spawn(t.Register());
		oCLogicValueSpy time(oAnim(e), oCEntityCpntValueAnim::c_iTimeSignalId);
		oCLogicValueSpy value(oAnim(e), oCEntityCpntValueAnim::c_iFirstValueSignalId);
		oIEntityCpnt::SafeActivate(&oAnim(e));
		// Clearing here drops what the spawn and the activation traced, so the switches checked
		// below come from the frames alone.
		oSEntityTrace::Clear();
		// Five frames make 2.5 s of play against a duration of 2. Looping, the fourth frame wraps
		// 2 to 0 and the fifth gives 0.5. Played once, the fourth frame ends the animation and the
		// fifth adds nothing.
		for (int i = 0; i < 5; ++i)
			world.Frame(0.5f);
		if (loop)
		{
			EXPECT_EQ(time.Text(), "0 0.5 1 1.5 0 0.5") << "0.5 after 2.5 s";
			// The curve is read at time / duration: 1.5 / 2 = 0.75 on the linear preset, times 10,
			// is 7.5. The wrap turns 2 into 0, so the curve's end value of 10 is not sent when
			// looping.
			EXPECT_EQ(value.Text(), "0 2.5 5 7.5 0 2.5") << "the curve times the scale";
			EXPECT_TRUE(oAnim(e).IsActivated());
		}
		else
		{
			EXPECT_EQ(time.Text(), "0 0.5 1 1.5 2") << "stops at 2";
			// Without looping the time stays at the duration itself, so the last value is the
			// curve's end, 1 times 10.
			EXPECT_EQ(value.Text(), "0 2.5 5 7.5 10");
			EXPECT_FALSE(oAnim(e).IsActivated());
			EXPECT_EQ(oLogicSwitches(), "End* End~");
		}
	}
}

// Link publishes the start time's value; a changed start time jumps; with
// a random start the start time is ignored; a duration that is not
// positive publishes nothing and deactivates.
TEST(LogicValueAnims, StartsAndDurations)
{
	// "Anim" starts at the time "Start" publishes (1 by default), offset 0.5.
	struct oSAnimTemplate
	{
		// Must be declared before m_oAnim, whose initializer adds an entry to it.
		oSTestTemplate m_oTemplate;
		// The constructor adds "Start" after this reference is taken, so the tests count on an
		// entry staying where it is when others are added.
		oCEntityCpntValueAnimSettings& m_oAnim = oAddLogicEntry<oCEntityCpntValueAnimSettings>(m_oTemplate, "Anim", false);
		oSAnimTemplate()
		{
			m_oTemplate.Add("Start");
			m_oAnim.m_oStartTime.SetCpntAndSignal("Start", c_iLogicFloat);
			m_oAnim.m_oStartTime.GrabDefaultValue().SetValue(1.f);
			m_oAnim.m_oOffset.GrabDefaultValue().SetValue(0.5f);
		}
	};
	{
		oSAnimTemplate t;
		oSEntityWorld world;
		oCEntity& e = world.Spawn(t.m_oTemplate.Register());
		// "Start" has published nothing yet, so its default of 1 is used. The animation is also
		// still inactive, so the time is set without an activation.
		EXPECT_EQ(oAnim(e).GetCurrentTime(), 1.f) << "the start time, at link";
		oCLogicValueSpy offset(oAnim(e), oCEntityCpntValueAnim::c_iFirstOffsetValueSignalId);
		oTestCpnt(e, "Start")->Publish(oCEntityValueUnion(1.8f));
		EXPECT_EQ(oAnim(e).GetCurrentTime(), 1.8f) << "a new start time jumps there";
		// 1.8 + 0.5 = 2.3, which wraps past the duration of 2 to 0.3. The sum is not exact in
		// floats, hence the tolerance. The offset value is the curve at 0.3 / 2 = 0.15.
		EXPECT_NEAR(oAnim(e).GetOffsetTime(), 0.3f, 1e-6f) << "offset 0.5 at 1.8 wraps to 0.3";
		EXPECT_EQ(offset.Text(), "0.15");
	}
	{
		oSAnimTemplate t;
		t.m_oAnim.m_bRandomStart = true;
		// The draw is set up before the world exists, so it is ready whether the random start is
		// taken at link or at activation.
		oCLogicRandDraws const draws({250});
		oSEntityWorld world;
		oCEntity& e = world.Spawn(t.m_oTemplate.Register());
		oIEntityCpnt::SafeActivate(&oAnim(e));
		EXPECT_EQ(oAnim(e).GetCurrentTime(), 0.5f) << "(250 mod 1000) * 0.001 * 2";
		oTestCpnt(e, "Start")->Publish(oCEntityValueUnion(1.9f));
		EXPECT_EQ(oAnim(e).GetCurrentTime(), 0.5f) << "the start time is ignored, also when it changes";
	}
	// NaN is in the list because it compares false with everything: a test for "duration <= 0"
	// would let it through, while "not greater than 0" catches it.
	for (float duration : {0.f, -2.f, std::nanf("")})
	{
		SCOPED_TRACE(duration);
		oSAnimTemplate t;
		t.m_oAnim.m_oDuration.GrabDefaultValue().SetValue(duration);
		oSEntityWorld world;
		oCEntity& e = world.Spawn(t.m_oTemplate.Register());
		// The spy connects after the spawn, so the empty text below speaks for the activation and
		// not for what link does.
		oCLogicValueSpy time(oAnim(e), oCEntityCpntValueAnim::c_iTimeSignalId);
		oIEntityCpnt::SafeActivate(&oAnim(e));
		// No frame has run, so the animation switches itself off within the activation call.
		EXPECT_FALSE(oAnim(e).IsActivated());
		EXPECT_EQ(time.Text(), "");
	}
}

// Wrapping takes one step whatever the time and duration; a time that is
// not a number deactivates.
TEST(LogicValueAnims, WrapsAnyTimeAtOnce)
{
	oSTestTemplate t;
	auto& anim = oAddLogicEntry<oCEntityCpntValueAnimSettings>(t, "Anim", true);
	// The time set below is about 3e15 durations long. Neighbouring floats near 3e9 are 256 apart,
	// so subtracting 1e-6 again and again would leave the time unchanged and never end.
	anim.m_oDuration.GrabDefaultValue().SetValue(1e-6f);
	oSEntityWorld world;
	oCEntity& e = world.Spawn(t.Register());
	oAnim(e).SetCurrentTime(3.0e9f);
	// The wrapped time lies in a half-open range: 0 is allowed, the duration itself is not.
	EXPECT_LT(oAnim(e).GetCurrentTime(), 1e-6f);
	EXPECT_GE(oAnim(e).GetCurrentTime(), 0.f);
	EXPECT_TRUE(oAnim(e).IsActivated());
	oAnim(e).SetCurrentTime(std::nanf(""));
	EXPECT_FALSE(oAnim(e).IsActivated());
}

// Files naming the old class load as smooth values; settings of every
// minor of the value animation keep the constructor's values for the
// fields they predate.
TEST(LogicValueAnims, StoredForms)
{
	oCEntityCpntSmoothValueSettings smooth;
	ASSERT_TRUE(oTestLoadObject(smooth, oTestReadFile(TARN_TEST_DATA "/Logic/SmoothFloat.oldname.ot"), false));
	// Speed 2 and target 4 both differ from the constructor's 1, so they can only have come from
	// the file.
	EXPECT_EQ(smooth.m_fSpeed, 2.f);
	EXPECT_EQ(smooth.m_eValueKind, oCEntityValueUnion::Float) << "minor 0: float";
	EXPECT_EQ(smooth.m_oTargetValue.GetDefaultValue().GetFloat(), 4.f);
	struct oSCase
	{
		float m_fSpeed, m_fScale;
		bool m_bEnd;
		oCEntityValueUnion::EType m_eKind;
		float m_fOffset;
	};
	// The row index is the minor, and each row differs from the one before by the field its minor
	// adds: speed at 1, scale at 2, end target at 3, kind at 4, offset at 5. A longer loop below
	// needs a row for each added minor.
	oSCase const cases[] = {
		{1.f, 1.f, false, oCEntityValueUnion::Float, 0.f},
		{2.f, 1.f, false, oCEntityValueUnion::Float, 0.f},
		{2.f, 3.f, false, oCEntityValueUnion::Float, 0.f},
		{2.f, 3.f, true, oCEntityValueUnion::Float, 0.f},
		{2.f, 3.f, true, oCEntityValueUnion::Color, 0.f},
		{2.f, 3.f, true, oCEntityValueUnion::Color, 0.25f},
	};
	for (unsigned minor = 0; minor <= 5; ++minor)
	{
		SCOPED_TRACE(minor);
		oSCase const& c = cases[minor];
		oCEntityCpntValueAnimSettings s;
		ASSERT_TRUE(oTestLoadObject(s, oTestReadFile(std::string(TARN_TEST_DATA) + "/Logic/ValueAnim.minor" + std::to_string(minor) + ".ot"), false));
		EXPECT_EQ(s.m_oDuration.GetDefaultValue().GetFloat(), 4.f);
		EXPECT_FALSE(s.m_bLoop);
		EXPECT_EQ(s.m_oCurve.EvalAtLinear(0.5f).m_fY, 1.f) << "(0, 0) to (1, 2)";
		EXPECT_EQ(s.m_oSpeed.GetDefaultValue().GetFloat(), c.m_fSpeed);
		EXPECT_EQ(s.m_oScale.GetDefaultValue().GetFloat(), c.m_fScale);
		EXPECT_EQ(s.m_oEndTarget.GetHashId().IsEmpty(), !c.m_bEnd);
		EXPECT_EQ(s.m_eValueKind, c.m_eKind);
		EXPECT_EQ(s.m_oOffset.GetDefaultValue().GetFloat(), c.m_fOffset);
		// The ramp is compared only from the minor that brings the colour kind. Green runs from 0
		// to 1 between red and yellow, so it is 0.5 halfway.
		if (minor >= 4)
		{
			EXPECT_EQ(s.m_oColorRamp.EvalAt(0.5f).m_fG, 0.5f) << "red to yellow";
		}
		// Saving, loading and saving again compares all stored fields at once, without a
		// comparison of the settings themselves.
		std::string const saved = oTestSaveObject(s, true);
		oCEntityCpntValueAnimSettings back;
		ASSERT_TRUE(oTestLoadObject(back, saved, true));
		EXPECT_EQ(oTestSaveObject(back, true), saved);
		// A stream that stops 7 bytes early has to fail the load, not yield partly read settings.
		EXPECT_FALSE(oTestLoadObject(back, saved.substr(0, saved.size() - 7), true));
	}
	std::string text = oTestReadFile(TARN_TEST_DATA "/Logic/ValueAnim.minor5.ot");
	size_t const at = text.find("i|m_eValueKind=4");
	// Without this stop, a fixture that no longer holds the text would make replace throw for a
	// position past the end.
	ASSERT_NE(at, std::string::npos);
	text.replace(at, std::strlen("i|m_eValueKind=4"), "i|m_eValueKind=9");
	oCEntityCpntValueAnimSettings bad;
	EXPECT_FALSE(oTestLoadObject(bad, text, false)) << "a kind outside the value union's";
}
