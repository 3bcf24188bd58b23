// The sample hero as a player sees it: the GL engine starts headless (SDL
// offscreen over Mesa) on a copy of the cooked TarnResources/, the sample
// level (floor and step on their collision, the hero with its physics
// character, its follow and aim cameras, a marker and two detectors) runs
// 120 frames at 1/60 s with the Up arrow held and Space struck at frame 60,
// and the main view, seen through the follow camera, is read back at
// 1280 x 720 and compared with a golden PNG: every channel within 3, at most
// 0.5 % of the pixels off. Beside the hero, Bullet's own kinematic character
// controller, built with the hero's character settings in the same world, is
// driven by the same keys as the hero drives its own character (2 m/s
// forward while Up is held, a jump on the stroke while standing); both end
// where the other does within 1 mm. The run is a child process of its own. Regenerate with
//     TARN_REGENERATE_GOLDENS=1 ./TestPhysicsGame --gtest_filter='SampleHeroFrame.*'

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "Bullet/oBulletPhysicModule.h"
#include "Bullet/oBulletSceneContext.h"
#include "Bullet/oBulletWorld.h"
#include "Engine/App/oEngineMain.h"
#include "Engine/App/oGame.h"
#include "Engine/App/oGameState.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/FirstLevelSetup.h"
#include "Game/Cameras/oCameraGo.h"
#include "GlEngine/oGlEngine.h"
#include "GlEngine/oGlFunctions.h"
#include "GlEngine/oGlRenderWindow.h"
#include "Input/oInputModule.h"
#include "Kernel/Platform/oApplication.h"
#include "Kernel/Platform/oMac.h"
#include "Kernel/Platform/oPlatform.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "PhysicsGame/oBasicHeroGo.h"
#include "Support/TestPng.h"
#include "Support/TestRawCharacter.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define oSAMPLE_HERO_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define oSAMPLE_HERO_ASAN 1
#endif
#ifdef oSAMPLE_HERO_ASAN
#include <dlfcn.h>
#include <sanitizer/lsan_interface.h>
// The undefined-behaviour checker keeps a few blocks of its own for the run,
// and llvmpipe keeps a few bytes per context now and then; neither is the
// engine's.
extern "C" char const* __lsan_default_suppressions()
{
	return "leak:libubsan.so\nleak:swrast_dri.so\nleak:libEGL_mesa.so\nleak:libLLVM\n";
}
#endif

namespace
{
	constexpr unsigned c_uSampleFrames = 120;
	constexpr unsigned c_uSampleJumpFrame = 60;
	constexpr float c_fSampleFrame = 1.f / 60.f;
	// The raw controller's lane, beside the hero's.
	oCVec3 const c_v3SampleLane(-3.f, 0.f, 0.f);

	struct oSSampleHeroRun
	{
		std::vector<uint8_t> m_aRgba;
		unsigned m_uFrame = 0;
		unsigned m_uGlErrors = 0;
		bool m_bLevelLoaded = false;
		bool m_bBodies = false;
		oCVec3 m_v3Hero, m_v3Raw;
		oCVec3 m_v3HeroStart;
		bool m_bJumped = false;
	};
	oSSampleHeroRun& SampleRun()
	{
		static oSSampleHeroRun s_oRun;
		return s_oRun;
	}

	// The last frame is read back before it is shown.
	class oCSampleHeroWindow : public oCGlRenderWindow
	{
	public:
		void SwapBuffer() override
		{
			oSSampleHeroRun& run = SampleRun();
			if (run.m_uFrame == c_uSampleFrames && run.m_aRgba.empty())
			{
				run.m_aRgba.resize(size_t(c_uFirstLevelWidth) * c_uFirstLevelHeight * 4);
				g_oGl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
				g_oGl.ReadBuffer(GL_BACK);
				g_oGl.PixelStorei(GL_PACK_ALIGNMENT, 1);
				g_oGl.ReadPixels(0, 0, GLsizei(c_uFirstLevelWidth), GLsizei(c_uFirstLevelHeight), GL_RGBA, GL_UNSIGNED_BYTE, run.m_aRgba.data());
				for (GLenum e = g_oGl.GetError(); e != GL_NO_ERROR && run.m_uGlErrors < 100; e = g_oGl.GetError())
					++run.m_uGlErrors;
			}
			oCGlRenderWindow::SwapBuffer();
		}
	};

	class oCSampleHeroEngine : public oGlEngine
	{
	protected:
		oCGlRenderWindow* _NewGlRenderWindow() override { return new oCSampleHeroWindow; }
	};
} // namespace

// The sample level in a scene with physics and cameras, played by keys.
class oCSampleHeroTestGs : public oIGameState
{
	oREFLECTED_VIRTUAL_CLASS(oCSampleHeroTestGs, oIGameState, 0x7E5A2001)
public:
	void OnEnter(oSTime const& time) override;
	void OnExit(oSTime const& time) override;
	void PreUpdate(oSTime const& time) override;

private:
	// After the hero's own step: the raw controller driven by the same keys.
	void _DriveRaw(oSTime const& time);

	oCGameScene* m_pScene = nullptr;
	oIPhysicSceneContext* m_pPhysics = nullptr;
	oCCameraSceneContext m_oCameras;
	oCGameLevel m_oLevel;
	std::unique_ptr<oSRawCharacter> m_pRaw;
	float m_fRawJumpSpeed = 0.f;
	oCCallScheduleStep m_oRawStep{oCBasicHeroGo::c_iStepPriority - 1, oCTStrLiteral<char>("SampleRaw")};
	oCCamera m_oView;
	oSTime m_oTime;
};

class oCSampleHeroTestGame : public oIGame
{
	oREFLECTED_VIRTUAL_CLASS(oCSampleHeroTestGame, oIGame, 0x7E5A2010)
public:
	oIMetaClass const* GetFirstGameStateMetaClass() const override { return oCTRegisterClass<oCSampleHeroTestGs>::MetaClass(); }
	oCTStr<char> GetShortName() const override { return oCTStrLiteral<char>("SampleHero"); }
	void PreModuleInitialization(oIGameState& root) override
	{
		oIGame::PreModuleInitialization(root);
		oIEngine::GetSingleton()->SetStartOptions(oCUInt2(c_uFirstLevelWidth, c_uFirstLevelHeight), false, oCTStr<char>(), true);
	}
	void SetupRenderPipeline(oCGfxView& view, unsigned int) override { oFirstLevelBuildPipeline(view); }
};

oREGISTER_CLASS(oCSampleHeroTestGs)
void oCSampleHeroTestGs::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCSampleHeroTestGame)
void oCSampleHeroTestGame::StaticConstructor(oCMetaClass&) {}

void oCSampleHeroTestGs::OnEnter(oSTime const& time)
{
	oIGameState::OnEnter(time);
	m_pScene = new oCGameScene();
	m_pScene->_SetGame(*GetGame());
	m_pPhysics = g_oBulletPhysicModule.CreateSceneContext();
	m_pScene->AddSceneContext(*m_pPhysics);
	m_pScene->AddSceneContext(m_oCameras);
	oSSampleHeroRun& run = SampleRun();
	run.m_bLevelLoaded = m_pScene->LoadLevel(*GetGame(), m_oLevel, oCTStrLiteral<char>(TARN_TEST_DATA "/SampleHero.level.ot"), true);
	m_pScene->GameStart();
	// Bullet's controller with the settings the hero's character has.
	oCBulletWorld* world = static_cast<oCBulletWorld*>(m_pPhysics->GetWorld());
	if (oCBasicHeroGo* hero = static_cast<oCBasicHeroGo*>(m_pScene->FindGameObjectByNameAndType(oCTStrLiteral<char>("Hero"), oCBasicHeroGo::c_uClassId));
		hero && world)
	{
		oCPhysicCharacterGoCpt const& own = hero->GrabCharacter();
		m_pRaw = std::make_unique<oSRawCharacter>(world->GetDynamicsWorld(), own.m_fWidth, own.m_fHeight, own.m_fStepHeight,
			int(int16_t(own.m_oFilter.GetGroup())), int(int16_t(own.m_oFilter.GetMask())));
		btKinematicCharacterController& raw = m_pRaw->m_oController;
		raw.setMaxSlope(own.m_fMaxSlope);
		raw.setFallSpeed(own.m_fFallSpeed);
		raw.setGravity(btVector3(0.f, -own.m_fGravity, 0.f));
		raw.setJumpSpeed(own.m_fJumpUpSpeed);
		m_fRawJumpSpeed = own.m_fJumpUpSpeed;
		m_pRaw->SetFeet(hero->GetInitialPos() + c_v3SampleLane);
	}
	m_oRawStep.m_oCall = oCTCall1<oSTime const&>(this, &oCSampleHeroTestGs::_DriveRaw);
	m_pScene->GrabScheduler().AddStep(m_oRawStep);
	oFirstLevelAttachView(*m_pScene, m_oView);
}

void oCSampleHeroTestGs::_DriveRaw(oSTime const& time)
{
	oCInputModule const* input = oCInputModule::GetSingleton();
	bool const forward = input && input->GetKeyState(oSInputKey::Up).IsPressed();
	bool const jump = input && input->GetKeyState(oSInputKey::Space).IsJustStroke();
	if (!m_pRaw)
		return;
	btKinematicCharacterController& raw = m_pRaw->m_oController;
	raw.setVelocityForTimeInterval(btVector3(0.f, 0.f, forward ? 2.f : 0.f), time.m_fDelta);
	if (jump && raw.onGround())
	{
		SampleRun().m_bJumped = true;
		raw.setJumpSpeed(m_fRawJumpSpeed);
		raw.jump();
	}
}

void oCSampleHeroTestGs::PreUpdate(oSTime const&)
{
	oSSampleHeroRun& run = SampleRun();
	oCBasicHeroGo* hero = static_cast<oCBasicHeroGo*>(m_pScene->FindGameObjectByNameAndType(oCTStrLiteral<char>("Hero"), oCBasicHeroGo::c_uClassId));
	if (run.m_uFrame == c_uSampleFrames)
	{
		if (hero)
			run.m_v3Hero = hero->GrabCharacter().GetPos();
		if (m_pRaw)
			run.m_v3Raw = m_pRaw->Feet() - c_v3SampleLane;
		AskPopThisStateRec();
		return;
	}
	// Keys set now are down from the next input step, which runs before the
	// next scene frame.
	oCInputModule* input = oCInputModule::GetSingleton();
	if (run.m_uFrame == 0)
		oPlatform::SetHasFocusFunction(nullptr); // an offscreen window never gets the focus the keys need
	if (input && run.m_uFrame == 0)
		input->_SetKeyDown(oSInputKey::Up);
	if (input && run.m_uFrame == c_uSampleJumpFrame)
		input->_SetKeyDown(oSInputKey::Space);
	if (input && run.m_uFrame == c_uSampleJumpFrame + 2)
		input->_SetKeyUp(oSInputKey::Space);
	if (run.m_uFrame == 0 && hero)
	{
		run.m_v3HeroStart = hero->GetPos();
		run.m_bBodies = hero->GrabCharacter().TryGetPhysicObject() && m_pRaw;
	}
	++run.m_uFrame;
	m_oTime.Increment(c_fSampleFrame);
	m_pScene->_GameUpdate(m_oTime, oSUpdateOptions());
	// The view takes the pose the scene's cameras gave the game's camera.
	oCCamera const& game = GetGame()->GrabGameCamera();
	m_oView.SetPos(game.GetPosition());
	m_oView.SetLookAt(game.GetTarget());
	m_oView.SetHeightFovInDegree(game.GetHeightFovInDegree());
}

void oCSampleHeroTestGs::OnExit(oSTime const& time)
{
	oFirstLevelDetachView();
	if (m_pScene)
	{
		m_pScene->GrabScheduler().RemoveStep(m_oRawStep);
		m_pScene->GameStop();
		m_pRaw.reset();
		m_pScene->RemoveLevel(m_oLevel);
		m_pScene->RemoveSceneContext(m_oCameras);
		m_pScene->RemoveSceneContext(*m_pPhysics);
		g_oBulletPhysicModule.DestroySceneContext(*m_pPhysics);
		m_pScene->_ClearGame();
		delete m_pScene;
		m_pScene = nullptr;
	}
	oIGameState::OnExit(time);
}

namespace
{
	void SampleHeroPlay()
	{
		// The test environment started every hook; the driver starts them
		// itself, as at program start: all but the class registry (3700 to
		// 7001), which a second start keeps, stop first.
		oCGlobalFunction::InvokeAll(false, 7002, 9999);
		oCGlobalFunction::InvokeAll(false, 0, 3699);
		SampleRun() = oSSampleHeroRun();
		std::string const root = oFirstLevelRoot("TarnSampleHero", "Run");
		std::string const ord = "-ord=" + root;
		char const* argv[] = {"TestPhysicsGame", ord.c_str(), "-cmdline"};
		oCCommandLine commandLine(3, argv);
		oMac::PreMain();
		oMac::PreMainLoop();
		oCSampleHeroEngine engine;
		oCInputModule input; // the program's, as TarnGame's
		oCEngineMain driver(engine, oCSampleHeroTestGame::c_uClassId, oCSampleHeroTestGs::c_uClassId, oCTStrLiteral<char>("TarnResources/"));
		oKernelMainInit();
		EXPECT_EQ(driver.Call(), 0);
		oKernelMainTerminate();
		oMac::PreReturn();
		// The copied resource tree is about 20 MB: leave no trace of the run.
		std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("TarnSampleHero-" + std::to_string(getpid())));
	}

	void SampleHeroChecks()
	{
		SampleHeroPlay();
		oSSampleHeroRun const& run = SampleRun();
		EXPECT_TRUE(run.m_bLevelLoaded);
		EXPECT_TRUE(run.m_bBodies) << "the hero has its character and the raw controller is in the world";
		EXPECT_TRUE(run.m_bJumped);
		ASSERT_EQ(run.m_aRgba.size(), size_t(c_uFirstLevelWidth) * c_uFirstLevelHeight * 4) << "the frame was read back";
		EXPECT_EQ(run.m_uGlErrors, 0u);
		EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + "/SampleHero.png", run.m_aRgba, c_uFirstLevelWidth, c_uFirstLevelHeight, 3, 0.005));
		EXPECT_GT(run.m_v3Hero.m_fZ - run.m_v3HeroStart.m_fZ, 3.f) << "walked about 2 m/s for most of 2 s";
		EXPECT_NEAR(run.m_v3Hero.m_fX, run.m_v3Raw.m_fX, 1e-3f);
		EXPECT_NEAR(run.m_v3Hero.m_fY, run.m_v3Raw.m_fY, 1e-3f);
		EXPECT_NEAR(run.m_v3Hero.m_fZ, run.m_v3Raw.m_fZ, 1e-3f);
	}

	// In a child process that checks for leaks before it ends.
	void SampleHeroRunChecked()
	{
#ifdef oSAMPLE_HERO_ASAN
		// SDL and Mesa unload the GL libraries at shutdown, and a block the
		// driver kept then has no module name to suppress it by: keep them.
		for (char const* library : {"libEGL.so.1", "libEGL_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
			dlopen(library, RTLD_NOW | RTLD_NODELETE);
#endif
		SampleHeroChecks();
		int leaks = 0;
#ifdef oSAMPLE_HERO_ASAN
		leaks = __lsan_do_recoverable_leak_check();
#endif
		if (::testing::TestInfo const* info = ::testing::UnitTest::GetInstance()->current_test_info())
			for (int i = 0; i < info->result()->total_part_count(); ++i)
				if (info->result()->GetTestPartResult(i).failed())
					fprintf(stderr, "%s:%d: %s\n", info->result()->GetTestPartResult(i).file_name(), info->result()->GetTestPartResult(i).line_number(),
						info->result()->GetTestPartResult(i).message());
		fflush(stderr);
		_Exit(::testing::Test::HasFailure() || leaks ? 1 : 0);
	}
} // namespace

TEST(SampleHeroFrame, AWalkAndAJumpBehindTheFollowCameraMatchTheGolden)
{
	// The start-up hooks left worker threads running: the child starts over
	// from main rather than fork among them.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(SampleHeroRunChecked(), ::testing::ExitedWithCode(0), "");
}
