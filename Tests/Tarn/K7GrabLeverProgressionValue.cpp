// The grab-lever progression value over a level of spawners: a gate's
// component that finds the notched lever on another spawner's entity and
// publishes its travel again, found late, found again after a respawn,
// never found (no lever, no spawner), and its stored settings.

#include "World/K7WorldFixture.h"

#include "GameEntity/Logic/oEntityCpntStates.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"
#include "Tarn/FrontEnd/Logic/oK7EntityCpntGrabLeverProgressionValue.h"
#include "Tarn/World/Logic/oK7EntityCpntNotchedLeverController.h"

#include <string>
#include <vector>

namespace
{
	// The travels the gate's component published, in order.
	struct oSTravels
	{
		void On(oCEntityValueUnion const& v) { m_afValues.push_back(v.GetFloat()); }
		std::vector<float> m_afValues;
	};

	// Strictly rising to exactly 1 (each value once).
	bool Rising(std::vector<float> const& values)
	{
		// The scan starts at the second value, so a single value passes this loop. The test is
		// written as a negated greater-than, which rejects an equal neighbour, a repeated publish,
		// as well as a falling one.
		for (size_t i = 1; i < values.size(); ++i)
			if (!(values[i] > values[i - 1]))
				return false;
		// An empty list fails, so a gate that published nothing cannot pass. The comparison with 1
		// is exact: a last value of 0.99 fails.
		return !values.empty() && values.back() == 1.f;
	}

	class K7GrabLeverProgressionValue : public K7WorldFixture
	{
	protected:
		// A lever rising in rise seconds, not spawned at start when asked.
		oCEntitySpawnerGo& AddLever(char const* name, bool atStart, float rise = 0.05f)
		{
			auto* lever = oNew<oCK7EntityCpntNotchedLeverControllerSettings>();
			lever->SetName(oCTStrLiteral<char>("Lever"));
			// Rise and fall share one duration. With the default 0.05 s and the 0.01 s frames used
			// here, a full travel takes five frames of 0.2 each.
			lever->m_oRiseTimeValuePicker.GrabDefaultValue().SetValue(rise);
			lever->m_oFallTimeValuePicker.GrabDefaultValue().SetValue(rise);
			oCEntitySpawnerGo& spawner = AddSpawner(name, {lever});
			spawner.SetSpawnAtStart(atStart);
			return spawner;
		}
		// A gate following the lever's spawner (empty: none), off at start.
		oCEntitySpawnerGo& AddGate(char const* name, char const* lever)
		{
			auto* grab = oNew<oCK7EntityCpntGrabLeverProgressionValueSettings>();
			// An empty name leaves the reference untouched, which is how the unset spawner case is
			// built.
			if (*lever)
				grab->m_oLeverSpawner.SetTargetName(oCTStr<char>(lever));
			return AddSpawner(name, {grab});
		}
		oCK7EntityCpntGrabLeverProgressionValue* Grab(oCEntitySpawnerGo& gate) { return FindOn<oCK7EntityCpntGrabLeverProgressionValue>(gate); }
		// Looked up again on each call, because a respawn makes a new entity with a new
		// controller; a pointer kept across Despawn would be stale.
		static oCK7EntityCpntNotchedLeverController* Lever(oCEntitySpawnerGo& spawner) { return FindOn<oCK7EntityCpntNotchedLeverController>(spawner); }
		void Frames(unsigned n)
		{
			// Steps of 0.01 s: ten frames make 0.1 s, twice the lever's default rise time, so a
			// started travel has ended when they are done.
			for (unsigned i = 0; i < n; ++i)
				Frame(0.01f);
		}
	};
} // namespace

TEST_F(K7GrabLeverProgressionValue, FollowsTheLeverFromItsFirstFrameAndAfterItsRespawn)
{
	oCEntitySpawnerGo& lever = AddLever("Lever", false);
	oCEntitySpawnerGo& gate = AddGate("Gate", "level:Lever");
	AddLevel();
	oCK7EntityCpntGrabLeverProgressionValue* grab = Grab(gate);
	ASSERT_NE(grab, nullptr);
	oSTravels travels;
	// The listener is added before the gate is activated, so even the earliest published value
	// would be recorded.
	grab->GrabValueSignal(oCK7EntityCpntGrabLeverProgressionValue::c_iProgressionSignalId)->Add(&travels, &oSTravels::On);

	oIEntityCpnt::SafeActivate(grab);
	EXPECT_TRUE(grab->IsActivated());
	Frames(3);
	EXPECT_TRUE(grab->IsConnectedToPreUpdate()) << "searching while the lever's entity does not exist";
	EXPECT_EQ(grab->GetLeverController(), nullptr);
	lever.Spawn();
	ASSERT_NE(Lever(lever), nullptr);
	// The search runs in the gate's pre-update, so one frame must pass after the spawn before the
	// lever can be found.
	Frame(0.01f);
	EXPECT_EQ(grab->GetLeverController(), Lever(lever)) << "attached on the first frame it exists";
	EXPECT_FALSE(grab->IsConnectedToPreUpdate());
	// The lever starts only once the gate is attached; its first step is then a change the gate
	// can see.
	oIEntityCpnt::SafeActivate(Lever(lever));
	Frames(10);
	ASSERT_FALSE(travels.m_afValues.empty());
	// One frame of 0.01 s out of a 0.05 s rise gives 0.2. A gate that attached one change late
	// would begin at 0.4.
	EXPECT_NEAR(travels.m_afValues.front(), 0.2f, 0.01f) << "the first change is not missed";
	EXPECT_TRUE(Rising(travels.m_afValues)) << "each change once, up to 1, nothing at rest";

	lever.Despawn();
	// No frame runs between Despawn and these checks, so the gate must let go of the lever and
	// resume its search during the despawn itself.
	EXPECT_EQ(grab->GetLeverController(), nullptr);
	EXPECT_TRUE(grab->IsConnectedToPreUpdate()) << "searching again";
	// The second rise starts low again; kept behind the first run's final 1, it would break the
	// strictly rising check.
	travels.m_afValues.clear();
	lever.Spawn();
	Frame(0.01f);
	EXPECT_EQ(grab->GetLeverController(), Lever(lever)) << "the new lever";
	oIEntityCpnt::SafeActivate(Lever(lever));
	Frames(10);
	EXPECT_TRUE(Rising(travels.m_afValues)) << "the new lever's travel";
	size_t const seen = travels.m_afValues.size();

	// The gate goes off before the lever does. In the other order the lever's fall could still be
	// relayed and the count would grow.
	oIEntityCpnt::SafeDeactivate(grab);
	oIEntityCpnt::SafeDeactivate(Lever(lever));
	Frames(10);
	EXPECT_EQ(travels.m_afValues.size(), seen) << "deactivated: nothing relayed";
	// Without this check the unchanged count would prove nothing, since a lever that stayed at 1
	// has nothing to relay either.
	EXPECT_EQ(Lever(lever)->GetTravel(), 0.f) << "while the lever did move";
	EXPECT_EQ(grab->GetLeverController(), nullptr);
}

TEST_F(K7GrabLeverProgressionValue, WithoutASpawnerOrALeverNothingIsFound)
{
	oCEntitySpawnerGo& unset = AddGate("Unset", "");
	oCEntitySpawnerGo& nowhere = AddGate("Nowhere", "level:NoSuchSpawner");
	// This entity exists but holds only a state component, so the reference resolves while the
	// search for a lever on it fails.
	AddSpawner("Plain", {oNew<oCEntityCpntStateSettings>()});
	oCEntitySpawnerGo& plain = AddGate("OnPlain", "level:Plain");
	AddLevel();
	struct oSRow
	{
		char const* m_szWhy;
		oCEntitySpawnerGo* m_pGate;
		bool m_bStaysOn;
	};
	// The flag is the expected answer to two questions, whether the component is still active and
	// whether it is still connected to the pre-update, as the two go together here.
	oSRow const rows[] = {
		{"an unset spawner: off at once", &unset, false},
		{"a spawner not in the scene: off at once", &nowhere, false},
		{"a spawner whose entity has no lever: keeps searching", &plain, true},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCK7EntityCpntGrabLeverProgressionValue* grab = Grab(*row.m_pGate);
		ASSERT_NE(grab, nullptr);
		oIEntityCpnt::SafeActivate(grab);
		Frames(3);
		EXPECT_EQ(grab->IsActivated(), row.m_bStaysOn);
		EXPECT_EQ(grab->IsConnectedToPreUpdate(), row.m_bStaysOn);
		EXPECT_EQ(grab->GetLeverController(), nullptr);
		// For the first two rows the component is already off and the call must change nothing;
		// for the third it has to end a search that is still running.
		oIEntityCpnt::SafeDeactivate(grab);
		EXPECT_FALSE(grab->IsConnectedToPreUpdate());
	}
}

TEST(K7GrabLeverProgressionValueForms, RegistrationAndStoredForms)
{
	oExpectClassRegistration({"oCK7EntityCpntGrabLeverProgressionValueSettings", 295718586, "oIEntityCpntSettings", 1, 0, false});
	oExpectClassRegistration({"oCK7EntityCpntGrabLeverProgressionValue", 295718587, "oIEntityCpnt", 1, 0, false});
	oCK7EntityCpntGrabLeverProgressionValueSettings written;
	EXPECT_EQ(written.GetDisplayPriority(), 1000);
	EXPECT_FALSE(written.IsAutoDeactivate());
	written.m_oLeverSpawner.SetTargetName(oCTStrLiteral<char>("level:Lever"));
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCK7EntityCpntGrabLeverProgressionValueSettings read;
		// The object read into is new, so the name checked below can only come from the stored
		// data.
		ASSERT_TRUE(oTestLoadObject(read, oTestSaveObject(written, binary), binary));
		EXPECT_EQ(std::string(read.m_oLeverSpawner.GetTargetName().GetPtr()), "level:Lever");
	}
}
