// Docks, their tab strip, floating docks in their own windows, the dock
// manager's panel types and the saving and restoring of layouts.
#include "Ui/Docking/oUIDockTabWindow.h"

#include <algorithm>

#include "Files/oStream.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Hashes/oUniqueId.h"
#include "Reflection/oAccess.h"
#include "Reflection/oMetaClass.h"
#include "Render/2d/oFont.h"
#include "Render/Materials/oTexture.h"
#include "Render/Module/oRenderWindow.h"
#include "Serialization/oTextSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Ui/Editor/oUISplitter.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUILayouter.h"
#include "Ui/oUIWindowMgr.h"

// Panels are plain child windows of a dock, so child order is tab order and visibility marks the
// shown tab. Docks enter the manager's list on construction and leave it on destruction; the
// manager's searches, saving and restoring walk that list. A panel is tied to its type by a tag
// pointer, with its identifier as the fallback. Input handlers only move, show or hide tabs; the
// consequences (collapsing the parent, choosing a visible tab, removing an emptied floating
// window) follow in _Update, at the end of each dock's drawing. Closing a tab by any route goes
// through HandleChildTabClosed.
void oCUiDockLayoutTab::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, c_uMinor)); }
void oCUiDockLayoutDock::StaticConstructor(oCMetaClass&) {}
void oCUiDockLayout::StaticConstructor(oCMetaClass&) {}
void oCUIDockTabWindow::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCUiDockLayoutTab)
oREGISTER_CLASS(oCUiDockLayoutDock)
oREGISTER_CLASS(oCUiDockLayout)
oREGISTER_CLASS(oCUIDockTabWindow)

namespace
{
	// The access of the window's class under its default aspect, and the
	// subject it is called with.
	template <class Access>
	Access const* oFindWindowAccess(oCUIWindow& window, oCRecSubject& subject)
	{
		// The caller owns the subject because the access is called with it afterwards. Without a
		// metaclass the subject stays unset, and the null result means "class offers nothing",
		// which callers treat as no confirmation needed or no state to keep.
		oIMetaClass const* const meta = window.GetMetaClass();
		if (meta == nullptr)
			return nullptr;
		subject.Set(&window, *meta, meta->GetDefaultAspect(), 0, nullptr, 0);
		return static_cast<Access const*>(subject.FindApi(*oCTRegisterClass<Access>::MetaClass(), true));
	}

	oCTResourcePtr<oCTexture> oRequestIcon(oCTStr<char> const& path)
	{
		// An empty path gives a null picture without a request, so a type registered without an
		// icon has nothing to draw in the strip.
		return path.IsEmpty() ? oCTResourcePtr<oCTexture>() : oCTexture::RequestFromFilePath(path, oCRscRequest(oCTexture::RqUi));
	}
} // namespace

// --- layouts ----------------------------------------------------------------------------------------

bool oCUiDockLayoutTab::Serialize(oISerializer& s)
{
	// Fields go in a fixed order and the first failure stops the chain, so the order here is part
	// of the stored form.
	if (!oISerializable::Serialize(s) || !s.Serialize(m_sTypeName, "m_sTypeName") || !s.Serialize(m_sIdentifier, "m_sIdentifier"))
		return false;
	if (s.IsSaving() || s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() >= 1)
		return s.Serialize(m_sState, "m_sState");
	// A minor 0 record holds no state text. Clearing it keeps a reused object from carrying the
	// text of an earlier load into RestoreLayout.
	m_sState.Clear();
	return true;
}

// Loading and saving share this chain; adding or reordering a field changes the form of stored
// layouts, since this class does no version check.
bool oCUiDockLayoutDock::Serialize(oISerializer& s)
{
	return oISerializable::Serialize(s) && s.Serialize(m_sName, "m_sName") && s.Serialize(m_bFloating, "m_bFloating") &&
		   oSTSerialize<oCIntRect>::Serialize(s, m_oRect, "m_oRect") && oSTSerialize<oCTVector<oCUiDockLayoutTab>>::Serialize(s, m_vTabs, "m_vTabs");
}

// Decided by the name alone; m_bFloating is a separate field that SaveLayout fills from the
// presence of a render window, so the two can differ.
bool oCUiDockLayoutDock::IsFloating() const { return m_sName.StartsWith(c_sFloatingDockPrefix); }

bool oCUiDockLayout::Serialize(oISerializer& s)
{
	return oISerializable::Serialize(s) && oSTSerialize<oCTVector<oCUiDockLayoutDock>>::Serialize(s, m_vDocks, "m_vDocks");
}

// --- dock -------------------------------------------------------------------------------------------

oCUIDockTabWindow::oCUIDockTabWindow() : oCUILayoutWindow(*oIUILayouter::Null)
{
	// The top inset of 20 puts the client area under the strip. Mouse and drag positions count
	// from the client area, so strip points have a negative y, which both event handlers test.
	m_oClientMargin = oCUIMargin(0, c_iStripHeight, 0, 0);
	oCUIDockTabWindowMgr::Grab().Register(*this);
}

// Repeats the clean-up of OnDestroying for a dock deleted without passing through it. Running both
// does no harm: the detach stops on a null render window, and the manager's removal looks the dock
// up first.
oCUIDockTabWindow::~oCUIDockTabWindow()
{
	_DetachRenderWindow();
	oCUIDockTabWindowMgr::Grab().Unregister(*this);
}

void oCUIDockTabWindow::OnDestroying()
{
	oCUILayoutWindow::OnDestroying();
	_DetachRenderWindow();
	oCUIDockTabWindowMgr::Grab().Unregister(*this);
}

void oCUIDockTabWindow::_DetachRenderWindow()
{
	// Null for a docked dock and after a first detach, which makes repeated calls harmless.
	if (m_pRenderWindow == nullptr)
		return;
	// These three mirror the connections made in CreateFloatingDock. A signal added there needs
	// its removal here, or the render window could call a dock that is gone.
	m_pRenderWindow->GrabFocusGainedSignal().Remove(this, &oCUIDockTabWindow::OutRenderWnd_Focus);
	m_pRenderWindow->GrabClosingSignal().Remove(this, &oCUIDockTabWindow::OutRenderWnd_Closing);
	m_pRenderWindow->GrabClosedSignal().Remove(this, &oCUIDockTabWindow::OutRenderWnd_Closed);
	m_pRenderWindow = nullptr;
}

oCUIWindow* oCUIDockTabWindow::GetTab(unsigned index) const
{
	// A walk along the child list; an index past the end gives null, which is how a click to the
	// right of the last tab is ignored.
	unsigned i = 0;
	for (oCUIWindow* tab : GetChildren())
		if (i++ == index)
			return tab;
	return nullptr;
}

oCUIWindow* oCUIDockTabWindow::GetVisibleTab() const
{
	for (oCUIWindow* tab : GetChildren())
		if (tab->IsVisible())
			return tab;
	return nullptr;
}

void oCUIDockTabWindow::AddTab(oCUIWindow& window, bool show)
{
	// A window has one parent, so it leaves the old one first. The lock list is not touched here:
	// HandleChildTabClosed, _TearOut and the drop in OnDragEvent clear the old dock's entry
	// beforehand.
	if (oCUIWindow* parent = window.GetParent())
		parent->RemoveChild(window);
	AddChild(window);
	window.FitToParent(true, 0);
	if (show)
		HideAllBut(&window);
}

void oCUIDockTabWindow::HideAllBut(oCUIWindow* window)
{
	// Only tabs whose visibility really changes get the call. With null every tab is hidden, and
	// the next _Update shows the first one again.
	for (oCUIWindow* tab : GetChildren())
		if (tab->IsVisible() != (tab == window))
			tab->_SetVisible(tab == window, true);
}

void oCUIDockTabWindow::SetTabLocked(oCUIWindow& tab, bool locked)
{
	// Searching first keeps one entry per tab however often it is locked, so a single unlock is
	// enough. The list holds bare pointers and must lose a tab's entry before that tab is
	// destroyed.
	unsigned index = 0;
	bool const found = m_apLockedTabs.Find(&tab, index);
	if (locked && !found)
		m_apLockedTabs.AddCopy(&tab);
	else if (!locked && found)
		m_apLockedTabs.Remove(index);
}

bool oCUIDockTabWindow::IsTabLocked(oCUIWindow const& tab) const { return m_apLockedTabs.Find(const_cast<oCUIWindow*>(&tab)); }

bool oCUIDockTabWindow::ConfirmTabClose(oCUIWindow& window) const
{
	oCRecSubject subject;
	oIConfirmDestroyAccess const* const access = oFindWindowAccess<oIConfirmDestroyAccess>(window, subject);
	// A class without the access closes freely. The window itself is the subject, so the answer
	// can depend on its current content.
	return access == nullptr || !access->NeedsConfirmation(subject);
}

// The path a tab takes is: handler, check that it is still here, choice of home, then move or
// destroy. No confirmation is asked here; callers that want one call ConfirmTabClose first.
void oCUIDockTabWindow::HandleChildTabClosed(oCUIWindow& window)
{
	if (m_oTabClosedHandler.IsValid())
	{
		oCUIEvent event(this, oCInt2(0, 0), oCUIMouseBtnStatus());
		m_oTabClosedHandler(event);
	}
	// The handler may have moved or removed the tab itself; in that case nothing is left to do.
	if (!HasTab(window))
		return;
	oCUIDockTabWindowMgr& mgr = oCUIDockTabWindowMgr::Grab();
	oCUIDockTabWindowMgr::oSWndTypeInfo const* const type = mgr.FindTypeFromWindow(window);
	oCUIDockTabWindow* home = nullptr;
	if (type != nullptr && !type->m_sHomeDockId.IsEmpty())
	{
		// With home "RightDock": found elsewhere, the tab goes there; found to be this dock, the
		// tab stays, unless the window is closing; not found, the first docked dock takes it. Only
		// a type with a home gets this search, so a panel without one keeps home null and is
		// destroyed below.
		home = mgr.FindDockById(type->m_sHomeDockId);
		// A home that no dock carries, or this floating dock going away:
		// the first docked dock takes the tab.
		if (home == nullptr || (home == this && m_bWindowClosing))
			home = mgr.FindFirstDockedDock(this);
		else if (home == this)
			return;
	}
	if (home == nullptr)
	{
		// The lock entry goes before the window does, so no pointer to a destroyed tab stays in
		// the list.
		SetTabLocked(window, false);
		window.DestroyAndDelayDelete();
		return;
	}
	SetTabLocked(window, false);
	home->AddTab(window, true);
}

void oCUIDockTabWindow::_TearOut(oCUIWindow& tab)
{
	// The result of the next call is not needed: when no window can be opened, the tab simply
	// stays in this dock.
	SetTabLocked(tab, false);
	oCUIDockTabWindow::CreateFloatingDockFor(tab, c_u2FloatingSize);
}

void oCUIDockTabWindow::OnMouseEvent(oCUIEvent& event)
{
	oCUILayoutWindow::OnMouseEvent(event);
	oCInt2 const p = event.m_i2MousePos;
	// The negative x test must come before the division, since integer division rounds toward
	// zero: -50 / 120 is 0 and would pick the first tab.
	if (p.m_iY >= 0 || p.m_iX < 0)
		return;
	// Same spacing as in _DrawStrip. For example x = 250 gives 250 / 120 = 2, the third tab.
	oCUIWindow* const tab = GetTab(unsigned(p.m_iX / c_iTabWidth));
	if (tab == nullptr)
		return;
	oCUIMouseBtnStatus const& s = event.m_oStatus;
	if (s.m_oMiddle.m_bPressed)
	{
		// The lock is tested first, so a locked tab does not even ask for its confirmation.
		if (IsTabLocked(*tab) || !ConfirmTabClose(*tab))
			return;
		// A tab already in its home dock would be left in place by HandleChildTabClosed. Returning
		// here, before HideAllBut, keeps the shown tab from changing for a close that does
		// nothing.
		oCUIDockTabWindowMgr::oSWndTypeInfo const* const type = oCUIDockTabWindowMgr::Grab().FindTypeFromWindow(*tab);
		if (type != nullptr && !type->m_sHomeDockId.IsEmpty() && type->m_sHomeDockId.Equals(m_sIdentifier))
			return;
		// The following tab is shown in its place. Closing the first of three shows the second;
		// closing the third passes null, which hides all, and _Update then shows the first.
		if (GetTabCount() > 1)
			HideAllBut(tab->GetNext());
		HandleChildTabClosed(*tab);
	}
	else if (s.m_oLeft.m_bPressed)
		HideAllBut(tab);
	else if (s.m_oRight.m_bPressed && !m_bFloating && !IsTabLocked(*tab))
		_TearOut(*tab);
}

// One handler serves both ends of a drag: with m_bStart it fills the payload from this dock,
// otherwise it answers as a target, where only m_bDrop moves anything.
void oCUIDockTabWindow::OnDragEvent(oCUIDragEvent& event)
{
	oCUILayoutWindow::OnDragEvent(event);
	oCUiDragData* const data = event.m_pData;
	if (data == nullptr)
		return;
	oIMetaClass const& windowClass = *oCTRegisterClass<oCUIWindow>::MetaClass();
	if (event.m_bStart)
	{
		// The shown tab is what gets dragged, wherever along the strip the drag begins.
		oCUIWindow* const tab = GetVisibleTab();
		if (event.m_i2Position.m_iY >= 0 || tab == nullptr || IsTabLocked(*tab))
			return;
		event.m_bAccepted = true;
		event.m_sMessage.Clear();
		data->m_sLabel = tab->GetTitle();
		// The object is recorded under the window class, which is the class the receiving half
		// below tests before its cast.
		data->m_aObjects.AddCopy(oCTypedPtr(tab, windowClass));
		oCUIDockTabWindowMgr::oSWndTypeInfo const* const type = oCUIDockTabWindowMgr::Grab().FindTypeFromWindow(*tab);
		if (type != nullptr && type->m_pIcon)
			data->m_pIcon = type->m_pIcon;
		else
			data->m_pIcon = oCTexture::RequestFromFilePath(c_sDocumentIconPath, oCRscRequest(0));
		return;
	}
	// A payload of several objects, or an empty one, is not taken.
	if (data->m_aObjects.GetLength() != 1)
		return;
	oCTypedPtr const& object = data->m_aObjects[0];
	if (object.GetTarget() == nullptr || object.GetMetaClass() == nullptr || !object.GetMetaClass()->IsKindOf(windowClass))
		return;
	oCUIWindow& window = *static_cast<oCUIWindow*>(object.GetTarget());
	// Besides its own tabs, a dock refuses itself and its ancestors: taking an ancestor as a child
	// would close the window tree into a loop.
	if (HasTab(window) || &window == this || window.IsAncestorOf(*this))
		return;
	// Set for a hover as well as for a drop, so the drag shows as accepted before the button is
	// released.
	event.m_bAccepted = true;
	event.m_sMessage.Clear();
	if (!event.m_bDrop)
		return;
	// The lock belongs to the old dock's list, so it is cleared there while the window is still
	// its tab. The window may also come from outside any dock.
	if (oCUIDockTabWindow* from = oCUIDockTabWindowMgr::Grab().FindDockOf(window))
		from->SetTabLocked(window, false);
	AddTab(window, true);
	// The payload is used up: a later handler given the same data finds no object and returns at
	// the length test.
	data->m_aObjects.Clear();
}

void oCUIDockTabWindow::_DrawStrip(oCUiDrawer& drawer, oCInt2 const& at)
{
	oCIntRect const saved = drawer.GetUiClipRect();
	// Everything in the strip is clipped to what was already visible, and the saved clip is put
	// back at the end. An early return happens before any change of clip, so it needs no
	// restoring.
	oCIntRect const strip = oUIIntersectRects(oCIntRect(at, oCInt2(GetWidth(), c_iStripHeight)), saved);
	if (!oUIIsDrawableRect(strip))
		return;
	drawer.SetAndApplyClip(strip);
	float const x0 = float(at.m_iX), y0 = float(at.m_iY);
	float const bottom = y0 + float(c_iStripHeight) - 1.f;
	drawer.Draw2DRect(oCVec2(x0, y0), oCVec2(float(GetWidth()), float(c_iStripHeight)), oColors::DarkGray);
	drawer.Draw2DLine(oCVec2(x0, bottom), oCVec2(x0 + float(GetWidth()), bottom), 1.f, oColors::White);
	oCUIDockTabWindowMgr const& mgr = oCUIDockTabWindowMgr::Grab();
	oCFont* const font = GetFont();
	oCTResourcePtr<oCFont> const fontPtr(font);
	int32_t i = 0;
	for (oCUIWindow* tab : GetChildren())
	{
		// Tabs stand at multiples of 120 from the strip's left edge, counted over all children,
		// hidden or not, to agree with the hit test in OnMouseEvent. Tabs beyond the dock's width
		// are cut off by the clip.
		float const x = x0 + float(c_iTabWidth * i++);
		bool const shown = tab->IsVisible();
		// The shown tab's fill runs from y0 + 2 to y0 + 20 and so covers the white base line at y0
		// + 19, which joins the tab to its panel.
		if (shown)
			drawer.Draw2DRect(oCVec2(x, y0 + 2.f), oCVec2(float(c_iTabWidth - 1), 18.f), oColors::LightGray);
		float textX = x;
		oCUIDockTabWindowMgr::oSWndTypeInfo const* const type = mgr.FindTypeFromWindow(*tab);
		if (type != nullptr && type->m_pIcon)
		{
			oCInt2 const icon(int32_t(x) + 2, at.m_iY + 3);
			drawer.Draw2DTexure(type->m_pIcon, icon, icon + oCInt2(16, 16), oColors::White, true);
			// Room for the icon: 2 pixels of margin, 16 of picture and 2 before the text area.
			textX += 20.f;
		}
		float const textY = shown ? y0 + 2.f : y0;
		float const textH = shown ? 18.f : 20.f;
		// The second value is a size, not a corner. With an icon the title has 120 - 20 = 100
		// pixels, without one 120; the intersection with the strip keeps the last tab inside the
		// dock.
		oCIntRect const tabClip = oUIIntersectRects(
			oCIntRect(oCInt2(int32_t(textX), at.m_iY), oCInt2(int32_t(x) + c_iTabWidth - int32_t(textX), c_iStripHeight)), strip);
		if (font != nullptr && oUIIsDrawableRect(tabClip))
		{
			drawer.SetAndApplyClip(tabClip);
			drawer.Draw2DTextInRect(tab->GetTitle(), oCVec2(textX, textY), oCVec2(x + float(c_iTabWidth) - textX, textH), oEGfxAlign::Center,
				oEGfxAlign::Center, shown ? oColors::Black : oColors::LightGray, fontPtr, 1.f, false, nullptr);
			// Back to the strip's clip, or the edges of this tab and everything after it would be
			// cut to the title area.
			drawer.SetAndApplyClip(strip);
		}
		float const r = x + float(c_iTabWidth) - 1.f;
		oCColor const& edge = shown ? oColors::White : oColors::Black;
		float const top = shown ? y0 + 2.f : y0;
		drawer.Draw2DLine(oCVec2(x, top), oCVec2(r, top), 1.f, edge);
		drawer.Draw2DLine(oCVec2(x, top), oCVec2(x, bottom), 1.f, edge);
		drawer.Draw2DLine(oCVec2(r, top), oCVec2(r, bottom), 1.f, edge);
		// The side edges of a hidden tab run down over the base line, so it is drawn again beneath
		// them.
		if (!shown)
			drawer.Draw2DLine(oCVec2(x, bottom), oCVec2(r, bottom), 1.f, oColors::White);
	}
	drawer.SetAndApplyClip(saved);
}

void oCUIDockTabWindow::DrawWithChildren(oCUiDrawer& drawer)
{
	// Read before the children are drawn, so the strip and the empty fill are placed from the
	// dock's own origin.
	oCInt2 const at = drawer.GetOrigin();
	if (drawer.IsClipDrawable())
	{
		if (GetTabCount() == 0)
		{
			drawer.Disable2dClipping();
			drawer.Draw2DRect(oCVec2(at), oCVec2(GetSize()), oColors::Gray);
		}
		oCUILayoutWindow::DrawWithChildren(drawer);
		// Drawn after the children, so the strip lies on top of them.
		_DrawStrip(drawer, at);
	}
	// Runs even when nothing is drawable: a dock clipped to nothing inside a collapsed parent must
	// still be able to expand it when a tab arrives.
	_Update();
}

void oCUIDockTabWindow::_Update()
{
	bool const empty = GetTabCount() == 0;
	// The parent this dock collapses: a sizeable window, or the splitter of
	// which the parent is the kept pane.
	oCUIWindow* const parent = GetParent();
	oCUIWindow* const grand = parent != nullptr ? parent->GetParent() : nullptr;
	oCUISizeableWindow* const sizeable = parent != nullptr && parent->GetMetaClass()->IsKindOf(*oCTRegisterClass<oCUISizeableWindow>::MetaClass())
											 ? static_cast<oCUISizeableWindow*>(parent)
											 : nullptr;
	// The sizeable parent is preferred; the splitter counts only when the dock's parent is its
	// kept pane, so a dock in the other pane does not collapse it.
	oCUISplitterWindow* const splitter = sizeable == nullptr && grand != nullptr &&
												 grand->GetMetaClass()->IsKindOf(*oCTRegisterClass<oCUISplitterWindow>::MetaClass()) &&
												 static_cast<oCUISplitterWindow*>(grand)->GetKeptPane() == parent
											 ? static_cast<oCUISplitterWindow*>(grand)
											 : nullptr;
	if (sizeable != nullptr || splitter != nullptr)
	{
		bool const collapsed = sizeable != nullptr ? sizeable->IsCollapsed() : splitter->IsCollapsed();
		// m_bCollapsedByDock remembers whose collapse it is. Empty and open: collapse, flag set. A
		// tab arrives while still collapsed: expand, flag cleared. If the parent was already
		// collapsed when the dock became empty, the flag stays false and a new tab does not expand
		// it. If it was reopened by hand while empty, it is not collapsed again.
		bool const toggle = empty ? !m_bCollapsedByDock && !collapsed : m_bCollapsedByDock && collapsed;
		if (toggle && sizeable != nullptr)
			empty ? sizeable->Collapse() : sizeable->UnCollapse();
		else if (toggle)
			splitter->ToggleCollapse();
		// While empty the flag is set only by a real collapse. With tabs it is cleared even when
		// nothing had to be expanded, so the next emptying starts afresh.
		if (empty ? toggle : m_bCollapsedByDock)
			m_bCollapsedByDock = empty;
	}
	// Settles on one visible tab: the first visible one wins and later ones are hidden; if there
	// is none, the first child is shown.
	oCUIWindow* const shown = GetVisibleTab();
	if (shown != nullptr)
	{
		for (oCUIWindow* tab = shown->GetNext(); tab != nullptr; tab = tab->GetNext())
			if (tab->IsVisible())
				tab->_SetVisible(false, true);
	}
	else if (!empty)
		GetChildren().GetFirst()->_SetVisible(true, true);
	if (m_bFloating && m_pRenderWindow != nullptr)
	{
		// Compared first, so the title is set only when it differs and not at every drawing.
		if (oCUIWindow const* tab = GetVisibleTab(); tab != nullptr && !m_pRenderWindow->GetTitle().Equals(tab->GetTitle()))
			m_pRenderWindow->SetTitle(tab->GetTitle());
		// The removal is asynchronous and further drawings can come before it happens;
		// m_bRemovalAsked keeps it to one request.
		if (empty && !m_bRemovalAsked)
			if (oIRenderWindowMgr* windows = GrabSingleRenderWindowMgr())
			{
				m_bRemovalAsked = true;
				windows->AsyncRemoveRenderWindow(*m_pRenderWindow);
			}
	}
}

// --- floating docks ---------------------------------------------------------------------------------

oCUIDockTabWindow* oCUIDockTabWindow::CreateFloatingDock(oCUIWindowMgr& manager, oCUInt2 const& size)
{
	oIRenderWindowMgr* const windows = GrabSingleRenderWindowMgr();
	if (windows == nullptr)
		return nullptr;
	oIRenderWindow* const window = windows->AddRenderWindow(manager, size, false, oCTStrLiteral<char>(""), true, false);
	if (window == nullptr)
		return nullptr;
	// The window already exists at this point, so without a desktop it must be handed back before
	// returning null.
	oCUIDesktop* const desktop = window->GetDesktop();
	if (desktop == nullptr)
	{
		windows->AsyncRemoveRenderWindow(*window);
		return nullptr;
	}
	desktop->SetBackgroundColor(oColors::Black);
	// The constructor has already registered the dock with the manager, before it has a parent or
	// an identifier.
	oCUIDockTabWindow* const dock = oNew<oCUIDockTabWindow>();
	desktop->AddChild(*dock);
	dock->m_bFloating = true;
	dock->m_pRenderWindow = window;
	oCUniqueId id;
	id.Generate();
	oCTString<char> name(c_sFloatingDockPrefix);
	// The unique id is written after the prefix already in the string, giving the "FLT~" form that
	// oCUiDockLayoutDock::IsFloating recognises.
	id.Format(name);
	dock->SetIdentifier(name);
	window->GrabFocusGainedSignal().Add(dock, &oCUIDockTabWindow::OutRenderWnd_Focus);
	window->GrabClosingSignal().Add(dock, &oCUIDockTabWindow::OutRenderWnd_Closing);
	window->GrabClosedSignal().Add(dock, &oCUIDockTabWindow::OutRenderWnd_Closed);
	dock->FitToParent(true, 0);
	return dock;
}

oCUIDockTabWindow* oCUIDockTabWindow::CreateFloatingDockFor(oCUIWindow& window, oCUInt2 const& size)
{
	// A window not yet attached anywhere, such as one just made by a type, has no manager of its
	// own, hence the singleton.
	oCUIWindowMgr* const manager = window.GetMgr() != nullptr ? window.GetMgr() : oCUIWindowMgr::GetSingleton();
	if (manager == nullptr)
		return nullptr;
	oCUIDockTabWindow* const dock = CreateFloatingDock(*manager, size);
	// The window leaves its old parent only here, after the dock exists, so a failure loses
	// nothing.
	if (dock != nullptr)
		dock->AddTab(window, true);
	return dock;
}

void oCUIDockTabWindow::OutRenderWnd_Focus(oIRenderWindow& window) { window.BringToFront(); }

void oCUIDockTabWindow::OutRenderWnd_Closing(oIRenderWindowClosing& closing)
{
	// All tabs are asked before any is closed, so one refusal leaves the whole dock as it was.
	for (oCUIWindow* tab : GetChildren())
		if (!ConfirmTabClose(*tab))
		{
			closing.m_bCancel = true;
			return;
		}
}

void oCUIDockTabWindow::OutRenderWnd_Closed(oIRenderWindow&)
{
	// The flag removes the early return in HandleChildTabClosed for a tab whose home is this very
	// dock. Without it that tab would stay the first child and the loop below would never end.
	m_bWindowClosing = true;
	while (oCUIWindow* tab = GetChildren().GetFirst())
		HandleChildTabClosed(*tab);
	m_bWindowClosing = false;
	// The window is closed, so the pointer and the connections are dropped; from here on
	// GetRenderWindow gives null.
	_DetachRenderWindow();
}

oCUIWindow* oCUIDockTabWindow::FocusOrCreateType(oCTStr<char> const& typeName)
{
	oCUIDockTabWindowMgr& mgr = oCUIDockTabWindowMgr::Grab();
	oCUIDockTabWindowMgr::oSWndTypeInfo const* const type = mgr.FindTypeFromName(typeName);
	if (type == nullptr)
		return nullptr;
	// One panel per type: an existing one, in whichever dock it now lies, is brought up instead of
	// making a second.
	if (oCUIWindow* docked = mgr.FindDockedWindowByType(*type))
	{
		mgr.FocusDockedWindow(*docked);
		return docked;
	}
	oCUIWindow* const window = type->Create();
	if (window == nullptr)
		return nullptr;
	window->SetIdentifier(type->m_sWindowId);
	oCUIDockTabWindow* const home = type->m_sHomeDockId.IsEmpty() ? nullptr : mgr.FindDockById(type->m_sHomeDockId);
	if (home != nullptr)
		home->AddTab(*window, true);
	else if (CreateFloatingDockFor(*window, c_u2FloatingSize) == nullptr)
	{
		// Nowhere to show it: not kept as an orphan.
		window->DestroyAndDelete();
		return nullptr;
	}
	return window;
}

// --- manager ----------------------------------------------------------------------------------------

oCUIDockTabWindowMgr& oCUIDockTabWindowMgr::Grab()
{
	// Made on first use, which may be the construction of the first dock.
	static oCUIDockTabWindowMgr s_oMgr;
	return s_oMgr;
}

oCUIDockTabWindowMgr::~oCUIDockTabWindowMgr()
{
	// Types belong to the manager; docks are only listed, never deleted here.
	for (oSWndTypeInfo* type : m_apTypes)
		oDelete(type);
}

oCUIWindow* oCUIDockTabWindowMgr::oSWndTypeInfo::Create() const
{
	oCUIWindow* window = nullptr;
	// The class takes precedence: a class that is not a window gives null, and the call is not
	// tried as a substitute.
	if (m_pClass != nullptr)
	{
		if (m_pClass->IsKindOf(*oCTRegisterClass<oCUIWindow>::MetaClass()))
			window = static_cast<oCUIWindow*>(m_pClass->CreateObject());
	}
	else if (m_oCreateCall.IsValid())
		window = &m_oCreateCall();
	// The tag lets FindTypeFromWindow recognise the panel by address, even if its identifier is
	// changed later. It points into the manager's table, which is why ClearRegistrations resets
	// it.
	if (window != nullptr)
		window->SetTag(this);
	return window;
}

// A dock is listed once. The order of registration matters: searches return the first match, and
// layouts are saved in this order.
void oCUIDockTabWindowMgr::Register(oCUIDockTabWindow& dock) { m_apDocks.AddCopyIfNotFound(&dock); }

void oCUIDockTabWindowMgr::Unregister(oCUIDockTabWindow& dock) { m_apDocks.FindAndRemove(&dock); }

oCUIDockTabWindowMgr::oSWndTypeInfo& oCUIDockTabWindowMgr::_AddType(
	oCTStr<char> const& windowId, oCTStr<char> const& homeDockId, oCTStr<char> const& iconPath)
{
	// Each type has its own allocation, so the returned reference and the windows' tags stay valid
	// when the list grows. Repeated names or ids are not rejected; the lookups return the one
	// registered first.
	oSWndTypeInfo* const type = oNew<oSWndTypeInfo>();
	type->m_sWindowId = windowId;
	type->m_sHomeDockId = homeDockId;
	type->m_pIcon = oRequestIcon(iconPath);
	m_apTypes.AddCopy(type);
	return *type;
}

oCUIDockTabWindowMgr::oSWndTypeInfo& oCUIDockTabWindowMgr::RegisterWindowType(oCTStr<char> const& windowId, oCTStr<char> const& homeDockId,
	oIMetaClass const& meta, oCTStr<char> const& iconPath)
{
	oSWndTypeInfo& type = _AddType(windowId, homeDockId, iconPath);
	// The name is appended to the empty string of a new type, so it becomes the whole type name
	// that layouts store.
	meta.AppendName(type.m_sTypeName);
	type.m_pClass = &meta;
	return type;
}

oCUIDockTabWindowMgr::oSWndTypeInfo& oCUIDockTabWindowMgr::RegisterWindowType(oCTStr<char> const& windowId, oCTStr<char> const& homeDockId,
	oTCreateCall const& create, oCTStr<char> const& typeName, oCTStr<char> const& iconPath)
{
	oSWndTypeInfo& type = _AddType(windowId, homeDockId, iconPath);
	type.m_sTypeName = typeName;
	type.m_oCreateCall = create;
	return type;
}

// Tags are cleared before the types are freed. A tag is only compared by address with the known
// types, so one that a caller set for its own use is neither read nor changed.
void oCUIDockTabWindowMgr::ClearRegistrations()
{
	// No docked window keeps a tag pointing to a freed type.
	for (oCUIDockTabWindow* dock : m_apDocks)
		for (oCUIWindow* tab : dock->GetChildren())
			if (m_apTypes.Find(static_cast<oSWndTypeInfo*>(const_cast<void*>(tab->GetTag()))))
				tab->SetTag(nullptr);
	for (oSWndTypeInfo* type : m_apTypes)
		oDelete(type);
	m_apTypes.Clear();
}

oCUIDockTabWindowMgr::oSWndTypeInfo const* oCUIDockTabWindowMgr::FindTypeFromName(oCTStr<char> const& name) const
{
	for (oSWndTypeInfo const* type : m_apTypes)
		if (type->m_sTypeName.Equals(name))
			return type;
	return nullptr;
}

// Two passes, so a tag on any type beats an identifier match on an earlier one. This matters after
// RestoreLayout, which may give a panel an identifier other than its type's m_sWindowId.
oCUIDockTabWindowMgr::oSWndTypeInfo const* oCUIDockTabWindowMgr::FindTypeFromWindow(oCUIWindow& window) const
{
	for (oSWndTypeInfo const* type : m_apTypes)
		if (window.GetTag() == type)
			return type;
	// A window's tag may be its caller's own: it is only replaced once a type is found.
	for (oSWndTypeInfo const* type : m_apTypes)
		if (type->m_sWindowId.Equals(window.GetIdentifier()))
		{
			window.SetTag(type);
			return type;
		}
	return nullptr;
}

// An empty id would match a dock that has no identifier, so callers test for an empty id before
// asking.
oCUIDockTabWindow* oCUIDockTabWindowMgr::FindDockById(oCTStr<char> const& id) const
{
	for (oCUIDockTabWindow* dock : m_apDocks)
		if (dock->GetIdentifier().Equals(id))
			return dock;
	return nullptr;
}

oCUIDockTabWindow* oCUIDockTabWindowMgr::FindFirstDockedDock(oCUIDockTabWindow const* except) const
{
	for (oCUIDockTabWindow* dock : m_apDocks)
		if (dock != except && !dock->IsFloating())
			return dock;
	return nullptr;
}

oCUIDockTabWindow* oCUIDockTabWindowMgr::FindDockOf(oCUIWindow const& window) const
{
	for (oCUIDockTabWindow* dock : m_apDocks)
		if (dock->HasTab(window))
			return dock;
	return nullptr;
}

oCUIWindow* oCUIDockTabWindowMgr::FindDockedWindow(oIMetaClass const& meta) const
{
	for (oCUIDockTabWindow* dock : m_apDocks)
		for (oCUIWindow* tab : dock->GetChildren())
			if (tab->GetMetaClass()->IsKindOf(meta))
				return tab;
	return nullptr;
}

void oCUIDockTabWindowMgr::FindAllDockedWindow(oIMetaClass const& meta, oCTVector<oCUIWindow*>& out) const
{
	// Results are appended; what the caller already had in the list stays.
	for (oCUIDockTabWindow* dock : m_apDocks)
		for (oCUIWindow* tab : dock->GetChildren())
			if (tab->GetMetaClass()->IsKindOf(meta))
				out.AddCopy(tab);
}

oCUIWindow* oCUIDockTabWindowMgr::FindDockedWindowById(oCTStr<char> const& id) const
{
	for (oCUIDockTabWindow* dock : m_apDocks)
		for (oCUIWindow* tab : dock->GetChildren())
			if (tab->GetIdentifier().Equals(id))
				return tab;
	return nullptr;
}

oCUIWindow* oCUIDockTabWindowMgr::FindDockedWindowByType(oSWndTypeInfo const& type) const
{
	// The type lookup may store a tag in the panels it visits, though the search itself moves or
	// shows nothing.
	for (oCUIDockTabWindow* dock : m_apDocks)
		for (oCUIWindow* tab : dock->GetChildren())
			if (FindTypeFromWindow(*tab) == &type)
				return tab;
	return nullptr;
}

void oCUIDockTabWindowMgr::FocusDockedWindow(oCUIWindow& window)
{
	oCUIDockTabWindow* const dock = FindDockOf(window);
	if (dock == nullptr)
		return;
	// An already visible tab is left alone; only the floating window, if there is one, is raised.
	if (!window.IsVisible())
		dock->HideAllBut(&window);
	if (dock->IsFloating() && dock->GetRenderWindow() != nullptr)
		dock->GetRenderWindow()->BringToFront();
}

bool oCUIDockTabWindowMgr::ConfirmAllTabClose() const
{
	// Only asks; no tab is closed, whatever the answer.
	for (oCUIDockTabWindow* dock : m_apDocks)
		for (oCUIWindow* tab : dock->GetChildren())
			if (!dock->ConfirmTabClose(*tab))
				return false;
	return true;
}

bool oCUIDockTabWindowMgr::TryDeleteDockedWindow(oCUIWindow& window)
{
	oCUIDockTabWindow* const dock = FindDockOf(window);
	if (dock == nullptr)
		return false;
	// True means that a dock held the window, not that it is gone: it may have moved to its home
	// dock, or stayed if it was already there.
	dock->HandleChildTabClosed(window);
	return true;
}

void oCUIDockTabWindowMgr::SaveLayout(oCUiDockLayout& layout) const
{
	layout.m_vDocks.Clear();
	for (oCUIDockTabWindow* dock : m_apDocks)
	{
		// The reference points into the list, so it is used only within this pass, before the next
		// Add can move the records. The same goes for the tab record below.
		oCUiDockLayoutDock& record = layout.m_vDocks.Add();
		record.m_sName = dock->GetIdentifier();
		oIRenderWindow* const window = dock->GetRenderWindow();
		// Taken from the window rather than from the dock's own flag, so a dock whose window has
		// closed is stored as docked, with the zero rectangle.
		record.m_bFloating = window != nullptr;
		if (window != nullptr)
		{
			oCUInt2 const size = window->GetPixelSize();
			record.m_oRect = oCIntRect(window->GetOuterScreenPos(), oCInt2(int32_t(size.m_uX), int32_t(size.m_uY)));
		}
		for (oCUIWindow* tab : dock->GetChildren())
		{
			oCUiDockLayoutTab& saved = record.m_vTabs.Add();
			// A panel without a type keeps an empty type name, which tells RestoreLayout to look
			// for an existing window by identifier instead of making one.
			if (oSWndTypeInfo const* type = FindTypeFromWindow(*tab))
				saved.m_sTypeName = type->m_sTypeName;
			saved.m_sIdentifier = tab->GetIdentifier();
			oCRecSubject subject;
			oISaveRestoreAccess const* const access = oFindWindowAccess<oISaveRestoreAccess>(*tab, subject);
			// The tab's record is already in the list; skipping here or below only leaves its
			// state empty.
			if (access == nullptr)
				continue;
			oCMemoryTextStream stream;
			oCTextSaver saver;
			if (!saver.Open(stream))
				continue;
			// The access takes no serializer, so it is published for the length of the call and
			// reset at once; the saver is a local and must not stay reachable.
			s_pStateSerializer = &saver;
			bool const saved_ = access->Save(subject);
			s_pStateSerializer = nullptr;
			saver.Close();
			// Text is kept only from a successful Save, after the saver is closed. An empty state
			// makes RestoreLayout skip the panel's Restore.
			if (saved_)
				saved.m_sState = stream.GetText();
		}
	}
}

void oCUIDockTabWindowMgr::RestoreLayout(oCUiDockLayout const& layout, oCUIWindowMgr& manager)
{
	oIRenderWindowMgr* const windows = GrabSingleRenderWindowMgr();
	for (oCUiDockLayoutDock const& record : layout.m_vDocks)
	{
		// An existing dock is matched by id whether docked or floating, and keeps its place and
		// size.
		oCUIDockTabWindow* dock = record.m_sName.IsEmpty() ? nullptr : FindDockById(record.m_sName);
		if (dock == nullptr)
		{
			dock = oCUIDockTabWindow::CreateFloatingDock(manager, oCUIDockTabWindow::c_u2FloatingSize);
			if (dock == nullptr)
				continue;
			// The saved id replaces the newly generated one, so the next save, and any type whose
			// home it is, find the dock under its old name.
			if (!record.m_sName.IsEmpty())
				dock->SetIdentifier(record.m_sName);
			oCIntRect const& r = record.m_oRect;
			// A rectangle of no area (or a negative one) keeps the defaults too.
			if (r.m_i2Size.m_iX > 0 && r.m_i2Size.m_iY > 0 && windows != nullptr && windows->AnyScreenContainsPixelRect(r))
			{
				dock->GetRenderWindow()->SetOuterScreenPos(r.m_i2TopLeft);
				dock->GetRenderWindow()->SetPixelSize(oCUInt2(uint32_t(r.m_i2Size.m_iX), uint32_t(r.m_i2Size.m_iY)));
			}
		}
		// Each tab is added as the shown one, so the last one added to the dock ends up visible. A
		// typed record makes a new panel even if one of that type is already docked.
		for (oCUiDockLayoutTab const& saved : record.m_vTabs)
		{
			oCUIWindow* window = nullptr;
			if (!saved.m_sTypeName.IsEmpty())
			{
				oSWndTypeInfo const* const type = FindTypeFromName(saved.m_sTypeName);
				window = type != nullptr ? type->Create() : nullptr;
				if (window == nullptr)
					continue;
				// The saved identifier is set before docking; the type is still known through the
				// tag set by Create.
				window->SetIdentifier(saved.m_sIdentifier);
				dock->AddTab(*window, true);
			}
			else if (!saved.m_sIdentifier.IsEmpty())
			{
				window = FindDockedWindowById(saved.m_sIdentifier);
				// A window already in this dock is not added again, so it keeps its place and
				// visibility, but its state is still restored below.
				if (window != nullptr && !dock->HasTab(*window))
					dock->AddTab(*window, true);
			}
			// State is restored after docking, so the panel already has its parent and size when
			// Restore runs.
			if (window == nullptr || saved.m_sState.IsEmpty())
				continue;
			oCRecSubject subject;
			oISaveRestoreAccess const* const access = oFindWindowAccess<oISaveRestoreAccess>(*window, subject);
			if (access == nullptr)
				continue;
			oCMemoryTextStream stream;
			stream.SetText(saved.m_sState);
			oCTextLoader loader;
			if (!loader.Open(stream))
				continue;
			// Published only around the call, as in SaveLayout: the panel reads its state through
			// GetStateSerializer, and the local loader is unreachable afterwards.
			s_pStateSerializer = &loader;
			access->Restore(subject);
			s_pStateSerializer = nullptr;
		}
	}
}
