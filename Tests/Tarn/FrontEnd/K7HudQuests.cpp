// The HUD's quest panel, quest timer frame and quest hints over quests of a
// level (the quest fixture): objective lines from the template, the panel
// queue, the hint slots and their opacity; and the displayed objective
// component that puts its entity in the scene's list of hints.

#include "K7QuestFixture.h"
#include "K7HudTree.h"

#include "Basis/oGameReport.h"
#include "Engine/App/oWindowDescHolder.h"
#include "Support/TestSerialization.h"
#include "Support/TestReflection.h"
#include "Support/TestStrings.h"
#include "Tarn/FrontEnd/oK7BasicHudSettingsGo.h"
#include "Tarn/FrontEnd/oK7EntityCpntDisplayedObjective.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIPicture.h"

#include <cmath>
#include <functional>
#include <limits>

namespace
{
	// Gives the tests short access to the scene's HUD and builds spawners that carry hints. A hint
	// is known by its index in m_aHints, the order of the AddHint calls, and its component and HUD
	// record are looked up anew on each call because both can change during a test.
	class K7HudQuests : public K7QuestFixture
	{
	protected:
		oCK7BasicHud& Hud() { return m_oScene.GrabHud(); }
		// The HUD hands its settings out as const; the cast lets a test set display times in the
		// very object the HUD holds.
		oCK7BasicHudSettingsGo& HudSettings() { return const_cast<oCK7BasicHudSettingsGo&>(*Hud().GetSettings()); }
		oCUIWindow* Window(char const* id) { return Hud().GetHolder().FindChildWindowByIdentifierRec(oCTStr<char>(id)); }
		oSK7HudQuest const& Panel() { return Hud().GetQuestRecord(); }
		// A spawner whose entity carries a displayed objective.
		oCK7EntityCpntDisplayedObjectiveSettings& AddHint(char const* name, bool main, unsigned slot, oCVec3 const& at = oCVec3(0.f, 0.f, 0.f))
		{
			// Returned by reference at the end, so a test can still change the arrow, the level or
			// the picker between AddHint and AddLevel.
			auto* settings = oNew<oCK7EntityCpntDisplayedObjectiveSettings>();
			settings->SetName(oCTStrLiteral<char>("Hint"));
			settings->m_bMainQuest = main;
			settings->m_uSlot = slot;
			// The component starts with its entity, so the tests need no activation of their own
			// once the level is in.
			settings->SetActivateOnStart(true);
			m_aHints.push_back(&AddSpawner(name, {settings}, at));
			return *settings;
		}
		oCK7EntityCpntDisplayedObjective* HintCpnt(unsigned i) { return FindOn<oCK7EntityCpntDisplayedObjective>(*m_aHints[i]); }
		// Null means that the HUD made no hint for the component. That differs from a hint that
		// exists with its container hidden, so tests of visibility assert a non-null result first.
		// The pointer leads to an entry of the HUD's list; ask again after anything that may
		// rebuild it.
		oSK7HudHint const* HintOf(unsigned i)
		{
			for (oSK7HudHint const& hint : Hud().GetQuestHints())
				if (hint.m_pObjective == HintCpnt(i))
					return &hint;
			return nullptr;
		}
		// The quest started, then its objective (the designers' start component's work).
		static void Go(oCEntitySpawnerGo& quest, char const* objective)
		{
			Start(quest);
			oIEntityCpnt::SafeActivate(Objective(quest, objective));
		}
		// At the default step ten frames are one second, which is how the waits below are counted:
		// Frames(35) is 3.5 seconds.
		void Frames(unsigned n, float dt = 0.1f)
		{
			for (unsigned i = 0; i < n; ++i)
				Frame(dt);
		}
		std::vector<oCEntitySpawnerGo*> m_aHints;
	};
} // namespace

// --- the panel -----------------------------------------------------------------------------------

TEST_F(K7HudQuests, ThePanelShowsOneQuestsObjectiveLinesAndQueuesTheOthers)
{
	// The 5 is the objectives' target, the second number of "0/5".
	oCEntitySpawnerGo& main = AddQuest("Main", true, {"A", "B"}, 5);
	oCEntitySpawnerGo& side = AddQuest("Side", false, {"S"});
	QuestSettings(side).SetName(oCTStrLiteral<char>("Side"));
	AddLevel();
	ASSERT_TRUE(Controller(main) && Controller(side));
	ASSERT_NE(Panel().m_pPanel, nullptr);
	ASSERT_NE(Panel().m_pObjectiveDesc, nullptr) << "the template's description is found in the panel's";
	EXPECT_FALSE(Panel().m_pObjectiveTemplate->IsVisible()) << "the template itself never shows";
	// The two times are far apart so that the timer tells which one was applied: 15 while no other
	// quest waits, 3 as soon as one does.
	HudSettings().m_fQuestPanelDisplayTime = 15.f;
	HudSettings().m_fQuestPanelQueuedDisplayTime = 3.f;
	// The rows are steps of one story, each starting from the state the row before left, so they
	// can't be reordered or run alone. An assert that fails inside a lambda ends that row only,
	// and the later rows still run.
	oSQuestRow const rows[] = {
		{"a quest starting shows in the panel with its running objective, 0/5",
			[&] {
				Go(main, "A");
				EXPECT_EQ(Hud().GetShownQuest(), Controller(main));
				EXPECT_TRUE(Panel().m_pPanel->IsVisible());
				ASSERT_EQ(Panel().m_uUsed, 1u);
				oSK7HudObjective const& line = *Panel().m_apObjectives[0];
				EXPECT_TRUE(line.m_pWindow->IsVisible());
				EXPECT_EQ(oTestStr(line.m_pCounter->GetTitle()), "0/5");
				EXPECT_TRUE(line.m_pCounter->IsVisible()) << "a target of 5: the counter";
				EXPECT_FALSE(line.m_pEmptyCheckbox->IsVisible());
				EXPECT_TRUE(Panel().m_pMainIcon->IsVisible() && !Panel().m_pSecondaryIcon->IsVisible());
				EXPECT_TRUE(Panel().m_pTitleBg->IsVisible() && !Panel().m_pTitleBgSec->IsVisible());
				EXPECT_FLOAT_EQ(Hud().GetQuestPanelTimer(), 15.f);
			}},
		{"its own update while shown refreshes the line and restarts the timer",
			[&] {
				// Half a second passes first, so the timer has visibly dropped and the 15 found
				// after the update can only come from a restart.
				Frames(5);
				EXPECT_LT(Hud().GetQuestPanelTimer(), 15.f);
				Objective(main, "A")->AddOrRemoveToObjectiveCounter(2);
				EXPECT_EQ(oTestStr(Panel().m_apObjectives[0]->m_pCounter->GetTitle()), "2/5");
				EXPECT_FLOAT_EQ(Hud().GetQuestPanelTimer(), 15.f);
				EXPECT_TRUE(Hud().GetQuestQueue().IsEmpty()) << "not queued";
			}},
		{"the completed objective goes first, the running one under it, each a line of the template",
			[&] {
				// 2 + 3 reaches the target of 5. The completed flag is set in the objective's own
				// step, not by this call, so a frame must run before it is checked.
				Objective(main, "A")->AddOrRemoveToObjectiveCounter(3);
				Frame(); // completed in its step
				ASSERT_TRUE(Objective(main, "A")->m_bCompleted);
				oIEntityCpnt::SafeActivate(Objective(main, "B"));
				ASSERT_EQ(Panel().m_uUsed, 2u);
				oSK7HudObjective const& done = *Panel().m_apObjectives[0];
				oSK7HudObjective const& running = *Panel().m_apObjectives[1];
				EXPECT_TRUE(done.m_pCheck->IsVisible());
				EXPECT_FALSE(done.m_pCounter->IsVisible()) << "a completed count fades out";
				EXPECT_FALSE(running.m_pCheck->IsVisible());
				EXPECT_GT(running.m_pWindow->GetPosition().m_iY, done.m_pWindow->GetPosition().m_iY);
				// The expected height is the top of the last line plus its height plus the gap;
				// the running objective is the last line because completed ones are placed above.
				EXPECT_EQ(Panel().m_pPanel->GetHeight(), running.m_pWindow->GetPosition().m_iY + running.m_pWindow->GetHeight() + Panel().m_iGap)
					<< "the panel ends under its last line";
				EXPECT_EQ(Panel().m_pBg->GetSize(), Panel().m_pPanel->GetSize());
			}},
		{"two updates of another quest while the panel shows queue it once, at the queued time",
			[&] {
				Go(side, "S");
				// Adding 0 leaves the count at 0 but still tells the HUD of an update. It is the
				// second one for this quest after its start, and the queue must still hold the
				// quest once.
				Objective(side, "S")->AddOrRemoveToObjectiveCounter(0);
				EXPECT_EQ(Hud().GetShownQuest(), Controller(main));
				ASSERT_EQ(Hud().GetQuestQueue().GetLength(), 1u);
				EXPECT_EQ(Hud().GetQuestQueue()[0], Controller(side));
				// The same kind of update gave 15 seconds earlier; with Side waiting in the queue
				// it gives 3.
				Objective(main, "B")->AddOrRemoveToObjectiveCounter(1);
				EXPECT_FLOAT_EQ(Hud().GetQuestPanelTimer(), 3.f) << "others wait";
			}},
		{"the timer runs out: the panel fades, then the queued quest shows with its checkbox",
			[&] {
				// 3.5 seconds: 3 for the timer set in the row before, and the rest for the fade
				// and the change to the queued quest.
				Frames(35);
				EXPECT_EQ(Hud().GetShownQuest(), Controller(side));
				EXPECT_TRUE(Hud().GetQuestQueue().IsEmpty());
				// Main had two lines and Side needs one, so the count has to fall from 2 to 1.
				ASSERT_EQ(Panel().m_uUsed, 1u) << "the extra line is destroyed";
				EXPECT_TRUE(Panel().m_apObjectives[0]->m_pEmptyCheckbox->IsVisible()) << "a target of 1: the checkbox";
				EXPECT_FALSE(Panel().m_apObjectives[0]->m_pCounter->IsVisible());
				EXPECT_TRUE(Panel().m_pSecondaryIcon->IsVisible() && !Panel().m_pMainIcon->IsVisible());
				// The queue is empty again, so the 15 seconds apply. Part of them has already run
				// within the 35 frames, which is why the check is a lower bound and not an exact
				// value.
				EXPECT_GT(Hud().GetQuestPanelTimer(), 3.f) << "the last one shows the longer time";
			}},
		{"a quest that leaves the scene is forgotten by the panel and its queue",
			[&] {
				m_oScene.RemoveLevel(m_oLevel);
				// Keeps the fixture's flag in step with the removal done by hand just before.
				m_bLevelAdded = false;
				// The panel and the queue refer to controllers by pointer, so they have to let go
				// of them when the level leaves.
				EXPECT_EQ(Hud().GetShownQuest(), nullptr);
				EXPECT_TRUE(Hud().GetQuestQueue().IsEmpty());
			}},
	};
	for (oSQuestRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		row.m_oCase();
	}
}

// Each objective line is laid out against the panel as designed, not against
// the height the lines above it grew the panel to: every line of a panel,
// its checkbox, counter and background, has the template's size, and the
// panel as first built is the panel a resize to another size and back lays
// out again.
TEST_F(K7HudQuests, EveryObjectiveLineIsBuiltAtTheDesignedSizeAsARelayoutLaysItOut)
{
	oCEntitySpawnerGo& main = AddQuest("Main", true, {"A", "B", "C"});
	AddLevel();
	ASSERT_TRUE(Controller(main));
	ASSERT_NE(Panel().m_pObjectiveDesc, nullptr);
	// Long enough for the panel to stay up through both cases; a fade in between would disturb the
	// comparison of the trees.
	HudSettings().m_fQuestPanelDisplayTime = 600.f;
	oC2dElementDesc const& line = *Panel().m_pObjectiveDesc;
	oC2dElementDesc const* checkbox = line.FindChildRec(oCTStrLiteral<char>("OBJECTIVE_EMPTY_CHECKBOX"));
	oC2dElementDesc const* counter = line.FindChildRec(oCTStrLiteral<char>("OBJECTIVE_COUNTER_FRAME"));
	ASSERT_TRUE(checkbox && counter);
	// The panel's windows written out as one text, so that a single comparison covers the whole
	// tree instead of one window at a time.
	auto const tree = [&] {
		std::string out;
		oDumpHudTree(*Panel().m_pPanel, "", out);
		return out;
	};
	struct oSCase
	{
		char const* m_szWhy;
		char const* m_szObjective; // started now
		unsigned m_uLines;
	};
	// The cases build on each other: A is started before the loop, B makes two lines, and C then
	// makes three.
	oSCase const cases[] = {
		{"two lines: the second built in the panel the first grew", "B", 2u},
		{"three lines: the third built in a panel grown by two", "C", 3u},
	};
	Go(main, "A");
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oIEntityCpnt::SafeActivate(Objective(main, c.m_szObjective));
		Frames(10); // the fades at their end
		ASSERT_EQ(Panel().m_uUsed, c.m_uLines);
		// The template against the panel at its designed height (the
		// template's own in it), and each part against its designed parent.
		oCIntRect const reference = Hud().GetLaidOutRect();
		// Works out the rectangle a part has by design, climbing from its description through the
		// parents until it meets the line's own, whose parent is the panel with room for one line.
		// It calls itself, hence a std::function and not auto. Only descriptions inside the line
		// may be passed, since the climb stops nowhere else.
		std::function<oCIntRect(oC2dElementDesc const&)> const designed = [&](oC2dElementDesc const& desc) {
			oCIntRect const parent = &desc == &line ? oCIntRect(0, 0, Panel().m_iPanelWidth, Panel().m_iBaseHeight + Panel().m_iTemplateHeight)
													: designed(*desc.GetParent());
			oCIntRect out;
			desc.ComputeLocalRect(reference, parent, out);
			return out;
		};
		oCIntRect const designedLine = designed(line), designedBox = designed(*checkbox), designedCounter = designed(*counter);
		// Without this, a checkbox designed with no height could match a window with no height,
		// and the size check would prove nothing.
		ASSERT_GT(designedBox.m_i2Size.m_iY, 0);
		// Heights are compared among the lines, with the first as the measure; the widths, the
		// checkbox and the counter frame are held against the template.
		int32_t const height = Panel().m_apObjectives[0]->m_pWindow->GetHeight();
		for (unsigned i = 0; i < c.m_uLines; ++i)
		{
			SCOPED_TRACE("line " + std::to_string(i));
			oSK7HudObjective const& slot = *Panel().m_apObjectives[i];
			EXPECT_EQ(slot.m_pWindow->GetHeight(), height) << "every line as high as the first";
			EXPECT_EQ(slot.m_pWindow->GetWidth(), designedLine.m_i2Size.m_iX);
			EXPECT_EQ(slot.m_pEmptyCheckbox->GetSize(), designedBox.m_i2Size);
			EXPECT_EQ(slot.m_pCounterFrame->GetSize(), designedCounter.m_i2Size);
			EXPECT_EQ(slot.m_pBg->GetSize(), slot.m_pWindow->GetSize());
		}
		std::string const built = tree();
		// The first two sizes keep the 16:9 shape of 1280 x 720 and change only the scale; 960 x
		// 720 is 4:3, so the shape changes too.
		for (oCInt2 const size : {oCInt2(640, 360), oCInt2(1920, 1080), oCInt2(960, 720)})
		{
			SCOPED_TRACE(std::to_string(size.m_iX) + " x " + std::to_string(size.m_iY) + " and back");
			m_pDesktop->SetSize(size.m_iX, size.m_iY, true);
			Frame();
			// Shows that the resize really laid the panel out again. If nothing had moved, the
			// equality after the way back would hold without testing anything.
			EXPECT_NE(tree(), built) << "the size lays the panel out differently";
			// Back to the size the panel was built at, so the text must match the one taken before
			// the loop.
			m_pDesktop->SetSize(1280, 720, true);
			Frame();
			EXPECT_EQ(tree(), built);
		}
	}
}

TEST_F(K7HudQuests, ShowQuestPanelTakesARunningSecondaryQuestFirstAndTheTimerFrameFollowsThePanel)
{
	oCEntitySpawnerGo& main = AddQuest("Main", true, {"A"});
	oCEntitySpawnerGo& side = AddQuest("Side", false, {"S"});
	QuestSettings(side).SetName(oCTStrLiteral<char>("Side"));
	AddLevel();
	Go(main, "A");
	// Twenty seconds, enough for the panel to run out and fade. It has to be gone first, because a
	// visible panel would keep the timer frame hidden in the cases below.
	Frames(200);
	ASSERT_FALSE(Panel().m_pPanel->IsVisible()) << "faded after its time";
	// The timer frame shows only while the panel is hidden.
	struct oSCase
	{
		char const* m_szWhy;
		float m_fSeconds;
		char const* m_szText;
		bool m_bFrame;
	};
	// The fraction is cut, not rounded: 65.9 becomes 65 seconds, one minute and 5, so "01:05" and
	// not "01:06". At 0 the text is still written as "00:00" and only the frame goes away.
	oSCase const cases[] = {
		{"65.9 s are one minute five", 65.9f, "01:05", true},
		{"ten minutes lose the leading zero", 600.f, "10:00", true},
		{"0 hides the frame", 0.f, "00:00", false},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		Hud().UpdateQuestTimer(c.m_fSeconds);
		// The time goes to two labels, the one in the separate frame and the one inside the panel,
		// whichever of them is on view.
		EXPECT_EQ(oTestStr(Panel().m_pTimerFrameLabel->GetTitle()), c.m_szText);
		EXPECT_EQ(oTestStr(Panel().m_pTimerLabel->GetTitle()), c.m_szText);
		EXPECT_EQ(Panel().m_pTimerFrame->IsVisible(), c.m_bFrame);
	}
	// Forgotten, then asked for: a secondary quest running goes first.
	m_oScene.GrabHud().Reset();
	Go(side, "S");
	// Starting Side has already put it in the panel. This second reset clears that, so the quest
	// shown next is the one ShowQuestPanel picks.
	m_oScene.GrabHud().Reset();
	// The reset touches the HUD only: the quest context still has Side running, and that is what
	// the choice rests on.
	ASSERT_EQ(Quests().m_pCurrentSecondaryQuest, Controller(side));
	Hud().ShowQuestPanel();
	EXPECT_EQ(Hud().GetShownQuest(), Controller(side));
	Hud().UpdateQuestTimer(30.f);
	EXPECT_FALSE(Panel().m_pTimerFrame->IsVisible()) << "the panel shows its own timer";
	// A completed secondary quest gives the panel to the main one.
	Objective(side, "S")->AddOrRemoveToObjectiveCounter(1);
	// The count of 1 meets the target of 1, but the objective and then its quest are completed
	// only when a frame runs.
	Frame();
	ASSERT_TRUE(Controller(side)->m_bCompleted);
	// Lets the panel finish with Side's last update, so that Main is shown because it was asked
	// for and not because it was queued.
	Frames(200);
	Hud().ShowQuestPanel();
	EXPECT_EQ(Hud().GetShownQuest(), Controller(main));
	EXPECT_TRUE(Panel().m_pPanel->IsVisible());
}

TEST_F(K7HudQuests, AQuestWithoutObjectivesShowsNothing)
{
	oCEntitySpawnerGo& empty = AddQuest("Empty", true, {});
	AddLevel();
	ASSERT_NE(Controller(empty), nullptr);
	// As the context would tell of it, had it started.
	Quests().m_oOnQuestStart.Call(*Controller(empty));
	// The second way into the panel, a direct request after the start event above. With no
	// objective line to show, neither may make the quest the shown one.
	Hud().ShowQuestPanel();
	EXPECT_EQ(Hud().GetShownQuest(), nullptr);
	EXPECT_FALSE(Panel().m_pPanel->IsVisible());
}

TEST_F(K7HudQuests, AnAvailableQuestIsAnnouncedOnceTheRootShows)
{
	oCEntitySpawnerGo& side = AddQuest("Side", false, {"S"});
	QuestSettings(side).SetName(oCTStrLiteral<char>("Side"));
	AddLevel();
	oCUIWindow* popup = Window("POPUP_QUEST_MESSAGE");
	ASSERT_NE(popup, nullptr);
	// Both messages carry Side's controller, which ties them to the quest and matters when its
	// level leaves at the end.
	Hud().AddQuestMessage(oCTString<char>("First"), Controller(side));
	Hud().AddQuestMessage(oCTString<char>("Second"), Controller(side));
	// Hidden before the first frame runs, so neither message can be taken from the queue early.
	Hud().SetRootVisible(false, true);
	Frames(3);
	EXPECT_EQ(Hud().GetQuestMessages().GetLength(), 2u) << "nothing while the root is hidden";
	Hud().SetRootVisible(true, true);
	// One frame takes one message: "First" goes to the popup and "Second" stays, so the queue
	// falls from 2 to 1.
	Frame(0.1f);
	EXPECT_TRUE(popup->IsVisible());
	EXPECT_EQ(Hud().GetQuestMessages().GetLength(), 1u);
	// Still the full 5 although the frame lasted 0.1: the timer is set in the frame that takes the
	// message and starts to run down in the next.
	EXPECT_FLOAT_EQ(Hud().GetQuestMessageTimer(), 5.f);
	// The cast is unchecked and relies on the template's "LABEL" being an oCUILabel.
	oCUILabel* label = static_cast<oCUILabel*>(popup->FindChildByIdentifierRec(oCTStrLiteral<char>("LABEL")));
	EXPECT_EQ(oTestStr(label->GetTitle()), "First");
	// The label's left offset serves as the margin on both sides: a label at 20 that is 200 wide
	// would give a popup of 240.
	EXPECT_EQ(popup->GetWidth(), 2 * label->GetPosition().m_iX + label->GetWidth()) << "sized around its text";
	// A secondary quest leaving takes its waiting messages with it.
	m_oScene.RemoveLevel(m_oLevel);
	m_bLevelAdded = false;
	// "Second" was still waiting, so this checks that a message is dropped with its quest and not
	// merely shown and used up.
	EXPECT_TRUE(Hud().GetQuestMessages().IsEmpty());
}

// --- hints ---------------------------------------------------------------------------------------

TEST_F(K7HudQuests, HintSlotsHeightsAndOpacity)
{
	oCEntitySpawnerGo& side = AddQuest("Side", false, {"S"});
	QuestSettings(side).SetName(oCTStrLiteral<char>("Side"));
	// The three hints ask for the same slot 3. Uniqueness is counted within a kind, so the two
	// main ones compete while the secondary one keeps its place beside them.
	AddHint("First", true, 3, oCVec3(0.f, 0.f, 5.f));
	AddHint("Second", true, 3, oCVec3(1.f, 0.f, 5.f));
	oCK7EntityCpntDisplayedObjectiveSettings& secondary = AddHint("Secondary", false, 3, oCVec3(2.f, 0.f, 5.f));
	secondary.m_bScreenEdgeArrow = false;
	// The picker has to name the quest before the level is added; the component's controller is
	// then found through it.
	secondary.m_oQuestPicker.SetQuestId(Id("Side"));
	AddLevel();
	ASSERT_TRUE(HintCpnt(0) && HintCpnt(1) && HintCpnt(2));
	// The scene lists all three, even the one that gets no hint: the contest for a slot is settled
	// by the HUD and not by the list.
	EXPECT_EQ(m_oScene.GetObjectives().GetLength(), 3u);
	EXPECT_EQ(HintCpnt(2)->GetQuestController(), Controller(side));
	// These rows also follow on from one another: the second removes the hint that the first found
	// in the slot.
	oSQuestRow const rows[] = {
		{"two main hints in one unique slot: only the first in the list; a secondary hint of that slot is of the other kind",
			[&] {
				EXPECT_NE(HintOf(0), nullptr);
				EXPECT_EQ(HintOf(1), nullptr);
				ASSERT_NE(HintOf(2), nullptr);
				// Index 0 is the window for a main quest and index 1 the one for a secondary
				// quest; exactly one of them may show.
				EXPECT_TRUE(HintOf(0)->m_apQuestKinds[0]->IsVisible() && !HintOf(0)->m_apQuestKinds[1]->IsVisible());
				EXPECT_TRUE(HintOf(2)->m_apQuestKinds[1]->IsVisible() && !HintOf(2)->m_apQuestKinds[0]->IsVisible());
			}},
		{"the first removed, the second gets its hint at the next rebuild",
			[&] {
				// No frame is run before the checks, so the list of hints is rebuilt by the
				// deactivation itself.
				oIEntityCpnt::SafeDeactivate(HintCpnt(0));
				EXPECT_EQ(HintOf(0), nullptr);
				EXPECT_NE(HintOf(1), nullptr);
				EXPECT_EQ(Hud().GetQuestHints().GetLength(), 2u);
			}},
		{"a completed secondary quest's hint is made at 0.05, shown at 0.5 from the next frame",
			[&] {
				Go(side, "S");
				Objective(side, "S")->AddOrRemoveToObjectiveCounter(1);
				Frame();
				ASSERT_TRUE(Controller(side)->m_bCompleted);
				// The hint made earlier dates from before the quest was completed. Switching the
				// component off and on makes a new one, whose first opacity can be read before a
				// frame changes it.
				oIEntityCpnt::SafeDeactivate(HintCpnt(2));
				oIEntityCpnt::SafeActivate(HintCpnt(2));
				ASSERT_NE(HintOf(2), nullptr);
				EXPECT_FLOAT_EQ(HintOf(2)->m_pContainer->GetAlphaWhenVisible(), 0.05f);
				// A single frame takes the opacity from 0.05 to the 0.5 of a completed quest, with
				// no steps in between to wait for.
				Frame(0.1f);
				EXPECT_FLOAT_EQ(HintOf(2)->m_pContainer->GetAlphaWhenVisible(), 0.5f);
			}},
	};
	for (oSQuestRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		row.m_oCase();
	}
}

TEST_F(K7HudQuests, ASecondaryQuestRunningHidesMainHintsAndSecondaryOnesWithoutTheEdgeArrow)
{
	oCEntitySpawnerGo& side = AddQuest("Side", false, {"S"});
	QuestSettings(side).SetName(oCTStrLiteral<char>("Side"));
	// The hints share one place and have slots of their own, so neither position nor a contest for
	// a slot can explain why one is hidden and another is not.
	AddHint("Main", true, 0, oCVec3(0.f, 0.f, 5.f));
	AddHint("Edge", false, 1, oCVec3(0.f, 0.f, 5.f));
	AddHint("Floating", false, 2, oCVec3(0.f, 0.f, 5.f)).m_bScreenEdgeArrow = false;
	AddLevel();
	Go(side, "S");
	ASSERT_EQ(Quests().m_pCurrentSecondaryQuest, Controller(side));
	// One second for the opacities to settle before visibility is read.
	Frames(10);
	// All three hints must exist, so that a false below means hidden and not absent.
	ASSERT_TRUE(HintOf(0) && HintOf(1) && HintOf(2));
	EXPECT_FALSE(HintOf(0)->m_pContainer->IsVisible()) << "a main hint";
	EXPECT_TRUE(HintOf(1)->m_pContainer->IsVisible()) << "a secondary hint with the edge arrow stays";
	EXPECT_FALSE(HintOf(2)->m_pContainer->IsVisible()) << "without the arrow";
}

TEST(K7HudQuestHints, TheHeightOverTheTarget)
{
	struct oSCase
	{
		char const* m_szWhy;
		bool m_bMain, m_bArrow;
		float m_fHeight, m_fExpected;
	};
	// A height of 0 counts as not set and leaves the choice to the kind and the arrow. The first
	// and last rows differ only in the height: 0 gives the 2.5 default, 1.25 is used as it is.
	oSCase const cases[] = {
		{"a secondary hint without arrow or height floats 2.5 over its target", false, false, 0.f, 2.5f},
		{"with the arrow it sits on the target", false, true, 0.f, 0.f},
		{"a main hint sits on the target", true, false, 0.f, 0.f},
		{"a height of its own wins", false, false, 1.25f, 1.25f},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCK7EntityCpntDisplayedObjectiveSettings settings;
		settings.m_bMainQuest = c.m_bMain;
		settings.m_bScreenEdgeArrow = c.m_bArrow;
		settings.m_fHintHeight = c.m_fHeight;
		EXPECT_FLOAT_EQ(oCK7BasicHud::ComputeHintHeight(settings), c.m_fExpected);
	}
}

TEST_F(K7HudQuests, ATargetAtNoRealPlaceOrASlotPastTheTablesShowsNoStrayHint)
{
	// The three slots are 0, 12 and 9. The last two meet in slot 9 once 12 is limited to the
	// tables, and "Far slot" was added first.
	AddHint("Nowhere", true, 0);
	AddHint("Far slot", true, 12);
	AddHint("Last slot", true, 9);
	AddLevel();
	float const nan = std::numeric_limits<float>::quiet_NaN();
	// NaN compares false with everything, so a plain range test on the projected place could let
	// it through; the hint has to be hidden explicitly.
	m_aHints[0]->GetEntity()->Teleport(oCVec3(nan, 0.f, nan), oCQuaternion::Identity);
	Frames(3);
	ASSERT_NE(HintOf(0), nullptr);
	EXPECT_FALSE(HintOf(0)->m_pContainer->IsVisible()) << "NaN: hidden, no crash";
	// Slot 12 is slot 9 of the tables: the first of the two wins it.
	EXPECT_NE(HintOf(1), nullptr);
	EXPECT_EQ(HintOf(2), nullptr);
	oCGameReport report;
	// Drawing copes with slot 12 silently, so the check made before the game starts is where the
	// wrong setting comes to light. It is called directly here, with a report of its own.
	HintCpnt(1)->Settings().GameCheck(oSGameCheck::PreStart, report, m_aHints[1]->GetEntitySettings());
	EXPECT_TRUE(report.HasEntries(oSGameReportLevel::Error)) << "the slot is reported";
}

// --- the component -------------------------------------------------------------------------------

TEST_F(K7HudQuests, TheComponentRegistersOnlyWhenEnabledAndItsLevelIsIn)
{
	// The reference names a level that is not in the scene, which alone must keep the component
	// from registering.
	oCK7EntityCpntDisplayedObjectiveSettings& elsewhere = AddHint("Elsewhere", true, 0);
	elsewhere.m_rLevel = oCTResourceRef<oCGameStream>(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Nowhere/Missing.level.ot"));
	AddHint("Disabled", true, 1).m_bDisabled = true;
	// No quest has this id, so the picker finds nothing. The hint is shown all the same and its
	// controller stays null, which callers of GetQuestController must allow for.
	AddHint("Plain", true, 2).m_oQuestPicker.SetQuestId(Id("NoSuchQuest"));
	AddLevel();
	struct oSCase
	{
		char const* m_szWhy;
		unsigned m_uHint;
		bool m_bListed;
	};
	oSCase const cases[] = {
		{"its level not streamed in: nothing registered", 0, false},
		{"disabled: nothing registered", 1, false},
		{"a picker that resolves no quest: still shown", 2, true},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		ASSERT_NE(HintCpnt(c.m_uHint), nullptr);
		// The scene's list, the component's own flag and the HUD's hint are three views of one
		// fact and must agree in each case.
		EXPECT_EQ(m_oScene.GetObjectives().Find(HintCpnt(c.m_uHint)), c.m_bListed);
		EXPECT_EQ(HintCpnt(c.m_uHint)->IsRegistered(), c.m_bListed);
		EXPECT_EQ(HintOf(c.m_uHint) != nullptr, c.m_bListed);
	}
	EXPECT_EQ(HintCpnt(2)->GetQuestController(), nullptr);
	// Deactivating the unregistered one leaves the list as it is.
	oIEntityCpnt::SafeDeactivate(HintCpnt(0));
	// The one left is "Plain". Removing a component that was not listed must not take out
	// another's entry.
	EXPECT_EQ(m_oScene.GetObjectives().GetLength(), 1u);
	// Registered once, a deactivation takes it out.
	oIEntityCpnt::SafeDeactivate(HintCpnt(2));
	EXPECT_TRUE(m_oScene.GetObjectives().IsEmpty());
	// The HUD follows the list at once, with no frame in between.
	EXPECT_TRUE(Hud().GetQuestHints().IsEmpty());
}

TEST(K7DisplayedObjectiveForms, StoredFormsAndOlderMinors)
{
	// The id and the version pair 1, 8 appear in stored streams in the form [296641996](1.4), as
	// in the text below, so changing them affects what older streams load as.
	oExpectClassRegistration({"oCK7EntityCpntDisplayedObjectiveSettings", 296641996, "oIEntityCpntSettings", 1, 8, false});
	oExpectClassRegistration({"oCK7EntityCpntDisplayedObjective", 296641997, "oIEntityCpnt", 1, 0, false});
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCK7EntityCpntDisplayedObjectiveSettings>::MetaClass()->GetLabel()), "Tarn Objective Displayed");
	oCK7EntityCpntDisplayedObjectiveSettings written;
	written.m_bHideOnScreen = true;
	written.m_rLevel = oCTResourceRef<oCGameStream>(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Road/Road.level.ot"));
	written.m_bDisabled = true;
	written.m_bMainQuest = false;
	// The arrow, uniqueness, height, slot and picker are given values other than their defaults,
	// so a field that was not stored or not read back would show.
	written.m_bScreenEdgeArrow = false;
	written.m_bUniqueInSlot = false;
	written.m_fHintHeight = 1.5f;
	written.m_uSlot = 7;
	written.m_oQuestPicker.SetQuestId(oCHashId(oCTStrLiteral<char>("Side")));
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		// A new object for each form, so that the binary pass can't succeed on values left by the
		// text pass.
		oCK7EntityCpntDisplayedObjectiveSettings read;
		ASSERT_TRUE(oTestLoadObject(read, oTestSaveObject(written, binary), binary));
		EXPECT_TRUE(read.m_bHideOnScreen);
		EXPECT_FALSE(read.m_rLevel.IsEmpty());
		EXPECT_TRUE(read.m_bDisabled);
		EXPECT_FALSE(read.m_bMainQuest);
		EXPECT_FALSE(read.m_bScreenEdgeArrow);
		EXPECT_FALSE(read.m_bUniqueInSlot);
		EXPECT_FLOAT_EQ(read.m_fHintHeight, 1.5f);
		EXPECT_EQ(read.m_uSlot, 7u);
		EXPECT_EQ(read.m_oQuestPicker.GetQuestId().GetId(), written.m_oQuestPicker.GetQuestId().GetId());
	}
	// Stored at 1.4: hide on screen, level, disabled and main quest after
	// the base; the arrow, uniqueness, height, slot and picker keep their defaults.
	std::string const v14 = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=4\n*Class0=oISerializable[1941868](1.0)\n"
							"*Class1=oIEntityCpntSettings[207651625](1.6)<[1941868]\n"
							"*Class2=oCEntityCpntPicker[228062177](1.0)<[1941868]\n"
							"*Class3=oCK7EntityCpntDisplayedObjectiveSettings[296641996](1.4)<[207651625]\n*Objects=0\nObject=C3\n{\n"
							"s|(null)=\nb|m_bEnabled=1\nb|m_bActivateOnStart=0\nb|m_bAutoDeactivate=0\nb|m_bSavable=0\nb|m_bEditorDisplay=1\n"
							"s|m_sGroup=\nm_oActivationTarget=C2\n{\ns|(null)=\ns|(null)=\n}\nm_oDeactivationTarget=C2\n{\ns|(null)=\ns|(null)=\n}\n"
							"m_oFollower=C2\n{\ns|(null)=\ns|(null)=\n}\nf|(null)=0\nf|(null)=0\nf|(null)=0\nf|(null)=1\n"
							"b|(null)=1\ns|(null)=Levels\ns|(null)=Road\\\\Road.level.ot\nb|(null)=1\nb|(null)=0\n}\n";
	oCK7EntityCpntDisplayedObjectiveSettings old;
	// Set away from the defaults (true, true, 0 and 0) before loading, so that a loader which
	// reset the missing fields would be caught.
	old.m_bScreenEdgeArrow = old.m_bUniqueInSlot = false;
	old.m_fHintHeight = 3.f;
	old.m_uSlot = 4;
	ASSERT_TRUE(oTestLoadObject(old, v14, false));
	// These come from the end of the text, in its order: 1 for hide on screen, the level's two
	// strings, 1 for disabled and 0 for main quest.
	EXPECT_TRUE(old.m_bHideOnScreen);
	EXPECT_FALSE(old.m_rLevel.IsEmpty());
	EXPECT_TRUE(old.m_bDisabled);
	EXPECT_FALSE(old.m_bMainQuest);
	// Not stored before 1.5 to 1.8: what the settings held stays (a fresh
	// object holds the defaults).
	EXPECT_FALSE(old.m_bScreenEdgeArrow);
	EXPECT_FLOAT_EQ(old.m_fHintHeight, 3.f);
	EXPECT_EQ(old.m_uSlot, 4u);
	// The same text into an untouched object: 0 for the height and the slot here, against 3 and 4
	// above, shows that the values come from the object and not from the loader.
	oCK7EntityCpntDisplayedObjectiveSettings fresh;
	ASSERT_TRUE(oTestLoadObject(fresh, v14, false));
	EXPECT_TRUE(fresh.m_bScreenEdgeArrow);
	EXPECT_TRUE(fresh.m_bUniqueInSlot);
	EXPECT_EQ(fresh.m_fHintHeight, 0.f);
	EXPECT_EQ(fresh.m_uSlot, 0u);
	EXPECT_TRUE(fresh.m_oQuestPicker.GetQuestId().IsEmpty());
	// Cut inside the fields: refused.
	EXPECT_FALSE(oTestLoadObject(fresh, oTestReplaced(v14, "b|(null)=1\nb|(null)=0\n}", "}"), false));
}
