/*
 * Checks how the engine turns the state of the input module into UI injections: which window hears
 * the mouse, events, characters and keys, and in what order. The fixture joins an engine, an input
 * module and a window manager whose listener writes each injection into the shared trace. A test
 * sets keys, wheel or mouse position first; Frame then queues the events, steps the input module,
 * calls UpdateUI and returns what that last call traced. Window removals appear in the same trace,
 * so their place among the injections can be checked too.
 */
#include "EngineTestSupport.h"

#include "Input/oInputModule.h"
#include "Ui/oUIWindow.h"
#include "Ui/oUIWindowMgr.h"

namespace
{
	// Writes every injection into the trace; may remove a window from its
	// mouse handler, as a UI event handler would.
	class oCEngineUiTestListener : public oIUIInjectListener
	{
	public:
		void OnInjectMouseInformation(oCUIDesktop&, oCInt2 const& position, oCUIMouseBtnStatus const& status) override
		{
			// Kept so that a test can look at the buttons and the wheel after the frame is over.
			m_oLastStatus = status;
			++m_uMouseInjections;
			oTestEngineTraceAdd("mouse");
			if (m_pRemoveFromHandler)
			{
				m_pEngine->RemoveRenderWindow(*m_pRemoveFromHandler);
				// Cleared so that a later mouse injection does not remove the same window again.
				m_pRemoveFromHandler = nullptr;
			}
		}
		void OnInjectEvent(oCInt2 const&, oCInputEvent const& event) override { oTestEngineTraceAdd("event " + std::to_string(event.m_eKind)); }
		void OnInjectCharPress(char c) override { oTestEngineTraceAdd(std::string("char ") + c); }
		void OnInjectTypedCodepoint(unsigned u) override { oTestEngineTraceAdd("codepoint " + std::to_string(u)); }
		void OnInjectKeyDown(oSInputKey::EType key) override { oTestEngineTraceAdd("down " + std::to_string(key)); }
		void OnInjectKeyUp(oSInputKey::EType key) override { oTestEngineTraceAdd("up " + std::to_string(key)); }

		oIEngine* m_pEngine = nullptr;
		oIRenderWindow* m_pRemoveFromHandler = nullptr;
		oCUIMouseBtnStatus m_oLastStatus;
		unsigned m_uMouseInjections = 0;
	};

	class EngineUiTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			oTestEngineTrace().clear();
			m_oEngine.SetUIWindowMgr(&m_oUi);
			m_oUi.SetInjectListener(&m_oListener);
			m_oListener.m_pEngine = &m_oEngine;
			m_pWindow = &m_oEngine.AddTestWindow(640, 480);
			m_pWindow->_SetDesktop(m_oUi._AddDesktop(m_pWindow, oCTStrLiteral<char>("main")));
			// Well inside the 640 by 480 window, so the mouse is heard unless a test moves it.
			m_pWindow->_SetMousePos(10, 10);
		}
		void TearDown() override
		{
			// The listener is declared after the manager and so destroyed before it; the manager
			// must not keep its address.
			m_oUi.SetInjectListener(nullptr);
			// A copy, because each removal changes the engine's own list during the loop.
			oCTVector<oIRenderWindow*> const windows(m_oEngine.GetRenderWindows());
			for (oIRenderWindow* window : windows)
			{
				window->_ClearDesktop();
				m_oEngine.RemoveRenderWindow(*window);
			}
			// The manager is also destroyed before the engine, which is declared first.
			m_oEngine.SetUIWindowMgr(nullptr);
		}
		// One frame as the engine runs it: the platform's events, the input
		// module's step, then the engine's UI update.
		std::vector<std::string> Frame()
		{
			m_oTime.Increment(0.016f);
			for (oCInputEvent::EType kind : m_aeEvents)
				m_oInput.AddEvent(kind);
			m_aeEvents.clear();
			m_oInput.StepRun(m_oTime);
			// Cleared after the step, so the result holds only what UpdateUI caused.
			oTestEngineTrace().clear();
			m_oEngine.UpdateUI(m_oTime);
			std::vector<std::string> trace;
			trace.swap(oTestEngineTrace());
			return trace;
		}

		oCTestEngine m_oEngine;
		oCInputModule m_oInput;
		oCUIWindowMgr m_oUi;
		oCEngineUiTestListener m_oListener;
		oCTestRenderWindow* m_pWindow = nullptr;
		oSTime m_oTime;
		std::vector<oCInputEvent::EType> m_aeEvents;
	};
}

TEST_F(EngineUiTest, MouseButtonEdgesAndWheel)
{
	struct Case
	{
		char const* why;
		int down; // 1 press the left button, -1 release it, 0 leave it
		int wheel;
		bool isDown, pressed, released;
		int expectedWheel;
	};
	// The rows build on each other, as the button state stays in the input module: "held" changes
	// nothing and relies on the press before it. Pressed and released are each true for one frame,
	// while down lasts.
	Case const cases[] = {
		{"pressed", 1, 0, true, true, false, 0},
		{"held", 0, 1, true, false, false, 1},
		{"released", -1, -1, false, false, true, -1},
		{"up", 0, 0, false, false, false, 0},
	};
	for (Case const& c : cases)
	{
		if (c.down > 0)
			m_oInput._SetKeyDown(oSInputKey::MouseButtonLeft);
		else if (c.down < 0)
			m_oInput._SetKeyUp(oSInputKey::MouseButtonLeft);
		m_oInput._SetMouseWheel(c.wheel);
		Frame();
		oCUISingleMouseBtnStatus const& left = m_oListener.m_oLastStatus.m_oLeft;
		EXPECT_EQ(left.m_bDown, c.isDown) << c.why;
		EXPECT_EQ(left.m_bPressed, c.pressed) << c.why;
		EXPECT_EQ(left.m_bReleased, c.released) << c.why;
		EXPECT_EQ(m_oListener.m_oLastStatus.m_iWheel, c.expectedWheel) << c.why;
	}
}

TEST_F(EngineUiTest, DoubleClicksAndTheMouseOnlyInsideTheFocusedWindow)
{
	// The mouse and the events only (the input module also turns a double
	// click into a key of its own).
	auto mouseAndEvents = [this]() {
		std::vector<std::string> kept;
		for (std::string const& entry : Frame())
			if (entry.rfind("down", 0) != 0 && entry.rfind("up", 0) != 0)
				kept.push_back(entry);
		return kept;
	};
	m_aeEvents = {oCInputEvent::RightDoubleClick};
	// The number is the event's kind: 1 for the right double click, 0 for the left one in the
	// removal test below.
	EXPECT_EQ(mouseAndEvents(), (std::vector<std::string>{"mouse", "event 1"}));
	EXPECT_TRUE(m_oListener.m_oLastStatus.m_oRight.m_bEvent);
	EXPECT_FALSE(m_oListener.m_oLastStatus.m_oLeft.m_bEvent);
	m_pWindow->_SetMousePos(0, 10); // on the edge: not strictly inside
	EXPECT_EQ(mouseAndEvents(), (std::vector<std::string>{}));
	m_pWindow->SetCaptureMouse(true);
	EXPECT_EQ(mouseAndEvents(), (std::vector<std::string>{"mouse"})) << "a capturing window hears the mouse anywhere";
	// Capture is still on from the step above, so the empty trace shows that even a capturing
	// window needs the focus.
	m_pWindow->m_bTestFocused = false;
	m_aeEvents = {oCInputEvent::LeftDoubleClick};
	EXPECT_EQ(mouseAndEvents(), (std::vector<std::string>{})) << "nothing reaches a window without focus";
}

TEST_F(EngineUiTest, KeysSkipTheLeftButtonAndEatenKeys)
{
	m_oInput._SetKeyDown(oSInputKey::MouseButtonLeft);
	m_oInput._SetKeyDown(oSInputKey::MouseButtonRight);
	m_oInput._SetKeyDown(oSInputKey::Space);
	m_oInput._SetKeyDown(oSInputKey::Escape);
	m_oInput._AddTypedCodepoint('q');
	// Stepped by hand instead of through Frame, because the key has to be marked as eaten between
	// the step and the UI update.
	m_oInput.StepRun(m_oTime);
	m_oInput.SetKeyStateEatenThisFrame(oSInputKey::Escape);
	oTestEngineTrace().clear();
	m_oEngine.UpdateUI(m_oTime);
	// One typed q arrives twice, as a character and as codepoint 113. Space comes before the right
	// button although it was pressed after it, so keys are not reported in the order of pressing.
	std::vector<std::string> const expected = {"mouse", "char q", "codepoint 113", "down " + std::to_string(oSInputKey::Space),
		"down " + std::to_string(oSInputKey::MouseButtonRight)};
	EXPECT_EQ(oTestEngineTrace(), expected) << "no 85, no eaten Escape";
	// The update uses up the typed text; left in place, it would be injected again in the next
	// frame.
	EXPECT_FALSE(m_oInput.HasCharactersPressed());
	EXPECT_TRUE(m_oInput.GetTypedCodepoints().IsEmpty());
	m_oInput._SetKeyUp(oSInputKey::Space);
	std::vector<std::string> const up = Frame();
	EXPECT_EQ(up.back(), "up " + std::to_string(oSInputKey::Space));
}

TEST_F(EngineUiTest, AWindowRemovedFromAHandlerClosesAfterAllInput)
{
	oCTestRenderWindow& second = m_oEngine.AddTestWindow(320, 200);
	// Without focus this window gets no input of its own, so the removal comes from the main
	// window's mouse handler.
	second.m_bTestFocused = false;
	m_oListener.m_pRemoveFromHandler = &second;
	m_oInput._SetKeyDown(oSInputKey::Space);
	m_aeEvents = {oCInputEvent::LeftDoubleClick};
	std::vector<std::string> const trace = Frame();
	// The step saw the double click too: it is also down as its own key (87).
	std::vector<std::string> const expected = {"mouse", "event 0", "down " + std::to_string(oSInputKey::Space), "down 87", "_RemoveRenderWindow"};
	// The handler asks for the removal during "mouse", the first entry, yet it is carried out
	// last: the engine holds it back until the events and keys are through.
	EXPECT_EQ(trace, expected);
	EXPECT_EQ(m_oEngine.GetRenderWindowCount(), 1u);
	// Outside the injection a removal is at once.
	oCTestRenderWindow& third = m_oEngine.AddTestWindow(320, 200);
	oTestEngineTrace().clear();
	m_oEngine.RemoveRenderWindow(third);
	EXPECT_EQ(oTestEngineTrace(), (std::vector<std::string>{"_RemoveRenderWindow"}));
}

// A window that steals the mouse makes its render window capture it: the
// engine then injects the mouse wherever it is, and only the capture window
// hears it, in its client coordinates.
TEST_F(EngineUiTest, CapturedMouseReachesItsWindowOutsideTheRenderWindow)
{
	struct Log
	{
		std::vector<oCInt2> m_aPoints;
		void OnMouse(oCUIEvent& e) { m_aPoints.push_back(e.m_i2MousePos); }
	} log;
	oCUIWindow* grip = m_pWindow->GetDesktop()->AddWindow();
	grip->SetPosition(100, 50);
	grip->SetSize(20, 20, true);
	grip->m_oMouseHandler = oCUIWindow::oTEventHandler(&log, &Log::OnMouse);
	grip->StealMouse();
	EXPECT_TRUE(m_pWindow->GetCaptureMouse());
	// Outside on both axes: left of 0, and below the height of 480.
	m_pWindow->_SetMousePos(-40, 700);
	Frame();
	ASSERT_EQ(log.m_aPoints.size(), 1u);
	// The grip's position and a further 5 are taken off on each axis: -40 - 100 - 5 = -145 and 700
	// - 50 - 5 = 645. The point is not clamped to the 20 by 20 grip.
	EXPECT_EQ(log.m_aPoints[0], oCInt2(-40 - 100 - 5, 700 - 50 - 5));
	grip->UnStealMouse();
	EXPECT_FALSE(m_pWindow->GetCaptureMouse());
	// The mouse has not moved since the first frame, so only the released capture can make the
	// difference.
	Frame();
	EXPECT_EQ(log.m_aPoints.size(), 1u) << "outside and not captured: nothing";
}
