#pragma once
// oCUIWindow: the node of the window tree every menu, the HUD and the loading
// screen are built on. A window has a rectangle relative to its parent's
// client origin (the parent's position plus its client margin and client
// offset), children drawn in order (the last on top), visibility with an
// optional fade of its alpha, a rotation and a 2D transform, a layouter that
// measures and places its children, handler slots, an identifier the
// searches compare, and a desktop: the root window of one render window
// (oCUIDesktop).
//
//     oCUIWindow* column = desktop.AddLayoutWindow();   // VertMini
//     column->LockLayoutUpdate();
//     for (...)
//         column->AddWindow()->SetSize(200, 30, true);  // no layout yet
//     column->UnlockLayoutUpdate();                     // one layout pass
//     column->MoveToCenter();
//     column->SetFadeTime(0.25f);
//     column->_SetVisible(false, false);   // fades out through desktop updates
//     ...
//     desktop.FindChildByFullIdentifier("MENU:OK")->DestroyAndDelete();
//
// Sizes: a window with automatic width or height takes that size from its
// content (the minimum client size its content asks through
// RecalcMinClientSize) and from its children as its layouter measures them.
// A layout of a window runs up through its parents, which may grow with it;
// a layout lock holds it until the unlock, so building many children costs
// one layout. Attached children (SetAttach, MoveTo with keep) keep their
// distance to the parent's sides when the parent's size changes.
//
// A window owns its children (made with oNew); destroying one destroys and
// frees its subtree and lets the window manager forget it. A handler that
// removes windows while the mouse or a key walks the tree queues them with
// DestroyAndDelayDelete or oCUIWindowMgr::DelayDeleteWindow, which frees them
// at the next window update. Windows are never copied. Main thread only.

#include <cstdint>

#include "Input/oInputModule.h"
#include "Kernel/Containers/oIteration.h"
#include "Kernel/Containers/oList.h"
#include "Kernel/Containers/oRefCount.h"
#include "Kernel/Numbers/oColor.h"
#include "Kernel/Runtime/oCall.h"
#include "Kernel/Runtime/oSignal.h"
#include "Kernel/Strings/oString.h"
#include "Math/Geometry/oRect.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Vectors/oVec.h"
#include "Reflection/oRegisterClass.h"
#include "Threading/oScheduler.h"
#include "Ui/oUIEvent.h"

class oCUIDesktop;
class oCUIWindowMgr;
class oIRenderWindow;
class oIUILayouter;
class oIUIWindowUpdater;
class oC2dElementAnim;
class oCFont;
class oCTexture;
class oCResourceRef;
class oCTypedPtr;
class oCUISkiningInfo;
class oCUIDeferredRenderWindow;
class oCUILabel;
class oCUIPicture;
class oCUIButton;
class oCUICheckBox;
class oCUIPictureButton;

// A float of pixels (scripts, eased sizes) truncated toward zero and held
// inside the int range; not a number gives 0.
int32_t oUIPixels(float value);

struct oCUIMargin
{
	int32_t m_iLeft = 0, m_iTop = 0, m_iRight = 0, m_iBottom = 0;

	oCUIMargin() = default;
	oCUIMargin(int32_t left, int32_t top, int32_t right, int32_t bottom) : m_iLeft(left), m_iTop(top), m_iRight(right), m_iBottom(bottom) {}
	bool operator==(oCUIMargin const&) const = default;
};

// Attach flags: the sides of the parent's client area a window keeps its
// distance to; top and bottom together stretch it vertically, left and right
// horizontally.
struct oSUIWindowAttach
{
	enum EType : uint32_t
	{
		None = 0,
		Top = 1,
		Bottom = 2,
		Left = 4,
		Right = 8,
		Vertical = 3,
		Horizontal = 12,
		All = 15,
	};
};

class oCUIWindow : public oCTNodeListNode<oCUIWindow>
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oCUIWindow, 5771)
	// Links itself into the window's updater list.
	friend class oIUIWindowUpdater;

public:
	// State bits; a new window is clip, visible, enabled, mouse target and
	// takes the focus when clicked (0x5D).
	static constexpr uint8_t c_uClip = 0x01;
	static constexpr uint8_t c_uMouseOver = 0x02;
	static constexpr uint8_t c_uVisible = 0x04;
	static constexpr uint8_t c_uEnabled = 0x08;
	static constexpr uint8_t c_uMouseTarget = 0x10;
	static constexpr uint8_t c_uTabStop = 0x20;
	static constexpr uint8_t c_uFocusOnClick = 0x40;
	static constexpr uint8_t c_uNavigable = 0x80;
	static constexpr uint8_t c_uDefaultState = 0x5D;
	static constexpr int32_t c_iDefaultMargin = 5;
	static constexpr int32_t c_iTitleMargin = 25;
	// A drag starts when the mouse has moved this far (|dx| + |dy|) with the
	// left button held.
	static constexpr int32_t c_iDragDistance = 4;

	typedef oCTCall1<oCUIKeyEvent&> oTKeyHandler;
	typedef oCTCall1<oCUIVisibleEvent&> oTVisibleHandler;
	typedef oCTCall1<oCUIFocusEvent&> oTFocusHandler;
	typedef oCTCall1<oCUIEvent&> oTEventHandler;
	typedef oCTCall1<oCUIValueEvent&> oTValueHandler;
	typedef oCTCall1<oCUIPaintEvent&> oTPaintHandler;
	typedef oCTCall1<oCUIToolTipEvent&> oTToolTipHandler;
	typedef oCTCall1<oCUIDragEvent&> oTDragHandler;
	typedef oCTCall1<oCUISizeEvent&> oTSizeHandler;
	typedef oCTCall1<oCUIWindow&, oRecursiveIteration::EType> oTIterateCall;
	typedef oCTCall1<oSTime const&> oTUpdateCall;

	oCUIWindow();
	oCUIWindow(oCUIWindow const&) = delete;
	oCUIWindow& operator=(oCUIWindow const&) = delete;
	// Destroys the window first when that has not happened.
	virtual ~oCUIWindow();

	// --- events (virtual, the slot order of the toolkit) -----------------------------
	// Calls the drag handler.
	virtual void OnDragEvent(oCUIDragEvent& event);
	// Per mouse update on the window: starts drags (the left button held on
	// the window while the mouse moves c_iDragDistance).
	virtual void OnMouseEvent(oCUIEvent& event);
	// Does nothing in the base.
	virtual void OnKeyEvent(oCUIKeyEvent&) {}
	// Calls the value-changed handler.
	virtual void OnValueChanged(oCUIValueEvent& event);
	// Content sets its minimum client size here (text, texture); nothing in the base.
	virtual void RecalcMinClientSize() {}
	// Lays out the parents when the window is visible and has a layouter.
	virtual void OnChildAdded(oCUIWindow& child);
	// A window without a parent stops its fade or animation.
	virtual void OnParentChanged();
	// Stops the fade or animation and the per-frame calls of the old desktop.
	virtual void OnDesktopChanged(oCUIDesktop* previous);
	// Calls the destroy handler and stops the fade or animation.
	virtual void OnDestroying();
	// A plain window with a title gets a top client margin of 25.
	virtual void SetTitle(oCTStr<char> const& title);
	virtual void InvalidateDesktop();
	// Relative to the window's top-left corner: 0 < x <= width, 0 < y <= height.
	virtual bool HitTest(oCInt2 const& point) const;
	// The window under the point (relative to the top-left corner), or null
	// outside; children first to last, mouse targets only unless includeAll.
	virtual oCUIWindow* GetHigherWindowAt(oCInt2 const& point, bool includeAll) const;
	// A drag passes over the window (client coordinates); the base offers it
	// to the window, then to the enabled children under the point.
	virtual void OnDragOver(oCInt2 const& position, oCUIMouseBtnStatus const& status, oCUiDragData& data);
	// The mouse is over the window (client coordinates): the mouse handler,
	// OnMouseEvent, then the children from the topmost down; a mouse-target
	// child catches the mouse for those below it. The deepest mouse target
	// becomes the frame's mouse-over window and takes the focus on a click.
	virtual void OnMouseOver(oCInt2 const& position, oCUIMouseBtnStatus const& status);
	virtual void OnMouseQuit();
	// Before the layouter places the children; nothing in the base.
	virtual void OnLayouChildren() {}
	// The visible bit changed; nothing in the base.
	virtual void OnVisibilityChanged() {}
	// The size differs from previous: lays the window out (and its parents
	// unless it stretches with its own), then calls the size handler.
	virtual void OnSizeChanged(oCIntRect const& previous);
	virtual void OnFocus();
	virtual void OnFocusLost(oCUIWindow* newFocus);
	virtual void SetTextColor(oCColor const& colour) { m_oTextColor = colour; }
	// With clipping on and the window's rotation and transform in the
	// drawer: the paint handler or Draw, then each child whose alpha is above
	// 0 at its place (a clipping window leaves out children wholly outside
	// it and clips those with the clip bit to it). Nothing while the clip is
	// empty or when a deferred render window other than the drawer's draws
	// this window.
	virtual void DrawWithChildren(oCUiDrawer& drawer);
	// The skin frame (row 0).
	virtual void Draw(oCUiDrawer& drawer);

	// --- handlers -----------------------------------------------------------------------
	oTValueHandler m_oValueHandler;
	oTEventHandler m_oMouseHandler;
	oTKeyHandler m_oKeyPreHandler;
	oTKeyHandler m_oKeyPostHandler;
	oTVisibleHandler m_oVisibleHandler;
	oTPaintHandler m_oPaintHandler;
	oTFocusHandler m_oFocusHandler;
	oTToolTipHandler m_oToolTipShowHandler;
	oTToolTipHandler m_oToolTipHideHandler;
	oTDragHandler m_oDragHandler;
	oTSizeHandler m_oSizeHandler;
	oTEventHandler m_oDestroyHandler;

	// --- tree ---------------------------------------------------------------------
	// Appends the child (on top), gives it this window's desktop and parent.
	// Under an open modal window a new desktop child is modal-disabled.
	void AddChild(oCUIWindow& child);
	void RemoveChild(oCUIWindow& child);
	// Destroys and frees every child, first to last.
	void DeleteAllChildren();
	void BringToFront() { _BringToFrontNow(); }
	void _BringToFrontNow();
	void SendToBack() { _SendToBackNow(); }
	void _SendToBackNow();
	// Stable, by identifier (byte-wise); then a layout.
	void SortChildrenByIdentifier();
	oCUIWindow* AddWindow();
	// A transparent container with the layouter (VertMini by default).
	oCUIWindow* AddLayoutWindow(oIUILayouter const& layouter);
	oCUIWindow* AddLayoutWindow();
	// A row (HorzMini).
	oCUIWindow* AddLineLayoutWindow();
	// A label; the title is set when not empty, frame draws the skin frame
	// behind the text.
	oCUILabel* AddLabel(oCTStr<char> const& text, bool frame);
	// A picture sized to its texture when the texture is already loaded (that
	// size also becomes its minimum client size); the reference and the path
	// are requested as UI textures.
	oCUIPicture* AddPicture();
	oCUIPicture* AddPicture(oCTRefCountPointer<oCTexture, oCRefCounted> const& texture);
	oCUIPicture* AddPicture(oCResourceRef const& reference);
	oCUIPicture* AddPictureFromPath(oCTStr<char> const& path);
	// A push button with the title.
	oCUIButton* AddButton(oCTStr<char> const& text);
	// A check box with the label and the state (oCTriBool::EType).
	oCUICheckBox* AddCheckBox(oCTStr<char> const& text, uint32_t state);
	// A picture button sized to its texture when that is already loaded
	// (also its minimum client size); the reference is requested as a UI
	// texture, none when it is empty.
	oCUIPictureButton* AddPictureButton(oCTRefCountPointer<oCTexture, oCRefCounted> const& texture);
	oCUIPictureButton* AddPictureButton(oCResourceRef const& reference);
	oCUIWindow* GetParent() const { return m_pParent; }
	oCUIDesktop* GetDesktop() const { return m_pDesktop; }
	oCTNodeList<oCUIWindow> const& GetChildren() const { return m_lChildren; }
	bool IsAncestorOf(oCUIWindow const& window) const;
	// The window is an ancestor of this one.
	bool FindParent(oCUIWindow const& window) const { return window.IsAncestorOf(*this); }
	// The nearest ancestor of the kind, or null.
	oCUIWindow* FindParentRec(oIMetaClass const& meta) const;
	// The root above the window; null for a root.
	oCUIWindow* GetTopParent() const;

	// Direct children, first to last; null when none matches. A type is a
	// kind-of test; tags compare by address.
	oCUIWindow* FindChildByIdentifier(oCTStr<char> const& id) const;
	oCUIWindow* FindChildByType(oIMetaClass const& meta) const;
	oCUIWindow* FindChildByIdentifierAndType(oCTStr<char> const& id, oIMetaClass const& meta) const;
	oCUIWindow* FindChildByIdentifierAndTag(oCTStr<char> const& id, void const* tag) const;
	oCUIWindow* FindChildByIdentifierAndTagAndType(oCTStr<char> const& id, void const* tag, oIMetaClass const& meta) const;
	// Every direct child first, then inside each child in order.
	oCUIWindow* FindChildByIdentifierRec(oCTStr<char> const& id) const;
	// Depth first in child order, each child tested before its subtree.
	oCUIWindow* FindChildByTypeRec(oIMetaClass const& meta) const;
	oCUIWindow* FindChildByIdentifierAndTypeRec(oCTStr<char> const& id, oIMetaClass const& meta) const;
	// Identifiers joined by ':', each searched recursively below the window
	// found for the one before; "A:" looks for an empty identifier below A.
	oCUIWindow* FindChildByFullIdentifier(oCTStr<char> const& path) const;
	// Continue descends into the child, SkipChildren goes on with its next
	// sibling, anything else stops. True when stopped.
	bool _IterateAllChildren(oTIterateCall const& call) const;

	// --- geometry -----------------------------------------------------------------
	oCIntRect const& GetRect() const { return m_oRect; }
	oCInt2 const& GetPosition() const { return m_oRect.m_i2TopLeft; }
	oCInt2 const& GetSize() const { return m_oRect.m_i2Size; }
	int32_t GetWidth() const { return m_oRect.m_i2Size.m_iX; }
	int32_t GetHeight() const { return m_oRect.m_i2Size.m_iY; }
	// The position moves with no notification (also the last notified
	// position, so that attached children do not follow the move).
	void SetPosition(int32_t x, int32_t y);
	void _DragSetPosition(oCInt2 const& position) { SetPosition(position.m_iX, position.m_iY); }
	// disableAuto clears both automatic-size flags, even for an unchanged size.
	void SetSize(int32_t width, int32_t height, bool disableAuto);
	// Clear the matching automatic flag.
	void SetWidth(int32_t width);
	void SetHeight(int32_t height);
	void SetAutoWidth(bool on) { m_bAutoWidth = on; }
	void SetAutoHeight(bool on) { m_bAutoHeight = on; }
	bool IsAutoWidth() const { return m_bAutoWidth; }
	bool IsAutoHeight() const { return m_bAutoHeight; }
	oCIntRect const& GetLastNotifiedRect() const { return m_oLastNotifiedRect; }
	void _SetLastNotifiedRect(oCIntRect const& rect) { m_oLastNotifiedRect = rect; }
	// Stored without notification (layouters).
	void _SetRectNoNotify(oCIntRect const& rect) { m_oRect = rect; }

	oCUIMargin const& GetClientMargin() const { return m_oClientMargin; }
	void SetClientMargin(oCUIMargin const& margin) { m_oClientMargin = margin; }
	oCUIMargin const& GetAttachMargin() const { return m_oAttachMargin; }
	void SetAttachMargin(oCUIMargin const& margin) { m_oAttachMargin = margin; }
	oCInt2 const& GetClientOffset() const { return m_i2ClientOffset; }
	void SetClientOffset(oCInt2 const& offset) { m_i2ClientOffset = offset; }
	// The rectangle inset by the client margin.
	oCInt2 GetClientSize() const;
	uint32_t GetAttach() const { return m_uAttach; }
	// 12 (left and right) clears automatic width, 3 (top and bottom)
	// automatic height.
	void SetAttach(uint32_t flags);
	// Places the window by the attach flags against the parent's sides (a
	// side pair stretches it); keep stores the flags. Nothing without a parent.
	void MoveTo(uint32_t attach, bool keep);
	void MoveToTop(bool keep) { MoveTo(oSUIWindowAttach::Top, keep); }
	void MoveToBottom(bool keep) { MoveTo(oSUIWindowAttach::Bottom, keep); }
	void MoveToLeft(bool keep) { MoveTo(oSUIWindowAttach::Left, keep); }
	void MoveToRight(bool keep) { MoveTo(oSUIWindowAttach::Right, keep); }
	// Centred in the parent's client area (integer halves).
	void MoveToCenter();
	void MoveToCenterX();
	void MoveToCenterY();
	// Position (inset, inset), size = parent size - 2 inset - parent margins;
	// keep also attaches the window to all four sides.
	void FitToParent(bool keep, unsigned inset);
	void FitToParentWidth();
	void FitToParentHeight();
	// The largest size of the window's own ratio (or the given width /
	// height ratio) inside the parent's client area, centred. A ratio that is
	// not a positive number changes nothing.
	void FitToParentKeepRatio();
	void FitToParentWithRatio(float ratio);
	// Moves (and with resize shrinks) the window inside its parent, keeping
	// the attach margins.
	void EnsureFitsInParent(bool resize);
	// The same for a pop-up beside r: a window over r goes to its right when
	// it fits there, else to its left.
	void EnsureFitsInParent(oCIntRect const& r, bool resize);
	// The window's position plus, for every ancestor, its position, client
	// offset and client margin.
	oCInt2 ComputeScreenPosition() const;

	// --- sizes and layout -------------------------------------------------------------
	oIUILayouter const& GetLayouter() const { return *m_pLayouter; }
	void SetLayouter(oIUILayouter const& layouter) { m_pLayouter = &layouter; }
	oCInt2 const& GetMinClientSize() const { return m_i2MinClientSize; }
	// Content's minimum (text, texture); call OnMinSizeChanged afterwards.
	void _SetMinClientSize(oCInt2 const& size) { m_i2MinClientSize = size; }
	oCInt2 const& GetMinInternalClientSize() const { return m_i2MinInternalClientSize; }
	// A floor for the client size; applied at once (OnMinSizeChanged).
	void SetMinInternalClientSize(oCInt2 const& size);
	// The automatic axes take the minimum client size plus the margins.
	// Nothing while a recursive minimum-size pass runs.
	void OnMinSizeChanged();
	// RecalcMinClientSize on the window and its whole subtree.
	void _RecurseRecalcMinSize();
	// The size the window needs: its own size, or on the automatic axes its
	// children's need plus the margins; never below its minimum client sizes.
	oCInt2 CalcMinSizeWithChildren() const;
	// The children's need as the layouter measures it (no margins).
	oCInt2 CalcRequiredChildrenSize() const;
	// The window's rectangle joined with its (visible, unless includeHidden)
	// children's bounds.
	void CalcCurrentChildrenBounds(oCIntRect& bounds, bool includeHidden) const;
	// Places the children; with allowResize the automatic axes first take the
	// children's need. Nothing while locked or being destroyed.
	void LayoutChildren(bool allowResize);
	// Lays out the window, then each parent that sizes itself.
	void LayoutAllParents();
	void LockLayoutUpdate() { m_bLayoutLocked = true; }
	// Clears the lock and, when it was set, lays out the parents.
	void UnlockLayoutUpdate();
	bool IsLayoutLocked() const { return m_bLayoutLocked; }

	// --- rotation and transform ---------------------------------------------------------
	// Radians, about the centre of the client area; the children turn with
	// the window and the mouse is turned back on its way to them.
	float GetRotation() const { return m_fRotation; }
	void SetRotation(float radians) { m_fRotation = radians; }
	oCMatrix2 const& GetTransform() const { return m_mTransform; }
	void SetTransform(oCMatrix2 const& transform) { m_mTransform = transform; }

	// --- visibility and alpha ---------------------------------------------------------
	uint8_t GetState() const { return m_uState; }
	bool IsVisible() const { return (m_uState & c_uVisible) != 0; }
	bool IsEnabled() const { return (m_uState & c_uEnabled) != 0; }
	void SetEnabled(bool enabled) { _SetState(c_uEnabled, enabled); }
	bool IsClip() const { return (m_uState & c_uClip) != 0; }
	void SetClip(bool clip) { _SetState(c_uClip, clip); }
	bool IsFocusOnClick() const { return (m_uState & c_uFocusOnClick) != 0; }
	void SetFocusOnClick(bool on) { _SetState(c_uFocusOnClick, on); }
	bool IsTabStop() const { return (m_uState & c_uTabStop) != 0; }
	void SetTabStop(bool on) { _SetState(c_uTabStop, on); }
	bool IsNavigable() const { return (m_uState & c_uNavigable) != 0; }
	void SetNavigable(bool on) { _SetState(c_uNavigable, on); }
	bool IsVisibleRecursive() const;
	bool IsEnabledRecursive() const;
	// No ancestor (the window included) is modal-disabled.
	bool IsModalEnabledRecursive() const;
	// Immediate changes apply at once; others fade the alpha over the fade
	// time through the desktop's update signal (at once without a desktop).
	// The visible bit changes at once. The visibility handler may cancel.
	void _SetVisible(bool visible, bool immediate);
	// Hides at once, and the tooltip the window shows.
	void HideRightNow();
	float GetAlpha() const { return m_fAlpha; }
	float GetAlphaRecursive() const;
	void SetAlphaWhenVisible(float alpha);
	float GetAlphaWhenVisible() const { return m_fAlphaWhenVisible; }
	void SetFadeTime(float seconds) { m_fFadeTime = seconds; }
	float GetFadeTime() const { return m_fFadeTime; }
	// One step of the fade and of the playing animation; the desktop's update
	// signal calls it while either runs.
	void UpdateAnimation(oSTime const& time);
	bool IsUpdateHookRegistered() const { return m_oUpdateHook.IsConnected(); }
	bool IsAnimationPlaying() const { return m_fAnimDuration > 0.0f; }
	// Plays the animation over its duration from its start, once or in a
	// loop; false (nothing changes) for a duration that is not above 0.
	bool PlayAnimation(oC2dElementAnim const& anim, bool loop);
	// The animation of that name in the element animation registry; false
	// for an empty name or one that is not registered.
	bool PlayAnimation(oCTStr<char> const& name, bool loop);
	oC2dElementAnim const* GetPlayingAnimation() const { return m_pPlayingAnim; }
	// Followed at the fade's progress (alpha / alpha when visible); null
	// gives the window back the identity transform.
	void SetShowHideAnimation(oC2dElementAnim const* anim);
	oC2dElementAnim const* GetShowHideAnimation() const { return m_pShowHideAnim; }
	// Every window that plays or follows the animation lets it go (the
	// registry calls it when the animation is unregistered).
	static void _ForgetAnimation(oC2dElementAnim const& anim);
	// Ends the playing animation; the fade goes on.
	void StopAnimation();
	// Ends the fade and the animation: the alpha takes its target at once.
	void _StopAnimationUpdate();
	bool IsModal() const { return m_bModal; }
	bool IsModalDisabled() const { return m_bModalDisabled; }

	// --- per-frame calls -----------------------------------------------------------------
	// One member call of this window on the desktop's update signal (the
	// given desktop, or the window's own when null); a new registration
	// replaces the previous one.
	template <class T>
	void RegisterForUpdate(void (T::*member)(oSTime const&))
	{
		_RegisterForUpdate(oTUpdateCall(static_cast<T*>(this), member));
	}
	template <class T>
	void UnregisterForUpdate(void (T::*member)(oSTime const&), oCUIDesktop* desktop)
	{
		_UnregisterForUpdate(oTUpdateCall(static_cast<T*>(this), member), desktop);
	}
	bool IsRegisteredForUpdate() const { return m_bRegisteredForUpdate; }
	// The updater runs from the desktop's update signal until it finishes; a
	// window without a desktop refuses it (false; an updater that deletes
	// itself when done is then freed).
	bool RegisterUpdater(oIUIWindowUpdater& updater);
	void UnregisterUpdater(oIUIWindowUpdater& updater);
	bool HasUpdaters() const { return !m_lUpdaters.IsEmpty(); }

	// --- text ---------------------------------------------------------------------------
	oCTString<char> const& GetTitle() const { return m_sTitle; }
	void SetIdentifier(oCTStr<char> const& id) { m_sIdentifier = id; }
	oCTString<char> const& GetIdentifier() const { return m_sIdentifier; }
	// A changed text hides the tooltip this window shows.
	void SetToolTip(oCTStr<char> const& text);
	oCTString<char> const& GetToolTip() const { return m_sToolTip; }
	oCColor const& GetTextColor() const { return m_oTextColor; }
	// A change recomputes the minimum sizes of the subtree and lays it out.
	void SetFont(oCFont* font);
	// The window's own font, else the nearest ancestor's, else the skin's;
	// null when none.
	oCFont* GetFont() const;
	// The manager's skin; null without a manager.
	oCUISkiningInfo* GetSkin() const;
	// The skin cell of the row stretched over the window's rectangle, white
	// with the alpha, or the window's recursive alpha when alpha is 0.
	void SkinDraw(oCUiDrawer& drawer, unsigned row, float alpha);
	// Moves the window from the deferred render window that draws it (if
	// any) to this one (null: its parent draws it again).
	void _SetDeferredRenderWindow(oCUIDeferredRenderWindow* window);
	oCUIDeferredRenderWindow* _GetDeferredRenderWindow() const { return m_pDeferredRenderWindow; }
	// The deferred render window's side of the link.
	void _SetDeferredRenderWindowLink(oCUIDeferredRenderWindow* window) { m_pDeferredRenderWindow = window; }
	void SetTag(void const* tag) { m_pTag = tag; }
	void const* GetTag() const { return m_pTag; }
	oCUIWindowMgr* GetMgr() const;

	// --- mouse ------------------------------------------------------------------------------
	bool IsMouseTarget() const { return (m_uState & c_uMouseTarget) != 0; }
	bool IsMouseOver() const { return (m_uState & c_uMouseOver) != 0; }
	void SetMouseTarget(bool target) { _SetState(c_uMouseTarget, target); }
	// The window receives all mouse information, wherever the mouse is.
	void StealMouse();
	void UnStealMouse();
	// --- tooltips (positions in the window's client coordinates) ----------------------
	// The show handler may supply an own tooltip window (or handle the event);
	// otherwise the shared tooltip window shows the text. The window becomes
	// the tooltip owner, also with an empty text (nothing is shown then).
	void _ShowTooltip(oCInt2 const& position);
	// The shared tooltip window with the text; an empty text hides it.
	void ShowTextTooltip(oCInt2 const& position, oCTStr<char> const& text);
	// At the client point + c_i2ToolTipPlaceOffset, kept inside its parent,
	// shown with its fade; not a mouse target.
	void _PlaceToolTip(oCUIWindow& tooltip, oCInt2 const& position);
	// Hides the own tooltip window (freed at the next window update) and the
	// shared one when this window shows it; the hide handler hears it.
	void _HideTooltip();
	// Where a tooltip goes from the point it is shown at (the mouse is
	// c_i2TooltipMouseOffset before that).
	static constexpr oCInt2 c_i2ToolTipPlaceOffset = oCInt2(5, 5);
	static constexpr float c_fOwnToolTipFadeTime = 0.5f;

	// --- tab order and direction navigation ----------------------------------------------
	// Called on the parent of from: the first tab stop after from (before it
	// when backwards) among the following siblings and inside them, then
	// among the parent's following siblings, up to the root; it takes the
	// focus. Null when none: there is no wrap-around.
	oCUIWindow* HandleTabRequest(oCUIWindow* from, bool backwards);
	// The first visible tab-stop child (last when backwards), else the first
	// found inside a visible child in that order.
	oCUIWindow* FindFirstTabbableWindow(bool backwards) const;
	// The focus moves from the focused descendant towards the direction (a
	// unit vector, y down) to the nearest navigable window whose centre lies
	// within about 45 degrees of it (cosine >= c_fNavigationCosine), found
	// among its siblings, then theirs above it up to this window. Returns
	// the new focus, the old one when nothing qualifies (or the direction is
	// zero), null when the focus is not below this window. The float is
	// passed along and has no effect.
	oCUIWindow* HandleChildrenKeyboardNavigation(oCVec2 const& direction);
	// The same, then, with act, presses a picture button found (its click).
	bool HandleChildrenKeyboardNavigationAndAction(oCVec2 const& direction, bool act);
	oCUIWindow* FindBestNavigable(oCVec2 const& direction, oCUIWindow const* stop, float f) const;
	// The best navigable window among the children (and, with recurse,
	// inside them) from point, in this window's client coordinates; ties
	// keep the earlier child.
	oCUIWindow* FindBestNavigableChild(
		oCVec2 const& point, oCVec2 const& direction, oCUIWindow const* exclude, oCUIWindow const* stop, float f, bool recurse) const;
	// The first visible navigable child, else the first inside a visible child.
	oCUIWindow* FindFirstNavigableChild() const;
	static constexpr float c_fNavigationCosine = 0.7f;

	// --- focus --------------------------------------------------------------------------
	void SetFocus();
	void ForceLostFocus();
	bool GetHasFocus() const;
	bool GetChildHasFocus() const;

	// --- life cycle ---------------------------------------------------------------------------
	// Tells the manager, destroys the children, ends the updaters and leaves
	// the parent.
	void Destroy();
	void DestroyAndDelete();
	// Destroyed now, freed at the next window update.
	void DestroyAndDelayDelete();
	bool IsDestroying() const { return m_bDestroying; }
	bool IsDestroyed() const { return m_bDestroyed; }
	// A custom tooltip window, owned (destroyed with the window).
	void _SetOwnToolTipWindow(oCUIWindow* window) { m_pOwnToolTip = window; }
	oCUIWindow* _GetOwnToolTipWindow() const { return m_pOwnToolTip; }

	// --- script methods -----------------------------------------------------------------------
	void Sc_SetTitle(oCTString<char> const& title) { SetTitle(title); }
	// Sizes and positions in pixels; a value that is not a number changes
	// nothing, a negative size becomes 0.
	void Sc_SetPosition(float x, float y);
	void Sc_SetSize(float width, float height);
	float Sc_GetWidth() const { return float(GetWidth()); }
	float Sc_GetHeight() const { return float(GetHeight()); }
	void Sc_Delete();
	// Channels 0 to 255, alpha 255.
	void Sc_SetTextColor(float red, float green, float blue);
	// A picture of the texture at the path / a label; on a desktop also
	// registered as script-created.
	oCTypedPtr Sc_AddPicture(oCTString<char> const& path);
	oCTypedPtr Sc_AddLabel(oCTString<char> const& text);
	// The font at the path (an empty or unknown path: no font of its own).
	void Sc_SetFont(oCTString<char> const& path);

	// --- manager's side -----------------------------------------------------------------------
	void _SetModal(bool modal) { m_bModal = modal; }
	void _SetModalDisabled(bool disabled) { m_bModalDisabled = disabled; }
	void _SetDesktopRec(oCUIDesktop* desktop);
	// Where the window sits in the manager's delete queue (c_uNotQueued when
	// it is not queued).
	static constexpr unsigned c_uNotQueued = 0xFFFFFFFFu;
	unsigned _GetDeleteQueueIndex() const { return m_uDeleteQueueIndex; }
	void _SetDeleteQueueIndex(unsigned index) { m_uDeleteQueueIndex = index; }
	bool _IsScriptCreated() const { return m_bScriptCreated; }
	void _SetScriptCreated(bool on) { m_bScriptCreated = on; }

protected:
	// Stores the size and notifies a change.
	void _Resize(oCInt2 const& size);
	void _SetState(uint8_t bit, bool on) { m_uState = uint8_t(on ? (m_uState | bit) : (m_uState & ~bit)); }
	void _RegisterUpdateHook();
	void _UnregisterUpdateHook();
	// Starts the clock of a playing animation (element animations give the
	// duration); the update hook runs it.
	void _StartAnimationClock(float duration, bool loop);
	void _RegisterForUpdate(oTUpdateCall const& call);
	void _UnregisterForUpdate(oTUpdateCall const& call, oCUIDesktop* desktop);
	// Where a point of this window's client area lies for a child: minus the
	// child's position, turned back by the child's rotation.
	oCInt2 _ToChildPoint(oCUIWindow const& child, oCInt2 const& point) const;
	void _NotifyVisibilityChanged(oCUIWindow& origin);
	// Writes the show/hide animation at the fade's progress into the
	// transform.
	void _ApplyShowHideAnimation();
	// Joins or leaves the list of windows that hold an animation.
	void _UpdateAnimationUserLink();
	void _UnregisterAllUpdaters();
	oCUIWindow* _FindBestNavigable(oCVec2 const& direction, oCVec2 point, oCUIWindow const* stop, float f) const;
	// The best candidate below this window and its score (distance).
	oCUIWindow* _FindBestNavigableChild(oCVec2 const& point, oCVec2 const& direction, oCUIWindow const* exclude, oCUIWindow const* stop,
		float f, bool recurse, float& score) const;
	// The centre of the window's rectangle in its parent's client coordinates.
	oCVec2 _NavigationCentre() const;

	oCInt2 m_i2ClientOffset{0, 0};
	oCUIWindow* m_pOwnToolTip = nullptr;
	oIUILayouter const* m_pLayouter;
	oCTString<char> m_sToolTip;
	oCColor m_oTextColor = oColors::Black;
	oCTString<char> m_sTitle;
	oCTRefCountPointer<oCFont, oCRefCounted> m_pFont;
	uint32_t m_uAttach = 0;
	oCUIMargin m_oAttachMargin;
	oCUIMargin m_oClientMargin{c_iDefaultMargin, c_iDefaultMargin, c_iDefaultMargin, c_iDefaultMargin};
	oCInt2 m_i2MinClientSize{0, 0};
	bool m_bAutoWidth = true;
	bool m_bAutoHeight = true;
	uint8_t m_uState = c_uDefaultState;
	void const* m_pTag = nullptr;
	float m_fAlphaWhenVisible = 1.0f;
	float m_fFadeTime = 0.0f;
	oC2dElementAnim const* m_pShowHideAnim = nullptr;
	oC2dElementAnim const* m_pPlayingAnim = nullptr;
	// The windows holding an animation, so that none outlives it in one.
	oCUIWindow* m_pPrevAnimUser = nullptr;
	oCUIWindow* m_pNextAnimUser = nullptr;
	bool m_bAnimUser = false;
	static inline oCUIWindow* s_pFirstAnimUser = nullptr;
	float m_fAnimTime = 0.0f;
	float m_fAnimDuration = 0.0f;
	bool m_bAnimLoops = false;
	float m_fRotation = 0.0f;
	oCTString<char> m_sIdentifier;
	oCUIDesktop* m_pDesktop = nullptr;
	oCUIWindow* m_pParent = nullptr;
	oCTNodeList<oCUIWindow> m_lChildren;
	bool m_bLayoutLocked = false;
	bool m_bModalDisabled = false;
	bool m_bModal = false;
	float m_fAlpha = 1.0f;
	oCInt2 m_i2MinInternalClientSize{0, 0};
	float m_fFadeElapsed = 0.0f;
	float m_fFadeStartAlpha = 0.0f;
	oCTCallSafeSignal1Proxy<oSTime const&> m_oUpdateHook;
	oCTinyNodeListBase m_lUpdaters;
	oCMatrix2 m_mTransform;
	oCIntRect m_oLastNotifiedRect{0, 0, 0, 0};
	oCIntRect m_oRect{0, 0, 5, 5};
	bool m_bDestroying = false;
	bool m_bDestroyed = false;
	bool m_bRegisteredForUpdate = false;
	// Not of the window's own state: the manager's bookkeeping and the one
	// registered member call.
	bool m_bScriptCreated = false;
	unsigned m_uDeleteQueueIndex = c_uNotQueued;
	oTUpdateCall m_oUpdateCall;
	oCUIDesktop* m_pUpdateCallDesktop = nullptr;
	oCUIDeferredRenderWindow* m_pDeferredRenderWindow = nullptr;
};

// A transparent container: no margins, nothing drawn; the mouse hits it
// anywhere when it is a mouse target, otherwise only where a visible child
// is hit.
class oCUILayoutWindow : public oCUIWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUILayoutWindow, oCUIWindow, 5736)
public:
	oCUILayoutWindow();
	explicit oCUILayoutWindow(oIUILayouter const& layouter);
	bool HitTest(oCInt2 const& point) const override;
	void Draw(oCUiDrawer&) override {}
};

// The root window of one render window: no margins, the Null layouter, not a
// mouse target, its own desktop.
class oCUIDesktop : public oCUIWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUIDesktop, oCUIWindow, 35758376)
public:
	oCUIDesktop();
	~oCUIDesktop() override;

	// Fades, animations, updaters and registered member calls of the
	// desktop's windows.
	oCTCallSafeSignal1<oSTime const&>& GrabUpdateSignal() { return m_oUpdateSignal; }
	// Drawn over the desktop's windows.
	oCTCallSignal1<oCUiDrawer const&>& GrabOverlaySignal() { return m_oOverlaySignal; }
	// The overlay signal, then the immediate renderer's 2D output.
	void DrawOverlay(oCUiDrawer& drawer);
	oCInputMousePosState const& GetMousePosState() const { return m_oMousePos; }
	void _UpdateMousePosState(oCInt2 const& position);
	oIRenderWindow* GetRenderWindow() const { return m_pRenderWindow; }
	void _SetRenderWindow(oIRenderWindow* window) { m_pRenderWindow = window; }
	oCColor const& GetBackgroundColor() const { return m_oBackground; }
	void SetBackgroundColor(oCColor const& colour) { m_oBackground = colour; }
	// Width / height as of the last size change.
	float GetAspectRatio() const { return m_fAspectRatio; }
	// The window's handling, a layout of the children, the aspect ratio.
	void OnSizeChanged(oCIntRect const& previous) override;
	// Invalidates the render window.
	void InvalidateDesktop() override;
	// Flag byte; the engine sets c_uRenderWindowDesktop on the desktop of
	// every render window it opens.
	static constexpr uint8_t c_uRenderWindowDesktop = 0x10;
	uint8_t GetDesktopFlags() const { return m_uDesktopFlags; }
	void SetDesktopFlags(uint8_t flags) { m_uDesktopFlags = flags; }
	// The background colour over the desktop unless its alpha is 0.
	void Draw(oCUiDrawer& drawer) override;
	// A highlight window (oCUIHighlightWindow) that flashes over the
	// rectangle (desktop coordinates) and deletes itself when faded.
	void HighLight(oCInt2 const& position, oCInt2 const& size);
	// The window's client area.
	void HighLight(oCUIWindow const& window);
	// A rectangle at the window's client origin plus offset.
	void HighLight(oCUIWindow const& window, oCInt2 const& offset, oCInt2 const& size);

private:
	oCTCallSignal1<oCUiDrawer const&> m_oOverlaySignal;
	oCTCallSafeSignal1<oSTime const&> m_oUpdateSignal;
	oCInputMousePosState m_oMousePos;
	oIRenderWindow* m_pRenderWindow = nullptr;
	oCColor m_oBackground = oColors::TransparentBlack;
	float m_fAspectRatio = 1.0f;
	uint8_t m_uDesktopFlags = 0;
};
