/*
 * Runs the screens that ask for difficulty, costumes and number of players, plus a small state
 * that grants a controllers request. Each menu finds its widgets by identifier on entry, binds
 * button events to its own handlers, reads keys in PreUpdate only while it has focus, and drops
 * the widget pointers on exit. The menus can chain: difficulty may push costumes, and costumes may
 * push the lobby. Each pushed menu hands its answer back through m_oResultCall, and the parent
 * takes it as its own result. Choices are written to the game scene when they are confirmed, so a
 * later screen already sees them.
 */
#include "Tarn/FrontEnd/Menus/oK7SelectionMenus.h"

#include <algorithm>

#include "ConsolesEngine/oEngagementGs.h"
#include "Engine/App/oGame.h"
#include "Game/Ui/oUIGameButton.h"
#include "Game/Ui/oUINavigable.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Resource/oResourceRef.h"
#include "Tarn/App/oK7CommonGame.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/App/oK7RootSettingGo.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Ui/oUIEvent.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIPicture.h"

oCResourceRef const c_rrK7DifficultySelectMenuUiDesc(oCTStrLiteral<char>("Ui"), oCTStrLiteral<char>("Menus/DifficultySelectMenu.level.ot"));
oCResourceRef const c_rrK7SkinSelectMenuUiDesc(oCTStrLiteral<char>("Ui"), oCTStrLiteral<char>("Menus/SkinSelectMenuUiDesc.level.ot"));
oCResourceRef const c_rrK7LobbyMenuUiDesc(oCTStrLiteral<char>("Ui"), oCTStrLiteral<char>("Menus/LobbyMenu.level.ot"));

oREGISTER_CLASS(oCK7DifficultySelectMenuGs)
void oCK7DifficultySelectMenuGs::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Tarn difficulty selection")); }
oREGISTER_CLASS(oCK7SkinSelectMenuGs)
void oCK7SkinSelectMenuGs::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Tarn costume selection")); }
oREGISTER_CLASS(oCK7LobbyMenuGs)
void oCK7LobbyMenuGs::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Tarn lobby")); }
oREGISTER_CLASS(oCK7ControllersRequestGs)
void oCK7ControllersRequestGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	// The plain white and the deactivated tint of the difficulty panels.
	oCColor const c_oK7PlainWhite(1.f, 1.f, 1.f, 1.f);
	oCColor const c_oK7Deactivated(0.f, 0.f, 0.f, 0.6f);
	// The separator bar of the selected lobby panel.
	oCColor const c_oK7SeparatorSelected(0.17f, 0.17f, 0.17f, 1.f);

	// Hiding first makes the following show start from the hidden state, even for a window that
	// was already visible. Null is accepted, so lookups can be passed in unchecked.
	void oK7FadeIn(oCUIWindow* window)
	{
		if (window == nullptr)
			return;
		window->HideRightNow();
		window->_SetVisible(true, false);
	}

	// Pressed is bound to activation and selected to hovering, then the button is enabled. A
	// widget that was not found is skipped, so a screen lacking one button still opens.
	void oK7Wire(oCUIGameButton* button, oCUIGameButton::oTCall const& pressed, oCUIGameButton::oTCall const& selected)
	{
		if (button == nullptr)
			return;
		button->m_oOnActivated = pressed;
		button->m_oOnHovered = selected;
		button->ButtonEnable();
	}

	// A template because it serves both oCUIPicture and oCUISplitPicture; a null window is
	// ignored.
	template <class T>
	void oK7SetTint(T* window, oCColor const& colour)
	{
		if (window)
			window->SetColor(colour);
	}

	void oK7Show(oCUIWindow* window, bool shown)
	{
		if (window)
			window->_SetVisible(shown, false);
	}
} // namespace

// --- difficulty ----------------------------------------------------------------------------------

void oCK7DifficultySelectMenuGs::OnEnter(oSTime const& time)
{
	m_pWindow = _CreateScreen(c_rrK7DifficultySelectMenuUiDesc);
	oCK7StateMenu::OnEnter(time);
	m_pZone = oK7FindWidget<oCUINavigableZone>(m_pWindow, "DIFFICULTIES_FRAME");
	// Highlight colours indexed by difficulty, 0 to 2: green, blue, red. _SetSelected reads them
	// with the panel's index.
	m_acColors[0] = oCColor(0.09f, 0.55f, 0.06f, 1.f);
	m_acColors[1] = oCColor(0.0f, 0.32f, 0.68f, 1.f);
	m_acColors[2] = oCColor(0.65f, 0.004f, 0.04f, 1.f);
	m_uDefault = oSK7GameDifficulty::Medium;
	// Without the forced Medium, the scene's current difficulty is preselected. No scene, or a
	// value of c_uCount or more, falls back to 0, which keeps m_uDefault a valid index into
	// m_apFrames.
	if (!m_bDefaultToMedium)
	{
		oCK7GameScene* scene = _GetScene();
		unsigned const current = scene ? unsigned(scene->GetGameDifficulty()) : 0u;
		m_uDefault = current < c_uCount ? current : 0u;
	}
	if (m_pZone == nullptr)
		return;
	oK7FadeIn(m_pZone);
	oCTVector<oCUINavigable*> const& frames = m_pZone->GetNavigables();
	// A frame's position in the zone is its difficulty: _Choose casts this same index to the
	// difficulty type, so reordering the frames in the screen changes what each one sets. Frames
	// beyond c_uCount are ignored, and missing ones leave null entries that the other methods
	// check for.
	for (unsigned i = 0; i < c_uCount && i < frames.GetLength(); ++i)
	{
		oCUINavigable* frame = frames[i];
		m_apFrames[i] = frame;
		frame->SetNavEnabled(true);
		m_apButtons[i] = oK7FindWidget<oCUIGameButton>(frame, "BUTTON");
		oK7Wire(m_apButtons[i], oCUIGameButton::oTCall(this, &oCK7DifficultySelectMenuGs::_OnButtonPressed),
			oCUIGameButton::oTCall(this, &oCK7DifficultySelectMenuGs::_OnButtonSelected));
		oCUIWindow* titleFrame = frame->FindChildByIdentifierRec(oCTStrLiteral<char>("TITLE_FRAME"));
		if (oCUILabel* title = oK7FindWidget<oCUILabel>(titleFrame, "TITLE"))
			oK7RescaleAndRecenterPanelWithLabel(*title, *titleFrame, titleFrame->FindChildByIdentifierRec(oCTStrLiteral<char>("BG")));
	}
	m_pZone->LinkNavigablesFromSettings();
	m_pZone->SetDefaultSelection(m_apFrames[m_uDefault]);
	if (m_pWindow)
	{
		m_oBottomInputs.SetUp(*m_pWindow);
		m_oTitle.SetUp(*m_pWindow, true);
	}
}

// The widget pointers are only dropped here, not deleted. Handlers and lookups treat null as
// absent.
void oCK7DifficultySelectMenuGs::OnExit(oSTime const& time)
{
	oCK7StateMenu::OnExit(time);
	m_pWindow = nullptr;
	m_pZone = nullptr;
	for (unsigned i = 0; i < c_uCount; ++i)
		m_apFrames[i] = nullptr, m_apButtons[i] = nullptr;
}

// Maps an event to the panel whose button sent it, or c_uNone. The null test keeps an event
// without a window from matching a button that was not found.
unsigned oCK7DifficultySelectMenuGs::_IndexOf(oCUIEvent const& event) const
{
	for (unsigned i = 0; i < c_uCount; ++i)
		if (m_apButtons[i] && event.m_pWindow == m_apButtons[i])
			return i;
	return c_uNone;
}

// Hovering the panel that is already highlighted does nothing, so its bounce does not restart.
// Going from panel 1 to panel 2 first calls _SetSelected(1, false, 1), which darkens the blue
// panel, then _SetSelected(2, true, 2), which turns the other red. An m_uHighlighted out of range
// means there is no panel to darken.
void oCK7DifficultySelectMenuGs::_OnButtonSelected(oCUIEvent& event)
{
	unsigned const index = _IndexOf(event);
	if (index == c_uNone || index == m_uHighlighted)
		return;
	if (m_uHighlighted < c_uCount)
		_SetSelected(m_uHighlighted, false, m_uHighlighted);
	_SetSelected(index, true, index);
	m_uHighlighted = index;
}

// frameIndex picks the panel and index picks its colour; the callers here pass the same value for
// both. A panel that was not found is skipped.
void oCK7DifficultySelectMenuGs::_SetSelected(unsigned frameIndex, bool on, unsigned index)
{
	oCUINavigable* frame = GetFrame(frameIndex);
	if (frame == nullptr)
		return;
	// The title frame's own background is not the panel's.
	oCUIWindow* titleFrame = frame->FindChildByIdentifierRec(oCTStrLiteral<char>("TITLE_FRAME"));
	oCUISplitPicture* background = nullptr;
	// Only direct children are searched, because a recursive lookup could return the background
	// inside the title frame. The first "BG" child that is a split picture wins; if there is none,
	// the tint call gets null and does nothing.
	for (oCUIWindow* child : frame->GetChildren())
		if (!background && child != titleFrame && child->GetIdentifier() == oCTStrLiteral<char>("BG"))
			background = dynamic_cast<oCUISplitPicture*>(child);
	oK7SetTint(background, on && index < c_uCount ? m_acColors[index] : c_oK7Deactivated);
	oK7SetTint(oK7FindWidget<oCUIPicture>(frame, "ICON_BG"), c_oK7Deactivated);
	oK7SetTint(oK7FindWidget<oCUISplitPicture>(frame, "BG_DESC"), on ? c_oK7PlainWhite : c_oK7Deactivated);
	// The title's label is "TITLE"; "LABEL" is the description.
	if (oCUILabel* label = oK7FindWidget<oCUILabel>(frame, "LABEL"))
		label->SetTextColor(on ? oK7Colors::Black : c_oK7PlainWhite);
	if (on)
		frame->PlayAnimation(oCTStrLiteral<char>("Bouncy"), false);
}

void oCK7DifficultySelectMenuGs::_OnButtonPressed(oCUIEvent& event)
{
	unsigned const index = _IndexOf(event);
	if (index != c_uNone)
		_Choose(index);
}

// Confirms a difficulty, then takes one of three ways: push the costume screen, close at once, or
// play the confirmation and close later from PreUpdate. A pushed or pending child, or a closing
// already under way, blocks a second choice.
void oCK7DifficultySelectMenuGs::_Choose(unsigned difficulty)
{
	if (GetChildState() || GetPendingChildState() || m_bClosing || difficulty >= c_uCount)
		return;
	// Written before the costume screen opens, so cancelling there comes back to this menu with
	// the new difficulty already set in the scene.
	if (oCK7GameScene* scene = _GetScene())
		scene->SetGameDifficulty(oSK7GameDifficulty::EType(difficulty));
	if (m_bCostumeSelectionNext)
	{
		oCK7SkinSelectMenuGs* skins = oNew<oCK7SkinSelectMenuGs>();
		skins->m_oResultCall = oTResultCall(this, &oCK7DifficultySelectMenuGs::_OnNextResult);
		// Both flags are handed on, and the costume screen hands them to the lobby in turn, so the
		// whole chain behaves alike.
		skins->m_bCallResultImmediately = m_bCallResultImmediately;
		skins->m_bUseInGameBackground = m_bUseInGameBackground;
		AskPushChildState(*skins);
	}
	else if (!m_bConfirmWithAnimation)
	{
		SetResult(true);
		AskPopThisStateRec();
	}
	else
	{
		// The chosen panel scales up while the others fade out over c_fConfirmFade. The menu stays
		// on the stack until PreUpdate has counted c_fConfirmDelay down, otherwise the animation
		// would be cut off.
		for (unsigned i = 0; i < c_uCount; ++i)
			if (oCUINavigable* frame = m_apFrames[i])
			{
				if (i == difficulty)
					frame->PlayAnimation(oCTStrLiteral<char>("ScaleUp"), false);
				else
				{
					frame->SetFadeTime(c_fConfirmFade);
					frame->_SetVisible(false, false);
				}
			}
		m_bClosing = true;
		m_fClosingDelay = c_fConfirmDelay;
	}
}

// Takes the costume screen's answer as this menu's own. OnChildPoped then reads it to decide
// between closing and showing this screen again.
void oCK7DifficultySelectMenuGs::_OnNextResult(bool result) { SetResult(result); }

void oCK7DifficultySelectMenuGs::PreUpdate(oSTime const& time)
{
	if (!HasFocus(true) || AskedForPop())
		return;
	// While the confirmation plays no input is read, not even Cancel. The delay is clamped at
	// zero, and once the pop is asked the test above returns early, so the result is set only once
	// here.
	if (m_bClosing)
	{
		m_fClosingDelay = std::max(m_fClosingDelay - time.m_fDelta, 0.f);
		if (m_fClosingDelay <= 0.f)
		{
			SetResult(true);
			AskPopThisStateRec();
		}
		return;
	}
	oCK7Game* game = _GetK7Game();
	// With a game and a zone, choices arrive as button events from the navigation. If either is
	// missing there is no panel to press, so Validate picks the default difficulty directly.
	if (game && m_pZone)
		oK7UpdateMenuNavigation(*game, *m_pZone, 3, true);
	else if (_Struck(oCK7Game::ValidateKey))
		_Choose(m_uDefault);
	// Cancel sets no result here, whereas the costume screen and the lobby set false before they
	// close.
	if (_Struck(oCK7Game::CancelKey))
		AskPopThisState();
}

// The screen is hidden, not destroyed, while the next menu is on top, so OnChildPoped can simply
// show it again.
void oCK7DifficultySelectMenuGs::OnChildPushed(oSTime const& time)
{
	oCK7StateMenu::OnChildPushed(time);
	oK7Show(m_pWindow, false);
}

void oCK7DifficultySelectMenuGs::OnChildPoped(oSTime const& time)
{
	// A true result, passed on by _OnNextResult, means the rest of the chain was completed and
	// this menu closes too. Otherwise the player came back and may choose again.
	oCK7StateMenu::OnChildPoped(time);
	if (GetResult())
		AskPopThisStateRec();
	else
		oK7Show(m_pWindow, true);
}

// --- costumes ------------------------------------------------------------------------------------

oCTString<char> oCK7SkinSelectMenuGs::GetSkinName(oSK7PlayerCostume::EType costume) const
{
	// Costume names sit two text ids apart: costume 0 uses c_uSkinNameText and costume 3 uses
	// c_uSkinNameText + 6. Without a game the name is empty.
	oCK7Game* game = _GetK7Game();
	return game ? oCTString<char>(game->GetCommonLocalText(c_uSkinNameText + 2u * unsigned(costume))) : oCTString<char>();
}

void oCK7SkinSelectMenuGs::OnEnter(oSTime const& time)
{
	m_pWindow = _CreateScreen(c_rrK7SkinSelectMenuUiDesc);
	oCK7StateMenu::OnEnter(time);
	m_pZone = oK7FindWidget<oCUINavigableZone>(m_pWindow, "SKINS_FRAME");
	// The records are reset even when the zone is missing, because PreUpdate and _Validate index
	// them regardless. Record 0 is the first hero, record 1 the second.
	for (unsigned i = 0; i < c_uRecords; ++i)
	{
		m_aoRecords[i] = oSK7SkinButton();
		m_aoRecords[i].m_bFirstHero = i == 0;
	}
	if (m_pZone)
	{
		oK7FadeIn(m_pZone);
		oCUINavigable* first = nullptr;
		for (oCUINavigable* frame : m_pZone->GetNavigables())
		{
			frame->SetNavEnabled(true);
			// The record is chosen by identifier, not by position in the zone. Any frame other
			// than "SKIN_0_FRAME" fills record 1, so a third frame would overwrite the second
			// hero's widgets.
			unsigned const index = frame->GetIdentifier() == oCTStrLiteral<char>("SKIN_0_FRAME") ? 0u : 1u;
			oSK7SkinButton& record = m_aoRecords[index];
			record.m_bFirstHero = index == 0;
			record.m_iCostume = 0;
			record.m_pFrame = frame;
			record.m_pMainButton = oK7FindWidget<oCUIGameButton>(frame, "MAIN_BUTTON");
			record.m_pUpButton = oK7FindWidget<oCUIGameButton>(frame, "UP_BUTTON");
			record.m_pDownButton = oK7FindWidget<oCUIGameButton>(frame, "DOWN_BUTTON");
			record.m_pUpArrow = oK7FindWidget<oCUIPicture>(frame, "UP_ARROW");
			record.m_pDownArrow = oK7FindWidget<oCUIPicture>(frame, "DOWN_ARROW");
			record.m_pPreview = oK7FindWidget<oCUIPicture>(frame, "PREVIOUS");
			record.m_pBackground = oK7FindWidget<oCUISplitPicture>(frame, "BG");
			record.m_pTitleFrame = frame->FindChildByIdentifierRec(oCTStrLiteral<char>("TITLE_FRAME"));
			record.m_pTitle = oK7FindWidget<oCUILabel>(frame, "TITLE");
			record.m_pTitleBackground = frame->FindChildByIdentifierRec(oCTStrLiteral<char>("TITLE_BG"));
			oK7Wire(record.m_pMainButton, oCUIGameButton::oTCall(this, &oCK7SkinSelectMenuGs::_OnButtonPressed),
				oCUIGameButton::oTCall(this, &oCK7SkinSelectMenuGs::_OnButtonSelected));
			if (record.m_pTitle)
			{
				record.m_pTitle->SetTitle(GetSkinName(oSK7PlayerCostume::Default));
				if (record.m_pTitleFrame)
					oK7RescaleAndRecenterPanelWithLabel(*record.m_pTitle, *record.m_pTitleFrame, record.m_pTitleBackground);
			}
			// The arrows are bound only when both were found. They are not navigables of the
			// zone's list: the mouse uses them directly, and the Up and Down keys reach them
			// through PreUpdate.
			if (record.m_pUpButton && record.m_pDownButton)
				for (oCUIGameButton* arrow : {record.m_pUpButton, record.m_pDownButton})
				{
					arrow->m_oOnActivated = oCUIGameButton::oTCall(this, &oCK7SkinSelectMenuGs::_OnArrowPressed);
					arrow->m_oOnMouseEnter = oCUIGameButton::oTCall(this, &oCK7SkinSelectMenuGs::_OnArrowSelected);
					arrow->m_oOnStandard = oCUIGameButton::oTCall(this, &oCK7SkinSelectMenuGs::_OnArrowStandard);
				}
			if (index == 0)
				first = frame;
		}
		// The heroes are linked side by side, which leaves Up and Down free to change the costume
		// of the highlighted one.
		m_pZone->LinkNavigablesAsHorizontalList();
		m_pZone->SetDefaultSelection(first);
	}
	if (m_pWindow)
	{
		m_oBottomInputs.SetUp(*m_pWindow);
		m_oTitle.SetUp(*m_pWindow, true);
	}
	// When m_bKeepCostumes is set, the progression is not read and the records stay at costume 0
	// as filled above. In GetCostume, false stands for the first hero and true for the second, as
	// in _Validate.
	if (!m_bKeepCostumes)
		if (oCK7GameScene* scene = _GetScene())
		{
			_ApplySkin(m_aoRecords[0], scene->GetProgression().GetCostume(false));
			_ApplySkin(m_aoRecords[1], scene->GetProgression().GetCostume(true));
		}
}

void oCK7SkinSelectMenuGs::OnExit(oSTime const& time)
{
	m_pWindow = nullptr;
	m_pZone = nullptr;
	// The widget pointers are cleared, but the hero flag and the picked costume outlive the exit.
	for (oSK7SkinButton& record : m_aoRecords)
	{
		bool const first = record.m_bFirstHero;
		int const costume = record.m_iCostume;
		record = oSK7SkinButton();
		record.m_bFirstHero = first;
		record.m_iCostume = costume;
	}
	oCK7StateMenu::OnExit(time);
}

// Sets the record's costume and refreshes its preview and title. Without a root nothing changes,
// not even m_iCostume. If the costume has no description the preview keeps its old texture, while
// the title is still updated.
void oCK7SkinSelectMenuGs::_ApplySkin(oSK7SkinButton& record, int costume)
{
	oCK7RootGs* root = _FindRoot();
	if (root == nullptr)
		return;
	record.m_iCostume = costume;
	oCK7RootSettingGo const* settings = root->GetRootSettingsGo();
	oCK7SkinItemDesc const* skin = settings ? settings->GetSkinItemDesc(unsigned(costume)) : nullptr;
	if (record.m_pPreview)
	{
		// In a costume's pictures, 0 is the first hero's preview and 1 the second's; the lobby
		// uses 2 to 5.
		if (skin)
			record.m_pPreview->SetTexture(skin->m_arPictures[record.m_bFirstHero ? 0 : 1].m_pResource);
		oK7FadeIn(record.m_pPreview);
	}
	if (record.m_pTitle)
	{
		record.m_pTitle->SetTitle(GetSkinName(oSK7PlayerCostume::EType(costume)));
		if (record.m_pTitleFrame)
			oK7RescaleAndRecenterPanelWithLabel(*record.m_pTitle, *record.m_pTitleFrame, record.m_pTitleBackground);
	}
}

// Steps through the costumes and wraps at both ends. If Count were 5, last would be 4: forward
// from 4 gives 0 and backward from 0 gives 4. The comparisons also bring an out-of-range costume
// back into range.
void oCK7SkinSelectMenuGs::_UpdateSkin(oSK7SkinButton& record, bool forward)
{
	if (_FindRoot() == nullptr)
		return;
	int const last = int(oSK7PlayerCostume::Count) - 1;
	int const next = forward ? (record.m_iCostume >= last ? 0 : record.m_iCostume + 1) : (record.m_iCostume <= 0 ? last : record.m_iCostume - 1);
	_ApplySkin(record, next);
}

// Packs hero and direction into one number: 0 and 1 are the first hero's up and down, 2 and 3 the
// second's. Callers unpack it with id / 2 and id % 2, so they must test for ~0u, meaning no arrow,
// first.
unsigned oCK7SkinSelectMenuGs::_ArrowId(oCUIEvent const& event) const
{
	for (unsigned i = 0; i < c_uRecords; ++i)
	{
		if (m_aoRecords[i].m_pUpButton && event.m_pWindow == m_aoRecords[i].m_pUpButton)
			return 2 * i;
		if (m_aoRecords[i].m_pDownButton && event.m_pWindow == m_aoRecords[i].m_pDownButton)
			return 2 * i + 1;
	}
	return ~0u;
}

void oCK7SkinSelectMenuGs::_OnArrowPressed(oCUIEvent& event)
{
	unsigned const id = _ArrowId(event);
	if (id == ~0u)
		return;
	oSK7SkinButton& record = m_aoRecords[id / 2];
	// Up moves forward through the costumes, down moves backward.
	bool const up = id % 2 == 0;
	_UpdateSkin(record, up);
	if (oCUIGameButton* arrow = up ? record.m_pUpButton : record.m_pDownButton)
		arrow->PlayAnimation(oCTStrLiteral<char>("Bouncy"), false);
}

void oCK7SkinSelectMenuGs::_OnArrowSelected(oCUIEvent& event)
{
	unsigned const id = _ArrowId(event);
	if (id == ~0u)
		return;
	oSK7SkinButton const& record = m_aoRecords[id / 2];
	if (oCUIPicture* arrow = id % 2 == 0 ? record.m_pUpArrow : record.m_pDownArrow)
		arrow->PlayAnimation(oCTStrLiteral<char>("SkinArrowHover"), false);
}

void oCK7SkinSelectMenuGs::_OnArrowStandard(oCUIEvent& event)
{
	unsigned const id = _ArrowId(event);
	if (id == ~0u)
		return;
	oSK7SkinButton const& record = m_aoRecords[id / 2];
	if (oCUIPicture* arrow = id % 2 == 0 ? record.m_pUpArrow : record.m_pDownArrow)
		arrow->PlayAnimation(oCTStrLiteral<char>("SkinArrowStandard"), false);
}

void oCK7SkinSelectMenuGs::_OnButtonSelected(oCUIEvent& event)
{
	unsigned selected = c_uRecords;
	for (unsigned i = 0; i < c_uRecords; ++i)
		if (m_aoRecords[i].m_pMainButton && event.m_pWindow == m_aoRecords[i].m_pMainButton)
			selected = i;
	// Repeated events for the same hero are ignored, except the very first one: m_uHighlighted may
	// already equal it although no tint has been applied yet.
	if (selected == c_uRecords || (selected == m_uHighlighted && m_bFirstHighlightDone))
		return;
	m_bFirstHighlightDone = true;
	for (unsigned i = 0; i < c_uRecords; ++i)
	{
		oSK7SkinButton& record = m_aoRecords[i];
		oCColor const& tint = i == selected ? oK7Colors::White : oK7Colors::BlackT60;
		oK7SetTint(record.m_pBackground, tint);
		oK7SetTint(record.m_pUpArrow, tint);
		oK7SetTint(record.m_pDownArrow, tint);
	}
	if (oCUINavigable* frame = m_aoRecords[selected].m_pFrame)
		frame->PlayAnimation(oCTStrLiteral<char>("Bouncy"), false);
	m_uHighlighted = selected;
}

void oCK7SkinSelectMenuGs::_OnNextResult(bool result) { SetResult(result); }

// Commits both heroes' costumes to the progression, then opens the lobby or closes with true.
// Until this point browsing changes only the records, so Cancel leaves the progression as it was.
// The child test prevents a second lobby from being pushed.
void oCK7SkinSelectMenuGs::_Validate()
{
	if (GetChildState() || GetPendingChildState())
		return;
	if (oCK7GameScene* scene = _FindRoot() ? _GetScene() : nullptr)
	{
		scene->GrabProgression().SetCostume(false, oSK7PlayerCostume::EType(m_aoRecords[0].m_iCostume));
		scene->GrabProgression().SetCostume(true, oSK7PlayerCostume::EType(m_aoRecords[1].m_iCostume));
	}
	if (m_bLobbyNext)
	{
		oCK7LobbyMenuGs* lobby = oNew<oCK7LobbyMenuGs>();
		lobby->m_oResultCall = oTResultCall(this, &oCK7SkinSelectMenuGs::_OnNextResult);
		lobby->m_bCallResultImmediately = m_bCallResultImmediately;
		lobby->m_bUseInGameBackground = m_bUseInGameBackground;
		AskPushChildState(*lobby);
	}
	else
	{
		SetResult(true);
		AskPopThisStateRec();
	}
}

void oCK7SkinSelectMenuGs::PreUpdate(oSTime const&)
{
	if (!HasFocus(true) || AskedForPop())
		return;
	if (_Struck(oCK7Game::CancelKey))
	{
		SetResult(false);
		AskPopThisStateRec();
		return;
	}
	// Validate takes precedence over the arrows in the same frame, so the costumes stored are the
	// ones shown.
	if (_Struck(oCK7Game::ValidateKey))
		_Validate();
	else
		for (bool up : {true, false})
			if (_Struck(up ? oCK7Game::UpKey : oCK7Game::DownKey))
			{
				// With no hero highlighted yet, the keys act on the first one. The change goes
				// through the arrow button when there is one; otherwise the costume is stepped
				// directly.
				oSK7SkinButton& record = m_aoRecords[m_uHighlighted < c_uRecords ? m_uHighlighted : 0];
				if (oCUIGameButton* arrow = up ? record.m_pUpButton : record.m_pDownButton)
					arrow->ManualPress();
				else
					_UpdateSkin(record, up);
			}
	if (oCK7Game* game = _GetK7Game(); game && m_pZone)
		oK7UpdateMenuNavigation(*game, *m_pZone, 3, false);
}

// --- lobby ---------------------------------------------------------------------------------------

void oCK7LobbyMenuGs::OnEnter(oSTime const& time)
{
	m_pWindow = _CreateScreen(c_rrK7LobbyMenuUiDesc);
	oCK7StateMenu::OnEnter(time);
	m_pZone = oK7FindWidget<oCUINavigableZone>(m_pWindow, "MODES_FRAME");
	if (m_pZone)
	{
		oK7FadeIn(m_pZone);
		oCK7RootGs* root = _FindRoot();
		oCK7RootSettingGo const* settings = root ? root->GetRootSettingsGo() : nullptr;
		oCK7GameScene* scene = root ? &root->GrabK7Scene() : nullptr;
		oCUINavigable* solo = nullptr;
		unsigned slot = 0;
		for (oCUINavigable* frame : m_pZone->GetNavigables())
		{
			oSMode mode;
			mode.m_pFrame = frame;
			mode.m_pButton = oK7FindWidget<oCUIGameButton>(frame, "BUTTON");
			mode.m_pBrannic = oK7FindWidget<oCUIPicture>(frame, "BRANNIC");
			mode.m_pGorvald = oK7FindWidget<oCUIPicture>(frame, "GORVALD");
			frame->SetNavEnabled(true);
			oK7Wire(mode.m_pButton, oCUIGameButton::oTCall(this, &oCK7LobbyMenuGs::_OnButtonPressed),
				oCUIGameButton::oTCall(this, &oCK7LobbyMenuGs::_OnButtonSelected));
			// The player count comes from the frame's identifier: 1 for "MODE_0_FRAME", 2 for
			// "MODE_1_FRAME". Any other frame keeps its default count, and _OnButtonPressed
			// ignores a count of 0.
			bool const isSolo = frame->GetIdentifier() == oCTStrLiteral<char>("MODE_0_FRAME");
			if (isSolo)
				mode.m_uCount = 1, solo = frame;
			else if (frame->GetIdentifier() == oCTStrLiteral<char>("MODE_1_FRAME"))
				mode.m_uCount = 2;
			oCUIWindow* titleFrame = frame->FindChildByIdentifierRec(oCTStrLiteral<char>("TITLE_FRAME"));
			if (oCUILabel* title = oK7FindWidget<oCUILabel>(titleFrame, "TITLE"))
			{
				oK7RescaleAndRecenterPanelWithLabel(*title, *titleFrame, nullptr);
				// The title frame has just been resized to its label, so its other children are
				// stretched to the new width. The title itself is left alone.
				for (oCUIWindow* child : titleFrame->GetChildren())
					if (child != title)
						child->SetWidth(titleFrame->GetWidth());
			}
			if (settings && mode.m_pBrannic && mode.m_pGorvald && scene)
			{
				oCK7SkinItemDesc const* first = settings->GetSkinItemDesc(unsigned(scene->GetProgression().GetCostume(false)));
				oCK7SkinItemDesc const* second = settings->GetSkinItemDesc(unsigned(scene->GetProgression().GetCostume(true)));
				// Pictures 2 and 3 are the solo ones, 4 and 5 the two-player ones.
				if (first)
					mode.m_pBrannic->SetTexture(first->m_arPictures[isSolo ? 2 : 4].m_pResource);
				if (second)
					mode.m_pGorvald->SetTexture(second->m_arPictures[isSolo ? 3 : 5].m_pResource);
			}
			// Frames beyond c_uModes are still wired but not recorded, so their events match no
			// mode.
			if (slot < c_uModes)
				m_aoModes[slot++] = mode;
		}
		m_pZone->LinkNavigablesFromSettings();
		m_pZone->SetDefaultSelection(solo);
	}
	if (m_pWindow)
	{
		m_oBottomInputs.SetUp(*m_pWindow);
		m_oTitle.SetUp(*m_pWindow, true);
	}
}

void oCK7LobbyMenuGs::OnExit(oSTime const& time)
{
	m_pWindow = nullptr;
	m_pZone = nullptr;
	for (oSMode& mode : m_aoModes)
		mode = oSMode();
	oCK7StateMenu::OnExit(time);
}

// Stores the count only if it is accepted; with no scene it always is. A non-zero m_uPlayersCount
// is what makes PreUpdate finish the lobby. After a refusal the lobby stays open, and a
// controllers request may still supply the count in OnChildPoping.
bool oCK7LobbyMenuGs::ValidatePlayersCount(unsigned count)
{
	oCK7GameScene* scene = _GetScene();
	bool const accepted = scene == nullptr || oK7TrySetPlayersCount(*scene, count);
	if (accepted)
		m_uPlayersCount = count;
	return accepted;
}

void oCK7LobbyMenuGs::_OnButtonPressed(oCUIEvent& event)
{
	// A count already stored means the choice is made and only the result is pending, so further
	// presses are ignored.
	if (m_uPlayersCount != 0)
		return;
	for (oSMode const& mode : m_aoModes)
		if (mode.m_pButton && event.m_pWindow == mode.m_pButton && mode.m_uCount != 0)
		{
			ValidatePlayersCount(mode.m_uCount);
			return;
		}
}

// Repaints every recorded panel on each event instead of tracking the previous one. Exactly one
// label set, black or white, is shown per panel, so the two must be switched together.
void oCK7LobbyMenuGs::_OnButtonSelected(oCUIEvent& event)
{
	for (oSMode const& mode : m_aoModes)
	{
		if (mode.m_pFrame == nullptr)
			continue;
		bool const selected = mode.m_pButton && event.m_pWindow == mode.m_pButton;
		oK7SetTint(oK7FindWidget<oCUISplitPicture>(mode.m_pFrame, "BG"), selected ? oK7Colors::White : oK7Colors::BlackT60);
		oK7Show(mode.m_pFrame->FindChildByIdentifierRec(oCTStrLiteral<char>("SELECTOR")), selected);
		oK7Show(mode.m_pFrame->FindChildByIdentifierRec(oCTStrLiteral<char>("LABELS_BLACK")), selected);
		oK7Show(mode.m_pFrame->FindChildByIdentifierRec(oCTStrLiteral<char>("LABELS_WHITE")), !selected);
		oK7SetTint(oK7FindWidget<oCUIPicture>(mode.m_pFrame, "SEPARATOR_BAR"), selected ? c_oK7SeparatorSelected : oK7Colors::White);
		if (selected)
			mode.m_pFrame->PlayAnimation(oCTStrLiteral<char>("Bouncy"), false);
	}
}

void oCK7LobbyMenuGs::PreUpdate(oSTime const&)
{
	if (!HasFocus(true) || AskedForPop())
		return;
	oCK7Game* game = _GetK7Game();
	// Without a game or a zone no mode can be pressed, so Validate falls back to one player.
	if (game && m_pZone)
		oK7UpdateMenuNavigation(*game, *m_pZone, 3, true);
	else if (m_uPlayersCount == 0 && _Struck(oCK7Game::ValidateKey))
		ValidatePlayersCount(1);
	// Tested after the navigation and before the stored count, so Cancel wins over a mode pressed
	// in the same frame.
	if (_Struck(oCK7Game::CancelKey))
	{
		SetResult(false);
		AskPopThisStateRec();
		return;
	}
	if (m_uPlayersCount == 0)
		return;
	// The scene's mode is switched from here only when a main menu is somewhere on the state
	// stack. A count of 2 turns two-player mode on, and a count of 1 turns it off.
	if (oIGame* any = GetGame(); any && any->GetStateStack().FindTopMostOfKind(*oCTRegisterClass<oCK7MainMenuGs>::MetaClass()))
		if (oCK7GameScene* scene = _GetScene())
			scene->Set2PlayersMode(m_uPlayersCount == 2);
	// The owner pops the lobby later: it takes no more input meanwhile.
	if (m_bCallResultImmediately && m_pZone)
		m_pZone->SetEnabled(false);
	SetResult(true);
}

// The granted count is read while the request is still the child state. Zero means nothing was
// granted and leaves the lobby's count alone; otherwise PreUpdate finishes once the lobby has
// focus again.
void oCK7LobbyMenuGs::OnChildPoping(oSTime const& time)
{
	oCK7StateMenu::OnChildPoping(time);
	if (oCK7ControllersRequestGs* request = dynamic_cast<oCK7ControllersRequestGs*>(GetChildState()))
		if (request->GetGranted() != 0)
			m_uPlayersCount = request->GetGranted();
}

// --- controllers request -------------------------------------------------------------------------

void oCK7ControllersRequestGs::PreUpdate(oSTime const&)
{
	if (!HasFocus(true) || AskedForPop())
		return;
	// On its first focused frame the state grants exactly the count asked for and closes, so it
	// shows no screen of its own from here.
	m_uGranted = m_uRequested;
	AskPopThisStateRec();
}

void oCK7ControllersRequestGs::OnChildPoping(oSTime const& time)
{
	oIGameState::OnChildPoping(time);
	// The closing of an engagement state grants the request whatever its outcome, since none is
	// examined. Other children have no effect. As the pop is asked here, PreUpdate does not run
	// its grant again.
	if (dynamic_cast<oCEngagementGs*>(GetChildState()))
	{
		m_uGranted = m_uRequested;
		AskPopThisStateRec();
	}
}
