/*
 * Builds the main menu's window from its level, fills in the build id, hides the profile widgets
 * and publishes the rich presence. OnEnter creates a window only if there is none yet, so one made
 * earlier through CreateDesc is kept. The widget pointers found by CreateDesc serve until OnExit
 * clears them.
 */
#include "ConsolesEngine/oGameMainMenuGs.h"

#include "ConsolesEngine/oGamePlayGs.h"
#include "Engine/Objects/o2dWindowDescGo.h"
#include "Kernel/Platform/oPlatform.h"
#include "Reflection/oMetaClass.h"
#include "Render/Materials/oTexture.h"
#include "Ui/oUILabel.h"

void oCGameMainMenuGs::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCGameMainMenuGs)

oCGameMainMenuGs::oCGameMainMenuGs()
{
	m_asWidgetIds[UserNameFrame] = "XONE_USER_NAME_FRAME";
	m_asWidgetIds[UserNameLabel] = "XONE_USER_NAME_LABEL";
	m_asWidgetIds[UserChangeFrame] = "XONE_USER_CHANGE_FRAME";
	m_asWidgetIds[UserChangeButton] = "XONE_USER_CHANGE_BUTTON";
}

oC2dWindowDescWindow* oCGameMainMenuGs::CreateDesc()
{
	oC2dWindowDescWindow* window = CreateWindowDesc(m_oDescLevel, m_pDescParent);
	if (window == nullptr)
		return nullptr;
	window->FitToParent(true, 0);
	// Identifiers changed through GrabWidgetId count only if set before this loop runs.
	for (unsigned i = 0; i < WidgetCount; ++i)
		m_apWidgets[i] = m_asWidgetIds[i].IsNotEmpty() ? window->FindChildByIdentifier(m_asWidgetIds[i]) : nullptr;
	return window;
}

void oCGameMainMenuGs::RefreshLoggedUserDisplay()
{
	for (oCUIWindow* widget : m_apWidgets)
		if (widget)
			widget->_SetVisible(false, true);
}

void oCGameMainMenuGs::OnEnter(oSTime const& time)
{
	// Without a level no window is created, and the steps below skip what is missing.
	if (GetWindowDesc() == nullptr && !m_oDescLevel.IsEmpty())
		CreateDesc();
	oIWindowDescGs::OnEnter(time);
	RefreshLoggedUserDisplay();
	if (oC2dWindowDescWindow* window = GetWindowDesc())
		if (oCUIWindow* label = window->FindChildByIdentifierAndTypeRec(m_sBuildLabelId, *oCTRegisterClass<oCUILabel>::MetaClass()))
		{
			oCTString<char> id;
			oBuild::GetShortId(id);
			label->SetTitle(id);
		}
	g_oRichPresenceMgr.SetStatus(m_oRichPresence);
}

void oCGameMainMenuGs::OnExit(oSTime const& time)
{
	for (oCUIWindow*& widget : m_apWidgets)
		widget = nullptr;
	oIWindowDescGs::OnExit(time);
}

void oCGameMainMenuGs::OnChildPoping(oSTime const& time)
{
	oIGameState const* child = GetChildState();
	// The popping child can still be reached here, so its class decides; IsKindOf also accepts
	// classes derived from oCGamePlayGs.
	if (child && child->GetMetaClass()->IsKindOf(*oCTRegisterClass<oCGamePlayGs>::MetaClass()))
		g_oRichPresenceMgr.SetStatus(m_oRichPresence);
	oIWindowDescGs::OnChildPoping(time);
}
