/*
 * Runs a message box from one shared configuration: OnEnter builds and fills the screen,
 * PostUpdate counts the timers down and reads the keys, OnExit takes the screen down. Keys and
 * buttons end in the same two answer methods, which record the answer and start the closing timer.
 * When that runs out, _Closed either asks for the pop and leaves the report to OnExit, or reports
 * at once and stays. ConfigureUi has to come before the entry, since the screen is built only
 * there.
 */
#include "ConsolesEngine/oModalSystemMessageGs.h"

#include "Engine/Scene/oGameScene.h"
#include "Game/Ui/oUIGameButton.h"
#include "Game/Ui/oUINavigable.h"
#include "Input/oInputKeyAction.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Render/Materials/oTexture.h"
#include "Threading/oScheduler.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIWindow.h"

void oCModalSystemMessageGs::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCModalSystemMessageGs)

namespace
{
	// One configuration for every message, written once by the game.
	struct oSModalMessageConfig
	{
		// The scene, parent and keys are held by address and not owned: they must outlive their
		// use here, or be dropped through ClearConfiguration.
		oCGameScene* m_pScene = nullptr;
		oCResourceRef m_oLevel;
		oCUIWindow* m_pParent = nullptr;
		oCIntRect m_oRect{0, 0, 0, 0};
		oCModalSystemMessageGs::oTPauseCall m_oPause;
		oCInputKeyAction* m_pOk = nullptr;
		oCInputKeyAction* m_pCancel = nullptr;
		oCInputKeyAction* m_pUp = nullptr;
		oCInputKeyAction* m_pDown = nullptr;
		oCInputKeyAction* m_pRight = nullptr;
		oCInputKeyAction* m_pLeft = nullptr;
	};
	oSModalMessageConfig& oModalConfig()
	{
		// Built at the first call, so it does not depend on the order in which globals are
		// initialised.
		static oSModalMessageConfig s_oConfig;
		return s_oConfig;
	}

	// Just stroked, and then eaten for the others.
	bool oStruck(oCInputKeyAction* key) { return key && key->_GetAndEat(key->GetJustStroke()); }
} // namespace

void oCModalSystemMessageGs::ConfigureUi(
	oCGameScene& scene, oCResourceRef const& level, oCUIWindow& parent, oCIntRect const& rect, oTPauseCall const& pause)
{
	oSModalMessageConfig& c = oModalConfig();
	c.m_pScene = &scene;
	c.m_oLevel = level;
	c.m_pParent = &parent;
	c.m_oRect = rect;
	c.m_oPause = pause;
}

void oCModalSystemMessageGs::ConfigureKeys(oCInputKeyAction& ok, oCInputKeyAction& cancel)
{
	oModalConfig().m_pOk = &ok;
	oModalConfig().m_pCancel = &cancel;
}

void oCModalSystemMessageGs::ConfigureNavigationKeys(oCInputKeyAction& up, oCInputKeyAction& down, oCInputKeyAction& right, oCInputKeyAction& left)
{
	oSModalMessageConfig& c = oModalConfig();
	c.m_pUp = &up;
	c.m_pDown = &down;
	c.m_pRight = &right;
	c.m_pLeft = &left;
}

bool oCModalSystemMessageGs::IsConfigured()
{
	oSModalMessageConfig const& c = oModalConfig();
	// The navigation keys and the pause call are not required: oStruck takes a null key as not
	// struck, and _CallPause reports an empty call.
	return c.m_pScene && !c.m_oLevel.IsEmpty() && c.m_pParent && c.m_oRect != oCIntRect(0, 0, 0, 0) && c.m_pOk && c.m_pCancel;
}

void oCModalSystemMessageGs::ClearConfiguration() { oModalConfig() = oSModalMessageConfig(); }

void oCModalSystemMessageGs::Initialize(oCTStr<char> const& title, oCTStr<char> const& message, oSModalSystemMessageMode::EType mode)
{
	Initialize(title, oCTStr<char>(), message, mode);
}

void oCModalSystemMessageGs::Initialize(
	oCTStr<char> const& title, oCTStr<char> const& subtitle, oCTStr<char> const& message, oSModalSystemMessageMode::EType mode)
{
	// The texts are only stored here and reach the labels in OnEnter, so a call after the entry
	// does not change the screen.
	m_sTitle = title;
	m_sSubtitle = subtitle;
	m_sMessage = message;
	m_eMode = mode;
}

void oCModalSystemMessageGs::_CallPause(bool paused)
{
	oSModalMessageConfig const& c = oModalConfig();
	if (c.m_oPause.IsEmpty())
	{
		oReportError("Ui", "a system message %s before the game configured its pause call: the game is not %s", paused ? "opens" : "closes",
			paused ? "paused" : "resumed");
		return;
	}
	c.m_oPause(paused);
}

void oCModalSystemMessageGs::OnEnter(oSTime const& time)
{
	oIGameState::OnEnter(time);
	m_pRoot = nullptr;
	oSModalMessageConfig const& c = oModalConfig();
	// If this fails on a first entry, the opening timer keeps its initial -1 and the keys are read
	// from the first update.
	if (c.m_pScene && c.m_pParent && m_oHolder.CreateGameUiFromLevel(*c.m_pScene, c.m_oLevel, *c.m_pParent, c.m_oRect))
	{
		m_pRoot = m_oHolder.GetWindow();
		_LookUpWidgets();
		if (m_pTitle)
			m_pTitle->SetTitle(m_sTitle);
		if (m_pSubtitle)
			m_pSubtitle->SetTitle(m_sSubtitle);
		if (m_pMessage)
			m_pMessage->SetTitle(m_sMessage);
		_ApplyMode();
		// Hidden at once and then shown through the transition; the opening timer is given the
		// same length.
		m_oHolder.SetVisibleRightNow(false);
		m_oHolder.SetVisible(true);
		m_fOpeningTimer = _TransitionTime();
	}
	// Called without a screen too, so that it pairs with the call in OnExit.
	_CallPause(true);
}

void oCModalSystemMessageGs::_LookUpWidgets()
{
	m_pTitle = m_oHolder.FindTypedChildRec<oCUILabel>("TITLE_LABEL");
	m_pSubtitle = m_oHolder.FindTypedChildRec<oCUILabel>("SUBTITLE_LABEL");
	m_pMessage = m_oHolder.FindTypedChildRec<oCUILabel>("MESSAGE_LABEL");
	m_pZone = m_oHolder.FindTypedChildRec<oCUINavigableZone>("NAVIGATION_ZONE");
	// Both frames are looked up twice: as plain windows for position and visibility, and below as
	// navigables, which stay null if the frame is of another type.
	m_pOkFrame = m_oHolder.FindChildWindowByIdentifierRec(oCTStrLiteral<char>("OK_FRAME"));
	m_pCancelFrame = m_oHolder.FindChildWindowByIdentifierRec(oCTStrLiteral<char>("CANCEL_FRAME"));
	m_pOkNavigable = m_oHolder.FindTypedChildRec<oCUINavigable>("OK_FRAME");
	m_pCancelNavigable = m_oHolder.FindTypedChildRec<oCUINavigable>("CANCEL_FRAME");
	m_pOkButton = m_oHolder.FindTypedChildRec<oCUIGameButton>("OK_GAMEBUTTON");
	m_pCancelButton = m_oHolder.FindTypedChildRec<oCUIGameButton>("CANCEL_GAMEBUTTON");
	if (m_pOkButton)
	{
		// The bound wrappers call the virtual answer methods, so a subclass's overrides also get
		// the mouse.
		m_pOkButton->m_oOnActivated = oCUIGameButton::oTCall(this, &oCModalSystemMessageGs::_OnOkBtnMousePressed);
		m_pOkButton->m_oOnHovered = oCUIGameButton::oTCall(this, &oCModalSystemMessageGs::_OnBtnSelectedCall);
	}
	if (m_pCancelButton)
	{
		m_pCancelButton->m_oOnActivated = oCUIGameButton::oTCall(this, &oCModalSystemMessageGs::_OnCancelBtnMousePressed);
		m_pCancelButton->m_oOnHovered = oCUIGameButton::oTCall(this, &oCModalSystemMessageGs::_OnBtnSelectedCall);
	}
}

void oCModalSystemMessageGs::_ApplyMode()
{
	switch (m_eMode)
	{
	case oSModalSystemMessageMode::Navigable:
		for (oCUINavigable* navigable : {m_pOkNavigable, m_pCancelNavigable})
			if (navigable)
				navigable->SetNavEnabled(true);
		if (m_pZone)
		{
			m_pZone->LinkNavigablesFromSettings();
			// With Cancel as the default, an OK key struck before moving the selection presses
			// Cancel.
			if (m_pCancelNavigable)
				m_pZone->SetDefaultSelection(m_pCancelNavigable);
		}
		break;
	case oSModalSystemMessageMode::OkOnly:
		if (m_pOkFrame && m_pCancelFrame)
		{
			// The midpoint of the two x positions, keeping OK's y: 100 and 300 give 200. Integer
			// division drops a half, so 100 and 301 also give 200.
			oCInt2 const ok = m_pOkFrame->GetPosition();
			m_pOkFrame->SetPosition((ok.m_iX + m_pCancelFrame->GetPosition().m_iX) / 2, ok.m_iY);
		}
		if (m_pCancelFrame)
			m_pCancelFrame->_SetVisible(false, true);
		break;
	case oSModalSystemMessageMode::NoButton:
		for (oCUIWindow* frame : {m_pOkFrame, m_pCancelFrame})
			if (frame)
				frame->_SetVisible(false, true);
		break;
	default:
		break;
	}
}

float oCModalSystemMessageGs::_TransitionTime() const { return m_pRoot ? m_pRoot->GetFadeTime() : c_fClosingWithoutScreen; }

void oCModalSystemMessageGs::PostUpdate(oSTime const& time)
{
	float const dt = time.m_fDelta;
	oSModalMessageConfig const& c = oModalConfig();
	// An update either counts the opening down or reads keys, so the frame that ends the opening
	// still ignores them.
	if (m_fOpeningTimer > 0.f)
		m_fOpeningTimer -= dt;
	else if (m_fClosingTimer < 0.f && !IsAnswered() && HasFocus(true))
	{
		if (m_eMode == oSModalSystemMessageMode::Navigable)
			_HandleNavigation();
		// oStruck stands last in both conditions because it eats the key: a mode that does not use
		// the key leaves it for others.
		if (m_eMode != oSModalSystemMessageMode::Navigable && m_eMode != oSModalSystemMessageMode::NoButton && oStruck(c.m_pOk))
			_OnOkPressed();
		else if ((m_eMode == oSModalSystemMessageMode::OkCancel || m_eMode == oSModalSystemMessageMode::Navigable) && oStruck(c.m_pCancel))
			_OnCancelPressed();
	}
	// Negative means not closing. This comes after the keys, so an answer loses time in its own
	// frame: 0.1 s less a frame of 0.02 s leaves 0.08 s. A fade time of 0 closes in the same
	// update.
	if (m_fClosingTimer >= 0.f)
	{
		m_fClosingTimer -= dt;
		if (m_fClosingTimer <= 0.f)
		{
			// Decided once: a frame of no time must not decide again.
			m_fClosingTimer = -1.f;
			_Closed();
		}
	}
}

void oCModalSystemMessageGs::_HandleNavigation()
{
	oSModalMessageConfig const& c = oModalConfig();
	if (m_pZone == nullptr)
		return;
	// The zone is asked first, so a key is eaten only if the selection can move that way.
	if (m_pZone->CanNavigateUp() && oStruck(c.m_pUp))
		m_pZone->NavigateUp();
	if (m_pZone->CanNavigateDown() && oStruck(c.m_pDown))
		m_pZone->NavigateDown();
	if (m_pZone->CanNavigateLeft() && oStruck(c.m_pLeft))
		m_pZone->NavigateLeft();
	if (m_pZone->CanNavigateRight() && oStruck(c.m_pRight))
		m_pZone->NavigateRight();
	// The selected button answers through its activation call.
	if (oCUINavigable* current = m_pZone->GetCurrent(); current && oStruck(c.m_pOk))
		current->SetNavPressed(true);
}

void oCModalSystemMessageGs::_OnOkPressed()
{
	if (IsAnswered())
		return;
	m_bAnsweredOk = true;
	m_fClosingTimer = _TransitionTime();
	// Only the kind that pops hides the screen on OK; the other two stay after reporting it and
	// keep the screen shown.
	if (m_uResultKind == PopAndReport && m_pRoot)
		m_oHolder.SetVisible(false);
}

void oCModalSystemMessageGs::_OnCancelPressed()
{
	// One answer: Cancel after OK, or again, changes nothing.
	if (IsAnswered())
		return;
	m_bAnsweredCancel = true;
	m_fClosingTimer = _TransitionTime();
	if (m_pRoot)
		m_oHolder.SetVisible(false);
}

void oCModalSystemMessageGs::_Closed()
{
	// ReportAndStay never pops here, and ReportOkPopOnCancel pops for anything but OK.
	bool const popAfter = m_uResultKind == PopAndReport || (m_uResultKind == ReportOkPopOnCancel && !m_bAnsweredOk);
	if (popAfter)
	{
		AskPopThisStateRec();
		return;
	}
	if (m_pZone)
		m_pZone->SetEnabled(false);
	_Report(m_bAnsweredOk);
}

void oCModalSystemMessageGs::_Report(bool ok)
{
	if (m_bReported || m_oResultCall.IsEmpty())
		return;
	// Set before the call, so a result call that leads back here cannot report twice. Nothing
	// resets it: one object reports one answer.
	m_bReported = true;
	m_oResultCall(*this, ok);
}

void oCModalSystemMessageGs::OnExit(oSTime const& time)
{
	if (m_oHolder.GetScene())
		m_oHolder.DestroyGameUi();
	// Cleared before the report below, so the result call gets null from the widget getters.
	m_pRoot = nullptr;
	m_pTitle = m_pSubtitle = m_pMessage = nullptr;
	m_pZone = nullptr;
	m_pOkFrame = m_pCancelFrame = nullptr;
	m_pOkNavigable = m_pCancelNavigable = nullptr;
	m_pOkButton = m_pCancelButton = nullptr;
	// A box popped without an answer reports false here, except under ReportAndStay, which reports
	// nothing on exit.
	if (m_uResultKind == PopAndReport)
		_Report(m_bAnsweredOk);
	else if (m_uResultKind == ReportOkPopOnCancel && !m_bAnsweredOk)
		_Report(false);
	// Comes after the report, so a result call made from here runs before the game is resumed.
	_CallPause(false);
	oIGameState::OnExit(time);
}
