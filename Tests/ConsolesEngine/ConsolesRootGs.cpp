// The root state's start-of-game flow traced over a handed-in game: intros
// one at a time, the warning state, the engagement and the pop that ends the
// run; then what it does every frame (pad re-scans, keyboard prompts) and
// the message shown when the pad goes away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConsolesEngine/oConsolesRootGs.h"
#include "ConsolesEngine/oModalSystemMessageGs.h"
#include "ConsolesFixture.h"
#include "Engine/App/oGameInputDef.h"
#include "Input/oInputKeyAction.h"
#include "Input/oInputPad.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Platform/oLanguage.h"

namespace
{
	// Shared by all the test states and the recording root, so that the order of entries across
	// different objects can be compared.
	std::vector<std::string> g_asTrace;
	void oTrace(std::string const& entry) { g_asTrace.push_back(entry); }
	std::vector<std::string> oTakeTrace()
	{
		std::vector<std::string> trace;
		// The swap leaves the shared trace empty, so each check sees only what happened since the
		// previous take.
		trace.swap(g_asTrace);
		return trace;
	}
} // namespace

// An intro, a warning or a menu: traces its entry and exit under its name.
class oCRootTestGs : public oIGameState
{
	oREFLECTED_VIRTUAL_CLASS(oCRootTestGs, oIGameState, 0x7E570105)
public:
	void OnEnter(oSTime const& time) override
	{
		oIGameState::OnEnter(time);
		oTrace(m_sName + " enter");
	}
	void OnExit(oSTime const& time) override
	{
		oTrace(m_sName + " exit");
		oIGameState::OnExit(time);
	}
	std::string m_sName = "?";
};
oREGISTER_CLASS(oCRootTestGs)
void oCRootTestGs::StaticConstructor(oCMetaClass&) {}

// The game's root: traces the hooks; after the engagement pushes a menu
// unless told not to.
class oCRecordingRootGs : public oCConsolesRootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCRecordingRootGs, oCConsolesRootGs, 0x7E570106)
public:
	// The argument comes from the root and is traced as it is. It is not the flag set by
	// SetReadyForEngage: the empty queue test gets "wait ready" without ever having set that.
	void OnWaitReadyForEngage(bool ready) override { oTrace(ready ? "wait ready" : "wait not ready"); }
	void OnInitialEngagementOk() override
	{
		oTrace("engagement ok");
		if (m_bPushMenu)
		{
			m_pMenu = oNew<oCRootTestGs>();
			m_pMenu->m_sName = "menu";
			// Only a request: the menu is pushed at a later update, which is why the tests step
			// one more frame after the engagement before they expect "menu enter".
			AskPushChildState(*m_pMenu);
		}
	}
	bool m_bPushMenu = true;
	oCRootTestGs* m_pMenu = nullptr;
};
oREGISTER_CLASS(oCRecordingRootGs)
void oCRecordingRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	// A pad that is always there while installed.
	class oCTestPadDriver : public oIInputPadDriver
	{
	public:
		// Reports a pad without touching its state, so no button or stick input comes from it.
		bool UpdateState(oCInputPadState&) override { return true; }
	};

	unsigned g_uPadAsks = 0;
	// Counts the request and offers no driver, so the module stays without a pad and the root has
	// reason to ask again.
	oIInputPadDriver* oCountingPadCreator(oIInputPadDriver const* const*, unsigned)
	{
		++g_uPadAsks;
		return nullptr;
	}

	class ConsolesRootGs : public oCConsolesFixture
	{
	protected:
		void SetUp() override
		{
			// The base goes first: the scene, the layer and the started game it sets up are used
			// by the message configuration below.
			oCConsolesFixture::SetUp();
			_oCreateGameInputDefList(true);
			m_oInput.SetKeyActionActiveFlags(0xFFFFFFFFu);
			m_oOk.SetKeys(oSInputKey::Return);
			m_oCancel.SetKeys(oSInputKey::Escape);
			m_oOk.AddToModule(0);
			m_oCancel.AddToModule(0);
			// No screen: a message answered by OK closes in 0.1 s.
			oCModalSystemMessageGs::ConfigureUi(Scene(), oCResourceRef(oCTStrLiteral<char>("Menus"), oCTStrLiteral<char>("Missing.level.ot")), Layer(),
				Layer().GetRect(), oCModalSystemMessageGs::oTPauseCall(this, &ConsolesRootGs::_Pause));
			oCModalSystemMessageGs::ConfigureKeys(m_oOk, m_oCancel);
			// Drops entries left by an earlier test, as the trace is global.
			oTakeTrace();
		}
		void TearDown() override
		{
			::testing::internal::CaptureStderr();
			// Pops the states while the keys and the message configuration they may use still
			// exist; those are taken down afterwards.
			oCConsolesFixture::TearDown();
			::testing::internal::GetCapturedStderr();
			// Done after the stack is emptied. With a root still active, losing the pad would push
			// the message state again.
			m_oInput._ChangePadDriver(nullptr);
			m_oOk.RemoveFromModule();
			m_oCancel.RemoveFromModule();
			oCModalSystemMessageGs::ClearConfiguration();
			_oCreateGameInputDefList(false);
		}
		void _Pause(bool) {}

		oCRecordingRootGs& PushRoot()
		{
			oCRecordingRootGs* root = oNew<oCRecordingRootGs>();
			// Leaves the process-wide language settings alone. The language test at the end pushes
			// its own root without this call.
			root->SetInitLanguage(false);
			oCEngagementGsConfig config(
				Scene(), Layer(), oCResourceRef(oCTStrLiteral<char>("Ui"), oCTStrLiteral<char>("Menus/EngagementUiDesc.level.ot")), Layer().GetRect());
			root->SetInitialEngagementConfig(config);
			// EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in
			// functions returning void.
			EXPECT_TRUE(m_oGame.GetStateStack().Push(m_oTime, *root));
			return *root;
		}
		oCRootTestGs* Make(char const* name)
		{
			oCRootTestGs* state = oNew<oCRootTestGs>();
			state->m_sName = name;
			return state;
		}
		// Lets the top state go: it pops in the next frame.
		void PopTop()
		{
			m_oGame.GetStateStack().GetTop()->AskPopThisStateRec();
			Frame(0.1f);
		}
		// From a root just pushed to Engaged, the engagement validated by a fresh key.
		void Engage(oCRecordingRootGs& root)
		{
			root.SetReadyForIntros();
			root.SetReadyForEngage();
			// The first frame finds the intro queue empty, the second creates the engagement state
			// and the third pushes it. Only then can the key below reach it.
			for (int i = 0; i < 3; ++i)
				Frame(0.1f);
			ASSERT_NE(root.GetEngagementState(), nullptr);
			Frame(0.1f, oSInputKey::Return);
			ASSERT_EQ(root.GetRootState(), oSConsolesRootGsState::Engaged);
		}

		oCInputKeyAction m_oOk, m_oCancel;
	};
} // namespace

TEST_F(ConsolesRootGs, TheStartOfTheGameStepByStep)
{
	oCRecordingRootGs& root = PushRoot();
	EXPECT_EQ(root.GetRootState(), oSConsolesRootGsState::WaitReadyForIntros);
	Frame(0.1f);
	EXPECT_EQ(root.GetRootState(), oSConsolesRootGsState::WaitReadyForIntros) << "waits for the game";

	// Three intros, each pushed after the previous one popped and the root
	// took the focus back; the engagement asked early waits its turn.
	for (char const* name : {"logo", "studio", "legal"})
		root.GrabIntroStates().AddCopy(Make(name));
	root.SetWarnSaveState(Make("warning"));
	// Given before the intros have even begun: the flag has to be kept through the intros and the
	// warning, and is used only once the root gets to its wait.
	root.SetReadyForEngage();
	root.SetReadyForIntros();
	Frame(0.1f);
	EXPECT_EQ(oTakeTrace(), std::vector<std::string>{"logo enter"});
	Frame(0.1f);
	EXPECT_EQ(oTakeTrace(), std::vector<std::string>{}) << "the next intro waits for this one";
	PopTop();
	EXPECT_EQ(oTakeTrace(), std::vector<std::string>{"logo exit"}) << "the root has only now the focus again";
	Frame(0.1f);
	EXPECT_EQ(oTakeTrace(), std::vector<std::string>{"studio enter"});
	PopTop();
	Frame(0.1f);
	PopTop();
	// Covers three frames: studio pops in the first, legal is pushed in the second and pops in the
	// third. A pop and the next push never share a frame, because the root needs the focus back
	// first.
	EXPECT_EQ(oTakeTrace(), (std::vector<std::string>{"studio exit", "legal enter", "legal exit"}));
	EXPECT_EQ(root.GetRootState(), oSConsolesRootGsState::DisplayIntros);
	EXPECT_TRUE(root.HasDisplayedAllIntroStates());

	Frame(0.1f);
	EXPECT_EQ(root.GetRootState(), oSConsolesRootGsState::IntrosDone) << "the empty queue noticed";
	Frame(0.1f);
	EXPECT_EQ(oTakeTrace(), std::vector<std::string>{"warning enter"});
	// Showing the warning is not a state of its own; the root remains at IntrosDone until the
	// warning has popped.
	EXPECT_EQ(root.GetRootState(), oSConsolesRootGsState::IntrosDone);
	PopTop();
	Frame(0.1f);
	EXPECT_EQ(oTakeTrace(), (std::vector<std::string>{"warning exit", "wait ready"})) << "the warning once";
	EXPECT_EQ(root.GetRootState(), oSConsolesRootGsState::Engaging) << "the early readiness took effect at once";
	ASSERT_NE(root.GetEngagementState(), nullptr);
	EXPECT_EQ(root.GetChildState(), nullptr) << "asked, pushed at the next update";
	Frame(0.1f);
	EXPECT_EQ(root.GetChildState(), root.GetEngagementState());

	// The engagement's pop: the game's hook, then the menu it pushes.
	Frame(0.1f, oSInputKey::Return);
	// The key, the engagement's pop and the change to Engaged all happen within one frame. The
	// readiness flag is used up by it, as checked below.
	EXPECT_EQ(root.GetRootState(), oSConsolesRootGsState::Engaged);
	EXPECT_EQ(root.GetEngagementState(), nullptr);
	EXPECT_FALSE(root.IsReadyForEngage());
	Frame(0.1f);
	EXPECT_EQ(oTakeTrace(), (std::vector<std::string>{"engagement ok", "menu enter"}));
	ASSERT_EQ(root.GetChildState(), root.m_pMenu);
	EXPECT_FALSE(root.AskedForPop());

	// The next child to pop ends the root, and the empty stack the run.
	root.m_pMenu->AskPopThisStateRec();
	// Stepped by hand because Frame drops the result of Update, and here that result is the point:
	// false once the stack is empty.
	m_oTime.Increment(0.1f);
	EXPECT_FALSE(m_oGame.Update(m_oTime));
	EXPECT_TRUE(m_oGame.GetStateStack().IsEmpty());
	EXPECT_EQ(oTakeTrace(), std::vector<std::string>{"menu exit"});
}

TEST_F(ConsolesRootGs, AnEmptyQueueGoesStraightToTheEngagementWait)
{
	oCRecordingRootGs& root = PushRoot();
	root.SetReadyForIntros();
	Frame(0.1f);
	EXPECT_EQ(root.GetRootState(), oSConsolesRootGsState::IntrosDone);
	EXPECT_EQ(oTakeTrace(), std::vector<std::string>{});
	// The empty queue takes one frame to be noticed and a second to reach the wait; with no
	// warning set, nothing is pushed in between.
	Frame(0.1f);
	EXPECT_EQ(root.GetRootState(), oSConsolesRootGsState::WaitReadyForEngage);
	EXPECT_EQ(oTakeTrace(), std::vector<std::string>{"wait ready"});
	Frame(0.1f);
	EXPECT_EQ(root.GetRootState(), oSConsolesRootGsState::WaitReadyForEngage) << "not ready: no engagement";
	EXPECT_EQ(root.GetPendingChildState(), nullptr);
	root.SetReadyForEngage();
	Frame(0.1f);
	EXPECT_EQ(root.GetRootState(), oSConsolesRootGsState::Engaging);
}

TEST_F(ConsolesRootGs, TheEngagementClassMustBeAnEngagementState)
{
	// Never pushed, so the stack does not take it over and the test has to destroy it itself,
	// through its meta class.
	oCRecordingRootGs* root = oNew<oCRecordingRootGs>();
	::testing::internal::CaptureStderr();
	// A game state, but not derived from the engagement state: the call has to return false and
	// also write something to stderr.
	EXPECT_FALSE(root->SetEngagementGsMetaClass(*oCTRegisterClass<oCRootTestGs>::MetaClass()));
	EXPECT_NE(::testing::internal::GetCapturedStderr(), "");
	EXPECT_TRUE(root->SetEngagementGsMetaClass(*oCTRegisterClass<oCEngagementGs>::MetaClass()));
	// Intros and the warning never pushed go with the root.
	root->GrabIntroStates().AddCopy(Make("unshown"));
	root->SetWarnSaveState(Make("unshown warning"));
	root->GetMetaClass()->DestroyObject(root);
	EXPECT_EQ(oTakeTrace(), std::vector<std::string>{}) << "never entered, never exited";
}

TEST_F(ConsolesRootGs, ThePadDriverIsAskedForAtMostEveryTwoSecondsWithoutAPad)
{
	ASSERT_TRUE(oIInputPadDriver::RegisterPadCreator(&oCountingPadCreator));
	g_uPadAsks = 0;
	PushRoot();
	// Entered at 1 s; frames up to 6 s: asked at 2, 4 and 6 s.
	for (int i = 0; i < 10; ++i)
		Frame(0.5f);
	// The fixture starts the clock at 1 s, and ten frames of 0.5 s bring it to 6 s. Steps of 0.5
	// add up exactly in floating point, so frames fall right on 2, 4 and 6 s.
	EXPECT_EQ(g_uPadAsks, 3u);
	m_oInput._ChangePadDriver(new oCTestPadDriver);
	for (int i = 0; i < 10; ++i)
		Frame(0.5f);
	// These ten frames run from 6 to 11 s. Without a pad the same interval would have brought
	// further requests at 8 and 10 s.
	EXPECT_EQ(g_uPadAsks, 3u) << "a pad is there";
	// The creator list outlives the test, so the counter must not stay in it.
	oIInputPadDriver::UnregisterPadCreator(&oCountingPadCreator);
}

TEST_F(ConsolesRootGs, TheKeyboardDrivesThePromptsOnlyInFramesWhereAKeyGoesDown)
{
	PushRoot();
	oCGameInputDefList& list = *oCGameInputDefList::GrabSingle();
	struct oSRow
	{
		char const* m_sWhy;
		oSInputKey::EType m_eDown;
		bool m_bAllowed;
	};
	// The rows depend on their order, since they run on one input state: Space from the first row
	// is still held in the second, and both keys are held in the fourth. A held key therefore does
	// not count as going down.
	oSRow const rows[] = {
		{"a key goes down", oSInputKey::Space, true},
		{"held from the last frame", oSInputKey::None, false},
		{"a mouse button goes down", oSInputKey::MouseButtonLeft, true},
		{"nothing goes down", oSInputKey::None, false},
	};
	for (oSRow const& row : rows)
	{
		Frame(0.1f, row.m_eDown, true);
		EXPECT_EQ(list.IsKeyboardAllowed(), row.m_bAllowed) << row.m_sWhy;
	}
	// Frame leaves held keys down, so they are released here.
	m_oInput._SetKeyUp(oSInputKey::Space);
	m_oInput._SetKeyUp(oSInputKey::MouseButtonLeft);
}

TEST_F(ConsolesRootGs, ALostPadShowsOneMessageOnTopOfWhateverIsActive)
{
	// A pad has to be there first, as the message answers the change from a pad to none.
	m_oInput._ChangePadDriver(new oCTestPadDriver);
	oCRecordingRootGs& root = PushRoot();
	Engage(root);
	// Pushes the menu that the engagement hook asked for at the end of Engage.
	Frame(0.1f);
	ASSERT_EQ(m_oGame.GetStateStack().GetTop(), root.m_pMenu);
	oCRootTestGs* play = Make("play");
	ASSERT_TRUE(root.m_pMenu->PushChildState(*play));

	// No frame follows before the checks: the root reacts during the driver change itself. It is
	// not the top state at this point, and the message becomes a child of the play state rather
	// than of the root.
	m_oInput._ChangePadDriver(nullptr);
	oCModalSystemMessageGs* message = root.GetPadDiscoMessage();
	ASSERT_NE(message, nullptr);
	EXPECT_EQ(m_oGame.GetStateStack().GetTop(), message) << "over the play state";
	EXPECT_EQ(message->GetParentState(), play);
	EXPECT_EQ(message->GetMode(), oSModalSystemMessageMode::OkOnly);
	unsigned const count = m_oGame.GetStateStack().GetCount();
	// The pad comes back and goes again while the message is open; the stack must not grow and the
	// message must be the same object.
	m_oInput._ChangePadDriver(new oCTestPadDriver);
	m_oInput._ChangePadDriver(nullptr);
	EXPECT_EQ(m_oGame.GetStateStack().GetCount(), count) << "a second loss while it shows";
	EXPECT_EQ(root.GetPadDiscoMessage(), message);

	// The key answers the message, and the two further frames give it the 0.1 s it takes to close
	// and the root time to forget it.
	Frame(0.1f, oSInputKey::Return);
	Frame(0.1f);
	Frame(0.1f);
	EXPECT_EQ(root.GetPadDiscoMessage(), nullptr) << "closed and forgotten";
	EXPECT_EQ(m_oGame.GetStateStack().GetTop(), play);
	EXPECT_FALSE(root.AskedForPop());
}

TEST_F(ConsolesRootGs, ClosingThePadMessageOverTheEngagedRootDoesNotEndTheRun)
{
	m_oInput._ChangePadDriver(new oCTestPadDriver);
	oCRecordingRootGs& root = PushRoot();
	// With no menu the message becomes a direct child of the engaged root. That is the risky case,
	// because the pop of a child there normally ends the root, as the step by step test shows for
	// the menu.
	root.m_bPushMenu = false;
	Engage(root);
	ASSERT_EQ(m_oGame.GetStateStack().GetTop(), &root);
	m_oInput._ChangePadDriver(nullptr);
	ASSERT_NE(root.GetPadDiscoMessage(), nullptr);
	EXPECT_EQ(root.GetChildState(), root.GetPadDiscoMessage());
	Frame(0.1f); // the engagement's key let go
	Frame(0.1f, oSInputKey::Return);
	// Updated by hand to see the result: true in both frames means that the stack still holds the
	// root and the run goes on.
	m_oTime.Increment(0.1f);
	EXPECT_TRUE(m_oGame.Update(m_oTime));
	m_oTime.Increment(0.1f);
	EXPECT_TRUE(m_oGame.Update(m_oTime));
	EXPECT_EQ(root.GetPadDiscoMessage(), nullptr);
	EXPECT_EQ(m_oGame.GetStateStack().GetTop(), &root);
	EXPECT_FALSE(root.AskedForPop()) << "the message is not the game's flow";
}

TEST_F(ConsolesRootGs, EnteringSetsTheGameLanguageKind)
{
	oCTStrLiteral<char> const kind("GAM");
	// Language kinds are process-wide and may already exist, so each is added only when absent.
	if (!oLocal::IsKindExisting(oLocal::SystemKindSymbol))
		oLocal::AddKind(oLocal::SystemKindSymbol, oSLanguage::EN);
	oLocal::AddKindAvailableLanguage(oLocal::SystemKindSymbol, oSLanguage::FR);
	if (!oLocal::IsKindExisting(kind))
		oLocal::AddKind(kind, oSLanguage::EN);
	oLocal::AddKindAvailableLanguage(kind, oSLanguage::FR);
	// Starts from English, so that French after the push can only come from the root's entry.
	oLocal::ChangeKindCurrentLanguage(kind, oSLanguage::EN);
	oSLanguage::EType const system = oLocal::GetSystemLanguage();
	oLocal::SetSystemLanguage(oSLanguage::FR);
	// Not made by PushRoot, which turns the language initialisation off.
	oCRecordingRootGs* root = oNew<oCRecordingRootGs>();
	ASSERT_TRUE(m_oGame.GetStateStack().Push(m_oTime, *root));
	EXPECT_EQ(oLocal::GetKindCurrentLanguage(kind), oSLanguage::FR) << "the system language, offered by the kind";
	// Puts back the process-wide system language and sets the kind to English for the tests that
	// follow.
	oLocal::SetSystemLanguage(system);
	oLocal::ChangeKindCurrentLanguage(kind, oSLanguage::EN);
}
