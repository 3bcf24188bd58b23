/*
 * Turns serialized chapter data into a navigable grid and a chosen level stream. A registered list
 * publishes its address in a static pointer, which the screen reads whenever it builds panels or
 * handles a button. Panels, buttons and list entries share one index, so a button event leads
 * straight to its chapter. Hovering rewrites the detail widgets; activating stores the stream and
 * pushes the difficulty state, whose result decides in OnChildPoped whether the main menu receives
 * that stream. A change of window size destroys the panels and builds them again.
 */
#include "Tarn/FrontEnd/Menus/oK7ChapterSelectMenuGs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Engine/App/oGame.h"
#include "Engine/App/oGameUiDesktop.h"
#include "Engine/Objects/o2dWindowDescGo.h"
#include "Game/Ui/oUIGameButton.h"
#include "Game/Ui/oUINavigable.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Reflection/oRegisterMember.h"
#include "Tarn/App/oK7Common.h"
#include "Tarn/App/oK7CommonGame.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/Menus/oK7SelectionMenus.h"
#include "Tarn/FrontEnd/Widgets/oK7MenuWidgets.h"
#include "Ui/oUIEvent.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIPicture.h"
#include "Ui/oUIScroll.h"

unsigned const c_uK7ChapterIndexText = 95;
oCResourceRef const c_rrK7ChapterSelectMenuUiDesc(oCTStrLiteral<char>("Ui"), oCTStrLiteral<char>("Menus/ChapterSelectMenu.level.ot"));

namespace
{
	unsigned oK7ChapterStoredMinor(oISerializer& s, unsigned classId, unsigned current)
	{
		// Saving uses the current layout whatever was loaded before; loading must follow the minor
		// stored with the data, as that tells which fields are present.
		return s.IsSaving() ? current : s.GetLoadedClassInfo(classId).GetMinorVersion();
	}

	void oK7LoadChapterPicture(oCTResourceRef<oCTexture>& picture)
	{
		// Requests a picture only when the reference names one and holds no resource yet, so
		// registering twice does not request it twice.
		if (!picture.IsEmpty() && !picture.m_pResource)
			picture.m_pResource = oCTexture::Request(picture, oCRscRequest(oCTexture::RqUi));
	}

	// Each "{}" of the format in turn takes the next value; values past the
	// last "{}" are dropped, a "{}" past the last value stays as it is.
	oCTString<char> oK7Format(oCTStr<char> const& format, std::initializer_list<oCTStr<char>> values)
	{
		// Inserted values go to the output and are not scanned again, so a title that itself
		// contains "{}" cannot take the next value. For example "{} - {}" with "3" and "Harbour"
		// gives "3 - Harbour".
		oCTString<char> out;
		char const* at = format.GetPtr();
		char const* const end = at + format.GetLength();
		auto value = values.begin();
		while (at < end)
		{
			// The test on at + 1 comes first so that a '{' as last character is copied as plain
			// text without reading past the end.
			if (at + 1 < end && at[0] == '{' && at[1] == '}' && value != values.end())
			{
				out += *value++;
				at += 2;
				continue;
			}
			char const one[2] = {*at++, 0};
			out += oCTStr<char>(one);
		}
		return out;
	}

	oCTString<char> oK7Number(unsigned value)
	{
		// A 32-bit value has at most 10 digits, 11 characters with the terminator, so it fits.
		char buffer[16];
		std::snprintf(buffer, sizeof(buffer), "%u", value);
		return oCTString<char>(buffer);
	}

	// The identifier is both given to a panel and used by its neighbours to name it, so the two
	// uses must keep going through this function. Index 3 gives "CHAPTER_3_FRAME", counted from 0
	// unlike the numbers shown to the player.
	oCTString<char> oK7PanelId(unsigned index) { return oK7Format(oCTStrLiteral<char>("CHAPTER_{}_FRAME"), {oK7Number(index)}); }

	void oK7Fade(oCUIWindow* window, bool shown)
	{
		if (window)
			window->_SetVisible(shown, false);
	}

	// The chapter index's wording: the common text, or its English form when the table lacks it.
	oCTString<char> oK7IndexFormat(oCK7Game* game)
	{
		oCTString<char> const format = game ? oCTString<char>(game->GetCommonLocalText(c_uK7ChapterIndexText)) : oCTString<char>();
		// The test is for the placeholder, not for an empty text: a wording without "{}" could not
		// show the number and is replaced as well.
		return std::strstr(format.GetPtr(), "{}") ? format : oCTString<char>("- Chapter {} -");
	}
} // namespace

// --- chapter ---------------------------------------------------------------------------------------

void oCK7ChapterItemDesc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Tarn ChapterItemDesc"));
	// This minor is the one Serialize branches on. A field added to the stored layout needs a
	// higher c_uMinor and a test in Serialize, or older data would be read with the wrong layout.
	meta.SetVersion(oCVersion(1, c_uMinor));
	oREGISTER_ATTRIBUTE(meta, oCK7ChapterItemDesc, m_rSmallPic, 1)
	->SetLabel("Small picture");
	oREGISTER_ATTRIBUTE(meta, oCK7ChapterItemDesc, m_rLargePic, 2)
	->SetLabel("Large picture");
}
oREGISTER_CLASS(oCK7ChapterItemDesc)

bool oCK7ChapterItemDesc::Serialize(oISerializer& s)
{
	unsigned const minor = oK7ChapterStoredMinor(s, c_uClassId, c_uMinor);
	if (!oISerializable::Serialize(s))
		return false;
	// The order of these two lists is the stored order; changing it breaks existing data.
	for (oCLocalSentence* sentence : {&m_lsTitle, &m_lsDesc, &m_lsMainQuestTitle})
		if (!oSTSerialize<oCLocalSentence>::Serialize(s, *sentence, nullptr))
			return false;
	for (oCTResourceRef<oCTexture>* picture : {&m_rSmallPic, &m_rLargePic})
		if (!oSTSerialize<oCTResourceRef<oCTexture>>::Serialize(s, *picture, nullptr))
			return false;
	// With a stored minor of 2 the data ends after the pictures. Reading a stream here would
	// consume bytes that belong to whatever follows.
	if (minor < 3)
	{
		// An older description has no stream: it cannot be started.
		if (!s.IsSaving())
			m_sLevelPath = oCTResourceRef<oCGameStream>();
		return true;
	}
	return m_sLevelPath.Serialize(s, nullptr);
}

void oCK7ChapterItemDesc::OnGameRegister()
{
	for (oCLocalSentence* sentence : {&m_lsTitle, &m_lsDesc, &m_lsMainQuestTitle})
		sentence->OnGameRegister(oCRscRequest(oCRscRequest::Default));
	oK7LoadChapterPicture(m_rSmallPic);
	oK7LoadChapterPicture(m_rLargePic);
}

void oCK7ChapterItemDesc::OnPostGameRegister()
{
	for (oCLocalSentence* sentence : {&m_lsTitle, &m_lsDesc, &m_lsMainQuestTitle})
		sentence->OnPostGameRegister();
}

void oCK7ChapterItemDesc::OnGameUnregister()
{
	for (oCLocalSentence* sentence : {&m_lsTitle, &m_lsDesc, &m_lsMainQuestTitle})
		sentence->OnGameUnregister();
	m_rSmallPic.Unload();
	m_rLargePic.Unload();
}

// --- list ------------------------------------------------------------------------------------------

void oCK7ChapterItemDescListGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Tarn ChapterItemDesc List GO"));
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCK7ChapterItemDescListGo)

bool oCK7ChapterItemDescListGo::Serialize(oISerializer& s)
{
	// The base fields come first in the data, and a failure there stops before the entries are
	// read.
	return oIImmaterialGo::Serialize(s) && oSTSerialize<oCTVector<oCK7ChapterItemDesc>>::Serialize(s, m_aoItems, "m_aoItems");
}

void oCK7ChapterItemDescListGo::OnGameRegister()
{
	oIImmaterialGo::OnGameRegister();
	for (oCK7ChapterItemDesc& item : m_aoItems)
		item.OnGameRegister();
	// Published last, once each entry has registered its sentences and requested its pictures.
	oCK7ChapterSelectMenuGs::RegisterChapterItemDescListGo(*this);
}

void oCK7ChapterItemDescListGo::OnPostGameRegister()
{
	for (oCK7ChapterItemDesc& item : m_aoItems)
		item.OnPostGameRegister();
	oIImmaterialGo::OnPostGameRegister();
}

void oCK7ChapterItemDescListGo::OnGameUnregister()
{
	for (oCK7ChapterItemDesc& item : m_aoItems)
		item.OnGameUnregister();
	oCK7ChapterSelectMenuGs::UnregisterChapterItemDescListGo(*this);
	oIImmaterialGo::OnGameUnregister();
}

// --- screen ----------------------------------------------------------------------------------------

oREGISTER_CLASS(oCK7ChapterSelectMenuGs)
void oCK7ChapterSelectMenuGs::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Tarn chapter selection")); }

// Keeps only the address, without ownership: the list has to unregister before it goes away, which
// its OnGameUnregister does.
void oCK7ChapterSelectMenuGs::RegisterChapterItemDescListGo(oCK7ChapterItemDescListGo const& list) { s_pList = &list; }

void oCK7ChapterSelectMenuGs::UnregisterChapterItemDescListGo(oCK7ChapterItemDescListGo const& list)
{
	// A list that leaves after another one came takes nothing with it.
	if (s_pList == &list)
		s_pList = nullptr;
}

// An empty stream is refused silently, the other two cases with a report. The path is checked
// before the disk is asked, so a path that leaves the resource root is not even looked up.
bool oCK7ChapterSelectMenuGs::IsStartable(oCK7ChapterItemDesc const& chapter)
{
	oCResourceRef const& stream = chapter.m_sLevelPath;
	if (stream.IsEmpty())
		return false;
	if (!oResourceIsSafeRelativePath(stream.GetArchiveId()) || !oResourceIsSafeRelativePath(stream.GetPath()))
	{
		oReportError("Chapters", "the stream '%s/%s' is not inside the resource root: the chapter cannot start", stream.GetArchiveId().GetPtr(),
			stream.GetPath().GetPtr());
		return false;
	}
	if (!stream.GetSourcePathExists())
	{
		oReportError("Chapters", "the stream '%s/%s' does not exist: the chapter cannot start", stream.GetArchiveId().GetPtr(), stream.GetPath().GetPtr());
		return false;
	}
	return true;
}

void oCK7ChapterSelectMenuGs::GetNeighbours(unsigned i, unsigned count, unsigned (&out)[4])
{
	// Two columns: odd chapters on the right.
	out[0] = i > 1 ? i - 2 : c_uNoNeighbour;
	// With 5 chapters, index 2 gets up 0, down 4, right 3 and no left; index 4, alone on the last
	// row, gets only up 2, since 6 and 5 are not below the count. The steps of 2 stand for one row
	// and must follow c_uColumns if it changes.
	out[1] = i + 2 < count ? i + 2 : c_uNoNeighbour;
	out[2] = i % c_uColumns == 1 ? i - 1 : c_uNoNeighbour;
	out[3] = i % c_uColumns == 0 && i + 1 < count ? i + 1 : c_uNoNeighbour;
}

void oCK7ChapterSelectMenuGs::OnEnter(oSTime const& time)
{
	m_pWindow = CreateWindowDesc(c_rrK7ChapterSelectMenuUiDesc, nullptr);
	if (m_pWindow)
		m_pWindow->FitToParent(true, 0);
	m_pGame = dynamic_cast<oCK7Game*>(GetGame());
	oIGameState::OnEnter(time);
	oC2dElementDesc* root = m_pWindow ? m_pWindow->GetRootDesc() : nullptr;
	oC2dElementDesc* left = root ? root->FindChildRec(oCTStrLiteral<char>("LEFT_FRAME")) : nullptr;
	// The template is looked up in the description, not among the built windows: BuildInstance
	// makes one panel from it per chapter.
	m_pTemplate = left ? left->FindChildRec(oCTStrLiteral<char>("CHAPTER_TEMPLATE_FRAME")) : nullptr;
	m_pZone = oK7FindWidget<oCUINavigableZone>(m_pWindow, "CHAPTERS_FRAME");
	m_pPictureFrame = m_pWindow ? m_pWindow->FindChildByIdentifierRec(oCTStrLiteral<char>("CHAPTER_PICTURE_FRAME")) : nullptr;
	m_pIndex = oK7FindWidget<oCUILabel>(m_pWindow, "CHAPTER_INDEX");
	m_pTitle = oK7FindWidget<oCUILabel>(m_pWindow, "CHAPTER_TITLE");
	m_pDesc = oK7FindWidget<oCUILabel>(m_pWindow, "CHAPTER_DESC");
	m_pPicture = oK7FindWidget<oCUIPicture>(m_pWindow, "CHAPTER_IMG");
	m_pMainQuestTitle = oK7FindWidget<oCUILabel>(m_pWindow, "MAIN_QUEST_TITLE");
	m_pScroll = oK7FindWidget<oCUIScrollPanel>(m_pWindow, "SCROLL_FRAME");
	if (m_pWindow == nullptr)
		oReportError("Chapters", "the screen '%s/%s' does not build: no chapter is shown", c_rrK7ChapterSelectMenuUiDesc.GetArchiveId().GetPtr(),
			c_rrK7ChapterSelectMenuUiDesc.GetPath().GetPtr());
	_InitChapterBtns();
}

void oCK7ChapterSelectMenuGs::_InitChapterBtns()
{
	// Without any one of these no panel can be built. The screen then stays open with empty
	// arrays, and cancel still works as long as there is a game.
	if (s_pList == nullptr || m_pTemplate == nullptr || m_pZone == nullptr || m_pGame == nullptr || m_pGame->GetGameUiDesktop() == nullptr)
		return;
	unsigned const count = s_pList->GetCount();
	if (m_pScroll && m_pScroll->GetContentLayer())
	{
		oCUIWindow& content = *m_pScroll->GetContentLayer();
		// The zone moves into the scrolled layer so that the panels scroll with it. Its origin
		// goes to 0,0, which lets _OnButtonSelected use panel positions as scroll positions.
		content.AddChild(*m_pZone);
		m_pZone->SetPosition(0, 0);
		m_pZone->SetSize(content.GetWidth(), content.GetHeight(), true);
	}
	oCIntRect const reference = m_pGame->GetGameUiDesktop()->GetRect();
	// Recorded before the loop; PreUpdate compares the window with this size to decide on a
	// rebuild.
	m_i2BuiltFor = m_pWindow ? m_pWindow->GetSize() : oCInt2(0, 0);
	for (unsigned i = 0; i < count; ++i)
	{
		oCK7ChapterItemDesc const& chapter = s_pList->GetItemDesc(i);
		oCUIWindow* panel = m_pTemplate->BuildInstance(*m_pZone, reference, true);
		// Stopping rather than skipping keeps panel index and chapter index equal for the panels
		// already built.
		if (panel == nullptr)
			break;
		oCUINavigable* navigable = dynamic_cast<oCUINavigable*>(panel);
		if (navigable)
			navigable->SetNavEnabled(true);
		panel->SetEnabled(true);
		oCUIGameButton* button = oK7FindWidget<oCUIGameButton>(panel, "BUTTON");
		if (button)
		{
			button->m_oOnActivated = oCUIGameButton::oTCall(this, &oCK7ChapterSelectMenuGs::_OnButtonChapter);
			button->m_oOnHovered = oCUIGameButton::oTCall(this, &oCK7ChapterSelectMenuGs::_OnButtonSelected);
		}
		// Both arrays grow together, even when the button is null, because the index found in
		// m_apButtons is used on m_apPanels and on the list.
		m_apPanels.AddCopy(panel);
		m_apButtons.AddCopy(button);
		oCUILabel* title = oK7FindWidget<oCUILabel>(panel, "TITLE");
		if (title)
		{
			title->SetTitle(oK7Format(oCTStrLiteral<char>("{} - {}"), {oK7Number(i + 1), chapter.GetTitle().GetSentence()}));
			// The text keeps a quarter of its line's height clear on each
			// side, inside the highlight that follows its width.
			oCUIMargin margin = title->GetClientMargin();
			margin.m_iLeft = margin.m_iRight = title->GetHeight() / 4;
			title->SetClientMargin(margin);
			// The highlight's width below is computed from these minimum sizes, so they must be
			// refreshed after the text and margin change.
			title->RecalcMinClientSize();
		}
		if (oCUIPicture* picture = oK7FindWidget<oCUIPicture>(panel, "PICTURE"))
			picture->SetTexture(chapter.GetLargeTexture().m_pResource);
		oCUISplitPicture* highlight = oK7FindWidget<oCUISplitPicture>(panel, "BG");
		if (highlight && title)
		{
			oCUIMargin const& margin = title->GetClientMargin();
			// Worked example: a text of 200 with margins of 10 gives 220; a border of 12 on each
			// side makes the highlight 244 wide. In a parent 400 wide it is placed at x = 156,
			// flush with the right edge. Without a parent x is 0.
			int32_t const text = std::max(title->GetMinClientSize().m_iX, title->GetMinInternalClientSize().m_iX) + margin.m_iLeft + margin.m_iRight;
			int32_t const width = text + 2 * highlight->GetBorder().m_iX;
			highlight->SetWidth(width);
			oCUIWindow* parent = highlight->GetParent();
			highlight->SetPosition((parent ? parent->GetWidth() : width) - width, highlight->GetPosition().m_iY);
		}
		if (navigable)
		{
			unsigned neighbours[4];
			// Neighbours are linked by name, so a panel can point to one that a later turn of the
			// loop builds. A direction without a neighbour keeps its default name.
			GetNeighbours(i, count, neighbours);
			oCTString<char> names[4];
			for (unsigned d = 0; d < 4; ++d)
				if (neighbours[d] != c_uNoNeighbour)
					names[d] = oK7PanelId(neighbours[d]);
			navigable->SetNeighbourNames(names[0], names[1], names[2], names[3]);
		}
		// Filled row by row: index 3 lands in column 1 of row 1, index 4 in column 0 of row 2.
		panel->SetPosition(int32_t(i % c_uColumns) * panel->GetWidth(), int32_t(i / c_uColumns) * panel->GetHeight());
		panel->SetIdentifier(oK7PanelId(i));
		// Unlit until highlighted.
		if (oCUIWindow* lit = panel->FindChildByIdentifierRec(oCTStrLiteral<char>("BG")))
			lit->HideRightNow();
		panel->_SetVisible(true, true);
	}
	oK7FinishPanelList(m_pWindow, oK7PanelId(0), *m_pZone, m_pScroll, m_apPanels);
}

unsigned oCK7ChapterSelectMenuGs::_IndexOf(oCUIEvent const& event) const { return oK7IndexOfWindow(m_apButtons, event.m_pWindow); }

// Two widgets change: "BACKGROUND" switches colour at once while "BG", the strip behind the title,
// fades. The title turns black on the lit strip and white otherwise. An index without a panel is
// ignored.
void oCK7ChapterSelectMenuGs::_SetPanelLit(unsigned index, bool lit)
{
	oCUIWindow* panel = GetPanel(index);
	if (panel == nullptr)
		return;
	if (lit)
		panel->PlayAnimation(oCTStrLiteral<char>("Bouncy"), false);
	if (oCUISplitPicture* background = oK7FindWidget<oCUISplitPicture>(panel, "BACKGROUND"))
		background->SetColor(lit ? oK7Colors::White : oK7Colors::BlackT60);
	oK7Fade(panel->FindChildByIdentifierRec(oCTStrLiteral<char>("BG")), lit);
	if (oCUILabel* title = oK7FindWidget<oCUILabel>(panel, "TITLE"))
		title->SetTextColor(lit ? oK7Colors::Black : oK7Colors::White);
}

void oCK7ChapterSelectMenuGs::_OnButtonSelected(oCUIEvent& event)
{
	unsigned const b = _IndexOf(event);
	// Both bounds are tested because the list can be replaced after the panels were built, so
	// their counts may differ.
	if (s_pList == nullptr || b >= s_pList->GetCount() || b >= m_apPanels.GetLength())
		return;
	// The previous panel is turned off only if it is another one; hovering the same panel again
	// simply lights it again.
	if (m_uHighlighted < m_apPanels.GetLength() && m_uHighlighted != b)
		_SetPanelLit(m_uHighlighted, false);
	_SetPanelLit(b, true);
	oCK7ChapterItemDesc const& chapter = s_pList->GetItemDesc(b);
	if (m_pPictureFrame)
	{
		// Hidden at once, then shown, so that the frame appears anew for each highlighted chapter.
		m_pPictureFrame->HideRightNow();
		m_pPictureFrame->_SetVisible(true, false);
	}
	if (m_pIndex)
		m_pIndex->SetTitle(oK7Format(oK7IndexFormat(m_pGame), {oK7Number(b + 1)}));
	if (m_pTitle)
		m_pTitle->SetTitle(chapter.GetTitle().GetSentence());
	if (m_pDesc)
		m_pDesc->SetTitle(chapter.GetDescription().GetSentence());
	if (m_pMainQuestTitle)
		m_pMainQuestTitle->SetTitle(chapter.GetMainQuestTitle().GetSentence());
	if (m_pPicture)
		m_pPicture->SetTexture(chapter.GetLargeTexture().m_pResource);
	if (m_pScroll)
	{
		// Passes the panel's top and bottom: a panel at y = 300 whose children need 120 gives 300
		// to 420.
		oCUIWindow const& panel = *m_apPanels[b];
		m_pScroll->ViewScrollTopBottom(panel.GetPosition().m_iY, panel.GetPosition().m_iY + panel.CalcRequiredChildrenSize().m_iY);
	}
	// Updated last, since the code above still needs the previous index to turn that panel off.
	m_uHighlighted = b;
}

void oCK7ChapterSelectMenuGs::_OnButtonChapter(oCUIEvent& event)
{
	unsigned const b = _IndexOf(event);
	// A child that is active or still waiting to be pushed blocks the choice, so a repeated
	// activation cannot start a second chain.
	if (s_pList == nullptr || b >= s_pList->GetCount() || GetChildState() || GetPendingChildState())
		return;
	oCK7ChapterItemDesc const& chapter = s_pList->GetItemDesc(b);
	if (!IsStartable(chapter))
		return;
	// Kept in the state because it is read only after the whole child chain has ended, in
	// OnChildPoped.
	m_rChosenStream = chapter.m_sLevelPath;
	// Clears the mark left by an earlier cancelled attempt, which would otherwise discard this
	// choice.
	m_bCancelled = false;
	oCK7DifficultySelectMenuGs* difficulty = oNew<oCK7DifficultySelectMenuGs>();
	difficulty->m_oResultCall = oCK7StateMenu::oTResultCall(this, &oCK7ChapterSelectMenuGs::_OnLobbyResult);
	PushChildState(*difficulty);
}

void oCK7ChapterSelectMenuGs::_ClearChapterBtns()
{
	for (oCUIWindow* panel : m_apPanels)
	{
		// The zone must forget the panel before it is destroyed, or it would keep a pointer to a
		// deleted window.
		if (oCUINavigable* navigable = dynamic_cast<oCUINavigable*>(panel); navigable && m_pZone)
			m_pZone->UnregisterNavigable(*navigable);
		panel->DestroyAndDelayDelete();
	}
	m_apPanels.Clear();
	m_apButtons.Clear();
}

void oCK7ChapterSelectMenuGs::PreUpdate(oSTime const&)
{
	// The panels are laid out once, at the size they were built for: a new
	// window size builds them again, the highlighted chapter kept.
	if (m_pWindow && !m_apPanels.IsEmpty() && m_pWindow->GetSize() != m_i2BuiltFor)
	{
		// Copied first, because _OnButtonSelected overwrites the member when a new panel gets
		// highlighted.
		unsigned const highlighted = m_uHighlighted;
		_ClearChapterBtns();
		_InitChapterBtns();
		if (oCUINavigable* panel = dynamic_cast<oCUINavigable*>(GetPanel(highlighted)); panel && m_pZone && highlighted != 0)
			m_pZone->_SetCurrent(*panel);
	}
	// Input stops here while a child is on top, but the rebuild above has already run, so a resize
	// during the child is still followed.
	if (!HasFocus(true) || AskedForPop() || m_pGame == nullptr)
		return;
	if (m_pZone)
		oK7UpdateMenuNavigation(*m_pGame, *m_pZone, 3, true);
	oCInputKeyAction& cancel = m_pGame->GrabMenuKey(oCK7Game::CancelKey);
	// The stroke is consumed, so the same press does not also act on another reader of this key.
	if (cancel._GetAndEat(cancel.GetJustStroke()))
		AskPopThisStateRec();
}

void oCK7ChapterSelectMenuGs::OnChildPushed(oSTime const& time)
{
	oIWindowDescGs::OnChildPushed(time);
	// Only hidden, not destroyed: the panels and the highlight are still there if the player comes
	// back.
	oK7Fade(m_pWindow, false);
}

void oCK7ChapterSelectMenuGs::OnChildPoped(oSTime const& time)
{
	oIWindowDescGs::OnChildPoped(time);
	oK7Fade(m_pWindow, true);
	// After a cancel the screen stays, visible again and ready for another choice. Otherwise the
	// stream goes to the main menu and this state asks to be popped, even when no main menu is
	// found on the stack.
	if (m_bCancelled)
		return;
	oCGameStateStack* stack = GetStack();
	if (oCK7MainMenuGs* menu = stack ? oCK7MainMenuGs::FindShipped(*stack) : nullptr)
		menu->ValidChapterSelection(m_rChosenStream);
	AskPopThisState();
}

void oCK7ChapterSelectMenuGs::OnExit(oSTime const& time)
{
	// Only the pointers are dropped, before the base class runs its own exit; unlike
	// _ClearChapterBtns, nothing is destroyed here.
	m_pZone = nullptr;
	m_pTemplate = nullptr;
	m_pWindow = nullptr;
	m_pPictureFrame = m_pPicture = nullptr;
	m_pIndex = m_pTitle = m_pDesc = m_pMainQuestTitle = nullptr;
	m_pScroll = nullptr;
	m_apPanels.Clear();
	m_apButtons.Clear();
	oIWindowDescGs::OnExit(time);
}
