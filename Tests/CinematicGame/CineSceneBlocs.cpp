// The blocks that set the scene, in a running scene: particle effects and
// sounds at the cinematic's origin (the sounds on the recording audio
// module), render-settings blends on the main view's stack, lights hidden
// and the Bullet world paused for a span, overlapping blocks of both, and
// the old stored forms.
#include <cmath>
#include <limits>

#include "Audio/AudioTestModule.h"
#include "Bullet/oBulletPhysicModule.h"
#include "Bullet/oBulletSceneContext.h"
#include "CinematicGame/Scene/oRenderSettingsCineBloc.h"
#include "CinematicGame/Scene/oSceneEffectCineBlocs.h"
#include "CinematicGame/Scene/oSceneHoldCineBlocs.h"
#include "CinematicGameTestTypes.h"
#include "Game/Lights/oLightGo.h"
#include "Game/Look/oMainViewPipeline.h"
#include "Game/Look/oRenderSettingsGo.h"
#include "Reflection/oMetaClass.h"
#include "Render/Particles/oParticleBases.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

// An emitter whose runtime cannot be made: its effect's settings do not build.
class oCUnbuildableEmitterSetting : public oI3dParticleEmitterSetting
{
	oREFLECTED_VIRTUAL_CLASS(oCUnbuildableEmitterSetting, oI3dParticleEmitterSetting, 95570)
public:
	// With no runtime class there is nothing to create the emitter from, so building the effect
	// fails.
	oIMetaClass const* GetRuntimeClass() const override { return nullptr; }
};
oREGISTER_CLASS(oCUnbuildableEmitterSetting)
void oCUnbuildableEmitterSetting::StaticConstructor(oCMetaClass&) {}

namespace
{
	// The finder's lambda captures nothing and reaches the fixture's pipeline through this
	// pointer, which is set only between SetUp and TearDown.
	oCRenderPipeline* g_pCineScenePipeline = nullptr;

	// The cinematic object "Cine" of a level in a running scene, with the
	// recording audio module, a test pipeline as the main view and a loaded
	// sound for the sound blocks; the module and the sound outlive the level
	// whose blocks hold voices of them.
	class CineSceneBlocs : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			g_pCineScenePipeline = &m_oPipeline;
			oSetMainViewPipelineFinder([]() { return g_pCineScenePipeline; });
			// Marked as loaded by hand, so the sound blocks can play it without any file being
			// read.
			m_oSound.SetResourceState(oIResource::ELoadState::Loaded);
			m_pCine = oTestAddNamedGo<oCCinematicGo>(m_oLevel, "Cine");
		}
		// Runs before the members are destroyed, so the finder is gone before m_oPipeline is. Left
		// in place, it would hand a dead pipeline to whatever asks next.
		void TearDown() override
		{
			oSetMainViewPipelineFinder(nullptr);
			g_pCineScenePipeline = nullptr;
		}
		// Called once a test has put its objects and blocks into the level; the running scene then
		// starts with them in place.
		void Enter()
		{
			m_oRun.AddLevel(m_oLevel);
			m_oRun.Start();
		}
		oCCinematic& Cine() { return m_pCine->GrabCpt().GrabCinematic(); }
		oCCinematicPlayer& Player() { return Cine().GrabPlayer(); }
		// The length goes through the public field because oCineTestBloc gets only the start here.
		// The description is given the sound object itself, not a reference to a file.
		oCCineBlocSound& AddSound(float start, float duration, bool loop)
		{
			oCCineBlocSound& sound = oCineTestBloc<oCCineBlocSound>(Cine(), "Bell", start);
			sound.m_fDuration = duration;
			sound.m_oDesc.m_bCanLoop = loop;
			sound.m_oDesc._UseSound(oCTResourcePtr<oCSound>(&m_oSound));
			return sound;
		}
		std::vector<std::string> const& Calls() const { return m_oAudio.m_asCalls; }
		oCTVector<oCRenderPipelineSettingsUser*> const& Stack() { return m_oPipeline.GrabSettingsStack().GetUsers(); }

		oAudioTest::oCRecordingAudioModule m_oAudio; // the singleton while it lives
		oCSound m_oSound;
		// Members die in reverse order, so the pipeline outlives the runner and the level, whose
		// blocks may still have users on its stack.
		oCRenderPipeline m_oPipeline;
		oCGameLevel m_oLevel; // outlives the runner, which takes it out of the scene
		oCSceneRunner m_oRun;
		oCCinematicGo* m_pCine = nullptr;
	};

	std::vector<std::string> Strings(std::initializer_list<char const*> items) { return std::vector<std::string>(items.begin(), items.end()); }
} // namespace

TEST(CineSceneBlocRegistrations, ClassesAndLabels)
{
	// The two numbers after the parent's name are the stored version. The sound block stands at
	// 1.2, which the test of its older form further down relies on.
	oSTestClassRegistration const rows[] = {
		{"oCCineBlocParticle", 73763137, "oICineBloc", 1, 0, false},
		{"oCCineBlocSound", 20520690, "oICineBloc", 1, 2, false},
		{"oCCineBlocRenderSettings", 295711821, "oIDurationCineBloc", 1, 0, false},
		{"oCLightOverrideCineBloc", 127232432, "oIDurationCineBloc", 1, 0, false},
		{"oCPreventPhysicWorldUpdateCineBloc", 293532184, "oIDurationCineBloc", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCCineBlocSound>::MetaClass()->GetLabel()), "Sound cinematic bloc");
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCLightOverrideCineBloc>::MetaClass()->GetLabel()), "Disable all lights");
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCPreventPhysicWorldUpdateCineBloc>::MetaClass()->GetLabel()), "Physic world sleep");
	// The render-settings test below relies on this: a fast-forward across such a block makes no
	// users.
	EXPECT_TRUE(oCCineBlocRenderSettings().IgnoreBlocOnSkip());
	EXPECT_FALSE(oCCineBlocParticle().CanSetDuration()) << "edited through m_fDuration";
	// The tests that give a sound block no length depend on these 5 s, and run for 6 s to get past
	// its end.
	EXPECT_EQ(oCCineBlocSound().GetDuration(), 5.f);
}

// --- particle ---------------------------------------------------------------------------------

TEST_F(CineSceneBlocs, ParticleEffectLivesInsideItsBlockAtTheHost)
{
	// Covers 1 s to 2 s. The steps of 0.5 s below look at 0.5 s, before it, at 1 s, where it is
	// entered, and at 2.5 s, after it.
	oCCineBlocParticle& fx = oCineTestBloc<oCCineBlocParticle>(Cine(), "Sparks", 1.f);
	fx.m_fDuration = 1.f;
	m_pCine->SetInitPos(oCVec3(1.f, 2.f, 3.f));
	Enter();
	oCGameScene& scene = m_oRun.GrabScene();
	m_pCine->Sc_PlayCinematic();
	m_oRun.Steps(1, 0.5f);
	EXPECT_EQ(fx.GetEffect(), nullptr) << "before the block";
	EXPECT_EQ(fx.GetNode().GetParent(), nullptr);
	m_oRun.Steps(1, 0.5f);
	ASSERT_NE(fx.GetEffect(), nullptr) << "entered";
	EXPECT_EQ(fx.GetEffect()->GetEmissionNode(), &fx.GetNode());
	// The node hangs under the scene's root and not under the cinematic's object, so its own
	// translation is already the world position.
	EXPECT_EQ(fx.GetNode().GetParent(), &scene.GrabSceneGraph().GrabRootNode());
	EXPECT_EQ(fx.GetNode().GetTranslation(), oCVec3(1.f, 2.f, 3.f)) << "at the host, in world axes";
	m_oRun.Steps(3, 0.5f);
	EXPECT_EQ(fx.GetEffect(), nullptr) << "destroyed at the exit";
	EXPECT_EQ(fx.GetNode().GetParent(), nullptr);

	// Moved between two plays: the node follows and, marked, gets its world
	// transform at the scene-graph update of the same frame.
	m_pCine->SetInitPos(oCVec3(4.f, 0.f, 0.f));
	// Stopped first, so the next play starts again from 0 s and two steps bring it to the block's
	// start.
	m_pCine->Sc_StopCinematic();
	m_pCine->Sc_PlayCinematic();
	m_oRun.Steps(2, 0.5f);
	ASSERT_NE(fx.GetEffect(), nullptr);
	// This is the node's own translation; the next check reads the world transform, which would
	// still hold the old place if the node had not been marked as changed.
	EXPECT_EQ(fx.GetNode().GetTranslation(), oCVec3(4.f, 0.f, 0.f));
	EXPECT_EQ(fx.GetNode().GetWorldTransform().GetTranslation(), oCVec3(4.f, 0.f, 0.f)) << "marked: the graph's update took it";
	m_oRun.Steps(3, 0.5f);
	// Not moved: the same place, and a skip makes and drops the effect at once.
	m_pCine->Sc_StopCinematic();
	m_pCine->Sc_PlayCinematic();
	// Asks for the jump to the end; the short step after it carries the jump out, through the
	// block's entry and exit.
	Player().FastForwardToTimeAsap(Cine().GetDuration());
	m_oRun.Step(0.1f);
	EXPECT_EQ(fx.GetEffect(), nullptr);
	EXPECT_EQ(fx.GetNode().GetTranslation(), oCVec3(4.f, 0.f, 0.f));
	EXPECT_FALSE(fx.IsEntered());
}

TEST_F(CineSceneBlocs, ParticleSettingsThatDoNotBuildShowNothingWithAnError)
{
	oCCineBlocParticle& fx = oCineTestBloc<oCCineBlocParticle>(Cine(), "Broken sparks", 0.f);
	fx.m_fDuration = 1.f;
	fx.m_oParticleSetting.m_oEmitters.AddSetting(*oNew<oCUnbuildableEmitterSetting>());
	Enter();
	testing::internal::CaptureStderr();
	// Two plays on the same loaded data: the failure has to leave the block entered without an
	// effect both times, but be reported once.
	for (int play = 0; play < 2; ++play)
	{
		m_pCine->Sc_StopCinematic();
		m_pCine->Sc_PlayCinematic();
		m_oRun.Step(0.5f);
		EXPECT_TRUE(fx.IsEntered());
		EXPECT_EQ(fx.GetEffect(), nullptr);
	}
	std::string const errors = testing::internal::GetCapturedStderr();
	// The second search starts one character after the first hit. If nothing was found, first + 1
	// wraps round to 0 and the search starts over, but the check in between has already failed by
	// then.
	size_t const first = errors.find("Broken sparks");
	EXPECT_NE(first, std::string::npos) << errors;
	EXPECT_EQ(errors.find("Broken sparks", first + 1), std::string::npos) << "once per load of its data";
}

// The mended fault: a cinematic hosted without a scene played its particle
// and sound blocks into nothing; now they are no-ops.
TEST(CineSceneBlocsNoScene, ParticleAndSoundDoNothing)
{
	// Made before the cinematic, so that any call of the sound block would be recorded here.
	oAudioTest::oCRecordingAudioModule audio;
	oCCinematic cine;
	oCCineBlocParticle& fx = *oNew<oCCineBlocParticle>();
	cine.AddBloc(fx);
	oCCineBlocSound& sound = *oNew<oCCineBlocSound>();
	cine.AddBloc(sound);
	oCLightOverrideCineBloc& lights = *oNew<oCLightOverrideCineBloc>();
	cine.AddBloc(lights);
	oCPreventPhysicWorldUpdateCineBloc& sleep = *oNew<oCPreventPhysicWorldUpdateCineBloc>();
	cine.AddBloc(sleep);
	cine.LoadBlocsData();
	// The blocks were given no start time, so they are entered at 0 s, right at the restart.
	cine.GrabPlayer().Restart(false, 0.f, true);
	EXPECT_TRUE(fx.IsEntered());
	EXPECT_EQ(fx.GetEffect(), nullptr);
	EXPECT_EQ(fx.GetNode().GetParent(), nullptr);
	EXPECT_TRUE(lights.IsEntered());
	// Six seconds pass the end of the sound block's default 5 s, so its exit runs too. The empty
	// call list then shows that neither a play nor a stop was sent.
	cine.GrabPlayer()._ForceUpdate(6.f);
	EXPECT_FALSE(fx.IsEntered());
	EXPECT_TRUE(audio.m_asCalls.empty());
	cine.UnloadBlocsData();
}

// --- sound ------------------------------------------------------------------------------------

TEST_F(CineSceneBlocs, LoopingSoundPlaysForItsBlockAndStopsAtTheExit)
{
	// Covers 0.5 s to 3.5 s. The steps below stand at 0.5, 3, 3.5 and 4 s, and the stop comes only
	// at the last of them because the end still belongs to the block.
	oCCineBlocSound& bell = AddSound(0.5f, 3.f, true);
	m_pCine->SetInitPos(oCVec3(0.f, 1.f, 0.f));
	Enter();
	m_pCine->Sc_PlayCinematic();
	m_oRun.Steps(1, 0.5f);
	EXPECT_EQ(Calls(), Strings({"play 3d"})) << "entered at 0.5 s";
	EXPECT_EQ(bell.Get3dInstance().m_iLoopCount, -1) << "loops until stopped";
	EXPECT_EQ(bell.Get3dInstance().m_vPosition, oCVec3(0.f, 1.f, 0.f)) << "at the host";
	m_oRun.Steps(5, 0.5f);
	EXPECT_EQ(Calls(), Strings({"play 3d"})) << "still playing at 3 s";
	m_oRun.Steps(1, 0.5f);
	EXPECT_EQ(Calls(), Strings({"play 3d"})) << "3.5 s, the block's end, is inside it";
	m_oRun.Steps(1, 0.5f);
	EXPECT_EQ(Calls(), Strings({"play 3d", "stop instance"})) << "stopped once the playhead left it";

	// A skip starts and stops it within the fast-forward.
	m_oAudio.m_asCalls.clear();
	m_pCine->Sc_StopCinematic();
	m_pCine->Sc_PlayCinematic();
	Player().FastForwardToTimeAsap(Cine().GetDuration());
	m_oRun.Step(0.1f);
	EXPECT_EQ(Calls(), Strings({"play 3d", "stop instance"}));
	EXPECT_FALSE(bell.IsEntered());
}

TEST_F(CineSceneBlocs, EntriesWithinTheReplayIntervalBothPlay)
{
	oCCineBlocSound& bell = AddSound(0.f, 0.25f, false);
	// Far longer than the time between the two plays. If the interval applied to blocks, the
	// second play would be missing from the calls.
	bell.m_oDesc.m_fMinReplayInterval = 10.f;
	// A flat sound is recorded as \"play\" and not \"play 3d\", and its instance is read through
	// Get2dInstance.
	bell.m_oDesc.m_b2d = true;
	Enter();
	m_oRun.Steps(2, 0.5f); // the scene's clock is past 0: the first play is not time 0
	for (int play = 0; play < 2; ++play)
	{
		m_pCine->Sc_StopCinematic();
		m_pCine->Sc_PlayCinematic();
		// Two steps reach 1 s, well past the block's end at 0.25 s, so each play also records its
		// stop.
		m_oRun.Steps(2, 0.5f);
	}
	EXPECT_EQ(Calls(), Strings({"play", "stop instance", "play", "stop instance"})) << "1 s apart, the interval 10 s";
	EXPECT_EQ(bell.Get2dInstance().m_iLoopCount, 0) << "once";
}

TEST_F(CineSceneBlocs, SoundNotLoadedIsSilentWithAnError)
{
	oCCineBlocSound& bell = oCineTestBloc<oCCineBlocSound>(Cine(), "Missing", 0.f);
	bell.m_oDesc.m_rSound = oCResourceRef(oCTStrLiteral<char>("Sounds"), oCTStrLiteral<char>("no_such_bell.wav"));
	Enter();
	testing::internal::CaptureStderr();
	m_pCine->Sc_PlayCinematic();
	// Twelve steps make 6 s, past the block's default length of 5 s, so the exit is covered as
	// well: with no voice started, no stop may be sent either.
	m_oRun.Steps(12, 0.5f);
	std::string const errors = testing::internal::GetCapturedStderr();
	EXPECT_TRUE(Calls().empty());
	EXPECT_NE(errors.find("no_such_bell.wav"), std::string::npos) << errors;
}

TEST(CineSceneBlocsStored, SoundOfMinorOneTakesTheOldReference)
{
	oCCineBlocSound bell;
	bell.m_fDuration = 2.5f;
	bell.m_oDesc.m_rSound = oCResourceRef(oCTStrLiteral<char>("Sounds"), oCTStrLiteral<char>("bell.wav"));
	bell.m_oDesc.m_fVolume = 0.9f;
	bell.m_oDesc.m_b2d = true;
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCCineBlocSound back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(bell, binary), binary));
		EXPECT_EQ(back.m_fDuration, 2.5f);
		EXPECT_EQ(back.m_oDesc.m_fVolume, 0.9f);
		oCTString<char> name;
		back.BuildShortName(name);
		// The short name is built from the restored description, so it checks the file name and
		// the 2D flag together.
		EXPECT_EQ(oTestStr(name), "bell.wav (2D)");
	}
	// Minor 1: the block part, the reference, the duration; no description.
	oCCineBlocSound empty;
	// The class headers are taken from a block saved now, so that only the sound block's version
	// and the object's fields have to be written by hand.
	std::string const text = oTestSaveObject(empty, false);
	std::string const head = text.substr(0, text.find("Object="));
	std::string old = head;
	// The 15 is the length of the text replaced. If the current version is no longer 1.2, the
	// search finds nothing and replace throws, which tells the maintainer to adapt this test.
	old.replace(old.find("[20520690](1.2)"), 15, "[20520690](1.1)");
	// The fields are read by position: four values of the base block, the folder and file name of
	// the sound, and last the duration of 1.5 s.
	old += "Object=C2\n{\nf|(null)=0\nb|(null)=1\ns|(null)=\nu|(null)=0\ns|(null)=Sounds\ns|(null)=old_bell.wav\nf|(null)=1.5\n}\n";
	oCCineBlocSound back;
	ASSERT_TRUE(oTestLoadObject(back, old, false)) << old << "\n-- current --\n"
												   << text;
	EXPECT_EQ(oTestStr(back.m_oDesc.m_rSound.GetPath()), "old_bell.wav");
	EXPECT_EQ(back.m_fDuration, 1.5f);
	// Compared with a new description and not with a fixed number, so the test holds if the
	// default volume changes.
	EXPECT_EQ(back.m_oDesc.m_fVolume, oCSoundDesc().m_fVolume) << "the other defaults stay";
}

TEST(CineSceneBlocsStored, RenderSettingsParticleAndHoldsComeBack)
{
	// The fades and the length have different values, so two of them read back in the wrong order
	// would be noticed.
	oCCineBlocRenderSettings dusk;
	dusk.SetDuration(4.f);
	dusk.m_fFadeIn = 1.f;
	dusk.m_fFadeOut = 0.5f;
	dusk.m_oSettings.AddTargetName(oCTStrLiteral<char>("Dusk"));
	dusk.m_oSettings.AddTargetName(oCTStrLiteral<char>("Night"));
	oCCineBlocParticle fx;
	fx.m_fDuration = 2.5f;
	fx.m_oParticleSetting.m_uRandomSeed = 7;
	oCPreventPhysicWorldUpdateCineBloc sleep;
	sleep.SetDuration(3.f);
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCCineBlocRenderSettings dusk2;
		ASSERT_TRUE(oTestLoadObject(dusk2, oTestSaveObject(dusk, binary), binary));
		EXPECT_EQ(dusk2.GetDuration(), 4.f);
		EXPECT_EQ(dusk2.m_fFadeIn, 1.f);
		EXPECT_EQ(dusk2.m_fFadeOut, 0.5f);
		// The next line reads the second name, so a lost one has to end the test here.
		ASSERT_EQ(dusk2.m_oSettings.GetLength(), 2u);
		EXPECT_EQ(oTestStr(dusk2.m_oSettings[1].GetTargetName()), "Night");
		oCCineBlocParticle fx2;
		ASSERT_TRUE(oTestLoadObject(fx2, oTestSaveObject(fx, binary), binary));
		EXPECT_EQ(fx2.m_fDuration, 2.5f);
		EXPECT_EQ(fx2.m_oParticleSetting.m_uRandomSeed, 7u);
		oCPreventPhysicWorldUpdateCineBloc sleep2;
		ASSERT_TRUE(oTestLoadObject(sleep2, oTestSaveObject(sleep, binary), binary));
		EXPECT_EQ(sleep2.GetDuration(), 3.f);
	}
	oCTVector<oCVec2> points;
	dusk.GetUiPoints(points);
	ASSERT_EQ(points.GetLength(), 4u);
	// The points follow the intensity: the fade-out starts at 4 - 0.5 = 3.5 s, where the settings
	// are still at full strength, y = 1.
	EXPECT_EQ(points[2], oCVec2(3.5f, 1.f)) << "the fade-out's start";
}

// --- render settings ----------------------------------------------------------------------------

TEST(CineRenderSettings, IntensityFollowsTheFades)
{
	// Half-way out at 3.5 s is (4 - 3.5) / 1 = 0.5. Where the fades overlap in the 1 s block, 0.25
	// s gives the fade-out's (1 - 0.25) / 1 = 0.75, not the fade-in's 0.25 nor a product of the
	// two. The fades of 1e-7 must count as none, as dividing the time 0 by them would give 0
	// instead of 1.
	struct
	{
		char const* m_szWhy;
		float m_fDuration, m_fIn, m_fOut, m_fTime, m_fIntensity;
	} const rows[] = {
		{"4 s, fades 1: half-way in", 4.f, 1.f, 1.f, 0.5f, 0.5f},
		{"4 s, fades 1: full from 1 s", 4.f, 1.f, 1.f, 1.f, 1.f},
		{"4 s, fades 1: full to 3 s", 4.f, 1.f, 1.f, 3.f, 1.f},
		{"4 s, fades 1: half-way out", 4.f, 1.f, 1.f, 3.5f, 0.5f},
		{"4 s, fades 1: out at the end", 4.f, 1.f, 1.f, 4.f, 0.f},
		{"1 s, fades 1: the fade-out replaces the fade-in", 1.f, 1.f, 1.f, 0.25f, 0.75f},
		{"no fades: full at the start", 1.f, 0.f, 0.f, 0.f, 1.f},
		{"no fades: full at the end", 1.f, 0.f, 0.f, 1.f, 1.f},
		{"fades of 1e-7 count as none", 1.f, 1e-7f, 1e-7f, 0.f, 1.f},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCCineBlocRenderSettings bloc;
		bloc.SetDuration(row.m_fDuration);
		bloc.m_fFadeIn = row.m_fIn;
		bloc.m_fFadeOut = row.m_fOut;
		EXPECT_FLOAT_EQ(bloc.ComputeIntensity(row.m_fTime), row.m_fIntensity);
	}
}

TEST_F(CineSceneBlocs, RenderSettingsBlocksPushTheirUsersWithTheirOwnIntensity)
{
	oTestAddNamedGo<oCRenderSettingsGo>(m_oLevel, "Dusk");
	oTestAddNamedGo<oCRenderSettingsGo>(m_oLevel, "Night");
	oCCineBlocRenderSettings& dusk = oCineTestBloc<oCCineBlocRenderSettings>(Cine(), "Dusk", 0.f, 4.f);
	dusk.m_fFadeIn = dusk.m_fFadeOut = 1.f;
	dusk.m_oSettings.AddTargetName(oCTStrLiteral<char>("Dusk"));
	// No object has this name. The block still makes a user for it, with no source, so the users
	// keep the order and number of the target names.
	dusk.m_oSettings.AddTargetName(oCTStrLiteral<char>("Nowhere"));
	oCCineBlocRenderSettings& night = oCineTestBloc<oCCineBlocRenderSettings>(Cine(), "Night", 0.f, 2.f);
	night.m_oSettings.AddTargetName(oCTStrLiteral<char>("Night"));
	Enter();
	m_pCine->Sc_PlayCinematic();
	// The users are there as soon as the play is called, before the scene has made a step.
	ASSERT_EQ(dusk.GetUsers().GetLength(), 2u);
	EXPECT_EQ(dusk.GetUsers()[0].GetIntensity(), 0.f) << "the first step, at 0 s";
	m_oRun.Step(0.5f);
	ASSERT_EQ(Stack().GetLength(), 2u) << "one user each; the one not found is never pushed";
	EXPECT_EQ(dusk.GetUsers()[1].GetSource(), nullptr);
	EXPECT_FLOAT_EQ(dusk.GetUsers()[0].GetIntensity(), 0.5f);
	EXPECT_FLOAT_EQ(night.GetUsers()[0].GetIntensity(), 1.f) << "no fades: full at once";
	// The playhead goes to 2.5 s, past the end of the night block at 2 s but inside the dusk
	// block, which ends at 4 s.
	m_oRun.Steps(4, 0.5f);
	EXPECT_EQ(Stack().GetLength(), 1u) << "the 2 s block left at its exit";
	// The stack holds the address of the block's own user, so the users must be off the stack
	// before the block drops them.
	EXPECT_EQ(Stack()[0], &dusk.GetUsers()[0]);
	EXPECT_TRUE(night.GetUsers().IsEmpty());
	// At 4.5 s both blocks have ended, and the stack must be left as it was before the play.
	m_oRun.Steps(4, 0.5f);
	EXPECT_TRUE(Stack().IsEmpty());

	// A skip across blocks that have not started applies nothing at all.
	m_pCine->Sc_StopCinematic();
	m_pCine->Sc_PlayCinematic();
	Player().FastForwardToTimeAsap(Cine().GetDuration());
	m_oRun.Step(0.1f);
	EXPECT_TRUE(Stack().IsEmpty());
	EXPECT_TRUE(dusk.GetUsers().IsEmpty()) << "never entered: no user was even made";
	EXPECT_FALSE(Player().IsPlaying());
}

// --- lights and physics -------------------------------------------------------------------------

TEST_F(CineSceneBlocs, LightOverrideHidesTheVisibleLightsAndShowsThoseAgain)
{
	oCSpotLightGo* a = oTestAddNamedGo<oCSpotLightGo>(m_oLevel, "A");
	oCOmniLightGo* b = oTestAddNamedGo<oCOmniLightGo>(m_oLevel, "B");
	oCSpotLightGo* off = oTestAddNamedGo<oCSpotLightGo>(m_oLevel, "Off");
	oCineTestBloc<oCLightOverrideCineBloc>(Cine(), "Dark", 1.f, 1.f);
	Enter();
	// Hidden before the play, as this light is there to show that the block brings back only what
	// it hid itself.
	off->SetVisible(false);
	// Without this the checks inside the block could pass on lights that were never visible.
	ASSERT_TRUE(a->IsVisible() && b->IsVisible());
	m_pCine->Sc_PlayCinematic();
	// The playhead stands at 1.5 s, inside the block from 1 s to 2 s; the two steps further down
	// take it to 2.5 s.
	m_oRun.Steps(3, 0.5f);
	EXPECT_FALSE(a->IsVisible());
	EXPECT_FALSE(b->IsVisible());
	EXPECT_FALSE(off->IsVisible());
	m_oRun.Steps(2, 0.5f);
	EXPECT_TRUE(a->IsVisible());
	EXPECT_TRUE(b->IsVisible());
	EXPECT_FALSE(off->IsVisible()) << "hidden before the block: left alone";
	// The holds are counted per scene, and a count left above 0 would mean that an exit did not
	// give back its entry's hold.
	EXPECT_EQ(oCLightOverrideCineBloc::_GetHoldCount(m_oRun.GrabScene()), 0u);
}

// The mended overlap: each exit used to show the lights (and restart the
// world) while the other block still ran. The table keeps the Part's rows
// with the new results.
TEST_F(CineSceneBlocs, OverlappingBlocksHoldUntilTheLastExit)
{
	oCSpotLightGo* light = oTestAddNamedGo<oCSpotLightGo>(m_oLevel, "Light");
	// The first block of each kind covers 0.5 s to 1.5 s, the second 1 s to 2.5 s. So 1.25 s lies
	// in both, 1.75 s in the second alone and 3 s after both.
	oCineTestBloc<oCLightOverrideCineBloc>(Cine(), "Dark 1", 0.5f, 1.f);
	oCineTestBloc<oCLightOverrideCineBloc>(Cine(), "Dark 2", 1.f, 1.5f);
	oCineTestBloc<oCPreventPhysicWorldUpdateCineBloc>(Cine(), "Sleep 1", 0.5f, 1.f);
	oCineTestBloc<oCPreventPhysicWorldUpdateCineBloc>(Cine(), "Sleep 2", 1.f, 1.5f);
	// The test makes this context itself and has to take it out of the scene and destroy it at the
	// end.
	oIPhysicSceneContext* physics = g_oBulletPhysicModule.CreateSceneContext();
	m_oRun.GrabScene().AddSceneContext(*physics);
	oIPhysicWorld& world = *physics->GetWorld();
	Enter();
	struct
	{
		char const* m_szWhy;
		bool m_bWorldPausedBefore;
		float m_fAt;
		bool m_bVisible, m_bStepping;
	} const rows[] = {
		{"both blocks running", false, 1.25f, false, false},
		{"the first one ended, the second runs: still held", false, 1.75f, false, false},
		{"after the second", false, 3.f, true, true},
		{"a world paused by other code: paused inside", true, 1.25f, false, false},
		{"a world paused by other code stays paused after", true, 3.f, true, false},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// Written while no block runs, since the blocks have to find the world in this state on
		// entry and bring it back after the last exit.
		world.m_bUpdateEnabled = !row.m_bWorldPausedBefore;
		m_pCine->Sc_StopCinematic();
		m_pCine->Sc_PlayCinematic();
		// Turns the time into steps of 0.25 s: 1.25 s gives 5, 1.75 s gives 7 and 3 s gives 12.
		// The added 0.5 rounds to the nearest count, as the cast alone would cut a quotient just
		// below a whole number down by one.
		m_oRun.Steps(unsigned(row.m_fAt / 0.25f + 0.5f), 0.25f);
		EXPECT_EQ(light->IsVisible(), row.m_bVisible);
		EXPECT_EQ(world.m_bUpdateEnabled, row.m_bStepping);
		// Three of the rows end inside a block. Stopping here makes the blocks let go before the
		// next row sets the world's flag.
		m_pCine->Sc_StopCinematic();
	}
	world.m_bUpdateEnabled = true;
	// The order matters: the scene stops and loses its level while the world still exists, then
	// the context leaves the scene, and only then is it destroyed. The runner lives on after the
	// test's body and must not be left with a dead context.
	m_oRun.Stop();
	m_oRun.RemoveLevel(m_oLevel);
	m_oRun.GrabScene().RemoveSceneContext(*physics);
	g_oBulletPhysicModule.DestroySceneContext(*physics);
}

namespace
{
	// Bullet calls this once for each internal step of the world, so one frame can count several
	// times. The counter is the pointer that was given to setInternalTickCallback, which Bullet
	// keeps as the world's user info.
	void CountStep(btDynamicsWorld* world, btScalar) { ++*static_cast<unsigned*>(world->getWorldUserInfo()); }
} // namespace

TEST_F(CineSceneBlocs, PhysicsPauseFreezesTheWorldsSteps)
{
	oCineTestBloc<oCPreventPhysicWorldUpdateCineBloc>(Cine(), "Sleep", 1.f, 1.f);
	// Cast to the Bullet context because the callback has to be set on the Bullet world inside it.
	oCBulletSceneContext* physics = static_cast<oCBulletSceneContext*>(g_oBulletPhysicModule.CreateSceneContext());
	m_oRun.GrabScene().AddSceneContext(*physics);
	// The world keeps the address of this local, so the context has to be destroyed before the
	// test returns.
	unsigned steps = 0;
	physics->GrabWorld().GetDynamicsWorld().setInternalTickCallback(&CountStep, &steps);
	Enter();
	m_pCine->Sc_PlayCinematic();
	m_oRun.Steps(3, 0.5f); // to 1.5 s: inside from 1 s
	// Taken at 1.5 s, when the block has already been entered, so it includes the steps made
	// before the pause and any later one would raise it.
	unsigned const inside = steps;
	EXPECT_GT(inside, 0u) << "stepping before the block";
	// Reaches 2 s, the block's end, which still counts as inside.
	m_oRun.Steps(1, 0.5f);
	EXPECT_EQ(steps, inside) << "frozen over the block";
	// Goes on to 3 s; the count must rise again, which shows that the exit let the world run.
	m_oRun.Steps(2, 0.5f);
	EXPECT_GT(steps, inside) << "stepping again after it";
	m_oRun.Stop();
	m_oRun.RemoveLevel(m_oLevel);
	m_oRun.GrabScene().RemoveSceneContext(*physics);
	g_oBulletPhysicModule.DestroySceneContext(*physics);
}
