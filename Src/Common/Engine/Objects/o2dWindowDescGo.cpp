#include "Engine/Objects/o2dWindowDescGo.h"

#include <algorithm>

#include "Engine/Objects/oGoCategory.h"
#include "Reflection/oMetaClass.h"
#include "Ui/oUIWindow.h"
#include "Ui/oUIWindowMgr.h"

void oC2dWindowDescGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 5));
	meta.SetLabel("Window desc");
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Ui());
}
oREGISTER_CLASS(oC2dWindowDescGo)

oC2dWindowDescGo::oC2dWindowDescGo() = default;

oC2dWindowDescGo::~oC2dWindowDescGo() { DestroyWindows(); }

bool oC2dWindowDescGo::Serialize(oISerializer& s)
{
	if (!oCGameObject::Serialize(s))
		return false;
	unsigned const minor = s.IsSaving() ? 5u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if ((minor >= 5 && !s.Serialize(m_bAutoBuild, nullptr)) ||
		(minor >= 3 && !s.Serialize(static_cast<oISerializable&>(m_oEditionParam), nullptr)) ||
		!s.Serialize(static_cast<oISerializable&>(m_oRootElement), nullptr) || (minor >= 2 && !s.Serialize(m_fShowHideTime, nullptr)))
		return false;
	// Not a number or negative: shown at once.
	m_fShowHideTime = m_fShowHideTime > 0.f ? m_fShowHideTime : 0.f;
	return true;
}

void oC2dWindowDescGo::OnGameRegister()
{
	oCGameObject::OnGameRegister();
	m_oRootElement.SetGameOwner(this);
	m_oRootElement.OnGameRegister();
}

void oC2dWindowDescGo::OnGameUnregister()
{
	DestroyWindows();
	m_oRootElement.OnGameUnregister();
	m_oRootElement.SetGameOwner(nullptr);
	oCGameObject::OnGameUnregister();
}

void oC2dWindowDescGo::GameStart()
{
	oCGameObject::GameStart();
	if (m_bAutoBuild && IsVisible())
		BuildWindows();
}

void oC2dWindowDescGo::GameStop()
{
	DestroyWindows();
	oCGameObject::GameStop();
}

bool oC2dWindowDescGo::BuildWindows()
{
	oCUIWindowMgr* mgr = oCUIWindowMgr::GetSingleton();
	oCUIDesktop* desktop = mgr ? mgr->GetDesktop(0) : nullptr;
	if (desktop == nullptr || m_oRootElement.GetWindow() != nullptr)
		return false;
	oCUIWindow* root = m_oRootElement.Build(*desktop);
	if (root == nullptr)
		return false;
	m_oRootElement.UpdateWindowsRectRec(desktop->GetRect());
	root->SetFadeTime(m_fShowHideTime);
	if (m_fShowHideTime != 0.f)
	{
		root->_SetVisible(false, true);
		root->_SetVisible(true, false);
	}
	return true;
}

void oC2dWindowDescGo::DestroyWindows()
{
	if (m_oRootElement.GetWindow() != nullptr)
		m_oRootElement.Destroy(oCUIWindowMgr::GetSingleton() != nullptr);
}

void oC2dWindowDescGo::Sc_Show()
{
	if (oCUIWindow* root = GetRootWindow())
		root->_SetVisible(true, false);
	else
		BuildWindows();
}

void oC2dWindowDescGo::Sc_Hide()
{
	if (oCUIWindow* root = GetRootWindow())
		root->_SetVisible(false, false);
}

void oC2dWindowDescGo::Sc_HideRightNow() { DestroyWindows(); }

void oC2dWindowDescGo::Sc_ShowElement(oCTString<char> const& name)
{
	if (oC2dElementDesc* element = m_oRootElement.FindChildRec(name); element && element->GetWindow())
		element->GetWindow()->_SetVisible(true, false);
}

void oC2dWindowDescGo::Sc_HideElement(oCTString<char> const& name)
{
	if (oC2dElementDesc* element = m_oRootElement.FindChildRec(name); element && element->GetWindow())
		element->GetWindow()->_SetVisible(false, false);
}

void oC2dWindowDescGo::Sc_SetElementText(oCTString<char> const& name, oCTString<char> const& title)
{
	if (oC2dElementDesc* element = m_oRootElement.FindChildRec(name); element && element->GetWindow())
		element->GetWindow()->SetTitle(title);
}
