// The effect objects in a level on the scene runner: the settings object's
// pool (two starts in a frame, reuse, unregistration), the instance (play on
// start, Sc_Start before the start, moves, its box at the initial place, a
// named event releasing its timeline), their stored minors; the particle
// component (calls before registration, bursts at two places) and the
// particle holder object (a move before registration, a saved scale).

#include <string>

#include "Engine/Objects/oGameNamedEvent.h"
#include "Game/Vfx/oParticleObjects.h"
#include "Game/Vfx/oVfxObjects.h"
#include "Math/Geometry/oBox.h"
#include "Render/Particles/oParticleTank.h"
#include "Support/SceneRunner.h"
#include "Support/TestGraphicLibraries.h"
#include "Support/TestSerialization.h"
#include "VfxTestSupport.h"

namespace
{
	// The neutral rotation and scale passed to the settings object's pool, so only the position
	// differs between starts.
	oCQuaternion const c_qNone = oCQuaternion::Identity;
	oCVec3 const c_v3One(1.f, 1.f, 1.f);

	// A level holding a settings object "Torch" (0.1 s, not looping, one
	// particle effect played over it), and instances made on demand.
	struct oSVfxLevel
	{
		// The runner is declared before the level, so it is destroyed after it. The tests take the
		// level out with RemoveLevel before either goes.
		oCSceneRunner m_oRun;
		oCGameLevel m_oLevel;
		oCVFxSettingsGo& m_oSettings = *oNew<oCVFxSettingsGo>();

		// One duration drives both the timeline and the control block, so the particle effect is
		// asked to play from 0 to the very end. Particles live 0.1 s more: with the default
		// duration, all is over by about 0.2 s.
		explicit oSVfxLevel(float duration = 0.1f)
		{
			m_oSettings.SetGoName(oCTStrLiteral<char>("Torch"));
			m_oSettings.m_oVfxSettings.m_oCine.SetDuration(duration);
			// The control block finds its effect by name, so this "P" and the one in the next line
			// must stay the same.
			oVfxTestAddParticle(m_oSettings.m_oVfxSettings, "P", 60.f, 0.1f);
			oVfxTestAddControl(m_oSettings.m_oVfxSettings, "P", 0.f, duration);
			m_oLevel.AddGameObject(m_oSettings);
		}
		// Makes an instance that refers to the settings object by its name "Torch", which must
		// match the name given in the constructor. The level holds the object afterwards, and the
		// test that uses it deletes nothing itself.
		oCVFxGo& AddInstance(char const* name, oCVec3 const& pos, bool playOnStart)
		{
			oCVFxGo& go = *oNew<oCVFxGo>();
			go.SetGoName(oCTStr<char>(name));
			go.SetInitialPos(pos);
			go.m_pSettings.SetTargetName(oCTStrLiteral<char>("Torch"));
			go.m_bPlayOnStart = playOnStart;
			m_oLevel.AddGameObject(go);
			return go;
		}
		void Frames(unsigned n) { m_oRun.Steps(n, c_fVfxTestFrame); }
	};
	// The holder's renderer loads the default particle material: the
	// libraries are emptied while the classes still exist.
	class VfxObjects : public ::testing::Test
	{
	protected:
		// Runs after the test body has returned, so its local levels and runners are already
		// destroyed when the libraries are emptied.
		void TearDown() override { oFlushGraphicLibraries(); }
	};
} // namespace

TEST_F(VfxObjects, SettingsObjectPoolReusesEndedEffectsAndFreesThemAtUnregistration)
{
	oSVfxLevel l;
	l.m_oRun.AddLevel(l.m_oLevel);
	l.m_oRun.Start();
	oCScheduledVfx* a = l.m_oSettings.StartNewFromPool(oCVec3(1.f, 0.f, 0.f), c_qNone, c_v3One, oSTime(), nullptr);
	oCScheduledVfx* b = l.m_oSettings.StartNewFromPool(oCVec3(2.f, 0.f, 0.f), c_qNone, c_v3One, oSTime(), nullptr);
	EXPECT_NE(a, b) << "two starts in one frame: two effects";
	// 30 frames are 0.5 s, well past the 0.1 s of the timeline plus the 0.1 s of the last
	// particles, so both effects have had time to end.
	l.Frames(30);
	EXPECT_FALSE(a->IsActive());
	EXPECT_FALSE(b->IsActive());
	// Reuse follows the pool's order: the first start gets a again, the second gets b because a is
	// busy once more. The count of 2 below proves that no third effect was made.
	oCScheduledVfx* c = l.m_oSettings.StartNewFromPool(oCVec3::Null, c_qNone, c_v3One, oSTime(), nullptr);
	oCScheduledVfx* d = l.m_oSettings.StartNewFromPool(oCVec3::Null, c_qNone, c_v3One, oSTime(), nullptr);
	EXPECT_EQ(c, a) << "both reused once ended";
	EXPECT_EQ(d, b);
	EXPECT_EQ(l.m_oSettings.GetPool().GetEffectCount(), 2u);
	// Two frames are about 0.033 s of a 0.1 s effect, so c is still playing when the level is
	// removed. An effect already ended would give no stop to count.
	l.Frames(2);
	oSVfxStopCounter stops;
	// Watched before the game stop, so that a signal sent by either Stop or RemoveLevel is counted
	// and the two can be told apart. The counter must outlive the effect it watches, which
	// RemoveLevel frees here.
	stops.Watch(*c);
	l.m_oRun.Stop();
	EXPECT_EQ(stops.m_uStops, 0u) << "a game stop leaves the pooled effects to their owners";
	l.m_oRun.RemoveLevel(l.m_oLevel);
	EXPECT_EQ(stops.m_uStops, 1u) << "unregistration stops a playing effect once";
	// From here on a, b, c and d point to freed effects. Only the pool's count may still be read.
	EXPECT_EQ(l.m_oSettings.GetPool().GetEffectCount(), 0u) << "and frees every pooled effect";
}

TEST_F(VfxObjects, InstancesPlayOnStartOrWhenAskedFollowTheirNodeAndReleaseTheirTimeline)
{
	// A whole second, so that no effect reaches its end during the few frames of this test and
	// IsStarted changes only through starts and stops.
	oSVfxLevel l(1.f);
	// Halts the timeline at 0.05 s until an event of the same name, "Go", arrives. Six frames are
	// 0.1 s, so the instance played on start is already held when it is checked below.
	oVfxTestAddInstant<oCStickTimeBloc>(l.m_oSettings.m_oVfxSettings, "Go", 0.05f);
	oCVFxGo& onStart = l.AddInstance("Column", oCVec3(4.f, 0.f, 0.f), true);
	oCVFxGo& waiting = l.AddInstance("Gate", oCVec3(-4.f, 0.f, 0.f), false);
	l.m_oRun.AddLevel(l.m_oLevel);
	oCTString<char> name;
	// The short name is built from the target's name, "Torch", and not from the object's own name,
	// "Gate".
	waiting.BuildShortName(name);
	EXPECT_EQ(std::string(name.GetPtr()), "VFXi-Torch");

	waiting.Sc_Start();
	EXPECT_TRUE(waiting.GrabVfx().IsStarted()) << "before game start: started with no content";
	EXPECT_EQ(waiting.GrabVfx().GetPool().GetLength(), 0u);
	// Takes back the early start, so that the IsStarted check after the runner's start speaks of
	// that start alone.
	waiting.Sc_StopImmediate();

	l.m_oRun.Start();
	EXPECT_TRUE(onStart.GrabVfx().IsStarted());
	EXPECT_FALSE(waiting.GrabVfx().IsStarted()) << "waits for Sc_Start";
	EXPECT_EQ(waiting.GrabVfx().GetPool().GetLength(), 1u) << "but holds its content";
	l.Frames(6);
	EXPECT_TRUE(onStart.GrabVfx().GetTimeline().GetPlayer().IsStuck()) << "held by the stick-time block";
	EXPECT_GT(oVfxTestParticles(onStart.GrabVfx()), 0u);

	// Traces a move through two frames. In the first, the effect updates before the node and still
	// reads (4, 0, 0); then the graph moves the node to (4, 2, 0). In the second, the effect reads
	// the new place. Changing the order of these updates changes the number of frames needed here.
	onStart.SetPos(oCVec3(4.f, 2.f, 0.f));
	EXPECT_EQ(onStart.GrabVfx().GetTimeline().GetContext().m_m4Transform.GetTranslation(), oCVec3(4.f, 0.f, 0.f));
	l.Frames(1);
	EXPECT_EQ(onStart.GetNode().GetWorldTransform().GetTranslation(), oCVec3(4.f, 2.f, 0.f)) << "the node moved in the frame";
	l.Frames(1);
	EXPECT_EQ(onStart.GrabVfx().GetTimeline().GetContext().m_m4Transform.GetTranslation(), oCVec3(4.f, 2.f, 0.f))
		<< "the effect reads it at its next update (before the graph's node update)";
	oCOBox3 box;
	onStart.GetWorldOBox(box);
	EXPECT_EQ(box.m_m4Transform.GetTranslation(), oCVec3(4.f, 0.f, 0.f)) << "the box stays at the initial placement";

	// The release takes effect within the call: the player is checked with no frame stepped in
	// between.
	onStart.OnGameNamedEvent(oCGameNamedEvent(oCTStrLiteral<char>("Go")));
	EXPECT_FALSE(onStart.GrabVfx().GetTimeline().GetPlayer().IsStuck()) << "the event reached the timeline";
	// Unlike the call before the game start, this one finds the content in the pool. Two frames
	// are about 0.033 s, before the stick-time block at 0.05 s.
	waiting.Sc_Start();
	l.Frames(2);
	EXPECT_TRUE(waiting.GrabVfx().IsStarted());
	// An instance stops its own effect with the game, whereas the settings object's pooled effects
	// play on until unregistration, as the first test shows.
	l.m_oRun.Stop();
	EXPECT_FALSE(onStart.GrabVfx().IsStarted());
	EXPECT_EQ(oVfxTestParticles(onStart.GrabVfx()), 0u) << "a game stop kills at once";
	l.m_oRun.RemoveLevel(l.m_oLevel);
	// Taking the level out of the run does not delete its objects, so the instance can still be
	// asked about its node and its emptied pool.
	EXPECT_EQ(onStart.GetNode().GetParent(), nullptr);
	EXPECT_EQ(onStart.GrabVfx().GetPool().GetLength(), 0u);
}

namespace
{
	// The saved text of one object in a level of its own (through the level,
	// as a level file stores it).
	std::string SavedAlone(oCGameObject& go)
	{
		// The object is taken out again before this local level is destroyed, so the caller still
		// owns it and must delete it.
		oCGameLevel level;
		level.AddGameObject(go);
		std::string text = oTestSaveObject(level, false);
		level.RemoveGameObject(go);
		return text;
	}
	// Changes the first occurrence only. A missing pattern fails the test but returns from this
	// helper alone: the caller goes on with the text unchanged.
	void Replace(std::string& text, std::string const& from, std::string const& to)
	{
		size_t const at = text.find(from);
		ASSERT_NE(at, std::string::npos) << from;
		text.replace(at, from.size(), to);
	}
} // namespace

TEST_F(VfxObjects, StoredMinorsOfTheSettingsAndInstanceObjects)
{
	oCVFxGo& instance = *oNew<oCVFxGo>();
	instance.m_pSettings.SetTargetName(oCTStrLiteral<char>("Torch"));
	// Must be true: the edit below looks for the pointer's line followed by a stored 1.
	instance.m_bPlayOnStart = true;
	std::string const now = SavedAlone(instance);
	struct oSCase
	{
		char const* m_szMinor;
		char const* m_szTail; // what follows the pointer
		bool m_bPlays;
	};
	// Minor 0 stores no flag, so the instance keeps its default and does not play. Minor 2 stores
	// two flags, given here as 1 then 0, so a loader that took the second would fail. Minor 3 is
	// the text as saved, which checks that the edits themselves do no harm.
	for (oSCase const& c : {oSCase{"0", "", false}, oSCase{"2", "b|(null)=1\nb|(null)=0\n", true}, oSCase{"3", "b|(null)=1\n", true}})
	{
		SCOPED_TRACE(std::string("instance minor ") + c.m_szMinor);
		std::string text = now;
		Replace(text, "oCVFxGo[5413162](1.3)", std::string("oCVFxGo[5413162](1.") + c.m_szMinor + ")");
		Replace(text, "s|(null)=Torch\nb|(null)=1\n", std::string("s|(null)=Torch\n") + c.m_szTail);
		oCGameLevel level;
		ASSERT_TRUE(oTestLoadObject(level, text, false));
		ASSERT_EQ(level.GetGameObjects().GetLength(), 1u);
		oCVFxGo const* loaded = dynamic_cast<oCVFxGo const*>(level.GetGameObjects()[0]);
		ASSERT_NE(loaded, nullptr);
		EXPECT_EQ(loaded->m_bPlayOnStart, c.m_bPlays);
		EXPECT_EQ(std::string(loaded->m_pSettings.GetTargetName().GetPtr()), "Torch");
	}
	oDelete(&instance);

	oCVFxSettingsGo& settings = *oNew<oCVFxSettingsGo>();
	// A place other than the origin, so that a position wrongly kept by the load would show, and
	// so that its lines can be found in the text.
	settings.SetInitialPos(oCVec3(1.f, 2.f, 3.f));
	oVfxTestAddParticle(settings.m_oVfxSettings, "P");
	std::string text = SavedAlone(settings);
	// Minor 0 derived from an immaterial object: no position, no rotation.
	Replace(text, "oCVFxSettingsGo[5413161](1.1)<[5488622]", "oCVFxSettingsGo[5413161](1.0)<[5488623]");
	// Skips the 9 characters of "*Classes=" to read the count. Class rows are numbered from 0, so
	// the added row takes the old count as its number: with 12 classes the header becomes 13 and
	// the new row is *Class12.
	size_t const at = text.find("*Classes=") + 9;
	unsigned const classes = unsigned(std::stoul(text.substr(at)));
	Replace(text, "*Classes=" + std::to_string(classes), "*Classes=" + std::to_string(classes + 1));
	Replace(text, "*Objects=", "*Class" + std::to_string(classes) + "=oIImmaterialGo[5488623](1.0)<[6034]\n*Objects=");
	// The row is renamed and not removed, so the numbers of the other rows and the count still
	// hold.
	Replace(text, "oCPosRotGo[5488622](1.1)<[6034]", "oCUnusedGo[5488699](1.0)<[6034]"); // an old file names no placed class
	// Seven values go: the position 1, 2, 3 and the identity rotation 0, 0, 0, 1, which an object
	// with no place never stored.
	Replace(text, "f|(null)=1\nf|(null)=2\nf|(null)=3\nf|(null)=0\nf|(null)=0\nf|(null)=0\nf|(null)=1\n", "");
	oCGameLevel level;
	ASSERT_TRUE(oTestLoadObject(level, text, false)) << text;
	oCVFxSettingsGo const* loaded = dynamic_cast<oCVFxSettingsGo const*>(level.GetGameObjects()[0]);
	ASSERT_NE(loaded, nullptr);
	EXPECT_EQ(loaded->GetInitialPos(), oCVec3::Null) << "the defaults of a placed object";
	// The effect's description comes through whole, so the loader stayed in step with the text
	// after the missing values.
	EXPECT_EQ(loaded->m_oVfxSettings.m_oSetting.GetSettings().GetLength(), 1u);
	oDelete(&settings);
}

// --- particle component and holder ----------------------------------------------------------------

TEST_F(VfxObjects, ParticleComponentIgnoresCallsUnregisteredAndBurstsWhereAsked)
{
	oCSceneRunner run;
	oCGameLevel level;
	oCDummyGo& owner = *oNew<oCDummyGo>();
	oCGoCptParticleEffect& cpt = *oNew<oCGoCptParticleEffect>();
	oC3dParticleEmitterSettings& e = oTestNewRecord<oC3dParticleEmitterSettings>();
	e.m_eShape = oSShapeType::Point;
	// No steady rate and a burst of one, so the particle count equals the number of bursts asked
	// for.
	e.m_fRate = 0.f;
	e.m_uBurstCount = 1;
	e.m_oLife = oCFloatInterval(1.f, 1.f);
	cpt.m_oParticleSetting.m_oEmitters.AddSetting(e);
	// In world space a particle's stored position is the place asked for, which lets the test
	// compare it directly.
	cpt.m_oParticleSetting.m_eSimulationSpace = oS3dParticleEffectSimulationSpace::World;
	owner._AddOwnedComponent(cpt, oCTStrLiteral<char>("Sparks"));
	cpt.Play(oSTime());
	cpt.Stop();
	cpt.StopImmediate();
	cpt.EmitInstantAt(oCVec3::Null, oSTime());
	EXPECT_EQ(cpt.GetEffect(), nullptr) << "nothing exists before registration";

	level.AddGameObject(owner);
	run.AddLevel(level);
	run.Start();
	ASSERT_NE(cpt.GetEffect(), nullptr);
	EXPECT_FALSE(cpt.GetEffect()->GetAllowAutoEmit()) << "never emits by itself";
	cpt.EmitInstantAt(oCVec3(1.f, 0.f, 0.f), oSTime());
	cpt.EmitInstantAt(oCVec3(5.f, 0.f, 0.f), oSTime());
	// This reference reaches into the component's effect, which is gone after RemoveLevel, so it
	// is last read before that.
	oCParticleTank const& tank = cpt.GetEffect()->GetHolder().GetTank();
	ASSERT_EQ(tank.GetParticleCount(), 2u) << "one burst per call";
	EXPECT_EQ(tank.GetParticle(0).m_v3Pos, oCVec3(1.f, 0.f, 0.f));
	EXPECT_EQ(tank.GetParticle(1).m_v3Pos, oCVec3(5.f, 0.f, 0.f));
	EXPECT_FALSE(cpt.GetEffect()->GetAllowAutoEmit());
	cpt.StopImmediate();
	EXPECT_EQ(tank.GetParticleCount(), 0u) << "an immediate stop kills the particles";
	run.Stop();
	run.RemoveLevel(level);
	EXPECT_EQ(cpt.GetEffect(), nullptr);
}

TEST_F(VfxObjects, ParticleHolderTakesItsInitialPlaceAndItsSavedScale)
{
	oCBasicParticleHolderGo& holder = *oNew<oCBasicParticleHolderGo>();
	// Neither this move nor the initial position reaches the node yet. The two places differ so
	// that the loaded object shows which one was kept.
	holder.SetPos(oCVec3(9.f, 9.f, 9.f));
	holder.SetInitialPos(oCVec3(1.f, 0.f, 0.f));
	EXPECT_EQ(holder.GetNode().GetTranslation(), oCVec3::Null) << "unregistered: a move does nothing";
	// Stored with the holder: the loaded copy gets its one particle from the text, not from an
	// emitter.
	holder.GrabHolder().RequestParticle(oCVec3(1.f, 0.f, 0.f), 0.5f);
	std::string text = SavedAlone(holder);
	oDelete(&holder);
	// The node's scale, stored after its rotation.
	Replace(text, "f|(null)=1\nf|(null)=1\nf|(null)=1\nf|(null)=0\nf|(null)=0\nf|(null)=0\n}",
		"f|(null)=2\nf|(null)=2\nf|(null)=2\nf|(null)=0\nf|(null)=0\nf|(null)=0\n}");
	oCSceneRunner run;
	oCGameLevel level;
	ASSERT_TRUE(oTestLoadObject(level, text, false)) << text;
	run.AddLevel(level);
	run.Start();
	run.Steps(1, c_fVfxTestFrame);
	oCBasicParticleHolderGo& loaded = *dynamic_cast<oCBasicParticleHolderGo*>(level.GetGameObjects()[0]);
	EXPECT_EQ(loaded.GetPos(), oCVec3(1.f, 0.f, 0.f)) << "placed at its initial position";
	EXPECT_EQ(loaded.GetNode().GetScale(), oCVec3(2.f, 2.f, 2.f));
	EXPECT_EQ(loaded.GrabHolder().GetTank().GetParticleCount(), 1u) << "the saved tank";
	EXPECT_NE(loaded.GrabHolder().GetRenderPool(), nullptr) << "it has a renderer to show them";
	oCOBox3 box;
	loaded.GetWorldOBox(box);
	// With an identity transform the box's own corners are world coordinates. The particle's x is
	// 1, doubled by the scale and moved by 1: 1 * 2 + 1 = 3.
	EXPECT_EQ(box.m_m4Transform, oCMatrix4::Identity);
	EXPECT_NEAR(box.m_b3Box.m_v3Min.m_fX, 3.f, 1e-4f) << "the particle at 1 m in the holder, scaled by 2, placed at 1 m";
	run.Stop();
	run.RemoveLevel(level);
}
