#pragma once
// The recurring pieces of a menu screen, set up on a built screen by the
// state that shows it and holding plain pointers into its window tree until
// that state exits (none owns a window):
// - oCK7MenuTitle: the title frame ("TITLE_FRAME" with "LABEL", "BG" and
//   "BG_SHADOW") grown or shrunk with its text, the label one twentieth of
//   the parent's width from the left, faded in on demand;
// - oCK7BottomNavigateInputs: the back and select prompts ("BACK_INPUT",
//   "SELECT_INPUT", each with its "INPUT" display, the select one with its
//   "LABEL"), the select text ending at its prompt's right edge whatever its
//   length, its icon kept at the designed distance left of it;
// - oCK7CategoriesNavigateInputs: the two category arrows ("LEFT_INPUT",
//   "RIGHT_INPUT"), white where the zone can move, grey where not.
//
//     m_oTitle.SetUp(*window, true);
//     m_oBottom.SetUp(*window);
//     m_oCategories.SetUp(*zone, *window);
//
// A widget the screen lacks is skipped, and so is every step that needs it.
// Main thread only.

#include <cstddef>

#include "Reflection/oRegisterClass.h"
#include "Ui/oUIWindow.h"

class oCUIGameInputDisplay;
class oCUILabel;
class oC2dWindowDescWindow;
class oCUINavigableZone;
class oCUIScrollPanel;
class oCUISplitPicture;

class oCK7MenuTitle
{
public:
	// The fade time of the title frame.
	static constexpr float c_fFadeTime = 0.3f;

	void SetUp(oCUIWindow& window, bool fadeIn);

	oCUIWindow* m_pFrame = nullptr;
	oCUILabel* m_pLabel = nullptr;
	oCUISplitPicture* m_pBackground = nullptr;
	oCUISplitPicture* m_pShadow = nullptr;
};

class oCK7BottomNavigateInputs
{
public:
	void SetUp(oCUIWindow& window);
	// With the prompt's fade; nothing without it.
	void SetSelectBtnVisible(bool visible);
	// The select label ends at its prompt's right edge, the icon at the
	// recorded offset left of it.
	void _ReplaceSelectInput();

	oCUIWindow* m_pBack = nullptr;
	oCUIWindow* m_pSelect = nullptr;
	oCUIGameInputDisplay* m_pBackInput = nullptr;
	oCUIGameInputDisplay* m_pSelectInput = nullptr;
	oCUILabel* m_pSelectLabel = nullptr;
	// The select label's x minus its input display's, as the screen lays them out.
	int m_iLabelToInputOffset = 0;
};

class oCK7CategoriesNavigateInputs
{
public:
	// The arrows, then their colours from the zone.
	void SetUp(oCUINavigableZone& zone, oCUIWindow& window);
	// left picks the left arrow, else the right one: white when can, else grey.
	void SetCanNavigate(bool left, bool can);

	oCUIGameInputDisplay* m_pLeft = nullptr;
	oCUIGameInputDisplay* m_pRight = nullptr;
};

// The descendant of that identifier and class (or a subclass); null when
// absent or without a window to search.
template <class T>
T* oK7FindWidgetById(oCUIWindow* window, oCTStr<char> const& identifier)
{
	oIMetaClass const* meta = oCTRegisterClass<T>::MetaClass();
	return window && meta ? static_cast<T*>(window->FindChildByIdentifierAndTypeRec(identifier, *meta)) : nullptr;
}
template <class T, size_t N>
T* oK7FindWidget(oCUIWindow* window, char const (&identifier)[N])
{
	return oK7FindWidgetById<T>(window, oCTStrLiteral<char>(identifier));
}

// Once a screen's panels are built and named: the first one focused, the
// zone's links made from the panels' neighbour names, no default selection,
// and a scrolling screen sized to its content with the first panel in view.
void oK7FinishPanelList(oC2dWindowDescWindow* window, oCTStr<char> const& firstId, oCUINavigableZone& zone, oCUIScrollPanel* scroll,
	oCTVector<oCUIWindow*> const& panels);
// The index of window among windows; ~0u when it is not there.
unsigned oK7IndexOfWindow(oCTVector<oCUIWindow*> const& windows, oCUIWindow const* window);
