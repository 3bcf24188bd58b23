// Scheduled visual effects on the scene runner: the timeline's end and the
// stopped signal, both stops, pauses, new settings, the pool (growth, reuse,
// tags, its cap), effects without node or duration, runtimes by type; and
// the timeline blocks (first of two names, unmatched and empty names and
// their checks, loops, events with and without relay, stored minors).

#include <string>
#include <vector>

#include "Basis/oGameReport.h"
#include "Basis/oGameReportVocabulary.h"
#include "Engine/Objects/oGameNamedEvent.h"
#include "Game/Vfx/oVfxObjects.h"
#include "Support/SceneRunner.h"
#include "Support/TestSerialization.h"
#include "VfxTestSupport.h"

namespace
{
	// An effect on a node under the scene graph's root of a started runner.
	struct oSVfxRun
	{
		// Members are destroyed in reverse order, so the runner goes last and the settings outlive
		// the effect that is bound to them.
		oCSceneRunner m_oRun;
		oCBasic3dGraphNode* m_pNode = oNew<oCBasic3dGraphNode>();
		oCScheduledVfxSettings m_oSettings;
		oCScheduledVfx m_oVfx;
		oSVfxStopCounter m_oStops;

		// The effect is not bound here: each test first fills m_oSettings and then calls Bind().
		oSVfxRun()
		{
			m_oRun.GrabScene().GrabSceneGraph().AttachToRootNode(*m_pNode);
			m_oRun.Start();
		}
		// Unhooks the effect from the node and the settings while both still exist. Only then is
		// the node deleted, which this struct holds by raw pointer.
		~oSVfxRun()
		{
			m_oVfx.Detach();
			m_oVfx.UnregisterFromSettings();
			oDelete(m_pNode);
		}
		// Call this once the settings are filled: SynchronizeRuntime builds the effect's content
		// from them. With attach false the effect gets its scene and settings but no node.
		void Bind(bool attach = true)
		{
			m_oVfx.SetContext(nullptr, &m_oRun.GrabScene());
			if (attach)
				m_oVfx.Attach(*m_pNode);
			m_oSettings.SynchronizeRuntime(m_oVfx);
		}
		// Watches again before each start, because the stopped signal drops its subscribers once
		// it has fired. A test that calls m_oVfx.Start() directly gets no counting.
		void Start()
		{
			m_oStops.Watch(m_oVfx);
			m_oVfx.Start(oSTime());
		}
		void Frames(unsigned n) { m_oRun.Steps(n, c_fVfxTestFrame); }
	};
} // namespace

// The rows run in order on one effect, so each expectation depends on the rows above it; a row
// moved or inserted shifts the frame count of those that follow.
TEST(ScheduledVfx, EndsStopsAndSignalsOncePerStart)
{
	oSVfxRun r;
	r.m_oSettings.m_oCine.SetDuration(0.5f);
	oVfxTestAddParticle(r.m_oSettings, "P");
	oVfxTestAddControl(r.m_oSettings, "P", 0.f, 0.5f);
	r.Bind();
	struct oSRow
	{
		char const* m_szDo; // "start", "frames N", "stop", "stop!" (immediate)
		bool m_bStarted;
		bool m_bActive;
		// A running total over the whole table, not the stops of this row.
		unsigned m_uStops;
		int m_iParticles; // 1 some, 0 none, -1 not looked at
		char const* m_szWhy;
	};
	// The frame counts bracket the end at 0.5 s: 10 + 18 = 28 frames stay before it, and 3 more
	// make 31, which pass it. Started and active part ways there: the effect is no longer started,
	// but stays active until its last particle is gone.
	oSRow const rows[] = {
		{"start", true, true, 0, 0, "started: nothing emitted before the first update"},
		{"frames 10", true, true, 0, 1, "the control block started its effect"},
		{"frames 18", true, true, 0, 1, "28 frames: before the end at 0.5 s"},
		{"frames 3", false, true, 1, 1, "the end passed: the signal fired, particles live out"},
		{"frames 20", false, false, 1, 0, "the last particle gone: inactive"},
		{"start", true, true, 1, -1, "a new start"},
		{"frames 5", true, true, 1, 1, ""},
		{"stop", false, true, 2, 1, "a stop signals at once and lets particles live"},
		{"frames 20", false, false, 2, 0, ""},
		{"start", true, true, 2, -1, ""},
		{"frames 5", true, true, 2, 1, ""},
		{"stop!", false, true, 3, 0, "an immediate stop kills the particles"},
		{"frames 1", false, false, 3, 0, "and the effect turns inactive at its next update"},
		{"stop", false, false, 3, 0, "a stop when not started signals nothing"},
	};
	for (oSRow const& row : rows)
	{
		std::string const what = row.m_szDo;
		SCOPED_TRACE(what + ": " + row.m_szWhy);
		// In "frames N" the number begins at index 7, after the six letters and the space: "frames
		// 18" gives 18.
		if (what == "start")
			r.Start();
		else if (what == "stop")
			r.m_oVfx.Stop(false);
		else if (what == "stop!")
			r.m_oVfx.Stop(true);
		else
			r.Frames(unsigned(std::stoi(what.substr(7))));
		EXPECT_EQ(r.m_oVfx.IsStarted(), row.m_bStarted);
		EXPECT_EQ(r.m_oVfx.IsActive(), row.m_bActive);
		EXPECT_EQ(r.m_oStops.m_uStops, row.m_uStops);
		if (row.m_iParticles >= 0)
		{
			// Compares only whether there are particles, so 1 accepts any count above zero and the
			// table does not depend on the exact emission.
			EXPECT_EQ(oVfxTestParticles(r.m_oVfx) > 0, row.m_iParticles == 1);
		}
	}
	EXPECT_TRUE(r.m_oVfx.m_oStoppedSignal.IsEmpty()) << "subscribers are dropped after the signal";
}

TEST(ScheduledVfx, PauseHoldsTheTimelineAndNewSettingsRestart)
{
	oSVfxRun r;
	// Long enough that the 17 frames stepped below never reach the end, so a stop can only come
	// from the change of settings.
	r.m_oSettings.m_oCine.SetDuration(2.f);
	oVfxTestAddParticle(r.m_oSettings, "P");
	oVfxTestAddControl(r.m_oSettings, "P", 0.f, 2.f);
	r.Bind();
	r.Start();
	r.Frames(6);
	float const before = r.m_oVfx.GetTimeline().GetPlayer().GetTime();
	r.m_oVfx.Pause(true);
	r.Frames(10);
	EXPECT_EQ(r.m_oVfx.GetTimeline().GetPlayer().GetTime(), before) << "paused: the timeline keeps its time";
	EXPECT_TRUE(r.m_oVfx.IsStarted());
	r.m_oVfx.Pause(false);
	r.Frames(1);
	// Ten frames passed during the pause, yet the time grows by one frame only. The tolerance
	// covers float rounding in the sum.
	EXPECT_NEAR(r.m_oVfx.GetTimeline().GetPlayer().GetTime(), before + c_fVfxTestFrame, 1e-5f) << "resumed where it was";

	oCScheduledVfxSettings other;
	other.m_oCine.SetDuration(3.f);
	oVfxTestAddParticle(other, "Q");
	oVfxTestAddParticle(other, "R");
	// The effect is still started here, so this one call must stop it, swap the content and start
	// it again. The counter subscribed by r.Start() sees that stop.
	other.SynchronizeRuntime(r.m_oVfx);
	EXPECT_EQ(r.m_oStops.m_uStops, 1u) << "other settings stop a started effect";
	EXPECT_TRUE(r.m_oVfx.IsStarted()) << "and start it again";
	EXPECT_EQ(r.m_oVfx.GetTimeline().GetPlayer().GetTime(), 0.f) << "from 0";
	EXPECT_EQ(r.m_oVfx.GetPool().GetLength(), 2u) << "with the new content";
	EXPECT_EQ(r.m_oVfx.GetTimeline().GetDuration(), 3.f);

	r.m_oVfx.Stop(true);
	// Goes back to the first settings, now with the effect stopped: the content changes to the
	// single "P", but no start follows. It also means the effect is no longer on "other" when that
	// local is destroyed, which happens before r.
	r.m_oSettings.SynchronizeRuntime(r.m_oVfx);
	EXPECT_FALSE(r.m_oVfx.IsStarted()) << "an idle effect stays idle";
	EXPECT_EQ(r.m_oVfx.GetPool().GetLength(), 1u);
}

TEST(ScheduledVfx, WithoutNodeOrDurationItNeverEndsByItself)
{
	// Each pass takes away one thing the automatic end needs: first the node, with a duration of
	// 0.1 s, then the duration, with a node attached.
	for (bool attach : {false, true})
	{
		SCOPED_TRACE(attach ? "duration 0" : "no attach node");
		oSVfxRun r;
		r.m_oSettings.m_oCine.SetDuration(attach ? 0.f : 0.1f);
		oVfxTestAddParticle(r.m_oSettings, "P");
		r.Bind(attach);
		r.Start();
		EXPECT_TRUE(r.m_oVfx.IsUpdateRegistered());
		// 30 frames are far beyond 0.1 s, so the pass without a node would have ended by now if
		// time alone decided.
		r.Frames(30);
		EXPECT_TRUE(r.m_oVfx.IsStarted());
		EXPECT_EQ(r.m_oStops.m_uStops, 0u);
		r.m_oVfx.Stop(false);
		EXPECT_EQ(r.m_oStops.m_uStops, 1u) << "until stopped";
		// The settings have no control block, so there are no particles to live out and the update
		// registration ends with the stop itself.
		EXPECT_FALSE(r.m_oVfx.IsUpdateRegistered());
	}
}

TEST(ScheduledVfx, FindRuntimeByTypeMatchesTheExactClass)
{
	oSVfxRun r;
	oVfxTestAddParticle(r.m_oSettings, "P");
	// No start is needed: the runtimes exist as soon as Bind() has synchronized the settings.
	r.Bind();
	EXPECT_EQ(r.m_oVfx.FindRuntimeByType(*oCTRegisterClass<oCVisualEffectParticle>::MetaClass()), r.m_oVfx.GrabPool().GetRuntime(0));
	EXPECT_EQ(r.m_oVfx.FindRuntimeByType(*oCTRegisterClass<oIVisualEffect>::MetaClass()), nullptr) << "a base class finds nothing";
}

TEST(ScheduledVfx, RandomSpreadVariesEachStartAroundTheDuration)
{
	oSVfxRun r;
	r.m_oSettings.m_oCine.SetDuration(1.f);
	// A spread of 0.5 around a duration of 1 gives the range 0.5 to 1.5 checked below.
	r.m_oSettings.m_fRandBetweenLoop = 0.5f;
	r.Bind();
	bool varied = false;
	for (int i = 0; i < 20; ++i)
	{
		// Each start draws a new duration, also when the effect is already started.
		r.m_oVfx.Start(oSTime());
		float const d = r.m_oVfx.GetTimeline().GetDuration();
		EXPECT_GE(d, 0.5f);
		EXPECT_LE(d, 1.5f);
		// One draw may happen to hit exactly 1, so only all 20 doing so counts as no variation.
		varied = varied || d != 1.f;
	}
	EXPECT_TRUE(varied);
	// A spread of 5 around 1 would reach down to -4, so low draws have to be raised to the
	// shortest duration.
	r.m_oSettings.m_fRandBetweenLoop = 5.f;
	r.m_oSettings.SynchronizeRuntime(r.m_oVfx);
	for (int i = 0; i < 20; ++i)
	{
		r.m_oVfx.Start(oSTime());
		EXPECT_GE(r.m_oVfx.GetTimeline().GetDuration(), oCScheduledVfx::c_fShortestRandomDuration) << "never below one frame";
	}
}

// --- pool ---------------------------------------------------------------------------------------

TEST(ScheduledVfx, PoolGrowsReusesStopsByTagAndHasACap)
{
	oSVfxRun r;
	r.m_oSettings.m_oCine.SetDuration(0.1f);
	oVfxTestAddParticle(r.m_oSettings, "P", 60.f, 0.1f);
	oVfxTestAddControl(r.m_oSettings, "P", 0.f, 0.1f);
	oCScheduledVfxPool pool;
	// The pool's effects hang under the root node, each with an attach node of its own that
	// carries the place given to StartNew.
	pool.Setup(&r.m_oSettings, &r.m_oRun.GrabScene().GrabSceneGraph().GrabRootNode(), nullptr, &r.m_oRun.GrabScene());
	oCQuaternion const rot = oCQuaternion::Identity;
	oCVec3 const one(1.f, 1.f, 1.f);
	oCScheduledVfx* a = pool.StartNew(oCVec3(1.f, 0.f, 0.f), rot, one, oSTime(), nullptr);
	oCScheduledVfx* b = pool.StartNew(oCVec3(2.f, 0.f, 0.f), rot, one, oSTime(), nullptr);
	EXPECT_NE(a, b) << "both busy: the pool grows";
	EXPECT_EQ(pool.GetEffectCount(), 2u);
	EXPECT_EQ(a->GetPool().GetAttachNode()->GetWorldTransform().GetTranslation(), oCVec3(1.f, 0.f, 0.f));
	// The caller sets the tag after the start; StartNew always hands out effects with tag 0, so a
	// reused one does not answer to its former user's tag.
	a->m_uTag = 5;
	pool.StopByTag(5, true);
	EXPECT_FALSE(a->IsStarted());
	EXPECT_TRUE(b->IsStarted()) << "another tag is left alone";
	// Long enough for b to end by itself and for a, stopped at once, to turn inactive at an
	// update. Both are free afterwards, so the next start shows which one is preferred.
	r.Frames(30);
	EXPECT_FALSE(b->IsActive());
	oCScheduledVfx* c = pool.StartNew(oCVec3(3.f, 0.f, 0.f), rot, one, oSTime(), nullptr);
	EXPECT_EQ(c, a) << "the first free one is reused";
	EXPECT_EQ(c->m_uTag, 0u) << "with tag 0";
	EXPECT_EQ(c->GetPool().GetAttachNode()->GetWorldTransform().GetTranslation(), oCVec3(3.f, 0.f, 0.f)) << "and the new place";
	EXPECT_EQ(pool.GetEffectCount(), 2u);

	// Effects that never end: the pool stops the oldest instead of growing.
	r.m_oSettings.m_oCine.SetDuration(0.f);
	// With duration 0 no effect frees itself, so the loop below fills the pool to its cap with
	// busy effects.
	oCScheduledVfxPool endless;
	endless.Setup(&r.m_oSettings, &r.m_oRun.GrabScene().GrabSceneGraph().GrabRootNode(), nullptr, &r.m_oRun.GrabScene());
	oCScheduledVfx* first = nullptr;
	for (unsigned i = 0; i < oCScheduledVfxPool::c_uMaxEffects; ++i)
	{
		oCScheduledVfx* v = endless.StartNew(oCVec3::Null, rot, one, oSTime(), nullptr);
		first = first ? first : v;
	}
	oSVfxStopCounter stops;
	stops.Watch(*first);
	// The capture spans both starts beyond the cap, which is what lets the check below tell one
	// report from two.
	testing::internal::CaptureStderr();
	EXPECT_EQ(endless.StartNew(oCVec3::Null, rot, one, oSTime(), nullptr), first) << "at the cap the oldest is reused";
	// Oldest means by start, not by place in the list: the first effect has just been started
	// again and is now the youngest, so the second one is next.
	EXPECT_EQ(endless.StartNew(oCVec3::Null, rot, one, oSTime(), nullptr), endless.GetEffects()[1]);
	std::string const report = testing::internal::GetCapturedStderr();
	EXPECT_EQ(endless.GetEffectCount(), oCScheduledVfxPool::c_uMaxEffects);
	EXPECT_EQ(stops.m_uStops, 1u) << "its subscribers hear of the stop";
	// Equal first and last positions mean at most one "full". They are also equal when the word is
	// missing, which the next check rules out.
	EXPECT_EQ(report.find("full"), report.rfind("full")) << "reported once: " << report;
	EXPECT_NE(report.find("full"), std::string::npos);
	// Both pools are emptied while the scene and the settings they point to still exist.
	endless.Teardown();
	EXPECT_EQ(endless.GetEffectCount(), 0u);
	pool.Teardown();
}

// --- blocks -------------------------------------------------------------------------------------

TEST(VfxCineBlocs, ControlBlocksPlayTheFirstOfTheirNameAndReportWhatIsMissing)
{
	oSVfxRun r;
	r.m_oSettings.m_oCine.SetDuration(1.f);
	r.m_oSettings.m_bLoop = true;
	oVfxTestAddParticle(r.m_oSettings, "Twin");
	oVfxTestAddParticle(r.m_oSettings, "Twin");
	// Three blocks for three cases: a name carried by two settings, a name that no setting has,
	// and no name at all.
	oVfxTestAddControl(r.m_oSettings, "Twin", 0.f, 1.f);
	oVfxTestAddControl(r.m_oSettings, "X", 0.f, 1.f);
	oVfxTestAddControl(r.m_oSettings, "", 0.f, 1.f);
	r.Bind();
	r.Start();
	r.Frames(5);
	EXPECT_GT(oVfxTestParticles(r.m_oVfx, 0), 0u) << "the first of two settings of one name plays";
	EXPECT_EQ(oVfxTestParticles(r.m_oVfx, 1), 0u);
	// Index 1 is the block named "X", as blocks keep the order they were added in here.
	EXPECT_EQ(static_cast<oCVfxControlCineBloc const*>(r.m_oVfx.GetTimeline().GetBlocs()[1])->GetResolvedVfx(), nullptr);

	// Stands for the game object that owns the settings; each report entry must point back to it.
	oCDummyGo atom;
	oCGameReport report;
	r.m_oSettings.GameCheck(oSGameCheck::PreStart, report, atom);
	std::vector<std::string> texts;
	for (oCGameReportEntry const* e : report.GetEntries())
	{
		texts.push_back(e->GetText().GetPtr());
		EXPECT_EQ(e->GetLevel(), oSGameReportLevel::Warn);
		EXPECT_EQ(&e->GetCategory(), &oGameReportCategories::Vfx);
		EXPECT_EQ(e->GetObject(), &atom);
	}
	// The order counts: the empty name is reported before "X", although its block was added later.
	// The doubled "Twin" yields no entry.
	EXPECT_EQ(texts, (std::vector<std::string>{"CineBloc with empty VFX name found", "VFX Scheduler : 'X' not found in the VFX list"}));
}

TEST(VfxCineBlocs, ALoopingTimelineRestartsItsEffectEachLoop)
{
	oSVfxRun r;
	r.m_oSettings.m_oCine.SetDuration(0.5f);
	r.m_oSettings.m_bLoop = true;
	// With a rate of 0 and a burst of 3, the particle count tells the bursts apart: 3 is one
	// burst, 6 would be two still alive together.
	oVfxTestAddParticle(r.m_oSettings, "P", 0.f); // only the start burst
	r.m_oSettings.m_oSetting.GetSetting(0)->m_sName = "P";
	static_cast<oCVisualEffectParticleSetting*>(r.m_oSettings.m_oSetting.GetSetting(0))
		->m_oEffectSetting.m_oEmitters.GetSetting(0)
		->m_uBurstCount = 3;
	oVfxTestAddControl(r.m_oSettings, "P", 0.1f, 0.2f);
	r.Bind();
	r.Start();
	std::vector<unsigned> counts;
	for (int i = 0; i < 3; ++i)
	{
		// 12 + 18 = 30 frames make one loop of 0.5 s, so each pass looks at the same point of the
		// next loop. A 0 in a later pass would mean that the block did not start its effect again.
		r.Frames(12); // inside the block
		counts.push_back(oVfxTestParticles(r.m_oVfx));
		r.Frames(18); // past the loop's end
	}
	EXPECT_EQ(counts, (std::vector<unsigned>{3, 3, 3})) << "a burst at each loop's entry";
	// Going round the loop is not a stop and must not fire the signal.
	EXPECT_EQ(r.m_oStops.m_uStops, 0u);
}

TEST(VfxCineBlocs, EventBlocksGoThroughTheRelayOnly)
{
	// Declared before r, so it outlives the effect that later holds a call to it.
	struct oSRelay
	{
		std::vector<std::string> m_asEvents;
		void OnEvent(oCGameNamedEvent const& e) { m_asEvents.push_back(e.GetName().GetPtr()); }
	} relay;
	oSVfxRun r;
	r.m_oSettings.m_oCine.SetDuration(1.f);
	oVfxTestAddInstant<oCVfxEventCineBloc>(r.m_oSettings, "Boom", 0.1f);
	r.Bind();
	EXPECT_TRUE(r.m_oVfx.ContainsBlocEvent(oCTStrLiteral<char>("Boom")));
	EXPECT_FALSE(r.m_oVfx.ContainsStickTimeBlocEvent(oCTStrLiteral<char>("Boom")));
	r.Start();
	// 12 frames carry the timeline past the event at 0.1 s.
	r.Frames(12);
	EXPECT_TRUE(relay.m_asEvents.empty()) << "without relay nothing is sent";
	r.m_oVfx.m_oEventRelay = oCTCall1<oCGameNamedEvent const&>(&relay, &oSRelay::OnEvent);
	// A new start plays the event a second time. Exactly one "Boom" must arrive, so the one passed
	// without a relay was dropped and not kept for later.
	r.Start();
	r.Frames(12);
	EXPECT_EQ(relay.m_asEvents, (std::vector<std::string>{"Boom"}));
}

TEST(VfxCineBlocs, StoredMinorsAndCopiesStartUnresolved)
{
	// Builds a stored block by hand. The values have no names and are read by position: the first
	// four (0.5, 1, "Own", 2) belong to oICineBloc, and "fields" adds those of the classes below
	// it. A block with a duration has one more class in its chain, so the class count becomes 4
	// and the object's class index 3, instead of 3 and 2.
	auto file = [](char const* cls, unsigned id, char const* super, unsigned superId, unsigned minor, std::string const& fields) {
		return std::string("//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=") + (superId == 20520189 ? "4" : "3") +
			   "\n*Class0=oISerializable[1941868](1.0)\n*Class1=oICineBloc[20520188](1.4)<[1941868]\n" +
			   (superId == 20520189 ? "*Class2=oIDurationCineBloc[20520189](1.0)<[20520188]\n*Class3=" : "*Class2=") + cls + "[" +
			   std::to_string(id) + "](1." + std::to_string(minor) + ")<[" + std::to_string(superId) + "]\n*Objects=0\nObject=C" +
			   (superId == 20520189 ? "3" : "2") + "\n{\nf|(null)=0.5\nb|(null)=1\ns|(null)=Own\nu|(null)=2\n" + fields + "}\n";
		(void)super;
	};
	oCVfxControlCineBloc old;
	ASSERT_TRUE(oTestLoadObject(old, file("oCVfxControlCineBloc", 127740852, "", 20520189, 0, "f|(null)=2\ns|(null)=Smoke\n"), false));
	EXPECT_EQ(std::string(old.m_sVfxName.GetPtr()), "Smoke");
	EXPECT_FALSE(old.m_bLowPerf) << "minor 0 has no flag";
	// The 2 is the first value in "fields", read by oIDurationCineBloc before the block's own
	// name.
	EXPECT_EQ(old.GetDuration(), 2.f);
	oCVfxControlCineBloc now;
	ASSERT_TRUE(oTestLoadObject(now, file("oCVfxControlCineBloc", 127740852, "", 20520189, 1, "f|(null)=2\ns|(null)=Smoke\nb|(null)=1\n"), false));
	EXPECT_TRUE(now.m_bLowPerf);
	oCVfxEventCineBloc event;
	ASSERT_TRUE(oTestLoadObject(event, file("oCVfxEventCineBloc", 127731852, "", 20520188, 0, "s|(null)=Bang\n"), false));
	// The base part had already stored the name "Own"; the extra string replaces it.
	EXPECT_EQ(std::string(event.GetBlocName().GetPtr()), "Bang") << "minor 0's extra string is the name";

	oCVisualEffectSettings group;
	oCVisualEffectRtPool pool;
	oCVisualEffectParticleSetting& p = oTestNewRecord<oCVisualEffectParticleSetting>();
	p.m_sName = "Smoke";
	group.AddSetting(p);
	// The runtimes must exist before ResolveVfx can find one by name.
	ASSERT_TRUE(group.SynchronizeRuntimePool(pool));
	now.ResolveVfx(group, pool);
	ASSERT_NE(now.GetResolvedVfx(), nullptr);
	// The name and the flag are copied, but the resolved pointer is not: it leads into one
	// particular pool, and the copy may serve another.
	oCVfxControlCineBloc copy(now);
	EXPECT_EQ(copy.GetResolvedVfx(), nullptr) << "a copy starts unresolved";
	EXPECT_EQ(std::string(copy.m_sVfxName.GetPtr()), "Smoke");
	EXPECT_TRUE(copy.m_bLowPerf);
	// Separates the pool from the settings before either local is destroyed.
	group.StopSynchronizeRuntimePool(pool);
}
