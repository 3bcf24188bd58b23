// Instance wrappers: how and when they are told an event ended, cutting and
// destroying a wrapper that plays, the 2D-or-3D wrapper, the simple event,
// and a released event system taking every handle back.

#include "FModEventsFixture.h"

using namespace oFModTest;

namespace
{
	// Notes each finished notice it gets. It can be connected both to the signal and to the single
	// finished call, so one ending may add two entries. HasInstance is read inside the notice,
	// because that moment shows whether the wrapper had already let go of its instance.
	struct oSTold
	{
		void Finished(oCFModEventInstance& instance, bool value)
		{
			m_abTold.push_back(value);
			m_bHeldWhenTold = instance.HasInstance();
		}
		std::vector<bool> m_abTold;
		// Starts true, so a notice that never comes can't be taken for one that came after the
		// release.
		bool m_bHeldWhenTold = true;
	};
}

// Three events cover how an instance can end and where it can be: 30 plays on until stopped and
// fades for 100 ms on a soft stop, 31 ends by itself after 0.1 s, and 32 is 3D. All three
// references are resolved before a test body starts.
class FModEventInstance : public oCFModEventsFixture
{
protected:
	void SetUp() override
	{
		oCFModEventsFixture::SetUp();
		oSBankDef bank = Buses({"bus:/music"});
		oSEventDef loop = Event("event:/Loop", 30);
		loop.m_fFadeMs = 100.0f;
		oSEventDef shot = Event("event:/Shot", 31);
		shot.m_aTracks = {Track(660.0, false, 0.1)};
		oSEventDef spot = Event("event:/Spot", 32, {}, true);
		bank.m_aEvents = {loop, shot, spot};
		WriteBank("Banks/Play.bank", bank);
		Write("Sounds/Play.bankset", "[BANKSET]\nB=Banks/Play.bank\n");
		Open();
		m_pSet = Project("Play.bankset");
		// Only the first entry spells out its type; the range takes its element type from it, and
		// the two bare braces are converted to that.
		for (auto [event, seed] : {std::pair<oCFModCodeDrivenEvent*, uint8_t>{&m_oLoop, 30}, {&m_oShot, 31}, {&m_oSpot, 32}})
		{
			event->SetProject(Ref("Play.bankset"));
			event->SetEventId(UniqueIdOf(seed));
			event->Initialize();
			ASSERT_TRUE(event->IsResolved());
		}
	}
	void TearDown() override
	{
		// The references are members and would outlive both the set handle and the base TearDown,
		// so they are terminated here first.
		m_oLoop.Terminate();
		m_oShot.Terminate();
		m_oSpot.Terminate();
		m_pSet.Clear();
		oCFModEventsFixture::TearDown();
	}
	oCTResourcePtr<oCFModEventProject> m_pSet;
	oCFModCodeDrivenEvent m_oLoop, m_oShot, m_oSpot;
};

TEST_F(FModEventInstance, WhenAWrapperIsTold)
{
	struct oSCase
	{
		char const* m_pWhy;
		// Null stands for the row that does nothing and lets the one-shot run out; the other rows
		// act on the loop.
		void (*m_pAct)(oCFModEventInstance&);
		double m_dToldWithin; // seconds of mixing before the notice
		bool m_bToldAtOnce;
	};
	oSCase const cases[] = {
		{"an immediate stop tells at once", [](oCFModEventInstance& i) { i.Stop(true); }, 0.0, true},
		{"a stop with fade-out tells once, when the fade ends", [](oCFModEventInstance& i) { i.Stop(false); }, 0.2, false},
		{"a one-shot tells at its end", nullptr, 0.2, false},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_pWhy);
		oSTold told;
		oCFModEvent2dInstance instance;
		instance.GrabFinishedSignal().Add(&told, &oSTold::Finished);
		instance.GrabFinishedCall() = oCFModEventInstance::oTFinishedCall(&told, &oSTold::Finished);
		ASSERT_TRUE((c.m_pAct ? m_oLoop : m_oShot).TryStart2dInstance(instance));
		Run(0.02);
		if (c.m_pAct)
			c.m_pAct(instance);
		// No mixing happens between the stop and this check, so two entries here mean that they
		// were told inside Stop itself.
		EXPECT_EQ(told.m_abTold.size(), c.m_bToldAtOnce ? 2u : 0u);
		if (!c.m_bToldAtOnce)
		{
			// The fade is now 0.04 s old and the one-shot has played 0.02 + 0.04 = 0.06 s. Both
			// last 0.1 s, so neither is over, and the 0.2 s that follow take both past their end.
			Run(0.04);
			EXPECT_TRUE(told.m_abTold.empty()) << "still fading or playing";
			Run(c.m_dToldWithin);
		}
		EXPECT_EQ(told.m_abTold, (std::vector<bool>{true, true})) << "the signal, then the call, each once with true";
		EXPECT_FALSE(told.m_bHeldWhenTold) << "the instance is released before anyone is told";
		EXPECT_FALSE(instance.HasInstance());
		// Mixing on after the end would bring out a late second notice.
		Run(0.05);
		EXPECT_EQ(told.m_abTold.size(), 2u);
	}
	// The event system holds no instance from any of the three rounds.
	EXPECT_EQ(m_oModule.GetEventSystem()->_GetInstanceCount(), 0);
}

// A wrapper can lose its instance because another one takes its place or because the wrapper
// itself is destroyed. Neither counts as the event finishing, so the list of notices stays empty
// throughout.
TEST_F(FModEventInstance, CuttingAndDestroyingAPlayingWrapperTellsNoOne)
{
	oSTold told;
	oCFModEvent2dInstance instance;
	instance.GrabFinishedSignal().Add(&told, &oSTold::Finished);
	ASSERT_TRUE(m_oLoop.TryStart2dInstance(instance));
	oCAudioEventInstance* first = instance.GetInstance();
	Run(0.02);
	// A second instance into the same wrapper: the first is cut, silently.
	ASSERT_TRUE(m_oShot.Get2dInstance(instance));
	EXPECT_NE(instance.GetInstance(), first);
	// first is released by now, and released instances are freed at the next update, so it has to
	// be read before the Run below and not touched after it.
	EXPECT_EQ(first->GetPlayState(), oEAudioPlayState::Stopped);
	Run(0.02);
	EXPECT_TRUE(told.m_abTold.empty());

	// Destroyed while its event plays: no callback ever reaches it (the
	// sanitizer watches the freed wrapper).
	{
		oCFModEvent2dInstance* doomed = new oCFModEvent2dInstance;
		doomed->GrabFinishedSignal().Add(&told, &oSTold::Finished);
		ASSERT_TRUE(m_oLoop.TryStart2dInstance(*doomed));
		Run(0.02);
		delete doomed;
	}
	std::vector<float> const out = Run(0.2);
	EXPECT_TRUE(told.m_abTold.empty());
	EXPECT_EQ(m_oModule.GetEventSystem()->_GetInstanceCount(), 1) << "the doomed one was stopped and released; the unstarted one is held";
	// The mix is interleaved stereo, so half its size is the number of frames and the whole 0.2 s
	// are measured.
	EXPECT_LT(Rms(out, 0, out.size() / 2), 1e-6) << "and silent";

	// A copy holds nothing; the Try forms answer false without an instance.
	oCFModEvent2dInstance copy(instance);
	// The source still holds its unstarted instance here, so an empty copy shows that copying
	// neither shares nor takes it.
	EXPECT_FALSE(copy.HasInstance());
	EXPECT_FALSE(copy.TryStop(true));
	EXPECT_FALSE(copy.TrySetVolume(0.5f));
	EXPECT_FALSE(copy.TrySetPaused(true));
	EXPECT_FALSE(copy.TryApplyParameter(oCTStrLiteral<char>("x"), 1.0f));
}

TEST_F(FModEventInstance, TheEitherKindWrapperDecidesItsMode)
{
	struct oSCase
	{
		char const* m_pWhy;
		bool m_bSpot;
		oSFModXdMode::EType m_eMode;
		bool m_b2d;
	};
	oSCase const cases[] = {
		{"a 2D event from its description", false, oSFModXdMode::FromDescription, true},
		{"a 3D event from its description", true, oSFModXdMode::FromDescription, false},
		{"a 3D event forced to 2D", true, oSFModXdMode::Force2d, true},
		{"a 2D event forced to 3D", false, oSFModXdMode::Force3d, false},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_pWhy);
		oCFModEventXdInstance instance;
		// The mode is settled when the instance is made: IsPlaying2d gives its answer before Start
		// is called.
		ASSERT_TRUE((c.m_bSpot ? m_oSpot : m_oLoop).GetXdInstance(instance, c.m_eMode));
		EXPECT_EQ(instance.IsPlaying2d(), c.m_b2d);
		// The same position and velocity are passed in each row; the mode chosen above decides
		// whether they are used.
		instance.Start(oCVec3(3.0f, 4.0f, 5.0f), oCVec3(1.0f, 0.0f, 0.0f));
		// Starts at -1 so that the zeros expected of a 2D instance must have been written by the
		// call below.
		oCVec3 position(-1.0f, -1.0f, -1.0f), velocity;
		ASSERT_TRUE(oFMod::GetEvent3dAttributes(instance.GetInstance(), position, velocity));
		EXPECT_EQ(position, c.m_b2d ? oCVec3(0.0f, 0.0f, 0.0f) : oCVec3(3.0f, 4.0f, 5.0f)) << "2D ignores positions";
		instance.TryStop(true);
	}
	// The 3D wrapper places its instance at the start and after.
	oCFModEvent3dInstance spot;
	ASSERT_TRUE(m_oSpot.TryStart3dInstance(spot, oCVec3(1.0f, 2.0f, 3.0f)));
	oCVec3 at;
	ASSERT_TRUE(oFMod::GetEvent3dAttributes(spot.GetInstance(), at));
	EXPECT_EQ(at, oCVec3(1.0f, 2.0f, 3.0f));
	EXPECT_TRUE(spot.TryUpdate3d(oCVec3(4.0f, 5.0f, 6.0f)));
	ASSERT_TRUE(oFMod::GetEvent3dAttributes(spot.GetInstance(), at));
	EXPECT_EQ(at, oCVec3(4.0f, 5.0f, 6.0f));
	EXPECT_FALSE(oFMod::IsEvent2d(spot.GetInstance()));
	// The cast says which form is meant, since IsEvent2d takes an instance above and a description
	// here. A null description counts as 2D.
	EXPECT_TRUE(oFMod::IsEvent2d(static_cast<oCAudioEventDesc const*>(nullptr)));
	EXPECT_EQ(std::string(oFMod::GetEventName(spot.GetInstance()).GetPtr()), "Spot");
	// Without an instance the name is the text <ERROR>, not an empty string, so it would show up
	// wherever it is displayed.
	EXPECT_EQ(std::string(oFMod::GetEventName(static_cast<oCAudioEventInstance const*>(nullptr)).GetPtr()), "<ERROR>");
	EXPECT_TRUE(oFMod::HaveEventsSameGuid(spot.GetFModDescFromInstance(), m_oSpot.GetDescription()));
	EXPECT_FALSE(oFMod::HaveEventsSameGuid(spot.GetFModDescFromInstance(), m_oLoop.GetDescription()));
	// Without an instance the answer is the lowest finite float, a negative number that can't be
	// mistaken for a distance.
	EXPECT_EQ(oFMod::GetEvent3dMinDistance(nullptr), -3.4028235e38f);
	spot.TryStop(true);
}

TEST_F(FModEventInstance, TheSimpleEventHoldsOneInstanceAtATime)
{
	struct oSEnd
	{
		// An ordinary stop passes false here, while the finished notice of the instance wrappers
		// passes true.
		void Finished(oCFModSimpleEvent&, bool stolen) { m_abStolen.push_back(stolen); }
		std::vector<bool> m_abStolen;
	} end;
	oCFModSimpleEvent simple;
	simple.GrabFinishedCall() = oCFModSimpleEvent::oTFinishedCall(&end, &oSEnd::Finished);
	EXPECT_FALSE(simple.TryStart()) << "nothing loaded";
	simple.Load(Ref("Play.bankset"), oCTStrLiteral<char>("Loop"));
	ASSERT_TRUE(simple.TryStart());
	ASSERT_TRUE(simple.TryStart()) << "again: the first is cut, not leaked";
	Run(0.02);
	// Two starts leave one instance after an update, and nobody has been told: the second start
	// replaced the first silently.
	EXPECT_EQ(m_oModule.GetEventSystem()->_GetInstanceCount(), 1);
	EXPECT_TRUE(end.m_abStolen.empty());
	EXPECT_TRUE(simple.TryStop(true));
	Run(0.02);
	EXPECT_EQ(end.m_abStolen, std::vector<bool>{false}) << "the end, told once";
	EXPECT_FALSE(simple.IsPlaying());
	EXPECT_EQ(m_oModule.GetEventSystem()->_GetInstanceCount(), 0);

	// Loading a new name replaces the old event, and the unknown one shows as a refused start.
	simple.Load(Ref("Play.bankset"), oCTStrLiteral<char>("event:/Nothing"));
	EXPECT_FALSE(simple.TryStart());
	testing::internal::CaptureStderr();
	simple.Load(Ref("Missing.bankset"), oCTStrLiteral<char>("Loop"));
	EXPECT_FALSE(simple.TryStart()) << "the default bank set stands in";
	testing::internal::GetCapturedStderr();
	simple.Load(Ref("Play.bankset"), oCTStrLiteral<char>("Loop"));
	ASSERT_TRUE(simple.TryStart());
	// The list still has its one entry from the TryStop above, so a size of 1 at the end means
	// that this unload added none.
	simple.Unload();
	Run(0.02);
	EXPECT_EQ(m_oModule.GetEventSystem()->_GetInstanceCount(), 0);
	EXPECT_EQ(end.m_abStolen.size(), 1u) << "an unload tells no one";
}

// Sets up four kinds of holder on one event system: a wrapper from the set's pool, one owned by
// the test, a simple event and a category. Ending the module must empty them all, but only the
// pooled wrapper's listener is told.
TEST_F(FModEventInstance, AReleasedEventSystemTakesEveryHandleBack)
{
	oSTold pooledTold, ownTold;
	// The set owns this wrapper and gives it up with its pool, so the pointer must not be used
	// after TerminateModule.
	oCFModEvent2dInstance* pooled = m_pSet->Add2dInstance();
	pooled->GrabFinishedSignal().Add(&pooledTold, &oSTold::Finished);
	ASSERT_TRUE(m_oLoop.TryStart2dInstance(*pooled));
	oCFModEvent2dInstance own;
	own.GrabFinishedSignal().Add(&ownTold, &oSTold::Finished);
	ASSERT_TRUE(m_oLoop.TryStart2dInstance(own));
	oCFModSimpleEvent simple;
	simple.Load(Ref("Play.bankset"), oCTStrLiteral<char>("Loop"));
	ASSERT_TRUE(simple.TryStart());
	oCFModEventCategory music;
	music.SetName(oCTStrLiteral<char>("music"));
	ASSERT_TRUE(music.Initialize());
	Run(0.02);

	// The fixture's TearDown still runs after this, so terminating the references and dropping the
	// set also have to work once the event system is gone.
	m_oModule.TerminateModule();
	EXPECT_EQ(pooledTold.m_abTold, std::vector<bool>{true}) << "the pools are stopped and told";
	EXPECT_EQ(m_pSet->_GetPooledCount(), 0u);
	EXPECT_TRUE(ownTold.m_abTold.empty()) << "the others forget their instance";
	EXPECT_FALSE(own.HasInstance());
	EXPECT_FALSE(simple.IsPlaying());
	EXPECT_EQ(m_pSet->GetStudioSystem(), nullptr);
	EXPECT_EQ(music.GetBus(), nullptr);
	EXPECT_FALSE(m_oLoop.IsResolved());
	// The set is still held by the fixture and can be asked; with no system behind it the look-up
	// answers null.
	EXPECT_EQ(m_pSet->FindEventByFullName(oCTStrLiteral<char>("Loop"), false), nullptr);
	EXPECT_FALSE(own.TryStop(true));
	music.Terminate();
}
