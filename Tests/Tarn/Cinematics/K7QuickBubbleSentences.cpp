// The quick bubble sentences on the game scene with both heroes: the
// sentence each activation shows in the HUD's bubble, the validate stroke
// that closes it (never the activation frame's, and eaten), the heroes held
// and freed in pairs, a settings without sentences, a scene without a HUD or
// without a hero, two entities of one settings, and the stored settings.

#include "K7GameSceneFixture.h"

#include "Engine/App/oWindowDescHolder.h"
#include "Input/oInputModule.h"
#include "Kernel/Platform/oPlatform.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"
#include "Tarn/FrontEnd/Logic/oK7EntityCpntQuickBubbleSentences.h"
#include "Tarn/FrontEnd/oK7BasicHud.h"
#include "Ui/oUILabel.h"

#include <string>
#include <vector>

namespace
{
	// Answers the platform's focus query with yes. SetUp installs it before the input module
	// starts, and TearDown puts a null function back, so that no later test keeps a pointer to it.
	bool BubbleFocus() { return true; }

	// What the bubble holds of a hero: its five counts and flag.
	struct oSHeld
	{
		int m_iInputs, m_iHits, m_iAggro, m_iSlip;
		bool m_bCinematic;
		bool operator==(oSHeld const&) const = default;
	};
	// The braces fill oSHeld in its declaration order: inputs, hits, aggro, slip, flag. The first
	// four are ints, so swapping two of them would still compile. The flag is read through the
	// controller's cinematic character base.
	oSHeld HeldOf(oCK7EntityCpntHeroController const& hero)
	{
		return {hero.m_iInputActivation, hero.m_iHitPermission, hero.m_iAggroTargetCounter, hero.m_iSlipPermission,
			static_cast<oIK7CinematicCharacter const&>(hero).m_bCinematicState};
	}
	std::ostream& operator<<(std::ostream& out, oSHeld const& h)
	{
		return out << "inputs " << h.m_iInputs << " hits " << h.m_iHits << " aggro " << h.m_iAggro << " slip " << h.m_iSlip << " cinematic "
				   << h.m_bCinematic;
	}
	// A hold takes one from each count and sets the flag; a release gives one back. So 1 is free,
	// 0 is held once and -1 is held twice.
	oSHeld const c_oFree = {1, 1, 1, 1, false};
	oSHeld const c_oHeld = {0, 0, 0, 0, true};

	class K7QuickBubbleSentences : public K7GameSceneFixture
	{
	protected:
		// The input module starts before the key action joins it, and the base fixture is up
		// before the game's keys are touched. The game starts before the heroes spawn.
		void SetUp() override
		{
			oPlatform::SetHasFocusFunction(&BubbleFocus);
			m_oInput.InitializeModule();
			K7GameSceneFixture::SetUp();
			// An ASSERT that fails in the base SetUp returns from that function alone, so the
			// failure has to be looked up here before the game is used.
			if (HasFatalFailure())
				return;
			oCInputKeyAction& validate = m_oGame.GrabMenuKey(oCK7Game::ValidateKey);
			validate.SetKeys(oSInputKey::Return);
			validate.AddToModule(oCInputKeyAction::c_uAboveHighestPriority);
			m_oScene.GameStart();
			ASSERT_TRUE(Hud().IsCreated());
			SpawnHeroes();
		}
		// Undoes SetUp backwards: the validate key leaves the module while the game and the module
		// both still exist, and the focus function goes last.
		void TearDown() override
		{
			m_oGame.GrabMenuKey(oCK7Game::ValidateKey).RemoveFromModule();
			K7GameSceneFixture::TearDown();
			m_oInput.TerminateModule();
			oPlatform::SetHasFocusFunction(nullptr);
		}
		oCK7BasicHud& Hud() { return m_oScene.GrabHud(); }
		// One frame of the input and the scene, the key down in it.
		void Step(oSInputKey::EType key = oSInputKey::None)
		{
			// Each step lasts 1/60 s. The key goes down before the input runs and up after the
			// scene's update, so the component meets the stroke in this frame and the next step
			// starts with the key released.
			m_oTime.SetCurrent(m_oTime.m_fCurrent + 1.f / 60.f);
			if (key != oSInputKey::None)
				m_oInput._SetKeyDown(key);
			// Input first, then the windows, then the scene: a component updated by the scene
			// reads the stroke of this same frame.
			m_oInput.StepRun(m_oTime);
			m_oUi.CallWindowUpdates(m_oTime);
			m_oScene._GameUpdate(m_oTime, oSUpdateOptions());
			if (key != oSInputKey::None)
				m_oInput._SetKeyUp(key);
		}
		// Return on the next frame but one: the first frame after an
		// activation only arms the component.
		void Close()
		{
			Step();
			Step(oSInputKey::Return);
			// A frame with no key, so that the input runs once with Return up before the next
			// activation.
			Step();
		}
		// A settings of the first play level's stranger: sentences 1 to count.
		static oCK7EntityCpntQuickBubbleSentencesSettings* NewSettings(unsigned count)
		{
			auto* settings = oNew<oCK7EntityCpntQuickBubbleSentencesSettings>();
			// Ids count from 1: a count of 2 gives BUBBLE_STRANGER_1 and BUBBLE_STRANGER_2. A
			// count of 0 leaves the list empty, which the row without sentences relies on.
			for (unsigned k = 1; k <= count; ++k)
				settings->m_aSentences.Add().Set(oCTStrLiteral<char>("Texts"), oCTStrLiteral<char>("RoadQuests.csv"),
					oCTStr<char>(("BUBBLE_STRANGER_" + std::to_string(k)).c_str()));
			return settings;
		}
		oCK7EntityCpntQuickBubbleSentences* SpawnTalker(oCEntitySettings& settings)
		{
			oCEntity* entity = Spawn(settings);
			return entity ? Find<oCK7EntityCpntQuickBubbleSentences>(*entity) : nullptr;
		}
		oCEntitySettings& TalkerTemplate(oCK7EntityCpntQuickBubbleSentencesSettings* settings) { return Template({settings}, {settings}); }
		oCUIWindow* Bubble() { return Hud().m_oDialog.m_pBubbleFrame; }
		// A missing label reads as "(none)", so a test fails on the text instead of on a null
		// pointer.
		std::string BubbleText() { return Hud().m_oDialog.m_pBubbleText ? oTestStr(Hud().m_oDialog.m_pBubbleText->GetTitle()) : "(none)"; }
		void ExpectHeroes(oSHeld const& held, char const* why)
		{
			EXPECT_EQ(HeldOf(*m_oHero1.m_pController), held) << why << " (Brannic)";
			EXPECT_EQ(HeldOf(*m_oHero2.m_pController), held) << why << " (Gorvald)";
		}
	};
} // namespace

TEST_F(K7QuickBubbleSentences, EachActivationShowsTheNextSentenceAndHoldsTheHeroesUntilReturn)
{
	oCK7EntityCpntQuickBubbleSentencesSettings* settings = NewSettings(3);
	oCK7EntityCpntQuickBubbleSentences* talker = SpawnTalker(TalkerTemplate(settings));
	ASSERT_NE(talker, nullptr);
	ASSERT_NE(Bubble(), nullptr);
	ExpectHeroes(c_oFree, "before");
	// Three sentences and four activations: the index runs 0, 1, 2 and wraps to 0, which is why
	// the last text repeats the first.
	char const* const expected[] = {"The road beyond the gate leads to the arena.", "Three signs stand along it: read them all.",
		"That old crate has blocked the well for years.", "The road beyond the gate leads to the arena."};
	for (unsigned k = 0; k < 4; ++k)
	{
		SCOPED_TRACE("activation " + std::to_string(k + 1));
		oIEntityCpnt::SafeActivate(talker);
		EXPECT_TRUE(Bubble()->IsVisible());
		EXPECT_EQ(BubbleText(), expected[k]);
		EXPECT_EQ(Hud().m_oDialog.GetOwner(oSK7HudDialogCall::Bubble), settings) << "the settings own the bubble";
		EXPECT_TRUE(Hud().m_oDialog.m_aCalls.GetLast().m_bFlag) << "skippable: the skip button shows";
		ExpectHeroes(c_oHeld, "held while shown");
		Close();
		EXPECT_FALSE(talker->IsActivated());
		EXPECT_FALSE(Bubble()->IsVisible());
		ExpectHeroes(c_oFree, "freed by the close, counts balanced");
	}
}

TEST_F(K7QuickBubbleSentences, TheActivationFramesStrokeDoesNotCloseTheNextOneDoesAndIsEaten)
{
	oCK7EntityCpntQuickBubbleSentences* talker = SpawnTalker(TalkerTemplate(NewSettings(2)));
	ASSERT_NE(talker, nullptr);
	oCInputKeyAction& validate = m_oGame.GrabMenuKey(oCK7Game::ValidateKey);
	oIEntityCpnt::SafeActivate(talker);
	EXPECT_FALSE(talker->IsArmed());
	// This Return falls in the first frame after the activation, which arms the talker and makes
	// no use of the stroke.
	Step(oSInputKey::Return);
	EXPECT_TRUE(talker->IsActivated()) << "the stroke that came with the activation's frame";
	EXPECT_TRUE(talker->IsArmed());
	EXPECT_TRUE(validate.GetJustStroke()) << "left to others";
	// A frame without the key puts a release between the two, so the next Return counts as a new
	// stroke.
	Step();
	Step(oSInputKey::Return);
	EXPECT_FALSE(talker->IsActivated());
	EXPECT_FALSE(validate.GetJustStroke()) << "eaten: no other action on Return sees it this frame";
	EXPECT_EQ(talker->GetSentenceIndex(), 1u);
	// Closed by other means, the sentence moves on just the same.
	oIEntityCpnt::SafeActivate(talker);
	talker->_EndStroke();
	EXPECT_FALSE(talker->IsActivated());
	// With two sentences the index went from 0 to 1 in the first round and now wraps from 1 to 0.
	EXPECT_EQ(talker->GetSentenceIndex(), 0u);
	ExpectHeroes(c_oFree, "after the end stroke");
}

TEST_F(K7QuickBubbleSentences, WhatAnActivationTouchesWithoutSentencesAHudOrAHero)
{
	struct oSRow
	{
		char const* m_szWhy;
		unsigned m_uSentences;
		bool m_bHud, m_bGorvald;
		bool m_bShown, m_bHeld;
	};
	oSRow const rows[] = {
		{"no sentences: the activation ends at once, nothing shown, heroes untouched", 0, true, true, false, false},
		{"no HUD: no bubble, the heroes held and freed all the same", 2, false, true, false, true},
		{"no second hero: the one there is held and freed, the absent one skipped", 2, true, false, true, true},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		if (!row.m_bHud)
			Hud().Destroy();
		// He leaves the scene's register, but his entity and controller live on: his counts can
		// still be read and have to stay free.
		if (!row.m_bGorvald)
			m_oScene.UnregisterHeroGorvald(*m_oHero2.m_pEntity);
		oCK7EntityCpntQuickBubbleSentences* talker = SpawnTalker(TalkerTemplate(NewSettings(row.m_uSentences)));
		ASSERT_NE(talker, nullptr);
		unsigned const calls = Hud().m_oDialog.m_aCalls.GetLength();
		oIEntityCpnt::SafeActivate(talker);
		// With an empty list the activation is over before SafeActivate returns, so there is no
		// frame to wait for.
		EXPECT_EQ(talker->IsActivated(), row.m_uSentences > 0);
		EXPECT_EQ(Hud().m_oDialog.GetOwner(oSK7HudDialogCall::Bubble) != nullptr, row.m_bShown);
		EXPECT_EQ(HeldOf(*m_oHero1.m_pController), row.m_bHeld ? c_oHeld : c_oFree);
		EXPECT_EQ(HeldOf(*m_oHero2.m_pController), row.m_bHeld && row.m_bGorvald ? c_oHeld : c_oFree);
		Close();
		EXPECT_FALSE(talker->IsActivated());
		ExpectHeroes(c_oFree, "after");
		if (row.m_uSentences == 0)
		{
			EXPECT_EQ(Hud().m_oDialog.m_aCalls.GetLength(), calls) << "the HUD not called";
		}
		EXPECT_EQ(Hud().m_oDialog.GetOwner(oSK7HudDialogCall::Bubble), nullptr);
		// Puts back what the row took away: the three rows share one fixture, and the next one
		// expects a whole scene.
		if (!row.m_bHud)
			Hud().Create(m_oGame, m_oScene);
		if (!row.m_bGorvald)
			m_oScene.RegisterHeroGorvald(*m_oHero2.m_pEntity, *m_oHero2.m_pController);
	}
}

TEST_F(K7QuickBubbleSentences, TwoEntitiesOfOneSettingsShareTheBubble)
{
	oCK7EntityCpntQuickBubbleSentencesSettings* settings = NewSettings(3);
	// One template for both entities: they share the settings object, while each has a component
	// with an index of its own.
	oCEntitySettings& shared = TalkerTemplate(settings);
	oCK7EntityCpntQuickBubbleSentences* first = SpawnTalker(shared);
	oCK7EntityCpntQuickBubbleSentences* second = SpawnTalker(shared);
	ASSERT_TRUE(first && second);
	oIEntityCpnt::SafeActivate(first);
	Step();
	Step();
	oIEntityCpnt::SafeActivate(second);
	EXPECT_EQ(BubbleText(), "The road beyond the gate leads to the arena.") << "each entity counts its own sentences";
	// Two holds on the same hero: 1 - 1 - 1 = -1 in each count.
	ExpectHeroes({-1, -1, -1, -1, true}, "held once by each");
	first->_EndStroke();
	EXPECT_FALSE(Bubble()->IsVisible()) << "the first's close hides the second's bubble: one owner";
	EXPECT_TRUE(second->IsActivated());
	// The first release brings each count from -1 to 0. The flag has no count behind it, so the
	// first close clears it while the second talker still holds the heroes.
	ExpectHeroes({0, 0, 0, 0, false}, "still held by the second");
	second->_EndStroke();
	ExpectHeroes(c_oFree, "freed by the last");
}

TEST(K7QuickBubbleSentencesForms, RegistrationAndStoredForms)
{
	oExpectClassRegistration({"oCK7EntityCpntQuickBubbleSentencesSettings", 298889926, "oIEntityCpntSettings", 1, 0, false});
	oExpectClassRegistration({"oCK7EntityCpntQuickBubbleSentences", 298889925, "oIEntityCpnt", 1, 0, false});
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCK7EntityCpntQuickBubbleSentencesSettings>::MetaClass()->GetLabel()), "K7 Quick Bubble Sentences");
	oCK7EntityCpntQuickBubbleSentencesSettings written;
	EXPECT_FALSE(written.GetDefaultActivateOnStart());
	EXPECT_FALSE(written.IsAutoDeactivateLocked());
	written.m_aSentences.Add().Set(oCTStrLiteral<char>("Texts"), oCTStrLiteral<char>("RoadQuests.csv"), oCTStrLiteral<char>("BUBBLE_STRANGER_2"));
	written.m_aSentences.Add().Set(oCTStrLiteral<char>("Texts"), oCTStrLiteral<char>("RoadQuests.csv"), oCTStrLiteral<char>("BUBBLE_STRANGER_3"));
	// Set away from the default of 3, so that reading 3 back shows the field does not travel with
	// the object.
	written.m_fBubbleHeight = 5.f;
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCK7EntityCpntQuickBubbleSentencesSettings read;
		ASSERT_TRUE(oTestLoadObject(read, oTestSaveObject(written, binary), binary));
		ASSERT_EQ(read.m_aSentences.GetLength(), 2u);
		EXPECT_EQ(oTestStr(read.m_aSentences[0].GetId()), "BUBBLE_STRANGER_2");
		EXPECT_EQ(oTestStr(read.m_aSentences[1].GetId()), "BUBBLE_STRANGER_3");
		EXPECT_EQ(read.m_fBubbleHeight, 3.f) << "the height is not stored";
	}
	// Cut inside the sentence list: refused, the list left empty.
	std::string const text = oTestSaveObject(written, false);
	// The text ends just before the second id, so the first sentence is whole in the data. It is
	// dropped all the same: a failed load leaves no partial list.
	oCK7EntityCpntQuickBubbleSentencesSettings cut;
	EXPECT_FALSE(oTestLoadObject(cut, text.substr(0, text.find("BUBBLE_STRANGER_3")), false));
	EXPECT_EQ(cut.m_aSentences.GetLength(), 0u);
}
