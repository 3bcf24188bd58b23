#pragma once
// oCUIOpenCloseWindow: a collapsible group of the editor. A header bar with
// an open/close arrow, an optional icon and a title sits above a content
// panel shown only while the group is open. A left click on the header
// toggles the group, a middle click toggles it and every group nested in
// it. Under a memo identifier the state is kept in a process-wide table, so
// a rebuilt interface opens the same groups again:
//
//     oCUIOpenCloseWindow* group = oNew<oCUIOpenCloseWindow>();
//     parent->AddChild(*group);
//     group->SetTitle(oCTStrLiteral<char>("Lighting"));
//     group->SetOpenCloseMemoId(oCTStrLiteral<char>("Props:Lighting"), true);
//     group->GetPanel()->AddLabel(...);             // the content
//
// A title-only group is a plain bar, always open. The tree view takes its
// arrows from here (GetOpenResourceRef, GetCloseResourceRef). Main thread only.

#include <cstdint>

#include "Resource/oLibrary.h"
#include "Ui/oUILayouter.h"
#include "Ui/oUIWindow.h"

class oCTexture;
class oCUIOpenCloseWindow;

// Shown while the group is closed (open it) and while it is open (close it).
inline constexpr oCTStrLiteral<char> c_sOpenCloseOpenPath{"Editor/Icon/open-close-open.png"};
inline constexpr oCTStrLiteral<char> c_sOpenCloseClosePath{"Editor/Icon/open-close-close.png"};
inline constexpr oCColor c_cOpenCloseBarOpen{0.6f, 0.6f, 0.6f, 1.f};
inline constexpr oCColor c_cOpenCloseBarClosed{0.7f, 0.7f, 0.7f, 1.f};
inline constexpr oCColor c_cOpenCloseBarFront{0.8f, 0.8f, 0.8f, 1.f};

// The content of a group: a column inset by the side bar on the left.
class oCUIOpenCloseWindowPanel : public oCUILayoutWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUIOpenCloseWindowPanel, oCUILayoutWindow, 6042)
public:
	explicit oCUIOpenCloseWindowPanel(oCUIOpenCloseWindow* owner = nullptr);
	// Lays the owner out again.
	void OnChildAdded(oCUIWindow& child) override;
	oCUIOpenCloseWindow* GetOwner() const { return m_pOwner; }

private:
	oCUIOpenCloseWindow* m_pOwner;
};

class oCUIOpenCloseWindow : public oCUIWindow
{
	oREFLECTED_VIRTUAL_CLASS(oCUIOpenCloseWindow, oCUIWindow, 5768)
public:
	static constexpr uint32_t c_uDefaultBarSize = 8;

	// The title label is of labelClass when that is a kind of oCUILabel
	// that can be built, else a plain label. Both arrows are requested.
	explicit oCUIOpenCloseWindow(oIMetaClass const* labelClass = nullptr);

	// Nothing in title-only mode. Otherwise shows or hides the panel,
	// remembers the state under the memo identifier and calls the
	// open-changed handler (the event's flag carries the state).
	void SetOpen(bool open);
	bool IsOpen() const { return m_bOpen; }
	// This group and every group below it.
	void SetOpenRec(bool open) { _SetOpenRec(*this, open); }
	static void _SetOpenRec(oCUIWindow& window, bool open);
	// The state remembered for the identifier, else defaultOpen.
	void SetOpenCloseMemoId(oCTStr<char> const& id, bool defaultOpen);
	oCTString<char> const& GetOpenCloseMemoId() const { return m_sMemoId; }
	// Turning it on opens the group first; the header cannot toggle then.
	void SetTitleOnly(bool on);
	bool IsTitleOnly() const { return m_bTitleOnly; }
	void SetHideEmptyHeader(bool on) { m_bHideEmptyHeader = on; }
	// The window's title, the label's, the panel's tooltip.
	void SetTitle(oCTStr<char> const& title) override;
	void SetTitleTextZoom(float zoom);
	void SetLeftIcon(oCTResourcePtr<oCTexture> const& texture);
	void SetLeftIcon(oCResourceRef const& reference);
	// The side bar's width and the panel's left and right margins.
	void SetMarginBarSize(uint32_t size);
	uint32_t GetMarginBarSize() const { return m_uBarSize; }
	// Closed: the colour; open: its lightness - 0.1; front line: + 0.2
	// (both held in [0, 1]).
	void SetBarColors(oCColor const& colour);
	oCColor const& GetBarOpenColor() const { return m_oBarOpen; }
	oCColor const& GetBarClosedColor() const { return m_oBarClosed; }
	oCColor const& GetBarFrontColor() const { return m_oBarFront; }
	// A row inside the header (left margin 5), made on the first call.
	oCUIWindow* GetHeaderIconWnd();
	oCUIWindow* GetHeader() const { return m_pHeader; }
	oCUILabel* GetTitleLabel() const { return m_pLabel; }
	oCUIOpenCloseWindowPanel* GetPanel() const { return m_pPanel; }
	static oCResourceRef const& GetOpenResourceRef();
	static oCResourceRef const& GetCloseResourceRef();
	// Forgets every remembered state (the shut-down hook calls it).
	static void _ClearOpenStatusMap();
	// The remembered state of the identifier; false when none is.
	static bool _FindOpenStatus(oCTStr<char> const& id, bool& open);

	// Called with this group, the event's flag the new state.
	oTEventHandler m_oOpenChangedHandler;

	// The header's minimum size plus its outer margins.
	void RecalcMinClientSize() override;
	// With hide-empty-header: the header shows only while the panel's
	// children reach more than 5 pixels high.
	void OnLayouChildren() override;
	void OnMouseEvent(oCUIEvent& event) override;
	void Draw(oCUiDrawer& drawer) override;

private:
	void _UpdateHeaderMargins();

	oCUIWindow* m_pHeader = nullptr;
	oCUIWindow* m_pHeaderIcon = nullptr;
	oCUILabel* m_pLabel = nullptr;
	oCUIOpenCloseWindowPanel* m_pPanel = nullptr;
	uint32_t m_uBarSize = c_uDefaultBarSize;
	oCTResourcePtr<oCTexture> m_pLeftIcon;
	bool m_bOpen = true;
	bool m_bHideEmptyHeader = false;
	bool m_bTitleOnly = false;
	oCTString<char> m_sMemoId;
	oCTResourcePtr<oCTexture> m_pOpenTexture;
	oCTResourcePtr<oCTexture> m_pCloseTexture;
	oCColor m_oBarOpen = c_cOpenCloseBarOpen;
	oCColor m_oBarClosed = c_cOpenCloseBarClosed;
	oCColor m_oBarFront = c_cOpenCloseBarFront;
};
