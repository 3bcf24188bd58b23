// The game object without the engine: its eleven menu key actions over a
// started input module fed by SDL events (priorities above every earlier
// action, ascending in table order; repeat on hold; gone after ExitGame),
// the build variant's language choice, the language lists, the UI layer
// table, and the end of the game once its state stack is empty.

#include <gtest/gtest.h>

#include <vector>

#include "Input/InputSdlFixture.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7RootGs.h"

namespace
{
	// Runs the game on the base fixture's input module beside one action added before it, so a
	// test can measure the game's priorities against something already there. Tests push SDL key
	// events, run frames and ask GrabMenuKey what struck.
	class K7GameKeys : public InputSdlFixture
	{
	protected:
		void SetUp() override
		{
			InputSdlFixture::SetUp();
			m_oEarlier.SetKeys(oSInputKey::F1);
			// Must come before InitializeGame: the game's actions are expected above what the
			// module already holds, and the first test starts its comparison from this action.
			m_oEarlier.AddToModule(oCInputKeyAction::c_uAboveHighestPriority);
			// The stack owns its states.
			m_pRoot = oCTRegisterClass<oCK7RootGs>::MetaClass()->CreateObjectPtrT<oIGameState>();
			m_oGame.InitializeGame(m_oTime, *m_pRoot);
		}
		void TearDown() override
		{
			// The first test exits the game itself to look at the result; the check keeps teardown
			// from exiting a second time.
			if (!m_oGame.IsExiting())
				m_oGame.ExitGame(m_oTime);
			m_oEarlier.RemoveFromModule();
			InputSdlFixture::TearDown();
		}
		// Holds the key for that many frames, then releases it; the frames on
		// which the action struck.
		std::vector<unsigned> Hold(SDL_Scancode code, SDL_Keycode sym, oCK7Game::EMenuKey key, unsigned frames)
		{
			std::vector<unsigned> strikes;
			// One press is pushed for the whole hold, so strikes after the first come from the
			// action's own repeat, not from further key events.
			PushKey(true, code, sym);
			for (unsigned f = 0; f < frames; ++f)
			{
				Frame();
				if (m_oGame.GrabMenuKey(key).GetJustStroke())
					strikes.push_back(f);
			}
			PushKey(false, code, sym);
			// Lets the release be processed before returning, so the next Hold of the same key
			// starts with it up. Strikes in these frames are not recorded.
			Frame();
			Frame();
			return strikes;
		}
		oCInputKeyAction m_oEarlier;
		oCK7Game m_oGame;
		oIGameState* m_pRoot = nullptr;
	};
}

TEST_F(K7GameKeys, MenuActionsOutrankEarlierOnesInTableOrder)
{
	unsigned previous = m_oEarlier.GetPriority();
	// Indexed by EMenuKey. The two ReplayCamp entries are separate actions under one name, so the
	// enumerator identifies an action and the name does not.
	char const* const names[oCK7Game::MenuKeyCount] = {"oCK7Game::UpKey", "oCK7Game::DownKey", "oCK7Game::LeftKey", "oCK7Game::RightKey",
		"oCK7Game::ValidateKey", "oCK7Game::CancelKey", "oCK7Game::CategoryLeft", "oCK7Game::CategoryRight", "oCK7Game::ReplayCamp",
		"oCK7Game::ReplayCamp", "oCK7Game::Activate100PerMode"};
	for (unsigned i = 0; i < oCK7Game::MenuKeyCount; ++i)
	{
		oCInputKeyAction& action = m_oGame.GrabMenuKey(oCK7Game::EMenuKey(i));
		EXPECT_TRUE(action.IsAddedToModule()) << names[i];
		EXPECT_EQ(action.GetName(), names[i]);
		EXPECT_EQ(action.GetCategory(), oCInputKeyAction::GamePlayCategory);
		EXPECT_GT(action.GetPriority(), previous) << names[i] << ": above the one before";
		previous = action.GetPriority();
	}
	EXPECT_TRUE(m_oGame.GrabMenuKey(oCK7Game::ValidateKey).UsesKey(oSInputKey::Space));
	EXPECT_TRUE(m_oGame.GrabMenuKey(oCK7Game::ValidateKey).UsesKey(oSInputKey::Return));
	EXPECT_TRUE(m_oGame.GrabMenuKey(oCK7Game::Activate100PerModeKey).UsesKey(oSInputKey::Delete));
	EXPECT_EQ(m_oGame.GetStateStack().GetBottom(), m_pRoot) << "the root state is pushed";

	m_oGame.ExitGame(m_oTime);
	for (unsigned i = 0; i < oCK7Game::MenuKeyCount; ++i)
		EXPECT_FALSE(m_oGame.GrabMenuKey(oCK7Game::EMenuKey(i)).IsAddedToModule()) << names[i] << ": removed at exit";
	EXPECT_EQ(m_oGame.GetStateStack().GetCount(), 0u);
	EXPECT_FALSE(m_oGame.PreUpdate(m_oTime)) << "an empty stack ends the game";
}

TEST_F(K7GameKeys, HeldKeysRepeatOnlyWhereTheTableSaysSo)
{
	// 60 frames a second: a strike on the first frame, then every 0.2 s
	// (12 frames, 13 where the frame times add up just short of it).
	std::vector<unsigned> const up = Hold(SDL_SCANCODE_UP, SDLK_UP, oCK7Game::UpKey, 55);
	// 55 frames fit five strikes whichever way the times add up: gaps of 12 give 0, 12, 24, 36, 48
	// and gaps of 13 give 0, 13, 26, 39, 52, while a sixth could not come before frame 60.
	// Asserted because up[0] is read next.
	ASSERT_EQ(up.size(), 5u) << "Up repeats while held";
	EXPECT_EQ(up[0], 0u);
	for (size_t i = 1; i < up.size(); ++i)
		EXPECT_TRUE(up[i] - up[i - 1] == 12 || up[i] - up[i - 1] == 13) << "strike " << i << " at frame " << up[i];
	EXPECT_EQ(Hold(SDL_SCANCODE_RETURN, SDLK_RETURN, oCK7Game::ValidateKey, 55), (std::vector<unsigned>{0})) << "Validate: once a press";
	EXPECT_EQ(Hold(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, oCK7Game::CancelKey, 55), (std::vector<unsigned>{0})) << "Cancel: once a press";
	EXPECT_EQ(Hold(SDL_SCANCODE_R, SDLK_r, oCK7Game::ReplayCampKey, 55), (std::vector<unsigned>{0})) << "the first replay camp: once";
	EXPECT_EQ(Hold(SDL_SCANCODE_RETURN, SDLK_RETURN, oCK7Game::ValidateKey, 5), (std::vector<unsigned>{0})) << "a new press strikes again";
}

TEST(K7Game, BuildVariantsLanguagesAndLayers)
{
	// The variant is a global, so it is put back after the loop. The checks between are EXPECTs,
	// which do not leave the test early and skip that.
	int const saved = oK7Sku::g_oPcType;
	struct Row
	{
		oK7Sku::oSPc::EType m_eVariant;
		bool m_bChoose;
	};
	for (Row const& row : {Row{oK7Sku::oSPc::Default, true}, Row{oK7Sku::oSPc::FixedLanguage, false}, Row{oK7Sku::oSPc::Store, true}})
	{
		oK7Sku::SetPc(row.m_eVariant);
		EXPECT_EQ(oK7Sku::GetPc(), row.m_eVariant);
		EXPECT_EQ(oK7Sku::CanChooseLanguage(), row.m_bChoose) << "variant " << int(row.m_eVariant);
	}
	oK7Sku::g_oPcType = saved;

	// Copied to vectors so that one comparison covers length, content and order. ES has text but
	// no voice, which puts RU at index 5 here and at 4 among the voices.
	std::vector<oSLanguage::EType> const text(oK7GetLangs().GetData(), oK7GetLangs().GetData() + oK7GetLangs().GetLength());
	std::vector<oSLanguage::EType> const voice(oK7GetAudioLangs().GetData(), oK7GetAudioLangs().GetData() + oK7GetAudioLangs().GetLength());
	EXPECT_EQ(text, (std::vector<oSLanguage::EType>{oSLanguage::FR, oSLanguage::EN, oSLanguage::DE, oSLanguage::IT, oSLanguage::ES, oSLanguage::RU}));
	EXPECT_EQ(voice, (std::vector<oSLanguage::EType>{oSLanguage::FR, oSLanguage::EN, oSLanguage::DE, oSLanguage::IT, oSLanguage::RU}));

	EXPECT_EQ(oSK7GameUiLayer::GetId(oSK7GameUiLayer::InGame), 0x1073B774);
	EXPECT_EQ(oSK7GameUiLayer::GetLabel(oSK7GameUiLayer::NowSaving), "NowSaving");
	EXPECT_EQ(oSK7GameUiLayer::GetId(oSK7GameUiLayer::Count), 0) << "past the table";

	// Constructed but never initialised: the queries below must answer from the bare object, with
	// null, an empty text or -1 where there is no data yet.
	oCK7Game game;
	EXPECT_EQ(game.GetName(), "Tarn");
	EXPECT_EQ(game.GetAcronym(), "K7");
	EXPECT_EQ(game.GetFirstGameStateMetaClass(), oCTRegisterClass<oCK7RootGs>::MetaClass());
	EXPECT_EQ(game.GetUiLayer(oSK7GameUiLayer::Menu), nullptr) << "no UI desktop before the modules start";
	EXPECT_TRUE(game.GetCommonLocalText(1).IsEmpty()) << "no table before Start";
	EXPECT_EQ(game.GetCommonTextRow(1), -1);
	oCTString<char> path;
	oCK7Game::ComputeSettingsFilePath(path);
	EXPECT_TRUE(path.EndsWith(oCTStrLiteral<char>("Tarn/Settings.ob"))) << path.GetPtr();
}
