// The services that work across windows: the Tab order, moving the focus in
// a direction to the nearest navigable window, and tooltips (the manager's
// shared tooltip window or a window's own).
#include <cfloat>
#include <cmath>

#include "Kernel/Containers/oAlloc.h"
#include "Ui/oUIButton.h"
#include "Ui/oUIWindow.h"
#include "Ui/oUIWindowMgr.h"

// --- tab order ---------------------------------------------------------------------------------------

oCUIWindow* oCUIWindow::FindFirstTabbableWindow(bool backwards) const
{
	// Walks depth first, with a window tested before its contents. Backwards reverses the order of
	// siblings only: a tab stop is still found before the tab stops inside it. An invisible child
	// is skipped with its whole subtree.
	for (oCUIWindow* child = backwards ? m_lChildren.GetLast() : m_lChildren.GetFirst(); child != nullptr;
		 child = backwards ? child->GetPrev() : child->GetNext())
	{
		if (!child->IsVisible())
			continue;
		if (child->IsTabStop())
			return child;
		if (oCUIWindow* inside = child->FindFirstTabbableWindow(backwards))
			return inside;
	}
	return nullptr;
}

// Called on the parent of the window that has the focus, with that window as from. Each level is
// searched only past from; when nothing is left there, the level itself becomes from and the
// search goes on among its own siblings. There is no wrap: after the last tab stop under the root
// the result is null and the focus stays where it was.
oCUIWindow* oCUIWindow::HandleTabRequest(oCUIWindow* from, bool backwards)
{
	for (oCUIWindow* level = this; level != nullptr; from = level, level = level->m_pParent)
	{
		bool passed = false;
		for (oCUIWindow* child = backwards ? level->m_lChildren.GetLast() : level->m_lChildren.GetFirst(); child != nullptr;
			 child = backwards ? child->GetPrev() : child->GetNext())
		{
			if (!passed)
			{
				// The child equal to from is itself passed over, so its own contents are not
				// searched. If from is not a child of this level, passed stays false and the
				// search just climbs.
				passed = child == from;
				continue;
			}
			if (!child->IsVisible())
				continue;
			// A sibling that is a tab stop itself comes before the tab stops inside it.
			oCUIWindow* const found = child->IsTabStop() ? child : child->FindFirstTabbableWindow(backwards);
			if (found != nullptr)
			{
				found->SetFocus();
				return found;
			}
		}
	}
	return nullptr;
}

// --- direction navigation ---------------------------------------------------------------------------------

oCVec2 oCUIWindow::_NavigationCentre() const
{
	// In the coordinates of the parent's client area, as GetPosition is. The halves are integer
	// divisions: x 10 with width 25 gives 10 + 12 = 22.
	return oCVec2(float(GetPosition().m_iX + GetWidth() / 2), float(GetPosition().m_iY + GetHeight() / 2));
}

namespace
{
	// Where a point of the window's own coordinates lies in its client area.
	oCVec2 oToClient(oCUIWindow const& w, oCVec2 const& point)
	{
		// The position is relative to the parent's client area, so taking off position, margin and
		// client offset moves the point one level in. Point (120, 80) with the window at (100,
		// 50), margins 4 left and 20 top and no offset becomes (16, 10). _FindBestNavigable adds
		// the same three terms to go one level out; the two must stay each other's inverse.
		oCUIMargin const& m = w.GetClientMargin();
		return point - oCVec2(float(w.GetPosition().m_iX + m.m_iLeft + w.GetClientOffset().m_iX),
						   float(w.GetPosition().m_iY + m.m_iTop + w.GetClientOffset().m_iY));
	}

	// The distance to the candidate, or the largest float when it lies more
	// than about 45 degrees off the direction (or on the point itself).
	float oNavigationScore(oCVec2 const& point, oCVec2 const& direction, oCVec2 const& centre)
	{
		oCVec2 const d = centre - point;
		float const length = std::sqrt(d.Dot(d));
		// The quotient is the cosine of the angle only for a direction of length 1; a longer one
		// widens the accepted cone. From (0, 0) with direction (1, 0), a centre at (40, 30) gives
		// 40 / 50 = 0.8 and scores 50, while (30, 40) gives 0.6 and is refused. The negated length
		// test comes first, so there is no division by zero.
		if (!(length > 0.f) || d.Dot(direction) / length < oCUIWindow::c_fNavigationCosine)
			return FLT_MAX;
		return length;
	}
} // namespace

// The point is in this window's client coordinates, the same space as the children's centres.
// score is an output: it is reset here and stays FLT_MAX when nothing qualifies.
oCUIWindow* oCUIWindow::_FindBestNavigableChild(oCVec2 const& point, oCVec2 const& direction, oCUIWindow const* exclude,
	oCUIWindow const* stop, float f, bool recurse, float& score) const
{
	oCUIWindow* best = nullptr;
	score = FLT_MAX;
	for (oCUIWindow* child : m_lChildren)
	{
		// A child refused here takes its whole subtree out of the search, which is how the window
		// being left is not found again through its own contents.
		if (!child->IsVisible() || !child->IsEnabled() || child == exclude || child->m_bModalDisabled)
			continue;
		if (child->IsNavigable())
		{
			float const s = oNavigationScore(point, direction, child->_NavigationCentre());
			// Strictly smaller, so at equal distance the earlier child in the list wins, and a
			// refused candidate with FLT_MAX can never become best.
			if (s < score)
			{
				score = s;
				best = child;
			}
		}
		if (recurse && !child->m_lChildren.IsEmpty())
		{
			// Scored below the child, where the distances are the same.
			float inner = FLT_MAX;
			// Changing coordinates only shifts the point, so inner distances compare directly with
			// the outer ones. The excluded window is a direct child of the first level, hence null
			// further down.
			if (oCUIWindow* found = child->_FindBestNavigableChild(oToClient(*child, point), direction, nullptr, stop, f, true, inner))
				if (inner < score)
				{
					score = inner;
					best = found;
				}
		}
	}
	return best;
}

oCUIWindow* oCUIWindow::FindBestNavigableChild(
	oCVec2 const& point, oCVec2 const& direction, oCUIWindow const* exclude, oCUIWindow const* stop, float f, bool recurse) const
{
	float score = FLT_MAX;
	return _FindBestNavigableChild(point, direction, exclude, stop, f, recurse, score);
}

// Searches outwards ring by ring: first the siblings and all they contain, then the parent's
// siblings, and so on. A match in a nearer ring wins even if a window further out is closer in
// pixels. The point is taken by value because it is rewritten at each step up.
oCUIWindow* oCUIWindow::_FindBestNavigable(oCVec2 const& direction, oCVec2 point, oCUIWindow const* stop, float f) const
{
	oCUIWindow const* w = this;
	if (w == stop)
		return nullptr;
	while (oCUIWindow const* parent = w->m_pParent)
	{
		if (oCUIWindow* found = parent->FindBestNavigableChild(point, direction, w, stop, f, true))
			return found;
		// stop is tested after its children were searched: they are still candidates, but nothing
		// outside stop is.
		if (parent == stop)
			break;
		// Into the grandparent's client coordinates.
		oCUIMargin const& m = parent->GetClientMargin();
		point = point + oCVec2(float(parent->GetPosition().m_iX + m.m_iLeft + parent->GetClientOffset().m_iX),
							float(parent->GetPosition().m_iY + m.m_iTop + parent->GetClientOffset().m_iY));
		w = parent;
	}
	return nullptr;
}

oCUIWindow* oCUIWindow::FindBestNavigable(oCVec2 const& direction, oCUIWindow const* stop, float f) const
{
	return _FindBestNavigable(direction, _NavigationCentre(), stop, f);
}

// Null means that the focus is not strictly inside this window, so the request is not for it.
// Otherwise the result is the window that has the focus afterwards, which is the old one when
// there was no direction or no candidate.
oCUIWindow* oCUIWindow::HandleChildrenKeyboardNavigation(oCVec2 const& direction)
{
	oCUIWindowMgr* const mgr = GetMgr();
	oCUIWindow* const focus = mgr != nullptr ? mgr->GetFocus() : nullptr;
	if (focus == nullptr || focus == this || !IsAncestorOf(*focus))
		return nullptr;
	if (direction.m_fX == 0.f && direction.m_fY == 0.f)
		return focus;
	// Passing this window as stop keeps the focus within its subtree.
	oCUIWindow* const found = focus->FindBestNavigable(direction, this, 0.f);
	if (found == nullptr)
		return focus;
	found->SetFocus();
	return found;
}

// With a direction and act together, the focus moves first and the press goes to the newly focused
// window. True comes only from ForcePress; a mere move of the focus returns false.
bool oCUIWindow::HandleChildrenKeyboardNavigationAndAction(oCVec2 const& direction, bool act)
{
	if (!act && direction.m_fX == 0.f && direction.m_fY == 0.f)
		return false;
	oCUIWindow* const result = HandleChildrenKeyboardNavigation(direction);
	if (!act || result == nullptr)
		return false;
	// The focused window can be of any class, so its metaclass is checked before the static_cast,
	// which does no check of its own.
	oIMetaClass const* const meta = result->GetMetaClass();
	if (meta == nullptr || !meta->IsKindOf(*oCTRegisterClass<oCUIPictureButton>::MetaClass()))
		return false;
	return static_cast<oCUIPictureButton*>(result)->ForcePress();
}

oCUIWindow* oCUIWindow::FindFirstNavigableChild() const
{
	// Two passes, so a direct child wins over a deeper one that comes earlier. With children A
	// (not navigable, holding navigable X) and B (navigable), the result is B, where the tab order
	// would enter A first.
	for (oCUIWindow* child : m_lChildren)
		if (child->IsVisible() && child->IsNavigable())
			return child;
	for (oCUIWindow* child : m_lChildren)
		if (child->IsVisible())
			if (oCUIWindow* inside = child->FindFirstNavigableChild())
				return inside;
	return nullptr;
}

// --- tooltips ---------------------------------------------------------------------------------------------

void oCUIWindow::SetToolTip(oCTStr<char> const& text)
{
	// Setting the same text again leaves a tooltip that is showing undisturbed, so this may be
	// called every frame.
	if (m_sToolTip == text)
		return;
	m_sToolTip = text;
	oCUIWindowMgr* const mgr = GetMgr();
	// The text on screen is now out of date. It is taken down rather than rewritten, and the next
	// show uses the new text.
	if (mgr != nullptr && mgr->GetToolTipOwner() == this)
		_HideTooltip();
}

void oCUIWindow::_PlaceToolTip(oCUIWindow& tooltip, oCInt2 const& position)
{
	// The tooltip appears close to the mouse; as a mouse target it could take the mouse from its
	// owner.
	tooltip.SetMouseTarget(false);
	// The point is in this window's client area; the tooltip lies on the desktop.
	oCUIMargin const& m = m_oClientMargin;
	// Goes through screen coordinates because owner and tooltip may have different parents. An
	// owner at (200, 100) on screen with margins 4 and 20, no client offset and position (10, 10)
	// gives (214, 130) plus the place offset; the tooltip parent's client origin is then taken
	// off.
	oCInt2 const at = ComputeScreenPosition() + oCInt2(m.m_iLeft, m.m_iTop) + m_i2ClientOffset + position + c_i2ToolTipPlaceOffset;
	oCInt2 parentOrigin(0, 0);
	if (oCUIWindow const* parent = tooltip.GetParent())
	{
		oCUIMargin const& pm = parent->GetClientMargin();
		parentOrigin = parent->ComputeScreenPosition() + oCInt2(pm.m_iLeft, pm.m_iTop) + parent->GetClientOffset();
	}
	tooltip.SetPosition(at.m_iX - parentOrigin.m_iX, at.m_iY - parentOrigin.m_iY);
	tooltip.EnsureFitsInParent(false);
	tooltip._SetVisible(true, false);
}

namespace
{
	// Fills the shared tooltip window with the text, in the owner's font.
	oCUIWindow* oFillSharedToolTip(oCUIWindow& owner, oCUIWindowMgr& mgr, oCTStr<char> const& text)
	{
		oCUIDesktop* const desktop = owner.GetDesktop();
		// An owner without a desktop falls back to the tooltip window the manager has at present,
		// which may be null.
		oCUIWindow* const tooltip = desktop != nullptr ? mgr.GetToolTipWnd(*desktop) : mgr._GetToolTipWindow();
		if (tooltip == nullptr)
			return nullptr;
		tooltip->SetFont(owner.GetFont());
		tooltip->SetTitle(text);
		// Read after font and text are set, so that they can reflect them. The larger minimum
		// counts on each axis, plus the margins: (80, 16) and (60, 20) with margins of 4 all round
		// give 88 x 28.
		oCInt2 const& a = tooltip->GetMinClientSize();
		oCInt2 const& b = tooltip->GetMinInternalClientSize();
		oCUIMargin const& m = tooltip->GetClientMargin();
		tooltip->SetSize(std::max(a.m_iX, b.m_iX) + m.m_iLeft + m.m_iRight, std::max(a.m_iY, b.m_iY) + m.m_iTop + m.m_iBottom, true);
		tooltip->SetTextColor(oColors::Blue);
		return tooltip;
	}
} // namespace

// The show handler has the first say, then the window's own tooltip, then the text in the shared
// window.
void oCUIWindow::_ShowTooltip(oCInt2 const& position)
{
	oCUIWindowMgr* const mgr = GetMgr();
	if (mgr == nullptr)
		return;
	if (m_oToolTipShowHandler.IsValid())
	{
		oCUIToolTipEvent event(this, true);
		m_oToolTipShowHandler.Call(event);
		// The handler may have destroyed this window; no member may be used for a tooltip after
		// that.
		if (m_bDestroying || m_bDestroyed)
			return;
		if (event.m_pToolTipWindow != m_pOwnToolTip && m_pOwnToolTip != nullptr)
		{
			// The previous one goes as a hidden tooltip goes.
			m_pOwnToolTip->HideRightNow();
			mgr->DelayDeleteWindow(*m_pOwnToolTip);
		}
		m_pOwnToolTip = event.m_pToolTipWindow;
		if (m_pOwnToolTip != nullptr)
		{
			m_pOwnToolTip->SetFadeTime(c_fOwnToolTipFadeTime);
			m_pOwnToolTip->SetMouseTarget(false);
		}
		// The handler has done the showing itself: nothing is placed and the owner is not set by
		// this call.
		if (event.m_bHandled)
			return;
	}
	oCUIWindow* shown = nullptr;
	if (oCUIWindow* own = m_pOwnToolTip)
	{
		// A window put in the event without a parent goes on the desktop.
		if (own->GetParent() == nullptr && m_pDesktop != nullptr && own != m_pDesktop)
			m_pDesktop->AddChild(*own);
		own->_SetVisible(true, false);
		_PlaceToolTip(*own, position);
		shown = own;
	}
	else if (m_sToolTip.IsNotEmpty())
	{
		shown = oFillSharedToolTip(*this, *mgr, m_sToolTip);
		if (shown != nullptr)
			_PlaceToolTip(*shown, position);
	}
	// Set even when nothing was shown, so that _HideTooltip gets past its owner test later and
	// calls the hide handler.
	mgr->_SetToolTipOwner(this);
	// Over its owner from its first frame. A mouse walk in progress must
	// not see the children reordered: the manager brings it forward after it.
	if (shown != nullptr && !mgr->IsInjecting())
		shown->BringToFront();
}

// Shows the given text at once, without the show handler and without changing m_sToolTip. An empty
// text hides instead.
void oCUIWindow::ShowTextTooltip(oCInt2 const& position, oCTStr<char> const& text)
{
	oCUIWindowMgr* const mgr = GetMgr();
	if (mgr == nullptr)
		return;
	if (text.IsEmpty())
	{
		_HideTooltip();
		return;
	}
	oCUIWindow* const tooltip = oFillSharedToolTip(*this, *mgr, text);
	if (tooltip != nullptr)
		_PlaceToolTip(*tooltip, position);
	mgr->_SetToolTipOwner(this);
	if (tooltip != nullptr && !mgr->IsInjecting())
		tooltip->BringToFront();
}

void oCUIWindow::_HideTooltip()
{
	oCUIWindowMgr* const mgr = GetMgr();
	if (mgr == nullptr)
		return;
	if (oCUIWindow* own = m_pOwnToolTip)
	{
		// Cleared before the window is hidden, so a nested call finds nothing left to hide or
		// delete. This part runs whoever owns the current tooltip.
		m_pOwnToolTip = nullptr;
		own->HideRightNow();
		mgr->DelayDeleteWindow(*own);
	}
	oCUIWindow* const shared = mgr->_GetToolTipWindow();
	if (mgr->GetToolTipOwner() == nullptr)
	{
		// Without an owner no hide handler is called; a shared window still visible is just
		// switched off.
		if (shared != nullptr && shared->IsVisible())
			shared->_SetVisible(false, false);
		return;
	}
	// Another window's tooltip stays.
	if (mgr->GetToolTipOwner() != this)
		return;
	if (m_oToolTipHideHandler.IsValid())
	{
		oCUIToolTipEvent event(this, false);
		m_oToolTipHideHandler.Call(event);
	}
	if (shared != nullptr && shared->GetAlpha() > 0.f)
		shared->HideRightNow();
	// Cleared last: during the hide handler the manager still names this window as owner.
	mgr->_SetToolTipOwner(nullptr);
}
