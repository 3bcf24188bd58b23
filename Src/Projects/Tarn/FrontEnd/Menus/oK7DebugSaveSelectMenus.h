#pragma once
// The developers' screens that start play from loose save streams, reached
// only with "-dev" (the main menu's debug entry):
// - oCK7Cheat_SaveSelectMenuGs ("Menus/Cheat_SaveSelectMenu.level.ot"): the
//   streams of "<resource root>_Cheat_Saves/", then the lobby, then the main
//   menu's ValidChapterSelection; up on the first panel wraps to the last;
// - oCK7DebugSavesSelectMenuGs ("Menus/DebugSavesSelectMenu.level.ot"): the
//   streams of "<resource root>_DebugSaves/" (one per test level), handed
//   straight to the main menu.
// Each lists its folder as a column of panels "1 - name", "2 - name"... in
// name order (a Linux listing has no stable order), built from the screen's
// template "CHAPTER_TEMPLATE_FRAME". Only regular files ending in ".ob" whose
// envelope (version and CRC) reads as a game save are listed; links, folders
// and names that would leave the folder are not. A choice is checked again
// before it is handed on, so a stream changed since the listing starts
// nothing. Without "-dev" either screen lists nothing (and makes no folder)
// however it was created.
//
//     menu: PushChildState(*oNew<oCK7Cheat_SaveSelectMenuGs>());
//
// Main thread only.

#include "Engine/App/oWindowDescHolder.h"
#include "Files/oFile.h"
#include "Resource/oResourceRef.h"

class oC2dElementDesc;
class oCK7Game;
class oCUIEvent;
class oCUINavigableZone;
class oCUIScrollPanel;

extern oCResourceRef const c_rrK7CheatSaveSelectMenuUiDesc;
extern oCResourceRef const c_rrK7DebugSavesSelectMenuUiDesc;
extern char const* const c_szK7CheatSavesFolder; // "_Cheat_Saves"
extern char const* const c_szK7DebugSavesFolder; // "_DebugSaves"

// The folder's full path: the resource root, the folder and "/".
oCTString<char> oK7GetDevSavesDirectory(char const* folder);
// Whether the root is writable: the debug folder is made only then.
bool oK7IsResourceRootWritable();
// The folder's save streams by name: regular ".ob" files, inside the
// resource root, whose envelope decodes as a game save. An empty or missing
// folder gives none; a refused file is reported once with its reason.
oCDirectoryContent oK7ListDevSaveStreams(char const* folder);
// The one stream, checked as the listing checks it.
bool oK7IsDevSaveStream(char const* folder, oCTStr<char> const& name);

// The two screens' shared body; the class says its folder and screen.
class oCK7DevSaveSelectMenuGs : public oIWindowDescGs
{
	oREFLECTED_VIRTUAL_CLASS(oCK7DevSaveSelectMenuGs, oIWindowDescGs, 0x11A934C8)
public:
	void OnEnter(oSTime const& time) override;
	void OnExit(oSTime const& time) override;
	void PreUpdate(oSTime const& time) override;

	unsigned GetPanelCount() const { return m_apPanels.GetLength(); }
	oCUIWindow* GetPanel(unsigned index) const { return index < m_apPanels.GetLength() ? m_apPanels[index] : nullptr; }
	oCDirectoryContent const& GetFiles() const { return m_aFiles; }
	unsigned GetHighlighted() const { return m_uHighlighted; }
	oCUINavigableZone* GetZone() const { return m_pZone; }

	void _InitChapterBtns();
	void _OnButtonChapter(oCUIEvent& event);
	void _OnButtonSelected(oCUIEvent& event);

protected:
	virtual char const* _GetFolder() const { return c_szK7DebugSavesFolder; }
	virtual oCResourceRef const& _GetScreen() const { return c_rrK7DebugSavesSelectMenuUiDesc; }
	// The ends of the column join (up on the first goes to the last).
	virtual bool _WrapsAround() const { return false; }
	virtual void _OnEntered() {}
	// The checked choice of file index.
	virtual void _Choose(oCResourceRef const&) {}
	// The top-most main menu's ValidChapterSelection; false without one.
	bool _HandToMainMenu(oCResourceRef const& stream);
	unsigned _IndexOf(oCUIEvent const& event) const;

	oC2dWindowDescWindow* m_pWindow = nullptr;
	oC2dElementDesc* m_pTemplate = nullptr;
	oCUINavigableZone* m_pZone = nullptr;
	oCUIScrollPanel* m_pScroll = nullptr;
	unsigned m_uHighlighted = 0;
	oCK7Game* m_pGame = nullptr;
	oCDirectoryContent m_aFiles;
	oCTVector<oCUIWindow*> m_apPanels;
	oCTVector<oCUIWindow*> m_apButtons;
};

class oCK7Cheat_SaveSelectMenuGs : public oCK7DevSaveSelectMenuGs
{
	oREFLECTED_VIRTUAL_CLASS(oCK7Cheat_SaveSelectMenuGs, oCK7DevSaveSelectMenuGs, 0x11A934C9)
public:
	void OnChildPushed(oSTime const& time) override;
	void OnChildPoped(oSTime const&) override {}

	// Makes the folder (the screens never do).
	static bool CreateCheatSelectSaveDirectory();
	void ValidateChapterSelection(unsigned index);
	void _OnLobbyResult(bool ok);
	oCResourceRef const& GetChosenStream() const { return m_rChosenStream; }
	bool IsCancelled() const { return m_bCancelled; }

protected:
	char const* _GetFolder() const override { return c_szK7CheatSavesFolder; }
	oCResourceRef const& _GetScreen() const override { return c_rrK7CheatSaveSelectMenuUiDesc; }
	bool _WrapsAround() const override { return true; }
	void _Choose(oCResourceRef const& stream) override;

private:
	oCResourceRef m_rChosenStream;
	bool m_bCancelled = false;
};

class oCK7DebugSavesSelectMenuGs : public oCK7DevSaveSelectMenuGs
{
	oREFLECTED_VIRTUAL_CLASS(oCK7DebugSavesSelectMenuGs, oCK7DevSaveSelectMenuGs, 0x11F45214)
public:
	// Makes the folder, only when the resource root is writable.
	static bool CreateDebugSavesDirectory();
	static oCTString<char> _GetDebugSavesDirFullPath() { return oK7GetDevSavesDirectory(c_szK7DebugSavesFolder); }

protected:
	void _OnEntered() override { CreateDebugSavesDirectory(); }
	void _Choose(oCResourceRef const& stream) override;
};
