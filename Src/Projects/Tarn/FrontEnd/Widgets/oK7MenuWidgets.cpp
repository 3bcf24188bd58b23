/*
 * Lays out the pieces that menu screens share: the title, the bottom prompts, the category arrows
 * and the end of a panel list. Each SetUp finds its widgets by identifier and keeps the pointers,
 * and the steps that use them skip whatever was not found. Title and select prompt are sized from
 * the text's measured width, so the text must be in its label before SetUp runs.
 */
#include "Tarn/FrontEnd/Widgets/oK7MenuWidgets.h"

#include <algorithm>

#include "Engine/App/oGameInputDisplay.h"
#include "Engine/Objects/o2dWindowDescGo.h"
#include "Game/Ui/oUINavigable.h"
#include "Tarn/App/oK7Common.h"
#include "Tarn/App/oK7CommonGame.h"
#include "Ui/Descriptions/o2dElementAnim.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIPicture.h"
#include "Ui/oUIScroll.h"

namespace
{
	// The width a label's text needs: the larger of its content's minimum
	// and its own floor, plus its side margins.
	int32_t oK7RequiredWidth(oCUILabel& label)
	{
		oCUIMargin const& margin = label.GetClientMargin();
		return std::max(label.GetMinClientSize().m_iX, label.GetMinInternalClientSize().m_iX) + margin.m_iLeft + margin.m_iRight;
	}
} // namespace

// --- title -------------------------------------------------------------------------------------

void oCK7MenuTitle::SetUp(oCUIWindow& window, bool fadeIn)
{
	m_pFrame = window.FindChildByIdentifierRec(oCTStrLiteral<char>("TITLE_FRAME"));
	if (m_pFrame == nullptr)
		return;
	if (oC2dElementAnim const* show = oC2dElementAnimMgr::Grab().FindAnim(oCTStrLiteral<char>("MainButtonsPanelShow")))
		m_pFrame->SetShowHideAnimation(show);
	m_pLabel = oK7FindWidget<oCUILabel>(m_pFrame, "LABEL");
	m_pBackground = oK7FindWidget<oCUISplitPicture>(m_pFrame, "BG");
	m_pShadow = oK7FindWidget<oCUISplitPicture>(m_pFrame, "BG_SHADOW");
	// The resize needs all three; with one missing, the title keeps the sizes it came with but
	// still gets its fade below.
	if (m_pLabel && m_pBackground && m_pShadow)
	{
		// These sizes are read before anything moves, because the new frame width is worked out
		// from the old layout. With a parent of 1000, a frame of 400 and a label at 30, 300 wide,
		// the right margin is 70. A text needing 360 puts the label at 50 and makes the frame 400
		// + 50 + 360 - 30 - 300 = 480, again 70 past the label's end.
		int32_t const frameWidth = m_pFrame->GetWidth();
		int32_t const parentWidth = m_pFrame->GetParent() ? m_pFrame->GetParent()->GetWidth() : frameWidth;
		int32_t const labelX = m_pLabel->GetPosition().m_iX;
		int32_t const labelWidth = m_pLabel->GetWidth();
		// Must come before oK7RequiredWidth, which reads the minimum size this recomputes.
		m_pLabel->RecalcMinClientSize();
		int32_t const width = oK7RequiredWidth(*m_pLabel);
		m_pLabel->SetWidth(width);
		m_pLabel->SetPosition(parentWidth / 20, m_pLabel->GetPosition().m_iY);
		// The frame keeps its right margin past the label as the text grows or shrinks.
		m_pFrame->SetWidth(frameWidth + parentWidth / 20 + width - labelX - labelWidth);
		m_pBackground->SetWidth(m_pFrame->GetWidth());
		m_pShadow->SetWidth(m_pFrame->GetWidth());
	}
	m_pFrame->SetFadeTime(c_fFadeTime);
	if (fadeIn)
	{
		m_pFrame->HideRightNow();
		m_pFrame->_SetVisible(true, false);
	}
}

// --- bottom prompts ----------------------------------------------------------------------------

void oCK7BottomNavigateInputs::SetUp(oCUIWindow& window)
{
	m_pBack = window.FindChildByIdentifierRec(oCTStrLiteral<char>("BACK_INPUT"));
	m_pSelect = window.FindChildByIdentifierRec(oCTStrLiteral<char>("SELECT_INPUT"));
	m_pBackInput = oK7FindWidget<oCUIGameInputDisplay>(m_pBack, "INPUT");
	m_pSelectInput = oK7FindWidget<oCUIGameInputDisplay>(m_pSelect, "INPUT");
	m_pSelectLabel = oK7FindWidget<oCUILabel>(m_pSelect, "LABEL");
	// The gap is measured before _ReplaceSelectInput moves either widget. That method keeps it, so
	// a second SetUp measures the same value.
	if (m_pSelectInput && m_pSelectLabel)
		m_iLabelToInputOffset = m_pSelectLabel->GetPosition().m_iX - m_pSelectInput->GetPosition().m_iX;
	_ReplaceSelectInput();
}

void oCK7BottomNavigateInputs::SetSelectBtnVisible(bool visible)
{
	if (m_pSelect)
		m_pSelect->_SetVisible(visible, false);
}

void oCK7BottomNavigateInputs::_ReplaceSelectInput()
{
	if (!m_pSelect || !m_pSelectLabel || !m_pSelectInput)
		return;
	m_pSelectLabel->RecalcMinClientSize();
	oCUIMargin const& margin = m_pSelectLabel->GetClientMargin();
	int32_t const text = std::max(m_pSelectLabel->GetMinClientSize().m_iX, m_pSelectLabel->GetMinInternalClientSize().m_iX);
	// Aligns the text to the right edge and lets the key picture follow. In a window of 300 with
	// margins of 5 and a text of 80, the label goes to 210; with an offset of 60 the input goes to
	// 150. A text wider than the window gives a negative x and runs out on the left.
	int32_t const x = m_pSelect->GetWidth() - margin.m_iLeft - text - margin.m_iRight;
	m_pSelectLabel->SetPosition(x, m_pSelectLabel->GetPosition().m_iY);
	m_pSelectInput->SetPosition(x - m_iLabelToInputOffset, m_pSelectInput->GetPosition().m_iY);
}

// --- category arrows ---------------------------------------------------------------------------

void oCK7CategoriesNavigateInputs::SetUp(oCUINavigableZone& zone, oCUIWindow& window)
{
	m_pLeft = oK7FindWidget<oCUIGameInputDisplay>(&window, "LEFT_INPUT");
	m_pRight = oK7FindWidget<oCUIGameInputDisplay>(&window, "RIGHT_INPUT");
	// The object hands itself on here, so both prompts are looked up first; either may be null,
	// which SetCanNavigate allows for.
	oK7InitMenuCategoriesNavigation(zone, this);
}

void oCK7CategoriesNavigateInputs::SetCanNavigate(bool left, bool can)
{
	if (oCUIGameInputDisplay* prompt = left ? m_pLeft : m_pRight)
		prompt->SetTextColor(can ? oK7Colors::White : oK7Colors::Grey);
}

void oK7FinishPanelList(oC2dWindowDescWindow* window, oCTStr<char> const& firstId, oCUINavigableZone& zone, oCUIScrollPanel* scroll,
	oCTVector<oCUIWindow*> const& panels)
{
	if (window)
		window->FindAndFocus(firstId);
	zone.LinkNavigablesFromSettings();
	zone.SetDefaultSelection(nullptr);
	if (scroll == nullptr)
		return;
	// Order matters from here: the zone and the content layer take their heights from what they
	// hold, then the scroll size is computed from them, and only then can the view be moved within
	// it.
	zone.SetAutoHeight(true);
	if (scroll->GetContentLayer())
		scroll->GetContentLayer()->SetAutoHeight(true);
	scroll->ComputeScrollSize();
	// Brings the whole first panel into view: at y 20 with height 100 the range is 20 to 120. The
	// first entry must not be null.
	if (!panels.IsEmpty())
		scroll->ViewScrollTopBottom(panels[0]->GetPosition().m_iY, panels[0]->GetPosition().m_iY + panels[0]->GetHeight());
}

unsigned oK7IndexOfWindow(oCTVector<oCUIWindow*> const& windows, oCUIWindow const* window)
{
	for (unsigned i = 0; i < windows.GetLength(); ++i)
		if (windows[i] && windows[i] == window)
			return i;
	// The largest unsigned value, so a test against the list's length also catches it. A null
	// window ends here too, since null entries are skipped.
	return ~0u;
}
