/*
 * Lists loose save streams from a folder under the resource root and starts play from the one
 * picked. Opening a screen builds its window, checks each file by loading it, and makes one panel
 * for each file that passes, with files, panels and buttons sharing one index. A button call turns
 * its event back into that index, checks the file again and passes a resource reference to the
 * virtual _Choose. The cheat screen then waits for a lobby's result, while the debug screen hands
 * the stream on at once and closes.
 */
#include "Tarn/FrontEnd/Menus/oK7DebugSaveSelectMenus.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "Engine/App/oGame.h"
#include "Engine/App/oGameUiDesktop.h"
#include "Engine/Objects/o2dWindowDescGo.h"
#include "Files/oStream.h"
#include "Game/Saves/oSavesManager.h"
#include "Game/Ui/oUIGameButton.h"
#include "Game/Ui/oUINavigable.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Resource/oArchive.h"
#include "Render/Materials/oTexture.h"
#include "Tarn/App/oK7Common.h"
#include "Tarn/App/oK7CommonGame.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/Menus/oK7SelectionMenus.h"
#include "Tarn/FrontEnd/Widgets/oK7MenuWidgets.h"
#include "Tarn/FrontEnd/oK7MenuNavigation.h"
#include "Tarn/FrontEnd/oK7PlayerProgression.h"
#include "Ui/Descriptions/o2dElementDesc.h"
#include "Ui/oUIEvent.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIScroll.h"

oCResourceRef const c_rrK7CheatSaveSelectMenuUiDesc(oCTStrLiteral<char>("Ui"), oCTStrLiteral<char>("Menus/Cheat_SaveSelectMenu.level.ot"));
oCResourceRef const c_rrK7DebugSavesSelectMenuUiDesc(oCTStrLiteral<char>("Ui"), oCTStrLiteral<char>("Menus/DebugSavesSelectMenu.level.ot"));
char const* const c_szK7CheatSavesFolder = "_Cheat_Saves";
char const* const c_szK7DebugSavesFolder = "_DebugSaves";

oREGISTER_CLASS(oCK7DevSaveSelectMenuGs)
void oCK7DevSaveSelectMenuGs::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Tarn developer save selection")); }
oREGISTER_CLASS(oCK7Cheat_SaveSelectMenuGs)
void oCK7Cheat_SaveSelectMenuGs::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Tarn cheat save selection")); }
oREGISTER_CLASS(oCK7DebugSavesSelectMenuGs)
void oCK7DebugSavesSelectMenuGs::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Tarn debug saves selection")); }

// --- listing -------------------------------------------------------------------------------------

namespace
{
	constexpr char c_szK7SaveStreamExt[] = ".ob";

	// The text must be longer than the ending, so a file named just ".ob" fails. For "a.ob" the
	// length is 4 against 3, and the comparison starts at offset 1.
	bool oK7EndsWith(oCTStr<char> const& text, char const* end)
	{
		size_t const length = std::strlen(end);
		return text.GetLength() > length && std::strcmp(text.GetPtr() + text.GetLength() - length, end) == 0;
	}

	// The real path, or empty when it does not resolve.
	oCTString<char> oK7RealPath(oCTStr<char> const& path)
	{
		char resolved[PATH_MAX];
		return realpath(path.GetPtr(), resolved) ? oCTString<char>(resolved) : oCTString<char>();
	}

	// Why the stream is refused, or null for a sound one.
	char const* oK7CheckDevSaveStream(char const* folder, oCTStr<char> const& name)
	{
		if (!oK7EndsWith(name, c_szK7SaveStreamExt))
			return "not a save stream (\".ob\")";
		// One name inside the folder: no separator, no "..", nothing absolute.
		if (!oResourceIsSafeRelativePath(name) || name.Contains('/') || name.Contains('\\'))
			return "the name leaves its folder";
		oCTString<char> path = oK7GetDevSavesDirectory(folder);
		path += name;
		struct stat st;
		// lstat looks at the entry itself where stat would follow it, so a link named "a.ob" that
		// points at a good save is still refused.
		if (lstat(path.GetPtr(), &st) != 0 || !S_ISREG(st.st_mode))
			return "not a regular file";
		// A folder that is itself a link to elsewhere is refused as well.
		oCTString<char> const root = oK7RealPath(g_oArchiveManager.GetRootDirectory());
		oCTString<char> const real = oK7RealPath(path);
		// A plain prefix match is not enough: with the root "/data/res", "/data/res2/a.ob" matches
		// all 9 characters, but its next one is '2' and not '/'. The length test comes first so
		// that this next character exists. It also refuses a path that did not resolve, whose
		// length is 0.
		if (root.IsEmpty() || real.GetLength() <= root.GetLength() || std::strncmp(real.GetPtr(), root.GetPtr(), root.GetLength()) != 0 ||
			real.GetPtr()[root.GetLength()] != '/')
			return "the file is outside the resource root";
		oCMemoryBinaryStream bytes;
		if (!bytes.ReadFileContent(path, false))
			return "the file does not read";
		// The save is decoded into a throwaway object, as only success or failure matters here.
		// Each check therefore costs a read and a load.
		oCK7GameSave scratch;
		if (!oCSaveHelper::LoadObjectFromBinaryStream(scratch, bytes))
			return "not a game save, or damaged (envelope version or CRC)";
		return nullptr;
	}
} // namespace

// A root "/data/res" with the folder "_DebugSaves" gives "/data/res/_DebugSaves/". Callers append
// a file name directly, so the final slash must stay. An empty root gives a relative path, which
// the stream check refuses because the root does not resolve.
oCTString<char> oK7GetDevSavesDirectory(char const* folder)
{
	oCTString<char> path = g_oArchiveManager.GetRootDirectory();
	if (path.IsNotEmpty() && !oK7EndsWith(path, "/"))
		path += '/';
	path += folder;
	path += '/';
	return path;
}

bool oK7IsResourceRootWritable()
{
	oCTStr<char> const& root = g_oArchiveManager.GetRootDirectory();
	// A read-only mount, or a tree installed without write bits, even for
	// a user the permissions would let through.
	struct stat st;
	struct statvfs fs;
	if (root.IsEmpty() || stat(root.GetPtr(), &st) != 0 || !S_ISDIR(st.st_mode) || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
		return false;
	if (statvfs(root.GetPtr(), &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0)
		return false;
	return access(root.GetPtr(), W_OK) == 0;
}

// Reports each refusal as an error, so opening a screen logs a line for every unfit entry found in
// its folder, and a choice refused later logs again.
bool oK7IsDevSaveStream(char const* folder, oCTStr<char> const& name)
{
	char const* refused = oK7CheckDevSaveStream(folder, name);
	if (refused)
		oReportError("Debug saves", "'%s/%s' is refused: %s", folder, name.GetPtr(), refused);
	return refused == nullptr;
}

oCDirectoryContent oK7ListDevSaveStreams(char const* folder)
{
	oCDirectoryContent listed;
	oGetDirectoryFiles(oK7GetDevSavesDirectory(folder), listed, oCTStrLiteral<char>("*"), false);
	// strcmp sorts by byte value, so "10.ob" comes before "2.ob" and capitals before small
	// letters. The panel numbers follow this order.
	std::sort(listed.begin(), listed.end(),
		[](oSDirectoryContentEntry const& a, oSDirectoryContentEntry const& b) { return std::strcmp(a.m_sName.GetPtr(), b.m_sName.GetPtr()) < 0; });
	oCDirectoryContent kept;
	for (oSDirectoryContentEntry const& entry : listed)
		if (oK7IsDevSaveStream(folder, entry.m_sName))
			kept.AddCopy(entry);
	return kept;
}

bool oCK7Cheat_SaveSelectMenuGs::CreateCheatSelectSaveDirectory()
{
	return oK7IsResourceRootWritable() && oCreateDirectory(oK7GetDevSavesDirectory(c_szK7CheatSavesFolder), oSDirectoryCreate::AcceptExisting, false);
}

bool oCK7DebugSavesSelectMenuGs::CreateDebugSavesDirectory()
{
	// A read-only (installed) root is left as it is.
	return oK7IsResourceRootWritable() && oCreateDirectory(_GetDebugSavesDirFullPath(), oSDirectoryCreate::AcceptExisting, false);
}

// --- screens -------------------------------------------------------------------------------------

namespace
{
	oCTString<char> oK7DevPanelId(unsigned index)
	{
		char buffer[32];
		std::snprintf(buffer, sizeof(buffer), "CHAPTER_%u_FRAME", index);
		return oCTString<char>(buffer);
	}

	void oK7DevFade(oCUIWindow* window, bool shown)
	{
		if (window)
			window->_SetVisible(shown, false);
	}
} // namespace

void oCK7DevSaveSelectMenuGs::OnEnter(oSTime const& time)
{
	m_pWindow = CreateWindowDesc(_GetScreen(), nullptr);
	if (m_pWindow)
		m_pWindow->FitToParent(true, 0);
	// Set before the early return below, because PreUpdate does nothing without the game, and a
	// screen that lists nothing must still react to the cancel key.
	m_pGame = dynamic_cast<oCK7Game*>(GetGame());
	SetCursorWish(oCTriBool(false));
	oIGameState::OnEnter(time);
	oC2dElementDesc* root = m_pWindow ? m_pWindow->GetRootDesc() : nullptr;
	oC2dElementDesc* left = root ? root->FindChildRec(oCTStrLiteral<char>("LEFT_FRAME")) : nullptr;
	m_pTemplate = left ? left->FindChildRec(oCTStrLiteral<char>("CHAPTER_TEMPLATE_FRAME")) : nullptr;
	m_pZone = oK7FindWidget<oCUINavigableZone>(m_pWindow, "CHAPTERS_FRAME");
	m_pScroll = oK7FindWidget<oCUIScrollPanel>(m_pWindow, "SCROLL_FRAME");
	if (m_pWindow == nullptr)
		oReportError("Debug saves", "the screen '%s/%s' does not build: no save is shown", _GetScreen().GetArchiveId().GetPtr(),
			_GetScreen().GetPath().GetPtr());
	// Developer screens: without "-dev" they list nothing and make no folder,
	// however they were created.
	if (!oCK7MainMenuGs::IsDevEntryOn())
	{
		oReportError("Debug saves", "the developers' save lists need -dev: no save is listed");
		return;
	}
	// Must run before the listing: the debug screen uses it to make its folder when the root is
	// writable.
	_OnEntered();
	m_aFiles = oK7ListDevSaveStreams(_GetFolder());
	_InitChapterBtns();
}

// Builds one panel per listed file and links them into a column. It appends to the panel and
// button lists without clearing them, so it counts on OnExit having emptied them.
void oCK7DevSaveSelectMenuGs::_InitChapterBtns()
{
	unsigned const count = m_aFiles.GetLength();
	if (count == 0 || m_pTemplate == nullptr || m_pZone == nullptr || m_pGame == nullptr || m_pGame->GetGameUiDesktop() == nullptr)
		return;
	if (m_pScroll && m_pScroll->GetContentLayer())
	{
		oCUIWindow& content = *m_pScroll->GetContentLayer();
		// The zone moves into the scroll panel's content layer so that the panels built inside it
		// scroll with that layer. It is then resized to fill its new parent.
		content.AddChild(*m_pZone);
		m_pZone->SetPosition(0, 0);
		m_pZone->SetSize(content.GetWidth(), content.GetHeight(), true);
	}
	oCIntRect const reference = m_pGame->GetGameUiDesktop()->GetRect();
	for (unsigned i = 0; i < count; ++i)
	{
		oCUIWindow* panel = m_pTemplate->BuildInstance(*m_pZone, reference, true);
		// Stops instead of skipping, as a gap would shift later panels away from the file with the
		// same index.
		if (panel == nullptr)
			break;
		oCUINavigable* navigable = dynamic_cast<oCUINavigable*>(panel);
		if (navigable)
			navigable->SetNavEnabled(true);
		panel->SetEnabled(true);
		oCUIGameButton* button = oK7FindWidget<oCUIGameButton>(panel, "BUTTON");
		if (button)
		{
			button->m_oOnActivated = oCUIGameButton::oTCall(this, &oCK7DevSaveSelectMenuGs::_OnButtonChapter);
			button->m_oOnHovered = oCUIGameButton::oTCall(this, &oCK7DevSaveSelectMenuGs::_OnButtonSelected);
			button->_SetVisible(true, false);
		}
		m_apPanels.AddCopy(panel);
		// Added even when null: the button list must stay in step with the panels and files,
		// because a button's index selects both.
		m_apButtons.AddCopy(button);
		if (oCUILabel* title = oK7FindWidget<oCUILabel>(panel, "TITLE"))
		{
			char number[16];
			std::snprintf(number, sizeof(number), "%u - ", i + 1);
			oCTString<char> text(number);
			text += m_aFiles[i].m_sName;
			title->SetTitle(text);
			title->RecalcMinClientSize();
			title->_SetVisible(true, false);
		}
		if (navigable)
		{
			// With three files and wrapping on, panel 0 names CHAPTER_2_FRAME above it and panel 2
			// names CHAPTER_0_FRAME below it; without wrapping those two names are empty. A lone
			// panel does not wrap, or it would be its own neighbour.
			bool const wrap = _WrapsAround() && count > 1;
			oCTString<char> const up = i > 0 ? oK7DevPanelId(i - 1) : wrap ? oK7DevPanelId(count - 1)
																		   : oCTString<char>();
			oCTString<char> const down = i + 1 < count ? oK7DevPanelId(i + 1) : wrap ? oK7DevPanelId(0)
																					 : oCTString<char>();
			navigable->SetNeighbourNames(up, down, oCTString<char>(), oCTString<char>());
		}
		panel->SetPosition(0, int32_t(i) * panel->GetHeight());
		panel->SetIdentifier(oK7DevPanelId(i));
		// Unlit until highlighted.
		if (oCUIWindow* lit = panel->FindChildByIdentifierRec(oCTStrLiteral<char>("BG")))
			lit->HideRightNow();
		panel->_SetVisible(true, true);
	}
	// Runs after the loop because a panel's lower neighbour is built later than the panel itself.
	oK7FinishPanelList(m_pWindow, oK7DevPanelId(0), *m_pZone, m_pScroll, m_apPanels);
}

unsigned oCK7DevSaveSelectMenuGs::_IndexOf(oCUIEvent const& event) const { return oK7IndexOfWindow(m_apButtons, event.m_pWindow); }

void oCK7DevSaveSelectMenuGs::_OnButtonSelected(oCUIEvent& event)
{
	unsigned const a = _IndexOf(event);
	if (a >= m_apPanels.GetLength())
		return;
	// Hovering the lit panel again skips this, as it would turn off the background that is about
	// to be shown. GetPanel gives null for an index past the list.
	if (oCUIWindow* previous = GetPanel(m_uHighlighted); previous && m_uHighlighted != a)
	{
		oK7DevFade(previous->FindChildByIdentifierRec(oCTStrLiteral<char>("BG")), false);
		if (oCUILabel* title = oK7FindWidget<oCUILabel>(previous, "TITLE"))
			title->SetTextColor(oK7Colors::White);
	}
	oCUIWindow& panel = *m_apPanels[a];
	panel.PlayAnimation(oCTStrLiteral<char>("Bouncy"), false);
	oK7DevFade(panel.FindChildByIdentifierRec(oCTStrLiteral<char>("BG")), true);
	if (oCUILabel* title = oK7FindWidget<oCUILabel>(&panel, "TITLE"))
		title->SetTextColor(oK7Colors::Black);
	if (m_pScroll)
		m_pScroll->ViewScrollTopBottom(panel.GetPosition().m_iY, panel.GetPosition().m_iY + panel.GetHeight());
	m_uHighlighted = a;
}

void oCK7DevSaveSelectMenuGs::_OnButtonChapter(oCUIEvent& event)
{
	unsigned const b = _IndexOf(event);
	// A child state that is present or pending means a choice is already under way, so a second
	// press cannot start another.
	if (!HasFocus(false) || b >= m_aFiles.GetLength() || GetChildState() || GetPendingChildState())
		return;
	// The file may have changed since it was listed.
	if (!oK7IsDevSaveStream(_GetFolder(), m_aFiles[b].m_sName))
		return;
	_Choose(oCResourceRef(oCTStr<char>(_GetFolder()), m_aFiles[b].m_sName));
}

// Both screens end here. It returns false and leaves the stream unused when there is no stack or
// no fitting menu on it.
bool oCK7DevSaveSelectMenuGs::_HandToMainMenu(oCResourceRef const& stream)
{
	oCGameStateStack* stack = GetStack();
	// The shipped menu only: under the fair-demo one a choice starts nothing.
	oCK7MainMenuGs* menu = stack ? oCK7MainMenuGs::FindShipped(*stack) : nullptr;
	if (menu == nullptr)
		return false;
	menu->ValidChapterSelection(stream);
	return true;
}

void oCK7DevSaveSelectMenuGs::PreUpdate(oSTime const&)
{
	if (!HasFocus(false) || AskedForPop() || m_pGame == nullptr)
		return;
	if (m_pZone)
		oK7UpdateMenuNavigation(*m_pGame, *m_pZone, 3, true);
	oCInputKeyAction& cancel = m_pGame->GrabMenuKey(oCK7Game::CancelKey);
	if (cancel._GetAndEat(cancel.GetJustStroke()))
		AskPopThisStateRec();
}

void oCK7DevSaveSelectMenuGs::OnExit(oSTime const& time)
{
	// The pointers go before the base class exit. With the lists empty, a late button call finds
	// no index below their length and returns without touching a panel.
	m_pZone = nullptr;
	m_pTemplate = nullptr;
	m_pWindow = nullptr;
	m_pScroll = nullptr;
	m_apPanels.Clear();
	m_apButtons.Clear();
	m_aFiles.Clear();
	oIWindowDescGs::OnExit(time);
}

// --- cheat screen --------------------------------------------------------------------------------

void oCK7Cheat_SaveSelectMenuGs::_Choose(oCResourceRef const& stream)
{
	// Kept in a member because the lobby answers later, through _OnLobbyResult, which takes only a
	// bool.
	m_rChosenStream = stream;
	m_bCancelled = false;
	oCK7LobbyMenuGs* lobby = oNew<oCK7LobbyMenuGs>();
	lobby->m_oResultCall = oCK7StateMenu::oTResultCall(this, &oCK7Cheat_SaveSelectMenuGs::_OnLobbyResult);
	lobby->m_bCallResultImmediately = true;
	lobby->m_bUseInGameBackground = false;
	PushChildState(*lobby);
}

void oCK7Cheat_SaveSelectMenuGs::ValidateChapterSelection(unsigned index)
{
	if (!HasFocus(false) || index >= m_aFiles.GetLength() || GetChildState() || GetPendingChildState())
		return;
	if (oK7IsDevSaveStream(c_szK7CheatSavesFolder, m_aFiles[index].m_sName))
		_Choose(oCResourceRef(oCTStr<char>(c_szK7CheatSavesFolder), m_aFiles[index].m_sName));
}

// Ends the lobby step. On a refusal the window comes back and the player can choose again; on
// success the stored stream goes to the main menu. The OnChildPoped override is empty, so showing
// the window again is done here.
void oCK7Cheat_SaveSelectMenuGs::_OnLobbyResult(bool ok)
{
	m_bCancelled = !ok;
	if (m_pWindow)
		m_pWindow->_SetVisible(true, true);
	if (!ok)
		return;
	// Shown but clear: nothing flashes before the loading screen covers it.
	if (m_pWindow)
		m_pWindow->HideRightNow();
	// The main menu's loading start takes this screen down with its other children.
	_HandToMainMenu(m_rChosenStream);
}

// Hides the list while the lobby is on top; _OnLobbyResult undoes it.
void oCK7Cheat_SaveSelectMenuGs::OnChildPushed(oSTime const& time)
{
	oCK7DevSaveSelectMenuGs::OnChildPushed(time);
	oK7DevFade(m_pWindow, false);
}

// --- debug screen --------------------------------------------------------------------------------

void oCK7DebugSavesSelectMenuGs::_Choose(oCResourceRef const& stream)
{
	// The result is not looked at: the screen closes even when no main menu took the stream.
	_HandToMainMenu(stream);
	AskPopThisState();
}
