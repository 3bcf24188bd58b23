// The shipped root settings level: loaded from a copy of the cooked
// TarnResources/ tree into a scene with the audio module on the buffer
// output, it holds one root settings object (credits from the game's credits
// table, the seven system sentences of the common texts, a default loading
// and in-game picture, one loading level item) and the three global music
// objects, whose events resolve in the shipped bank set: the menu music
// plays, also when the game finds it through the root state.

#include "AudioFMod/FModTestModule.h"
#include "FModGame/oFModEventGo.h"
#include "Support/SceneRunner.h"
#include "Support/TestFiles.h"
#include "Support/TestResourceRoot.h"
#include "Tarn/App/oK7CommonGame.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/App/oK7RootSettingGo.h"

#include <cmath>
#include <filesystem>
#include <memory>

using namespace oFModTest;

namespace
{
	double Rms(std::vector<float> const& out)
	{
		double sum = 0.0;
		for (float v : out)
			sum += double(v) * v;
		return out.empty() ? 0.0 : std::sqrt(sum / double(out.size()));
	}
}

class RootSettingsLevel : public oCFModFixture
{
protected:
	void SetUp() override
	{
		oCFModFixture::SetUp();
		// What earlier tests of the process loaded (the libraries' default
		// resources among it) goes before the archives that hold its entries.
		g_oLibraryManager.ShutDown();
		g_oArchiveManager.ShutDown();
		m_sRoot += "Root/";
		std::filesystem::copy(TARN_RESOURCES, m_sRoot, std::filesystem::copy_options::recursive);
		std::filesystem::remove_all(m_sRoot + "_LocalData");
		ASSERT_TRUE(oOpenResourceRoot(m_sRoot.c_str()));
		m_oModule.GrabVoiceLanguages().AddCopy(oSLanguage::EN);
		Start("", true);
		m_pRun = std::make_unique<oCSceneRunner>();
		m_pLevel = std::make_unique<oCGameLevel>();
	}
	void TearDown() override
	{
		m_pRun.reset();
		m_pLevel.reset();
		m_oModule.TerminateModule();
		g_oLibraryManager.ShutDown();
		oCFModFixture::TearDown();
	}
	std::unique_ptr<oCSceneRunner> m_pRun;
	std::unique_ptr<oCGameLevel> m_pLevel;
};

TEST_F(RootSettingsLevel, HoldsTheSettingsAndPlaysTheMenuMusic)
{
	ASSERT_TRUE(m_pRun->LoadLevel(*m_pLevel, m_sRoot + "Settings/RootSettings.level.ot"));
	oCGameScene& scene = m_pRun->GrabScene();
	auto* settings = static_cast<oCK7RootSettingGo*>(scene.FindGameObjectByNameAndType(oCTStrLiteral<char>("RootSettings"), oCK7RootSettingGo::c_uClassId));
	ASSERT_NE(settings, nullptr);
	EXPECT_EQ(settings->GetGameCredits().m_apLines.GetLength(), 28u);
	EXPECT_EQ(settings->m_aoLoadingLevels.GetLength(), 2u) << "one per play level";
	EXPECT_FALSE(settings->GetLoadingBg(nullptr).IsEmpty()) << "a default loading picture";
	EXPECT_FALSE(settings->GetInGameBg().IsEmpty()) << "a default in-game picture";
	EXPECT_EQ(oTestStr(settings->GetSentence(oCK7RootSettingGo::PadDisconnectedTitle).GetSentence()), "Controller disconnected");
	EXPECT_EQ(oTestStr(settings->GetSentence(oCK7RootSettingGo::ProfileDisconnectedText).GetSentence()), "Sign in again to keep your progress.");

	oCBasicFModEventGo* music[3] = {};
	oCTStr<char> const names[3] = {c_sK7MainMenuMusicName, c_sK7CreditsMusicName, c_sK7LoadingMusicName};
	for (unsigned i = 0; i < 3; ++i)
	{
		music[i] = static_cast<oCBasicFModEventGo*>(scene.FindGameObjectByNameAndType(names[i], oCBasicFModEventGo::c_uClassId));
		ASSERT_NE(music[i], nullptr) << oTestStr(names[i]);
		EXPECT_TRUE(music[i]->m_oEvent.IsResolved()) << oTestStr(names[i]) << " is in the shipped bank set";
	}
	m_pRun->Start();
	EXPECT_TRUE(music[0]->GetInstances().IsEmpty()) << "nothing plays on its own";
	Run(0.1);
	EXPECT_LT(Rms(Run(0.2)), 1e-4) << "silence before the menu asks";
	music[0]->StartNewInstance();
	music[0]->SetAlllInstanceParam(oCTStrLiteral<char>("music_sequence"), float(oSK7MainMenuMusicSequence::Menu));
	ASSERT_EQ(music[0]->GetInstances().GetLength(), 1u);
	Run(0.5);
	EXPECT_GT(Rms(Run(0.3)), 0.01) << "the menu music is heard";
	music[0]->StopAllInstances(false);
	Run(1.0);
	EXPECT_LT(Rms(Run(0.2)), 1e-4) << "and stops";
	m_pRun->Stop();
}

TEST_F(RootSettingsLevel, GlobalMusicIsFoundThroughTheRootState)
{
	oCK7Game game;
	oCK7RootGs* root = oNew<oCK7RootGs>();
	oSTime time;
	ASSERT_TRUE(game.GetStateStack().Push(time, *root));
	oCK7GameScene& scene = root->GrabK7Scene();
	ASSERT_TRUE(scene.LoadLevel(game, *m_pLevel, oCTStr<char>((m_sRoot + "Settings/RootSettings.level.ot").c_str()), true));
	EXPECT_NE(root->GetRootSettingsGo(), nullptr) << "registration hands the object over";
	oCBasicFModEventGo* menu = oK7FindGlobalMusic(game, c_sK7MainMenuMusicName);
	oCBasicFModEventGo* credits = oK7FindGlobalMusic(game, c_sK7CreditsMusicName);
	oCBasicFModEventGo* loading = oK7FindGlobalMusic(game, c_sK7LoadingMusicName);
	ASSERT_TRUE(menu && credits && loading);

	// Without the main music object, the credits still start.
	menu->SetGoName(oCTStrLiteral<char>("ELSEWHERE"));
	EXPECT_EQ(oK7FindGlobalMusic(game, c_sK7MainMenuMusicName), nullptr);
	oK7ControlGlobalMusicStart(game);
	oK7ControlGlobalCreditsStart(game);
	EXPECT_TRUE(menu->GetInstances().IsEmpty());
	EXPECT_EQ(credits->GetInstances().GetLength(), 1u);
	oK7ControlGlobalCreditsStop(game);
	menu->SetGoName(c_sK7MainMenuMusicName);

	oK7ControlGlobalMusicStart(game);
	oK7ControlGlobalMusicSequence(game, oSK7MainMenuMusicSequence::Menu);
	oK7ControlGlobalLoadingStart(game);
	EXPECT_EQ(menu->GetInstances().GetLength(), 1u);
	EXPECT_EQ(loading->GetInstances().GetLength(), 1u);
	Run(0.5);
	EXPECT_GT(Rms(Run(0.3)), 0.01) << "the menu and loading music are heard";
	oK7ControlGlobalLoadingStop(game);
	oK7ControlGlobalMusicStop(game);
	Run(1.0);
	EXPECT_LT(Rms(Run(0.2)), 1e-4) << "and stop";
	scene.RemoveLevel(*m_pLevel);
	EXPECT_EQ(root->GetRootSettingsGo(), nullptr);
	game.GetStateStack().PopAll(time);
}
