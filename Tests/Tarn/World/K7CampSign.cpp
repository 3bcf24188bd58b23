// The camp sign and the camp value increment on the game scene: the camp
// panel shown once per entry with the medals the best score won, the
// interaction press that enters the camp 0.3 s later, and points added to
// the current camp's categories.

#include "K7WorldFixture.h"

#include "../Heroes/HeroTestObjects.h"
#include "GameEntity/Positioning/oEntityCpntGpn.h"
#include "Tarn/App/oK7SettingsProfile.h"
#include "Support/TestSerialization.h"
#include "Tarn/World/oK7EntityCpntCampSignController.h"
#include "Tarn/World/oK7EntityCpntCampValueIncrement.h"

namespace
{
	typedef oSK7CampScoringCategoryType oCType;
	constexpr float c_fDt = 1.f / 60.f;
	// Taken from the default keyboard controls that Build() gives the first hero, so the tests
	// press the right key even if that default changes.
	oSInputKey::EType const c_eInteractKey = oSInputKey::EType(oSK7KeyboardControl::GetDefaultKeyKeyboard(oSK7KeyboardControl::HeroInteract));

	class K7CampSign : public K7WorldFixture
	{
	protected:
		// Hands the settings back so that the call fits inside the list passed to AddSpawner.
		static oIEntityCpntSettings* On(oIEntityCpntSettings* settings)
		{
			settings->SetActivateOnStart(true);
			return settings;
		}
		void SetUp() override
		{
			K7WorldFixture::SetUp();
			if (HasFatalFailure())
				return;
			m_oScene.GameStart();
			m_oInput.SetKeyActionSingleActiveFlag(4, true);
		}
		void TearDown() override
		{
			// TearDown also runs after a failed SetUp and after tests that never call Build(),
			// when there is no visitor. The visitor goes before the base class takes the scene
			// down.
			if (m_pVisitor && m_pVisitor->GetEntity())
				m_pVisitor->Despawn();
			K7WorldFixture::TearDown();
		}
		// The camp (its entry checkpoint in the level), the sign at the
		// origin seeing 3 m around, and a visitor node far away; the level
		// added, the heroes spawned on the keyboard.
		void Build()
		{
			// The order matters: the level's objects come before AddLevel(), the heroes after it,
			// and the keyboard is set on a controller that exists once the heroes are spawned. The
			// closing Step() runs one frame before a test looks at anything.
			m_pCamp = oNew<oCK7CampAreaGo>();
			m_pCamp->SetGoName(oCTStrLiteral<char>("Camp"));
			// Exactly the silver threshold, so the panel test covers a medal won by an equal
			// score.
			m_pCamp->m_uHighScore = 2000;
			m_pCamp->m_oEntrySpawner.SetTargetName(oCTStrLiteral<char>("level:Entry"));
			m_oLevel.AddGameObject(*m_pCamp);
			auto* checkpoint = oNew<oCK7EntityCpntCheckpointSettings>();
			checkpoint->SetActivateOnStart(false);
			checkpoint->m_oLevel = oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Quarry/Quarry.level.ot"));
			AddSpawner("Entry", {checkpoint}, oCVec3(40.f, 0.f, 0.f));
			auto* sign = oNew<oCK7EntityCpntCampSignControllerSettings>();
			sign->m_oZoneDetector.SetCpntName(oCTStrLiteral<char>("Zone"));
			sign->m_oCampArea.SetTargetName(oCTStrLiteral<char>("level:Camp"));
			m_pSign = &AddSpawner("Sign", {On(oHeroTestDetector("Zone", 3.f)), On(sign)});
			auto* gpn = oNew<oCEntityCpntGpnSettings>();
			gpn->m_oRadius.GrabDefaultValue().SetValue(0.3f);
			// The visitor stands in for a hero in the sign's zone: at 1 m it is within the 3 m, at
			// 20 m well outside.
			m_pVisitor = &AddSpawner("Visitor", {On(gpn)}, oCVec3(20.f, 0.f, 0.f));
			AddLevel();
			SpawnHeroes();
			m_oHero1.m_pController->ConfigInputKeyboard();
			Step();
		}
		oCK7EntityCpntCampSignController* Sign() { return FindOn<oCK7EntityCpntCampSignController>(*m_pSign); }
		// The sign learns of the move in the next frame, so a Step() has to follow before its zone
		// is checked or a key is pressed.
		void MoveVisitor(oCVec3 const& at)
		{
			m_pVisitor->GetEntity()->Teleport(at, oCQuaternion::Identity);
			// The node takes the placement at once.
			oCEntityCpntGpn* node = FindOn<oCEntityCpntGpn>(*m_pVisitor);
			oIEntityCpnt::SafeDeactivate(node);
			oIEntityCpnt::SafeActivate(node);
		}
		// One frame in the order input, windows, scene. The key goes down before the input runs
		// and up after the scene has updated, so the whole frame sees the press and a later Step()
		// with the same key is a new press.
		void Step(oSInputKey::EType key = oSInputKey::None)
		{
			m_oTime.Increment(c_fDt);
			if (key != oSInputKey::None)
				m_oInput._SetKeyDown(key);
			m_oInput.StepRun(m_oTime);
			m_oUi.CallWindowUpdates(m_oTime);
			m_oScene._GameUpdate(m_oTime, oSUpdateOptions());
			if (key != oSInputKey::None)
				m_oInput._SetKeyUp(key);
		}
		oCK7BasicHud& Hud() { return m_oScene.GrabHud(); }

		oCK7CampAreaGo* m_pCamp = nullptr;
		oCEntitySpawnerGo* m_pSign = nullptr;
		oCEntitySpawnerGo* m_pVisitor = nullptr;
	};
} // namespace

TEST_F(K7CampSign, ThePanelShowsOncePerEntryWithTheMedalsTheBestScoreWon)
{
	Build();
	ASSERT_TRUE(m_oScene.IsHudBuilt());
	ASSERT_NE(Sign(), nullptr);
	// Calls are compared with a count taken beforehand, so panel calls made during Build() do not
	// matter.
	unsigned const shown = Hud().m_oCalls.Count("ShowCampPanel");
	MoveVisitor(oCVec3(1.f, 0.f, 0.f));
	Step();
	EXPECT_TRUE(Sign()->IsHeroInZone());
	EXPECT_EQ(Hud().m_oCalls.Count("ShowCampPanel"), shown + 1);
	EXPECT_EQ(Hud().m_uBestScore, 2000u);
	struct Row
	{
		char const* m_szWhy;
		bool m_bObtained;
		unsigned m_uReward;
	};
	// With a best of 2000, a medal is won when the best reaches its threshold, equality included.
	// The reward is the same 250 whether or not the medal is won.
	Row const rows[] = {{"bronze: below the best", true, 250}, {"silver: equal to the best", true, 250}, {"gold: above it", false, 250}};
	for (unsigned medal = 0; medal < 3; ++medal)
	{
		SCOPED_TRACE(rows[medal].m_szWhy);
		EXPECT_EQ(Hud().m_aMedals[medal].m_bObtained, rows[medal].m_bObtained);
		EXPECT_EQ(Hud().m_aMedals[medal].m_uRewardAmount, rows[medal].m_uReward);
	}
	// Raised while the visitor stays inside. The panel keeps showing 2000 until the next entry,
	// where 3500 also wins the gold.
	m_pCamp->m_uHighScore = 3500;
	Step();
	Step();
	EXPECT_EQ(Hud().m_oCalls.Count("ShowCampPanel"), shown + 1) << "not refilled while inside";
	EXPECT_EQ(Hud().m_uBestScore, 2000u);
	unsigned const hidden = Hud().m_oCalls.Count("HideCampPanel");
	MoveVisitor(oCVec3(20.f, 0.f, 0.f));
	Step();
	EXPECT_FALSE(Sign()->IsHeroInZone());
	EXPECT_EQ(Hud().m_oCalls.Count("HideCampPanel"), hidden + 1);
	MoveVisitor(oCVec3(0.f, 0.f, 1.f));
	Step();
	EXPECT_EQ(Hud().m_oCalls.Count("ShowCampPanel"), shown + 2) << "a new entry shows it again";
	EXPECT_TRUE(Hud().m_aMedals[2].m_bObtained) << "with the new best";
}

TEST_F(K7CampSign, ThePressInsideEntersTheCampOnce0point3SecondsLater)
{
	Build();
	// If the action were not registered with the input module, no press would arrive and the check
	// outside the zone would pass without proving anything.
	ASSERT_TRUE(m_oHero1.m_pController->GrabKeyAction(oCK7EntityCpntHeroController::Interact).IsAddedToModule());
	Step(c_eInteractKey);
	EXPECT_FALSE(Sign()->IsConfirmed()) << "a press outside the zone does nothing";
	MoveVisitor(oCVec3(1.f, 0.f, 0.f));
	Step();
	unsigned const anims = Hud().m_oCalls.Count("PlayCampPanelAnim");
	Step(c_eInteractKey);
	ASSERT_TRUE(Sign()->IsConfirmed());
	EXPECT_EQ(Hud().m_oCalls.Count("PlayCampPanelAnim"), anims + 1) << "the panel bounces";
	// The frame of the press still leaves the full 0.3 seconds; the countdown begins with the next
	// one.
	EXPECT_NEAR(Sign()->GetLoadDelay(), 0.3f, 1e-5f);
	float elapsed = 0.f;
	// Bounded at one second, so a sign that never enters fails the check below instead of hanging.
	// 0.3 seconds are 18 frames, and the tolerance of one and a half frames allows for rounding in
	// the summed steps.
	while (!m_pCamp->m_bInCamp && elapsed < 1.f)
	{
		Step();
		elapsed += c_fDt;
	}
	EXPECT_TRUE(m_pCamp->m_bInCamp);
	EXPECT_NEAR(elapsed, 0.3f, 1.5f * c_fDt) << "entered 0.3 s after the press";
	EXPECT_EQ(m_oScene.m_pCampArea, m_pCamp);
	// Once: out of the camp again, the sign stays inert.
	m_pCamp->ExitWithoutChangingLevel();
	// Thirty frames are 0.5 seconds, longer than the delay, with a fresh press on each odd frame.
	// A sign that could be confirmed again would have time to enter.
	for (int i = 0; i < 30; ++i)
		Step(i % 2 ? c_eInteractKey : oSInputKey::None);
	EXPECT_FALSE(m_pCamp->m_bInCamp);
}

TEST_F(K7CampSign, WithACurrentCampTheCountdownEndsWithoutEntering)
{
	Build();
	// Lives on the stack, so it has to be unset at the end of the test, or the scene would keep a
	// pointer to a dead camp.
	oCK7CampAreaGo other;
	m_oScene.SetCurrentCampArea(&other);
	MoveVisitor(oCVec3(1.f, 0.f, 0.f));
	Step();
	Step(c_eInteractKey);
	ASSERT_TRUE(Sign()->IsConfirmed());
	for (int i = 0; i < 30; ++i)
		Step();
	// Exactly zero after 0.5 seconds: the countdown stops there and does not run below it.
	EXPECT_EQ(Sign()->GetLoadDelay(), 0.f);
	EXPECT_FALSE(m_pCamp->m_bInCamp);
	EXPECT_EQ(m_oScene.m_pCampArea, &other);
	m_oScene.UnsetCurrentCampArea(&other);
}

TEST_F(K7CampSign, TheValueIncrementAddsItsPointsOnlyInsideACamp)
{
	auto* increment = oNew<oCK7EntityCpntCampValueIncrementSettings>();
	increment->m_eCategory = oCType::RaiderKill;
	increment->m_oPoints.GrabDefaultValue().SetValue(5);
	increment->SetActivateOnStart(false);
	// Everything but the second count stays at its default, which shows the default category and
	// the default of one point.
	auto* gorvald = oNew<oCK7EntityCpntCampValueIncrementSettings>();
	gorvald->m_oSecondCount.GrabDefaultValue().SetValue(true);
	gorvald->SetActivateOnStart(false);
	oCEntitySpawnerGo& a = AddSpawner("Kills", {increment});
	oCEntitySpawnerGo& b = AddSpawner("Boost", {gorvald});
	oCK7CampAreaGo* camp = oNew<oCK7CampAreaGo>();
	m_oLevel.AddGameObject(*camp);
	AddLevel();
	EXPECT_TRUE(increment->IsAutoDeactivate()) << "a one-shot";
	auto* kills = FindOn<oCK7EntityCpntCampValueIncrement>(a);
	auto* boost = FindOn<oCK7EntityCpntCampValueIncrement>(b);
	ASSERT_TRUE(kills && boost);
	// Three activations in turn: with no current camp, with a current camp not entered, and
	// inside. Both conditions must hold before points are added, and an activation without effect
	// is not made up for later.
	oIEntityCpnt::SafeActivate(kills);
	EXPECT_EQ(camp->m_aCategories[1].GetTotalCount(), 0u) << "no current camp";
	m_oScene.SetCurrentCampArea(camp);
	oIEntityCpnt::SafeActivate(kills);
	EXPECT_EQ(camp->m_aCategories[1].GetTotalCount(), 0u) << "a current camp the heroes are not in";
	camp->m_bInCamp = true;
	for (int i = 0; i < 3; ++i)
	{
		// The component switches itself off within the activation, so it can be activated again at
		// once: three times 5 points make 15.
		oIEntityCpnt::SafeActivate(kills);
		EXPECT_FALSE(kills->IsActivated());
	}
	EXPECT_EQ(camp->m_aCategories[1].m_aiCounts[0], 15);
	EXPECT_EQ(camp->m_aCategories[1].m_aiCounts[1], 0);
	oIEntityCpnt::SafeActivate(boost);
	EXPECT_EQ(camp->m_aCategories[4].m_aiCounts[1], 1) << "Energy_Boost by default, one point, Gorvald's count";
	m_oScene.UnsetCurrentCampArea(camp);
}

TEST_F(K7CampSign, OlderStoredFormsOfTheSignReadWhatTheyHold)
{
	oCK7EntityCpntCampSignControllerSettings written;
	written.m_oZoneDetector.SetCpntName(oCTStrLiteral<char>("Zone"));
	std::string const full = oTestSaveObject(written, false);
	size_t const pickerAt = full.find("s|(null)=Zone");
	ASSERT_NE(pickerAt, std::string::npos);
	// Cuts the zone picker's block out of a real save. From the name it goes back to the opening
	// brace, then past the line break before it to the start of the line above, which heads the
	// block. The cut ends after the next closing brace, its line break included.
	size_t const blockStart = full.rfind("\n", full.rfind("{\n", pickerAt) - 2) + 1;
	std::string const zone = full.substr(blockStart, full.find("}\n", pickerAt) + 2 - blockStart);
	// A text reference in its stored order: version, archive, path, row and id.
	std::string const title = "u|(null)=3\ns|(null)=Texts\ns|(null)=Camps.csv\nu|(null)=4294967295\ns|(null)=CAMP_QUARRY\n";
	struct Row
	{
		char const* m_szWhy;
		unsigned m_uMinor;
		std::string m_sAfter; // after the zone's picker
		bool m_bTitle, m_bCamp;
	};
	// Fields are read in sequence, so each version must take exactly its own. If the old level's
	// two strings in 1.1 were not read and dropped, they would be taken for the start of the
	// title.
	Row const rows[] = {
		{"1.0: the zone alone", 0, "", false, false},
		{"1.1: the camp's old level, read and dropped, then the title", 1, "s|(null)=Levels\ns|(null)=Camp\\\\Camp.level.ot\n" + title, true,
			false},
		{"1.2: the camp too", 2, title + "i|(null)=2\ns|(null)=level:Camp\n", true, true},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		std::string const stored = oTestOlderForm(written, "oCK7EntityCpntCampSignControllerSettings[293531960]", row.m_uMinor, 26, zone + row.m_sAfter);
		// A fresh object for each row, so a title or camp read by one version cannot pass for that
		// of the next.
		oCK7EntityCpntCampSignControllerSettings read;
		ASSERT_TRUE(oTestLoadObject(read, stored, false)) << stored;
		EXPECT_FALSE(read.m_oZoneDetector.GetManualName().IsEmpty()) << "the zone picked by name";
		EXPECT_EQ(read.m_oTitle.GetId().IsEmpty(), !row.m_bTitle);
		EXPECT_EQ(read.m_oCampArea.IsNotEmpty(), row.m_bCamp);
		EXPECT_FALSE(read.IsAutoDeactivate()) << "locked off";
	}
}
