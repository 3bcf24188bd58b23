// The window tree: new windows, children and searches, visibility with its
// fade, and the script methods.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaMember.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oVariant.h"
#include "Ui/oUILayouter.h"
#include "UiTestSupport.h"

namespace
{
	class UiWindowsTest : public oCUiDesktopTest
	{
	protected:
		// Returns the new window so that calls can nest: Named(*Named(*a, "X"), "B") in
		// ChildSearches builds a grandchild of a in one line.
		oCUIWindow* Named(oCUIWindow& parent, char const* id)
		{
			oCUIWindow* w = parent.AddWindow();
			w->SetIdentifier(id);
			return w;
		}
	};

	// An element animation stands in: the clock runs, nothing is written.
	class oCAnimatedWindow : public oCUIWindow
	{
	public:
		void Play(float duration, bool loop) { _StartAnimationClock(duration, loop); }
	};

	TEST_F(UiWindowsTest, NewWindowsAndTheirMargins)
	{
		oCUIWindow* a = m_pDesktop->AddWindow();
		EXPECT_EQ(a->GetRect(), oCIntRect(0, 0, 5, 5));
		oCUIWindow* layout = m_pDesktop->AddLayoutWindow();
		oCUIWindow* inner = a->AddWindow();
		// The new child is itself 5 x 5, and the margin adds 5 on either side: 5 + 5 + 5 = 15.
		// Until it had a child, a kept the 5 x 5 it was made with.
		EXPECT_EQ(a->GetRect(), oCIntRect(0, 0, 15, 15)) << "automatic size: the child and the margins";
		EXPECT_EQ(a->GetState(), 0x5D);
		EXPECT_TRUE(a->IsAutoWidth() && a->IsAutoHeight());
		EXPECT_EQ(&a->GetLayouter(), oIUILayouter::BoundChildren);
		EXPECT_EQ(a->GetClientMargin(), oCUIMargin(5, 5, 5, 5));
		EXPECT_EQ(layout->GetClientMargin(), oCUIMargin()) << "layout windows have no margin";
		EXPECT_EQ(&layout->GetLayouter(), oIUILayouter::VertMini);
		EXPECT_EQ(m_pDesktop->GetClientMargin(), oCUIMargin()) << "desktops have no margin";
		EXPECT_EQ(&m_pDesktop->GetLayouter(), oIUILayouter::Null);
		EXPECT_FALSE(m_pDesktop->IsMouseTarget());
		EXPECT_EQ(inner->GetDesktop(), m_pDesktop);
		EXPECT_EQ(inner->ComputeScreenPosition(), oCInt2(5, 5)) << "a child at (0, 0) sits inside the margin";
		// The offset is added to the margin: (5 - 3, 5 + 2) gives (2, 7).
		a->SetClientOffset(oCInt2(-3, 2));
		EXPECT_EQ(inner->ComputeScreenPosition(), oCInt2(2, 7)) << "the client offset moves the children";
		EXPECT_EQ(inner->GetTopParent(), m_pDesktop);
		EXPECT_EQ(m_pDesktop->GetTopParent(), nullptr);
		EXPECT_TRUE(inner->FindParent(*m_pDesktop));
		EXPECT_EQ(inner->FindParentRec(*oCTRegisterClass<oCUILayoutWindow>::MetaClass()), nullptr);
		// Each of these three calls would close a loop in the tree: a under its own child, a under
		// itself, and the root under its grandchild. They must leave every parent link as it was,
		// because a loop would have no root for a walk up the parents to end at.
		inner->AddChild(*a);
		a->AddChild(*a);
		inner->AddChild(*m_pDesktop);
		EXPECT_EQ(a->GetParent(), m_pDesktop) << "a loop is refused";
		EXPECT_EQ(m_pDesktop->GetParent(), nullptr) << "a desktop stays a root";
		a->DestroyAndDelete();
		// Only the layout window is left. The inner window was a child of a, so it never counted
		// among the desktop's own children.
		EXPECT_EQ(m_pDesktop->GetChildren().GetLength(), 1u);
	}

	TEST_F(UiWindowsTest, SizeNotificationsAndTheTitleMargin)
	{
		oCCountingWindow* w = oNew<oCCountingWindow>();
		m_pDesktop->AddChild(*w);
		w->SetSize(100, 40, true);
		w->SetAutoWidth(true);
		w->SetAutoHeight(true);
		w->SetSize(100, 40, true);
		// The one notification comes from the first SetSize. The second asks for the same 100 x
		// 40, so all it does is clear the two automatic flags through its third argument.
		EXPECT_EQ(w->m_uSizeChanges, 1u) << "an unchanged size is not notified";
		EXPECT_FALSE(w->IsAutoWidth() || w->IsAutoHeight()) << "disableAuto clears both flags anyway";
		// The order matters: both flags are switched on after Vertical is set, so what is seen
		// below is the effect of the change to Horizontal alone. It clears the automatic width and
		// leaves the automatic height.
		w->SetAttach(oSUIWindowAttach::Vertical);
		w->SetAutoWidth(true);
		w->SetAutoHeight(true);
		w->SetAttach(oSUIWindowAttach::Horizontal);
		EXPECT_FALSE(w->IsAutoWidth());
		EXPECT_TRUE(w->IsAutoHeight());

		oCUIWindow* plain = m_pDesktop->AddWindow();
		plain->SetTitle("Options");
		// The title adds 20 to the top margin of 5, and the empty title below takes the 20 away
		// again.
		EXPECT_EQ(plain->GetClientMargin().m_iTop, 25);
		plain->SetTitle("");
		EXPECT_EQ(plain->GetClientMargin().m_iTop, 5);
		oCUIWindow* layout = m_pDesktop->AddLayoutWindow();
		layout->SetTitle("A subclass");
		EXPECT_EQ(layout->GetClientMargin().m_iTop, 0) << "subclasses keep their margins";
	}

	TEST_F(UiWindowsTest, ChildSearches)
	{
		// The desktop holds A, B and a layout window also named B, in that order. A holds X, X
		// holds the deep B, and the deep B holds a window with an empty identifier. Several rows
		// expect the first of two or more matches, so adding these windows in another order
		// changes the results.
		oCUIWindow* a = Named(*m_pDesktop, "A");
		oCUIWindow* deepB = Named(*Named(*a, "X"), "B");
		oCUIWindow* empty = Named(*deepB, "");
		oCUIWindow* b = Named(*m_pDesktop, "B");
		oCUIWindow* layout = m_pDesktop->AddLayoutWindow();
		layout->SetIdentifier("B");
		int const tag = 0;
		layout->SetTag(&tag);
		oIMetaClass const& layoutClass = *oCTRegisterClass<oCUILayoutWindow>::MetaClass();
		oIMetaClass const& windowClass = *oCTRegisterClass<oCUIWindow>::MetaClass();
		struct Row
		{
			oCUIWindow* found;
			oCUIWindow* expected;
			char const* why;
		};
		// The searches run while this table is built, before the loop compares anything. Two
		// recursive searches for "B" from the desktop differ on purpose: FindChildByIdentifierRec
		// tries all direct children first and finds b, while FindChildByIdentifierAndTypeRec goes
		// down into A before it looks at the next child and finds deepB.
		Row const rows[] = {
			{m_pDesktop->FindChildByIdentifierRec("B"), b, "direct children are tried before anything deeper"},
			{a->FindChildByIdentifierRec("B"), deepB, "and then inside each child"},
			{m_pDesktop->FindChildByFullIdentifier("A:B"), deepB, "B anywhere below A"},
			{m_pDesktop->FindChildByFullIdentifier("A:"), empty, "a final ':' looks for an empty identifier below A"},
			{m_pDesktop->FindChildByFullIdentifier("A:Z"), nullptr, "an unknown identifier"},
			{m_pDesktop->FindChildByFullIdentifier("Q:B"), nullptr, "an unknown first part"},
			{m_pDesktop->FindChildByIdentifier("X"), nullptr, "X is not a direct child"},
			{m_pDesktop->FindChildByType(layoutClass), layout, "kind of a layout window"},
			{m_pDesktop->FindChildByType(windowClass), a, "every window is a window"},
			{m_pDesktop->FindChildByIdentifierAndType("B", layoutClass), layout, "identifier and kind"},
			{m_pDesktop->FindChildByIdentifierAndTag("B", &tag), layout, "the tag by address"},
			{m_pDesktop->FindChildByIdentifierAndTag("B", nullptr), b, "no tag"},
			{m_pDesktop->FindChildByIdentifierAndTagAndType("B", &tag, windowClass), layout, "all three"},
			{m_pDesktop->FindChildByIdentifierAndTypeRec("B", windowClass), deepB, "depth first: inside A before the next child"},
			{m_pDesktop->FindChildByTypeRec(layoutClass), layout, "the only layout window"},
		};
		for (Row const& r : rows)
			EXPECT_EQ(r.found, r.expected) << r.why;
	}

	TEST_F(UiWindowsTest, SortIsStableAndIterationSkipsOrStops)
	{
		// The repeated "a" and "b" test stability. Sorted, the indices read 3 (""), 1 and 5 ("a"),
		// 4 ("ab"), 0 and 2 ("b"), so each equal pair stays in the order it was made.
		char const* const ids[] = {"b", "a", "b", "", "ab", "a"};
		oCUIWindow* made[6];
		for (int i = 0; i < 6; ++i)
			made[i] = Named(*m_pDesktop, ids[i]);
		// This grandchild must not turn up among the desktop's sorted children. In the walks below
		// it shows whether a subtree was entered or skipped.
		Named(*made[1], "inside a");
		m_pDesktop->SortChildrenByIdentifier();
		oCUIWindow* const expected[] = {made[3], made[1], made[5], made[4], made[0], made[2]};
		unsigned i = 0;
		// The comparison evaluates i++ once, before the message is built, so i - 1 in the message
		// is the position just compared.
		for (oCUIWindow* child : m_pDesktop->GetChildren())
			EXPECT_EQ(child, expected[i++]) << "position " << i - 1 << ": equal identifiers keep their order";

		struct Walk
		{
			std::string m_sSeen;
			// No window is named "-", so this default never matches and Visit answers Continue for
			// every window.
			char const* m_szAnswerOne = "-";
			char const* m_szAnswerTwo = "-";
			oRecursiveIteration::EType Visit(oCUIWindow& w)
			{
				// The identifier is recorded before the answer is chosen, so a window that skips
				// or stops is still in the list. An empty identifier leaves a bare "|", which is
				// why every expected string starts with one.
				m_sSeen += std::string(w.GetIdentifier().GetPtr()) + "|";
				if (w.GetIdentifier() == m_szAnswerOne)
					return oRecursiveIteration::SkipChildren;
				if (w.GetIdentifier() == m_szAnswerTwo)
					return oRecursiveIteration::Stop;
				return oRecursiveIteration::Continue;
			}
		};
		// The identifier answered 1, the one answered 2 ("-": none).
		struct Row
		{
			char const* one;
			char const* two;
			bool stopped;
			char const* seen;
			char const* why;
		};
		// In the second row both windows named "a" answer SkipChildren, but only the first has a
		// child, so just "inside a" disappears. In the third, "ab" itself is seen and the two "b"
		// after it are not.
		Row const rows[] = {
			{"-", "-", false, "|a|inside a|a|ab|b|b|", "0 descends into every child"},
			{"a", "-", false, "|a|a|ab|b|b|", "1 skips the subtree and goes on with the next sibling"},
			{"-", "ab", true, "|a|inside a|a|ab|", "2 ends the walk with result 1"},
		};
		for (Row const& r : rows)
		{
			Walk walk;
			walk.m_szAnswerOne = r.one;
			walk.m_szAnswerTwo = r.two;
			// The walk starts with the desktop's children. The desktop itself is not visited, or
			// its own entry would come first in the list.
			bool const stopped = m_pDesktop->_IterateAllChildren(oCUIWindow::oTIterateCall(&walk, &Walk::Visit));
			EXPECT_EQ(stopped, r.stopped) << r.why;
			EXPECT_EQ(walk.m_sSeen, r.seen) << r.why;
		}
	}

	TEST_F(UiWindowsTest, FadeRunsThroughTheDesktopUpdates)
	{
		oCUIWindow* w = m_pDesktop->AddWindow();
		w->SetAlphaWhenVisible(0.8f);
		w->SetFadeTime(0.25f);
		w->_SetVisible(false, false);
		EXPECT_FALSE(w->IsVisible()) << "the bit changes at once";
		EXPECT_FLOAT_EQ(w->GetAlpha(), 0.8f);
		Update(0.125f);
		// Half of the 0.25 s has passed, so half of the 0.8 is left.
		EXPECT_NEAR(w->GetAlpha(), 0.4f, 1e-5f);
		Update(0.125f);
		// Compared exactly: the end of the fade has to land on 0, not merely near it.
		EXPECT_EQ(w->GetAlpha(), 0.0f);
		EXPECT_FALSE(w->IsUpdateHookRegistered());
		EXPECT_EQ(m_pDesktop->GrabUpdateSignal().GetLength(), 0u) << "the update hook is gone";
		w->_SetVisible(true, false);
		Update(0.125f);
		EXPECT_NEAR(w->GetAlpha(), 0.4f, 1e-5f) << "showing fades in the same way";
		EXPECT_NEAR(w->GetAlphaRecursive(), 0.4f, 1e-5f);
	}

	TEST_F(UiWindowsTest, ShowingAVisibleWindow)
	{
		struct Row
		{
			bool immediate;
			float alpha;
			char const* why;
		};
		Row const rows[] = {
			{false, 0.3f, "not immediate: nothing changes"},
			{true, 0.8f, "immediate: the alpha snaps to alpha-when-visible"},
		};
		for (Row const& r : rows)
		{
			oCUIWindow* w = m_pDesktop->AddWindow();
			w->SetAlphaWhenVisible(0.8f);
			w->SetFadeTime(0.25f);
			w->_SetVisible(false, false);
			// The whole fade time passes here, so the window is fully hidden and the way back
			// starts from alpha 0.
			Update(0.25f);
			w->_SetVisible(true, false);
			// 0.09375 / 0.25 is 0.375 of the fade, and 0.375 * 0.8 = 0.3. The window already
			// counts as visible while its alpha is still rising, which is the state this test
			// needs.
			Update(0.09375f); // on its way back: 0.3
			ASSERT_NEAR(w->GetAlpha(), 0.3f, 1e-5f);
			w->_SetVisible(true, r.immediate);
			EXPECT_NEAR(w->GetAlpha(), r.alpha, 1e-5f) << r.why;
			// Each row gets a window of its own, so no alpha or running fade carries over from the
			// row before.
			w->DestroyAndDelete();
		}
	}

	TEST_F(UiWindowsTest, VisibilityHandlerMayVetoAndChildrenHearTheChange)
	{
		struct Veto
		{
			bool m_bCancel = true;
			void OnVisible(oCUIVisibleEvent& e) { e.m_bCancel = m_bCancel; }
		} veto;
		struct oCHearing : oCUIWindow
		{
			unsigned m_uHeard = 0;
			void OnVisibilityChanged() override { ++m_uHeard; }
		};
		oCHearing* w = oNew<oCHearing>();
		m_pDesktop->AddChild(*w);
		oCHearing* child = oNew<oCHearing>();
		w->AddChild(*child);
		// The handler is bound to the veto object itself and reads m_bCancel when it is called, so
		// changing the flag below is enough to let the next hide through.
		w->m_oVisibleHandler = oCUIWindow::oTVisibleHandler(&veto, &Veto::OnVisible);
		w->HideRightNow();
		EXPECT_TRUE(w->IsVisible());
		EXPECT_EQ(w->m_uHeard, 0u);
		veto.m_bCancel = false;
		w->HideRightNow();
		EXPECT_FALSE(w->IsVisible());
		EXPECT_EQ(w->m_uHeard, 1u);
		EXPECT_EQ(child->m_uHeard, 1u) << "visible children hear it too";
		// Only the parent was hidden; the child is invisible through it.
		EXPECT_FALSE(child->IsVisibleRecursive());
	}

	// Faults of the fade: a completed fade does not stop a playing animation
	// that shares the update hook, and a timed fade without a desktop (which
	// would never run) ends at once.
	TEST_F(UiWindowsTest, FadeAndAnimationShareTheHook)
	{
		oCAnimatedWindow* w = oNew<oCAnimatedWindow>();
		m_pDesktop->AddChild(*w);
		w->SetFadeTime(0.1f);
		w->Play(1.0f, false);
		w->_SetVisible(false, false);
		// 0.2 s is past the fade's 0.1 s but well inside the animation's 1 s. The next update
		// brings the animation to 1.1 s, past its end, and only then may the hook go.
		Update(0.2f);
		EXPECT_EQ(w->GetAlpha(), 0.0f);
		EXPECT_TRUE(w->IsAnimationPlaying()) << "the fade is done, the animation goes on";
		EXPECT_TRUE(w->IsUpdateHookRegistered());
		Update(0.9f);
		EXPECT_FALSE(w->IsAnimationPlaying()) << "a non-looping animation stops at its end";
		EXPECT_FALSE(w->IsUpdateHookRegistered());

		oCUIWindow detached;
		detached.SetFadeTime(0.5f);
		detached._SetVisible(false, false);
		EXPECT_EQ(detached.GetAlpha(), 0.0f) << "no desktop: applied at once";
		EXPECT_FALSE(detached.IsUpdateHookRegistered());
	}

	TEST_F(UiWindowsTest, AWindowChangingDesktopStopsItsPerFrameWork)
	{
		oCUIDesktop* second = m_oMgr._AddDesktop(nullptr, "Second");
		struct oCTicking : oCUIWindow
		{
			unsigned m_uTicks = 0;
			void Tick(oSTime const&) { ++m_uTicks; }
		};
		oCTicking* w = oNew<oCTicking>();
		m_pDesktop->AddChild(*w);
		w->RegisterForUpdate(&oCTicking::Tick);
		w->SetFadeTime(1.0f);
		w->_SetVisible(false, false);
		// One entry is the Tick registration, the other is the hook that runs the fade.
		EXPECT_EQ(m_pDesktop->GrabUpdateSignal().GetLength(), 2u);
		Update(0.1f);
		EXPECT_EQ(w->m_uTicks, 1u);
		// Adding the window to another desktop also takes it off the first. Both entries must go
		// with it, or the old desktop would keep calling a window it no longer holds.
		second->AddChild(*w);
		EXPECT_EQ(m_pDesktop->GrabUpdateSignal().GetLength(), 0u) << "nothing is left on the old desktop";
		EXPECT_FALSE(w->IsRegisteredForUpdate());
		// Only 0.1 s of the 1 s fade had run, so the alpha was still close to its start and jumps
		// to the target.
		EXPECT_EQ(w->GetAlpha(), 0.0f) << "the fade ends where it was going";
		w->RegisterForUpdate(&oCTicking::Tick);
		Update(0.1f);
		// Exactly one more tick: the new registration runs on the second desktop, and nothing from
		// the first one calls the window as well.
		EXPECT_EQ(w->m_uTicks, 2u);
		w->UnregisterForUpdate(&oCTicking::Tick, nullptr);
		// Tick was the only entry here, so the fade did not move over with the window.
		EXPECT_TRUE(second->GrabUpdateSignal().IsEmpty());
	}

	TEST_F(UiWindowsTest, ScriptMethods)
	{
		oIMetaClass const* meta = oCTRegisterClass<oCUIWindow>::MetaClass();
		ASSERT_NE(meta, nullptr);
		struct Row
		{
			unsigned id;
			char const* name;
		};
		Row const rows[] = {{44143983, "Sc_SetTitle"}, {44143985, "Sc_SetPosition"}, {44143986, "Sc_SetSize"},
			{44191059, "Sc_GetWidth"}, {44191060, "Sc_GetHeight"}, {44191142, "Sc_Delete"}, {44144093, "Sc_SetTextColor"}};
		for (Row const& r : rows)
		{
			oIMetaMethod const* method = meta->FindMethod(r.id, false);
			ASSERT_NE(method, nullptr) << r.name;
			EXPECT_TRUE(method->GetName() == r.name);
			EXPECT_TRUE(method->GetCategory() == "Window") << r.name;
		}
		oCUIWindow* w = m_pDesktop->AddWindow();
		// Calls the method by its number through the class description instead of calling
		// Sc_SetSize directly. The variants are given the addresses of the two parameters, which
		// stay alive until Invoke has returned.
		auto setSize = [&](float width, float height) {
			oCVariant const args[2] = {oCVariant(&width, *oSTMetaTypeOf<float>::Get(), false),
				oCVariant(&height, *oSTMetaTypeOf<float>::Get(), false)};
			return meta->FindMethod(44143986, false)->Invoke(w, oCTBuffer<oCVariant const>(args, 2), nullptr);
		};
		struct SizeRow
		{
			float width, height;
			oCInt2 expected;
			char const* why;
		};
		// The rows share one window, so their order counts: the third expects the (0, 10) left by
		// the second. There the valid height of 99 is dropped along with the bad width. 2147483520
		// is 2^31 - 128, the largest float that still fits an int.
		SizeRow const sizes[] = {
			{120.7f, 40.2f, oCInt2(120, 40), "truncated pixels"},
			{-30.0f, 10.0f, oCInt2(0, 10), "a negative size becomes 0"},
			{NAN, 99.0f, oCInt2(0, 10), "not a number: nothing changes"},
			{1e20f, 5.0f, oCInt2(2147483520, 5), "held inside the int range"},
		};
		for (SizeRow const& s : sizes)
		{
			// True only says that the call was made; the row that changes nothing expects it as
			// well.
			EXPECT_TRUE(setSize(s.width, s.height)) << s.why;
			EXPECT_EQ(w->GetSize(), s.expected) << s.why;
		}
		w->Sc_SetPosition(INFINITY, 3.0f);
		// The infinite x rejects the whole call, so the valid y of 3 is not applied either.
		EXPECT_EQ(w->GetPosition(), oCInt2(0, 0));
		w->Sc_SetTextColor(255.0f, 51.0f, 999.0f);
		// Script colours run from 0 to 255: 51 / 255 = 0.2, and 999 is held at 1. The alpha stays
		// 1.
		EXPECT_EQ(w->GetTextColor(), oCColor(1.0f, 0.2f, 1.0f, 1.0f));
		// The deletion is delayed: the window is only marked here and goes in the next update.
		// After that update w must not be used.
		w->Sc_Delete();
		EXPECT_TRUE(m_oMgr.IsDelayDeleteWindow(*w));
		Update(0.01f);
		EXPECT_TRUE(m_pDesktop->GetChildren().IsEmpty());
	}

	// Operations that need a parent do nothing on a detached window.
	TEST_F(UiWindowsTest, DetachedWindowsIgnoreParentOperations)
	{
		oCUIWindow w;
		// Position and size need no parent, so these two do take effect and give the rectangle
		// expected at the end.
		w.SetPosition(7, 8);
		w.SetSize(30, 20, true);
		w.MoveTo(oSUIWindowAttach::All, true);
		w.MoveToCenter();
		w.MoveToCenterX();
		w.FitToParent(true, 3);
		w.FitToParentWidth();
		w.FitToParentWithRatio(2.0f);
		// The 10 x 10 area is smaller than the 30 x 20 window, so a call that did act would change
		// the rectangle.
		w.EnsureFitsInParent(oCIntRect(0, 0, 10, 10), true);
		EXPECT_EQ(w.GetRect(), oCIntRect(7, 8, 30, 20));
		EXPECT_EQ(w.GetAttach(), 0u);
	}
} // namespace
