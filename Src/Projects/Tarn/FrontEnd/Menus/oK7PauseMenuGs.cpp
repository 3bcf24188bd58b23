/*
 * Runs the pause menu in two forms, picked on entry by m_bInputControlCinematic: the full one over
 * play, and a short one over a cinematic that also pauses the master audio bus. Entering finds the
 * entries by identifier, wires their buttons, offers or withdraws them and fits them to the widest
 * label. Handlers push child screens or questions, whose results return through callbacks or
 * OnChildPoping, and PreUpdate applies a requested player count. OnExit gives the keys, the sound
 * and the HUD effect back and drops the widget pointers.
 */
#include "Tarn/FrontEnd/Menus/oK7PauseMenuGs.h"

#include <algorithm>

#include "AudioFMod/oFModModule.h"
#include "AudioRuntime/oAudioEvents.h"
#include "Engine/App/oGame.h"
#include "Engine/Objects/o2dWindowDescGo.h"
#include "Game/Ui/oUIGameButton.h"
#include "Game/Ui/oUINavigable.h"
#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Tarn/App/oK7CommonGame.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7GameOptionsMenuGs.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/App/oK7RootSettingGo.h"
#include "Tarn/Cinematics/oK7InputControlCineBloc.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/Menus/oK7ModalSystemMessageGs.h"
#include "Tarn/FrontEnd/Menus/oK7SelectionMenus.h"
#include "Tarn/FrontEnd/oK7BasicHud.h"
#include "Tarn/FrontEnd/oK7PlayerProgression.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/oK7WorldObjects.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIPicture.h"
#include "Ui/oUIWindow.h"

oCResourceRef const c_rrK7PauseMenuUiDesc(oCTStrLiteral<char>("Ui"), oCTStrLiteral<char>("Menus/PauseMenuUiDesc.level.ot"));

oREGISTER_CLASS(oCK7PauseMenuGs)
void oCK7PauseMenuGs::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Tarn pause menu")); }

namespace
{
	// The common texts of the questions.
	constexpr unsigned c_uK7PauseAskQuitTitle = 4;
	constexpr unsigned c_uK7PauseAskQuitDesc = 5;
	constexpr unsigned c_uK7PauseAskConfirmationTitle = 8;
	constexpr unsigned c_uK7PauseAskConfirmationDesc = 9;
	constexpr unsigned c_uK7PauseAskExitCampTitle = 10;
	constexpr unsigned c_uK7PauseAskExitCampDesc = 11;

	// Indexed by EEntry, here and in _FindEntries, so the order must follow the enum's.
	char const* const c_aszK7PauseEntryIds[oCK7PauseMenuGs::EntryCount] = {"BT_RESUME", "BT_SOLO", "BT_COOP", "BT_OPTIONS",
		"BT_DIFFICULTY", "BT_EXIT", "BT_ABORT", "BT_SKINS", "BT_SKIP", "BT_QUIT"};

	// Just the listed entries are looked up and wired. SkipEntry is left out, so its pointers stay
	// null in the standard form.
	constexpr oCK7PauseMenuGs::EEntry c_aeK7StandardEntries[] = {oCK7PauseMenuGs::ResumeEntry, oCK7PauseMenuGs::SoloEntry,
		oCK7PauseMenuGs::CoopEntry, oCK7PauseMenuGs::OptionsEntry, oCK7PauseMenuGs::DifficultyEntry, oCK7PauseMenuGs::ExitEntry,
		oCK7PauseMenuGs::AbortEntry, oCK7PauseMenuGs::SkinsEntry, oCK7PauseMenuGs::QuitEntry};
	// QuitEntry is listed so that the cinematic form can find it and withdraw it.
	constexpr oCK7PauseMenuGs::EEntry c_aeK7KinematicEntries[] = {
		oCK7PauseMenuGs::ResumeEntry, oCK7PauseMenuGs::SkipEntry, oCK7PauseMenuGs::QuitEntry};

	// Shown or hidden, with the window's fade or at once.
	void oK7PauseShow(oCUIWindow* window, bool shown, bool fade)
	{
		// Null is accepted so that callers can pass the result of a widget lookup straight in.
		if (window == nullptr)
			return;
		if (fade)
			window->_SetVisible(shown, false);
		else if (shown)
			window->_SetVisible(true, true);
		else
			window->HideRightNow();
	}

	// Keeps navigation, visibility and the button's own state in step, so that an entry out of
	// reach of the pad cannot be pressed either. IsOffered reads the first two back.
	void oK7PauseOffer(oCUINavigable* navigable, oCUIGameButton* button, bool on, bool fade)
	{
		if (navigable)
			navigable->SetNavEnabled(on);
		oK7PauseShow(navigable, on, fade);
		if (button)
			on ? button->ButtonEnable() : button->ButtonDisable();
	}

	void oK7PauseColour(oCUIWindow* navigable, oCColor const& colour)
	{
		if (oCUILabel* label = oK7FindWidget<oCUILabel>(navigable, "LABEL"))
			label->SetTextColor(colour);
	}

	// The label's fitted width: its unwrapped text or its stored minimum,
	// the larger, and its horizontal margins.
	int32_t oK7PauseFittedWidth(oCUILabel& label)
	{
		// At the label's present zoom: the screen's layout scaled the text.
		label.RecalcMinClientSize();
		oCUIMargin const& margin = label.GetClientMargin();
		// With an unwrapped text of 120, a stored minimum of 100 and margins of 8 on each side,
		// the result is 120 + 8 + 8 = 136.
		return std::max(label.GetMinInternalClientSize().m_iX, label.GetMinClientSize().m_iX) + margin.m_iLeft + margin.m_iRight;
	}

	// One entry w wide, margins cleared, its "BG" around its label and centred.
	void oK7PauseFitEntry(oCUIWindow& entry, int32_t width)
	{
		// With no margin left, a child placed at 0 and given the full width spans the entry from
		// edge to edge.
		entry.SetClientMargin(oCUIMargin());
		entry.SetWidth(width);
		oCUILabel* label = oK7FindWidget<oCUILabel>(&entry, "LABEL");
		if (label == nullptr)
			return;
		// Kept for the background below, which wraps the text itself, while the label is widened
		// to the whole entry.
		int32_t const fitted = oK7PauseFittedWidth(*label);
		label->SetWidth(width);
		label->SetPosition(0, label->GetPosition().m_iY);
		// The bar drawn by the button stays inside the panel.
		if (oCUIGameButton* button = oK7FindWidget<oCUIGameButton>(&entry, "BUTTON"))
		{
			button->SetWidth(width);
			button->SetPosition(0, button->GetPosition().m_iY);
		}
		if (oCUIWindow* background = entry.FindChildByIdentifierRec(oCTStrLiteral<char>("BG")))
		{
			oCUIMargin const& border = background->GetClientMargin();
			// The larger border counts on both sides, which keeps the background symmetric. A
			// fitted width of 136 with borders of 10 and 6 gives 136 + 20 = 156. In an entry 300
			// wide it then starts at (300 - 156) / 2 = 72, and in one just 136 wide at -10,
			// overhanging equally left and right.
			int32_t const bgWidth = fitted + 2 * std::max(border.m_iLeft, border.m_iRight);
			background->SetSize(bgWidth, background->GetHeight(), true);
			background->SetPosition((width - bgWidth) / 2, background->GetPosition().m_iY);
		}
	}

	oCK7PlayGs* oK7PauseFindPlay(oIGameState const& state)
	{
		// The search is by metaclass, which is what makes the static cast valid. The result is
		// null when no play state is among the parents.
		return static_cast<oCK7PlayGs*>(state.FindFirstParentStateOfKind(*oCTRegisterClass<oCK7PlayGs>::MetaClass()));
	}
} // namespace

char const* oCK7PauseMenuGs::GetEntryId(EEntry entry) { return entry < EntryCount ? c_aszK7PauseEntryIds[entry] : ""; }

bool oCK7PauseMenuGs::IsOffered(EEntry entry) const
{
	// An entry that was not found counts as not offered, and so does the grey skip entry of a
	// cinematic, which is visible but closed to navigation.
	oCUINavigable* navigable = GetNavigable(entry);
	return navigable && navigable->IsVisible() && navigable->IsNavEnabled();
}

// --- enter and exit ----------------------------------------------------------------------------

void oCK7PauseMenuGs::OnEnter(oSTime const& time)
{
	SetCursorWish(oCTriBool(false));
	m_pRoot = CreateWindowDesc(c_rrK7PauseMenuUiDesc, oK7MenuLayer(*this));
	if (m_pRoot)
		m_pRoot->FitToParent(true, 0);
	// Paired with the call in OnExit that switches the keys back on.
	oK7SetGameplayKeys(false);
	oIWindowDescGs::OnEnter(time);
	// Reset on each entry: a player count left from an earlier opening would make PreUpdate change
	// the mode and close the menu by itself.
	m_bFirstFrameDone = false;
	m_uRequestedPlayers = 0;
	m_pHighlighted = nullptr;
	oCUIWindow* standard = m_pRoot ? m_pRoot->FindChildByIdentifierRec(oCTStrLiteral<char>("STANDARD_FRAME")) : nullptr;
	oCUIWindow* kinematic = m_pRoot ? m_pRoot->FindChildByIdentifierRec(oCTStrLiteral<char>("KINEMATIC_FRAME")) : nullptr;
	// Set before either form is built, because _FitWidths looks for the centre frame and its
	// background inside m_pFrame.
	m_pFrame = m_bInputControlCinematic ? kinematic : standard;
	if (m_bInputControlCinematic)
	{
		if (kinematic)
			_CreateKinematicPauseMenu(*kinematic);
		// Outside the test on the frame, so the sound is held even when the screen has no
		// cinematic frame.
		_SetMasterBusPaused(true);
	}
	else if (standard)
		_CreateStandardPauseMenu(*standard, m_pScene);
	// Exactly one of the two frames ends up shown. Both change at once, without a fade.
	oK7PauseShow(kinematic, m_bInputControlCinematic, false);
	oK7PauseShow(standard, !m_bInputControlCinematic, false);
	if (m_pRoot)
	{
		m_oBottomInputs.SetUp(*m_pRoot);
		m_oTitle.SetUp(*m_pRoot, true);
	}
}

void oCK7PauseMenuGs::OnExit(oSTime const& time)
{
	// Ends the effect that _CreateStandardPauseMenu started on the HUD.
	if (m_pScene && m_pScene->IsHudBuilt())
		m_pScene->GrabHud().StopFx(oCK7BasicHud::PauseMenuFx);
	oK7SetGameplayKeys(true);
	// The flag is set just where a bus was really paused, so the exit releases nothing that this
	// menu did not hold.
	if (m_bBusPaused)
		_SetMasterBusPaused(false);
	// Cleared before the base's exit, so that later calls such as IsOffered or GetNavigable meet
	// null and not a widget of the closed screen.
	m_pRoot = m_pFrame = m_pCenterButtons = nullptr;
	m_pZone = nullptr;
	m_pHighlighted = nullptr;
	std::fill(std::begin(m_apNavigables), std::end(m_apNavigables), nullptr);
	std::fill(std::begin(m_apButtons), std::end(m_apButtons), nullptr);
	oIWindowDescGs::OnExit(time);
}

void oCK7PauseMenuGs::_SetMasterBusPaused(bool paused)
{
	// Without sound there is no bus: nothing to hold.
	oCFModModule* audio = oCFModModule::GetCurrent();
	oCAudioBus* bus = audio ? audio->GetMasterEventCategory() : nullptr;
	if (bus == nullptr)
		return;
	audio->SetEventCategoryPaused(bus, paused);
	m_bBusPaused = paused;
}

// --- the two forms -------------------------------------------------------------------------------

void oCK7PauseMenuGs::_FindEntries(oCUIWindow& frame, EEntry const* entries, unsigned count)
{
	// Navigation runs on this zone. If it is missing, the linking, the default selection, the
	// width fitting and the navigation update are all skipped.
	m_pZone = oK7FindWidget<oCUINavigableZone>(&frame, "MENU");
	for (unsigned i = 0; i < count; ++i)
	{
		EEntry const entry = entries[i];
		// Stored under the entry's enum value and not under i, so both forms fill the same slots
		// and the rest stay null.
		m_apNavigables[entry] = oK7FindWidgetById<oCUINavigable>(&frame, oCTStr<char>(c_aszK7PauseEntryIds[entry]));
		// Searched inside the entry's own widget, since the entries share the identifier "BUTTON".
		// Hovering is wired here for both forms, while activation is wired by each form for
		// itself.
		m_apButtons[entry] = oK7FindWidget<oCUIGameButton>(m_apNavigables[entry], "BUTTON");
		if (m_apButtons[entry])
			m_apButtons[entry]->m_oOnHovered = oCUIGameButton::oTCall(this, &oCK7PauseMenuGs::_OnButtonSelected);
	}
}

bool oCK7PauseMenuGs::_IsSecondaryQuestRunning() const
{
	oCK7QuestSceneContext* quests = m_pScene ? m_pScene->GetQuestContext() : nullptr;
	return quests && quests->m_pCurrentSecondaryQuest;
}

bool oCK7PauseMenuGs::_IsLeaveCampAvailable() const
{
	// Leaving needs a camp area, no travel lock and a chapter already unlocked in the progression.
	if (m_pScene == nullptr || m_pScene->m_pCampArea == nullptr || m_pScene->m_bTravelLock)
		return false;
	unsigned const chapter = m_pScene->m_uChapter;
	// The range test comes first: a chapter equal to c_uChapterCount or above answers false
	// instead of reading past the end of the array.
	return chapter < oCK7PlayerProgression::c_uChapterCount && m_pScene->GetProgression().m_abChapterUnlocked[chapter];
}

void oCK7PauseMenuGs::_CreateStandardPauseMenu(oCUIWindow& frame, oCK7GameScene* scene)
{
	_FindEntries(frame, c_aeK7StandardEntries, sizeof(c_aeK7StandardEntries) / sizeof(c_aeK7StandardEntries[0]));
	m_pCenterButtons = frame.FindChildByIdentifierRec(oCTStrLiteral<char>("CENTER_BUTTONS"));
	bool const abort = _IsSecondaryQuestRunning();
	// A running secondary quest takes precedence over the camp exit, so at most one of the two
	// entries is offered.
	bool const exit = !abort && _IsLeaveCampAvailable();
	struct SWiring
	{
		EEntry m_eEntry;
		void (oCK7PauseMenuGs::*m_pPressed)(oCUIEvent&);
	};
	SWiring const wiring[] = {{ResumeEntry, &oCK7PauseMenuGs::_OnButtonResume}, {SoloEntry, &oCK7PauseMenuGs::_OnButtonPlayersCount},
		{CoopEntry, &oCK7PauseMenuGs::_OnButtonPlayersCount}, {OptionsEntry, &oCK7PauseMenuGs::_OnButtonOptions},
		{DifficultyEntry, &oCK7PauseMenuGs::_OnButtonDifficulty}, {ExitEntry, &oCK7PauseMenuGs::_OnButtonExit},
		{AbortEntry, &oCK7PauseMenuGs::_OnButtonAbort}, {SkinsEntry, &oCK7PauseMenuGs::_OnButtonSkins},
		{QuitEntry, &oCK7PauseMenuGs::_OnButtonQuit}};
	// Every entry found is wired, hidden ones included, because solo and co-op swap visibility
	// later without being wired again. Those two share a handler that tells them apart by the
	// event's window.
	for (SWiring const& wire : wiring)
		if (oCUIGameButton* button = m_apButtons[wire.m_eEntry])
			button->m_oOnActivated = oCUIGameButton::oTCall(this, wire.m_pPressed);
	for (EEntry entry : {ResumeEntry, OptionsEntry, DifficultyEntry, SkinsEntry, QuitEntry})
		oK7PauseOffer(m_apNavigables[entry], m_apButtons[entry], true, false);
	oK7PauseOffer(m_apNavigables[AbortEntry], m_apButtons[AbortEntry], abort, true);
	oK7PauseOffer(m_apNavigables[ExitEntry], m_apButtons[ExitEntry], exit, true);
	// The costumes entry closes the gap the two left.
	if (!abort && !exit && m_apNavigables[SkinsEntry] && m_apNavigables[ExitEntry])
		m_apNavigables[SkinsEntry]->SetPosition(m_apNavigables[SkinsEntry]->GetPosition().m_iX, m_apNavigables[ExitEntry]->GetPosition().m_iY);
	_FitWidths(false);
	if (m_pZone)
	{
		// The links come from the screen's own settings here, unlike the cinematic form, which
		// chains its entries as a plain vertical list.
		m_pZone->LinkNavigablesFromSettings();
		m_pZone->SetDefaultSelection(m_apNavigables[ResumeEntry]);
	}
	_RefreshSoloCoopVisibility();
	if (scene && scene->IsHudBuilt())
		scene->GrabHud().PlayFx(oCK7BasicHud::PauseMenuFx, true);
	oCUIPicture* background = oK7FindWidget<oCUIPicture>(m_pRoot, "MAIN_BG");
	oIGameState* root = GetGame() ? GetGame()->GetStateStack().FindTopMostOfKind(*oCTRegisterClass<oCK7RootGs>::MetaClass()) : nullptr;
	// The picture is replaced just when both the widget and the root settings exist; otherwise the
	// screen's own texture is kept.
	if (oCK7RootSettingGo* settings = root ? static_cast<oCK7RootGs*>(root)->GetRootSettingsGo() : nullptr; background && settings)
		background->SetTexture(settings->GetInGameBg().m_pResource);
	oK7PauseShow(background, true, false);
	oK7PauseShow(oK7FindWidget<oCUIPicture>(m_pRoot, "BLACK"), false, false);
	if (oCUIWindow* center = frame.FindChildByIdentifierRec(oCTStrLiteral<char>("CENTER_FRAME")))
	{
		// Hidden at once before being shown, so that the centre frame fades in from nothing.
		center->HideRightNow();
		center->_SetVisible(true, false);
	}
	// The block centred on the bottom of its last shown entry.
	if (m_pCenterButtons && m_pCenterButtons->GetParent())
	{
		// Tried from the lowest entry upwards, and the first visible one gives the bottom. In a
		// parent 600 high, an entry at 240 that is 40 high gives 280, so the block starts at 300 -
		// 140 = 160. With none visible, bottom stays 0 and the block starts at the parent's
		// middle.
		int32_t bottom = 0;
		for (EEntry entry : {SkinsEntry, ExitEntry, DifficultyEntry})
			if (oCUINavigable* navigable = m_apNavigables[entry]; navigable && navigable->IsVisible())
			{
				bottom = navigable->GetPosition().m_iY + navigable->GetHeight();
				break;
			}
		m_pCenterButtons->SetPosition(m_pCenterButtons->GetPosition().m_iX, m_pCenterButtons->GetParent()->GetHeight() / 2 - bottom / 2);
	}
}

bool oCK7PauseMenuGs::_IsSkippable() const
{
	// Without a play state or a running cinematic bloc the answer is no, which leaves the skip
	// entry grey.
	oCK7PlayGs* play = oK7PauseFindPlay(*this);
	oCK7InputControlCineBloc* bloc = play ? play->GetCurrentInputControlCineBloc() : nullptr;
	return bloc && bloc->m_bSkippable;
}

void oCK7PauseMenuGs::_CreateKinematicPauseMenu(oCUIWindow& frame)
{
	_FindEntries(frame, c_aeK7KinematicEntries, sizeof(c_aeK7KinematicEntries) / sizeof(c_aeK7KinematicEntries[0]));
	if (oCUIGameButton* resume = m_apButtons[ResumeEntry])
		resume->m_oOnActivated = oCUIGameButton::oTCall(this, &oCK7PauseMenuGs::_OnButtonResume);
	oK7PauseOffer(m_apNavigables[ResumeEntry], m_apButtons[ResumeEntry], true, false);
	if (oCUIGameButton* skip = m_apButtons[SkipEntry])
	{
		bool const skippable = _IsSkippable();
		// A refusal hides the entry as well as disabling it, so the call that shows it again has
		// to stay after this one.
		oK7PauseOffer(m_apNavigables[SkipEntry], skip, skippable, false);
		// Grey, yet in its place: the player sees the skip is refused here.
		oK7PauseShow(m_apNavigables[SkipEntry], true, false);
		oK7PauseColour(m_apNavigables[SkipEntry], skippable ? oK7Colors::White : oK7Colors::Grey);
		skip->m_oOnActivated = oCUIGameButton::oTCall(this, &oCK7PauseMenuGs::_OnButtonSkip);
	}
	if (oCUIGameButton* quit = m_apButtons[QuitEntry])
	{
		// Withdrawn in a cinematic: hidden, disabled and skipped by navigation.
		oK7PauseOffer(m_apNavigables[QuitEntry], quit, false, false);
		quit->m_oOnActivated = oCUIGameButton::oTCall(this, &oCK7PauseMenuGs::_OnButtonQuit);
	}
	if (m_pZone)
	{
		m_pZone->LinkNavigablesAsVerticalList();
		m_pZone->SetDefaultSelection(m_apNavigables[ResumeEntry]);
	}
	// The reverse of the standard form, which shows the picture and hides the black layer.
	oK7PauseShow(oK7FindWidget<oCUIPicture>(m_pRoot, "MAIN_BG"), false, false);
	oK7PauseShow(oK7FindWidget<oCUIPicture>(m_pRoot, "BLACK"), true, false);
	_FitWidths(true);
}

void oCK7PauseMenuGs::_FitWidths(bool cinematic)
{
	if (m_pZone == nullptr)
		return;
	// Two passes are needed: the final width is known after the last label is measured, and just
	// then can the entries be resized. The block m_pCenterButtons is a container, so its children
	// are measured in its place.
	int32_t width = 0;
	auto measure = [&width](oCUIWindow& entry) {
		if (oCUILabel* label = oK7FindWidget<oCUILabel>(&entry, "LABEL"))
			width = std::max(width, oK7PauseFittedWidth(*label));
	};
	for (oCUIWindow* child : m_pZone->GetChildren())
	{
		if (child == m_pCenterButtons)
			for (oCUIWindow* inner : child->GetChildren())
				measure(*inner);
		else
			measure(*child);
	}
	// No label gave a width, so the screen keeps its designed layout rather than collapsing to
	// zero.
	if (width <= 0)
		return;
	if (cinematic)
		m_pZone->SetClientMargin(oCUIMargin());
	m_pZone->SetWidth(width);
	// The zone's left offset is repeated on the right: entries 300 wide in a zone at 40 give a
	// panel of 300 + 2 * 40 = 380. This method does not set that offset, so running it again does
	// not make the panel grow.
	int32_t const panel = width + 2 * m_pZone->GetPosition().m_iX;
	oCUIWindow* center = m_pFrame ? m_pFrame->FindChildByIdentifierRec(oCTStrLiteral<char>("CENTER_FRAME")) : nullptr;
	oCUIWindow* background = m_pFrame ? m_pFrame->FindChildByIdentifierRec(oCTStrLiteral<char>("CENTER_BG")) : nullptr;
	if (center)
	{
		// The frame is resized about its middle. One at 500 that is 400 wide has its middle at
		// 700, and a panel of 380 then starts at 700 - 190 = 510.
		int32_t const middle = center->GetPosition().m_iX + center->GetWidth() / 2;
		center->SetWidth(panel);
		center->SetPosition(middle - panel / 2, center->GetPosition().m_iY);
	}
	if (background)
		background->SetWidth(center && !cinematic ? center->GetWidth() : panel);
	for (oCUIWindow* child : m_pZone->GetChildren())
	{
		if (child == m_pCenterButtons)
		{
			// The container takes the full width with no margin, so that its entries line up with
			// those placed directly in the zone.
			child->SetClientMargin(oCUIMargin());
			child->SetWidth(width);
			for (oCUIWindow* inner : child->GetChildren())
				oK7PauseFitEntry(*inner, width);
		}
		else
			oK7PauseFitEntry(*child, width);
	}
}

void oCK7PauseMenuGs::_RefreshSoloCoopVisibility()
{
	// The entry offered is the change that can be made: solo while two play, co-op otherwise.
	// Without a scene the game counts as solo.
	bool const two = m_pScene && m_pScene->Get2PlayersMode();
	oK7PauseOffer(m_apNavigables[SoloEntry], m_apButtons[SoloEntry], two, true);
	oK7PauseOffer(m_apNavigables[CoopEntry], m_apButtons[CoopEntry], !two, true);
}

void oCK7PauseMenuGs::_Refresh()
{
	// Visibility first, then the widths. Passing false leaves the zone's margins as they are,
	// which suits the standard form, the one that gets here.
	_RefreshSoloCoopVisibility();
	_FitWidths(false);
}

// --- per frame -------------------------------------------------------------------------------------

bool oCK7PauseMenuGs::_CanAct() const { return HasFocus(false) && !AskedForPop(); }

void oCK7PauseMenuGs::PreUpdate(oSTime const&)
{
	if (!_CanAct())
		return;
	// The key that opened the menu is still down in its first frame.
	if (!m_bFirstFrameDone)
	{
		m_bFirstFrameDone = true;
		return;
	}
	if (m_pZone && GetGame())
		oK7UpdateMenuNavigation(*GetGame(), *m_pZone, 3, true);
	// Tested again because the navigation update may have led a button to ask for a pop or a push,
	// and a cancel in the same frame must not act on top of it.
	if (AskedForPop() || GetChildState() || GetPendingChildState())
		return;
	if (oK7CancelStruck(*this) || oK7TestPauseMenuKeysStroke())
		_AskPop();
	else if (m_uRequestedPlayers != 0)
	{
		// A request of 2 turns two-player mode on and a request of 1 turns it off. It is applied
		// here, with the focus back and no child open, and the menu then closes.
		if (m_pScene)
			m_pScene->Set2PlayersMode(m_uRequestedPlayers == 2);
		AskPopThisStateRec();
	}
}

void oCK7PauseMenuGs::_AskPop()
{
	// Resume and cancel come through here and bring the quest panel back. The other ways out ask
	// for the pop directly.
	if (m_pScene && m_pScene->IsHudBuilt())
		m_pScene->GrabHud().ShowQuestPanel();
	AskPopThisStateRec();
}

void oCK7PauseMenuGs::OnChildPushed(oSTime const& time)
{
	oIWindowDescGs::OnChildPushed(time);
	// A message stands over the menu; a screen replaces it.
	if (m_pRoot && dynamic_cast<oCModalSystemMessageGs*>(GetChildState()) == nullptr)
		m_pRoot->_SetVisible(false, true);
}

void oCK7PauseMenuGs::OnChildPoping(oSTime const& time)
{
	oIWindowDescGs::OnChildPoping(time);
	// Read while the child can still be reached through GetChildState. A granted count replaces
	// the one the button asked for, and PreUpdate applies it once the menu can act again.
	if (auto* request = dynamic_cast<oCK7ControllersRequestGs*>(GetChildState()); request && request->GetGranted() != 0)
		m_uRequestedPlayers = request->GetGranted();
}

void oCK7PauseMenuGs::OnChildPoped(oSTime const& time)
{
	oIWindowDescGs::OnChildPoped(time);
	// Undoes the hiding in OnChildPushed. After a question, which left the menu visible, it
	// changes nothing.
	if (m_pRoot)
		m_pRoot->_SetVisible(true, true);
	if (!m_bInputControlCinematic)
		_Refresh();
	// The key that closed the child is still down in the next frame.
	m_bFirstFrameDone = false;
}

// --- buttons -------------------------------------------------------------------------------------

void oCK7PauseMenuGs::_OnButtonSelected(oCUIEvent& event)
{
	oCUINavigable* selected = nullptr;
	for (unsigned i = 0; i < EntryCount; ++i)
		if (m_apButtons[i] && event.m_pWindow == m_apButtons[i])
			selected = m_apNavigables[i];
	// Hovering the current entry again does nothing, so its background does not start another
	// fade.
	if (selected == nullptr || selected == m_pHighlighted)
		return;
	// The previous entry goes back to white text without a background before the new one gets
	// black text over its own, so one entry at a time is marked.
	if (m_pHighlighted)
	{
		oK7PauseShow(m_pHighlighted->FindChildByIdentifierRec(oCTStrLiteral<char>("BG")), false, true);
		oK7PauseColour(m_pHighlighted, oK7Colors::White);
	}
	oK7PauseShow(selected->FindChildByIdentifierRec(oCTStrLiteral<char>("BG")), true, true);
	oK7PauseColour(selected, oK7Colors::Black);
	m_pHighlighted = selected;
}

void oCK7PauseMenuGs::_OnButtonResume(oCUIEvent&)
{
	// The first-frame test keeps the press that opened the menu, or closed a child screen, from
	// resuming play at once.
	if (_CanAct() && m_bFirstFrameDone)
		_AskPop();
}

void oCK7PauseMenuGs::_OnButtonPlayersCount(oCUIEvent& event)
{
	if (!_CanAct() || m_pScene == nullptr)
		return;
	// Both player-count entries land here, and whatever is not the solo button means two players.
	unsigned const count = event.m_pWindow == m_apButtons[SoloEntry] ? 1u : 2u;
	oK7TrySetPlayersCount(*m_pScene, count);
	// Noted rather than applied: PreUpdate switches the mode and closes the menu in a later step,
	// after any child state has gone.
	m_uRequestedPlayers = count;
}

void oCK7PauseMenuGs::_OnButtonOptions(oCUIEvent&)
{
	// The push is just asked for, so a second press could arrive before the child exists. The
	// pending test stops it from creating a second screen.
	if (!_CanAct() || GetChildState() || GetPendingChildState())
		return;
	oCK7GameOptionsMenuGs* options = oNew<oCK7GameOptionsMenuGs>();
	options->m_pScene = m_pScene;
	options->m_bOpenedInPlay = true;
	AskPushChildState(*options);
}

void oCK7PauseMenuGs::_OnButtonDifficulty(oCUIEvent&)
{
	if (!_CanAct() || GetChildState() || GetPendingChildState())
		return;
	oCK7DifficultySelectMenuGs* difficulty = oNew<oCK7DifficultySelectMenuGs>();
	// Opened on its own, without the costume step that follows it in the new-game chain.
	difficulty->m_bCostumeSelectionNext = false;
	difficulty->m_bDefaultToMedium = false;
	difficulty->m_bConfirmWithAnimation = true;
	AskPushChildState(*difficulty);
}

void oCK7PauseMenuGs::_OnButtonSkins(oCUIEvent&)
{
	if (!_CanAct() || GetChildState() || GetPendingChildState())
		return;
	oCK7SkinSelectMenuGs* skins = oNew<oCK7SkinSelectMenuGs>();
	skins->m_bLobbyNext = false;
	skins->m_bKeepCostumes = false;
	AskPushChildState(*skins);
}

void oCK7PauseMenuGs::_PushQuestion(
	unsigned title, unsigned text, uint32_t resultKind, void (oCK7PauseMenuGs::*answer)(oCModalSystemMessageGs const&, bool))
{
	// One child at a time: a second question is dropped, not queued.
	if (GetChildState() || GetPendingChildState())
		return;
	oCK7Game* k7 = dynamic_cast<oCK7Game*>(GetGame());
	oCK7ModalSystemMessageGs* box = oNew<oCK7ModalSystemMessageGs>();
	// If the game is not an oCK7Game, the texts are empty but the question still opens and reports
	// its answer.
	box->Initialize(k7 ? k7->GetCommonLocalText(title) : oCTStr<char>(), k7 ? k7->GetCommonLocalText(text) : oCTStr<char>(),
		oSModalSystemMessageMode::Navigable);
	box->m_uResultKind = resultKind;
	box->m_oResultCall = oCModalSystemMessageGs::oTResultCall(this, answer);
	AskPushChildState(*box);
}

void oCK7PauseMenuGs::_OnButtonAbort(oCUIEvent&)
{
	if (_CanAct())
		_PushQuestion(c_uK7PauseAskConfirmationTitle, c_uK7PauseAskConfirmationDesc, oCModalSystemMessageGs::PopAndReport,
			&oCK7PauseMenuGs::_OnAbortQuestConfirmationAnswer);
}

void oCK7PauseMenuGs::_OnButtonExit(oCUIEvent&)
{
	if (_CanAct())
		_PushQuestion(c_uK7PauseAskExitCampTitle, c_uK7PauseAskExitCampDesc, oCModalSystemMessageGs::PopAndReport,
			&oCK7PauseMenuGs::_OnExitConfirmationAnswer);
}

void oCK7PauseMenuGs::_OnButtonQuit(oCUIEvent&)
{
	// The result kind differs from that of the other two questions, whose handlers close this menu
	// themselves.
	if (_CanAct())
		_PushQuestion(c_uK7PauseAskQuitTitle, c_uK7PauseAskQuitDesc, oCModalSystemMessageGs::ReportOkPopOnCancel,
			&oCK7PauseMenuGs::_OnQuitConfirmationAnswer);
}

void oCK7PauseMenuGs::_OnButtonSkip(oCUIEvent&)
{
	if (_CanAct())
		SkipKinematic();
}

void oCK7PauseMenuGs::SkipKinematic()
{
	// Looked up again at the moment of skipping, since the bloc is not kept from when the menu was
	// built. The menu closes even if none is running any more.
	oCK7PlayGs* play = oK7PauseFindPlay(*this);
	if (oCK7InputControlCineBloc* bloc = play ? play->GetCurrentInputControlCineBloc() : nullptr)
		bloc->SkipKinematic();
	AskPopThisStateRec();
}

void oK7AbortRunningSecondaryQuest(oCK7GameScene& scene)
{
	oCK7QuestSceneContext* quests = scene.GetQuestContext();
	// Held in a local because the teleport below still needs the quest after the abort, which may
	// clear the context's own pointer.
	oCK7EntityCpntQuestController* quest = quests ? quests->m_pCurrentSecondaryQuest : nullptr;
	if (quest == nullptr)
		return;
	// A quest that forbids saving cannot leave a half state behind: back to
	// the checkpoint instead.
	if (!quest->CanSecondaryQuestSave())
		scene.FadeToReloadToLastCheckpoint();
	else
	{
		// The quest is aborted first and the heroes are moved to its linked checkpoint afterwards.
		quests->AbortCurrentSecondaryQuest();
		quest->TeleportHeroesToLinkedCheckPoint();
	}
}

void oCK7PauseMenuGs::_OnAbortQuestConfirmationAnswer(oCModalSystemMessageGs const&, bool yes)
{
	if (!yes)
		return;
	// The menu closes on a yes even without a scene; just the quest's abort depends on one.
	AskPopThisStateRec();
	if (m_pScene)
		oK7AbortRunningSecondaryQuest(*m_pScene);
}

void oCK7PauseMenuGs::_OnExitConfirmationAnswer(oCModalSystemMessageGs const&, bool yes)
{
	// Without a scene there is no camp to leave, so the menu stays open.
	if (!yes || m_pScene == nullptr)
		return;
	m_pScene->ExitCamp(false);
	AskPopThisStateRec();
}

void oCK7PauseMenuGs::_OnQuitConfirmationAnswer(oCModalSystemMessageGs const&, bool yes)
{
	if (!yes)
		return;
	oCGameStateStack* stack = GetStack();
	// The title screen stays on the stack beneath play, which is why it can be found here. The way
	// back is left to its loading screen, and this menu asks for no pop of its own. With no title
	// screen on the stack, a yes has no effect here.
	if (oIGameState* menu = stack ? stack->FindTopMostOfKind(*oCTRegisterClass<oCK7MainMenuGs>::MetaClass()) : nullptr)
		static_cast<oCK7MainMenuGs*>(menu)->StartBackLoadingScreen();
}
