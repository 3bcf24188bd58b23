// The dialogue-line block over the cooked "Texts/Cinematics~GAM.csv": the
// display rules of its text id against its own fields (the HUD's call log,
// the bubble's character and the scene's bubble flag), hides taken only from
// the line shown, the scene refusing a cinematic that would talk over a
// bubble, a bubble with nobody to stand above and one above another
// character that goes, its stored forms of every
// minor through both object formats, and, on the audio module with the
// shipped voice banks, the subtitle's windows and the voice that plays
// inside the line and never under a skip.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "AudioRuntime/oAudioEvents.h"
#include "Basis/oGameReport.h"
#include "Cinematic/oCinematic.h"
#include "Engine/Scene/oGameLevel.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "K7AudioFixture.h"
#include "Engine/App/oWindowDescHolder.h"
#include "K7GameSceneFixture.h"
#include "Support/TestReflection.h"
#include "Support/TestResourceRoot.h"
#include "Support/TestSerialization.h"
#include "Support/TestStrings.h"
#include "Tarn/App/oK7CommonGame.h"
#include "Tarn/App/oK7SettingsProfile.h"
#include "Tarn/Cinematics/oK7DialogLineCineBloc.h"
#include "Tarn/Cinematics/oK7VibrateControllerCineBloc.h"
#include "Ui/oUILabel.h"

namespace
{
	using oCLine = oCK7DialogLineCineBloc;

	// The one table that every line built here reads its sentence from. An id with no row in it
	// still makes a line, but the line then shows the invalid-sentence marker.
	oCResourceRef CineTexts() { return oCResourceRef(oCTStrLiteral<char>("Texts"), oCTStrLiteral<char>("Cinematics~GAM.csv")); }

	// Plays a cinematic by hand: a test adds blocks to m_oCine, calls LoadBlocsData, then Restart,
	// and moves time on with _ForceUpdate in seconds. What the lines ask of the HUD is read back
	// from the log in m_oDialog.m_aCalls.
	class K7DialogLineCineBloc : public K7GameSceneFixture
	{
	protected:
		void SetUp() override
		{
			K7GameSceneFixture::SetUp();
			// A failed ASSERT in the base SetUp returns from that function alone, so without this
			// check the set-up would go on with a scene that is not ready.
			if (HasFatalFailure())
				return;
			m_oCine.SetScene(&m_oScene);
		}
		void TearDown() override
		{
			// Stop makes a line that is still entered exit, and that exit talks to the scene and
			// its HUD. It therefore comes before the blocks' data is unloaded and before the base
			// fixture takes the scene down.
			m_oCine.GrabPlayer().Stop();
			m_oCine.UnloadBlocsData();
			K7GameSceneFixture::TearDown();
		}
		// The cinematic holds the block from AddBloc on. The reference returned lets a test set
		// further fields before it loads and restarts the cinematic.
		oCLine& Add(char const* id, float start, float duration)
		{
			oCLine& line = *oNew<oCLine>();
			line.m_oSentence.Set(CineTexts(), oCTStr<char>(id));
			line.SetStartTime(start);
			line.SetDuration(duration);
			m_oCine.AddBloc(line);
			return line;
		}
		// Takes the block out first and deletes it second. In the other order the cinematic would
		// still hold a pointer to freed memory.
		void Remove(oICineBloc& bloc)
		{
			m_oCine.RemoveBloc(bloc);
			oDelete(&bloc);
		}
		oSK7HudDialogLines& Dialog() { return m_oScene.GrabHud().m_oDialog; }
		// Points into the log itself, so a later call may move or follow the entry. Copy the entry
		// if it must outlast the next show or hide. Null while the log is empty.
		oSK7HudDialogCall const* Last() { return Dialog().m_aCalls.IsEmpty() ? nullptr : &Dialog().m_aCalls[Dialog().m_aCalls.GetLength() - 1]; }
		// Puts hero 1 at x = 1 and hero 2 at x = 2, so the x of a bubble's position tells which
		// hero it stands above. The start comes first, as the heroes are spawned into a started
		// scene.
		void Start()
		{
			m_oScene.GameStart();
			SpawnHeroes();
			m_oHero1.m_pEntity->Teleport(oCVec3(1.f, 0.f, 0.f), oCQuaternion::Identity);
			m_oHero2.m_pEntity->Teleport(oCVec3(2.f, 0.f, 0.f), oCQuaternion::Identity);
		}

		oCCinematic m_oCine;
	};
} // namespace

TEST(K7DialogLineCineBlocForms, RegistrationAndEnumerations)
{
	// The id 288531323 and the version 1.14 are also what the stored text of a line carries in its
	// header. OldForm below replaces that header, so a new minor has to be changed in both places.
	oExpectClassRegistration({"oCK7DialogLineCineBloc", 288531323, "oIDurationCineBloc", 1, 14, false});
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCLine>::MetaClass()->GetLabel()), "K7 Dialog Line");
	EXPECT_EQ(oCLine().GetDuration(), 1.f);
	struct oSCase
	{
		char const* m_szWhy;
		char const* m_szId;
		unsigned m_uDisplay, m_uCharacter;
	};
	// Display and character are looked up separately, the first by prefix and the second by
	// postfix. 3 and 4 are one past the last valid values and mean that nothing was found:
	// CINE_BRA_HELLO gives display 0 from its prefix but character 4, as _BRA does not end it.
	oSCase const cases[] = {
		{"a subtitle of hero 1", "CINE_HELLO_BRA", 0, 0},
		{"a bubble above the dog", "QUEST_FETCH_PIP", 1, 2},
		{"an ambience line of another character", "AMB_GUARD_OTH", 2, 3},
		{"neither: the table sizes", "HELLO", 3, 4},
		{"a prefix counts only at the start", "X_CINE_HELLO", 3, 4},
		{"a postfix only at the end", "CINE_BRA_HELLO", 0, 4},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		EXPECT_EQ(unsigned(oSK7DialogLineHudDisplay::FindFromTextId(oCTStr<char>(c.m_szId))), c.m_uDisplay);
		EXPECT_EQ(unsigned(oSK7DialogLineBubbleHudCharacter::FindFromTextId(oCTStr<char>(c.m_szId))), c.m_uCharacter);
	}
	EXPECT_EQ(oTestStr(oSK7DialogLineHudDisplay::GetLabel(1)), "Display in Bubble");
	EXPECT_EQ(oTestStr(oSK7DialogLineBubbleHudCharacter::GetLabel(3)), "Other Character");
	EXPECT_EQ(oTestStr(oSK7DialogLineBubbleHudCharacter::GetTextIdPostfix(4)), "") << "out of range";
}

// Shows one line per case and checks the call the HUD gets on entering and again on exit. A known
// prefix overrides m_eHudDisplay and a known postfix overrides m_eBubbleCharacter; the block's
// fields count where the id gives no answer.
TEST_F(K7DialogLineCineBloc, TheTextIdDecidesTheDisplayBeforeTheBlocksFields)
{
	Start();
	struct oSCase
	{
		char const* m_szWhy;
		char const* m_szId;
		unsigned m_uDisplay, m_uCharacter;
		bool m_bSpeakerFromId, m_bAlternate;
		// What the HUD is asked.
		oSK7HudDialogCall::EKind m_eKind;
		char const* m_szText; // null: the marker of a row the table lacks
		char const* m_szSpeaker;
		bool m_bFlag;  // alternate portrait or skippable bubble
		int m_iAnchor; // the hero above whom the bubble is (0: no bubble)
	};
	// The speaker's tag is whatever follows the last underscore, whether or not it names a
	// character. LINE_WITHOUT_PREFIX gives the tag PREFIX, which matches no postfix, so the bubble
	// falls back on the block's character 0 and stands above hero 1. LINE_GOR matches, and its
	// bubble moves to hero 2.
	oSCase const cases[] = {
		{"QUEST_ with _GOR: a skippable bubble above hero 2, whatever the block's mode", "QUEST_INTRO_GATE_GOR", 0, 0, true, false,
			oSK7HudDialogCall::Bubble, "The gate is shut. Find the lever.", "GOR", true, 2},
		{"AMB_: ambience, no bubble flag", "AMB_COURTYARD_GUARD_OTH", 1, 0, true, false, oSK7HudDialogCall::Ambience,
			"Another cold night by the water.", "OTH", false, 0},
		{"CINE_: a subtitle with the tag after the last underscore", "CINE_INTRO_WAKE_BRA", 1, 1, true, true, oSK7HudDialogCall::Subtitle,
			"Gorvald, wake up. The tarn is rising.", "BRA", true, 0},
		{"the speaker flag off: no tag", "CINE_INTRO_REPLY_GOR", 0, 0, false, false, oSK7HudDialogCall::Subtitle, "I hear it. Let us go.", "",
			false, 0},
		{"no prefix: the block's bubble above its hero 1, not skippable", "LINE_WITHOUT_PREFIX", 1, 0, true, false,
			oSK7HudDialogCall::Bubble, nullptr, "PREFIX", false, 1},
		{"no prefix, postfix _GOR: the block's bubble, the id's hero", "LINE_GOR", 1, 0, true, false, oSK7HudDialogCall::Bubble, nullptr,
			"GOR", false, 2},
		{"no prefix: the block's ambience", "LINE_WITHOUT_PREFIX", 2, 0, true, false, oSK7HudDialogCall::Ambience, nullptr, "PREFIX", false,
			0},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		// The log is emptied for each case, so the counts below are exact: one call after the
		// show, two after the hide.
		Dialog().m_aCalls.Clear();
		oCLine& line = Add(c.m_szId, 0.f, 1.f);
		line.m_eHudDisplay = oSK7DialogLineHudDisplay::EType(c.m_uDisplay);
		line.m_eBubbleCharacter = oSK7DialogLineBubbleHudCharacter::EType(c.m_uCharacter);
		line.m_bSpeakerFromTextId = c.m_bSpeakerFromId;
		line.m_bAlternatePortrait = c.m_bAlternate;
		m_oCine.LoadBlocsData();
		// A line that starts at 0 is entered by Restart itself, with no update needed.
		m_oCine.GrabPlayer().Restart(false, 0.f, true);
		ASSERT_TRUE(line.IsEntered());
		ASSERT_EQ(Dialog().m_aCalls.GetLength(), 1u);
		// Copied, not referenced, since the hide further down adds to the same log.
		oSK7HudDialogCall const shown = *Last();
		EXPECT_EQ(shown.m_eKind, c.m_eKind);
		EXPECT_EQ(shown.m_pOwner, &line);
		// A row the table lacks is shown as the marker text and not as an empty one, which would
		// read as a hide.
		EXPECT_EQ(oTestStr(shown.m_sText), c.m_szText ? c.m_szText : oTestStr(c_sLocalSentenceInvalid));
		EXPECT_EQ(oTestStr(shown.m_sSpeaker), c.m_szSpeaker);
		EXPECT_EQ(shown.m_bFlag, c.m_bFlag);
		EXPECT_EQ(m_oScene.m_bDialogue, c.m_iAnchor != 0) << "the bubble flag";
		oCVec3 at;
		EXPECT_EQ(line._ComputeHudDialogBubblePosition(at), c.m_iAnchor != 0);
		if (c.m_iAnchor)
		{
			EXPECT_FLOAT_EQ(at.GetX(), float(c.m_iAnchor)) << "above its hero";
			EXPECT_FLOAT_EQ(at.GetY(), 3.f) << "the hero's bubble height";
		}
		// The line lasts 1 s, so a single step of 1.5 s carries the player past its end.
		m_oCine.GrabPlayer()._ForceUpdate(1.5f);
		ASSERT_FALSE(line.IsEntered());
		ASSERT_EQ(Dialog().m_aCalls.GetLength(), 2u);
		oSK7HudDialogCall const& hidden = *Last();
		EXPECT_EQ(hidden.m_eKind, c.m_eKind);
		EXPECT_EQ(hidden.m_pOwner, &line);
		EXPECT_EQ(oTestStr(hidden.m_sText), "") << "hidden with the empty text";
		EXPECT_FALSE(m_oScene.m_bDialogue) << "lowered on exit";
		EXPECT_EQ(Dialog().GetOwner(c.m_eKind), nullptr);
		// The line leaves the cinematic before the next case adds its own. Otherwise the earlier
		// lines would be entered as well and the call counts would be wrong.
		m_oCine.GrabPlayer().Stop();
		m_oCine.UnloadBlocsData();
		Remove(line);
	}
}

// The lines overlap: the first runs from 0 to 2 s, the second from 1 to 3 s. At 1.5 s both are
// entered and the second owns the subtitle. At 2.5 s the first exits, and at 3.5 s the second does
// and frees the subtitle.
TEST_F(K7DialogLineCineBloc, OnlyTheLineShownHidesIt)
{
	Start();
	oCLine& first = Add("CINE_INTRO_WAKE_BRA", 0.f, 2.f);
	oCLine& second = Add("CINE_INTRO_REPLY_GOR", 1.f, 2.f);
	m_oCine.LoadBlocsData();
	m_oCine.GrabPlayer().Restart(false, 0.f, true);
	m_oCine.GrabPlayer()._ForceUpdate(1.5f);
	EXPECT_EQ(Dialog().GetOwner(oSK7HudDialogCall::Subtitle), &second) << "the newer line took the subtitle";
	m_oCine.GrabPlayer()._ForceUpdate(1.f);
	ASSERT_FALSE(first.IsEntered());
	EXPECT_EQ(Last()->m_pOwner, &first);
	// The HUD logs the refused hide too, with m_bTaken false, because its owner is not the line
	// shown. If it were obeyed, the second line's subtitle would vanish half a second before its
	// end.
	EXPECT_FALSE(Last()->m_bTaken) << "a late hide from the old line changes nothing";
	EXPECT_EQ(Dialog().GetOwner(oSK7HudDialogCall::Subtitle), &second);
	m_oCine.GrabPlayer()._ForceUpdate(1.f);
	EXPECT_EQ(Dialog().GetOwner(oSK7HudDialogCall::Subtitle), nullptr);

	// Without a HUD nothing is shown or hidden.
	Dialog().m_aCalls.Clear();
	// The log can still be read after the HUD is destroyed, so it can show that no call came. The
	// 4 s step goes past the end of both lines.
	m_oScene.GrabHud().Destroy();
	m_oCine.GrabPlayer().Restart(false, 0.f, true);
	m_oCine.GrabPlayer()._ForceUpdate(4.f);
	EXPECT_TRUE(Dialog().m_aCalls.IsEmpty());
}

// While the scene's bubble flag is up, CanPlayCinematic judges a cinematic by its opening block. A
// subtitle or bubble line there is refused; an ambience line or another kind of block is let
// through.
TEST_F(K7DialogLineCineBloc, ABubbleKeepsOtherLinesFromStartingOverIt)
{
	Start();
	struct oSCase
	{
		char const* m_szWhy;
		char const* m_szFirst; // null: a block that is no line
		bool m_bWhileBubble, m_bPlays;
	};
	oSCase const cases[] = {
		{"an ambience line may start beside a bubble", "AMB_COURTYARD_GUARD_OTH", true, true},
		{"a subtitle line may not", "CINE_INTRO_WAKE_BRA", true, false},
		{"a bubble line may not", "QUEST_INTRO_GATE_GOR", true, false},
		{"a cinematic opening with another block may", nullptr, true, true},
		{"without a bubble anything may", "CINE_INTRO_WAKE_BRA", false, true},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCCinematic other;
		if (c.m_szFirst)
		{
			oCLine& line = *oNew<oCLine>();
			line.m_oSentence.Set(CineTexts(), oCTStr<char>(c.m_szFirst));
			other.AddBloc(line);
		}
		else
			other.AddBloc(*oNew<oCK7VibrateControllerCineBloc>());
		// A line that comes later does not count.
		oCLine& later = *oNew<oCLine>();
		// This is a subtitle line, which would be refused if it opened the cinematic. The cases
		// that may play under a bubble therefore also prove that lines after the opening block are
		// not looked at.
		later.m_oSentence.Set(CineTexts(), oCTStrLiteral<char>("CINE_INTRO_REPLY_GOR"));
		later.SetStartTime(1.f);
		other.AddBloc(later);
		// The flag is set by hand here, so the rule is tested without a real bubble. The end of
		// the test raises it through a line.
		m_oScene.m_bDialogue = c.m_bWhileBubble;
		EXPECT_EQ(m_oScene.CanPlayCinematic(other), c.m_bPlays);
	}
	m_oScene.m_bDialogue = true;
	EXPECT_TRUE(m_oScene.CanPlayCinematic(oCCinematic())) << "an empty cinematic";
	m_oScene.m_bDialogue = false;

	// The bubble a line shows raises the flag the scene asks.
	oCLine& bubble = Add("QUEST_INTRO_GATE_GOR", 0.f, 1.f);
	// The same question with a real bubble: entering the line raises the flag and the talker is
	// refused. The 2 s step ends the 1 s line, the flag drops, and the same cinematic may play.
	m_oCine.LoadBlocsData();
	m_oCine.GrabPlayer().Restart(false, 0.f, true);
	oCCinematic talker;
	oCLine& subtitle = *oNew<oCLine>();
	subtitle.m_oSentence.Set(CineTexts(), oCTStrLiteral<char>("CINE_INTRO_WAKE_BRA"));
	talker.AddBloc(subtitle);
	EXPECT_FALSE(m_oScene.CanPlayCinematic(talker));
	m_oCine.GrabPlayer()._ForceUpdate(2.f);
	EXPECT_FALSE(bubble.IsEntered());
	EXPECT_TRUE(m_oScene.CanPlayCinematic(talker));
}

// The id asks for a bubble above hero 2, but no hero has been spawned. The block is still entered
// and runs its course; it just shows no bubble and leaves the scene's flag alone.
TEST_F(K7DialogLineCineBloc, ABubbleWithNobodyToStandAboveIsNotShown)
{
	m_oScene.GameStart(); // no heroes
	oCLine& line = Add("QUEST_INTRO_GATE_GOR", 0.f, 1.f);
	m_oCine.LoadBlocsData();
	// The second pass starts with the flag up, as if by another bubble. A line that lowered the
	// flag on exit without having raised it would let talk start over that other bubble, so each
	// line has to remember whether it raised the flag.
	for (bool raisedBefore : {false, true})
	{
		SCOPED_TRACE(raisedBefore ? "another bubble's flag up" : "no flag");
		Dialog().m_aCalls.Clear();
		m_oScene.m_bDialogue = raisedBefore;
		m_oCine.GrabPlayer().Restart(false, 0.f, true);
		ASSERT_TRUE(line.IsEntered());
		EXPECT_FALSE(line.HasRaisedBubbleFlag());
		EXPECT_EQ(Dialog().GetOwner(oSK7HudDialogCall::Bubble), nullptr) << "not at the world's origin: not at all";
		// Calls may be logged in this state, but none may be taken.
		for (oSK7HudDialogCall const& call : Dialog().m_aCalls)
			EXPECT_FALSE(call.m_bTaken);
		m_oCine.GrabPlayer()._ForceUpdate(2.f);
		EXPECT_EQ(m_oScene.m_bDialogue, raisedBefore) << "a flag it did not raise is not lowered";
	}
}

TEST_F(K7DialogLineCineBloc, ABubbleAboveAnotherCharacterGoesWithIt)
{
	Start();
	// The level lives on this function's stack while the scene holds it, so it has to be removed
	// from the scene before the test returns. The last line does that, after the cinematic is
	// stopped and unloaded.
	oCGameLevel level;
	oCEntitySpawnerGo* guard = oNew<oCEntitySpawnerGo>();
	guard->SetGoName(oCTStrLiteral<char>("Guard"));
	level.AddGameObject(*guard);
	m_oScene.AddLevel(level, true);
	oCEntity* entity = guard->SpawnEntity(Template({oNew<oCEntityCpntHitPointSettings>()}));
	ASSERT_NE(entity, nullptr);
	entity->Teleport(oCVec3(5.f, 1.f, 0.f), oCQuaternion::Identity);
	oCLine& line = Add("QUEST_GUARD_OTH", 0.f, 2.f);
	line.m_eBubbleCharacter = oSK7DialogLineBubbleHudCharacter::OtherCharacter;
	m_oCine.LoadBlocsData();
	// The line names no target here, so its spawner pointer is resolved by hand. This has to
	// happen before Restart, when the line enters and looks for the character to stand above.
	line.m_oOtherCharacterSpawner._SetResolved(oSGoPtrResolvingChangeReason::NewTargetName, *guard);
	m_oCine.GrabPlayer().Restart(false, 0.f, true);
	ASSERT_EQ(line.GetBubbleCharacterEntity(), entity);
	oCVec3 at;
	ASSERT_TRUE(line._ComputeHudDialogBubblePosition(at));
	EXPECT_FLOAT_EQ(at.GetX(), 5.f);
	// The character stands at height 1 and the line's default vertical offset is 3, which makes 4.
	EXPECT_FLOAT_EQ(at.GetY(), 4.f) << "the block's own offset above the character";
	EXPECT_EQ(Dialog().GetOwner(oSK7HudDialogCall::Bubble), &line);
	EXPECT_TRUE(m_oScene.m_bDialogue);

	// The character goes: its bubble with it, the flag stays until the exit.
	guard->Despawn();
	EXPECT_EQ(line.GetBubbleCharacterEntity(), nullptr);
	EXPECT_EQ(Dialog().GetOwner(oSK7HudDialogCall::Bubble), nullptr);
	EXPECT_TRUE(m_oScene.m_bDialogue);
	EXPECT_FALSE(line._ComputeHudDialogBubblePosition(at));
	// Two steps on purpose: after 1 s the 2 s line is still running and is updated without its
	// character; after 3 s it has ended and lowers the flag.
	m_oCine.GrabPlayer()._ForceUpdate(1.f);
	m_oCine.GrabPlayer()._ForceUpdate(2.f);
	EXPECT_FALSE(line.IsEntered());
	EXPECT_FALSE(m_oScene.m_bDialogue);
	m_oCine.GrabPlayer().Stop();
	m_oCine.UnloadBlocsData();
	m_oScene.RemoveLevel(level);
}

// The scene is not started in this test, so a line can be entered without touching the HUD or the
// flag. The game check needs no started game: it reports an error for a sentence with no row, and
// does so in the PreStart pass alone.
TEST_F(K7DialogLineCineBloc, AFinishedGameShowsNothingButThePreStartCheckFindsBadSentences)
{
	// Before GameStart the scene's game is not started: no HUD call, no flag.
	oCLine& line = Add("QUEST_INTRO_GATE_GOR", 0.f, 1.f);
	m_oCine.LoadBlocsData();
	m_oCine.GrabPlayer().Restart(false, 0.f, true);
	EXPECT_TRUE(line.IsEntered());
	EXPECT_TRUE(Dialog().m_aCalls.IsEmpty());
	EXPECT_FALSE(m_oScene.m_bDialogue);
	m_oCine.GrabPlayer().Stop();

	oCLine& missing = Add("CINE_NOT_IN_THE_TABLE", 2.f, 1.f);
	// The load is run again because the second line joined the cinematic after the first one.
	m_oCine.LoadBlocsData();
	oCGameReport report;
	line.GameCheck(oSGameCheck::PreStart, report, nullptr);
	EXPECT_EQ(report.GetEntryCount(oSGameReportLevel::Error), 0u);
	missing.GameCheck(oSGameCheck::PostStart, report, nullptr);
	EXPECT_EQ(report.GetEntryCount(oSGameReportLevel::Error), 0u) << "only before the start";
	missing.GameCheck(oSGameCheck::PreStart, report, nullptr);
	EXPECT_EQ(report.GetEntryCount(oSGameReportLevel::Error), 1u);
	oCTString<char> name;
	line.BuildShortName(name);
	// The short name is the first 20 characters of the sentence followed by three dots.
	EXPECT_EQ(oTestStr(name), "The gate is shut. Fi...");
}

// --- stored forms ---------------------------------------------------------------------------

namespace
{
	// A stored field after the voice event and the minors that store it.
	struct oSField
	{
		// Both ends are included, and 99 lies beyond the newest minor, 14, for fields that are
		// still stored. Minor 5, for example, gets the rows that start at 1, 3 and 5; minor 6
		// loses the one that ends at 5.
		unsigned m_uFrom, m_uUntil; // obsolete fields stop at m_uUntil
		char const* m_szText;
	};
	// The fields as the text format writes them (after the voice event),
	// typed with values other than the defaults.
	oSField const c_aFields[] = {
		{1, 99, "b|(null)=0\n"},                          // the unused flag
		{3, 5, "b|(null)=1\n"},                           // obsolete: shown in a bubble
		{5, 99, "b|(null)=0\n"},                          // the speaker from the id
		{6, 99, "u|(null)=0\nu|(null)=2\n"},              // display, character 2
		{7, 99, "i|(null)=2\ns|(null)=\nf|(null)=4.5\n"}, // the spawner pointer, the offset
		{8, 99, "b|(null)=1\n"},                          // forced offset
		{10, 99, "b|(null)=1\n"},                         // alternate portrait
		{11, 99, "b|(null)=1\n"},                         // authored timing
		{12, 12, "b|(null)=1\n"},                         // obsolete, dropped
		{13, 99, "u|(null)=1\n"},                         // bubble skippable: true
		{14, 99, "b|(null)=1\n"},                         // only lengthen
	};

	// A line of that minor with that text id, as a file of its version
	// stores it: the current form's block part, sentence and voice, then
	// the fields of the minor.
	std::string OldForm(unsigned minor, std::string const& id)
	{
		// The id set here is a placeholder that is easy to find in the saved text. The wanted id
		// is put into the text and not on the line, so the file holds it exactly as an old one
		// would, before any fix-up on reading.
		oCLine line;
		line.m_oSentence.Set(CineTexts(), oCTStrLiteral<char>("CINE_FORM_TEST"));
		std::string text = oTestSaveObject(line, false);
		// The reader goes by this minor to decide which fields to expect, so it has to agree with
		// the rows added below.
		text = oTestReplaced(text, "[288531323](1.14)", "[288531323](1." + std::to_string(minor) + ")");
		text = oTestReplaced(text, "=CINE_FORM_TEST\n", "=" + id + "\n");
		// The empty vector closes the voice event, the last part that all the minors share. What
		// follows it in the current form is dropped, and the rows are appended in table order,
		// which is the order they are read in.
		size_t const voiceEnd = text.find("u|Vector.Length=0\n}\n");
		// EXPECT and not ASSERT, since ASSERT returns without a value and this function has to
		// return a string.
		EXPECT_NE(voiceEnd, std::string::npos) << text;
		text.resize(voiceEnd + std::strlen("u|Vector.Length=0\n}\n"));
		for (oSField const& f : c_aFields)
			if (minor >= f.m_uFrom && minor <= f.m_uUntil)
				text += f.m_szText;
		// The cut also took the object's closing brace, so it is put back here.
		return text + "}\n";
	}
} // namespace

// Each case reads an old file, saves the result in the current form, as text and as binary, and
// reads that again. The values checked are thus the upgraded ones after a full round trip.
TEST(K7DialogLineCineBlocForms, EveryMinorReadsThroughBothFormats)
{
	struct oSCase
	{
		char const* m_szWhy;
		unsigned m_uMinor;
		char const* m_szStoredId;
		char const* m_szId;
		unsigned m_uDisplay, m_uCharacter;
	};
	// In the minor 1 case '-L' becomes '_L' and '_Q' becomes '-Q', which turns
	// QUEST-LINE_QTALK_GOR into QUEST_LINE-QTALK_GOR. Minors 3 and 5 get display 1 from the
	// obsolete bubble flag, as the display field comes with 6. A stored character 2 reads as 3 in
	// minor 7 but stays 2 in minors 12 to 14.
	oSCase const cases[] = {
		{"minor 1: '-L' and '_Q' swapped, then the region fix-up", 1, "QUEST-LINE_QTALK_GOR", "QUEST_LINE-QTALK_GOR", 0, 0},
		{"minor 3: the obsolete bubble flag makes a bubble", 3, "CINE_A_BRA", "CINE_A_BRA", 1, 0},
		{"minor 5: the speaker flag is read", 5, "CINE_A_BRA", "CINE_A_BRA", 1, 0},
		{"minor 7: character 2 was the other character", 7, "CINE_A_BRA", "CINE_A_BRA", 0, 3},
		{"minor 12: the obsolete bool is dropped", 12, "CINE_A_BRA", "CINE_A_BRA", 0, 2},
		{"minor 13: the skippable override, not lengthen-only", 13, "CINE_A_BRA", "CINE_A_BRA", 0, 2},
		{"minor 14: everything", 14, "CINE_A_BRA", "CINE_A_BRA", 0, 2},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		std::string const old = OldForm(c.m_uMinor, c.m_szStoredId);
		oCLine& read = oTestNewRecord<oCLine>();
		ASSERT_TRUE(oTestLoadObject(read, old, false)) << old;
		for (bool binary : {false, true})
		{
			SCOPED_TRACE(binary ? "binary" : "text");
			oCLine& back = oTestNewRecord<oCLine>();
			std::string const stored = oTestSaveObject(read, binary);
			ASSERT_TRUE(oTestLoadObject(back, stored, binary));
			EXPECT_EQ(oTestStr(back.m_oSentence.GetId()), c.m_szId);
			EXPECT_EQ(unsigned(back.m_eHudDisplay), c.m_uDisplay);
			EXPECT_EQ(unsigned(back.m_eBubbleCharacter), c.m_uCharacter);
			// From here on, each field is compared with the minor that first stores it. Below that
			// minor it keeps its default, such as an offset of 3 before minor 7; from it on, it
			// has the value of its row, such as 4.5.
			EXPECT_EQ(back.m_bUnusedFlag, c.m_uMinor < 1);
			EXPECT_EQ(back.m_bSpeakerFromTextId, c.m_uMinor < 5) << "read as stored from 5";
			EXPECT_EQ(back.m_fBubbleVerticalOffset, c.m_uMinor >= 7 ? 4.5f : 3.f);
			EXPECT_EQ(back.m_bForceBubbleVerticalOffset, c.m_uMinor >= 8);
			EXPECT_EQ(back.m_bAlternatePortrait, c.m_uMinor >= 10);
			EXPECT_EQ(back.m_bKeepAuthoredTiming, c.m_uMinor >= 11);
			EXPECT_EQ(back.m_oBubbleSkippable.Get(), c.m_uMinor >= 13 ? oCTriBool::eTrue : oCTriBool::eUndefined);
			EXPECT_EQ(back.m_bOnlyLengthenToVoice, c.m_uMinor >= 14);
			// In the text form 14 characters are the closing brace and its newline (2), the last
			// bool (11) and the newline before it (1). This check comes last, as it loads into the
			// object compared above.
			EXPECT_FALSE(oTestLoadObject(back, stored.substr(0, stored.size() - (binary ? 3 : 14)), binary)) << "cut short";
			oDelete(&back);
		}
		oDelete(&read);
	}
	// A cinematic copies its lines through their stored form.
	oCCinematic source, copy;
	oCLine& original = *oNew<oCLine>();
	original.m_oSentence.Set(CineTexts(), oCTStrLiteral<char>("QUEST_INTRO_GATE_GOR"));
	original.m_oBubbleSkippable = oCTriBool::eFalse;
	original.m_bOnlyLengthenToVoice = true;
	original.SetDuration(2.5f);
	source.AddBloc(original);
	ASSERT_TRUE(copy.CopyFrom(source));
	ASSERT_EQ(copy.GetBlocs().GetLength(), 1u);
	oCLine const* copied = oCLine::TryCast(copy.GetBlocs()[0]);
	ASSERT_NE(copied, nullptr);
	EXPECT_NE(copied, &original);
	EXPECT_EQ(oTestStr(copied->m_oSentence.GetId()), "QUEST_INTRO_GATE_GOR");
	EXPECT_TRUE(copied->m_oBubbleSkippable.IsFalse());
	EXPECT_TRUE(copied->m_bOnlyLengthenToVoice);
	EXPECT_EQ(copied->GetDuration(), 2.5f);

	// Enumerations out of range fail the read.
	for (char const* bad : {"u|(null)=3\nu|(null)=0\n", "u|(null)=0\nu|(null)=4\n"})
	{
		std::string text = OldForm(14, "CINE_A_BRA");
		text = oTestReplaced(text, "u|(null)=0\nu|(null)=2\n", bad);
		oCLine& read = oTestNewRecord<oCLine>();
		EXPECT_FALSE(oTestLoadObject(read, text, false)) << bad;
		oDelete(&read);
	}
}

// --- the voice and the subtitle's windows ------------------------------------------------------

namespace
{
	// Runs the same kind of line in a real game, with its desktop, HUD windows and audio module,
	// so the tests can look at the windows shown and the voice instance instead of just the call
	// log.
	class K7DialogLineVoice : public K7AudioFixture
	{
	protected:
		void SetUp() override
		{
			K7AudioFixture::SetUp();
			if (HasFatalFailure())
				return;
			oCGameUiDesktop& ui = *m_oGame.GetGameUiDesktop();
			ui.AddGameUiLayer(oSK7GameUiLayer::GetId(oSK7GameUiLayer::Hud), oSK7GameUiLayer::GetLabel(oSK7GameUiLayer::Hud));
			// The scene is given its game, and the desktop its HUD layer, before GameStart, so
			// that both are in place when the scene starts.
			m_oScene._SetGame(m_oGame);
			m_oScene.GameStart();
			m_oCine.SetScene(&m_oScene);
		}
		void TearDown() override
		{
			m_oCine.GrabPlayer().Stop();
			m_oCine.UnloadBlocsData();
			// TearDown runs even if SetUp gave up early, so the scene may be unstarted or without
			// a game. The game is stopped before it is detached, and both come before the base
			// fixture ends.
			if (m_oScene.IsStarted())
				m_oScene.GameStop();
			if (m_oScene.GetGame())
				m_oScene._ClearGame();
			K7AudioFixture::TearDown();
		}
		// One id gives both the sentence and the voice: CINE_INTRO_WAKE_BRA is spoken by
		// event:/VO/CINE_INTRO_WAKE_BRA_EN. No duration is set, so a line lasts the default 1 s
		// unless it is retimed.
		oCLine& Add(char const* id, float start)
		{
			oCLine& line = *oNew<oCLine>();
			line.m_oSentence.Set(CineTexts(), oCTStr<char>(id));
			line.m_oVoiceEvent.SetProject(oCResourceRef(oCTStrLiteral<char>("Sounds"), oCTStrLiteral<char>("Tarn.bankset")));
			line.m_oVoiceEvent.SetEventId(oFMod::ToUniqueId(oAudioIdFromPath((std::string("event:/VO/") + id + "_EN").c_str())));
			line.SetStartTime(start);
			m_oCine.AddBloc(line);
			return line;
		}
		oCUIWindow* Hud(char const* id) const
		{
			// The whole HUD tree: the subtitles stand beside its root.
			return m_oScene.IsHudBuilt() ? const_cast<oCK7GameScene&>(m_oScene).GrabHud().GetHolder().GetChildWindowByIdentifierRec(oCTStr<char>(id)) : nullptr;
		}
		// Tells whether the line holds an event instance, not whether a sound can be heard.
		static bool Playing(oCLine const& line) { return line.GetVoiceInstance().GetInstance() != nullptr; }

		oCK7GameScene m_oScene;
		oCCinematic m_oCine;
	};
} // namespace

TEST_F(K7DialogLineVoice, TheVoicePlaysInsideTheLineAndTheSubtitleShows)
{
	oCLine& line = Add("CINE_INTRO_WAKE_BRA", 0.5f);
	m_oCine.SetDuration(5.f);
	m_oCine.LoadBlocsData();
	ASSERT_TRUE(line.m_oVoiceEvent.IsResolved());
	EXPECT_FLOAT_EQ(line.m_oVoiceEvent.GetInformativeDuration(), 1.f) << "the recording's length";
	// Needs the load above, since the new duration comes from the resolved event. The recording's
	// 1 s becomes 1.1 s, so the line now runs from 0.5 to 1.6 s: a step to 1 s falls inside it and
	// the next, to 2 s, falls after it.
	_oCK7DialogLineCineBlocProcessCineOnTheFly(m_oCine);
	EXPECT_FLOAT_EQ(line.GetDuration(), 1.1f) << "retimed to its voice";
	// A HUD without a portrait of BRA: the description's is renamed away.
	if (oCUIWindow* designed = Hud("SUBTITLE_PERSO_BRA"))
		designed->SetIdentifier(oCTStrLiteral<char>("SUBTITLE_PERSO_BRA_AWAY"));
	m_oCine.GrabPlayer().Restart(false, 0.f, true);
	EXPECT_FALSE(Playing(line));
	m_oCine.GrabPlayer()._ForceUpdate(1.f);
	ASSERT_TRUE(line.IsEntered());
	EXPECT_TRUE(Playing(line)) << "started on entering";
	oCUIWindow* frame = Hud("SUBTITLE_FRAME");
	ASSERT_NE(frame, nullptr);
	EXPECT_TRUE(frame->IsVisible());
	oCUIWindow* text = Hud("SUBTITLE_TEXT");
	ASSERT_NE(text, nullptr);
	EXPECT_EQ(oTestStr(text->GetTitle()), "Gorvald, wake up. The tarn is rising.");
	oCUIWindow* portrait = Hud("SUBTITLE_PERSO_UNK");
	ASSERT_NE(portrait, nullptr);
	EXPECT_TRUE(portrait->IsVisible()) << "no portrait of BRA in the HUD: the unknown one";
	EXPECT_EQ(oTestStr(m_oScene.GrabHud().m_oDialog.m_sPortrait), "SUBTITLE_PERSO_UNK");

	// A window of the speaker's own is the portrait.
	oCUIWindow* own = m_oScene.GrabHud().GetRootWindow()->AddLayoutWindow();
	own->SetIdentifier(oCTStrLiteral<char>("SUBTITLE_PERSO_BRA"));
	// Hidden to begin with, so it can be visible later on only if the line has shown it.
	own->_SetVisible(false, true);
	m_oCine.GrabPlayer()._ForceUpdate(1.f);
	EXPECT_FALSE(line.IsEntered());
	EXPECT_FALSE(Playing(line)) << "stopped on exit";
	EXPECT_FALSE(frame->IsVisible());
	m_oCine.GrabPlayer().Restart(false, 0.f, true);
	m_oCine.GrabPlayer()._ForceUpdate(1.f);
	EXPECT_TRUE(own->IsVisible());
	EXPECT_FALSE(portrait->IsVisible());
	m_oCine.GrabPlayer().Stop();
	EXPECT_FALSE(Playing(line));

	// The subtitles option off: the frame shows, its text and portrait do not.
	ASSERT_NE(m_oScene.GetSettingsProfile(), nullptr);
	m_oScene.GetSettingsProfile()->m_bCinematicSubtitles = false;
	m_oCine.GrabPlayer().Restart(false, 0.f, true);
	m_oCine.GrabPlayer()._ForceUpdate(1.f);
	EXPECT_TRUE(frame->IsVisible());
	EXPECT_FALSE(text->IsVisible());
	EXPECT_FALSE(own->IsVisible());
	EXPECT_TRUE(Playing(line)) << "the voice plays all the same";
	m_oCine.GrabPlayer().Stop();
	m_oScene.GetSettingsProfile()->m_bCinematicSubtitles = true;
}

// The portrait's name is built from the speaker's tag: BRA, then 2 for this costume, then 1 for
// the alternate portrait, which gives BRA21. A name that has no window falls back on the unknown
// portrait.
TEST_F(K7DialogLineVoice, ThePortraitFollowsTheHerosCostume)
{
	oCLine& line = Add("CINE_INTRO_WAKE_BRA", 0.f);
	m_oCine.LoadBlocsData();
	m_oScene.GrabProgression().m_eBrannicCostume = oSK7PlayerCostume::Viking;
	struct oSCase
	{
		char const* m_szWhy;
		bool m_bAlternate, m_bWindow;
		char const* m_szPortrait;
	};
	oSCase const cases[] = {
		{"costume 2: BRA2, missing: the unknown portrait", false, false, "SUBTITLE_PERSO_UNK"},
		{"costume 2 and the alternate portrait: BRA21", true, true, "SUBTITLE_PERSO_BRA21"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		if (c.m_bWindow)
			m_oScene.GrabHud().GetRootWindow()->AddLayoutWindow()->SetIdentifier(oCTStr<char>(c.m_szPortrait));
		line.m_bAlternatePortrait = c.m_bAlternate;
		m_oCine.GrabPlayer().Restart(false, 0.f, true);
		EXPECT_EQ(oTestStr(m_oScene.GrabHud().m_oDialog.m_sPortrait), c.m_szPortrait);
		ASSERT_NE(Hud(c.m_szPortrait), nullptr);
		EXPECT_TRUE(Hud(c.m_szPortrait)->IsVisible());
		// The line has to exit here, so that the next Restart enters it again and picks the
		// portrait anew.
		m_oCine.GrabPlayer().Stop();
	}
}

// The lines are not retimed, so the first runs from 0 to 1 s and the second from 0.5 to 1.5 s. The
// steps stop at 0.1 s (first alone), 0.6 s (both) and 1.1 s (second alone).
TEST_F(K7DialogLineVoice, TheSameSpeakerGoingOnFromAnotherLineLeavesThePortrait)
{
	oCLine& first = Add("CINE_INTRO_WAKE_BRA", 0.f);
	oCLine& second = Add("CINE_GATE_HAIL_BRA", 0.5f);
	m_oCine.SetDuration(3.f);
	m_oCine.LoadBlocsData();
	m_oCine.GrabPlayer().Restart(false, 0.f, true);
	m_oCine.GrabPlayer()._ForceUpdate(0.1f);
	ASSERT_TRUE(first.IsEntered());
	oCUIWindow* portrait = Hud("SUBTITLE_PERSO_BRA");
	ASSERT_NE(portrait, nullptr);
	EXPECT_TRUE(portrait->IsVisible());
	// Taken down behind the HUD's back: the next line of BRA leaves it so.
	portrait->_SetVisible(false, true);
	m_oCine.GrabPlayer()._ForceUpdate(0.5f);
	ASSERT_TRUE(second.IsEntered());
	EXPECT_FALSE(portrait->IsVisible()) << "the portrait is left as it is";
	EXPECT_EQ(m_oScene.GrabHud().m_oDialog.GetOwner(oSK7HudDialogCall::Subtitle), &second);
	m_oCine.GrabPlayer()._ForceUpdate(0.5f);
	EXPECT_FALSE(first.IsEntered());
	EXPECT_TRUE(Hud("SUBTITLE_FRAME")->IsVisible()) << "the first line's late hide changes nothing";
	m_oCine.GrabPlayer().Stop();
}

TEST_F(K7DialogLineVoice, ASkipOverALineNeitherShowsNorPlaysIt)
{
	oCLine& line = Add("CINE_INTRO_REPLY_GOR", 1.f);
	m_oCine.SetDuration(5.f);
	m_oCine.LoadBlocsData();
	m_oCine.GrabPlayer().Restart(false, 0.f, true);
	// Counted after Restart and before the line's start at 1 s, so any call the skip caused would
	// change the number.
	unsigned const calls = m_oScene.GrabHud().m_oDialog.m_aCalls.GetLength();
	// The jump is only asked for here; the update that follows carries it out. It goes to 5 s, the
	// cinematic's end, so the player stops there too.
	m_oCine.GrabPlayer().FastForwardToTimeAsap(5.f);
	m_oCine.GrabPlayer()._ForceUpdate(0.1f);
	EXPECT_FALSE(m_oCine.GrabPlayer().IsPlaying());
	EXPECT_EQ(m_oScene.GrabHud().m_oDialog.m_aCalls.GetLength(), calls) << "never shown";
	EXPECT_FALSE(Playing(line));
	// Counts the instances of the whole event system, so a voice started and then dropped by the
	// line would still be noticed while it lives.
	EXPECT_EQ(m_oModule.GetEventSystem()->_GetInstanceCount(), 0) << "never played";

	// A skip inside the line exits it: hidden and silent.
	m_oCine.GrabPlayer().Restart(false, 0.f, true);
	// 1.2 s is inside the line, which runs from 1 to 2 s. This skip has something to end, unlike
	// the one above, and has to go through the line's normal exit.
	m_oCine.GrabPlayer()._ForceUpdate(1.2f);
	ASSERT_TRUE(Playing(line));
	m_oCine.GrabPlayer().FastForwardToTimeAsap(5.f);
	m_oCine.GrabPlayer()._ForceUpdate(0.1f);
	EXPECT_FALSE(line.IsEntered());
	EXPECT_FALSE(Playing(line));
	EXPECT_EQ(m_oScene.GrabHud().m_oDialog.GetOwner(oSK7HudDialogCall::Subtitle), nullptr);
}
