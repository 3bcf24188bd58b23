#pragma once
// Docks of editor panels. A dock (oCUIDockTabWindow) is a layout window with
// a 20-pixel tab strip on top: each child is one tab (120 pixels wide in the
// strip) and one tab shows at a time. A dock lies inside another window (a
// pane of a splitter or a sizeable window, which it collapses while it is
// empty) or floats alone in an operating-system window of its own, made
// through the render-window manager. In the strip a left click shows a tab,
// a middle click closes it (back to its home dock, or destroyed), a right
// click tears it out into a new floating dock, and a drag moves it onto
// another dock.
//
// The dock manager (oCUIDockTabWindowMgr::Grab()) knows every dock and a
// table of panel types: it makes panels by type name, sends closed tabs
// home, and saves and restores the arrangement with each panel's state:
//
//     oCUIDockTabWindowMgr& docks = oCUIDockTabWindowMgr::Grab();
//     docks.RegisterWindowType("CURVES", "RightDock", call, "Curves", "Editor/Icon/curve.png");
//     oCUIDockTabWindow::FocusOrCreateType(oCTStrLiteral<char>("Curves"));
//     oCUiDockLayout layout;
//     docks.SaveLayout(layout);                 // serialize it with any saver
//     ...
//     docks.RestoreLayout(layout, uiManager);
//
// A panel class keeps a state across layouts by offering oISaveRestoreAccess:
// its Save and Restore get the panel as the subject's value and read or write
// through GetStateSerializer(), a text saver or loader over the record's
// state text. A class offering oIConfirmDestroyAccess refuses to close while
// NeedsConfirmation answers true. Main thread only.

#include <cstdint>

#include "Kernel/Containers/oVector.h"
#include "Kernel/Runtime/oCall.h"
#include "Kernel/Strings/oString.h"
#include "Math/Geometry/oRect.h"
#include "Resource/oLibrary.h"
#include "Serialization/oSerializer.h"
#include "Ui/oUIWindow.h"

class oCTexture;
class oIRenderWindow;
struct oIRenderWindowClosing;
class oISerializer;

// Floating dock ids begin with it.
inline constexpr oCTStrLiteral<char> c_sFloatingDockPrefix{"FLT~"};
// The drag picture of a panel whose type has no icon.
inline constexpr oCTStrLiteral<char> c_sDocumentIconPath{"Editor/Icon/Document-icon.png"};

// --- saved layouts --------------------------------------------------------------------------------

// One tab: its type name (empty without a type), its identifier and the
// panel's state text (read from minor version 1 on; class version 1.1).
class oCUiDockLayoutTab : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCUiDockLayoutTab, oISerializable, 0x05ADB961)
public:
	static constexpr unsigned c_uMinor = 1;
	bool Serialize(oISerializer& s) override;

	oCTString<char> m_sTypeName;
	oCTString<char> m_sIdentifier;
	oCTString<char> m_sState;
};

// One dock: its id, whether it floats, its window's outer position and pixel
// size (zero when docked), its tabs in order.
class oCUiDockLayoutDock : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCUiDockLayoutDock, oISerializable, 0x05ADB962)
public:
	bool Serialize(oISerializer& s) override;
	// The name begins with "FLT~".
	bool IsFloating() const;

	oCTString<char> m_sName;
	bool m_bFloating = false;
	oCIntRect m_oRect{0, 0, 0, 0};
	oCTVector<oCUiDockLayoutTab> m_vTabs;
};

class oCUiDockLayout : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCUiDockLayout, oISerializable, 0x05ADB963)
public:
	bool Serialize(oISerializer& s) override;

	oCTVector<oCUiDockLayoutDock> m_vDocks;
};

// --- dock -------------------------------------------------------------------------------------------

class oCUIDockTabWindow : public oCUILayoutWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUIDockTabWindow, oCUILayoutWindow, 0x05ADBB69)
public:
	static constexpr int32_t c_iStripHeight = 20;
	static constexpr int32_t c_iTabWidth = 120;
	static constexpr oCUInt2 c_u2FloatingSize{800, 600};

	// The Null layouter, client insets 0, 20, 0, 0; registered with the manager.
	oCUIDockTabWindow();
	~oCUIDockTabWindow() override;

	// Adds the window (out of any parent it has), fitted to the client area;
	// show makes it the only visible tab.
	void AddTab(oCUIWindow& window, bool show);
	// That tab alone is visible (null: none).
	void HideAllBut(oCUIWindow* window);
	unsigned GetTabCount() const { return GetChildren().GetLength(); }
	oCUIWindow* GetTab(unsigned index) const;
	// The first visible tab, or null.
	oCUIWindow* GetVisibleTab() const;
	bool HasTab(oCUIWindow const& window) const { return window.GetParent() == this; }
	// A locked tab cannot be dragged away, torn out or closed by the mouse.
	void SetTabLocked(oCUIWindow& tab, bool locked);
	bool IsTabLocked(oCUIWindow const& tab) const;

	// A new operating-system window of the size with a dock fitted to its
	// desktop (id "FLT~" and a new unique id); null when no window can be
	// opened (no render-window manager, or it fails).
	static oCUIDockTabWindow* CreateFloatingDock(oCUIWindowMgr& manager, oCUInt2 const& size);
	// The same holding the window (taken out of its parent); null, leaving
	// the window where it was, when none can be opened.
	static oCUIDockTabWindow* CreateFloatingDockFor(oCUIWindow& window, oCUInt2 const& size);
	// The docked panel of the type, focused; else a new one in its home
	// dock, or floating when that dock does not exist. Null for an unknown
	// type or one that makes no window.
	static oCUIWindow* FocusOrCreateType(oCTStr<char> const& typeName);

	// False while the window's class asks for a confirmation.
	bool ConfirmTabClose(oCUIWindow& window) const;
	// The tab-closed call, then the tab goes to its home dock (another one),
	// or is destroyed without a home. A tab whose home dock does not exist,
	// and any tab of a floating dock whose window is closing, goes to the
	// first docked dock instead, or is destroyed when there is none.
	void HandleChildTabClosed(oCUIWindow& window);
	bool IsFloating() const { return m_bFloating; }
	oIRenderWindow* GetRenderWindow() const { return m_pRenderWindow; }

	// The calls a floating dock registers on its render window.
	void OutRenderWnd_Focus(oIRenderWindow& window);
	void OutRenderWnd_Closed(oIRenderWindow& window);
	// The first tab that refuses to close cancels the closing.
	void OutRenderWnd_Closing(oIRenderWindowClosing& closing);

	// Called with an event addressed to the dock when one of its tabs closes.
	oTEventHandler m_oTabClosedHandler;

	// The strip's clicks (points above the client area).
	void OnMouseEvent(oCUIEvent& event) override;
	// Starts dragging the visible tab from the strip; takes a dragged window
	// that is not already one of its tabs.
	void OnDragEvent(oCUIDragEvent& event) override;
	void DrawWithChildren(oCUiDrawer& drawer) override;
	void OnDestroying() override;
	// The end of every drawing: collapses or expands the parent with the
	// dock's emptiness, keeps one tab visible, names a floating window after
	// its tab and removes it once empty.
	void _Update();

private:
	void _DetachRenderWindow();
	void _TearOut(oCUIWindow& tab);
	void _DrawStrip(oCUiDrawer& drawer, oCInt2 const& at);

	bool m_bCollapsedByDock = false;
	bool m_bFloating = false;
	// Set while the floating window closes: every tab then leaves.
	bool m_bWindowClosing = false;
	bool m_bRemovalAsked = false;
	oIRenderWindow* m_pRenderWindow = nullptr;
	oCTVector<oCUIWindow*> m_apLockedTabs;
};

// --- manager ----------------------------------------------------------------------------------------

class oCUIDockTabWindowMgr
{
public:
	typedef oCTCall0<oCUIWindow&> oTCreateCall;

	// One panel type.
	struct oSWndTypeInfo
	{
		oCTString<char> m_sTypeName;
		// Given to the panels of the type; a window without a type takes the
		// type of its identifier.
		oCTString<char> m_sWindowId;
		// Where its panels open and go back to (may be empty).
		oCTString<char> m_sHomeDockId;
		oIMetaClass const* m_pClass = nullptr;
		oTCreateCall m_oCreateCall;
		oCTResourcePtr<oCTexture> m_pIcon;
		// Made by the class when there is one, else by the call; the window's
		// tag points to the type. Null when neither can make it.
		oCUIWindow* Create() const;
	};

	oCUIDockTabWindowMgr() = default;
	~oCUIDockTabWindowMgr();
	oCUIDockTabWindowMgr(oCUIDockTabWindowMgr const&) = delete;
	oCUIDockTabWindowMgr& operator=(oCUIDockTabWindowMgr const&) = delete;
	static oCUIDockTabWindowMgr& Grab();

	void Register(oCUIDockTabWindow& dock);
	void Unregister(oCUIDockTabWindow& dock);
	oCTVector<oCUIDockTabWindow*> const& GetDocks() const { return m_apDocks; }

	// The type name is the class's name. An empty icon path: no icon.
	oSWndTypeInfo& RegisterWindowType(oCTStr<char> const& windowId, oCTStr<char> const& homeDockId, oIMetaClass const& meta,
		oCTStr<char> const& iconPath);
	oSWndTypeInfo& RegisterWindowType(oCTStr<char> const& windowId, oCTStr<char> const& homeDockId, oTCreateCall const& create,
		oCTStr<char> const& typeName, oCTStr<char> const& iconPath);
	// Forgets every type; docked windows forget theirs.
	void ClearRegistrations();
	oSWndTypeInfo const* FindTypeFromName(oCTStr<char> const& name) const;
	// By the window's tag when that is one of the types, else by its
	// identifier (then kept in the tag).
	oSWndTypeInfo const* FindTypeFromWindow(oCUIWindow& window) const;

	oCUIDockTabWindow* FindDockById(oCTStr<char> const& id) const;
	// The first docked dock (not floating) other than except.
	oCUIDockTabWindow* FindFirstDockedDock(oCUIDockTabWindow const* except) const;
	// The dock holding the window as a tab, or null.
	oCUIDockTabWindow* FindDockOf(oCUIWindow const& window) const;
	// Docks in order, then tabs in order: the first tab of a kind of the class.
	oCUIWindow* FindDockedWindow(oIMetaClass const& meta) const;
	void FindAllDockedWindow(oIMetaClass const& meta, oCTVector<oCUIWindow*>& out) const;
	oCUIWindow* FindDockedWindowById(oCTStr<char> const& id) const;
	oCUIWindow* FindDockedWindowByType(oSWndTypeInfo const& type) const;
	// Shows the tab in its dock; a floating dock's window comes to the front.
	void FocusDockedWindow(oCUIWindow& window);
	// False as soon as one tab of any dock refuses to close.
	bool ConfirmAllTabClose() const;
	// Closes the tab in its dock (HandleChildTabClosed); false when no dock holds it.
	bool TryDeleteDockedWindow(oCUIWindow& window);

	// Every dock, floating ones with their window's outer position and pixel
	// size, every tab with its state text.
	void SaveLayout(oCUiDockLayout& layout) const;
	// Docks of the layout's ids are used as they are; others become floating
	// docks of 800 x 600, moved and sized to the saved rectangle only when a
	// screen contains it. Tabs of an unknown type are skipped; a tab without
	// a type moves the docked window of its identifier here.
	void RestoreLayout(oCUiDockLayout const& layout, oCUIWindowMgr& manager);
	// The saver or loader over the state text while a panel's access saves
	// or restores; null otherwise.
	static oISerializer* GetStateSerializer() { return s_pStateSerializer; }

private:
	oSWndTypeInfo& _AddType(oCTStr<char> const& windowId, oCTStr<char> const& homeDockId, oCTStr<char> const& iconPath);

	oCTVector<oCUIDockTabWindow*> m_apDocks;
	oCTVector<oSWndTypeInfo*> m_apTypes;
	static inline oISerializer* s_pStateSerializer = nullptr;
};
