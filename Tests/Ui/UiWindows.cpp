#include <gtest/gtest.h>

#include "Kernel/Containers/oAlloc.h"
#include "Ui/oUIWindow.h"
#include "Ui/oUIWindowMgr.h"

namespace
{
	// A manager with one 800 x 600 desktop.
	class UiWindowsTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			m_pDesktop = m_oMgr._AddDesktop(nullptr, oCTStrLiteral<char>("Main"));
			m_pDesktop->SetSize(800, 600, true);
		}
		void Update(float dt)
		{
			m_oTime.Increment(dt);
			m_oMgr.CallWindowUpdates(m_oTime);
		}

		oCUIWindowMgr m_oMgr;
		oCUIDesktop* m_pDesktop = nullptr;
		oSTime m_oTime;
	};

	TEST_F(UiWindowsTest, NewWindowsAndTheTree)
	{
		oCUIWindow* a = m_pDesktop->AddWindow();
		oCUIWindow* b = m_pDesktop->AddWindow();
		oCUIWindow* inner = a->AddWindow();
		EXPECT_EQ(a->GetState(), 0x5D);
		EXPECT_EQ(a->GetClientMargin().m_iLeft, 5);
		EXPECT_EQ(m_pDesktop->GetClientMargin().m_iLeft, 0) << "desktops have no margin";
		EXPECT_EQ(inner->GetDesktop(), m_pDesktop);
		inner->SetIdentifier("X");
		b->SetIdentifier("X");
		// Direct children are tried before anything deeper.
		EXPECT_EQ(m_pDesktop->FindChildByIdentifierRec("X"), b);
		EXPECT_EQ(a->FindChildByIdentifierRec("X"), inner);
		EXPECT_EQ(m_pDesktop->FindChildByIdentifier("Y"), nullptr);
		EXPECT_EQ(m_pDesktop->GetChildren().GetLast(), b);
		a->BringToFront();
		EXPECT_EQ(m_pDesktop->GetChildren().GetLast(), a);
		EXPECT_EQ(inner->ComputeScreenPosition(), oCInt2(5, 5)) << "placed inside the parent's margin";
		a->DestroyAndDelete();
		EXPECT_EQ(m_pDesktop->GetChildren().GetLength(), 1u);
	}

	TEST_F(UiWindowsTest, FitToParentAndTitleMargin)
	{
		oCUIWindow* panel = m_pDesktop->AddWindow();
		panel->FitToParent(true, 10);
		EXPECT_EQ(panel->GetRect(), oCIntRect(10, 10, 780, 580));
		EXPECT_EQ(panel->GetAttach(), 15u);
		oCUIWindow* child = panel->AddWindow();
		child->FitToParent(false, 0);
		EXPECT_EQ(child->GetWidth(), 770);
		panel->SetTitle("Options");
		EXPECT_EQ(panel->GetClientMargin().m_iTop, 25);
		panel->SetTitle("");
		EXPECT_EQ(panel->GetClientMargin().m_iTop, 5);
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
		EXPECT_NEAR(w->GetAlpha(), 0.4f, 1e-5f);
		Update(0.125f);
		EXPECT_EQ(w->GetAlpha(), 0.0f);
		EXPECT_EQ(m_pDesktop->GrabUpdateSignal().GetLength(), 0u) << "the update hook is gone";
		w->_SetVisible(true, true);
		EXPECT_FLOAT_EQ(w->GetAlpha(), 0.8f);
		EXPECT_FLOAT_EQ(w->GetAlphaRecursive(), 0.8f);
	}

	TEST_F(UiWindowsTest, VisibilityHandlerMayVeto)
	{
		struct Veto
		{
			void OnVisible(oCUIVisibleEvent& e) { e.m_bCancel = true; }
		} veto;
		oCUIWindow* w = m_pDesktop->AddWindow();
		w->m_oVisibleHandler = oCUIWindow::oTVisibleHandler(&veto, &Veto::OnVisible);
		w->HideRightNow();
		EXPECT_TRUE(w->IsVisible());
	}

	TEST_F(UiWindowsTest, DelayedDeletionHappensAtTheNextUpdate)
	{
		oCUIWindow* w = m_pDesktop->AddWindow();
		w->SetFocus();
		m_oMgr.DelayDeleteWindow(*w);
		m_oMgr.DelayDeleteWindow(*w);
		EXPECT_TRUE(m_oMgr.IsDelayDeleteWindow(*w));
		EXPECT_EQ(m_pDesktop->GetChildren().GetLength(), 1u);
		Update(0.01f);
		EXPECT_EQ(m_pDesktop->GetChildren().GetLength(), 0u) << "queued twice, freed once";
		EXPECT_EQ(m_oMgr.GetFocus(), nullptr);
	}

	TEST_F(UiWindowsTest, TwoModalWindows)
	{
		oCUIWindow* other = m_pDesktop->AddWindow();
		oCUIWindow* first = oNew<oCUIWindow>();
		oCUIWindow* second = oNew<oCUIWindow>();
		EXPECT_FALSE(m_oMgr.HasTopModal());
		m_oMgr._ShowModalWindow(*first, true, false, m_pDesktop);
		m_oMgr._ShowModalWindow(*second, false, false, nullptr);
		EXPECT_TRUE(m_oMgr.HasTopModal());
		EXPECT_EQ(m_oMgr.GetTopModal(), second);
		EXPECT_EQ(m_oMgr.GetFocus(), second);
		EXPECT_TRUE(other->IsModalDisabled());
		EXPECT_TRUE(first->IsModalDisabled());
		m_oMgr.HideModalWindow(*second);
		EXPECT_FALSE(first->IsModalDisabled());
		EXPECT_TRUE(other->IsModalDisabled());
		oCUIWindow* late = m_pDesktop->AddWindow();
		EXPECT_TRUE(late->IsModalDisabled()) << "joined under a modal window";
		EXPECT_EQ(m_pDesktop->GetChildren().GetLast(), first);
		m_oMgr.HideModalWindow(*first);
		EXPECT_FALSE(m_oMgr.HasTopModal());
		EXPECT_FALSE(other->IsModalDisabled());
		oDelete(second);
		oDelete(first);
	}

	TEST_F(UiWindowsTest, DestroyedModalWindowLeavesTheStack)
	{
		oCUIWindow* modal = oNew<oCUIWindow>();
		m_oMgr._ShowModalWindow(*modal, false, false, m_pDesktop);
		modal->DestroyAndDelete();
		EXPECT_FALSE(m_oMgr.HasTopModal());
	}

	TEST_F(UiWindowsTest, RemovedDesktopGoesAtTheNextUpdate)
	{
		oCUIDesktop* second = m_oMgr._AddDesktop(nullptr, "Second");
		EXPECT_EQ(m_oMgr.GetDesktopCount(), 2u);
		m_oMgr._RemoveDesktop(*second);
		EXPECT_EQ(m_oMgr.GetDesktopCount(), 1u);
		EXPECT_EQ(m_oMgr.GetDesktop(1), nullptr);
		Update(0.01f);
		EXPECT_EQ(m_oMgr.GetFocusedDesktop(), m_pDesktop);
	}
} // namespace
