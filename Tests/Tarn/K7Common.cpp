// The game's shared vocabulary and helpers: enumeration labels and their
// registration, the shop masks and scoring factors, the common text ids,
// number spacing, the menu key tests, menu navigation, language variants of
// UI elements, the global music lookups, the navigation flags of older data
// and the start-up hooks.

#include <gtest/gtest.h>

#include "Detour/Flags/oDetourFlags.h"
#include "Game/Ui/oUINavigable.h"
#include "Input/oInputModule.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Platform/oLanguage.h"
#include "Kernel/Platform/oPlatform.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Serialization/oSerializer.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"
#include "Support/TestStrings.h"
#include "Tarn/App/oK7CommonGame.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/FrontEnd/Widgets/oK7MenuWidgets.h"
#include "Engine/App/oGameInputDisplay.h"
#include "Ui/oUIWindowMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
	// What one registered enumeration is expected to hold. The test reads the same labels by two
	// ways, through the registered meta type and through the holder's own GetLabel, and requires
	// them to agree.
	struct oSHolderRow
	{
		oIMetaType const* m_pMeta;
		char const* m_sName;
		char const* m_sLabel;
		unsigned m_uCount;
		// The ids run on without gaps from this one, so one number describes them all.
		unsigned m_uFirstId;
		oCTStr<char> (*m_pGetLabel)(unsigned);
		char const* m_sFirst;
		char const* m_sLast;
	};
}

// Pins the names, ids and labels under which the enumerations are registered. An entry inserted in
// the middle would shift the values and ids behind it and fail here.
TEST(K7Common, RegisteredHoldersCarryTheirNamesIdsAndLabels)
{
	oSHolderRow const rows[] = {
		{oSTMetaTypeOf<oSK7GameDifficulty::EType>::Get(), "oSK7GameDifficulty", "Game Difficulty", 3, 296664814, &oSK7GameDifficulty::GetLabel,
			"Easy", "Hard"},
		{oSTMetaTypeOf<oSK7CategoryItems::EType>::Get(), "oSK7CategoryItems", "Category Items", 3, 292666051, &oSK7CategoryItems::GetLabel,
			"Technic", "Object"},
		{oSTMetaTypeOf<oSK7ObjectItems::EType>::Get(), "oSK7ObjectItems", "Object Items", 2, 294590874, &oSK7ObjectItems::GetLabel,
			"Object_01 Heal 1", "Object_02 Heal All"},
		{oSTMetaTypeOf<oSK7PlayerCostume::EType>::Get(), "oSK7PlayerCostume", "Player Costume", 3, 305473405, &oSK7PlayerCostume::GetLabel,
			"Default", "Viking"},
		{oSTMetaTypeOf<oSK7CampScoringCategoryType::EType>::Get(), "oSK7CampScoringCategoryType", "Camp Scoring Type", 5, 299406043,
			&oSK7CampScoringCategoryType::GetLabel, "Time", "Energy_Boost"},
		{oSTMetaTypeOf<oSK7LevelSettingsItems::EType>::Get(), "oSK7LevelSettingsItems", "Level", 6, 296582085, &oSK7LevelSettingsItems::GetLabel,
			"Greymoor", "Emberpeak Heights"},
		{oSTMetaTypeOf<oSK7TechnicItems::EType>::Get(), "oSK7TechnicItems", "Technic Items", 22, 296295907, &oSK7TechnicItems::GetLabel,
			"Technic_01 Brannic Combo 4", "Technic_22 Gorvald PowerDash 2"},
		{oSTMetaTypeOf<oSK7UpgradeItems::EType>::Get(), "oSK7UpgradeItems", "Upgrade Items", 20, 292666772, &oSK7UpgradeItems::GetLabel,
			"Upgrade_01 Health 1", "Upgrade_20 Pipkin 5"},
	};
	for (oSHolderRow const& row : rows)
	{
		// The cast gives null for a meta type that is not an enumeration, and the assertion then
		// stops the test before the pointer is used.
		auto const* meta = dynamic_cast<oCEnumMetaClass const*>(row.m_pMeta);
		ASSERT_NE(meta, nullptr) << row.m_sName;
		EXPECT_EQ(oTestStr(meta->GetName()), row.m_sName);
		EXPECT_EQ(oTestStr(meta->GetLabel()), row.m_sLabel) << row.m_sName;
		// An assertion, not an expectation, because the loop below indexes by the expected count.
		ASSERT_EQ(meta->GetEnumValuesCount(), row.m_uCount) << row.m_sName;
		for (unsigned i = 0; i < row.m_uCount; ++i)
		{
			// Value, position and id go together: the three difficulties have values 0 to 2 and
			// ids 296664814 to 296664816.
			EXPECT_EQ(meta->GetEnumValue(i)->GetValue(), int(i)) << row.m_sName;
			EXPECT_EQ(meta->GetEnumValue(i)->GetId(), row.m_uFirstId + i) << row.m_sName;
			// The registered name is the same "i" for every value, so only the value, the id and
			// the label tell entries apart.
			EXPECT_EQ(oTestStr(meta->GetEnumValue(i)->GetName()), "i") << row.m_sName;
			EXPECT_EQ(oTestStr(meta->GetEnumValue(i)->GetLabel()), oTestStr(row.m_pGetLabel(i))) << row.m_sName;
		}
		EXPECT_EQ(oTestStr(row.m_pGetLabel(0)), row.m_sFirst) << row.m_sName;
		EXPECT_EQ(oTestStr(row.m_pGetLabel(row.m_uCount - 1)), row.m_sLast) << row.m_sName;
		EXPECT_TRUE(row.m_pGetLabel(row.m_uCount).IsEmpty()) << row.m_sName << ": empty past the count";
	}

	// The holders that are not registered here.
	EXPECT_EQ(oTestStr(oSK7CollectibleProgression::GetLabel(2)), "Bone");
	EXPECT_EQ(oTestStr(oSK7DetourFlags::GetLabel(3)), "Auto-Teleport AI (and P2) OFF");
	EXPECT_EQ(oTestStr(oSK7FightingUpgrades::GetLabel(9)), "Brannic Special Combo 360");
	EXPECT_EQ(oTestStr(oSK7FightingUpgrades::GetUnlockEvent(13)), "UNLOCK_GORVALD_SPECIAL_COMBO360");
	// The way back from an unlock event to its upgrade. No match gives -1, which cannot be
	// confused with the valid index 0.
	EXPECT_EQ(oSK7FightingUpgrades::FindByUnlockEvent(oCTStrLiteral<char>("UNLOCK_ICE_DOLMAR")), 3);
	EXPECT_EQ(oSK7FightingUpgrades::FindByUnlockEvent(oCTStrLiteral<char>("Unused")), -1) << "0 and 1 unlock nothing";
}

// Checks fixed tables that are looked up by plain number: which shop entries are used, the scoring
// factors, and the text ids with their values past the end.
TEST(K7Common, ShopMasksFactorsAndTextIds)
{
	struct Row
	{
		bool (*m_pUsed)(unsigned);
		unsigned m_uCount;
		std::vector<unsigned> m_auUsed;
	};
	for (Row const& row : {Row{&oSK7TechnicItems::IsUsedInGame, 22, {0, 1, 2, 3, 6, 9, 11, 12, 14, 17, 18, 20}},
			 Row{&oSK7UpgradeItems::IsUsedInGame, 20, {0, 1, 2, 5, 6, 7, 10, 11, 12, 14, 18}},
			 Row{&oSK7FightingUpgrades::IsUsedInGame, 15, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}}})
	{
		std::vector<unsigned> used;
		// Goes eight values past the count, up to 29 for the technics, because the masks must
		// answer false for numbers outside the enumeration.
		for (unsigned value = 0; value < row.m_uCount + 8; ++value)
			if (row.m_pUsed(value))
				used.push_back(value);
		EXPECT_EQ(used, row.m_auUsed) << "count " << row.m_uCount << ", nothing past it";
	}

	std::vector<int> factors;
	for (unsigned i = 0; i < 10; ++i)
		factors.push_back(oSK7ScoringFactor::GetFactor(i));
	EXPECT_EQ(factors, (std::vector<int>{2, 2, 2, 2, 2, 4, 4, 4, 1, 0}));

	struct TextRow
	{
		unsigned m_uIndex;
		char const* m_sId;
	};
	// Several indices share the id PopUp_No, so an id does not lead back to one index. Index 90
	// gives an empty text and not a fault.
	for (TextRow const& row : {TextRow{0, "PopUp_No"}, TextRow{29, "Option_Hight"}, TextRow{43, "Option_AudioOutput"}, TextRow{57, "PopUp_EndGame"},
			 TextRow{58, "OptionText_Forward"}, TextRow{69, "PopUp_No"}, TextRow{70, "PopUp_No"}, TextRow{83, "MenuText_PowerPotion"},
			 TextRow{89, "SkinTitle_Viking"}, TextRow{90, ""}})
		EXPECT_EQ(oTestStr(oSK7LocalTextCommon::GetId(row.m_uIndex)), row.m_sId) << row.m_uIndex;
	char const* const campIds[] = {"CampScoring_Time", "CampScoring_Raider", "CampScoring_Alert", "CampScoring_HitPointLost", "CampScoring_EnergyBoost"};
	// Two lookups in a row: the category gives an index into the common texts, and the index gives
	// the id. Reordering either table would show here.
	for (unsigned value = 0; value < oSK7CampScoringCategoryType::Count; ++value)
		EXPECT_EQ(oTestStr(oSK7LocalTextCommon::GetId(oSK7CampScoringCategoryType::GetTextId(value))), campIds[value]);
	for (unsigned index = 0; index < oSK7LocalTextCommon::c_uCount; ++index)
		EXPECT_FALSE(oSK7LocalTextCommon::GetId(index).IsEmpty()) << index;
}

// Covers two text helpers, the grouping of digits and the repair of text ids in their older
// spelling.
TEST(K7Common, NumbersAndOldTextIds)
{
	struct Row
	{
		unsigned m_uValue;
		char const* m_sText;
	};
	// Groups of three are counted from the right and keep their zeros, so 1050 becomes "1 050" and
	// not "1 50". The last row is the largest 32-bit unsigned value.
	for (Row const& row : {Row{0, "0"}, Row{999, "999"}, Row{1000, "1 000"}, Row{1050, "1 050"}, Row{10500, "10 500"}, Row{1050000, "1 050 000"},
			 Row{4294967295u, "4 294 967 295"}})
		EXPECT_EQ(oTestStr(oK7AddSpacingToNumber(row.m_uValue)), row.m_sText);

	struct IdRow
	{
		char const* m_sIn;
		char const* m_sOut;
		char const* m_sWhy;
	};
	// Only the underscore directly after a known region name turns into a hyphen, wherever the
	// name stands in the id: in Greymoor_Quest_01 the second underscore stays.
	for (IdRow const& row : {IdRow{"Greymoor_Quest_01", "Greymoor-Quest_01", "a first-region prefix"},
			 IdRow{"Dlg_Saltmarsh_A_Frostvale_B", "Dlg_Saltmarsh-A_Frostvale-B", "two regions inside one id"},
			 IdRow{"Emberpeak_Quest", "Emberpeak_Quest", "a later region is left"}, IdRow{"Greymoor", "Greymoor", "no underscore after it"}})
		EXPECT_EQ(oTestStr(_oK7FixTextId(oCTStr<char>(row.m_sIn))), row.m_sOut) << row.m_sWhy;
}

namespace
{
	// An input module with a game that is never started, enough for the menu helpers, which need
	// only the game's key actions and the module's key states. Tests set keys down or up and then
	// call Step.
	class K7CommonInput : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// Clears a focus function that another test of the same process may have installed.
			oPlatform::SetHasFocusFunction(nullptr);
			m_oInput.InitializeModule();
		}
		void TearDown() override
		{
			// The actions belong to the game and the module refers to them, so they are taken out
			// before the module ends.
			for (oCInputKeyAction* action : m_apAdded)
				action->RemoveFromModule();
			m_oInput.TerminateModule();
		}
		// A key set down or up is turned into a stroke or a release by the module's step, so a
		// test must call this before it looks at the result.
		void Step()
		{
			m_oTime.Increment(1.f / 60.f);
			m_oInput.StepRun(m_oTime);
		}
		// The game's menu action on that key, in the module.
		void Bind(oCK7Game::EMenuKey key, oSInputKey::EType input)
		{
			oCInputKeyAction& action = m_oGame.GrabMenuKey(key);
			action.SetKeys(input);
			action.AddToModule(oCInputKeyAction::c_uAboveHighestPriority);
			m_apAdded.push_back(&action);
		}

		oCInputModule m_oInput;
		oSTime m_oTime;
		oCK7Game m_oGame;
		std::vector<oCInputKeyAction*> m_apAdded;
	};
}

// Eating marks a stroke as used for the frame, so that one key press does not serve two menus. The
// helper has to go on past an eaten key: stopping at the first match would lose a second key
// struck in the same frame.
TEST_F(K7CommonInput, TestAndEatSkipsAnEatenKeyAndTestsTheNext)
{
	oSK7MenuKeys const pause = oK7InputGetPauseMenuKeys();
	EXPECT_EQ(pause.m_aeKeys[0], oSInputKey::Escape);
	EXPECT_EQ(oTestStr(oSInputKey::GetLabel(pause.m_aeKeys[1])), "Union Pad button 9 Start");
	EXPECT_EQ(oTestStr(oSInputKey::GetLabel(oK7InputGetGameMenuKeys().m_aeKeys[1])), "Union Pad button 8 Back");
	EXPECT_EQ(oTestStr(oSInputKey::GetLabel(oK7InputGetGameMenuKeys().m_aeKeys[0])), oTestStr(oSInputKey::GetLabel(oSInputKey::EType(13))));

	EXPECT_FALSE(oK7TestPauseMenuKeysStroke()) << "nothing struck";
	// Taken from the game's own key table, so the test follows the table if the key changes.
	oSInputKey::EType const m = oK7InputGetGameMenuKeys().m_aeKeys[0];
	// Both keys go down before a single step, which makes them strokes of the same frame.
	m_oInput._SetKeyDown(oSInputKey::Escape);
	m_oInput._SetKeyDown(m);
	Step();
	m_oInput.SetKeyStateEatenThisFrame(oSInputKey::Escape);
	EXPECT_FALSE(oK7TestPauseMenuKeysStroke()) << "Escape eaten, Start not struck";
	EXPECT_TRUE(oK7TestAndEat(oSK7MenuKeys{{oSInputKey::Escape, m}})) << "the second key still counts";
	EXPECT_TRUE(m_oInput.GetKeyState(m).IsEaten());
	EXPECT_FALSE(oK7TestGameMenuKeysStroke()) << "both eaten now";
	// The keys are released and stepped once, since a key that stays down gives no new stroke.
	m_oInput._SetKeyUp(oSInputKey::Escape);
	m_oInput._SetKeyUp(m);
	Step();
	m_oInput._SetKeyDown(oSInputKey::Escape);
	Step();
	EXPECT_TRUE(oK7TestPauseMenuKeysStroke()) << "a fresh Escape";
}

// Follows two kinds of navigation over one zone, by categories with arrow prompts and the plain
// one with validation. The rule in both is that a stroke is eaten when it was used and otherwise
// left for other readers.
TEST_F(K7CommonInput, NavigationMovesEatsAndLeavesEmptyZonesAlone)
{
	oCUIWindowMgr mgr;
	oCUIDesktop* desktop = mgr._AddDesktop(nullptr, oCTStrLiteral<char>("Main"));
	oCUINavigableZone* zone = oNew<oCUINavigableZone>();
	desktop->AddChild(*zone);
	// The two navigations get different keys, so that a stroke meant for one cannot move the
	// other.
	Bind(oCK7Game::CategoryRightKey, oSInputKey::Right);
	Bind(oCK7Game::RightKey, oSInputKey::EType(4)); // D

	// An empty zone: the key stays unstruck-and-uneaten for others.
	m_oInput._SetKeyDown(oSInputKey::Right);
	Step();
	// The arrow prompts, lit (white) where the zone can move, grey where not.
	oCK7CategoriesNavigateInputs arrows;
	// Goes through the addresses of the two pointers, so the loop can fill the fields of the
	// structure themselves. Both start white, which lets the checks below notice any change.
	for (oCUIGameInputDisplay** prompt : {&arrows.m_pLeft, &arrows.m_pRight})
	{
		*prompt = oNew<oCUIGameInputDisplay>();
		desktop->AddChild(**prompt);
		(*prompt)->SetTextColor(oK7Colors::White);
	}
	auto const lit = [](oCUIGameInputDisplay const* prompt) { return prompt->GetTextColor() == oK7Colors::White; };
	// With nothing to navigate, neither the update nor the initialisation may touch the stroke or
	// the colours.
	oK7UpdateMenuCategoriesNavigation(m_oGame, *zone, 1, &arrows);
	oK7InitMenuCategoriesNavigation(*zone, &arrows);
	EXPECT_TRUE(m_oGame.GrabMenuKey(oCK7Game::CategoryRightKey).GetJustStroke()) << "not eaten";
	EXPECT_TRUE(lit(arrows.m_pLeft) && lit(arrows.m_pRight)) << "arrows untouched";
	m_oInput._SetKeyUp(oSInputKey::Right);
	Step();

	// Three categories in a row, the first current.
	std::vector<oCUINavigable*> tabs;
	for (unsigned i = 0; i < 3; ++i)
	{
		oCUINavigable* tab = oNew<oCUINavigable>();
		zone->AddChild(*tab);
		tab->SetIdentifier(oCTString<char>(std::to_string(i).c_str()));
		zone->RegisterNavigable(*tab);
		tabs.push_back(tab);
	}
	// Three columns for three tabs make a single row, so the tabs are neighbours to the left and
	// right only and the row ends at the third.
	zone->LinkNavigablesAsGrid(3);
	zone->_SetCurrent(*tabs[0]);
	// Colours the arrows for the current tab without a move: on the first tab there is nothing to
	// the left.
	oK7InitMenuCategoriesNavigation(*zone, &arrows);
	EXPECT_FALSE(lit(arrows.m_pLeft));
	EXPECT_EQ(arrows.m_pLeft->GetTextColor(), oK7Colors::Grey) << "greyed";
	EXPECT_TRUE(lit(arrows.m_pRight));

	struct Row
	{
		unsigned m_uCurrent;
		bool m_bLeft, m_bRight;
		char const* m_sWhy;
	};
	// The third stroke repeats the second row's expectation: at the last tab the move has no
	// target, and the selection neither wraps around nor gets lost.
	for (Row const& row : {Row{1, true, true, "the middle one"}, Row{2, true, false, "the last one"}, Row{2, true, false, "no further"}})
	{
		m_oInput._SetKeyDown(oSInputKey::Right);
		Step();
		oK7UpdateMenuCategoriesNavigation(m_oGame, *zone, 1, &arrows);
		EXPECT_EQ(zone->GetCurrent(), tabs[row.m_uCurrent]) << row.m_sWhy;
		EXPECT_EQ(lit(arrows.m_pLeft), row.m_bLeft) << row.m_sWhy;
		EXPECT_EQ(lit(arrows.m_pRight), row.m_bRight) << row.m_sWhy;
		// Without this release and step the key would stay down, and the next round would have no
		// fresh stroke.
		m_oInput._SetKeyUp(oSInputKey::Right);
		Step();
	}

	// The arrows of the plain navigation: one move per stroke, the stroke eaten.
	zone->_SetCurrent(*tabs[0]);
	m_oInput._SetKeyDown(oSInputKey::EType(4));
	Step();
	oK7UpdateMenuNavigation(m_oGame, *zone, 0, false);
	EXPECT_EQ(zone->GetCurrent(), tabs[1]);
	EXPECT_FALSE(m_oGame.GrabMenuKey(oCK7Game::RightKey).GetJustStroke()) << "eaten";
	// No step in between, so this is still the same frame: only the eating prevents a second move
	// to the third tab.
	oK7UpdateMenuNavigation(m_oGame, *zone, 0, false);
	EXPECT_EQ(zone->GetCurrent(), tabs[1]) << "an eaten stroke moves nothing more";
	m_oInput._SetKeyUp(oSInputKey::EType(4));
	Step();

	// Validation presses the current entry, except in a zone whose
	// selection presses already: there the stroke is left to others.
	struct oCPresses : oINavigableListener
	{
		// Counts presses and leaves out releases, which arrive through the same call with false.
		void SetNavPressed(bool b) override { m_uPresses += b ? 1 : 0; }
		unsigned m_uPresses = 0;
	} presses;
	// The second tab is the current one after the move above, so it is the one that validation
	// presses.
	tabs[1]->RegisterNavigableListener(presses);
	Bind(oCK7Game::ValidateKey, oSInputKey::Return);
	for (bool pressOnSelect : {true, false})
	{
		zone->m_bPressOnSelect = pressOnSelect;
		presses.m_uPresses = 0;
		m_oInput._SetKeyDown(oSInputKey::Return);
		Step();
		// With press-on-select the entry counts as pressed when it is selected, so a further press
		// here would trigger it twice.
		oK7UpdateMenuNavigation(m_oGame, *zone, 0, true);
		EXPECT_EQ(presses.m_uPresses, pressOnSelect ? 0u : 1u) << pressOnSelect;
		EXPECT_EQ(m_oGame.GrabMenuKey(oCK7Game::ValidateKey).GetJustStroke(), pressOnSelect) << "eaten only when used";
		m_oInput._SetKeyUp(oSInputKey::Return);
		Step();
	}
	// The listener is a local object, so it is unregistered while both it and the tab still exist.
	tabs[1]->UnregisterNavigableListener(presses);
	zone->DestroyAndDelete();
}

// An element may have variants whose identifier is the plain one followed by ".LOC=" and a
// language symbol. The helper shows the variant of the current language and hides the others, or
// shows the plain element if it finds no variant.
TEST(K7Common, LocalizedElementsShowTheCurrentLanguagesVariant)
{
	oCUIWindowMgr mgr;
	oCUIDesktop* desktop = mgr._AddDesktop(nullptr, oCTStrLiteral<char>("Main"));
	oCUIWindow* root = oNew<oCUIWindow>();
	desktop->AddChild(*root);
	// New elements start hidden, so one that is visible after the call was shown by the helper.
	auto child = [&](std::string const& name) {
		oCUIWindow* w = oNew<oCUIWindow>();
		root->AddChild(*w);
		w->SetIdentifier(oCTString<char>(name.c_str()));
		w->HideRightNow();
		return w;
	};
	oCUIWindow* plain = child("LOGO");
	oK7CheckLocalizedUiElement(*root, oCTStrLiteral<char>("LOGO"));
	EXPECT_TRUE(plain->IsVisible()) << "no variant: the plain element";

	// With the game's text kind (in a child process: the kind stays for the
	// rest of the run), French current: its variant replaces the plain one,
	// the English variant is hidden.
	auto withVariants = [&] {
		oSLanguage::EType const languages[] = {oSLanguage::EN, oSLanguage::FR};
		oLocal::AddKind(c_sK7DefaultGameKind, oCTBuffer<oSLanguage::EType const>(languages, 2));
		oLocal::ChangeKindCurrentLanguage(c_sK7DefaultGameKind, oSLanguage::FR);
		oCUIWindow* french = child("LOGO.LOC=" + oTestStr(oSLanguage::GetSymbol(oSLanguage::FR)));
		oCUIWindow* english = child("LOGO.LOC=" + oTestStr(oSLanguage::GetSymbol(oSLanguage::EN)));
		// Both are made visible first: hidden elements would pass the check even if the helper hid
		// nothing.
		english->_SetVisible(true, true);
		plain->_SetVisible(true, true);
		oK7CheckLocalizedUiElement(*root, oCTStrLiteral<char>("LOGO"));
		bool const ok = french->IsVisible() && !english->IsVisible() && !plain->IsVisible();
		// The text goes to the error stream because the test outside matches it there, together
		// with the exit code.
		std::fprintf(stderr, ok ? "variant shown\n" : "wrong visibility\n");
		std::exit(ok ? 0 : 1);
	};
	// The child process works on a copy, so the variants added in the lambda do not exist in this
	// process either, and only the root made above has to be destroyed here.
	EXPECT_EXIT(withVariants(), ::testing::ExitedWithCode(0), "variant shown");
	root->DestroyAndDelete();
}

// The music helpers look for their object through the root state, which is missing here. The
// control functions return nothing, so for them the test consists in returning normally; only the
// lookup has a result to compare.
TEST(K7Common, GlobalMusicWithoutRootStateOrObjectDoesNothing)
{
	oCK7Game game;
	// No root state on the stack.
	EXPECT_EQ(oK7FindGlobalMusic(game, c_sK7MainMenuMusicName), nullptr);
	oK7ControlGlobalMusicStart(game);
	oK7ControlGlobalCreditsStart(game);
	oK7ControlGlobalLoadingStart(game);
	oK7ControlGlobalMusicSequence(game, oSK7MainMenuMusicSequence::Menu);
	oK7ControlGlobalLoadingStop(game);
	oK7ControlGlobalCreditsStop(game);
	oK7ControlGlobalMusicStop(game);
	EXPECT_EQ(oTestStr(c_sK7CreditsMusicName), "CREDITS");
	EXPECT_EQ(oTestStr(c_sK7LoadingMusicName), "LOADING");
}

namespace
{
	// One flag set stored under a version, as the navigation data stores it.
	class oCK7TestFlagsRecord : public oISerializable
	{
		oREFLECTED_VIRTUAL_CLASS(oCK7TestFlagsRecord, oISerializable, 0x7E5A0072)
	public:
		// Passes the version on from the member. The data does not supply it, so a reader must be
		// given the writer's version before loading.
		bool Serialize(oISerializer& s) override { return _oK7SerializeDetourFlags(s, m_oSet, m_uVersion); }
		oCDetourFlagSet m_oSet;
		unsigned m_uVersion = 3;
	};
	oREGISTER_CLASS(oCK7TestFlagsRecord)
	void oCK7TestFlagsRecord::StaticConstructor(oCMetaClass&) {}

	// A flag set in its own versioned record; version 0 is written by hand
	// (the version, then the byte), as the oldest files hold it.
	class oCK7TestFlagSetHolder : public oISerializable
	{
		oREFLECTED_VIRTUAL_CLASS(oCK7TestFlagSetHolder, oISerializable, 0x7E5A0A73)
	public:
		// Loading always takes the normal path, whatever the version, so what is written by hand
		// here is read back by the flag set's own code.
		bool Serialize(oISerializer& s) override
		{
			if (!s.IsSaving() || m_uVersion != 0)
				return m_oSet.Serialize(s, "Flags");
			// Held in one byte on purpose, since the width written decides how the binary form is
			// read back.
			uint8_t flags = m_oSet.GetFlags();
			return s.Serialize(m_uVersion, "Flags") && s.Serialize(flags, "flags");
		}
		oCDetourFlagSet m_oSet;
		unsigned m_uVersion = 3;
	};
	oREGISTER_CLASS(oCK7TestFlagSetHolder)
	void oCK7TestFlagSetHolder::StaticConstructor(oCMetaClass&) {}
}

// In data before version 3, flag 0 stood for what flags 1 and 2 hold together now. Loading clears
// bit 0 and sets bits 1 and 2: 0x01 becomes 0x06, and 0x09, which also has flag 3, becomes 0x0E.
// From version 3 on, flag 0 is kept.
TEST(K7Common, DetourFlagsOfOlderDataAndTheHooks)
{
	struct Row
	{
		unsigned m_uVersion;
		uint8_t m_uIn, m_uOut;
		char const* m_sWhy;
	};
	for (Row const& row : {Row{2, 0x01, 0x06, "flag 0 becomes flags 1 and 2"}, Row{2, 0x09, 0x0E, "others are kept"},
			 Row{0, 0x00, 0x00, "flag 0 off: nothing"}, Row{3, 0x01, 0x01, "from version 3 the flags stand"}})
		for (bool binary : {false, true})
		{
			oCK7TestFlagsRecord written;
			written.m_uVersion = row.m_uVersion;
			std::string const data = oTestSaveObject(written, binary);
			oCK7TestFlagsRecord read;
			read.m_uVersion = row.m_uVersion;
			// The input flags are set on the reading side, while the written set keeps its
			// defaults: the function converts the flags that it finds in the set.
			read.m_oSet.SetFlags(row.m_uIn);
			EXPECT_TRUE(oTestLoadObject(read, data, binary)) << row.m_sWhy;
			EXPECT_EQ(read.m_oSet.GetFlags(), row.m_uOut) << row.m_sWhy;
		}

	// Both hooks are registered at their priorities; run by hand here, as
	// starting their whole priority would start other modules' hooks too.
	std::vector<unsigned> priorities;
	// Walks the global list of start-up functions. Collecting the priorities also checks the
	// number, for a hook registered twice or not at all would change the length.
	for (oCGlobalFunction* hook = oCGlobalFunction::GetFirst(); hook; hook = hook->GetNext())
		if (hook->GetFunction() == &_oK7InitDetourFilters || hook->GetFunction() == &_oK7InitDetourFlagSerializer)
			priorities.push_back(hook->GetPriority());
	// Sorted so that the comparison does not depend on the order in which the list holds them.
	std::sort(priorities.begin(), priorities.end());
	EXPECT_EQ(priorities, (std::vector<unsigned>{1750, 3000}));
	// The flags manager is shared by the whole process, so the hook found here is kept and put
	// back at the end for later tests.
	oCDetourFlagsMgr::oTSerializeHook const before = g_oDetourFlagsMgr.GetSerializeHook();
	_oK7InitDetourFilters(true);
	_oK7InitDetourFlagSerializer(true);
	// The first hook gives the manager the game's labels, so each flag must read the same in both
	// places.
	for (unsigned flag = 0; flag < oSK7DetourFlags::Count; ++flag)
		EXPECT_EQ(oTestStr(g_oDetourFlagsMgr.GetFlagLabel(flag)), oTestStr(oSK7DetourFlags::GetLabel(flag)));
	EXPECT_EQ(g_oDetourFlagsMgr.GetSerializeHook(), &_oK7SerializeDetourFlags);

	// Through the flag set's own record: a version-0 set read with the
	// game's hook converts flag 0; today's writes the game's int and reads back.
	for (bool binary : {false, true})
	{
		oCK7TestFlagSetHolder zero, read;
		zero.m_uVersion = 0;
		zero.m_oSet.SetFlags(0x01);
		ASSERT_TRUE(oTestLoadObject(read, oTestSaveObject(zero, binary), binary));
		// The same conversion as above, this time reached through the installed hook and not by a
		// direct call.
		EXPECT_EQ(read.m_oSet.GetFlags(), 0x06);
		oCK7TestFlagSetHolder today, back;
		// Flags 0 and 5 in the current version: flag 0 has to survive the round trip, which shows
		// that new data is not converted.
		today.m_oSet.SetFlags(0x21);
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(today, binary), binary));
		EXPECT_EQ(back.m_oSet.GetFlags(), 0x21);
	}
	g_oDetourFlagsMgr.SetSerializeHook(before);
}
