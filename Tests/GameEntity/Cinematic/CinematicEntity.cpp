// The entity cinematic and the shadow-disabling block: plays from 0 on
// each activation, clamps its time to the duration, follows its entity,
// relays named events onto it; overlapping "Disable shadows" blocks restore
// the switch they found only when the last one exits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Cinematic/oCinematicPlayer.h"
#include "Engine/Objects/oGameNamedEvent.h"
#include "Engine/Scene/oGameLevel.h"
#include "Game/Vfx/oVfxCineBlocs.h"
#include "GameEntity/Cinematic/oDisableShadowCineBloc.h"
#include "GameEntity/Cinematic/oEntityCpntCinematic.h"
#include "GameEntity/Look/oEntityCpntGrassField.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Logic/LogicTestTypes.h"
#include "PhaseTraceTypes.h"
#include "Reflection/oMetaClass.h"
#include "Render/Module/oRenderSettings.h"
#include "Support/SceneRunner.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"

// Records the context's translation at each of its updates.
class oCFollowProbeCineBloc : public oIDurationCineBloc
{
	// The macro opens the class in its private part, so the public label after it is needed for
	// the test to reach ms_aSeen.
	oREFLECTED_VIRTUAL_CLASS(oCFollowProbeCineBloc, oIDurationCineBloc, 0x7E57C3A0)
public:
	oCFollowProbeCineBloc() : oIDurationCineBloc(10.f) {}
	// The base class updates first, then the translation is read from the context as it stands in
	// this frame, so a context that stopped following the entity would show up as a repeated
	// position.
	void Update(oSTime const& time) override
	{
		oIDurationCineBloc::Update(time);
		// Without a context nothing is recorded, which the test notices as too few entries rather
		// than as a crash.
		if (oCCinematicContext* c = GetCinematicContext())
			ms_aSeen.push_back(c->m_m4Transform.GetTranslation());
	}
	// Shared by all instances, so a test can read the positions without holding the block that was
	// played. They outlive the cinematic too, so a test must clear them before it plays.
	static inline std::vector<oCVec3> ms_aSeen;
};
void oCFollowProbeCineBloc::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCFollowProbeCineBloc)

namespace
{
	// Creates a block through its metaclass, gives it its times and adds it to the cinematic. The
	// returned reference allows further setup after the adding, as the named-event test does with
	// SetBlocName.
	template <class T>
	T& oAddBloc(oCCinematic& cine, float start, float duration)
	{
		T* bloc = oCTRegisterClass<T>::MetaClass()->template CreateObjectPtrT<T>();
		bloc->SetStartTime(start);
		// A block that does not accept a duration keeps its own, and the argument is then dropped
		// without notice.
		if (bloc->CanSetDuration())
			bloc->SetDuration(duration);
		cine.AddBloc(*bloc);
		return *bloc;
	}
	// Holds one template with a cinematic component and the world it is spawned in. A test first
	// edits m_oCine, then calls Spawn, then activates the component itself.
	struct oSCineWorld
	{
		oSTestTemplate m_oTemplate;
		// Bound to an entry of m_oTemplate while the struct is being built, so it must stay
		// declared after the template. The name "Cine" is the key Spawn looks the component up by.
		oCEntityCpntCinematicSettings& m_oCine = oAddLogicEntry<oCEntityCpntCinematicSettings>(m_oTemplate, "Cine");
		oSEntityWorld m_oWorld;
		oCEntity* m_pEntity = nullptr;

		// Registers the template and keeps the new entity in m_pEntity. Settings and blocks are
		// put in place before this call in each test here.
		oCEntityCpntCinematic& Spawn()
		{
			m_pEntity = &m_oWorld.Spawn(m_oTemplate.Register());
			// The cast is unchecked: it holds only while the entry called "Cine" is the cinematic
			// one.
			return *static_cast<oCEntityCpntCinematic*>(oLogicCpnt(*m_pEntity, "Cine"));
		}
	};
	// The process-wide switch put back after each test.
	struct oSShadowScope
	{
		// Read when the scope is constructed, so the scope has to be declared before the test's
		// first write to the switch. The destructor then restores it even when a failed ASSERT
		// leaves the test early.
		bool m_bSaved = oCRenderSettings::Get().m_bShadows;
		~oSShadowScope() { oCRenderSettings::Grab().m_bShadows = m_bSaved; }
	};
} // namespace

TEST(CinematicEntity, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCEntityCpntCinematicSettings", 289226561, "oIEntityCpntSettings", 1, 0, false},
		{"oCEntityCpntCinematic", 289226562, "oIEntityCpnt", 1, 0, false},
		{"oCDisableShadowCineBloc", 300787497, "oIDurationCineBloc", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCDisableShadowCineBloc>::MetaClass()->GetLabel()), "Disable shadows");
	EXPECT_EQ(oCEntityCpntCinematicSettings().GetDisplayPriority(), 1055);
	oCEntityCpntCinematicSettings s;
	s.m_oCinematic.SetDuration(2.f);
	// A block is put inside so that the round trip covers a cinematic with content and not just
	// its duration.
	oAddBloc<oCDisableShadowCineBloc>(s.m_oCinematic, 0.5f, 1.f);
	oExpectLogicRoundTrip(s);
}

TEST(CinematicEntity, EmptyRunsWithZeroSteps)
{
	oSCineWorld w;
	// With a duration of 0 the lower and upper limits of the time meet, so three frames of 0.1 s
	// must leave it at exactly 0.
	w.m_oCine.m_oCinematic.SetDuration(0.f);
	oCEntityCpntCinematic& cine = w.Spawn();
	oIEntityCpnt::SafeActivate(&cine);
	for (int i = 0; i < 3; ++i)
	{
		w.m_oWorld.Frame(0.1f);
		EXPECT_EQ(cine.GetCinematic().GetPlayer().GetTime(), 0.f);
	}
}

// Rows: frame deltas after an activation and where the time lands.
TEST(CinematicEntity, TimeStaysWithinTheDuration)
{
	struct oSRow
	{
		std::vector<float> m_afDeltas;
		float m_fTime;
		char const* m_szWhy;
	};
	// With a duration of 2, the second row adds up to 100.5 and lands on 2. The third reaches 2.5,
	// is held at 2 and must not move or wrap on the next delta. The last goes to -4.5 and is held
	// at 0.
	oSRow const rows[] = {
		{{0.5f, 0.5f}, 1.f, "frame speed"},
		{{0.5f, 100.f}, 2.f, "a large delta lands exactly on the duration"},
		{{1.5f, 1.f, 1.f}, 2.f, "left active after the end: it stays there"},
		{{0.5f, -5.f}, 0.f, "a negative delta stops at 0"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSCineWorld w;
		w.m_oCine.m_oCinematic.SetDuration(2.f);
		oCEntityCpntCinematic& cine = w.Spawn();
		oIEntityCpnt::SafeActivate(&cine);
		// The component is stepped directly with a clock of its own instead of through the world's
		// frames, so the huge and the negative delta reach nothing but the cinematic.
		oSTime t;
		for (float d : row.m_afDeltas)
		{
			t.Increment(d);
			cine.PlayerUpdate(t);
		}
		// Exact comparison is fine here: the deltas that are not cut off, 0.5 and 1.5, have exact
		// float values, and the limits are assigned rather than summed.
		EXPECT_EQ(cine.GetCinematic().GetPlayer().GetTime(), row.m_fTime);
	}
}

TEST(CinematicEntity, ReplaysFromZeroOnEachActivation)
{
	oSCineWorld w;
	w.m_oCine.m_oCinematic.SetDuration(2.f);
	oCEntityCpntCinematic& cine = w.Spawn();
	// The second pass is the real check: the first one leaves the player at 0.75, and the next
	// activation has to bring it back to 0.
	for (int play = 0; play < 2; ++play)
	{
		SCOPED_TRACE(play);
		oIEntityCpnt::SafeActivate(&cine);
		// Read before any frame runs, so the reset and the start of playing must happen in the
		// activation itself.
		EXPECT_EQ(cine.GetCinematic().GetPlayer().GetTime(), 0.f);
		EXPECT_TRUE(cine.GetCinematic().GetPlayer().IsPlaying());
		w.m_oWorld.Frame(0.75f);
		EXPECT_EQ(cine.GetCinematic().GetPlayer().GetTime(), 0.75f);
		oIEntityCpnt::SafeDeactivate(&cine);
		EXPECT_FALSE(cine.GetCinematic().GetPlayer().IsPlaying());
	}
}

TEST(CinematicEntity, BlocksFollowTheEntity)
{
	oSCineWorld w;
	w.m_oCine.m_oCinematic.SetDuration(5.f);
	// The block spans the whole cinematic, so both frames below fall inside it.
	oAddBloc<oCFollowProbeCineBloc>(w.m_oCine.m_oCinematic, 0.f, 5.f);
	oCEntityCpntCinematic& cine = w.Spawn();
	oCFollowProbeCineBloc::ms_aSeen.clear();
	// Set before the activation, so that even an update made while activating would record this
	// place and not the origin.
	w.m_pEntity->SetPosition(oCVec3(1.f, 0.f, 0.f));
	oIEntityCpnt::SafeActivate(&cine);
	w.m_oWorld.Frame(0.1f);
	w.m_pEntity->SetPosition(oCVec3(4.f, 0.f, 2.f));
	w.m_oWorld.Frame(0.1f);
	// Only a lower bound, as the test does not depend on how many updates two frames make. It is
	// an ASSERT because front() and back() on an empty vector are undefined.
	ASSERT_GE(oCFollowProbeCineBloc::ms_aSeen.size(), 2u);
	EXPECT_EQ(oCFollowProbeCineBloc::ms_aSeen.front(), oCVec3(1.f, 0.f, 0.f));
	EXPECT_EQ(oCFollowProbeCineBloc::ms_aSeen.back(), oCVec3(4.f, 0.f, 2.f));
	oIEntityCpnt::SafeDeactivate(&cine);
}

// A named-event block reaches the component's receiver, which raises the
// event on the entity.
TEST(CinematicEntity, NamedEventReachesTheEntity)
{
	oSCineWorld w;
	w.m_oCine.m_oCinematic.SetDuration(1.f);
	oAddBloc<oCVfxEventCineBloc>(w.m_oCine.m_oCinematic, 0.2f, 0.f).SetBlocName(oCTStrLiteral<char>("OPEN"));
	oCEntityCpntCinematic& cine = w.Spawn();
	std::vector<std::string> events;
	struct oSListener
	{
		std::vector<std::string>* m_pEvents;
		void On(oCGameNamedEvent const& e) { m_pEvents->push_back(oTestStr(e.GetName())); }
	} listener{&events};
	// The signal is given the address of a local object. It must be removed before the test ends,
	// since the listener is destroyed before the world that holds the entity.
	w.m_pEntity->m_oNamedEventSignal.Add(&listener, &oSListener::On);
	oIEntityCpnt::SafeActivate(&cine);
	// The time is 0.1 here, short of the block's start at 0.2. The next frame takes it to 0.3,
	// past the start, and the event must come exactly once.
	w.m_oWorld.Frame(0.1f);
	EXPECT_TRUE(events.empty());
	w.m_oWorld.Frame(0.2f);
	EXPECT_EQ(events, std::vector<std::string>{"OPEN"});
	w.m_pEntity->m_oNamedEventSignal.Remove(&listener, &oSListener::On);
}

// The mend: the entries are counted and the first one's view of the switch
// comes back at the last exit.
TEST(CinematicEntity, OverlappingShadowBlocks)
{
	oSShadowScope scope;
	struct oSRow
	{
		bool m_bBefore;
		char const* m_szWhy;
	};
	// The second row tells restoring from merely switching on: a block that set the switch to true
	// at its exit would pass the first row and fail the second.
	for (oSRow const& row : {oSRow{true, "shadows on before"}, oSRow{false, "shadows already off: they stay off"}})
	{
		SCOPED_TRACE(row.m_szWhy);
		// Written before the cinematic starts, because the first block to enter takes this value
		// as the one to bring back.
		oCRenderSettings::Grab().m_bShadows = row.m_bBefore;
		oSCineWorld w;
		w.m_oCine.m_oCinematic.SetDuration(4.f);
		oAddBloc<oCDisableShadowCineBloc>(w.m_oCine.m_oCinematic, 0.5f, 1.5f); // 0.5 to 2
		oAddBloc<oCDisableShadowCineBloc>(w.m_oCine.m_oCinematic, 1.f, 2.f);   // 1 to 3
		oCEntityCpntCinematic& cine = w.Spawn();
		oIEntityCpnt::SafeActivate(&cine);
		w.m_oWorld.Frame(0.25f);
		EXPECT_EQ(oCRenderSettings::Get().m_bShadows, row.m_bBefore) << "before the blocks";
		w.m_oWorld.Frame(0.5f); // 0.75: first entered
		EXPECT_FALSE(oCRenderSettings::Get().m_bShadows);
		w.m_oWorld.Frame(0.5f); // 1.25: both
		EXPECT_EQ(oCDisableShadowCineBloc::GetHoldCount(), 2u);
		w.m_oWorld.Frame(1.f); // 2.25: the first exited
		EXPECT_FALSE(oCRenderSettings::Get().m_bShadows) << "the second still runs";
		w.m_oWorld.Frame(1.f); // 3.25: both exited
		EXPECT_EQ(oCRenderSettings::Get().m_bShadows, row.m_bBefore);
		// The count belongs to the class and not to one block, so a hold left over here would
		// carry into the next row and into later tests.
		EXPECT_EQ(oCDisableShadowCineBloc::GetHoldCount(), 0u);
	}
	// Stopped inside a block: the exit the stop makes restores the switch.
	oCRenderSettings::Grab().m_bShadows = true;
	oSCineWorld w;
	w.m_oCine.m_oCinematic.SetDuration(4.f);
	oAddBloc<oCDisableShadowCineBloc>(w.m_oCine.m_oCinematic, 0.f, 3.f);
	oCEntityCpntCinematic& cine = w.Spawn();
	oIEntityCpnt::SafeActivate(&cine);
	w.m_oWorld.Frame(0.5f);
	EXPECT_FALSE(oCRenderSettings::Get().m_bShadows);
	// The time is 0.5 and the block would run until 3, so its normal end is never reached and only
	// the deactivation can bring the switch back.
	oIEntityCpnt::SafeDeactivate(&cine);
	EXPECT_TRUE(oCRenderSettings::Get().m_bShadows);
}

// The level typed by hand (Periphery.level.ot): the spawner "Box" whose
// entity scales by the constant 2, and plays a cinematic of 4 s with the
// named event "OPEN" at 0.25 s and "Disable shadows" blocks over 0.5-2 s
// and 1-3 s, and carries a grass field (two quads a blade, wind used), all
// on start. Written back as text it equals its source.
TEST(CinematicEntity, PeripheryLevel)
{
	oSShadowScope scope;
	oCRenderSettings::Grab().m_bShadows = true;
	std::string const source = std::string(TARN_TEST_DATA) + "/Periphery.level.ot";
	{
		// This level serves only the text comparison and is gone before the one that runs is
		// loaded, so nothing done while running can affect the written text.
		oCGameLevel level;
		ASSERT_TRUE(level.LoadFromTextFile(oCTStr<char>(source.c_str())));
		oCTestTempDir dir;
		std::string const text = dir.File("back.level.ot");
		ASSERT_TRUE(level.SaveToTextFile(oCTStr<char>(text.c_str()), false));
		EXPECT_EQ(oTestReadFile(text), oTestReadFile(source)) << "written back as text";
	}
	oCGameLevel level; // outlives the world, which takes it out of the scene
	oSPhaseWorld world;
	world.m_bTracePasses = false;
	ASSERT_TRUE(world.m_oRun.LoadLevel(level, source));
	world.m_oRun.Start();
	auto* spawner = static_cast<oCEntitySpawnerGo*>(level.FindGameObjectByName(oCTStrLiteral<char>("Box")));
	ASSERT_NE(spawner, nullptr);
	// A step of zero length comes before the entity is asked for and leaves the cinematic at 0, so
	// the times in the table below can be counted from the start.
	world.m_oRun.Step(0.f);
	oCEntity* e = spawner->GetEntity();
	ASSERT_NE(e, nullptr);
	EXPECT_EQ(e->GetScale(), oCVec3(2.f, 2.f, 2.f)) << "the scale modifier with the constant 2";
	auto* grass = static_cast<oCEntityCpntGrassField*>(e->FindFirstEntityCpnt(oCHashId(oCTStrLiteral<char>("Grass")), false));
	ASSERT_NE(grass, nullptr);
	std::vector<std::string> events;
	struct oSListener
	{
		std::vector<std::string>* m_pEvents;
		void On(oCGameNamedEvent const& ev) { m_pEvents->push_back(oTestStr(ev.GetName())); }
	} listener{&events};
	// Listening starts while the time is still 0, ahead of the event at 0.25, so the count in the
	// table misses nothing.
	e->m_oNamedEventSignal.Add(&listener, &oSListener::On);
	struct oSStep
	{
		float m_fDelta;
		bool m_bShadows;
		size_t m_uEvents;
		char const* m_szWhy;
	};
	// Each delta adds to the time reached so far: 0.2, 0.4, 0.8, 1.3, 2.3, 3.3 and 5.3. The event
	// count is a running total, so it stays at 1 after the event has been raised, also past the
	// end at 4.
	oSStep const steps[] = {
		{0.2f, true, 0, "0.2 s: nothing yet"},
		{0.2f, true, 1, "0.4 s: OPEN raised on the entity"},
		{0.4f, false, 1, "0.8 s: the first block"},
		{0.5f, false, 1, "1.3 s: both blocks"},
		{1.f, false, 1, "2.3 s: the second still runs"},
		{1.f, true, 1, "3.3 s: both exited"},
		{2.f, true, 1, "past the end"},
	};
	for (oSStep const& step : steps)
	{
		SCOPED_TRACE(step.m_szWhy);
		world.m_oRun.Step(step.m_fDelta);
		EXPECT_EQ(oCRenderSettings::Get().m_bShadows, step.m_bShadows);
		EXPECT_EQ(events.size(), step.m_uEvents);
	}
	ASSERT_NE(grass->GetField().GetNode(), nullptr);
	EXPECT_EQ(grass->GetField().GetNode()->GetTranslation(), e->GetPosition()) << "the grass at its entity";
	EXPECT_EQ(grass->GetField().GetParams().m_oWindForce.GetValue(), 0.f) << "no weather in this scene";
	// Done while the scene still runs, so the entity is there to be unsubscribed from.
	e->m_oNamedEventSignal.Remove(&listener, &oSListener::On);
	world.m_oRun.Stop();
}
