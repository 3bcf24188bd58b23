// Event references: resolving through their bank set, data-driven parameters
// kept in step with the event, what new instances get (volume, parameters,
// the module's global parameters, pitch and radius overrides), names, game
// checks, copies and debug drawing.

#include "FModEventsFixture.h"

#include "Math/Geometry/oImRenderer.h"
#include "Support/TestSerialization.h"

using namespace oFModTest;

// Writes one bank set with four events to disk and keeps it loaded for the whole test, so a test
// only has to bind references to it by seed. The seeds are the contract between SetUp and the
// tests: 20 has three parameters, 21 is the 3D event with distances and a length, 22 is the plain
// 2D one and 23 has the long path.
class FModEvent : public oCFModEventsFixture
{
protected:
	void SetUp() override
	{
		oCFModEventsFixture::SetUp();
		oSBankDef bank = Buses({"bus:/sfx"});
		bank.m_aEvents = {
			Event("event:/Car/Engine", 20, {"speed", "rpm", "load"}),
			Event("event:/Car/Horn", 21, {}, true),
			Event("event:/Car/Door", 22, {}, false),
			Event(("event:/Car/" + std::string(200, 'w')).c_str(), 23),
		};
		// The horn tests read these back: the radius as 2 and 40, the length of 1250 ms as 1.25 s,
		// and the debug drawing as two circles with those radii.
		bank.m_aEvents[1].m_fMin = 2.0f;
		bank.m_aEvents[1].m_fMax = 40.0f;
		bank.m_aEvents[1].m_uLengthMs = 1250;
		WriteBank("Banks/Car.bank", bank);
		// WriteBank paths start below Sounds while Write paths start above it. B= is read from the
		// bank set's own folder, so it finds the bank just written.
		Write("Sounds/Car.bankset", "[BANKSET]\nB=Banks/Car.bank\n");
		Open();
		m_pSet = Project("Car.bankset");
		// A fatal failure in SetUp keeps Google Test from running the test body, so no test works
		// on a set without its banks.
		ASSERT_TRUE(m_pSet->IsReallyLoaded());
	}
	void TearDown() override
	{
		// As a member, the handle would otherwise live until the fixture object is destroyed,
		// which is after the base TearDown.
		m_pSet.Clear();
		oCFModEventsFixture::TearDown();
	}
	// Takes either kind of reference, code-driven or data-driven. The project and the id are set
	// first because Initialize is what resolves them and enters the reference in the set's bound
	// count. A seed the bank doesn't have, such as 250, leaves the reference bound but unresolved.
	template <class T>
	void Bind(T& event, uint8_t seed)
	{
		event.SetProject(Ref("Car.bankset"));
		event.SetEventId(UniqueIdOf(seed));
		event.Initialize();
	}
	// Reads from the instance, not from the reference that made it. The result starts at -1, a
	// value no test sets, so a read that writes nothing can't pass for a stored one.
	static float Parameter(oCFModEventInstance const& instance, char const* name)
	{
		float value = -1.0f;
		instance.GetInstance()->GetParameter(name, value);
		return value;
	}
	// The tests also ask this set for GetBoundEventsCount, to see references bind and unbind.
	oCTResourcePtr<oCFModEventProject> m_pSet;
};

TEST_F(FModEvent, ParametersFollowTheEventsOwn)
{
	// m_aStored is what the reference holds before Initialize, m_aAfter what it must hold
	// afterwards. Both are ordered, since they are compared as whole lists.
	struct oSCase
	{
		char const* m_pWhy;
		std::vector<std::pair<char const*, float>> m_aStored;
		uint8_t m_uSeed;
		std::vector<std::pair<char const*, float>> m_aAfter;
	};
	// The first row, traced: event 20 has speed, rpm and load. speed and load match by name and
	// keep 0.5 and 0.75, gear matches nothing and is dropped, and rpm is missing, so it is added
	// at 0. Kept entries stay in their stored order, which is why rpm ends up last although the
	// event lists it second.
	std::vector<oSCase> const cases = {
		{"a renamed parameter: the old entry goes, the new one is appended at 0", {{"speed", 0.5f}, {"gear", 0.25f}, {"load", 0.75f}}, 20,
			{{"speed", 0.5f}, {"load", 0.75f}, {"rpm", 0.0f}}},
		{"nothing stored: every parameter at 0, in the event's order", {}, 20, {{"speed", 0.0f}, {"rpm", 0.0f}, {"load", 0.0f}}},
		{"an event without parameters keeps none", {{"speed", 0.5f}}, 22, {}},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_pWhy);
		oCFModDataDrivenEvent event;
		// The list is filled before Bind, because Initialize is the step that brings it in line
		// with the event.
		for (auto const& p : c.m_aStored)
			event.m_vParameters.Add() = oCFModDataDrivenEventParameter(oCTStr<char>(p.first), p.second);
		Bind(event, c.m_uSeed);
		ASSERT_TRUE(event.IsResolved());
		// Copied into plain pairs so that one comparison covers names, values, order and count.
		std::vector<std::pair<std::string, float>> after;
		for (oCFModDataDrivenEventParameter const& p : event.m_vParameters)
		{
			after.push_back({p.m_sName.GetPtr(), p.m_fValue});
			// A kept entry needs its link to the event's description just as a new one does; a
			// matching name and value alone would not show that.
			EXPECT_EQ(p.m_oFMod.m_pDescription, event.GetDescription());
			EXPECT_TRUE(p.m_oFMod.GetFModName() == p.m_sName);
		}
		std::vector<std::pair<std::string, float>> expected;
		for (auto const& p : c.m_aAfter)
			expected.push_back({p.first, p.second});
		EXPECT_EQ(after, expected);
		event.Terminate();
	}
}

// Follows values from the reference into an instance. The reference's own parameters are applied
// first and the module's global ones after them, so load ends at 0.875 and not at the 0.5 stored
// here. After that the instance is driven directly, then through a code-driven parameter.
TEST_F(FModEvent, NewInstancesGetVolumeParametersAndGlobalParameters)
{
	oCFModDataDrivenEvent engine;
	engine.m_fVolume = 0.5f;
	Bind(engine, 20);
	// These entries exist only because Bind filled the list from the event; nothing was stored
	// beforehand.
	engine.FindParameter(oCTStrLiteral<char>("speed"))->m_fValue = 0.25f;
	engine.FindParameter(oCTStrLiteral<char>("load"))->m_fValue = 0.5f;
	m_oModule.GrabGlobalEventParams().SetParam(oCTStrLiteral<char>("load"), 0.875f);
	// The event has no weather, so this global has to be passed over without making Get2dInstance
	// fail.
	m_oModule.GrabGlobalEventParams().SetParam(oCTStrLiteral<char>("weather"), 1.0f);
	oCFModEvent2dInstance instance;
	ASSERT_TRUE(engine.Get2dInstance(instance));
	EXPECT_EQ(Parameter(instance, "speed"), 0.25f);
	EXPECT_EQ(Parameter(instance, "rpm"), 0.0f);
	EXPECT_EQ(Parameter(instance, "load"), 0.875f) << "the module's global parameters come last";
	EXPECT_TRUE(instance.TryApplyParameter(oCTStrLiteral<char>("rpm"), 0.625f));
	EXPECT_FALSE(instance.TryApplyParameter(oCTStrLiteral<char>("weather"), 0.5f)) << "the event has no such parameter";
	EXPECT_EQ(Parameter(instance, "rpm"), 0.625f);
	instance.Start();
	// Of these 50 ms only the stretch from 20 ms on is measured, which leaves the start of the
	// sound out.
	std::vector<float> const out = Run(0.05);
	// A 0.5 sine at volume 0.5: RMS 0.177.
	EXPECT_NEAR(Rms(out, Frames(0.02), Frames(0.05)), 0.25 / std::sqrt(2.0), 0.01);

	oCTVector<oCFModEventParameter> all;
	instance.GetAllParameters(all);
	ASSERT_EQ(all.GetLength(), 3u);
	EXPECT_TRUE(all[2].GetFModName() == oCTStrLiteral<char>("load"));
	// Asked for in the opposite order to the event's, so rpm in found[0] shows that the results
	// follow the request.
	oCTString<char> const names[] = {oCTString<char>("rpm"), oCTString<char>("speed")};
	oCFModEventParameter found[2];
	EXPECT_TRUE(instance.FindParameters(oCTBuffer<oCTString<char> const>(names), found));
	EXPECT_TRUE(found[0].GetFModName() == oCTStrLiteral<char>("rpm"));
	float min = -1.0f, max = -1.0f;
	EXPECT_TRUE(found[1].GetFModRange(min, max));
	EXPECT_EQ(max, 1.0f);
	// The middle of the range 0 to 1: (0 + 1) / 2 = 0.5.
	EXPECT_EQ(found[1].GetFModRangeMedian(), 0.5f);
	// One unknown name fails the whole request, even though rpm exists.
	oCTString<char> const missing[] = {oCTString<char>("rpm"), oCTString<char>("gear")};
	EXPECT_FALSE(instance.FindParameters(oCTBuffer<oCTString<char> const>(missing), found));

	// A code-driven parameter drives one instance.
	oCFModCodeDrivenEventParameterInstance speed;
	EXPECT_FALSE(speed.Initialize(instance, oCTStrLiteral<char>("gear")));
	ASSERT_TRUE(speed.Initialize(instance, oCTStrLiteral<char>("speed")));
	EXPECT_EQ(speed.m_oRange, oCFloatInterval(0.0f, 1.0f));
	EXPECT_TRUE(speed.TryApplyValue(0.75f));
	EXPECT_EQ(Parameter(instance, "speed"), 0.75f);
	// Terminating cuts the link, so the next TryApplyValue is refused instead of reaching the
	// instance.
	EXPECT_TRUE(speed.TryTerminate());
	EXPECT_FALSE(speed.TryApplyValue(0.5f));
	instance.TryStop(true);
	engine.Terminate();
}

// The 2D door shows the lower limit on the pitch, and that a radius override doesn't reach a 2D
// instance. The 3D horn shows the override replacing the event's own distances.
TEST_F(FModEvent, PitchAndRadiusOverrides)
{
	// The pitch is drawn within the interval and never below 0.01.
	oCFModCodeDrivenEvent door;
	door._SetOverridePitch(true, oCFloatInterval(-1.0f, 1.0f));
	door._SetOverrideRadius(true, oCFloatInterval(5.0f, 50.0f));
	Bind(door, 22);
	// A fixed seed gives the same 200 draws on each run, so the limits on the count below don't
	// fail by chance.
	g_oFModDataDrivenEventRandom.SetSeed(1);
	int floor = 0;
	for (int i = 0; i < 200; ++i)
	{
		oCFModEvent2dInstance instance;
		ASSERT_TRUE(door.Get2dInstance(instance));
		float const pitch = instance.GetInstance()->GetPitch();
		EXPECT_GE(pitch, 0.01f);
		EXPECT_LE(pitch, 1.0f);
		// Exact comparison works because a limited draw is the constant 0.01f itself. With an even
		// spread, draws from -1 up to 0.01 cover 1.01 of a width of 2, so about 101 of 200 land
		// here, well inside the limits of 50 and 150.
		floor += pitch == 0.01f;
		// A 2D event takes no distances: the event's own stay.
		EXPECT_EQ(instance.GetInstance()->GetProperty(oEAudioEventProperty::MinDistance), 1.0f);
		EXPECT_EQ(instance.GetInstance()->GetProperty(oEAudioEventProperty::MaxDistance), 20.0f);
	}
	EXPECT_GT(floor, 50) << "about half the draws are at or below zero";
	EXPECT_LT(floor, 150);
	EXPECT_EQ(door.GetRadiusMin(), 5.0f) << "the override is the radius, also for a 2D event";

	oCFModCodeDrivenEvent horn;
	// An interval of a single point leaves the draw one outcome, so the pitch can be compared
	// exactly.
	horn._SetOverridePitch(true, oCFloatInterval(2.0f, 2.0f));
	Bind(horn, 21);
	oCFModEvent3dInstance loud;
	ASSERT_TRUE(horn.Get3dInstance(loud));
	EXPECT_EQ(loud.GetInstance()->GetPitch(), 2.0f);
	EXPECT_EQ(horn.GetRadiusMin(), 2.0f) << "no override: a 3D event's own distances";
	EXPECT_EQ(horn.GetRadiusMax(), 40.0f);
	EXPECT_FLOAT_EQ(horn.GetInformativeDuration(), 1.25f);
	EXPECT_TRUE(horn.IsFMod3d());
	EXPECT_FALSE(horn.IsFMod2d());
	// The override is changed while the reference is unbound. The instance made after the new
	// Initialize then has 5 and 50 where the event itself says 2 and 40.
	horn.Terminate();
	horn._SetOverrideRadius(true, oCFloatInterval(5.0f, 50.0f));
	horn.Initialize();
	oCFModEvent3dInstance near;
	ASSERT_TRUE(horn.Get3dInstance(near));
	EXPECT_EQ(near.GetInstance()->GetProperty(oEAudioEventProperty::MinDistance), 5.0f);
	EXPECT_EQ(near.GetInstance()->GetProperty(oEAudioEventProperty::MaxDistance), 50.0f);
	horn.Terminate();
	door.Terminate();
}

TEST_F(FModEvent, NamesIdsAndGameChecks)
{
	oCFModCodeDrivenEvent horn;
	Bind(horn, 21);
	oCTString<char> name;
	horn.GetEventFullName(name);
	// The name comes without its prefix: event:/Car/Horn is reported as Car/Horn.
	EXPECT_EQ(std::string(name.GetPtr()), "Car/Horn");
	EXPECT_TRUE(horn.GameCheck());

	// A bank set that is not there: the id in braces.
	oCFModCodeDrivenEvent lost;
	lost.SetProject(Ref("Nothing.bankset"));
	lost.SetEventId(oCUniqueId(0x12345678u, 0x9ABCDEF0u, 0x0u, 0x1u));
	// Whatever is written to the error output while the set is missing is captured and dropped;
	// this test makes no claim about it.
	testing::internal::CaptureStderr();
	lost.Initialize();
	testing::internal::GetCapturedStderr();
	name.Clear();
	lost.GetEventFullName(name);
	// The four words of the id in GUID layout: 12345678 as it stands, 9ABCDEF0 as its low half
	// def0 and then its high half 9abc, and the last two byte by byte with the low byte first, so
	// 0x1 becomes 01000000.
	EXPECT_EQ(std::string(name.GetPtr()), "ID-{12345678-def0-9abc-0000-000001000000} (Project not loaded)");
	EXPECT_FALSE(lost.IsResolved());
	oCFModEvent2dInstance none;
	EXPECT_FALSE(lost.TryStart2dInstance(none));
	EXPECT_FALSE(none.HasInstance());
	testing::internal::CaptureStderr();
	EXPECT_FALSE(lost.GameCheck());
	testing::internal::GetCapturedStderr();
	lost.Terminate();

	// An unknown id in a loaded set; then a name gives the id.
	oCFModCodeDrivenEvent named;
	Bind(named, 250);
	EXPECT_FALSE(named.IsResolved());
	EXPECT_FALSE(named.GameCheck());
	// The reference is already bound, so naming it sets the id and resolves it in one step, with
	// no second Initialize.
	named.SetEventGuidUsingFullName(oCTStrLiteral<char>("event:/Car/Door"));
	EXPECT_TRUE(named.GetEventId() == UniqueIdOf(22));
	EXPECT_TRUE(named.IsResolved());
	EXPECT_TRUE(named.GameCheck());
	// A name the set doesn't know empties the id. Keeping the old one would leave the reference
	// pointing at the door.
	named.SetEventGuidUsingFullName(oCTStrLiteral<char>("Car/Nothing"));
	EXPECT_TRUE(named.IsEmpty());
	EXPECT_FALSE(named.IsResolved());
	named.Terminate();

	oCFModCodeDrivenEvent free;
	EXPECT_TRUE(free.GameCheck()) << "no bank set: nothing to check";
	horn.Terminate();

	// A long path comes back whole.
	oCFModCodeDrivenEvent wordy;
	Bind(wordy, 23);
	name.Clear();
	wordy.GetEventFullName(name);
	// Car/ and 200 letters make 204 characters, all of them compared, so a cut at any length would
	// show.
	EXPECT_EQ(std::string(name.GetPtr()), "Car/" + std::string(200, 'w'));
	wordy.Terminate();
}

TEST_F(FModEvent, AReferenceStoredBeforeIdsResolvesOnceNamed)
{
	// Version 3, typed: the bank set, the name, the legacy flag, the
	// overrides and the unused vector; no id.
	std::string const file = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=3\n*Class0=oISerializable[1941868](1.0)\n"
							 "*Class1=oCFModEvent[8810](1.0)<[1941868]\n*Class2=oCFModCodeDrivenEvent[8857](1.0)<[8810]\n*Objects=0\nObject=C2\n{\n"
							 "u|Version=3\ns|(null)=Sounds\ns|(null)=Car.bankset\ns|EventName=Car/Door\nb|(null)=0\nb|(null)=0\nb|(null)=0\n"
							 "f|(null)=-1\nf|(null)=1\nf|(null)=0\nf|(null)=0\nf|(null)=0\nf|(null)=0\nf|(null)=0\n}\n";
	oCFModCodeDrivenEvent door;
	ASSERT_TRUE(oTestLoadObject(door, file, false));
	door.Initialize();
	EXPECT_TRUE(door.IsEmpty());
	EXPECT_FALSE(door.IsResolved()) << "a stored name alone resolves nothing";
	// Being bound and being resolved are separate: the set counts this reference although it names
	// no event yet, and the naming below resolves it without another Initialize.
	EXPECT_EQ(m_pSet->GetBoundEventsCount(), 1u);
	door.SetEventGuidUsingFullName(door.GetEventName());
	EXPECT_TRUE(door.GetEventId() == UniqueIdOf(22));
	EXPECT_TRUE(door.IsResolved());
	oCFModEvent2dInstance instance;
	EXPECT_TRUE(door.TryStart2dInstance(instance));
	instance.TryStop(true);
	door.Terminate();
}

TEST_F(FModEvent, CopiesAndAssignments)
{
	oCFModDataDrivenEvent engine;
	engine.m_fVolume = 0.75f;
	engine._SetOverridePitch(true, oCFloatInterval(0.5f, 1.5f));
	Bind(engine, 20);
	// The copy takes the settings, the parameter list and the id but not the binding, so the set's
	// count stays at 1.
	oCFModDataDrivenEvent copy(engine);
	EXPECT_FALSE(copy.IsInitialized()) << "a copy is not bound";
	EXPECT_FALSE(copy.IsResolved());
	EXPECT_TRUE(copy.GetEventId() == engine.GetEventId());
	EXPECT_EQ(copy.m_fVolume, 0.75f);
	EXPECT_EQ(copy.m_vParameters.GetLength(), 3u);
	EXPECT_TRUE(copy.GetOverridePitch());
	EXPECT_EQ(m_pSet->GetBoundEventsCount(), 1u);

	// Assigning to a bound reference binds it again to what it now names.
	oCFModDataDrivenEvent horn;
	Bind(horn, 21);
	EXPECT_EQ(m_pSet->GetBoundEventsCount(), 2u);
	// horn was bound to a 3D event and now names the 2D engine. The count stays at 2, so the old
	// binding was replaced and no second one added.
	horn = engine;
	EXPECT_TRUE(horn.IsInitialized());
	EXPECT_TRUE(horn.IsResolved());
	EXPECT_TRUE(horn.IsFMod2d());
	EXPECT_EQ(horn.m_fVolume, 0.75f);
	EXPECT_EQ(m_pSet->GetBoundEventsCount(), 2u);
	horn.Terminate();
	engine.Terminate();
	EXPECT_EQ(m_pSet->GetBoundEventsCount(), 0u);
	{
		oCFModCodeDrivenEvent scoped;
		Bind(scoped, 21);
		EXPECT_EQ(m_pSet->GetBoundEventsCount(), 1u);
	}
	EXPECT_EQ(m_pSet->GetBoundEventsCount(), 0u) << "destroying a bound reference unbinds it";
}

namespace
{
	// A renderer that draws nothing and notes the radius and colour of each circle asked for; the
	// position is not recorded. The lists are mutable because the method it overrides is const.
	class oCCircleRecorder : public oCNullImRenderer
	{
	public:
		void DrawSphereCircle(oCVec3 const&, float radius, oCImDrawOpt const& options) const override
		{
			m_afRadii.push_back(radius);
			m_aColours.push_back(options.m_oColor);
		}
		mutable std::vector<float> m_afRadii;
		mutable std::vector<oCColor> m_aColours;
	};
}

TEST_F(FModEvent, DebugDrawCirclesA3dEventsDistances)
{
	oCFModCodeDrivenEvent horn, door;
	Bind(horn, 21);
	Bind(door, 22);
	oCCircleRecorder recorder;
	oCDebugDrawInfo info;
	info.m_oColor = oColors::Orange;
	door.DebugDraw(oCVec3(0.0f, 0.0f, 0.0f), recorder, info);
	EXPECT_TRUE(recorder.m_afRadii.empty()) << "nothing for a 2D event";
	horn.DebugDraw(oCVec3(1.0f, 2.0f, 3.0f), recorder, info);
	// One circle per distance, the smaller first. Comparing the whole list also shows that nothing
	// else was drawn.
	EXPECT_EQ(recorder.m_afRadii, (std::vector<float>{2.0f, 40.0f}));
	ASSERT_EQ(recorder.m_aColours.size(), 2u);
	EXPECT_TRUE(recorder.m_aColours[0] == oColors::Orange);
	horn.Terminate();
	door.Terminate();
}
