#include "Ui/oUIWindow.h"

#include "Kernel/Containers/oAlloc.h"
#include "Ui/oUIWindowMgr.h"

void oCUIWindow::StaticConstructor(oCMetaClass&) {}
void oCUIDesktop::StaticConstructor(oCMetaClass&) {}

oREGISTER_CLASS(oCUIWindow)
oREGISTER_CLASS(oCUIDesktop)

namespace
{
	oCUIWindowMgr* oUIMgr() { return oCUIWindowMgr::GetSingleton(); }
} // namespace

// --- construction ------------------------------------------------------------------

oCUIWindow::oCUIWindow() = default;

oCUIWindow::~oCUIWindow()
{
	if (!m_bDestroyed)
		Destroy();
}

// --- tree ----------------------------------------------------------------------------

void oCUIWindow::_SetDesktopRec(oCUIDesktop* desktop)
{
	if (m_pDesktop != desktop)
	{
		// Per-frame work is tied to the desktop's update signal.
		_UnregisterUpdate();
		m_pDesktop = desktop;
	}
	for (oCUIWindow* child : m_lChildren)
		child->_SetDesktopRec(desktop);
}

void oCUIWindow::AddChild(oCUIWindow& child)
{
	if (child.m_pParent != nullptr)
		child.m_pParent->RemoveChild(child);
	child.m_uAttach = 0;
	child._SetDesktopRec(m_pDesktop);
	m_lChildren.InsertLast(&child);
	child.m_pParent = this;
	oCUIWindowMgr* const mgr = oUIMgr();
	if (mgr != nullptr && static_cast<oCUIWindow*>(m_pDesktop) == this && mgr->HasTopModal() && !child.m_bModal)
	{
		// A window joining the desktop under a modal window is disabled, and
		// the modal window stays in front.
		child.m_bModalDisabled = true;
		mgr->GetTopModal()->BringToFront();
	}
}

void oCUIWindow::RemoveChild(oCUIWindow& child)
{
	if (child.m_pParent != this)
		return;
	m_lChildren.Remove(&child);
	child.m_pParent = nullptr;
	child._SetDesktopRec(nullptr);
}

void oCUIWindow::DeleteAllChildren()
{
	while (oCUIWindow* child = m_lChildren.GetFirst())
	{
		child->Destroy();
		oDelete(child);
	}
}

void oCUIWindow::BringToFront()
{
	if (m_pParent != nullptr)
		m_pParent->m_lChildren.MoveLast(this);
}

void oCUIWindow::SendToBack()
{
	if (m_pParent != nullptr)
		m_pParent->m_lChildren.MoveFirst(this);
}

oCUIWindow* oCUIWindow::AddWindow()
{
	oCUIWindow* window = oNew<oCUIWindow>();
	AddChild(*window);
	return window;
}

bool oCUIWindow::IsAncestorOf(oCUIWindow const& window) const
{
	for (oCUIWindow const* p = window.m_pParent; p != nullptr; p = p->m_pParent)
		if (p == this)
			return true;
	return false;
}

oCUIWindow* oCUIWindow::FindChildByIdentifier(oCTStr<char> const& id) const
{
	for (oCUIWindow* child : m_lChildren)
		if (child->m_sIdentifier == id)
			return child;
	return nullptr;
}

oCUIWindow* oCUIWindow::FindChildByIdentifierRec(oCTStr<char> const& id) const
{
	if (oCUIWindow* direct = FindChildByIdentifier(id))
		return direct;
	for (oCUIWindow* child : m_lChildren)
		if (oCUIWindow* found = child->FindChildByIdentifierRec(id))
			return found;
	return nullptr;
}

oCUIWindow* oCUIWindow::FindChildByIdentifierAndTypeRec(oCTStr<char> const& id, oIMetaClass const& meta) const
{
	for (oCUIWindow* child : m_lChildren)
	{
		oIMetaClass const* own = child->GetMetaClass();
		if (child->m_sIdentifier == id && own != nullptr && own->IsKindOf(meta))
			return child;
		if (oCUIWindow* found = child->FindChildByIdentifierAndTypeRec(id, meta))
			return found;
	}
	return nullptr;
}

// --- geometry ------------------------------------------------------------------------------

void oCUIWindow::SetSize(int32_t width, int32_t height, bool disableAuto)
{
	if (disableAuto)
		m_bAutoWidth = m_bAutoHeight = false;
	if (width == GetWidth() && height == GetHeight())
		return;
	oCIntRect const previous = m_oRect;
	m_oRect.m_i2Size = oCInt2(width, height);
	OnSizeChanged(previous);
}

void oCUIWindow::FitToParent(bool keep, unsigned inset)
{
	if (m_pParent == nullptr)
		return;
	oCUIMargin const& m = m_pParent->m_oClientMargin;
	int32_t const i = int32_t(inset);
	m_oRect.m_i2TopLeft = oCInt2(i, i);
	SetSize(m_pParent->GetWidth() - 2 * i - m.m_iLeft - m.m_iRight, m_pParent->GetHeight() - 2 * i - m.m_iTop - m.m_iBottom, true);
	if (keep)
		SetAttach(15);
}

void oCUIWindow::SetAttach(uint32_t flags)
{
	m_uAttach = flags;
	if ((flags & 12) == 12)
		m_bAutoWidth = false;
	if ((flags & 3) == 3)
		m_bAutoHeight = false;
}

oCInt2 oCUIWindow::ComputeScreenPosition() const
{
	oCInt2 position = m_oRect.m_i2TopLeft;
	for (oCUIWindow const* p = m_pParent; p != nullptr; p = p->m_pParent)
		position += p->m_oRect.m_i2TopLeft + oCInt2(p->m_oClientMargin.m_iLeft, p->m_oClientMargin.m_iTop);
	return position;
}

void oCUIWindow::OnSizeChanged(oCIntRect const& previous)
{
	if (previous.m_i2Size == m_oRect.m_i2Size)
		return;
	// Children attached to the sides follow their parent.
	for (oCUIWindow* child : m_lChildren)
		if (child->m_uAttach == 15)
			child->FitToParent(true, unsigned(child->m_oRect.m_i2TopLeft.m_iX > 0 ? child->m_oRect.m_i2TopLeft.m_iX : 0));
}

// --- visibility -------------------------------------------------------------------------------

bool oCUIWindow::IsVisibleRecursive() const
{
	for (oCUIWindow const* w = this; w != nullptr; w = w->m_pParent)
		if (!w->IsVisible())
			return false;
	return true;
}

float oCUIWindow::GetAlphaRecursive() const
{
	float alpha = 1.0f;
	for (oCUIWindow const* w = this; w != nullptr; w = w->m_pParent)
		alpha *= w->m_fAlpha;
	return alpha;
}

void oCUIWindow::SetAlphaWhenVisible(float alpha)
{
	m_fAlphaWhenVisible = alpha;
	if (IsVisible())
		m_fAlpha = alpha;
}

void oCUIWindow::_SetVisible(bool visible, bool immediate)
{
	bool const changes = visible != IsVisible();
	if (changes || immediate)
	{
		if (changes && m_oVisibleHandler.IsValid())
		{
			oCUIVisibleEvent event(this, visible);
			m_oVisibleHandler.Call(event);
			if (event.m_bCancel)
				return;
		}
		float const target = visible ? m_fAlphaWhenVisible : 0.0f;
		m_fFadeElapsed = 0.0f;
		if (immediate || m_fFadeTime == 0.0f)
		{
			m_fAlpha = target;
			m_fFadeStartAlpha = target;
			if (immediate)
				_UnregisterUpdate();
		}
		else
		{
			m_fFadeStartAlpha = m_fAlpha;
			_RegisterUpdate();
		}
		if (!visible)
			_SetState(c_uMouseOver, false);
		if (changes)
		{
			_SetState(c_uVisible, visible);
			OnVisibilityChanged();
		}
	}
	if (!IsVisible() && GetHasFocus() && oUIMgr() != nullptr)
		oUIMgr()->SetFocus(m_pDesktop);
}

void oCUIWindow::UpdateAnimation(oSTime const& time)
{
	if (m_fFadeTime == 0.0f)
	{
		_UnregisterUpdate();
		return;
	}
	m_fFadeElapsed += time.m_fDelta;
	if (m_fFadeElapsed >= m_fFadeTime)
	{
		m_fFadeElapsed = m_fFadeTime;
		m_fAlpha = IsVisible() ? m_fAlphaWhenVisible : 0.0f;
		_UnregisterUpdate();
		return;
	}
	if (IsVisible())
	{
		if (m_fAlpha < m_fAlphaWhenVisible)
			m_fAlpha = m_fFadeElapsed * (m_fAlphaWhenVisible - m_fFadeStartAlpha) / m_fFadeTime + m_fFadeStartAlpha;
	}
	else if (m_fAlpha > 0.0f)
		m_fAlpha = m_fFadeStartAlpha - m_fFadeElapsed * m_fFadeStartAlpha / m_fFadeTime;
	m_fAlpha = m_fAlpha < 0.0f ? 0.0f : (m_fAlpha > m_fAlphaWhenVisible ? m_fAlphaWhenVisible : m_fAlpha);
}

void oCUIWindow::_RegisterUpdate()
{
	// Without a desktop nothing would ever run the fade: it ends at once.
	if (m_pDesktop == nullptr)
	{
		m_fAlpha = IsVisible() ? m_fAlphaWhenVisible : 0.0f;
		return;
	}
	if (m_bUpdateRegistered)
		return;
	m_pDesktop->GrabUpdateSignal().Add(this, &oCUIWindow::UpdateAnimation);
	m_bUpdateRegistered = true;
}

void oCUIWindow::_UnregisterUpdate()
{
	if (!m_bUpdateRegistered)
		return;
	if (m_pDesktop != nullptr)
		m_pDesktop->GrabUpdateSignal().Remove(this, &oCUIWindow::UpdateAnimation);
	m_bUpdateRegistered = false;
}

// --- mouse -----------------------------------------------------------------------------------------

bool oCUIWindow::HitTest(oCInt2 const& point) const
{
	return point.m_iX > 0 && point.m_iX <= GetWidth() && point.m_iY > 0 && point.m_iY <= GetHeight();
}

void oCUIWindow::OnMouseOver(oCInt2 const& position, oCUIMouseBtnStatus const& status)
{
	if (!IsVisible())
		return;
	oCUIEvent event(this, position, status);
	if (m_oMouseHandler.IsValid())
		m_oMouseHandler.Call(event);
	OnMouseEvent(event);
	bool caught = false;
	// Topmost first. A handler may change the children: the previous sibling
	// is read before each visit.
	for (oCUIWindow* child = m_lChildren.GetLast(); child != nullptr;)
	{
		oCUIWindow* const below = child->GetPrev();
		if (child->IsVisible() && !child->m_bModalDisabled)
		{
			oCInt2 const local = position - child->m_oRect.m_i2TopLeft;
			if (!caught && child->HitTest(local))
			{
				caught = child->IsMouseTarget();
				child->OnMouseOver(local - oCInt2(child->m_oClientMargin.m_iLeft, child->m_oClientMargin.m_iTop), status);
			}
			else if (child->IsMouseOver())
				child->OnMouseQuit();
		}
		else if (child->IsMouseOver())
			child->OnMouseQuit();
		child = below;
	}
	if (oCUIWindowMgr* const mgr = oUIMgr(); mgr != nullptr && IsMouseTarget())
	{
		if (mgr->_GetMouseOverWindow() == nullptr || mgr->_GetMouseOverWindow() == this)
			mgr->_SetMouseOverWindow(this);
		bool const clicked = status.m_oLeft.m_bPressed || status.m_oRight.m_bPressed || status.m_oMiddle.m_bPressed;
		if (clicked && mgr->GetWindowFocusThisFrame() == nullptr && (m_uState & c_uFocusOnClick) != 0)
		{
			mgr->SetFocus(this);
			mgr->_SetWindowFocusThisFrame(this);
		}
	}
	_SetState(c_uMouseOver, true);
}

void oCUIWindow::OnMouseQuit()
{
	_SetState(c_uMouseOver, false);
	for (oCUIWindow* child : m_lChildren)
		if (child->IsMouseOver())
			child->OnMouseQuit();
}

// --- text --------------------------------------------------------------------------------------

void oCUIWindow::SetTitle(oCTStr<char> const& title)
{
	bool const had = m_sTitle.IsNotEmpty();
	m_sTitle = title;
	// Only a plain window shows its title in a bar; widgets keep their margins.
	if (GetClassId() == c_uClassId && had != m_sTitle.IsNotEmpty())
		m_oClientMargin.m_iTop = m_sTitle.IsNotEmpty() ? c_iTitleMargin : 5;
}

// --- focus ---------------------------------------------------------------------------------------

void oCUIWindow::SetFocus()
{
	if (oUIMgr() != nullptr)
		oUIMgr()->SetFocus(this);
}

void oCUIWindow::ForceLostFocus()
{
	if (oUIMgr() != nullptr)
		oUIMgr()->SetFocus(nullptr);
}

bool oCUIWindow::GetHasFocus() const
{
	return oUIMgr() != nullptr && oUIMgr()->GetFocus() == this;
}

void oCUIWindow::OnFocus()
{
	if (m_oFocusHandler.IsValid())
	{
		oCUIFocusEvent event(this, true, this);
		m_oFocusHandler.Call(event);
	}
}

void oCUIWindow::OnFocusLost(oCUIWindow* newFocus)
{
	if (m_oFocusHandler.IsValid())
	{
		oCUIFocusEvent event(this, false, newFocus);
		m_oFocusHandler.Call(event);
	}
}

// --- life cycle -------------------------------------------------------------------------------------

void oCUIWindow::OnDestroying()
{
	if (m_oDestroyHandler.IsValid())
	{
		oCUIEvent event(this, oCInt2(), oCUIMouseBtnStatus());
		m_oDestroyHandler.Call(event);
	}
	_UnregisterUpdate();
}

void oCUIWindow::Destroy()
{
	if (m_bDestroyed || m_bDestroying)
		return;
	m_bDestroying = true;
	OnDestroying();
	if (oUIMgr() != nullptr)
		oUIMgr()->OnWindowDestroyed(*this);
	DeleteAllChildren();
	if (m_pParent != nullptr)
		m_pParent->RemoveChild(*this);
	m_bDestroying = false;
	m_bDestroyed = true;
}

void oCUIWindow::DestroyAndDelete()
{
	Destroy();
	oDelete(this);
}

void oCUIWindow::DestroyAndDelayDelete()
{
	Destroy();
	if (oUIMgr() != nullptr)
		oUIMgr()->DelayDeleteWindow(*this);
	else
		oDelete(this);
}

// --- desktop ---------------------------------------------------------------------------------------

oCUIDesktop::oCUIDesktop()
{
	m_oClientMargin = oCUIMargin();
	_SetState(c_uClip | c_uMouseTarget, false);
	m_pDesktop = this;
}

oCUIDesktop::~oCUIDesktop()
{
	if (!m_bDestroyed)
		Destroy();
	m_oUpdateSignal.Clear();
}

void oCUIDesktop::_UpdateMousePosState(oCInt2 const& position)
{
	oCVec2 const p(float(position.m_iX), float(position.m_iY));
	oCVec2 const size{float(GetWidth()), float(GetHeight())};
	m_oMousePos.m_v2Delta = oCVec2(p.m_fX - m_oMousePos.m_v2Position.m_fX, p.m_fY - m_oMousePos.m_v2Position.m_fY);
	m_oMousePos.m_v2Position = p;
	m_oMousePos.m_v2WindowSize = size;
	m_oMousePos.m_v2RelPosition = oCVec2(size.m_fX != 0.0f ? p.m_fX / size.m_fX : 0.0f, size.m_fY != 0.0f ? p.m_fY / size.m_fY : 0.0f);
	m_oMousePos.m_v2RelDelta = oCVec2(size.m_fX != 0.0f ? m_oMousePos.m_v2Delta.m_fX / size.m_fX : 0.0f,
		size.m_fY != 0.0f ? m_oMousePos.m_v2Delta.m_fY / size.m_fY : 0.0f);
}

void oCUIDesktop::OnSizeChanged(oCIntRect const& previous)
{
	oCUIWindow::OnSizeChanged(previous);
	if (GetHeight() != 0)
		m_fAspectRatio = float(GetWidth()) / float(GetHeight());
}
