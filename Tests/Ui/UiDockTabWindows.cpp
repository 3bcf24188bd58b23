// Docks and their tabs: the strip's clicks (home docks, locked tabs, tearing
// out), closing tabs home or elsewhere, drags between docks, floating docks
// in their own windows (closing, cancelling, removal once empty), panels by
// type, and layouts saved and restored in both object formats with a
// panel's state, including bad and old records.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Files/oStream.h"
#include "Reflection/oAccess.h"
#include "Reflection/oMetaAdapter.h"
#include "Serialization/oBinarySerializer.h"
#include "Serialization/oTextSerializer.h"
#include "Support/TestRenderWindow.h"
#include "Ui/Docking/oUIDockTabWindow.h"
#include "Ui/Editor/oUISplitter.h"
#include "UiEditorSupport.h"

// A panel with a state text its class saves and restores, and a flag that
// makes it refuse to close.
class oCDockTestPanel : public oCUILayoutWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCDockTestPanel, oCUILayoutWindow, 0x7D0C4E01)
public:
	oCTString<char> m_sState;
	bool m_bBusy = false;
};

namespace
{
	// An unchecked cast: the subject must hold an oCDockTestPanel. That holds for the accesses
	// below because StaticConstructor attaches them to that class.
	oCDockTestPanel& oPanelOf(oCSubject const& subject) { return *static_cast<oCDockTestPanel*>(subject.GetValue().GetData()); }

	// Save and Restore make the same call. Whether the text is written or read depends on the
	// serializer the dock manager holds at that moment, and without one both report failure.
	class oCDockTestStateAccess : public oISaveRestoreAccess
	{
	public:
		bool Save(oCSubject const& subject) const override
		{
			oISerializer* const s = oCUIDockTabWindowMgr::GetStateSerializer();
			return s != nullptr && s->Serialize(oPanelOf(subject).m_sState, "State");
		}
		bool Restore(oCSubject const& subject) const override
		{
			oISerializer* const s = oCUIDockTabWindowMgr::GetStateSerializer();
			return s != nullptr && s->Serialize(oPanelOf(subject).m_sState, "State");
		}
	};

	// Lets a test hold a closing back: while m_bBusy is set the panel asks for a confirmation, and
	// the dock code treats that as a reason to cancel.
	class oCDockTestConfirmAccess : public oIConfirmDestroyAccess
	{
	public:
		bool NeedsConfirmation(oCSubject const& subject) const override { return oPanelOf(subject).m_bBusy; }
		void GetConfirmationText(oCSubject const&, oCTString<char>& out) const override { out = oCTStrLiteral<char>("busy"); }
	};
} // namespace

void oCDockTestPanel::StaticConstructor(oCMetaClass& meta)
{
	// The accesses are attached to the meta class, so the dock code can save a panel's state or
	// ask for a confirmation without knowing the panel's type.
	meta.AddMetaAdapter(*oNew<oCTMetaAdapterImpl<oISaveRestoreAccess, oCDockTestStateAccess>>(), nullptr, 0, c_sEmpty);
	meta.AddMetaAdapter(*oNew<oCTMetaAdapterImpl<oIConfirmDestroyAccess, oCDockTestConfirmAccess>>(), nullptr, 0, c_sEmpty);
}
oREGISTER_CLASS(oCDockTestPanel)

namespace
{
	// Render windows without a graphics API: each has its own desktop of the
	// UI manager; removals wait for ProcessRemovals, as the engine's wait for
	// the end of the frame's input. Screens: one of 1920 x 1080 at (0, 0).
	class oCDockTestWindows : public oIRenderWindowMgr
	{
	public:
		// Keeps position and size as plain numbers and counts the calls to the front, so tests can
		// read back what the dock code asked for.
		class Window : public oCTestRenderWindow
		{
		public:
			using oCTestRenderWindow::oCTestRenderWindow;
			oCInt2 GetOuterScreenPos() const override { return m_i2Position; }
			void SetOuterScreenPos(oCInt2 const& p) override { m_i2Position = p; }
			void BringToFront() override { ++m_iFronts; }
			void SetPixelSize(oCUInt2 const& size) override
			{
				m_uPixelWidth = size.m_uX;
				m_uPixelHeight = size.m_uY;
			}
			// The restore test recognises a window that was not moved by this starting position.
			oCInt2 m_i2Position{40, 30};
			int m_iFronts = 0;
		};

		~oCDockTestWindows() override
		{
			// RemoveRenderWindow takes the window out of the list, which is what ends the loop.
			// Removing by that route also runs the closed calls and drops each desktop.
			while (!m_apWindows.empty())
				RemoveRenderWindow(*m_apWindows.back());
		}
		oIRenderWindow* AddRenderWindow(oCUIWindowMgr& ui, oCUInt2 const& size, bool, oCTStr<char> const& name, bool, bool) override
		{
			// The window needs its desktop before anyone sees it: the desktop is made for the
			// window, sized to match, tied to it, and the window is listed last. It stays
			// allocated until RemoveRenderWindow deletes it.
			Window* window = new Window(size.m_uX, size.m_uY);
			oCUIDesktop* desktop = ui._AddDesktop(window, name);
			desktop->SetSize(int32_t(size.m_uX), int32_t(size.m_uY), true);
			window->_SetDesktop(desktop);
			// Kept for RemoveRenderWindow, which gets no UI manager of its own to remove the
			// desktop from.
			m_pUi = &ui;
			m_apWindows.push_back(window);
			return window;
		}
		void RemoveRenderWindow(oIRenderWindow& window) override
		{
			for (size_t i = 0; i < m_apWindows.size(); ++i)
				if (m_apWindows[i] == &window)
				{
					// The order matters. The window leaves the list first, so the closed calls no
					// longer find it there. They run while the desktop and its docks still exist,
					// then the desktop goes, and the window, which those steps still use, is
					// deleted last. A window that is not listed is left alone.
					m_apWindows.erase(m_apWindows.begin() + long(i));
					window.GrabClosedSignal().Call(window);
					if (window.GetDesktop() != nullptr)
						m_pUi->_RemoveDesktop(*window.GetDesktop());
					delete &window;
					return;
				}
		}
		void AsyncRemoveRenderWindow(oIRenderWindow& window) override { m_apPending.push_back(&window); }
		void ProcessRemovals()
		{
			std::vector<oIRenderWindow*> pending;
			// Swapping first means that a removal requested while this loop runs lands in the
			// emptied list and waits for the next call, instead of changing the vector being
			// walked.
			pending.swap(m_apPending);
			for (oIRenderWindow* window : pending)
				RemoveRenderWindow(*window);
		}
		// The close button: the closing calls, then the removal unless one cancels.
		bool Close(oIRenderWindow& window)
		{
			// The handlers answer through this record: one that sets m_bCancel keeps the window,
			// and Close returns false with nothing queued.
			oIRenderWindowClosing closing{window};
			window.GrabClosingSignal().Call(closing);
			if (closing.m_bCancel)
				return false;
			AsyncRemoveRenderWindow(window);
			// Handles the whole queue, so removals that were already waiting happen here too.
			ProcessRemovals();
			return true;
		}
		unsigned int GetRenderWindowCount() const override { return unsigned(m_apWindows.size()); }
		oIRenderWindow* GetFirstRenderWindow() const override { return m_apWindows.empty() ? nullptr : m_apWindows[0]; }
		oIRenderWindow* FindRenderWindowFromDesktop(oCUIDesktop& desktop) const override
		{
			for (Window* window : m_apWindows)
				if (window->GetDesktop() == &desktop)
					return window;
			return nullptr;
		}
		bool AnyScreenContainsPixelRect(oCIntRect const& r) const override
		{
			// The far edges count as inside: a 640 wide window at x 1280 ends at 1920 and fits.
			// The size itself is not checked: a rectangle at (500, 500) of size -200 x -100 ends
			// at (300, 400) and passes, so the restore code has to reject it by itself.
			return r.m_i2TopLeft.m_iX >= 0 && r.m_i2TopLeft.m_iY >= 0 && r.m_i2TopLeft.m_iX + r.m_i2Size.m_iX <= 1920 &&
				   r.m_i2TopLeft.m_iY + r.m_i2Size.m_iY <= 1080;
		}

		// The windows in the order they were added, which the restore test uses to match them with
		// its records.
		std::vector<Window*> m_apWindows;
		std::vector<oIRenderWindow*> m_apPending;
		oCUIWindowMgr* m_pUi = nullptr;
	};

	// Runs the dock code against the window manager above. The dock manager is reached through
	// Grab and is shared between tests, so registrations are cleared on the way in and on the way
	// out.
	class UiDockTabWindowsTest : public oCUiEditorTest
	{
	protected:
		void SetUp() override
		{
			oCUiEditorTest::SetUp();
			m_pWindows = std::make_unique<oCDockTestWindows>();
			Docks().ClearRegistrations();
		}
		void TearDown() override
		{
			// The windows go first, because removing them calls the UI manager to drop their
			// desktops. The base class is torn down last.
			m_pWindows.reset();
			Docks().ClearRegistrations();
			oCUiEditorTest::TearDown();
		}
		static oCUIDockTabWindowMgr& Docks() { return oCUIDockTabWindowMgr::Grab(); }
		// A docked dock of the id at (x, 0), 300 x 400 on the main desktop.
		oCUIDockTabWindow* Dock(char const* id, int x = 0)
		{
			// The strip takes 20 of the 400 pixels, which leaves a tab 300 x 380.
			oCUIDockTabWindow* dock = Add<oCUIDockTabWindow>(*m_pDesktop, x, 0, 300, 400);
			dock->SetIdentifier(oCTStr<char>(id));
			return dock;
		}
		// The panel is not made by a registered type, but it counts as one of that type if its
		// identifier equals the type's window id. Tests use this to get a panel with or without a
		// home dock.
		static oCDockTestPanel* Panel(char const* id, char const* state = "")
		{
			oCDockTestPanel* panel = oNew<oCDockTestPanel>();
			panel->SetIdentifier(oCTStr<char>(id));
			panel->SetTitle(oCTStr<char>(id));
			panel->m_sState = oCTStr<char>(state);
			return panel;
		}
		// A type made by the test's call, with its window id and home.
		void PanelType(char const* name, char const* windowId, char const* home)
		{
			// The call is bound to this fixture, so the registration must not outlive it; TearDown
			// clears it. The types share MakePanel, which makes m_iMade a count over all of them.
			Docks().RegisterWindowType(oCTStr<char>(windowId), oCTStr<char>(home),
				oCUIDockTabWindowMgr::oTCreateCall(this, &UiDockTabWindowsTest::MakePanel), oCTStr<char>(name), oCTStrLiteral<char>(""));
		}
		oCUIWindow& MakePanel()
		{
			++m_iMade;
			// The panel has no identifier yet. The dock code gives it the window id of its type,
			// as the test of panels by type checks with "LOOSE".
			return *oNew<oCDockTestPanel>();
		}
		// A press of the middle, left or right button on tab i of a dock at
		// the desktop's (x, 0), then the button up.
		void ClickTab(int x, unsigned tab, char button)
		{
			oCUIMouseBtnStatus s;
			// Any letter other than 'm' and 'l' stands for the right button.
			oCUISingleMouseBtnStatus& b = button == 'm' ? s.m_oMiddle : button == 'l' ? s.m_oLeft
																					  : s.m_oRight;
			b.m_bDown = b.m_bPressed = true;
			// Tabs are 120 wide in a strip 20 high, so this is the middle of the tab: tab 1 of a
			// dock at 400 is hit at (580, 10). The second call, with no button set, is the
			// release.
			Mouse(x + 120 * int(tab) + 60, 10, s);
			Mouse(x + 120 * int(tab) + 60, 10, oCUIMouseBtnStatus());
		}
		// Mouse updates on a floating dock's own desktop.
		void ClickFloatingTab(oCUIDockTabWindow& dock, unsigned tab, char button)
		{
			oCUIMouseBtnStatus s;
			oCUISingleMouseBtnStatus& b = button == 'm' ? s.m_oMiddle : button == 'l' ? s.m_oLeft
																					  : s.m_oRight;
			b.m_bDown = b.m_bPressed = true;
			// A floating dock has a desktop of its own and sits at its corner, so the position
			// needs no dock offset and the input goes to that desktop instead of the main one.
			m_pMgr->_InjectMouseInformation(*dock.GetDesktop(), oCInt2(120 * int(tab) + 60, 10), s);
			m_pMgr->_InjectMouseInformation(*dock.GetDesktop(), oCInt2(120 * int(tab) + 60, 10), oCUIMouseBtnStatus());
		}
		// Lists the identifiers in tab order, a star marking a visible tab. An entry ends in a
		// space, so the expected texts do too, and an empty dock gives "".
		static std::string Tabs(oCUIDockTabWindow const& dock)
		{
			std::string out;
			for (oCUIWindow const* tab : dock.GetChildren())
				out += std::string(tab->GetIdentifier().GetPtr(), tab->GetIdentifier().GetLength()) + (tab->IsVisible() ? "* " : " ");
			return out;
		}
		// Returns the first floating dock, or null. With several open, as in the restore of bad
		// records, a test has to look a dock up by its id.
		oCUIDockTabWindow* Floating() const
		{
			for (oCUIDockTabWindow* dock : Docks().GetDocks())
				if (dock->IsFloating())
					return dock;
			return nullptr;
		}

		std::unique_ptr<oCDockTestWindows> m_pWindows;
		int m_iMade = 0;
	};
} // namespace

TEST_F(UiDockTabWindowsTest, TheStripShowsClosesAndTearsOutTabs)
{
	PanelType("Curves", "CURVES", "Left");
	oCUIDockTabWindow* left = Dock("Left");
	oCUIDockTabWindow* right = Dock("Right", 400);
	EXPECT_EQ(left->GetClientMargin(), oCUIMargin(0, 20, 0, 0));
	// The home is matched by the dock's identifier, so the dock named "Left" must exist before
	// this call for the panel to land in it.
	oCUIWindow* curves = oCUIDockTabWindow::FocusOrCreateType(oCTStrLiteral<char>("Curves"));
	ASSERT_NE(curves, nullptr);
	EXPECT_TRUE(left->HasTab(*curves)) << "made in its home dock";
	EXPECT_EQ(curves->GetSize(), oCInt2(300, 380)) << "fitted to the client area";
	left->AddTab(*Panel("A"), true);
	// A new tab goes to the end of the strip. Passing true shows it and hides the one that was
	// visible.
	EXPECT_EQ(Tabs(*left), "CURVES A* ");
	ClickTab(0, 0, 'l');
	EXPECT_EQ(Tabs(*left), "CURVES* A ") << "a left click shows the tab";

	ClickTab(0, 0, 'm');
	EXPECT_EQ(Tabs(*left), "CURVES* A ") << "a middle click in the tab's home dock does nothing";
	ClickTab(0, 5, 'm');
	EXPECT_EQ(Tabs(*left), "CURVES* A ") << "right of the last tab: nothing";

	// Adding a tab that another dock holds moves it. CURVES keeps its home "Left", so closing it
	// here sends it back, while B has no type and no home.
	right->AddTab(*curves, true);
	right->AddTab(*Panel("B"), false);
	struct Closed
	{
		int calls = 0;
		void On(oCUIEvent& e)
		{
			// A call without a window adds 100, so the expected total of 2 proves both the number
			// of calls and that each carried its tab.
			calls += e.m_pWindow != nullptr ? 1 : 100;
		}
	} closed;
	right->m_oTabClosedHandler = oCUIWindow::oTEventHandler(&closed, &Closed::On);
	ClickTab(400, 0, 'm');
	EXPECT_EQ(Tabs(*right), "B* ") << "the next tab shows";
	EXPECT_EQ(Tabs(*left), "A CURVES* ") << "the closed tab went home";
	ClickTab(400, 0, 'm');
	Clock(0.1f);
	EXPECT_EQ(Tabs(*right), "") << "without a type the closed tab is destroyed";
	EXPECT_EQ(closed.calls, 2) << "the dock's tab-closed call, once a tab";

	oCDockTestPanel* locked = Panel("L");
	right->AddTab(*locked, true);
	// The lock is set through the dock and blocks both ways out, the middle and the right click.
	// Once it is lifted, the same right click tears the tab out.
	right->SetTabLocked(*locked, true);
	ClickTab(400, 0, 'm');
	ClickTab(400, 0, 'r');
	EXPECT_EQ(Tabs(*right), "L* ") << "a locked tab neither closes nor tears out";
	right->SetTabLocked(*locked, false);
	ClickTab(400, 0, 'r');
	EXPECT_EQ(Tabs(*right), "");
	oCUIDockTabWindow* floating = Floating();
	ASSERT_NE(floating, nullptr) << "a right click tears the tab out";
	EXPECT_TRUE(floating->HasTab(*locked));
	EXPECT_TRUE(floating->GetIdentifier().StartsWith(c_sFloatingDockPrefix));
	EXPECT_EQ(floating->GetRenderWindow()->GetPixelSize(), oCUInt2(800, 600));
	EXPECT_EQ(floating->GetDesktop()->GetBackgroundColor(), oColors::Black);

	// The tab is already in a floating dock, so tearing it out would just trade one window for
	// another. The window count confirms that none was added.
	ClickFloatingTab(*floating, 0, 'r');
	EXPECT_TRUE(floating->HasTab(*locked)) << "a right click on a floating dock's tab tears nothing";
	EXPECT_EQ(m_pWindows->GetRenderWindowCount(), 1u);
}

TEST_F(UiDockTabWindowsTest, TheLastTabOfAFloatingDockLeavesItEmptyAndItsWindowGoes)
{
	PanelType("Curves", "CURVES", "Left");
	oCUIDockTabWindow* left = Dock("Left");
	// The panel is not made by the registered type. Its identifier matches the type's window id,
	// and that is enough to send it to "Left" when it is closed.
	oCUIDockTabWindow* floating = oCUIDockTabWindow::CreateFloatingDockFor(*Panel("CURVES"), oCUInt2(640, 480));
	ASSERT_NE(floating, nullptr);
	// The window's title is set in the update, not when the dock is made, so the check needs this
	// call.
	floating->_Update();
	EXPECT_TRUE(floating->GetRenderWindow()->GetTitle().Equals(oCTStrLiteral<char>("CURVES"))) << "the window takes the tab's title";
	ClickFloatingTab(*floating, 0, 'm');
	EXPECT_EQ(floating->GetTabCount(), 0u);
	EXPECT_EQ(Tabs(*left), "CURVES* ") << "the tab went home";
	EXPECT_TRUE(m_pWindows->m_apPending.empty()) << "nothing until the next update";
	floating->_Update();
	// The second update checks that the dock remembers its request. The window is still there,
	// since removals wait for ProcessRemovals, and a repeated request would queue it twice.
	floating->_Update();
	EXPECT_EQ(m_pWindows->m_apPending.size(), 1u) << "an empty floating dock asks once for its window's removal";
	m_pWindows->ProcessRemovals();
	EXPECT_EQ(m_pWindows->GetRenderWindowCount(), 0u);
	Clock(0.1f);
	EXPECT_EQ(Floating(), nullptr) << "the dock went with its desktop";
}

TEST_F(UiDockTabWindowsTest, ClosingAFloatingWindowRemovesEveryTab)
{
	PanelType("Curves", "CURVES", "Left");
	PanelType("Orphan", "ORPHAN", "Nowhere");
	PanelType("Self", "SELF", "FLT~self");
	oCUIDockTabWindow* left = Dock("Left");
	oCUIDockTabWindow* floating = oCUIDockTabWindow::CreateFloatingDockFor(*Panel("CURVES"), oCUInt2(640, 480));
	ASSERT_NE(floating, nullptr);
	// Renamed after creation so that the home of type "Self" is the very dock about to close, a
	// home that exists but cannot take the tab.
	floating->SetIdentifier(oCTStrLiteral<char>("FLT~self"));
	oCDockTestPanel* busy = Panel("ORPHAN");
	// Together the four tabs cover the outcomes of a closing: a home that exists, a home that is
	// missing, the closing dock as home, and no type at all.
	floating->AddTab(*busy, false);
	floating->AddTab(*Panel("SELF"), false);
	floating->AddTab(*Panel("PLAIN"), false);
	busy->m_bBusy = true;
	// One busy tab out of four stops the closing as a whole. The count of 4 below shows that no
	// tab was moved before the refusal.
	EXPECT_FALSE(m_pWindows->Close(*floating->GetRenderWindow())) << "a tab that asks for a confirmation cancels the closing";
	EXPECT_FALSE(Docks().ConfirmAllTabClose());
	EXPECT_EQ(floating->GetTabCount(), 4u);
	busy->m_bBusy = false;
	EXPECT_TRUE(m_pWindows->Close(*floating->GetRenderWindow()));
	EXPECT_EQ(Tabs(*left), "CURVES ORPHAN SELF* ")
		<< "home, then the first docked dock for a missing home and for the closed floating dock itself; no type: destroyed";
	Clock(0.1f);
	EXPECT_EQ(Floating(), nullptr);
	EXPECT_EQ(m_pWindows->GetRenderWindowCount(), 0u);
	left->HideAllBut(nullptr);

	// With no docked dock left, such tabs are destroyed rather than kept.
	left->DestroyAndDelete();
	// The type's home "Nowhere" does not exist and "Left" is gone, so neither the home nor the
	// fallback to a docked dock is available.
	floating = oCUIDockTabWindow::CreateFloatingDockFor(*Panel("ORPHAN"), oCUInt2(640, 480));
	ASSERT_NE(floating, nullptr);
	EXPECT_TRUE(m_pWindows->Close(*floating->GetRenderWindow()));
	Clock(0.2f);
	EXPECT_EQ(Docks().FindDockedWindowById(oCTStrLiteral<char>("ORPHAN")), nullptr);
}

TEST_F(UiDockTabWindowsTest, DragsMoveTabsBetweenDocks)
{
	oCUIDockTabWindow* left = Dock("Left");
	oCUIDockTabWindow* right = Dock("Right", 400);
	oCDockTestPanel* a = Panel("A");
	left->AddTab(*a, true);
	left->AddTab(*Panel("B"), false);
	Mouse(60, 10, oUiButtons('p'));
	// Six pixels of movement with the button held turn the press into a drag.
	Mouse(66, 10, oUiButtons('h'));
	oCUiDragData& data = m_pMgr->GrabDragData();
	ASSERT_EQ(data.m_aObjects.GetLength(), 1u) << "a drag from the strip carries the visible tab";
	EXPECT_EQ(data.m_aObjects[0].GetTarget(), a);
	EXPECT_TRUE(data.m_sLabel.Equals(oCTStrLiteral<char>("A")));
	EXPECT_TRUE(bool(data.m_pIcon)) << "the document icon without a type icon";

	// The drag events are built by hand and passed straight to the docks. The last argument tells
	// a drop from a hover.
	oCUIDragEvent over(left, oCInt2(50, 50), &data, false, false);
	left->OnDragEvent(over);
	EXPECT_FALSE(over.m_bAccepted) << "the dock that holds the tab refuses it";
	oCUIDragEvent hover(right, oCInt2(50, 50), &data, false, false);
	right->OnDragEvent(hover);
	EXPECT_TRUE(hover.m_bAccepted);
	EXPECT_EQ(Tabs(*right), "") << "a hover moves nothing";
	// The same place and data as the hover, with the drop flag set: now the tab moves.
	oCUIDragEvent drop(right, oCInt2(50, 50), &data, false, true);
	right->OnDragEvent(drop);
	EXPECT_EQ(Tabs(*right), "A* ");
	// B was added hidden and stays so for now. A dock whose tabs are all hidden shows the first
	// one at its next update.
	EXPECT_EQ(Tabs(*left), "B ");
	EXPECT_TRUE(data.m_aObjects.IsEmpty()) << "the drop is taken";
	Mouse(66, 10, oUiButtons('r'));

	// The same window twice, so the number of objects is the one thing wrong with this drag. It is
	// offered to "Left", which no longer holds the tab and so has no other ground to refuse it.
	data.m_aObjects.AddCopy(oCTypedPtr(a, *oCTRegisterClass<oCUIWindow>::MetaClass()));
	data.m_aObjects.AddCopy(oCTypedPtr(a, *oCTRegisterClass<oCUIWindow>::MetaClass()));
	oCUIDragEvent two(left, oCInt2(50, 50), &data, false, true);
	left->OnDragEvent(two);
	EXPECT_FALSE(two.m_bAccepted) << "only a drag of exactly one window";
	// The data belongs to the UI manager, and the refused drop left both entries in it.
	data.Reset();
}

TEST_F(UiDockTabWindowsTest, AnEmptyDockCollapsesItsPaneAndOneTabStaysVisible)
{
	oCUISizeableWindow* side = Add<oCUISizeableWindow>(*m_pDesktop, 0, 0, 200, 400);
	oCUIDockTabWindow* dock = Add<oCUIDockTabWindow>(*side, 0, 0, 192, 400);
	dock->SetIdentifier(oCTStrLiteral<char>("Side"));
	// Rendering runs the dock's update, and that is what collapses or expands the parent.
	std::vector<std::string> const log = Render();
	EXPECT_TRUE(side->IsCollapsed()) << "empty: the sizeable parent collapses";
	dock->AddTab(*Panel("A"), true);
	dock->AddTab(*Panel("B"), false);
	Render();
	EXPECT_FALSE(side->IsCollapsed()) << "tabs again: it expands";
	// The dock expands its parent when it goes from empty to filled, not at every update with
	// tabs. Otherwise it would undo this collapse at the next render.
	side->Collapse();
	Render();
	EXPECT_TRUE(side->IsCollapsed()) << "a collapse by the user stays";
	side->UnCollapse();

	// Forces a state that AddTab does not produce, two visible tabs at once, to see the update
	// bring it back to one.
	dock->GetTab(1)->_SetVisible(true, true);
	dock->_Update();
	EXPECT_EQ(Tabs(*dock), "A* B ") << "the first visible tab wins";
	dock->HideAllBut(nullptr);
	dock->_Update();
	EXPECT_EQ(Tabs(*dock), "A* B ") << "none visible: the first shows";

	std::vector<std::string> const strip = Render();
	std::vector<std::string> const texts = Matching(strip, "TextInRect ");
	ASSERT_EQ(texts.size(), 2u);
	// The number pairs are a position and a size. The visible tab starts 2 pixels lower and is 18
	// high, so it still ends at the strip's lower edge of 20. The comparison stops after the
	// alignment, and the prefix length must be changed along with the text.
	EXPECT_EQ(texts[0].substr(0, 26), "TextInRect A 0,2 120,18 h1") << "the visible tab's title, 18 high";
	EXPECT_EQ(texts[1].substr(0, 28), "TextInRect B 120,0 120,20 h1") << "the others 20 high";
	EXPECT_EQ(Matching(strip, "Rect 0,0 192,20").size(), 1u) << "the strip";
	// One pixel narrower than the tab's 120, which leaves a gap before the next tab.
	EXPECT_EQ(Matching(strip, "Rect 0,2 119,18").size(), 1u) << "the visible tab's background";
}

TEST_F(UiDockTabWindowsTest, PanelsByType)
{
	PanelType("Curves", "CURVES", "Left");
	PanelType("Loose", "LOOSE", "");
	oCUIDockTabWindow* left = Dock("Left");
	EXPECT_EQ(oCUIDockTabWindow::FocusOrCreateType(oCTStrLiteral<char>("Unknown")), nullptr);
	oCUIWindow* curves = oCUIDockTabWindow::FocusOrCreateType(oCTStrLiteral<char>("Curves"));
	// Showing A hides CURVES, so the check further down that CURVES is visible proves that the
	// next call brought it forward.
	left->AddTab(*Panel("A"), true);
	EXPECT_EQ(oCUIDockTabWindow::FocusOrCreateType(oCTStrLiteral<char>("Curves")), curves) << "docked: only focused";
	EXPECT_EQ(m_iMade, 1) << "no second window";
	EXPECT_TRUE(curves->IsVisible());
	EXPECT_EQ(Docks().FindTypeFromWindow(*curves), Docks().FindTypeFromName(oCTStrLiteral<char>("Curves")));

	oCUIWindow* loose = oCUIDockTabWindow::FocusOrCreateType(oCTStrLiteral<char>("Loose"));
	ASSERT_NE(loose, nullptr);
	oCUIDockTabWindow* floating = Floating();
	ASSERT_NE(floating, nullptr) << "no home dock: a floating one";
	EXPECT_TRUE(floating->HasTab(*loose));
	EXPECT_TRUE(loose->GetIdentifier().Equals(oCTStrLiteral<char>("LOOSE")));
	// The cast holds because the windows in this test come from oCDockTestWindows. It is needed to
	// read the count of calls to the front.
	auto* window = static_cast<oCDockTestWindows::Window*>(floating->GetRenderWindow());
	EXPECT_EQ(oCUIDockTabWindow::FocusOrCreateType(oCTStrLiteral<char>("Loose")), loose);
	// One call in total: making the floating panel did not bring its window to the front, focusing
	// it did.
	EXPECT_EQ(window->m_iFronts, 1) << "focusing a floating panel brings its window to the front";

	// This panel sits in no dock and was not made by a type, so the identifier is the one link to
	// its type.
	oCUIWindow* byId = Panel("CURVES");
	EXPECT_EQ(Docks().FindTypeFromWindow(*byId), Docks().FindTypeFromName(oCTStrLiteral<char>("Curves"))) << "a window's identifier finds its type";
	byId->DestroyAndDelete();
	EXPECT_EQ(Docks().FindDockedWindow(*oCTRegisterClass<oCDockTestPanel>::MetaClass()), curves);
	oCTVector<oCUIWindow*> all;
	Docks().FindAllDockedWindow(*oCTRegisterClass<oCDockTestPanel>::MetaClass(), all);
	// CURVES and A in the docked dock and LOOSE in the floating one: the search covers both kinds
	// and includes panels without a type.
	EXPECT_EQ(all.GetLength(), 3u);
	EXPECT_TRUE(Docks().TryDeleteDockedWindow(*loose));
	// The desktop is a window but no dock's tab, so it is refused.
	EXPECT_FALSE(Docks().TryDeleteDockedWindow(*m_pDesktop));
	// Done while CURVES is still alive. Its tag points to the type that is freed here, so the tag
	// has to be cleared with it.
	Docks().ClearRegistrations();
	EXPECT_EQ(curves->GetTag(), nullptr) << "no tag is left pointing to a freed type";
}

namespace
{
	enum class oEFormat
	{
		Text,
		Binary
	};

	// Writes the layout and reads it into a second object, reporting failure at the first step
	// that fails. The saver is closed before the reading starts, and the name "Layout" must be the
	// same on both sides.
	bool oSaveAndLoad(oEFormat format, oCUiDockLayout& layout, oCUiDockLayout& loaded)
	{
		if (format == oEFormat::Text)
		{
			oCMemoryTextStream stream;
			oCTextSaver saver;
			if (!saver.Open(stream) || !saver.ProcessObjectAndPointers(layout, "Layout"))
				return false;
			saver.Close();
			oCTextLoader loader;
			return loader.Open(stream) && loader.ProcessObjectAndPointers(loaded, "Layout");
		}
		oCMemoryBinaryStream memory;
		oCBinarySaver saver;
		if (!saver.Open(memory) || !saver.ProcessObjectAndPointers(layout, "Layout"))
			return false;
		saver.Close();
		// Writing leaves the position at the end of the stream, where the loader would find
		// nothing to read.
		memory.SeekToBeginning();
		oCBinaryLoader loader;
		return loader.Open(memory) && loader.ProcessObjectAndPointers(loaded, "Layout");
	}
} // namespace

TEST_F(UiDockTabWindowsTest, LayoutsSaveAndRestoreInBothFormats)
{
	// Both passes share one fixture, so the end of the loop has to undo everything the body set
	// up.
	for (oEFormat format : {oEFormat::Text, oEFormat::Binary})
	{
		SCOPED_TRACE(format == oEFormat::Text ? "text" : "binary");
		PanelType("Curves", "CURVES", "Left");
		PanelType("Graph", "GRAPH", "");
		oCUIDockTabWindow* left = Dock("Left");
		oCUIDockTabWindow* right = Dock("Right", 400);
		left->AddTab(*Panel("OUTLINE"), true);
		oCUIWindow* curves = oCUIDockTabWindow::FocusOrCreateType(oCTStrLiteral<char>("Curves"));
		// Quotes and a line break would damage a text record that does not escape them. The state
		// must come back unchanged from both formats.
		static_cast<oCDockTestPanel*>(curves)->m_sState = oCTStrLiteral<char>("zoom=2 \"x\"\nline two");
		right->AddTab(*Panel("PROPS"), true);
		oCUIWindow* graph = oCUIDockTabWindow::FocusOrCreateType(oCTStrLiteral<char>("Graph"));
		static_cast<oCDockTestPanel*>(graph)->m_sState = oCTStrLiteral<char>("nodes=3");
		oCUIDockTabWindow* floating = Floating();
		ASSERT_NE(floating, nullptr);
		// Position and size both differ from those of a new window, (40, 30) and 800 x 600, so a
		// restore that ignores the record is noticed.
		floating->GetRenderWindow()->SetOuterScreenPos(oCInt2(100, 80));
		floating->GetRenderWindow()->SetPixelSize(oCUInt2(640, 420));
		// A copy, since the dock is destroyed before its id is compared with that of the restored
		// one.
		oCTString<char> const floatingId = floating->GetIdentifier();

		oCUiDockLayout layout;
		Docks().SaveLayout(layout);
		ASSERT_EQ(layout.m_vDocks.GetLength(), 3u);
		EXPECT_TRUE(layout.m_vDocks[2].m_bFloating);
		EXPECT_TRUE(layout.m_vDocks[2].IsFloating());
		// Position and pixel size of the floating dock's window. Docked docks save an empty
		// rectangle, as the next line shows, because they have no window of their own.
		EXPECT_EQ(layout.m_vDocks[2].m_oRect, oCIntRect(100, 80, 640, 420));
		EXPECT_EQ(layout.m_vDocks[0].m_oRect, oCIntRect(0, 0, 0, 0));
		ASSERT_EQ(layout.m_vDocks[0].m_vTabs.GetLength(), 2u);
		EXPECT_TRUE(layout.m_vDocks[0].m_vTabs[0].m_sTypeName.IsEmpty()) << "a panel without a type";
		EXPECT_TRUE(layout.m_vDocks[0].m_vTabs[1].m_sTypeName.Equals(oCTStrLiteral<char>("Curves")));
		EXPECT_FALSE(layout.m_vDocks[0].m_vTabs[1].m_sState.IsEmpty()) << "the state text from the panel's access";

		oCUiDockLayout loaded;
		ASSERT_TRUE(oSaveAndLoad(format, layout, loaded));

		// The floating dock and the typed panels go; the docked docks stay.
		m_pWindows->Close(*floating->GetRenderWindow());
		Clock(0.1f);
		Docks().TryDeleteDockedWindow(*curves);
		curves->DestroyAndDelete();
		oCUIWindow* props = Docks().FindDockedWindowById(oCTStrLiteral<char>("PROPS"));
		// Moves PROPS to the wrong dock on purpose, so finding it in "Right" afterwards proves
		// that the restore moved it.
		left->AddTab(*props, false);
		ASSERT_EQ(Floating(), nullptr);

		Docks().RestoreLayout(loaded, *m_pMgr);
		EXPECT_EQ(Tabs(*left), "OUTLINE CURVES* ");
		EXPECT_EQ(Tabs(*right), "PROPS* ") << "a panel without a type moves back by its identifier";
		floating = Floating();
		ASSERT_NE(floating, nullptr);
		EXPECT_TRUE(floating->GetIdentifier().Equals(floatingId));
		EXPECT_EQ(Tabs(*floating), "GRAPH* ");
		EXPECT_EQ(floating->GetRenderWindow()->GetOuterScreenPos(), oCInt2(100, 80));
		EXPECT_EQ(floating->GetRenderWindow()->GetPixelSize(), oCUInt2(640, 420));
		auto const state = [&](char const* id) {
			oCUIWindow* w = Docks().FindDockedWindowById(oCTStr<char>(id));
			// A missing panel gives "?", which fails the comparison with a readable text instead
			// of a null access.
			return w == nullptr ? std::string("?") : std::string(static_cast<oCDockTestPanel*>(w)->m_sState.GetPtr());
		};
		EXPECT_EQ(state("CURVES"), "zoom=2 \"x\"\nline two");
		EXPECT_EQ(state("GRAPH"), "nodes=3");

		// The reset destroys the old manager and its windows before a new one is built. The
		// assignment alone would build the new one first, and both would exist for a moment.
		m_pWindows.reset();
		m_pWindows = std::make_unique<oCDockTestWindows>();
		// The next pass makes docks with the same identifiers, and lookups by id must not find
		// these.
		left->DestroyAndDelete();
		right->DestroyAndDelete();
		Clock(0.2f);
		Docks().ClearRegistrations();
	}
}

TEST_F(UiDockTabWindowsTest, RestoringBadOrOldRecordsKeepsDefaults)
{
	PanelType("Curves", "CURVES", "");
	oCUiDockLayout layout;
	struct Case
	{
		char const* name;
		oCIntRect rect;
		char const* why;
	} const cases[] = {
		{"FLT~outside", oCIntRect(3000, 80, 640, 420), "outside every screen"},
		{"FLT~negative", oCIntRect(500, 500, -200, -100), "a negative rectangle"},
		{"FLT~empty", oCIntRect(100, 80, 0, 0), "no area"},
	};
	for (Case const& c : cases)
	{
		oCUiDockLayoutDock& dock = layout.m_vDocks.Add();
		dock.m_sName = oCTStr<char>(c.name);
		dock.m_bFloating = true;
		dock.m_oRect = c.rect;
	}
	// The fourth record repeats the first one's name, so four records must give three windows. Its
	// tabs belong in the dock the first record made.
	oCUiDockLayoutDock& twice = layout.m_vDocks.Add();
	twice.m_sName = oCTStrLiteral<char>("FLT~outside");
	// The unknown type comes first, which shows that skipping it does not stop the tabs after it
	// from being restored.
	oCUiDockLayoutTab& unknown = twice.m_vTabs.Add();
	unknown.m_sTypeName = oCTStrLiteral<char>("NoSuchType");
	unknown.m_sIdentifier = oCTStrLiteral<char>("X");
	oCUiDockLayoutTab& known = twice.m_vTabs.Add();
	known.m_sTypeName = oCTStrLiteral<char>("Curves");
	known.m_sIdentifier = oCTStrLiteral<char>("CURVES");
	Docks().RestoreLayout(layout, *m_pMgr);
	ASSERT_EQ(m_pWindows->GetRenderWindowCount(), 3u) << "a repeated dock id reuses the dock";
	// Windows are listed in the order the records made them, so window i belongs to case i. The
	// expected values are those of a new floating dock: the position a test window starts with and
	// the default size of 800 x 600.
	for (size_t i = 0; i < 3; ++i)
	{
		EXPECT_EQ(m_pWindows->m_apWindows[i]->GetOuterScreenPos(), oCInt2(40, 30)) << cases[i].why;
		EXPECT_EQ(m_pWindows->m_apWindows[i]->GetPixelSize(), oCUInt2(800, 600)) << cases[i].why;
	}
	oCUIDockTabWindow* outside = Docks().FindDockById(oCTStrLiteral<char>("FLT~outside"));
	ASSERT_NE(outside, nullptr);
	EXPECT_EQ(Tabs(*outside), "CURVES* ") << "the unknown type is skipped";

	// A tab record of minor version 0 carries no state: none is restored.
	oCUiDockLayoutTab tab;
	tab.m_sTypeName = oCTStrLiteral<char>("Curves");
	tab.m_sIdentifier = oCTStrLiteral<char>("CURVES");
	tab.m_sState = oCTStrLiteral<char>("kept?");
	oCMemoryTextStream stream;
	oCTextSaver saver;
	ASSERT_TRUE(saver.Open(stream) && saver.ProcessObjectAndPointers(tab, "Tab"));
	saver.Close();
	std::string text(stream.GetText().GetPtr(), stream.GetText().GetLength());
	size_t const version = text.find("(1.1)");
	ASSERT_NE(version, std::string::npos) << text;
	// Turns the saved record into an old one. The replacement has the same length, and the search
	// fails the test if the class's version is no longer 1.1.
	text.replace(version, 5, "(1.0)");
	size_t const state = text.find("kept?");
	ASSERT_NE(state, std::string::npos);
	// Removes the whole line with the state, its line break included: with breaks at 40 and 60,
	// the 20 characters from 41 to 60 go. The record then looks like one written without the
	// field.
	text.erase(text.rfind('\n', state) + 1, text.find('\n', state) - text.rfind('\n', state));
	oCMemoryTextStream old;
	old.SetText(oCTStr<char>(text.c_str()));
	oCUiDockLayoutTab read;
	// Filled in beforehand, so the empty text at the end shows that loading cleared it and did not
	// just leave the member alone.
	read.m_sState = oCTStrLiteral<char>("before");
	oCTextLoader loader;
	ASSERT_TRUE(loader.Open(old) && loader.ProcessObjectAndPointers(read, "Tab")) << text;
	EXPECT_TRUE(read.m_sIdentifier.Equals(oCTStrLiteral<char>("CURVES")));
	EXPECT_TRUE(read.m_sState.IsEmpty()) << "minor 0: no state text";
}
