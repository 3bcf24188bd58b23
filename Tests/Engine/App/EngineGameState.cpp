/*
 * Drives a game state stack through pushes, pops, updates and forced stops, and compares the order
 * of the hooks with an expected trace. The test states write each hook under their own name into
 * the shared engine trace, and TakeTrace hands over what was added since it was last emptied. A
 * state is created by Make and handed to the stack, which destroys it when it is popped, so
 * "destroyed" entries show when its life ends. Requests such as AskPopThisStateRec are only noted
 * and carried out by a later game update, provided the state has the focus or a modal window is
 * open.
 */
#include "EngineTestGame.h"
#include "EngineTestSupport.h"

#include "Engine/App/oGameStateInputKeyAction.h"
#include "Input/oInputModule.h"
#include "Kernel/Platform/oPlatform.h"
#include "Ui/oUIWindow.h"
#include "Ui/oUIWindowMgr.h"

#include <algorithm>

// A state that traces its hooks under its name and does what it is told.
class oCStackTestGs : public oIGameState
{
	oREFLECTED_VIRTUAL_CLASS(oCStackTestGs, oIGameState, 0x7E570020)

public:
	~oCStackTestGs() override
	{
		// States are deleted by the stack, not by the tests, so this entry is the proof that a
		// popped or refused state was freed.
		_Trace("destroyed");
	}
	void OnEnter(oSTime const& time) override
	{
		_Trace("enter");
		oIGameState::OnEnter(time);
		// Asks while the push is still running, which lets the tests see a state leave before it
		// ever gets the focus.
		if (m_bPopInEnter)
			AskPopThisStateRec();
	}
	void OnExit(oSTime const& time) override
	{
		// The base class goes first here, unlike in the other hooks, so that the trace can tell
		// whether it has taken the key action out. The expected traces hold the plain "exit"; an
		// action left in would change the text and fail them.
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
	// The parent hooks, when asked: they would crowd the other traces.
	void OnChildPushing(oSTime const&) override { _TraceChild("child pushing"); }
	void OnChildPushed(oSTime const&) override { _TraceChild("child pushed"); }
	void OnChildPoping(oSTime const&) override { _TraceChild("child poping"); }
	// The parent's link to the child has to be empty by now; if it is not, the longer text breaks
	// the comparison.
	void OnChildPoped(oSTime const&) override { _TraceChild(GetChildState() ? "child poped (child still linked)" : "child poped"); }
	void PreUpdate(oSTime const&) override { _Trace("pre"); }
	void PostUpdate(oSTime const&) override { _Trace("post"); }
	void OnGameStopping() override { _Trace("stopping"); }

	// Make replaces the name right after creation, before the state reaches a stack, so the hooks
	// trace under the given name.
	std::string m_sName = "?";
	bool m_bPopInEnter = false;
	bool m_bTraceChildHooks = false;
	// Bound to this state when it is constructed. Entering adds it to the input module and leaving
	// removes it, so it must not outlive its state there.
	oCGameStateInputKeyAction m_oBack{*this, oSInputKey::Escape, oSInputKeyModifier::None};

private:
	void _Trace(char const* what) { oTestEngineTraceAdd(m_sName + " " + what); }
	void _TraceChild(char const* what)
	{
		if (m_bTraceChildHooks)
			_Trace(what);
	}
};

oREGISTER_CLASS(oCStackTestGs)
void oCStackTestGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	// A modal window open on a UI window manager of the engine's, for as long
	// as the object lives or until Close.
	class oCOpenModalWindow
	{
	public:
		explicit oCOpenModalWindow(oCTestEngine& engine) : m_oEngine(engine)
		{
			m_oEngine.SetUIWindowMgr(&m_oUi);
			m_pWindow = &m_oEngine.AddTestWindow(100, 100);
			oCUIDesktop* desktop = m_oUi._AddDesktop(m_pWindow, oCTStrLiteral<char>("test"));
			m_pModal = oNew<oCUIWindow>();
			m_oUi._ShowModalWindow(*m_pModal, false, false, desktop);
		}
		~oCOpenModalWindow()
		{
			// The modal window goes first, while its desktop and render window still exist. The
			// manager is taken from the engine last, before the member itself is destroyed, so the
			// engine keeps no pointer to it.
			Close();
			m_oEngine.RemoveRenderWindow(*m_pWindow);
			m_oEngine.SetUIWindowMgr(nullptr);
		}
		void Close()
		{
			// A test may call Close itself and the destructor calls it again; the null pointer
			// makes the second call do nothing.
			if (m_pModal == nullptr)
				return;
			// Hidden before it is deleted, so that the manager does not go on showing a window
			// that is gone.
			m_oUi.HideModalWindow(*m_pModal);
			oDelete(m_pModal);
			m_pModal = nullptr;
		}

	private:
		oCTestEngine& m_oEngine;
		oCUIWindowMgr m_oUi;
		oCTestRenderWindow* m_pWindow = nullptr;
		oCUIWindow* m_pModal = nullptr;
	};

	class EngineGameStateTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			oTestEngineTrace().clear();
			// The cursor mode belongs to the platform, not to the fixture, and states with a
			// cursor wish change it. TearDown puts it back for the tests that follow.
			m_eSavedCursor = oPlatform::GetCursorVisibilityMode();
		}
		void TearDown() override
		{
			// Pops what a test left on the stack while engine and input module are still alive, as
			// the exit hooks need them.
			m_oGame.ExitGame(m_oTime);
			m_oEngine.SetUIWindowMgr(nullptr);
			oPlatform::SetCursorVisibilityMode(m_eSavedCursor);
		}

		// The caller gets a bare reference and nothing frees the state until it is handed to the
		// stack or to AskPushChildState. After a pop the reference is dangling, so tests must not
		// use it beyond that point.
		oCStackTestGs& Make(char const* name)
		{
			oCStackTestGs* state = oCTRegisterClass<oCStackTestGs>::MetaClass()->CreateObjectPtrT<oCStackTestGs>();
			state->m_sName = name;
			return *state;
		}
		std::vector<std::string> TakeTrace()
		{
			std::vector<std::string> trace;
			// The swap empties the shared trace, so the next call returns only newer entries.
			trace.swap(oTestEngineTrace());
			return trace;
		}
		oCGameStateStack& Stack() { return m_oGame.GetStateStack(); }

		// Members are destroyed in reverse order: the game, and with it the stack, goes before the
		// input module and the engine.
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
	EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"A enter", "A gain", "A lose", "B enter", "B gain"}));
	EXPECT_TRUE(m_oGame.Update(m_oTime));
	// The update nests: PreUpdate runs from the bottom state up, PostUpdate on the way back down.
	EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"A pre", "B pre", "B post", "A post"}));
	b.AskPopThisStateRec();
	EXPECT_TRUE(m_oGame.Update(m_oTime));
	// B goes between A's two update hooks. There is no "B pre", because the parent looks at the
	// request before it would update the child.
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
	// Has to be set before the push, since OnEnter runs inside it.
	b.m_bPopInEnter = true;
	TakeTrace();
	Stack().Push(m_oTime, b);
	// B never gained the focus, so there is no "B lose" either; A lost it before B entered and
	// gets it back at the end.
	EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"A lose", "B enter", "B exit", "B destroyed", "A gain"}));
	EXPECT_EQ(Stack().GetCount(), 1u);
}

TEST_F(EngineGameStateTest, APopBelowTheTopWaitsForFocusOrAModalWindow)
{
	oIGameState& a = Make("A");
	Stack().Push(m_oTime, a);
	a.AskPopThisStateRec(); // asked while on top, then covered
	a.PushChildState(Make("B"));
	TakeTrace();
	// A's request stands but is not carried out, as B covers it, and B itself has not asked to go.
	m_oGame.Update(m_oTime);
	EXPECT_EQ(Stack().GetCount(), 2u) << "A cannot act without focus";

	oCOpenModalWindow modal(m_oEngine);
	// With true, an open modal window is enough for a covered state to count as focused; with
	// false, only the real focus counts.
	ASSERT_TRUE(a.HasFocus(true));
	EXPECT_FALSE(a.HasFocus(false));
	TakeTrace();
	// A may act now, but its request takes B off the top. The count drops from 2 to 1 and A's own
	// request stays open until the next update without a modal window.
	m_oGame.Update(m_oTime);
	EXPECT_EQ(Stack().GetCount(), 1u);
	EXPECT_EQ(Stack().GetTop(), &a) << "the modal rule pops the top state, not the one that asked";
	std::vector<std::string> const trace = TakeTrace();
	EXPECT_NE(std::find(trace.begin(), trace.end(), "B destroyed"), trace.end());
	modal.Close();
	m_oGame.Update(m_oTime);
	EXPECT_TRUE(Stack().IsEmpty()) << "with the focus back, A goes";
}

TEST_F(EngineGameStateTest, APendingChildWaitsAndTheLaterRequestWins)
{
	oIGameState& a = Make("A");
	Stack().Push(m_oTime, a);
	a.PushChildState(Make("B"));
	oCStackTestGs& first = Make("first");
	oCStackTestGs& second = Make("second");
	// There is room for one pending child. The second request replaces the first, which is
	// destroyed at once without being entered.
	a.AskPushChildState(first);
	a.AskPushChildState(second);
	EXPECT_EQ(TakeTrace().back(), "first destroyed") << "the replaced request is freed, never entered";
	m_oGame.Update(m_oTime);
	EXPECT_EQ(a.GetPendingChildState(), &second) << "A cannot act: the child waits";
	EXPECT_EQ(Stack().GetCount(), 2u);
	// Takes B away by hand, so A has the focus again and the next update can push the waiting
	// child.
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
		// Starts from Fixed, the mode that is saved when a state with a wish gains the focus.
		oPlatform::SetCursorVisibilityMode(oPlatform::oCursorVisibilityMode::Fixed);
		oCStackTestGs& state = Make("S");
		state.SetCursorWish(c.wish);
		Stack().Push(m_oTime, state);
		EXPECT_EQ(oPlatform::GetCursorVisibilityMode(), c.whileFocused) << c.why;
		// Changed while the state has the focus, so that the restore can be told apart: without a
		// wish Normal stays, with one the saved Fixed comes back.
		oPlatform::SetCursorVisibilityMode(oPlatform::oCursorVisibilityMode::Normal);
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
	// From here on every state counts as asked to pop, which is why A reports it without having
	// been asked itself.
	m_oEngine.ForceShutDownOnBruteExit(false);
	EXPECT_TRUE(a.AskedForPop());
	TakeTrace();
	m_oGame.Update(m_oTime);
	std::vector<std::string> const trace = TakeTrace();
	EXPECT_NE(std::find(trace.begin(), trace.end(), "B destroyed"), trace.end()) << "B could act: popped";
	EXPECT_EQ(std::find(trace.begin(), trace.end(), "A gain"), trace.end()) << "A does not get the focus back";
	EXPECT_EQ(Stack().GetTop(), &a) << "without focus A cannot act: the forced stop empties the stack";
}

TEST_F(EngineGameStateTest, TheSixtyFifthPushIsRefused)
{
	// Fills the stack to its limit, so the next push is the first one too many.
	for (unsigned i = 0; i < oCGameStateStack::c_uMaxStates; ++i)
		ASSERT_TRUE(Stack().Push(m_oTime, Make("S")));
	TakeTrace();
	// A state refused for lack of room is destroyed by Push, so the caller must not use it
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
	// Puts a state of another class between two of the test class, so that a search for the exact
	// class has to step over it.
	oCEngineTestRootGs* root = oCTRegisterClass<oCEngineTestRootGs>::MetaClass()->CreateObjectPtrT<oCEngineTestRootGs>();
	a.PushChildState(*root);
	oIGameState& c = Make("C");
	root->PushChildState(c);
	oIMetaClass const& stackClass = *oCTRegisterClass<oCStackTestGs>::MetaClass();
	oIMetaClass const& baseClass = *oCTRegisterClass<oIGameState>::MetaClass();
	// The direct parent is root, which is not of this class, so the search goes on down to A. The
	// search by kind in the next check stops at root, because it accepts derived classes.
	EXPECT_EQ(c.FindFirstParentState(stackClass), &a);
	EXPECT_EQ(c.FindFirstParentStateOfKind(baseClass), root);
	// The search starts at the parent, so a bottom state finds nothing, although it is of that
	// kind itself.
	EXPECT_EQ(a.FindFirstParentStateOfKind(baseClass), nullptr);
	EXPECT_EQ(Stack().FindTopMost(stackClass), &c);
	EXPECT_EQ(Stack().FindTopMostOfKind(baseClass), &c);
	EXPECT_EQ(Stack().FindTopMost(baseClass), nullptr) << "exactly the class";
}

TEST_F(EngineGameStateTest, PushAndPopHookOrder)
{
	typedef std::vector<std::string> oTLines;
	struct Case
	{
		char const* why;
		bool onEmpty;
		bool popInEnter;
		bool mustTerminate;
		oTLines expected;
	};
	// The must-exit flag cannot be cleared: its case comes last.
	Case const cases[] = {
		{"on an empty stack: no parent hooks; entered, focused", true, false, false, {"B enter", "B gain"}},
		{"on a state: the parent loses the focus between its two hooks",
			false,
			false,
			false,
			{"A child pushing", "A lose", "A child pushed", "B enter", "B gain"}},
		{"asking to pop in OnEnter: gone within the push; the parent regains the focus before its child-popped hook",
			false,
			true,
			false,
			{"A child pushing", "A lose", "A child pushed", "B enter", "A child poping", "B exit", "B destroyed", "A gain", "A child poped"}},
		{"alone and asking to pop in OnEnter: no parent hooks, the stack empty again", true, true, false, {"B enter", "B exit", "B destroyed"}},
		{"under must-exit every push pops again at once and nobody regains the focus",
			false,
			false,
			true,
			{"A child pushing", "A lose", "A child pushed", "B enter", "A child poping", "B exit", "B destroyed", "A child poped"}},
	};
	for (Case const& c : cases)
	{
		if (!c.onEmpty)
		{
			oCStackTestGs& a = Make("A");
			a.m_bTraceChildHooks = true;
			ASSERT_TRUE(Stack().Push(m_oTime, a));
		}
		// Raised only after A is on the stack; otherwise A would be popped within its own push and
		// B would have no parent.
		if (c.mustTerminate)
			m_oEngine.ForceShutDownOnBruteExit(false);
		oCStackTestGs& b = Make("B");
		b.m_bPopInEnter = c.popInEnter;
		TakeTrace();
		// Push reports success even if the state has already been popped and destroyed when it
		// returns, so true does not mean that b is still alive.
		EXPECT_TRUE(Stack().Push(m_oTime, b)) << c.why;
		EXPECT_EQ(TakeTrace(), c.expected) << c.why;
		unsigned const left = c.onEmpty ? 0u : 1u;
		// A counts for one unless the case starts empty, and B for one unless it left within the
		// push. On a state and asking to pop gives 1 + 0 = 1; on an empty stack and staying gives
		// 0 + 1 = 1.
		EXPECT_EQ(Stack().GetCount(), left + ((c.popInEnter || c.mustTerminate) ? 0u : 1u)) << c.why;
		Stack().PopAll();
		// Drops the hooks of PopAll, so they do not run into the next case.
		TakeTrace();
	}
}

TEST_F(EngineGameStateTest, PopHookOrderAndLinks)
{
	oCStackTestGs& a = Make("A");
	a.m_bTraceChildHooks = true;
	Stack().Push(m_oTime, a);
	oCStackTestGs& b = Make("B");
	Stack().Push(m_oTime, b);
	EXPECT_EQ(b.GetParentState(), &a);
	EXPECT_EQ(a.GetChildState(), &b);
	EXPECT_EQ(b.GetStack(), &Stack());
	EXPECT_EQ(b.GetGame(), &m_oGame);
	TakeTrace();
	ASSERT_TRUE(Stack().Pop(m_oTime));
	// The child-popped hook comes after "B destroyed", so a parent must not reach for the child in
	// it.
	EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"A child poping", "B lose", "B exit", "B destroyed", "A gain", "A child poped"}))
		<< "the parent regains the focus first, and its child link is empty by its child-popped hook";

	ASSERT_TRUE(Stack().Pop());
	EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"A lose", "A exit", "A destroyed"})) << "the only state: no parent hooks";
	EXPECT_FALSE(m_oGame.Update(m_oTime)) << "the next game update reports the empty stack";
}

TEST_F(EngineGameStateTest, RefusedChangesLeaveTheStackAsItWas)
{
	oCStackTestGs& a = Make("A");
	oCStackTestGs& b = Make("B");
	Stack().Push(m_oTime, a);
	Stack().Push(m_oTime, b);
	TakeTrace();
	struct Case
	{
		char const* why;
		oIGameState* push;
	};
	Case const cases[] = {
		{"the top pushed again", &b},
		{"a state below the top pushed again", &a},
	};
	for (Case const& c : cases)
	{
		// Unlike the push onto a full stack, this refusal must not destroy the state: it is still
		// on the stack and linked to its neighbours.
		EXPECT_FALSE(Stack().Push(m_oTime, *c.push)) << c.why;
		EXPECT_TRUE(TakeTrace().empty()) << c.why << ": no hook, nothing destroyed";
		EXPECT_EQ(Stack().GetCount(), 2u) << c.why;
		EXPECT_EQ(Stack().GetTop(), &b) << c.why;
		EXPECT_EQ(a.GetChildState(), &b) << c.why;
		EXPECT_EQ(b.GetChildState(), nullptr) << c.why;
		EXPECT_TRUE(b.HasFocus(false)) << c.why;
	}
	// Frees a and b, so the checks below use only the stack.
	Stack().PopAll();
	TakeTrace();
	EXPECT_FALSE(Stack().Pop(m_oTime)) << "a pop of an empty stack";
	EXPECT_TRUE(Stack().IsEmpty());
	EXPECT_TRUE(TakeTrace().empty());
}

TEST_F(EngineGameStateTest, AskPopThisStateRecEmptiesTheStackTopFirstInOneFrame)
{
	oCStackTestGs& a = Make("A");
	Stack().Push(m_oTime, a);
	a.PushChildState(Make("B"));
	Stack().GetTop()->PushChildState(Make("C"));
	// Asking the bottom state marks the ones above it too. B's update removes C, then B leaves
	// after its own PostUpdate, and A does the same once it has the focus again.
	a.AskPopThisStateRec();
	TakeTrace();
	EXPECT_FALSE(m_oGame.Update(m_oTime)) << "all three go in this frame";
	EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"A pre", "B pre", "C lose", "C exit", "C destroyed", "B gain", "B post", "B lose", "B exit",
							   "B destroyed", "A gain", "A post", "A lose", "A exit", "A destroyed"}))
		<< "each parent pops itself after its PostUpdate, once it has the focus back";
}

TEST_F(EngineGameStateTest, AStatePushedBelowTheTopBecomesTheTopsChild)
{
	oCStackTestGs& a = Make("A");
	oCStackTestGs& b = Make("B");
	Stack().Push(m_oTime, a);
	Stack().Push(m_oTime, b);
	oCStackTestGs& c = Make("C");
	// The new state goes on top of the stack whichever state is asked, so its parent is B, the
	// former top, and not A.
	ASSERT_TRUE(a.PushChildState(c));
	EXPECT_EQ(c.GetParentState(), &b);
	EXPECT_EQ(b.GetChildState(), &c);
	EXPECT_EQ(a.GetChildState(), &b) << "A keeps its own child";
	EXPECT_EQ(Stack().GetTop(), &c);
}

TEST_F(EngineGameStateTest, StoppingVisitsBottomFirstAndFindingPrefersTheUpperState)
{
	oCStackTestGs& a = Make("A");
	Stack().Push(m_oTime, a);
	a.PushChildState(Make("B"));
	oCStackTestGs& c = Make("C");
	Stack().GetTop()->PushChildState(c);
	TakeTrace();
	m_oGame.Stopping();
	// The stop hook runs from the bottom up, while the search below starts at the top and so
	// returns C and not A.
	EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"A stopping", "B stopping", "C stopping"}));
	EXPECT_EQ(Stack().FindTopMost(*oCTRegisterClass<oCStackTestGs>::MetaClass()), &c) << "three of the class: the upper one";
	Stack().PopAll();
	EXPECT_EQ(Stack().FindTopMost(*oCTRegisterClass<oCStackTestGs>::MetaClass()), nullptr) << "an empty stack finds nothing";
	EXPECT_EQ(Stack().FindTopMostOfKind(*oCTRegisterClass<oIGameState>::MetaClass()), nullptr);
}

TEST_F(EngineGameStateTest, APendingChildOfACoveredStateIsPushedUnderAModalWindow)
{
	oIGameState& a = Make("A");
	Stack().Push(m_oTime, a);
	oCStackTestGs& b = Make("B");
	a.PushChildState(b);
	oCStackTestGs& pending = Make("pending");
	a.AskPushChildState(pending);
	m_oGame.Update(m_oTime);
	ASSERT_EQ(a.GetPendingChildState(), &pending) << "A is covered: the child waits";

	// Closed by its destructor at the end of the test body, before TearDown empties the stack.
	oCOpenModalWindow modal(m_oEngine);
	// The same update as before, but with the modal window open A may act without the real focus
	// and its pending child is pushed.
	m_oGame.Update(m_oTime);
	EXPECT_EQ(a.GetPendingChildState(), nullptr) << "a modal window lets the covered state act";
	EXPECT_EQ(Stack().GetTop(), &pending);
	EXPECT_EQ(pending.GetParentState(), &b) << "pushed on top of the stack, whoever asked";
}
