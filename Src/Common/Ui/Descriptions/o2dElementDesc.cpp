/*
 * Turns a tree of element descriptions into a tree of windows and places them by shares of their
 * parent or of a reference rectangle. Build keeps each description linked to its window and
 * creates behaviours; BuildInstance builds without behaviours, lays out and lets the windows go,
 * if wanted into a layout object that can place them again. While linked, a destroy handler on
 * each window clears the link, and every setter lays out the subtree anew. A description owns its
 * children and its behaviour, and parent links are rebuilt after loading. The rest covers the
 * versioned stored form, look-ups, click calls and the editing of the tree.
 */
#include "Ui/Descriptions/o2dElementDesc.h"

#include <algorithm>
#include <climits>

#include "Kernel/Runtime/oConsole.h"
#include "Localization/oLocalSentence.h"
#include "Reflection/oMetaClass.h"
#include "Ui/Descriptions/o2dElementAnim.h"
#include "Ui/Descriptions/o2dElementStyle.h"
#include "Ui/oUIDrawHelpers.h"
#include "Ui/oUILayouter.h"
#include "Ui/oUIWindow.h"
#include "Ui/oUIWindowMgr.h"

void oC2dElemCoord::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("2d Elem Coord"); }
void oC2dElementEditionParam::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 3));
	meta.SetLabel("Edition Params");
}
void oI2dElementClass::StaticConstructor(oCMetaClass&) {}
void oC2dElementDesc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 11));
	meta.SetLabel("2D Layout");
	meta.SetIcon("Editor/Icon/2dLayout.png");
}
oREGISTER_CLASS(oC2dElemCoord)
oREGISTER_CLASS(oC2dElementEditionParam)
oREGISTER_CLASS(oI2dElementClass)
oREGISTER_CLASS(oC2dElementDesc)

int32_t o2dRound(float value)
{
	int32_t whole = oUIPixels(value);
	// A rest above one half goes up, exactly one half stays: with a whole of 2, 2.6 gives 3 and
	// 2.5 gives 2. The limit test keeps the increment from overflowing.
	if (value - float(whole) > 0.5f && whole < INT32_MAX)
		++whole;
	return whole;
}

oCTString<char> const& oC2dElementEvent::GetId() const { return m_pDesc->m_sIdentifier; }

// --- coordinates and edition parameters ---------------------------------------------------

unsigned o2dStoredMinor(oISerializer& s, unsigned classId, unsigned current)
{
	// Saving writes the current form, so only loading asks which version the data has.
	return s.IsSaving() ? current : s.GetLoadedClassInfo(classId).GetMinorVersion();
}

oCInt2 oC2dElemCoord::ComputeLocalCoord(oCIntRect const& reference, oCIntRect const& rect) const
{
	if (m_bAbsolute)
	{
		// Both axes use the reference height, so equal values give equal pixel lengths: at 1920 by
		// 1080, 0.1 is 108 either way. The relative form below uses each axis of rect.
		float const h = float(reference.m_i2Size.m_iY);
		return oCInt2(o2dRound(m_fX * h), o2dRound(m_fY * h));
	}
	return oCInt2(o2dRound(m_fX * float(rect.m_i2Size.m_iX)), o2dRound(m_fY * float(rect.m_i2Size.m_iY)));
}

bool oC2dElemCoord::Serialize(oISerializer& s, char const*)
{
	return s.Serialize(m_bSpare, nullptr) && s.Serialize(m_bAbsolute, nullptr) && s.Serialize(m_fX, nullptr) && s.Serialize(m_fY, nullptr);
}

oC2dElementEditionParam const oC2dElementEditionParam::Default;

namespace
{
	// The index of a child, or c_uVectorNotFound.
	unsigned oIndexOf(oCTVector<oC2dElementDesc*> const& children, oC2dElementDesc const* child)
	{
		unsigned index = c_uVectorNotFound;
		// The cast only matches the vector's element type; the child is not changed.
		return children.Find(const_cast<oC2dElementDesc*>(child), &index) ? index : c_uVectorNotFound;
	}
	bool oSerializeUInt2(oISerializer& s, oCUInt2& v) { return s.Serialize(v.m_uX, nullptr) && s.Serialize(v.m_uY, nullptr); }
	bool oSerializeVec2(oISerializer& s, oCVec2& v) { return s.Serialize(v.m_fX, nullptr) && s.Serialize(v.m_fY, nullptr); }
} // namespace

bool oC2dElementEditionParam::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	// The number must equal the minor version set in StaticConstructor. Fields stand in stream
	// order, not in order of age: the first one read is the newest.
	unsigned const minor = s.IsSaving() ? 3u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	return (minor < 3 || oSerializeUInt2(s, m_v2uEditSizeA)) && oSerializeUInt2(s, m_v2uEditSizeB) && oSerializeUInt2(s, m_v2uEditSizeC) &&
		   (minor < 1 || s.Serialize(m_bEditFlag, nullptr)) && (minor < 2 || s.Serialize(m_fEditRatio, nullptr));
}

// --- description ------------------------------------------------------------------------------

oC2dElementDesc::oC2dElementDesc() = default;

oC2dElementDesc::~oC2dElementDesc()
{
	// The windows go first, while the behaviour and the children they refer to still exist. The
	// behaviour goes before the children because it may point at them.
	if (m_pWindow != nullptr)
		Destroy(false);
	_DestroyElementClass();
	for (oC2dElementDesc* child : m_aChildren)
		oISerializable::DestroyObject(child);
}

bool oC2dElementDesc::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// Must match the minor version in StaticConstructor. A new field needs a higher number in both
	// places and a from() test, or older data would be read out of step.
	unsigned const minor = saving ? 11u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	auto const from = [&](unsigned n) { return minor >= n; };
	if (!s.Serialize(m_bPosSpare, nullptr) || (from(5) && !s.Serialize(m_bAbsPos, nullptr)) || !oSerializeVec2(s, m_v2Pos) ||
		(from(5) && !s.Serialize(m_bAbsSize, nullptr)) || !s.Serialize(m_bLegacyHeightWidth, nullptr) ||
		(from(6) && !s.Serialize(m_bWidthFromHeight, nullptr)) || !oSerializeVec2(s, m_v2Size))
		return false;
	if (!saving && minor == 0)
	{
		// The oldest form holds two more numbers here; they are read only to reach the next field.
		unsigned discarded[2] = {};
		if (!s.Serialize(discarded[0], nullptr) || !s.Serialize(discarded[1], nullptr))
			return false;
	}
	if (!saving && minor <= 5)
	{
		// In this form position, size and pivot all count as relative, whatever flags were read
		// above. The two alignments become pivots: 0, 1 and 2 give 0, 0.5 and 1.
		m_bAbsPivot = m_bAbsPos = m_bAbsSize = false;
		unsigned align[2] = {};
		if (!s.Serialize(align[0], nullptr) || !s.Serialize(align[1], nullptr))
			return false;
		// Left or top, centre, right or bottom; anything above reads as the last.
		m_v2Pivot = oCVec2(float(std::min(align[0], 2u)) * 0.5f, float(std::min(align[1], 2u)) * 0.5f);
	}
	else if (!s.Serialize(m_bPivotSpare, nullptr) || !s.Serialize(m_bAbsPivot, nullptr) || !oSerializeVec2(s, m_v2Pivot))
		return false;
	if (!s.Serialize(m_sIdentifier, nullptr) || (from(2) && !s.Serialize(m_bVisible, nullptr)) || (from(7) && !s.Serialize(m_bClip, nullptr)) ||
		(from(9) && !s.Serialize(m_fFadeTime, nullptr)) || (from(10) && !s.Serialize(m_sDeferredRenderWindow, nullptr)) ||
		(from(3) && !s.Serialize(m_fRotation, nullptr)) || (from(4) && !s.Serialize(m_uElementClassId, nullptr)))
		return false;
	if (!saving)
	{
		// A description read again gives up the children it had.
		for (oC2dElementDesc* child : m_aChildren)
			oISerializable::DestroyObject(child);
		m_aChildren.Clear();
	}
	if (!oSerializeOwnedPtrVector(s, m_aChildren, nullptr))
		return false;
	// Up to minor version 7 the legacy flag carried this meaning, so it is carried over into the
	// newer one.
	if (!saving && minor <= 7 && m_bLegacyHeightWidth)
		m_bWidthFromHeight = true;
	return !from(11) || s.Serialize(m_sAnimName, nullptr);
}

void oC2dElementDesc::OnPostLoad(oISerializerPostLoad&)
{
	// The parent is not stored, so the links are set again once the children are loaded.
	for (oC2dElementDesc* child : m_aChildren)
		if (child != nullptr)
			child->m_pParent = this;
}

void oC2dElementDesc::BuildShortName(oCTString<char>& out) const
{
	// With neither an identifier nor class information, out keeps what it held.
	if (!m_sIdentifier.IsEmpty())
		out = m_sIdentifier;
	else if (oIMetaClass const* meta = GetMetaClass())
		out = meta->GetLabel();
}

bool oC2dElementDesc::_BuildTextShortName(oCTString<char>& out, oCLocalSentence const& text, oCTString<char> const& tempText) const
{
	// The identifier comes first, then the placeholder text if there is no sentence, then the
	// sentence's own short name. False means that the name came out empty.
	if (!m_sIdentifier.IsEmpty())
		out = m_sIdentifier;
	else if (text.IsEmpty())
		out = tempText;
	else
		text.BuildShortName(out);
	return !out.IsEmpty();
}

void oC2dElementDesc::OnGameRegister()
{
	for (oC2dElementDesc* child : m_aChildren)
		child->OnGameRegister();
	// While this is set, NewChild and DuplicateChild register what they add to the tree.
	m_bRegistered = true;
}

void oC2dElementDesc::OnGameUnregister()
{
	m_bRegistered = false;
	for (oC2dElementDesc* child : m_aChildren)
		child->OnGameUnregister();
}

void oC2dElementDesc::_Relayout()
{
	if (m_pWindow == nullptr)
		return;
	oCUIWindowMgr* mgr = oCUIWindowMgr::GetSingleton();
	// The first desktop serves as reference. Without a window manager or desktop the windows stay
	// where they are.
	if (oCUIDesktop* desktop = mgr ? mgr->GetDesktop(0) : nullptr)
		UpdateWindowsRectRec(desktop->GetRect());
}

void oC2dElementDesc::Ui_OnModified() { _Relayout(); }

void oC2dElementDesc::_SetElementFlags(oCUIWindow& window, bool mouseTarget) const
{
	window.SetRotation(m_fRotation);
	// _Build sets the clip again from the description once the window is returned.
	window.SetClip(false);
	window.SetFocusOnClick(false);
	window.SetMouseTarget(mouseTarget);
}

oCUIWindow* oC2dElementDesc::Create2dElement(oCUIWindow& parent)
{
	oCUIWindow* window = parent.AddLayoutWindow(*oIUILayouter::Null);
	_SetElementFlags(*window, false);
	return window;
}

int oC2dElementDesc::AutoComputeWidth(oCIntRect const&, int height) const
{
	// The ratio is width over height: height 100 with ratio 2 gives 200. A ratio of 0 or less
	// counts as 1, a square.
	float const ratio = GetDefaultAspectRatio();
	return oUIPixels(float(height) * (ratio > 0.f ? ratio : 1.f));
}

int oC2dElementDesc::AutoComputeHeight(oCIntRect const&, int width) const
{
	float const ratio = GetDefaultAspectRatio();
	return oUIPixels(float(width) / (ratio > 0.f ? ratio : 1.f));
}

void oC2dElementDesc::ComputeLocalRect(oCIntRect const& reference, oCIntRect const& parent, oCIntRect& out) const
{
	// An absolute size is a share of the reference rectangle, a relative one a share of the
	// parent.
	oCIntRect const& measure = m_bAbsSize ? reference : parent;
	float const refHeight = float(reference.m_i2Size.m_iY);
	int32_t width = 0, height = 0;
	// A size of 0 on one axis means that it is derived from the other. If both are 0, the
	// rectangle is empty.
	if (m_v2Size.m_fX != 0.f)
	{
		// With width from height, 0.5 in a parent of 400 by 200 gives 100 pixels instead of 200.
		width = o2dRound(m_v2Size.m_fX * float(m_bWidthFromHeight ? measure.m_i2Size.m_iY : measure.m_i2Size.m_iX));
		if (m_v2Size.m_fY == 0.f)
			height = AutoComputeHeight(parent, width);
	}
	if (m_v2Size.m_fY != 0.f)
	{
		height = o2dRound(m_v2Size.m_fY * float(measure.m_i2Size.m_iY));
		if (m_v2Size.m_fX == 0.f)
			width = AutoComputeWidth(parent, height);
	}
	// Absolute positions measure both axes by the reference height, so x and y share one scale.
	float const x = (m_bAbsPos ? refHeight : float(parent.m_i2Size.m_iX)) * m_v2Pos.m_fX;
	float const y = (m_bAbsPos ? refHeight : float(parent.m_i2Size.m_iY)) * m_v2Pos.m_fY;
	// The pivot is the point of the element that lands on the position: at 0.5 in a parent 400
	// wide, a width of 100 with pivot 0.5 starts at 200 - 50 = 150.
	float const offX = -m_v2Pivot.m_fX * (m_bAbsPivot ? refHeight : float(width));
	float const offY = -m_v2Pivot.m_fY * (m_bAbsPivot ? refHeight : float(height));
	// Position and offset are added before rounding, so only one rounding error can enter.
	out = oCIntRect(o2dRound(x + offX), o2dRound(y + offY), width, height);
}

void oC2dElementDesc::UpdateWindowsRect(oCIntRect const& reference)
{
	if (m_pWindow == nullptr)
		return;
	oCUIWindow const* parent = m_pWindow->GetParent();
	oCIntRect local;
	// The parent's rectangle must be up to date already, which is why the recursive pass goes from
	// the top down.
	ComputeLocalRect(reference, parent ? parent->GetRect() : reference, local);
	m_pWindow->SetPosition(local.m_i2TopLeft.m_iX, local.m_i2TopLeft.m_iY);
	m_pWindow->SetSize(local.m_i2Size.m_iX, local.m_i2Size.m_iY, true);
	m_pWindow->SetRotation(m_fRotation);
}

// --- building ----------------------------------------------------------------------------------

oCUIWindow* oC2dElementDesc::BuildInstance(oCUIWindow& parent, oCIntRect const& reference, bool, oC2dInstanceLayout* layout)
{
	// A linked window tree from an earlier build gives way, since each description has just one
	// window slot.
	if (m_pWindow != nullptr)
		Destroy(true);
	oCUIWindow* root = _Build(parent, false);
	if (root == nullptr)
		return nullptr;
	// Must come before the detach: the layout reaches the windows through the links that the
	// detach clears.
	UpdateWindowsRectRec(reference);
	if (layout == nullptr)
	{
		DetachWindowsRec();
		return root;
	}
	// Handed over after the detach, which clears the windows' destroy handlers.
	unsigned const first = layout->m_aLinks.GetLength();
	_RecordWindowsRec(*layout);
	DetachWindowsRec();
	for (unsigned i = first; i < layout->m_aLinks.GetLength(); ++i)
		layout->m_aLinks[i].m_pWindow->m_oDestroyHandler = oCUIWindow::oTEventHandler(layout, &oC2dInstanceLayout::_OnWindowDestroyed);
	return root;
}

void oC2dElementDesc::_RecordWindowsRec(oC2dInstanceLayout& layout)
{
	// A parent is recorded ahead of its children, so going through the links in order places each
	// parent before what lies in it.
	if (m_pWindow != nullptr)
		layout.m_aLinks.AddCopy(oC2dInstanceLayout::oSLink{this, m_pWindow});
	for (oC2dElementDesc* child : m_aChildren)
		child->_RecordWindowsRec(layout);
}

// --- instance layout ---------------------------------------------------------------------------

void oC2dInstanceLayout::_OnWindowDestroyed(oCUIEvent& event)
{
	for (unsigned i = 0; i < m_aLinks.GetLength(); ++i)
		if (m_aLinks[i].m_pWindow == event.m_pWindow)
		{
			// Without this, the next Relayout would touch a window that is gone.
			m_aLinks.Remove(i);
			return;
		}
}

void oC2dInstanceLayout::Relayout(oCIntRect const& reference)
{
	// One call per link is enough, as each window has its own. The links point at the
	// descriptions, so these must live for as long as the layout is used.
	for (oSLink const& link : m_aLinks)
	{
		// The description lends its window slot to the instance's window for
		// the layout; a window of its own (a linked build) comes back after.
		oC2dElementDesc& desc = *link.m_pDesc;
		oCUIWindow* const own = desc.m_pWindow;
		desc.m_pWindow = link.m_pWindow;
		desc.UpdateWindowsRect(reference);
		desc.m_pWindow = own;
	}
}

void oC2dInstanceLayout::Clear()
{
	// Compared before clearing, so a handler that someone else has put on the window since stays.
	oCUIWindow::oTEventHandler const mine(this, &oC2dInstanceLayout::_OnWindowDestroyed);
	for (oSLink const& link : m_aLinks)
		if (link.m_pWindow->m_oDestroyHandler == mine)
			link.m_pWindow->m_oDestroyHandler = oCUIWindow::oTEventHandler();
	m_aLinks.Clear();
}

// Refuses with null when already built. Unlike BuildInstance, it runs no layout pass over the
// finished tree.
oCUIWindow* oC2dElementDesc::Build(oCUIWindow& parent) { return m_pWindow != nullptr ? nullptr : _Build(parent, true); }

void oC2dElementDesc::_DestroyElementClass()
{
	oISerializable::DestroyObject(m_pElementClass);
	m_pElementClass = nullptr;
}

oCUIWindow* oC2dElementDesc::_Build(oCUIWindow& parent, bool withClasses)
{
	oCUIWindow* window = Create2dElement(parent);
	if (window == nullptr)
		return nullptr;
	window->SetAutoWidth(false);
	window->SetAutoHeight(false);
	// Linked before the children and the behaviour are made, since Attach asks the descriptions
	// for their windows.
	m_pWindow = window;
	// A window its parent destroys is forgotten here, so none dangles.
	window->m_oDestroyHandler = oCUIWindow::oTEventHandler(this, &oC2dElementDesc::_OnWindowDestroyed);
	window->SetIdentifier(m_sIdentifier);
	// The start state is set at once, without a fade.
	window->_SetVisible(m_bVisible, true);
	window->SetClip(m_bClip);
	window->SetFadeTime(m_fFadeTime);
	// Looked up by identifier and type across the whole desktop. If no such window exists, the
	// setting is left alone.
	if (!m_sDeferredRenderWindow.IsEmpty())
		if (oCUIDesktop* desktop = parent.GetDesktop())
			if (oCUIWindow* found = desktop->FindChildByIdentifierAndTypeRec(
					m_sDeferredRenderWindow, *oCTRegisterClass<oCUIDeferredRenderWindow>::MetaClass()))
				window->_SetDeferredRenderWindow(static_cast<oCUIDeferredRenderWindow*>(found));
	// A child that yields no window is passed over, and its siblings are still built.
	for (oC2dElementDesc* child : m_aChildren)
		child->_Build(*window, withClasses);
	// Runs after the children, because a behaviour searches them for its parts.
	if (withClasses && m_uElementClassId != 0)
	{
		// Built again: the behaviour of the previous build goes first.
		_DestroyElementClass();
		oIMetaClass const* meta = oCMetaClassLister::GrabInstance()->TryFindMetaClass(m_uElementClassId);
		oIMetaClass const* base = oCTRegisterClass<oI2dElementClass>::MetaClass();
		// The id comes from data, so the class is checked before anything is created and cast. On
		// an error the element stays, only without behaviour.
		if (meta == nullptr || base == nullptr || !meta->IsKindOf(*base) || meta->IsAbstract())
			oReportError("Ui", "element '%s': class id %u is no element class; built without behaviour", m_sIdentifier.GetPtr(),
				unsigned(m_uElementClassId));
		else if (oISerializable* created = oISerializable::CreateObjectOfClass(*meta))
		{
			m_pElementClass = static_cast<oI2dElementClass*>(created);
			// A refused Attach removes the behaviour object but not the window.
			if (!m_pElementClass->Attach(*this))
				_DestroyElementClass();
		}
	}
	// Resolved by name now, so the animation has to be registered before the screen is built.
	if (!m_sAnimName.IsEmpty())
		window->SetShowHideAnimation(oC2dElementAnimMgr::Grab().FindAnim(m_sAnimName));
	return window;
}

void oC2dElementDesc::Destroy(bool delayed)
{
	// The behaviour lets go of the windows before any of them goes.
	if (m_pElementClass != nullptr && m_pWindow != nullptr)
		m_pElementClass->OnWindowsDestroyed();
	// Children go before their parent, each through its own link, so their behaviours are told
	// too.
	for (oC2dElementDesc* child : m_aChildren)
		if (child->m_pWindow != nullptr)
			child->Destroy(delayed);
	if (m_pWindow == nullptr)
		return;
	oCUIWindow* const window = m_pWindow;
	// Link and handler are cleared before the window is destroyed, so that its destruction does
	// not call back into _OnWindowDestroyed.
	m_pWindow = nullptr;
	window->m_oDestroyHandler = oCUIWindow::oTEventHandler();
	// The delayed way is taken only while a window manager exists; otherwise the window is deleted
	// on the spot.
	if (delayed && oCUIWindowMgr::GetSingleton() != nullptr)
		window->DestroyAndDelayDelete();
	else
		window->DestroyAndDelete();
}

void oC2dElementDesc::UpdateWindowsRectRec(oCIntRect const& reference)
{
	// Parent first, because the children's rectangles are shares of its new size.
	UpdateWindowsRect(reference);
	for (oC2dElementDesc* child : m_aChildren)
		child->UpdateWindowsRectRec(reference);
	// Told last, when everything beneath has its place; a scrollable measures its content at this
	// point.
	if (m_pElementClass != nullptr && m_pWindow != nullptr)
		m_pElementClass->OnWindowReplaced();
}

void oC2dElementDesc::Update(oSTime const&) { _Relayout(); }

void oC2dElementDesc::_OnWindowDestroyed(oCUIEvent&)
{
	// The behaviour object stays, but has to give up its window pointers. It is deleted at the
	// next build or with this description.
	if (m_pElementClass != nullptr)
		m_pElementClass->OnWindowsDestroyed();
	m_pWindow = nullptr;
}

void oC2dElementDesc::DetachWindowsRec()
{
	// The windows live on under their parent window and may outlast this description, so they must
	// not call it any more.
	if (m_pWindow != nullptr)
		m_pWindow->m_oDestroyHandler = oCUIWindow::oTEventHandler();
	m_pWindow = nullptr;
	for (oC2dElementDesc* child : m_aChildren)
		child->DetachWindowsRec();
}

// --- look-ups and callbacks ---------------------------------------------------------------------

oC2dElementDesc* oC2dElementDesc::FindChild(oCTStr<char> const& id) const
{
	// Direct children only; of equal identifiers the first one wins.
	for (oC2dElementDesc* child : m_aChildren)
		if (child->m_sIdentifier == id)
			return child;
	return nullptr;
}

oC2dElementDesc* oC2dElementDesc::FindChildRec(oCTStr<char> const& id) const
{
	// A direct child wins over a deeper one of the same name, even if the deeper one stands in an
	// earlier branch.
	if (oC2dElementDesc* direct = FindChild(id))
		return direct;
	for (oC2dElementDesc* child : m_aChildren)
		if (oC2dElementDesc* found = child->FindChildRec(id))
			return found;
	return nullptr;
}

oC2dElementDesc* oC2dElementDesc::GetRootParent()
{
	oC2dElementDesc* root = this;
	while (root->m_pParent != nullptr)
		root = root->m_pParent;
	return root;
}

void oC2dElementDesc::SetCall(oT2dElementCall const& call, oCTStr<char> const& id, bool recursive)
{
	// A given identifier is passed down until it matches, so every branch with such an element
	// gets the call. An empty one means this element.
	if (!id.IsEmpty() && !(id == m_sIdentifier))
	{
		for (oC2dElementDesc* child : m_aChildren)
			child->SetCall(call, id, recursive);
		return;
	}
	// The first call set stays. The walk also ends here, so the children of such an element are
	// not reached.
	if (m_oCall.IsValid())
		return;
	m_oCall = call;
	if (recursive)
		for (oC2dElementDesc* child : m_aChildren)
			child->SetCall(call, oCTStr<char>(), true);
}

void oC2dElementDesc::FireEvent(oCVec2 const& click)
{
	// Only the element's own call is made; nothing is passed up to the parent. A click on an inner
	// part counts only if the call was set recursively.
	if (!m_oCall.IsValid())
		return;
	oC2dElementEvent event(*this, click);
	m_oCall.Call(event);
}

void oC2dElementDesc::SetGameOwner(oIGoPtrOwner* owner)
{
	m_pGameOwner = owner;
	for (oC2dElementDesc* child : m_aChildren)
		child->SetGameOwner(owner);
}

void oC2dElementDesc::_SetAndRelayout(float& field, float value)
{
	// Stored even without a window, so that a later build uses it.
	field = value;
	_Relayout();
}

void oC2dElementDesc::SetRotation(float radians) { _SetAndRelayout(m_fRotation, radians); }
void oC2dElementDesc::SetPosX(float x) { _SetAndRelayout(m_v2Pos.m_fX, x); }
void oC2dElementDesc::SetPosY(float y) { _SetAndRelayout(m_v2Pos.m_fY, y); }
void oC2dElementDesc::SetSizeX(float x) { _SetAndRelayout(m_v2Size.m_fX, x); }
void oC2dElementDesc::SetSizeY(float y) { _SetAndRelayout(m_v2Size.m_fY, y); }
void oC2dElementDesc::SetPivotX(float x) { _SetAndRelayout(m_v2Pivot.m_fX, x); }
void oC2dElementDesc::SetPivotY(float y) { _SetAndRelayout(m_v2Pivot.m_fY, y); }

// --- editing -------------------------------------------------------------------------------------

bool oC2dElementDesc::CanReparentChild(oC2dElementDesc const& child) const
{
	// A root has no parent to take it from, so it cannot be moved.
	if (child.m_pParent == nullptr)
		return false;
	// Walks up from here: moving an element into itself or into its own descendant would close the
	// tree into a loop.
	for (oC2dElementDesc const* d = this; d != nullptr; d = d->m_pParent)
		if (d == &child)
			return false;
	return true;
}

void oC2dElementDesc::ReparentChild(oC2dElementDesc& child)
{
	if (!CanReparentChild(child))
		return;
	// Removed before it is appended, so a child that is already here simply moves to the end.
	child.m_pParent->m_aChildren.FindAndRemove(&child);
	m_aChildren.AddCopy(&child);
	child.m_pParent = this;
}

bool oC2dElementDesc::CanDragMove(oC2dElementDesc const& other, bool& before) const
{
	if (&other == this || m_pParent == nullptr || other.m_pParent != m_pParent)
		return false;
	unsigned const mine = oIndexOf(m_pParent->m_aChildren, this);
	unsigned const theirs = oIndexOf(m_pParent->m_aChildren, &other);
	// True when this element stands ahead of the other among their siblings.
	before = mine != c_uVectorNotFound && theirs != c_uVectorNotFound && mine < theirs;
	return true;
}

void oC2dElementDesc::DragMove(oC2dElementDesc& other)
{
	bool before = false;
	if (CanDragMove(other, before))
		m_pParent->DragMoveChild(other, *this);
}

void oC2dElementDesc::DragMoveChild(oC2dElementDesc& other, oC2dElementDesc& at)
{
	// Taken before the removal, so the moved child ends up at the old index of at. In A B C D,
	// moving A onto C gives B C A D, behind it; moving D onto B gives A D B C, in front of it.
	unsigned const index = oIndexOf(m_aChildren, &at);
	if (index == c_uVectorNotFound || !m_aChildren.FindAndRemove(&other))
		return;
	m_aChildren.InsertCopy(std::min(index, m_aChildren.GetLength()), &other);
}

oC2dElementDesc* oC2dElementDesc::NewChild(oIMetaClass const& meta)
{
	oIMetaClass const* base = oCTRegisterClass<oC2dElementDesc>::MetaClass();
	// Only a concrete description class passes, which makes the cast below valid.
	if (base == nullptr || !meta.IsKindOf(*base) || meta.IsAbstract())
		return nullptr;
	oISerializable* created = oISerializable::CreateObjectOfClass(meta);
	if (created == nullptr)
		return nullptr;
	oC2dElementDesc* child = static_cast<oC2dElementDesc*>(created);
	AddChild(*child);
	// Registered after it is linked, so the child already knows its parent at that moment.
	if (m_bRegistered)
		child->OnGameRegister();
	return child;
}

void oC2dElementDesc::AddChild(oC2dElementDesc& child)
{
	// The child now belongs to this element, whose destructor destroys it. It must not still be in
	// another parent's list; ReparentChild handles that case.
	child.m_pParent = this;
	m_aChildren.AddCopy(&child);
}

void oC2dElementDesc::DeleteChild(oC2dElementDesc& child)
{
	// An element that is not a child here is left untouched and is not destroyed.
	if (!m_aChildren.FindAndRemove(&child))
		return;
	// Unregistered while the parent link still holds, and before the object goes.
	if (child.m_bRegistered)
		child.OnGameUnregister();
	child.m_pParent = nullptr;
	oISerializable::DestroyObject(&child);
}

oC2dElementDesc* oC2dElementDesc::DuplicateChild(oC2dElementDesc& child)
{
	unsigned const index = oIndexOf(m_aChildren, &child);
	if (index == c_uVectorNotFound)
		return nullptr;
	oISerializable* clone = nullptr;
	if (!oISerializable::CloneObject(child, clone) || clone == nullptr)
		return nullptr;
	oC2dElementDesc* copy = static_cast<oC2dElementDesc*>(clone);
	// Inserted at the original's index, so the copy stands ahead of it: duplicating B in A B gives
	// A, the copy, B.
	m_aChildren.InsertCopy(index, copy);
	copy->m_pParent = this;
	if (m_bRegistered)
		copy->OnGameRegister();
	return copy;
}

// --- registries -----------------------------------------------------------------------------------

oC2dElementStyleMgr const& oC2dElementDesc::GetStyleManager() { return oC2dElementStyleMgr::Grab(); }
// Both forms return the same shared registry; this one allows changes.
oC2dElementStyleMgr& oC2dElementDesc::GrabStyleManager() { return oC2dElementStyleMgr::Grab(); }
oC2dElementAnimMgr const& oC2dElementDesc::GetAnimManager() { return oC2dElementAnimMgr::Grab(); }
oC2dElementAnimMgr& oC2dElementDesc::GrabAnimManager() { return oC2dElementAnimMgr::Grab(); }
