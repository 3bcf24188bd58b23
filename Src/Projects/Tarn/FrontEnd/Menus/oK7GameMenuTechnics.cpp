/*
 * Builds one element per navigable entry of each technic page, decides whether its item is owned,
 * and refills the page's side frame when an entry is hovered. _InitTechnics looks up the widgets
 * of every page first, then has _InitTechnic create the elements, whose SetupFrom resolves the
 * item and paints its locked or owned look. From then on the buttons drive everything through
 * _TechnicSelected, which finds the element behind the hovered window and moves the focus to it.
 * The pages share m_apTechnicElements, and m_iCurrentTechnicPage tells the callback which side
 * frame to fill.
 */
#include "Tarn/FrontEnd/Menus/oK7GameMenuGs.h"

// The in-game menu's technic pages: grid elements that find their item (a
// shop technic or upgrade, or an other technic) and show it owned or locked,
// and the side frame of the focused one.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Engine/App/oGame.h"
#include "Engine/App/oGameInputDisplay.h"
#include "Engine/App/oGameUiDesktop.h"
#include "Engine/Objects/o2dWindowDescGo.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Game/Ui/oUIGameButton.h"
#include "Game/Ui/oUINavigable.h"
#include "GameEntity/oEntity.h"
#include "Input/oInputModule.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Tarn/App/oK7CommonGame.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/Menus/oK7ModalSystemMessageGs.h"
#include "Tarn/FrontEnd/oK7BasicHud.h"
#include "Tarn/FrontEnd/oK7GameCalls.h"
#include "Tarn/FrontEnd/oK7GameMenuSettingsGo.h"
#include "Tarn/FrontEnd/oK7PlayerProgression.h"
#include "Tarn/FrontEnd/oK7ShopItemDescs.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/oK7WorldObjects.h"
#include "Ui/oUIEvent.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIPicture.h"
#include "Tarn/FrontEnd/Menus/oK7GameMenuParts.h"

namespace
{
	// The other technics whose ownership is a fighting upgrade.
	oSK7GmTechnicUpgrade const c_aK7TechnicUpgrades[] = {
		{"BrannicUppercut", 8, 0},
		{"Brannic360", 9, 0},
		{"BrannicGrab", 7, 0},
		{"BrannicPowerCharge", 6, 0},
		{"GorvaldSwing", 12, 0},
		{"Gorvald360", 13, 0},
		{"GorvaldGrab", 11, 0},
		{"GorvaldPowerCharge", 10, 0},
	};

	oCColor const c_oK7LockedPictureColour(0.4f, 0.4f, 0.4f, 1.f);
} // namespace

// --- technic element ---------------------------------------------------------------------------

void oCK7TechnicElementGameUi::_ResetGameUi()
{
	m_pEntry = nullptr;
	m_pButton = nullptr;
	m_pPicture = m_pSelectedPicture = m_pBackground = nullptr;
	m_pUnlock = m_pLock = nullptr;
	m_iIndex = -1;
}

// Resolves the entry's identifier to an item, trying the shop labels first and the other technics
// after. The first match wins, so an identifier present in both places is treated as a shop item.
void oCK7TechnicElementGameUi::_FindElement(oCK7GameScene& scene)
{
	m_bExtra = m_bNoLock = false;
	m_pDesc = nullptr;
	m_pExtraDesc = nullptr;
	m_iIndex = -1;
	oCTStr<char> const id = m_pEntry ? oCTStr<char>(m_pEntry->GetIdentifier()) : oCTStr<char>();
	struct
	{
		unsigned m_uCategory, m_uCount;
		oCTStr<char> (*m_pLabel)(unsigned);
	} const categories[] = {
		{oSK7CategoryItems::Technic, oSK7TechnicItems::Count, &oSK7TechnicItems::GetLabel},
		{oSK7CategoryItems::Upgrade, oSK7UpgradeItems::Count, &oSK7UpgradeItems::GetLabel},
	};
	for (auto const& category : categories)
		for (unsigned i = 0; i < category.m_uCount; ++i)
			if (id == category.m_pLabel(i))
			{
				m_uCategory = category.m_uCategory;
				m_iIndex = int32_t(i);
				oIK7ShopItemDescListGo const* list = oCK7GameMenuGs::GetItemDescList(category.m_uCategory);
				// The list can be absent or shorter than the label table; the description is then
				// null while m_iIndex stays valid, so ownership can still be asked for.
				m_pDesc = list && i < list->GetLength() ? &list->GetItemDesc(i) : nullptr;
				return;
			}
	m_bExtra = true;
	oCK7GameMenuSettingsGo const* settings = oCK7GameMenuGs::GetGameMenuSettings();
	unsigned position = 0;
	m_pExtraDesc = settings ? settings->FindOtherTechnic(id, position) : nullptr;
	if (m_pExtraDesc == nullptr)
		return;
	// Other technics from this position on have no lock: SetSelected leaves their background and
	// picture colours alone, and on the third page _InitStoneElement decides whether they can be
	// reached.
	if (position >= oCK7GameMenuSettingsGo::c_uFirstNoLockTechnic)
	{
		m_bNoLock = true;
		return;
	}
	// A technic missing from the upgrade table counts as not owned. "BrannicGrab", for example, is
	// owned once fighting upgrade 7 is unlocked.
	m_bOwned = false;
	if (oSK7GmTechnicUpgrade const* row = oK7GmFindUpgrade(c_aK7TechnicUpgrades, id))
		m_bOwned = scene.GetFightingUpgradeUnlocked(row->m_uUpgrade);
}

// Asks the scene again for shop items only; an other technic keeps the ownership that _FindElement
// worked out from its fighting upgrade.
void oCK7TechnicElementGameUi::RefreshIsOwned(oCK7GameScene& scene)
{
	if (m_bExtra)
		return;
	if (m_uCategory == oSK7CategoryItems::Upgrade)
		m_bOwned = m_iIndex >= 0 && scene.GetUpgradeItemOwned(unsigned(m_iIndex));
	else if (m_uCategory == oSK7CategoryItems::Technic)
		m_bOwned = m_iIndex >= 0 && scene.GetTechnicItemOwned(unsigned(m_iIndex));
	else
		m_bOwned = false;
}

// The order matters: _FindElement needs m_pEntry, RefreshIsOwned needs the category and index it
// finds, and SetSelected comes last because its colours depend on m_bOwned and m_bNoLock. Any of
// the child widgets may be missing, and the entry is still set up.
bool oCK7TechnicElementGameUi::SetupFrom(oCK7GameScene& scene, oCUINavigable& entry)
{
	_ResetGameUi();
	m_pEntry = &entry;
	_FindElement(scene);
	m_pPicture = oK7FindWidget<oCUIPicture>(&entry, "PICTURE");
	m_pButton = oK7FindWidget<oCUIGameButton>(&entry, "BUTTON");
	m_pSelectedPicture = oK7FindWidget<oCUIPicture>(&entry, "SELECTED");
	m_pBackground = oK7FindWidget<oCUIPicture>(&entry, "BG");
	m_pUnlock = oK7FindWidget<oCUISplitPicture>(&entry, "UNLOCK");
	m_pLock = oK7FindWidget<oCUISplitPicture>(&entry, "LOCK");
	// Borrowed from the item's description, not owned by the element, so the description has to
	// outlive it. Null means there is no picture to show, here or in the side frame.
	m_pPageTexture = nullptr;
	if (m_pDesc)
	{
		m_pPageTexture = &m_pDesc->GetLargeTexture();
		m_sName = m_pDesc->GetTitle().GetSentence();
		m_sDescription = m_pDesc->GetDescription().GetSentence();
		m_sInputId = m_pDesc->GetInputId();
		m_sInputSecId = m_pDesc->GetInputSecId();
	}
	else if (m_pExtraDesc)
	{
		m_pPageTexture = &m_pExtraDesc->m_rPicture;
		m_sName = m_pExtraDesc->m_lsName.GetSentence();
		m_sDescription = m_pExtraDesc->m_lsDesc.GetSentence();
		m_sInputId = m_pExtraDesc->m_sInputId;
		m_sInputSecId = m_pExtraDesc->m_sInputSecId;
	}
	if (m_pPicture && m_pPageTexture)
		m_pPicture->SetTexture(m_pPageTexture->m_pResource);
	oK7GmClearMargins(&entry);
	oK7GmClearMargins(m_pButton);
	RefreshIsOwned(scene);
	oK7GmShow(m_pUnlock, m_bOwned, false);
	oK7GmShow(m_pLock, !m_bOwned, false);
	SetSelected(false);
	return true;
}

void oCK7TechnicElementGameUi::SetSelected(bool on)
{
	m_bSelected = on;
	oK7GmShow(m_pSelectedPicture, on, false);
	if (!m_bNoLock)
	{
		if (m_pBackground)
		{
			// Focus lights the background even for a locked item, while the picture below follows
			// ownership alone. A locked, unfocused element thus has a 0.6 alpha background and a
			// grey picture; focusing it turns the background white at full alpha but leaves the
			// picture grey.
			bool const lit = on || m_bOwned;
			m_pBackground->SetAlphaWhenVisible(lit ? 1.f : 0.6f);
			m_pBackground->SetColor(lit ? oK7Colors::White : oK7Colors::BlackT60);
		}
		if (m_pPicture)
			m_pPicture->SetColor(m_bOwned ? oK7Colors::White : c_oK7LockedPictureColour);
	}
	if (on && m_pEntry)
		m_pEntry->PlayAnimation(oCTStrLiteral<char>("Bouncy"), false);
}

// --- technic pages -----------------------------------------------------------------------------

void oCK7GameMenuGs::_InitTechnics()
{
	for (unsigned p = 0; p < c_uTechnicPageCount; ++p)
	{
		oSK7TechnicPage& page = m_aTechnicPages[p];
		page = oSK7TechnicPage();
		// Widget names count pages from 2, so p = 0 looks for "CATEG_2_FRAME" and
		// "CATEG_SEC_2_FRAME".
		page.m_pZone = oK7FindWidget<oCUINavigableZone>(oK7GmFind<oCUIWindow>(m_pRoot, oK7GmId("CATEG_%u_FRAME", p + 2)), "NAVIGATION_FRAME");
		page.m_pSideFrame = oK7GmFind<oCUIWindow>(m_pRoot, oK7GmId("CATEG_SEC_%u_FRAME", p + 2));
		page.m_pPicture = oK7FindWidget<oCUIPicture>(page.m_pSideFrame, "PICTURE");
		page.m_pTitle = oK7FindWidget<oCUILabel>(page.m_pSideFrame, "TITLE");
		page.m_pDesc = oK7FindWidget<oCUILabel>(page.m_pSideFrame, "DESC");
		page.m_pInput = oK7FindWidget<oCUIGameInputDisplay>(page.m_pSideFrame, "INPUT_DISPLAY");
		page.m_pInputSec = oK7FindWidget<oCUIGameInputDisplay>(page.m_pSideFrame, "INPUT_DISPLAY_SEC");
		page.m_pPlus = oK7FindWidget<oCUIWindow>(page.m_pSideFrame, "PLUS");
	}
	oSK7TechnicPage const& stone = m_aTechnicPages[0];
	// How far the first page's input display sits left of its frame's centre, applied to all
	// pages. With a frame 600 wide and a display at x 200, 100 wide, it is 300 - 200 - 50 = 50. It
	// has to be measured before _TechnicSelected starts moving the display.
	int32_t const offset = stone.m_pSideFrame && stone.m_pInput
							   ? stone.m_pSideFrame->GetWidth() / 2 - stone.m_pInput->GetPosition().m_iX - stone.m_pInput->GetWidth() / 2
							   : 0;
	// _InitStoneElement only ever raises this, so it must restart from zero before the pages are
	// built.
	m_uHighestDolmarRank = 0;
	for (unsigned p = 0; p < c_uTechnicPageCount; ++p)
	{
		m_aTechnicPages[p].m_iInputOffset = offset;
		// Set so that a hover arriving while page p is being built reaches the right side frame.
		// The -1 after the loop makes _TechnicSelected ignore hovers until a page is made current.
		m_iCurrentTechnicPage = int32_t(p);
		if (m_aTechnicPages[p].m_pZone)
			_InitTechnic(*m_aTechnicPages[p].m_pZone, p);
	}
	m_iCurrentTechnicPage = -1;
	oIGameState* root = GetGame() ? GetGame()->GetStateStack().FindTopMostOfKind(*oCTRegisterClass<oCK7RootGs>::MetaClass()) : nullptr;
	oCK7RootSettingGo* settings = root ? static_cast<oCK7RootGs*>(root)->GetRootSettingsGo() : nullptr;
	oCUIPicture* brannic = oK7FindWidget<oCUIPicture>(GetPageFrame(2), "BRANNIC_PIC");
	oCUIPicture* gorvald = oK7FindWidget<oCUIPicture>(GetPageFrame(3), "GORVALD_PIC");
	oCK7SkinItemDesc const* first = settings ? settings->GetSkinItemDesc(m_pScene->GetProgression().GetCostume(false)) : nullptr;
	oCK7SkinItemDesc const* second = settings ? settings->GetSkinItemDesc(m_pScene->GetProgression().GetCostume(true)) : nullptr;
	// Both portraits change together or not at all: one missing picture or costume description
	// leaves the two as they were. The first takes picture 0 of its costume, the second picture 1.
	if (brannic && gorvald && first && second)
	{
		brannic->SetTexture(first->m_arPictures[0].m_pResource);
		gorvald->SetTexture(second->m_arPictures[1].m_pResource);
	}
	for (unsigned page : {2u, 3u})
		if (oCUIWindow* frame = GetPageFrame(page))
			_InitSectionTitles(*frame);
}

void oCK7GameMenuGs::_InitTechnic(oCUINavigableZone& zone, unsigned p)
{
	oCUINavigable* selection = nullptr;
	bool first = true;
	for (oCUIWindow* child : zone.GetChildren())
	{
		oCUINavigable* entry = dynamic_cast<oCUINavigable*>(child);
		if (entry == nullptr)
			continue;
		oCK7TechnicElementGameUi* element = oNew<oCK7TechnicElementGameUi>();
		m_apTechnicElements.AddCopy(element);
		element->SetupFrom(*m_pScene, *entry);
		// Locked technics stay reachable so their description can be read; only entries without a
		// lock on the third page can be disabled. That page also takes its default selection from
		// _InitStoneElement, where the others use their first navigable child.
		bool enabled = true;
		if (p == 2 && element->m_bExtra && element->m_bNoLock && element->m_pExtraDesc)
			enabled = _InitStoneElement(*element, *entry, selection);
		else if (first && p != 2)
			selection = entry;
		first = false;
		entry->SetNavEnabled(enabled);
		oK7GmClearMargins(entry);
		if (oCUIGameButton* button = element->m_pButton)
		{
			oK7GmClearMargins(button);
			if (enabled)
				button->ButtonEnable();
			else
				button->ButtonDisable();
			button->m_oOnHovered = oCUIGameButton::oTCall(this, &oCK7GameMenuGs::_TechnicSelected);
		}
	}
	// Waits until all entries have been visited, since only then is the highest rank final.
	if (p == 2)
		_ShowDolmarRank();
	zone.LinkNavigablesFromSettings();
	if (selection)
		zone.SetDefaultSelection(selection);
}

void oCK7GameMenuGs::_TechnicSelected(oCUIEvent& event)
{
	if (m_pRoot == nullptr)
		return;
	if (m_iCurrentTechnicPage < 0)
		return;
	oSK7TechnicPage& page = m_aTechnicPages[m_iCurrentTechnicPage];
	oCK7TechnicElementGameUi* element = nullptr;
	// The event may come from a button inside the entry, so this climbs the parents until a window
	// is some element's entry. Reaching the root without a match leaves the focus unchanged.
	for (oCUIWindow const* w = event.m_pWindow; w && !element; w = w->GetParent())
		for (oCK7TechnicElementGameUi* candidate : m_apTechnicElements)
			if (candidate->m_pEntry == w)
				element = candidate;
	if (element == nullptr)
		return;
	// Hovering the focused element again skips the deselection but still replays its selection and
	// refills the frame.
	if (page.m_pFocused && page.m_pFocused != element)
		page.m_pFocused->SetSelected(false);
	element->SetSelected(true);
	if (element->m_pPageTexture && page.m_pPicture)
		page.m_pPicture->SetTexture(element->m_pPageTexture->m_pResource);
	if (page.m_pTitle && page.m_pDesc)
	{
		if (page.m_pSideFrame)
			page.m_pSideFrame->PlayAnimation(oCTStrLiteral<char>("Bouncy"), false);
		page.m_pTitle->SetTitle(element->m_sName);
		page.m_pDesc->SetTitle(element->m_sDescription);
		bool const second = !element->m_sInputSecId.IsEmpty();
		if (page.m_pInput)
		{
			page.m_pInput->SetInputId(element->m_sInputId);
			oCUIWindow* parent = page.m_pInput->GetParent();
			// Starts from the parent's width, not the current x, so repeated hovers don't add up.
			// With a parent 600 wide, a display 100 wide and an offset of 50, x is 250 alone, or
			// 200 when a second input needs room beside it. The width is read after the new input
			// id is set.
			int32_t const centred = parent ? parent->GetWidth() / 2 - page.m_pInput->GetWidth() / 2 : page.m_pInput->GetPosition().m_iX;
			page.m_pInput->SetPosition(centred - (second ? page.m_iInputOffset : 0), page.m_pInput->GetPosition().m_iY);
		}
		if (page.m_pInputSec)
			page.m_pInputSec->SetInputId(element->m_sInputSecId);
		oK7GmShow(page.m_pPlus, second, true);
		oK7GmShow(page.m_pInputSec, second, true);
	}
	page.m_pFocused = element;
}

// Resizes each section title to its text, so the background fits whatever length the label has.
// Children lacking a label or a background are left alone.
void oCK7GameMenuGs::_InitSectionTitles(oCUIWindow& frame)
{
	oCUIWindow* titles = oK7FindWidget<oCUIWindow>(&frame, "SECTION_TITLES");
	if (titles == nullptr)
		return;
	for (oCUIWindow* child : titles->GetChildren())
	{
		oCUILabel* label = oK7FindWidget<oCUILabel>(child, "LABEL");
		oCUISplitPicture* bg = oK7FindWidget<oCUISplitPicture>(child, "BG");
		if (label == nullptr || bg == nullptr)
			continue;
		int32_t const border = bg->GetBorder().m_iX;
		int32_t const old = child->GetWidth();
		// Two borders of room on each side of the text: a border of 8 and a fitted text of 100
		// give 132, with the label starting at 16.
		int32_t const width = 4 * border + oK7GmFitLabel(*label);
		child->SetWidth(width);
		bg->SetWidth(width);
		label->SetPosition(2 * border, label->GetPosition().m_iY);
		// Right-hand titles keep their right edge in place, the others their left. At x 300, going
		// from 200 wide to 132 moves the title to 368, and the edge stays at 500; this is why the
		// old width is saved before resizing.
		if (child->GetIdentifier() == oCTStrLiteral<char>("SECTION_TITLE_R"))
			child->SetPosition(child->GetPosition().m_iX + old - width, child->GetPosition().m_iY);
	}
}
