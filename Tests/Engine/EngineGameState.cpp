/*
 * Drives a game's stack of states and compares the hooks each state receives, in order, with an
 * expected list. The test state writes a line such as "A enter" into a shared trace from its hooks
 * and its destructor, and TakeTrace hands the lines over and empties the trace, so a check sees
 * only what happened since the last one. States go in by a direct push or by a request that waits
 * for the game's Update, and the stack destroys them, so the tests never delete one. The cursor
 * mode belongs to the platform and outlives a test, so the fixture saves it and puts it back.
 */
#include "EngineTestGame.h"
#include "EngineTestSupport.h"

#include "Engine/oGameStateInputKeyAction.h"
#include "Input/oInputModule.h"
#include "Kernel/oPlatform.h"
#include "Ui/oUIWindow.h"
#include "Ui/oUIWindowMgr.h"

#include <algorithm>

// A state that traces its hooks under its name and does what it is told.
class oCStackTestGs : public oIGameState
{
	oREFLECTED_VIRTUAL_CLASS(oCStackTestGs, oIGameState, 0x7E570020)

		public : ~oCStackTestGs() override
	{
		_Trace("destroyed");
	}
	void OnEnter(oSTime const& time) override
	{
		// Traced before the base runs, so this line comes ahead of whatever entering sets off.
		_Trace("enter");
		oIGameState::OnEnter(time);
		// The request is made while the push is still running, which is the case
		// PopInsideOnEnterNeverGainsFocus needs.
		if (m_bPopInEnter)
			AskPopThisStateRec();
	}
	void OnExit(oSTime const& time) override
	{
		// The base goes first here, because the trace then tells whether it has taken the key
		// action out. The expected lists hold a plain "B exit", so an action left in would fail
		// them.
		oIGameState::OnExit(time);
		_Trace(m_oBack.IsAddedToModule() ? "exit (keys still in)" : "exit");
	}
	void OnGainFocus(oSTime const& time) override
	{
		_Trace("gain");
		oIGameState::OnGainFocus(time);
	}
	void OnLooseFocus(oSTime const& time) override
	{
		_Trace("lose");
		oIGameState::OnLooseFocus(time);
	}
	void PreUpdate(oSTime const&) override { _Trace("pre"); }
	void PostUpdate(oSTime const&) override { _Trace("post"); }
	void OnGameStopping() override { _Trace("stopping"); }

	std::string m_sName = "?";
	bool m_bPopInEnter = false;
	oCGameStateInputKeyAction m_oBack{*this, oSInputKey::Escape, oSInputKeyModifier::None};

private:
	void _Trace(char const* what) { oTestEngineTraceAdd(m_sName + " " + what); }
};

oREGISTER_CLASS(oCStackTestGs) void oCStackTestGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	class EngineGameStateTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The trace is shared by all tests, so lines of an earlier one must go first.
			oTestEngineTrace().clear();
			m_eSavedCursor = oPlatform::GetCursorVisibilityMode();
		}
		void TearDown() override
		{
			m_oGame.ExitGame(m_oTime);
			m_oEngine.SetUIWindowMgr(nullptr);
			oPlatform::SetCursorVisibilityMode(m_eSavedCursor);
		}

		// The state is created through its meta class and belongs to nobody until it is pushed or
		// asked for as a child.
		oCStackTestGs& Make(char const* name)
		{
			oCStackTestGs* state = oCTRegisterClass<oCStackTestGs>::MetaClass()->CreateObjectPtrT<oCStackTestGs>();
			state->m_sName = name;
			return *state;
		}
		std::vector<std::string> TakeTrace()
		{
			std::vector<std::string> trace;
			// Swapping with an empty vector takes the lines and clears the shared trace in one go.
			trace.swap(oTestEngineTrace());
			return trace;
		}
		oCGameStateStack& Stack() { return m_oGame.GetStateStack(); }

		oCTestEngine m_oEngine;
		oCInputModule m_oInput;
		oCEngineTestHandedInGame m_oGame;
		oSTime m_oTime;
		oPlatform::oCursorVisibilityMode::EType m_eSavedCursor = oPlatform::oCursorVisibilityMode::Normal;
	};
}

TEST_F(EngineGameStateTest, PushUpdateAndPopOrder)
{
	ASSERT_TRUE(Stack().Push(m_oTime, Make("A")));
	oCStackTestGs& b = Make("B");
	ASSERT_TRUE(Stack().GetTop()->PushChildState(b));
	EXPECT_TRUE(b.m_oBack.IsAddedToModule()) << "entering adds the state's own key actions";
	// The covered state loses the focus before the new one is entered, and the new one gains it
	// only after entering.
	EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"A enter", "A gain", "A lose", "B enter", "B gain"}));
	EXPECT_TRUE(m_oGame.Update(m_oTime));
	// The first hooks run from the bottom of the stack up, the second ones from the top back down.
	EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"A pre", "B pre", "B post", "A post"}));
	// Only notes the request; the state stays on the stack until the next Update.
	b.AskPopThisStateRec();
	EXPECT_TRUE(m_oGame.Update(m_oTime));
	EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"A pre", "B lose", "B exit", "B destroyed", "A gain", "A post"}))
		<< "the child is popped by its parent's update and not updated";
	m_oGame.Stopping();
	EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"A stopping"}));
	Stack().GetTop()->AskPopThisStateRec();
	EXPECT_FALSE(m_oGame.Update(m_oTime)) << "an empty stack ends the game";
	EXPECT_TRUE(Stack().IsEmpty());
}

TEST_F(EngineGameStateTest, PopInsideOnEnterNeverGainsFocus)
{
	Stack().Push(m_oTime, Make("A"));
	oCStackTestGs& b = Make("B");
	b.m_bPopInEnter = true;
	// Drops the lines of the setup, so the list below starts with the push of B.
	TakeTrace();
	Stack().Push(m_oTime, b);
	EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"A lose", "B enter", "B exit", "B destroyed", "A gain"}));
	EXPECT_EQ(Stack().GetCount(), 1u);
}

TEST_F(EngineGameStateTest, APopBelowTheTopWaitsForFocusOrAModalWindow)
{
	oIGameState& a = Make("A");
	Stack().Push(m_oTime, a);
	// A request needs its state to be able to act. Covered by B, A has no focus, so the Update
	// below leaves both states in place.
	a.AskPopThisStateRec(); // asked while on top, then covered
	a.PushChildState(Make("B"));
	TakeTrace();
	m_oGame.Update(m_oTime);
	EXPECT_EQ(Stack().GetCount(), 2u) << "A cannot act without focus";

	oCUIWindowMgr ui;
	m_oEngine.SetUIWindowMgr(&ui);
	oCTestRenderWindow& window = m_oEngine.AddTestWindow(100, 100);
	oCUIDesktop* desktop = ui._AddDesktop(&window, oCTStrLiteral<char>("test"));
	oCUIWindow* modal = oNew<oCUIWindow>();
	ui._ShowModalWindow(*modal, false, false, desktop);
	// The argument decides whether a modal window counts as focus: with true A may act although B
	// covers it, with false it may not.
	ASSERT_TRUE(a.HasFocus(true));
	EXPECT_FALSE(a.HasFocus(false));
	TakeTrace();
	m_oGame.Update(m_oTime);
	// A's request takes B off the stack and stays open, which is why A itself goes in the Update
	// after the window is hidden.
	EXPECT_EQ(Stack().GetCount(), 1u);
	EXPECT_EQ(Stack().GetTop(), &a) << "the modal rule pops the top state, not the one that asked";
	std::vector<std::string> const trace = TakeTrace();
	EXPECT_NE(std::find(trace.begin(), trace.end(), "B destroyed"), trace.end());
	// Hidden before it is deleted, so the manager no longer shows a window that is gone.
	ui.HideModalWindow(*modal);
	oDelete(modal);
	m_oGame.Update(m_oTime);
	EXPECT_TRUE(Stack().IsEmpty()) << "with the focus back, A goes";
	m_oEngine.RemoveRenderWindow(window);
}

TEST_F(EngineGameStateTest, APendingChildWaitsAndTheLaterRequestWins)
{
	oIGameState& a = Make("A");
	Stack().Push(m_oTime, a);
	a.PushChildState(Make("B"));
	oCStackTestGs& first = Make("first");
	oCStackTestGs& second = Make("second");
	a.AskPushChildState(first);
	// A state keeps one pending child, so this request replaces the first.
	a.AskPushChildState(second);
	EXPECT_EQ(TakeTrace().back(), "first destroyed") << "the replaced request is freed, never entered";
	m_oGame.Update(m_oTime);
	EXPECT_EQ(a.GetPendingChildState(), &second) << "A cannot act: the child waits";
	EXPECT_EQ(Stack().GetCount(), 2u);
	// Takes B away directly. A is on top again, and the next Update can push the child that has
	// waited.
	Stack().Pop(m_oTime);
	TakeTrace();
	m_oGame.Update(m_oTime);
	EXPECT_EQ(Stack().GetTop(), &second);
	EXPECT_EQ(a.GetPendingChildState(), nullptr);
}

TEST_F(EngineGameStateTest, CursorWish)
{
	struct Case
	{
		char const* why;
		oCTriBool wish;
		oPlatform::oCursorVisibilityMode::EType whileFocused;
	};
	Case const cases[] = {
		{"undefined: untouched", oCTriBool(), oPlatform::oCursorVisibilityMode::Fixed},
		{"true: shown", oCTriBool(true), oPlatform::oCursorVisibilityMode::Normal},
		{"false: hidden", oCTriBool(false), oPlatform::oCursorVisibilityMode::Fixed},
	};
	for (Case const& c : cases)
	{
		// Each case starts from Fixed, the mode that is saved when the state gains the focus.
		oPlatform::SetCursorVisibilityMode(oPlatform::oCursorVisibilityMode::Fixed);
		oCStackTestGs& state = Make("S");
		state.SetCursorWish(c.wish);
		Stack().Push(m_oTime, state);
		EXPECT_EQ(oPlatform::GetCursorVisibilityMode(), c.whileFocused) << c.why;
		// Changed while the state has the focus, so that restoring shows. With the wish true or
		// false the pop brings Fixed back; with an undefined wish nothing was saved and Normal
		// stays.
		oPlatform::SetCursorVisibilityMode(oPlatform::oCursorVisibilityMode::Normal);
		// Also empties the stack for the next case.
		Stack().Pop(m_oTime);
		EXPECT_EQ(oPlatform::GetCursorVisibilityMode(), c.wish.IsUndefined() ? oPlatform::oCursorVisibilityMode::Normal
																			 : oPlatform::oCursorVisibilityMode::Fixed)
			<< c.why << ": the mode saved at the focus comes back";
	}
}

TEST_F(EngineGameStateTest, UnderMustTerminateNoFocusIsRegained)
{
	oIGameState& a = Make("A");
	Stack().Push(m_oTime, a);
	a.PushChildState(Make("B"));
	// Makes the states ask for their own pop, as the next line confirms for A, with B still on
	// top.
	m_oEngine.ForceShutDownOnBruteExit(false);
	EXPECT_TRUE(a.AskedForPop());
	TakeTrace();
	m_oGame.Update(m_oTime);
	std::vector<std::string> const trace = TakeTrace();
	EXPECT_NE(std::find(trace.begin(), trace.end(), "B destroyed"), trace.end()) << "B could act: popped";
	EXPECT_EQ(std::find(trace.begin(), trace.end(), "A gain"), trace.end()) << "A does not get the focus back";
	// One Update removes B alone. A would have to regain the focus to act on its own request, and
	// here it does not.
	EXPECT_EQ(Stack().GetTop(), &a) << "without focus A cannot act: the forced stop empties the stack";
}

TEST_F(EngineGameStateTest, TheSixtyFifthPushIsRefused)
{
	for (unsigned i = 0; i < oCGameStateStack::c_uMaxStates; ++i)
		ASSERT_TRUE(Stack().Push(m_oTime, Make("S")));
	TakeTrace();
	// The stack takes the state over even when it refuses it, so the caller must not use it
	// afterwards.
	EXPECT_FALSE(Stack().Push(m_oTime, Make("extra")));
	EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"extra destroyed"})) << "destroyed unentered; the top keeps its focus";
	EXPECT_EQ(Stack().GetCount(), oCGameStateStack::c_uMaxStates);
	EXPECT_TRUE(Stack().GetTop()->HasFocus(false));
}

TEST_F(EngineGameStateTest, FindingStates)
{
	oIGameState& a = Make("A");
	Stack().Push(m_oTime, a);
	// A state of another class between A and C, so that searching for an exact class and searching
	// for a kind give different results.
	oCEngineTestRootGs* root = oCTRegisterClass<oCEngineTestRootGs>::MetaClass()->CreateObjectPtrT<oCEngineTestRootGs>();
	a.PushChildState(*root);
	oIGameState& c = Make("C");
	root->PushChildState(c);
	oIMetaClass const& stackClass = *oCTRegisterClass<oCStackTestGs>::MetaClass();
	oIMetaClass const& baseClass = *oCTRegisterClass<oIGameState>::MetaClass();
	// The search starts below C and wants the exact class, so it passes over root and ends at A.
	EXPECT_EQ(c.FindFirstParentState(stackClass), &a);
	// The base class matches any state derived from it, so the nearest parent is enough.
	EXPECT_EQ(c.FindFirstParentStateOfKind(baseClass), root);
	// A is at the bottom and has no parent to look at.
	EXPECT_EQ(a.FindFirstParentStateOfKind(baseClass), nullptr);
	EXPECT_EQ(Stack().FindTopMost(stackClass), &c);
	// Unlike the parent searches, this one counts the top state itself.
	EXPECT_EQ(Stack().FindTopMostOfKind(baseClass), &c);
	EXPECT_EQ(Stack().FindTopMost(baseClass), nullptr) << "exactly the class";
}
