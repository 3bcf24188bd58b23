// The window tree: construction, children, searches, visibility with its
// fade, per-frame calls, text and the life cycle; the layout window and the
// desktop.
#include "Ui/oUIWindow.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Numbers/oUnit.h"
#include "Reflection/oMetaMember.h"
#include "Reflection/oMetaTypes.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Render/2d/oFont.h"
#include "Render/Module/oImRenderModule.h"
#include "Render/Module/oRenderWindow.h"
#include "Render/Materials/oTexture.h"
#include "Resource/oResourceRef.h"
#include "Ui/Descriptions/o2dElementAnim.h"
#include "Ui/oUIDrawHelpers.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIPicture.h"
#include "Ui/oUISkin.h"
#include "Ui/oUILayouter.h"
#include "Ui/oUIWindowMgr.h"
#include "Ui/oUIWindowUpdater.h"

namespace
{
	// Labels go to the arguments in order, so the list must not be longer than the method's own;
	// an empty list leaves them as registered. With pixels set, the unit goes to each argument, or
	// to the return value when there are none: Sc_SetSize marks Width and Height, Sc_GetWidth its
	// result.
	void oDescribeMethod(oIMetaMethod* method, char const* label, std::initializer_list<char const*> arguments, bool pixels)
	{
		method->SetLabel(label);
		unsigned i = 0;
		for (char const* text : arguments)
			method->GrabArguments()[i++].SetLabel(text);
		if (pixels)
		{
			for (oCMetaArgument& argument : method->GrabArguments())
				argument.SetUnit(oCUnit::Pixels);
			if (method->GrabArguments().IsEmpty())
				method->GrabReturnValue().SetUnit(oCUnit::Pixels);
		}
	}
} // namespace

void oCUIWindow::StaticConstructor(oCMetaClass& meta)
{
	g_sCurrentCategory = "Window";
	oDescribeMethod(oREGISTER_METHOD(meta, oCUIWindow, Sc_SetTitle, 44143983, "Title"), "Set window title", {"New title"}, false);
	oDescribeMethod(oREGISTER_METHOD(meta, oCUIWindow, Sc_SetPosition, 44143985, "X", "Y"), "Set position",
		{"Horizontal position", "Vertical position"}, true);
	oDescribeMethod(oREGISTER_METHOD(meta, oCUIWindow, Sc_SetSize, 44143986, "Width", "Height"), "Set size", {}, true);
	oDescribeMethod(oREGISTER_METHOD(meta, oCUIWindow, Sc_GetWidth, 44191059), "Get width", {}, true);
	oDescribeMethod(oREGISTER_METHOD(meta, oCUIWindow, Sc_GetHeight, 44191060), "Get height", {}, true);
	oDescribeMethod(oREGISTER_METHOD(meta, oCUIWindow, Sc_Delete, 44191142), "Delete this window", {}, false);
	oDescribeMethod(oREGISTER_METHOD(meta, oCUIWindow, Sc_SetTextColor, 44144093, "Red", "Green", "Blue"), "Set text color", {}, false);
	oDescribeMethod(oREGISTER_METHOD(meta, oCUIWindow, Sc_AddPicture, 44121572, "TexturePath"), "Add a picture",
		{"A texture resource path like 'ui/pic.png'"}, false);
	oDescribeMethod(oREGISTER_METHOD(meta, oCUIWindow, Sc_AddLabel, 44144385, "Text"), "Add a label", {}, false);
	oDescribeMethod(oREGISTER_METHOD(meta, oCUIWindow, Sc_SetFont, 44143981, "FontPath"), "Set window font",
		{"A font resource path like 'ui/SystemFont.fnt'"}, false);
}
void oCUILayoutWindow::StaticConstructor(oCMetaClass&) {}
void oCUIDesktop::StaticConstructor(oCMetaClass&) {}

oREGISTER_CLASS(oCUIWindow)
oREGISTER_CLASS(oCUILayoutWindow)
oREGISTER_CLASS(oCUIDesktop)

// --- construction ------------------------------------------------------------------

oCUIWindow::oCUIWindow() : m_pLayouter(oIUILayouter::BoundChildren) {}

oCUIWindow::~oCUIWindow()
{
	// In this destructor virtual calls reach only this class's versions. DestroyAndDelete and
	// DestroyAndDelayDelete therefore run Destroy while the object is still whole, so that
	// overrides in derived classes take part.
	if (!m_bDestroyed)
		Destroy();
	oASSERT(m_lChildren.IsEmpty());
	if (m_uDeleteQueueIndex != c_uNotQueued)
		if (oCUIWindowMgr* mgr = GetMgr())
			mgr->_OnQueuedWindowFreed(*this);
	// Both pointers are cleared first so that _UpdateAnimationUserLink takes the window out of the
	// static user list; otherwise _ForgetAnimation would later walk into freed memory.
	m_pShowHideAnim = m_pPlayingAnim = nullptr;
	_UpdateAnimationUserLink();
}

oCUIWindowMgr* oCUIWindow::GetMgr() const { return oCUIWindowMgr::GetSingleton(); }

// --- tree ----------------------------------------------------------------------------

void oCUIWindow::_SetDesktopRec(oCUIDesktop* desktop)
{
	// The window leaves the old desktop while m_pDesktop still names it, then switches and hears
	// OnDesktopChanged; its children follow only afterwards. A handler therefore runs before its
	// descendants have switched.
	if (m_pDesktop != desktop)
	{
		oCUIDesktop* const previous = m_pDesktop;
		if (previous != nullptr)
		{
			// Per-frame work is tied to the old desktop's update signal, and
			// the mouse capture to its render window.
			if (oCUIWindowMgr* mgr = GetMgr())
				mgr->_OnWindowLeavesDesktop(*this);
			_UnregisterAllUpdaters();
			if (m_bRegisteredForUpdate)
				_UnregisterForUpdate(m_oUpdateCall, previous);
			_UnregisterUpdateHook();
		}
		m_pDesktop = desktop;
		OnDesktopChanged(previous);
	}
	for (oCUIWindow* child : m_lChildren)
		child->_SetDesktopRec(desktop);
}

// Takes the child from its former parent, if any, and appends it as the last and so frontmost
// child. Adding a window again to the parent it already has moves it to the front, and RemoveChild
// ends its running fade and animation on the way.
void oCUIWindow::AddChild(oCUIWindow& child)
{
	// A window under itself would make the tree a loop; a desktop is a root.
	if (&child == this || child.IsAncestorOf(*this) || child.m_pDesktop == &child)
		return;
	if (child.m_pParent != nullptr)
		child.m_pParent->RemoveChild(child);
	child.m_uAttach = 0;
	child._SetDesktopRec(m_pDesktop);
	m_lChildren.InsertLast(&child);
	child.m_pParent = this;
	child.RecalcMinClientSize();
	oCUIWindowMgr* const mgr = GetMgr();
	// Only a desktop is its own desktop, so this concerns top-level windows alone. Deeper windows
	// need no flag, since IsModalEnabledRecursive finds the one on their ancestor.
	if (mgr != nullptr && static_cast<oCUIWindow*>(m_pDesktop) == this && mgr->HasTopModal() && !child.m_bModal)
	{
		// A window joining the desktop under a modal window is disabled, and
		// the modal window stays in front.
		child.m_bModalDisabled = true;
		mgr->GetTopModal()->BringToFront();
	}
	OnChildAdded(child);
	child.OnParentChanged();
}

// Unlinks the child without freeing it, so whoever removes it must delete it or add it elsewhere.
// OnParentChanged runs before the desktop is taken away, so the child can still reach its old
// desktop there.
void oCUIWindow::RemoveChild(oCUIWindow& child)
{
	if (child.m_pParent != this)
		return;
	m_lChildren.Remove(&child);
	child.m_pParent = nullptr;
	child.OnParentChanged();
	child._SetDesktopRec(nullptr);
	if (IsVisible() && child.IsVisible() && m_pLayouter != oIUILayouter::Null)
		LayoutAllParents();
}

void oCUIWindow::DeleteAllChildren()
{
	bool visibleRemoved = false;
	while (oCUIWindow* child = m_lChildren.GetFirst())
	{
		visibleRemoved |= child->IsVisible();
		// Unlinked by hand rather than through RemoveChild, so there is one layout at the end
		// instead of one per child. With m_pParent null, Destroy does not try to remove the child
		// again.
		m_lChildren.Remove(child);
		child->m_pParent = nullptr;
		child->Destroy();
		oDelete(child);
	}
	if (visibleRemoved && m_pLayouter != oIUILayouter::Null)
		LayoutAllParents();
}

void oCUIWindow::_BringToFrontNow()
{
	if (m_pParent != nullptr && m_pParent->m_lChildren.GetLast() != this)
		m_pParent->m_lChildren.MoveLast(this);
}

void oCUIWindow::_SendToBackNow()
{
	if (m_pParent != nullptr && m_pParent->m_lChildren.GetFirst() != this)
		m_pParent->m_lChildren.MoveFirst(this);
}

// Orders by the bytes of the identifiers, not by number: "Item10" comes before "Item2", and "Tab"
// before "Tab1", as the shorter one wins when the common part is equal. Equal identifiers keep
// their order because the sort is stable. The list is also the drawing order, so overlapping
// children may change places.
void oCUIWindow::SortChildrenByIdentifier()
{
	oCTVector<oCUIWindow*> children;
	children.Reserve(m_lChildren.GetLength());
	for (oCUIWindow* child : m_lChildren)
		children.AddCopy(child);
	std::stable_sort(children.begin(), children.end(), [](oCUIWindow const* a, oCUIWindow const* b) {
		oCTStr<char> const& x = a->m_sIdentifier;
		oCTStr<char> const& y = b->m_sIdentifier;
		uint32_t const n = std::min(x.GetLength(), y.GetLength());
		int const c = n != 0 ? std::memcmp(x.GetPtr(), y.GetPtr(), n) : 0;
		return c != 0 ? c < 0 : x.GetLength() < y.GetLength();
	});
	m_lChildren.RemoveAll();
	for (oCUIWindow* child : children)
		m_lChildren.InsertLast(child);
	LayoutAllParents();
}

oCUIWindow* oCUIWindow::AddWindow()
{
	oCUIWindow* window = oNew<oCUIWindow>();
	AddChild(*window);
	return window;
}

oCUIWindow* oCUIWindow::AddLayoutWindow(oIUILayouter const& layouter)
{
	oCUIWindow* window = oNew<oCUILayoutWindow>(layouter);
	AddChild(*window);
	return window;
}

oCUIWindow* oCUIWindow::AddLayoutWindow() { return AddLayoutWindow(*oIUILayouter::VertMini); }

oCUIWindow* oCUIWindow::AddLineLayoutWindow() { return AddLayoutWindow(*oIUILayouter::HorzMini); }

oCUILabel* oCUIWindow::AddLabel(oCTStr<char> const& text, bool frame)
{
	oCUILabel* label = oNew<oCUILabel>();
	label->SetFrame(frame);
	AddChild(*label);
	if (!text.IsEmpty())
		label->SetTitle(text);
	else
		label->RecalcMinClientSize();
	return label;
}

oCUIPicture* oCUIWindow::AddPicture() { return AddPicture(oCTResourcePtr<oCTexture>()); }

oCUIPicture* oCUIWindow::AddPicture(oCTResourcePtr<oCTexture> const& texture)
{
	oCUIPicture* picture = oNew<oCUIPicture>();
	picture->SetTexture(texture);
	// Sized before it joins the tree, because AddChild can lay out the parents at once.
	picture->_SizeToTexture();
	AddChild(*picture);
	return picture;
}

oCUIPicture* oCUIWindow::AddPicture(oCResourceRef const& reference)
{
	oCTResourcePtr<oCTexture> texture;
	if (!reference.IsEmpty())
		texture = oCTexture::Request(reference, oCRscRequest(oCTexture::RqUi));
	return AddPicture(texture);
}

oCUIPicture* oCUIWindow::AddPictureFromPath(oCTStr<char> const& path)
{
	oCTResourcePtr<oCTexture> texture;
	if (!path.IsEmpty())
		texture = oCTexture::RequestFromFilePath(path, oCRscRequest(oCTexture::RqUi));
	return AddPicture(texture);
}

bool oCUIWindow::IsAncestorOf(oCUIWindow const& window) const
{
	for (oCUIWindow const* p = window.m_pParent; p != nullptr; p = p->m_pParent)
		if (p == this)
			return true;
	return false;
}

oCUIWindow* oCUIWindow::FindParentRec(oIMetaClass const& meta) const
{
	for (oCUIWindow* p = m_pParent; p != nullptr; p = p->m_pParent)
		if (oIMetaClass const* own = p->GetMetaClass(); own != nullptr && own->IsKindOf(meta))
			return p;
	return nullptr;
}

// Null for a window without a parent. For a window on a desktop the result is the desktop itself,
// not the window just below it.
oCUIWindow* oCUIWindow::GetTopParent() const
{
	oCUIWindow* top = m_pParent;
	while (top != nullptr && top->m_pParent != nullptr)
		top = top->m_pParent;
	return top;
}

// --- searches ----------------------------------------------------------------------------------

namespace
{
	bool oIsKind(oCUIWindow const& window, oIMetaClass const& meta)
	{
		oIMetaClass const* own = window.GetMetaClass();
		return own != nullptr && own->IsKindOf(meta);
	}
} // namespace

oCUIWindow* oCUIWindow::FindChildByIdentifier(oCTStr<char> const& id) const
{
	for (oCUIWindow* child : m_lChildren)
		if (child->m_sIdentifier == id)
			return child;
	return nullptr;
}

oCUIWindow* oCUIWindow::FindChildByType(oIMetaClass const& meta) const
{
	for (oCUIWindow* child : m_lChildren)
		if (oIsKind(*child, meta))
			return child;
	return nullptr;
}

oCUIWindow* oCUIWindow::FindChildByIdentifierAndType(oCTStr<char> const& id, oIMetaClass const& meta) const
{
	for (oCUIWindow* child : m_lChildren)
		if (child->m_sIdentifier == id && oIsKind(*child, meta))
			return child;
	return nullptr;
}

oCUIWindow* oCUIWindow::FindChildByIdentifierAndTag(oCTStr<char> const& id, void const* tag) const
{
	for (oCUIWindow* child : m_lChildren)
		if (child->m_sIdentifier == id && child->m_pTag == tag)
			return child;
	return nullptr;
}

oCUIWindow* oCUIWindow::FindChildByIdentifierAndTagAndType(oCTStr<char> const& id, void const* tag, oIMetaClass const& meta) const
{
	for (oCUIWindow* child : m_lChildren)
		if (child->m_sIdentifier == id && child->m_pTag == tag && oIsKind(*child, meta))
			return child;
	return nullptr;
}

// Tests the direct children before going deeper, so a near match wins over one nested in an
// earlier sibling. FindChildByTypeRec and FindChildByIdentifierAndTypeRec go depth first instead:
// a match inside the first child comes before the second child itself.
oCUIWindow* oCUIWindow::FindChildByIdentifierRec(oCTStr<char> const& id) const
{
	if (oCUIWindow* direct = FindChildByIdentifier(id))
		return direct;
	for (oCUIWindow* child : m_lChildren)
		if (oCUIWindow* found = child->FindChildByIdentifierRec(id))
			return found;
	return nullptr;
}

oCUIWindow* oCUIWindow::FindChildByTypeRec(oIMetaClass const& meta) const
{
	for (oCUIWindow* child : m_lChildren)
	{
		if (oIsKind(*child, meta))
			return child;
		if (oCUIWindow* found = child->FindChildByTypeRec(meta))
			return found;
	}
	return nullptr;
}

oCUIWindow* oCUIWindow::FindChildByIdentifierAndTypeRec(oCTStr<char> const& id, oIMetaClass const& meta) const
{
	for (oCUIWindow* child : m_lChildren)
	{
		if (child->m_sIdentifier == id && oIsKind(*child, meta))
			return child;
		if (oCUIWindow* found = child->FindChildByIdentifierAndTypeRec(id, meta))
			return found;
	}
	return nullptr;
}

// Resolves one name at a time, each below the window found for the name before:
// "Options:Sound:Volume" finds Options under this window, Sound under that and Volume under the
// last. Each step searches all depths, so levels between may be left out. It does not go back: if
// the first Options has no Sound, a second Options is not tried.
oCUIWindow* oCUIWindow::FindChildByFullIdentifier(oCTStr<char> const& path) const
{
	oCUIWindow const* from = this;
	oCTStr<char> rest = path;
	for (;;)
	{
		uint32_t const colon = rest.FindFirstIndex(':');
		if (colon == c_uStrNotFound)
			return from->FindChildByIdentifierRec(rest);
		oCUIWindow* const found = from->FindChildByIdentifierRec(oCTStr<char>(rest.GetPtr(), colon));
		if (found == nullptr)
			return nullptr;
		from = found;
		rest = rest + (colon + 1); // empty after a final ':'
	}
}

namespace
{
	bool oIterateChildren(oCUIWindow const& window, oCUIWindow::oTIterateCall const& call)
	{
		for (oCUIWindow* child = window.GetChildren().GetFirst(); child != nullptr;)
		{
			// Read before the call, so the callback may remove the child it is given. It must then
			// not answer Continue, which goes on into that child, and it must leave the next
			// sibling in the list.
			oCUIWindow* const next = child->GetNext();
			oRecursiveIteration::EType const answer = call.Call(*child);
			// Continue goes into the children and SkipChildren on to the next sibling; another
			// answer ends the whole walk, and true carries that up through the recursion.
			if (answer == oRecursiveIteration::Continue)
			{
				if (oIterateChildren(*child, call))
					return true;
			}
			else if (answer != oRecursiveIteration::SkipChildren)
				return true;
			child = next;
		}
		return false;
	}
} // namespace

bool oCUIWindow::_IterateAllChildren(oTIterateCall const& call) const { return oIterateChildren(*this, call); }

// --- visibility ---------------------------------------------------------------------------------

bool oCUIWindow::IsVisibleRecursive() const
{
	for (oCUIWindow const* w = this; w != nullptr; w = w->m_pParent)
		if (!w->IsVisible())
			return false;
	return true;
}

bool oCUIWindow::IsEnabledRecursive() const
{
	for (oCUIWindow const* w = this; w != nullptr; w = w->m_pParent)
		if (!w->IsEnabled())
			return false;
	return true;
}

bool oCUIWindow::IsModalEnabledRecursive() const
{
	for (oCUIWindow const* w = this; w != nullptr; w = w->m_pParent)
		if (w->m_bModalDisabled)
			return false;
	return true;
}

float oCUIWindow::GetAlphaRecursive() const
{
	float alpha = 1.0f;
	// Alphas multiply up the tree: 0.5 inside a parent of 0.8 gives 0.4.
	for (oCUIWindow const* w = this; w != nullptr; w = w->m_pParent)
		alpha *= w->m_fAlpha;
	return alpha;
}

// While hidden, the value only waits for the next show. While visible it applies at once, which
// also cuts a fade-in short, as UpdateAnimation raises the alpha only while it is below this
// value.
void oCUIWindow::SetAlphaWhenVisible(float alpha)
{
	m_fAlphaWhenVisible = alpha;
	if (IsVisible())
		m_fAlpha = alpha;
}

// The visible state changes at once and only the alpha fades, so a window being hidden already
// counts as hidden while DrawWithChildren goes on drawing it until its alpha reaches 0. The
// visible handler hears real changes only, before the state is touched, and can cancel them. With
// immediate set, a call that changes nothing still ends a running fade.
void oCUIWindow::_SetVisible(bool visible, bool immediate)
{
	bool const changes = visible != IsVisible();
	if (changes || immediate)
	{
		bool cancelled = false;
		if (changes && m_oVisibleHandler.IsValid())
		{
			oCUIVisibleEvent event(this, visible);
			m_oVisibleHandler.Call(event);
			cancelled = event.m_bCancel;
		}
		if (!cancelled)
		{
			float const target = visible ? m_fAlphaWhenVisible : 0.0f;
			m_fFadeElapsed = 0.0f;
			if (immediate)
			{
				m_fAlpha = m_fFadeStartAlpha = target;
				_ApplyShowHideAnimation();
				// A playing animation keeps its update.
				if (!IsAnimationPlaying())
					_UnregisterUpdateHook();
			}
			else
			{
				// The fade starts from the present alpha, so turning round midway does not jump:
				// hidden at 0.4 during a fade-in, the window goes from 0.4 down to 0.
				m_fFadeStartAlpha = m_fAlpha;
				if (m_fFadeTime != 0.0f && m_pDesktop != nullptr)
					_RegisterUpdateHook();
				else
				{
					// Without a desktop nothing would run the fade: it ends at once.
					m_fAlpha = target;
					// Marks the fade as finished, since StopAnimation compares the two to tell
					// whether the hook is still needed.
					if (m_fFadeTime != 0.0f)
						m_fFadeElapsed = m_fFadeTime;
					_ApplyShowHideAnimation();
				}
			}
			if (!visible)
				_SetState(c_uMouseOver, false);
			if (changes)
			{
				_SetState(c_uVisible, visible);
				_NotifyVisibilityChanged(*this);
			}
		}
	}
	if (!IsVisible())
	{
		_HideTooltip();
		if (GetHasFocus())
			GetMgr()->SetFocus(m_pDesktop);
	}
}

void oCUIWindow::HideRightNow() { _SetVisible(false, true); }

// Goes down through visible windows only: a hidden child and all below it hear nothing, as they
// stay unseen either way. The layout runs once, after the windows have been told.
void oCUIWindow::_NotifyVisibilityChanged(oCUIWindow& origin)
{
	struct oSNotify
	{
		static void Rec(oCUIWindow& w)
		{
			w.OnVisibilityChanged();
			for (oCUIWindow* child : w.GetChildren())
				if (child->IsVisible())
					Rec(*child);
		}
	};
	oSNotify::Rec(*this);
	origin.LayoutAllParents();
}

void oCUIWindow::UpdateAnimation(oSTime const& time)
{
	bool fadeRunning = false;
	if (m_fFadeTime != 0.0f)
	{
		m_fFadeElapsed += time.m_fDelta;
		if (m_fFadeElapsed >= m_fFadeTime)
		{
			m_fFadeElapsed = m_fFadeTime;
			m_fAlpha = IsVisible() ? m_fAlphaWhenVisible : 0.0f;
			if (!IsVisible())
				_HideTooltip();
		}
		else
		{
			fadeRunning = true;
			if (IsVisible())
			{
				// A straight line from the starting alpha: going from 0.2 to 1 in 0.5 seconds,
				// after 0.25 seconds it is 0.25 * 0.8 / 0.5 + 0.2 = 0.6.
				if (m_fAlpha < m_fAlphaWhenVisible)
					m_fAlpha = m_fFadeElapsed * (m_fAlphaWhenVisible - m_fFadeStartAlpha) / m_fFadeTime + m_fFadeStartAlpha;
			}
			else if (m_fAlpha > 0.0f)
				m_fAlpha = m_fFadeStartAlpha - m_fFadeElapsed * m_fFadeStartAlpha / m_fFadeTime;
			// The max keeps the upper bound of std::clamp from falling below the lower one when
			// the visible alpha is negative.
			m_fAlpha = std::clamp(m_fAlpha, 0.0f, std::max(0.0f, m_fAlphaWhenVisible));
		}
		_ApplyShowHideAnimation();
	}
	if (m_fAnimDuration > 0.0f)
	{
		m_fAnimTime += time.m_fDelta;
		if (m_fAnimTime > m_fAnimDuration)
			m_fAnimTime = m_bAnimLoops ? m_fAnimTime - m_fAnimDuration : m_fAnimDuration;
		if (m_pPlayingAnim != nullptr)
			m_pPlayingAnim->UpdateTransform(*this, m_fAnimTime / m_fAnimDuration, m_mTransform);
		// A finished one-shot animation was set to exactly its duration above, so the equality
		// holds. Its last pose has just been applied and stays in m_mTransform, which
		// StopAnimation does not reset.
		if (!m_bAnimLoops && m_fAnimTime == m_fAnimDuration)
			StopAnimation();
	}
	// The fade and the animation share the hook: it goes when neither runs.
	if (!fadeRunning && !IsAnimationPlaying())
		_UnregisterUpdateHook();
}

void oCUIWindow::_StartAnimationClock(float duration, bool loop)
{
	// Written as a negation so that NaN is refused along with zero and negative durations;
	// UpdateAnimation divides by the duration.
	if (!(duration > 0.0f))
		return;
	m_fAnimTime = 0.0f;
	m_fAnimDuration = duration;
	m_bAnimLoops = loop;
	_RegisterUpdateHook();
}

// Keeps only a pointer, so the animation must outlive its use or be given to _ForgetAnimation
// before it is freed. A running animation is replaced and the clock starts anew. Time advances
// only on a desktop: elsewhere just the first pose is applied, and OnDesktopChanged ends the
// playback when the window joins one.
bool oCUIWindow::PlayAnimation(oC2dElementAnim const& anim, bool loop)
{
	if (!(anim.m_fDuration > 0.0f))
		return false;
	m_pPlayingAnim = &anim;
	_UpdateAnimationUserLink();
	_StartAnimationClock(anim.m_fDuration, loop);
	anim.UpdateTransform(*this, 0.0f, m_mTransform);
	return true;
}

bool oCUIWindow::PlayAnimation(oCTStr<char> const& name, bool loop)
{
	oC2dElementAnim const* anim = oC2dElementAnimMgr::Grab().FindAnim(name);
	return anim != nullptr && PlayAnimation(*anim, loop);
}

void oCUIWindow::SetShowHideAnimation(oC2dElementAnim const* anim)
{
	m_pShowHideAnim = anim;
	_UpdateAnimationUserLink();
	if (anim == nullptr)
		m_mTransform = oCMatrix2::Identity;
	else
		_ApplyShowHideAnimation();
}

void oCUIWindow::_ApplyShowHideAnimation()
{
	if (m_pShowHideAnim == nullptr)
		return;
	// A window whose visible alpha is 0 has no progress to show: it rests.
	float const t = m_fAlphaWhenVisible > 0.0f ? std::clamp(m_fAlpha / m_fAlphaWhenVisible, 0.0f, 1.0f) : (IsVisible() ? 1.0f : 0.0f);
	m_pShowHideAnim->UpdateTransform(*this, t, m_mTransform);
}

// Keeps the window in a static doubly linked list while it uses an animation in either role, for
// _ForgetAnimation to walk. It must be called after each change of the two pointers; m_bAnimUser
// records membership, so a repeated call does nothing.
void oCUIWindow::_UpdateAnimationUserLink()
{
	bool const user = m_pShowHideAnim != nullptr || m_pPlayingAnim != nullptr;
	if (user == m_bAnimUser)
		return;
	m_bAnimUser = user;
	if (user)
	{
		m_pPrevAnimUser = nullptr;
		m_pNextAnimUser = s_pFirstAnimUser;
		if (s_pFirstAnimUser != nullptr)
			s_pFirstAnimUser->m_pPrevAnimUser = this;
		s_pFirstAnimUser = this;
		return;
	}
	if (m_pPrevAnimUser != nullptr)
		m_pPrevAnimUser->m_pNextAnimUser = m_pNextAnimUser;
	else
		s_pFirstAnimUser = m_pNextAnimUser;
	if (m_pNextAnimUser != nullptr)
		m_pNextAnimUser->m_pPrevAnimUser = m_pPrevAnimUser;
	m_pPrevAnimUser = m_pNextAnimUser = nullptr;
}

void oCUIWindow::_ForgetAnimation(oC2dElementAnim const& anim)
{
	for (oCUIWindow* w = s_pFirstAnimUser; w != nullptr;)
	{
		// StopAnimation and SetShowHideAnimation may take the window out of the list and clear its
		// links, so the successor is read first.
		oCUIWindow* const next = w->m_pNextAnimUser;
		if (w->m_pPlayingAnim == &anim)
			w->StopAnimation();
		if (w->m_pShowHideAnim == &anim)
			w->SetShowHideAnimation(nullptr);
		w = next;
	}
}

void oCUIWindow::StopAnimation()
{
	m_fAnimTime = m_fAnimDuration = 0.0f;
	m_pPlayingAnim = nullptr;
	_UpdateAnimationUserLink();
	// An unfinished fade still needs the hook; UpdateAnimation lets go of it when the fade ends.
	if (m_fFadeElapsed == m_fFadeTime)
		_UnregisterUpdateHook();
}

// Brings fade and animation to rest at once, at the alpha that fits the present visibility. It
// serves windows that lose their parent or change desktop, where the frame updates that would have
// finished them stop.
void oCUIWindow::_StopAnimationUpdate()
{
	_UnregisterUpdateHook();
	m_fAnimTime = m_fAnimDuration = 0.0f;
	m_pPlayingAnim = nullptr;
	_UpdateAnimationUserLink();
	m_fAlpha = m_fFadeStartAlpha = IsVisible() ? m_fAlphaWhenVisible : 0.0f;
	_ApplyShowHideAnimation();
	m_fFadeElapsed = 0.0f;
}

void oCUIWindow::_RegisterUpdateHook()
{
	// Fade and animation share one connection, so a second request does nothing. Without a desktop
	// there is no signal to connect to.
	if (m_oUpdateHook.IsConnected() || m_pDesktop == nullptr)
		return;
	m_oUpdateHook.Connect(m_pDesktop->GrabUpdateSignal(), this, &oCUIWindow::UpdateAnimation);
}

void oCUIWindow::_UnregisterUpdateHook() { m_oUpdateHook.Disconnect(); }

// --- per-frame calls -----------------------------------------------------------------------------

void oCUIWindow::_RegisterForUpdate(oTUpdateCall const& call)
{
	// A window holds one call at a time, so a new one replaces the last. The desktop is remembered
	// with it, so that the call is later removed from the very signal it was added to.
	if (m_bRegisteredForUpdate)
		_UnregisterForUpdate(m_oUpdateCall, m_pUpdateCallDesktop);
	if (m_pDesktop == nullptr)
		return;
	m_pDesktop->GrabUpdateSignal().Add(call);
	m_oUpdateCall = call;
	m_pUpdateCallDesktop = m_pDesktop;
	m_bRegisteredForUpdate = true;
}

void oCUIWindow::_UnregisterForUpdate(oTUpdateCall const& call, oCUIDesktop* desktop)
{
	oCUIDesktop* const from = desktop != nullptr ? desktop : m_pDesktop;
	if (from != nullptr)
		from->GrabUpdateSignal().Remove(call);
	// Only the recorded call clears the record; removing another one leaves the registration as it
	// is.
	if (call == m_oUpdateCall)
	{
		m_oUpdateCall.Clear();
		m_pUpdateCallDesktop = nullptr;
		m_bRegisteredForUpdate = false;
	}
}

bool oCUIWindow::RegisterUpdater(oIUIWindowUpdater& updater) { return updater._Register(*this); }

void oCUIWindow::UnregisterUpdater(oIUIWindowUpdater& updater)
{
	if (updater.GetWindow() == this)
		updater._Unregister();
}

void oCUIWindow::_UnregisterAllUpdaters()
{
	// Relies on _Unregister taking the updater out of m_lUpdaters. Starting from the first each
	// time avoids stepping on from a node that is already unlinked.
	while (oIUIWindowUpdater* updater = oIUIWindowUpdater::FromNode(m_lUpdaters.GetFirst()))
		updater->_Unregister();
}

// --- text ---------------------------------------------------------------------------------------

void oCUIWindow::SetTitle(oCTStr<char> const& title)
{
	// Only the switch between empty and not empty matters, as it shows or hides the title bar; a
	// mere change of text keeps the margin and starts no layout here.
	bool const had = m_sTitle.IsNotEmpty();
	m_sTitle = title;
	// Only a plain window shows its title in a bar; widgets keep their margins.
	if (GetClassId() == c_uClassId && had != m_sTitle.IsNotEmpty())
	{
		m_oClientMargin.m_iTop = m_sTitle.IsNotEmpty() ? c_iTitleMargin : c_iDefaultMargin;
		LayoutAllParents();
	}
}

void oCUIWindow::SetFont(oCFont* font)
{
	if (m_pFont.Get() == font)
		return;
	m_pFont = font;
	// Descendants without a font of their own inherit this one, so minimum sizes are recalculated
	// down the tree before the layout uses them.
	_RecurseRecalcMinSize();
	LayoutAllParents();
}

// The nearest font up the tree wins, starting with the window's own, then the skin's default. The
// result is null without a manager or when the skin has no font.
oCFont* oCUIWindow::GetFont() const
{
	for (oCUIWindow const* w = this; w != nullptr; w = w->m_pParent)
		if (w->m_pFont)
			return w->m_pFont.Get();
	oCUISkiningInfo const* const skin = GetSkin();
	return skin ? skin->GetFont().Get() : nullptr;
}

oCUISkiningInfo* oCUIWindow::GetSkin() const
{
	oCUIWindowMgr* const mgr = GetMgr();
	return mgr ? &mgr->GrabSkin() : nullptr;
}

void oCUIWindow::InvalidateDesktop()
{
	if (m_pDesktop != nullptr && m_pDesktop != this)
		m_pDesktop->InvalidateDesktop();
}

// --- drawing ------------------------------------------------------------------------------------

void oCUIWindow::DrawWithChildren(oCUiDrawer& drawer)
{
	// A window given to a deferred render window is skipped, with its children, in every pass but
	// that window's own. Returning here needs no clean-up, as the drawer's state has not been
	// changed yet.
	if (!drawer.IsClipDrawable() || (m_pDeferredRenderWindow != nullptr && m_pDeferredRenderWindow != drawer.GetDeferredWindow()))
		return;
	drawer._CountDrawnWindow();
	drawer.ApplyClip();
	oCMatrix2 const saved = drawer.GetTransform();
	oCInt2 const clientOrigin = drawer.GetClientOrigin();
	bool const rotated = m_fRotation != 0.0f;
	if (rotated)
	{
		oCInt2 const clientSize = GetClientSize();
		float const cx = float(clientSize.m_iX / 2 + clientOrigin.m_iX);
		float const cy = float(clientSize.m_iY / 2 + clientOrigin.m_iY);
		float const c = std::cos(m_fRotation), s = std::sin(m_fRotation);
		// Turns about the centre of the client area; the last two values are the shift that keeps
		// the centre in place. For a centre of (100, 50) and a quarter turn, c is 0 and s is 1, so
		// the shift is (150, -50) and the centre goes to (-50 + 150, 100 - 50), itself again.
		oCMatrix2 const rotation(c, s, -s, c, cx - c * cx + s * cy, cy - s * cx - c * cy);
		oCMatrix2 turned = drawer.GetTransform();
		turned.SelfMul(rotation);
		drawer.SetTransform(turned);
	}
	// Stays set until the end of the method, so the children inherit both the rotation and the
	// animation's transform.
	oCMatrix2 transformed = drawer.GetTransform();
	transformed.SelfMul(m_mTransform);
	drawer.SetTransform(transformed);
	drawer.ApplyTransform();
	// A paint handler replaces Draw for this window only; the children are drawn either way.
	if (m_oPaintHandler.IsValid())
	{
		oCUIPaintEvent event(this, drawer);
		m_oPaintHandler.Call(event);
	}
	else
		Draw(drawer);
	if (rotated)
		drawer.ResetModuleMatrix();

	oCInt2 const origin = drawer.GetOrigin();
	oCInt2 const inner = clientOrigin + m_i2ClientOffset;
	drawer.SetOrigin(inner);
	for (oCUIWindow* child : m_lChildren)
	{
		if (!(child->GetAlpha() > 0.0f))
			continue;
		// The area children may use: the window's size from its client
		// origin, inside what this window may draw into.
		oCIntRect const area = oUIIntersectRects(oCIntRect(clientOrigin, GetSize()), drawer.GetUiClipRect());
		oCInt2 const childOrigin = inner + child->GetPosition();
		oCUIMargin const& margin = child->GetClientMargin();
		drawer.SetOrigin(childOrigin);
		drawer.SetClientOrigin(childOrigin + oCInt2(margin.m_iLeft, margin.m_iTop));
		// Only a clipping parent limits its children. With an area from 0 to 100 across, a
		// clipping child at 80 and 50 wide may draw from 80 to 100. A child that does not clip
		// gets the whole area, yet is still left out when its own rectangle misses the area.
		if (IsClip())
		{
			oCIntRect const childRect(childOrigin, child->GetSize());
			oCIntRect const common = oUIIntersectRects(childRect, area);
			if (oUIIsDrawableRect(common))
			{
				oCIntRect const clip = drawer.GetUiClipRect();
				drawer.SetUiClipRect(child->IsClip() ? common : area);
				child->DrawWithChildren(drawer);
				drawer.SetUiClipRect(clip);
			}
		}
		else
			child->DrawWithChildren(drawer);
		drawer.SetOrigin(inner);
		drawer.SetClientOrigin(clientOrigin);
	}
	drawer.SetOrigin(origin);
	drawer.SetClientOrigin(clientOrigin);
	drawer.SetTransform(saved);
}

void oCUIWindow::Draw(oCUiDrawer& drawer) { SkinDraw(drawer, 0, 0.0f); }

void oCUIWindow::SkinDraw(oCUiDrawer& drawer, unsigned row, float alpha)
{
	oCUISkiningInfo const* const skin = GetSkin();
	if (skin == nullptr)
		return;
	oCColor colour = oColors::White;
	// An alpha of 0 means that none was given, and the combined alpha of the window and its
	// ancestors is used.
	colour.m_fA = alpha != 0.0f ? alpha : GetAlphaRecursive();
	oCInt2 const origin = drawer.GetOrigin();
	oCUISkiningInfo::DrawCell(drawer, skin->GetUiTexture(), oCUISkiningInfo::ComputeRowTop(row), origin, origin + GetSize(), colour);
}

void oCUIWindow::_SetDeferredRenderWindow(oCUIDeferredRenderWindow* window)
{
	if (window == m_pDeferredRenderWindow)
		return;
	if (m_pDeferredRenderWindow != nullptr)
		m_pDeferredRenderWindow->RemoveDeferredRenderedWindow(*this);
	m_pDeferredRenderWindow = nullptr;
	if (window != nullptr)
		window->AddDeferredRenderedWindow(*this);
}

// --- life cycle ------------------------------------------------------------------------------------

void oCUIWindow::OnChildAdded(oCUIWindow&)
{
	if (IsVisible() && m_pLayouter != oIUILayouter::Null)
		LayoutAllParents();
}

void oCUIWindow::OnParentChanged()
{
	if (m_pParent == nullptr)
		_StopAnimationUpdate();
}

void oCUIWindow::OnDesktopChanged(oCUIDesktop*) { _StopAnimationUpdate(); }

void oCUIWindow::OnDestroying()
{
	if (m_oDestroyHandler.IsValid())
	{
		oCUIEvent event(this, oCInt2(), oCUIMouseBtnStatus());
		m_oDestroyHandler.Call(event);
	}
	_UnregisterUpdateHook();
}

// Takes the window apart without freeing it. The two flags make a second call return, even one
// made by a destroy handler during the first. OnDestroying and the manager come first, while
// children, parent and desktop are still in place; leaving the parent comes last, and RemoveChild
// then also takes the desktop away.
void oCUIWindow::Destroy()
{
	if (m_bDestroyed || m_bDestroying)
		return;
	m_bDestroying = true;
	OnDestroying();
	if (oCUIWindowMgr* mgr = GetMgr())
		mgr->OnWindowDestroyed(*this);
	if (oCUIWindow* tooltip = m_pOwnToolTip)
	{
		// Cleared first, so that nothing called during the tooltip's destruction finds it through
		// this window.
		m_pOwnToolTip = nullptr;
		tooltip->DestroyAndDelete();
	}
	_SetDeferredRenderWindow(nullptr);
	DeleteAllChildren();
	_UnregisterAllUpdaters();
	if (m_bRegisteredForUpdate)
		_UnregisterForUpdate(m_oUpdateCall, m_pUpdateCallDesktop);
	_UnregisterUpdateHook();
	if (m_pParent != nullptr)
		m_pParent->RemoveChild(*this);
	m_bDestroying = false;
	m_bDestroyed = true;
}

// The object is gone on return, so no method of this window further up the call stack may touch it
// afterwards. DestroyAndDelayDelete suits such cases: it destroys at once and leaves the freeing
// to the manager, if there is one.
void oCUIWindow::DestroyAndDelete()
{
	Destroy();
	oDelete(this);
}

void oCUIWindow::DestroyAndDelayDelete()
{
	Destroy();
	if (oCUIWindowMgr* mgr = GetMgr())
		mgr->DelayDeleteWindow(*this);
	else
		oDelete(this);
}

// --- script methods ---------------------------------------------------------------------------------

int32_t oUIPixels(float value)
{
	// True only for NaN, which std::clamp would let through to the conversion.
	if (value != value)
		return 0;
	// 2147483520 is 2^31 - 128, the largest float below 2^31; converting 2^31 itself to int32_t
	// would be undefined. The fraction is cut off toward zero: 3.9 gives 3 and -3.9 gives -3.
	return int32_t(std::clamp(value, -2147483520.0f, 2147483520.0f));
}

void oCUIWindow::Sc_SetPosition(float x, float y)
{
	if (std::isfinite(x) && std::isfinite(y))
		SetPosition(oUIPixels(x), oUIPixels(y));
}

void oCUIWindow::Sc_SetSize(float width, float height)
{
	if (std::isfinite(width) && std::isfinite(height))
		SetSize(std::max(0, oUIPixels(width)), std::max(0, oUIPixels(height)), true);
}

void oCUIWindow::Sc_Delete()
{
	// Only queues the window, because the script's call is still running on it; without a manager
	// nothing happens.
	if (oCUIWindowMgr* mgr = GetMgr())
		mgr->DelayDeleteWindow(*this);
}

void oCUIWindow::Sc_SetTextColor(float red, float green, float blue)
{
	// Scripts give 0 to 255: 51 becomes 0.2, 300 becomes 1, and a value that is not finite counts
	// as 0.
	auto channel = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 255.0f) / 255.0f : 0.0f; };
	SetTextColor(oCColor(channel(red), channel(green), channel(blue), 1.0f));
}

// --- layout window ------------------------------------------------------------------------------------

oCUILayoutWindow::oCUILayoutWindow() { m_oClientMargin = oCUIMargin(); }

oCUILayoutWindow::oCUILayoutWindow(oIUILayouter const& layouter) : oCUILayoutWindow() { m_pLayouter = &layouter; }

// Unless it is a mouse target itself, a layout window is hit only where a visible child is hit, so
// the gaps between children let the mouse through.
bool oCUILayoutWindow::HitTest(oCInt2 const& point) const
{
	if (IsMouseTarget())
		return oCUIWindow::HitTest(point);
	// With left and top margins of 5, no client offset and a child at (20, 10), the point (30, 18)
	// becomes (25, 13) and reaches the child as (5, 3).
	oCInt2 const inside = point - oCInt2(m_oClientMargin.m_iLeft, m_oClientMargin.m_iTop) - m_i2ClientOffset;
	for (oCUIWindow const* child : m_lChildren)
		if (child->IsVisible() && child->HitTest(inside - child->GetPosition()))
			return true;
	return false;
}

// --- desktop ---------------------------------------------------------------------------------------

oCUIDesktop::oCUIDesktop()
{
	m_oClientMargin = oCUIMargin();
	m_pLayouter = oIUILayouter::Null;
	_SetState(c_uClip | c_uMouseTarget, false);
	// A desktop is its own desktop: AddChild refuses it as a child by this mark, and Sc_AddPicture
	// and Sc_AddLabel recognise a desktop by it.
	m_pDesktop = this;
}

oCUIDesktop::~oCUIDesktop()
{
	// Done here rather than in the base destructor, because m_oUpdateSignal would be gone by then
	// and the children must still disconnect from it.
	if (!m_bDestroyed)
		Destroy();
	m_oUpdateSignal.Clear();
}

void oCUIDesktop::_UpdateMousePosState(oCInt2 const& position)
{
	oCVec2 const p(float(position.m_iX), float(position.m_iY));
	oCVec2 const size{float(GetWidth()), float(GetHeight())};
	// The delta needs the previous position, so it is taken before that is overwritten.
	m_oMousePos.m_v2Delta = oCVec2(p.m_fX - m_oMousePos.m_v2Position.m_fX, p.m_fY - m_oMousePos.m_v2Position.m_fY);
	m_oMousePos.m_v2Position = p;
	m_oMousePos.m_v2WindowSize = size;
	// Fractions of the desktop's size, 0 along an empty side: on a width of 1000, a move from x
	// 250 to 500 gives a position of 0.5 and a delta of 0.25.
	m_oMousePos.m_v2RelPosition = oCVec2(size.m_fX != 0.0f ? p.m_fX / size.m_fX : 0.0f, size.m_fY != 0.0f ? p.m_fY / size.m_fY : 0.0f);
	m_oMousePos.m_v2RelDelta = oCVec2(size.m_fX != 0.0f ? m_oMousePos.m_v2Delta.m_fX / size.m_fX : 0.0f,
		size.m_fY != 0.0f ? m_oMousePos.m_v2Delta.m_fY / size.m_fY : 0.0f);
}

void oCUIDesktop::OnSizeChanged(oCIntRect const& previous)
{
	oCUIWindow::OnSizeChanged(previous);
	LayoutChildren(true);
	// At a height of 0 the last ratio is kept, which avoids a division by zero.
	if (GetHeight() != 0)
		m_fAspectRatio = float(GetWidth()) / float(GetHeight());
}

void oCUIDesktop::InvalidateDesktop()
{
	if (m_pRenderWindow != nullptr)
		m_pRenderWindow->Invalidate();
}

oCTypedPtr oCUIWindow::Sc_AddPicture(oCTString<char> const& path)
{
	oCUIPicture* picture = AddPictureFromPath(path);
	// Holds only when this is a desktop; a picture inside another window is not registered, as it
	// is deleted along with its parent.
	if (m_pDesktop == this)
		if (oCUIWindowMgr* mgr = GetMgr())
			mgr->_RegisterScriptCreatedWindow(*picture);
	return oCTypedPtr(picture, *picture->GetMetaClass());
}

oCTypedPtr oCUIWindow::Sc_AddLabel(oCTString<char> const& text)
{
	oCUILabel* label = AddLabel(text, false);
	if (m_pDesktop == this)
		if (oCUIWindowMgr* mgr = GetMgr())
			mgr->_RegisterScriptCreatedWindow(*label);
	return oCTypedPtr(label, *label->GetMetaClass());
}

void oCUIWindow::Sc_SetFont(oCTString<char> const& path)
{
	// An empty path, or one that SetFromFilePath refuses, leaves the font null; SetFont then drops
	// the window's own font and it inherits again.
	oCResourceRef ref;
	oCTResourcePtr<oCFont> font;
	if (!path.IsEmpty() && ref.SetFromFilePath(path))
		font = oCFont::Request(ref, oCRscRequest(oCRscRequest::Default));
	SetFont(font.Get());
}

// --- desktop drawing --------------------------------------------------------------------------------

void oCUIDesktop::Draw(oCUiDrawer& drawer)
{
	if (m_oBackground.m_fA != 0.0f)
		drawer.Draw2DRect(oCVec2(drawer.GetOrigin()), oCVec2(GetSize()), m_oBackground);
}

void oCUIDesktop::DrawOverlay(oCUiDrawer& drawer)
{
	m_oOverlaySignal.Call(drawer);
	oCImRenderModule::Grab().Draw2d(drawer);
}

void oCUIDesktop::HighLight(oCInt2 const& position, oCInt2 const& size)
{
	// A child of the desktop, so neither the clip nor the layout of the highlighted window affects
	// it.
	oCUIHighlightWindow* highlight = oNew<oCUIHighlightWindow>();
	AddChild(*highlight);
	highlight->SetPosition(position.m_iX, position.m_iY);
	highlight->SetSize(size.m_iX, size.m_iY, true);
	highlight->Blink();
}

void oCUIDesktop::HighLight(oCUIWindow const& window)
{
	oCUIMargin const& m = window.GetClientMargin();
	// The margins lead from the window's outer corner to its client area, which is what gets
	// highlighted.
	HighLight(window.ComputeScreenPosition() + oCInt2(m.m_iLeft, m.m_iTop), window.GetClientSize());
}

void oCUIDesktop::HighLight(oCUIWindow const& window, oCInt2 const& offset, oCInt2 const& size)
{
	oCUIMargin const& m = window.GetClientMargin();
	HighLight(window.ComputeScreenPosition() + oCInt2(m.m_iLeft, m.m_iTop) + offset, size);
}
