#pragma once
// The chapters the title screen offers and the screen that starts them:
// - oCK7ChapterItemDesc: one chapter as the level data describes it (title,
//   description and main-quest title sentences, small and large pictures,
//   the stream it starts from, stored from minor 3);
// - oCK7ChapterItemDescListGo: the list, placed once in the front end's
//   settings level ("Settings/FrontEnd.level.ot"); registered in the game it
//   loads its texts and pictures and becomes the chapter list of the screen;
// - oCK7ChapterSelectMenuGs ("Menus/ChapterSelectMenu.level.ot" of the "Ui"
//   archive): the chapters as a two-column grid of panels built from the
//   screen's template, the highlighted one's number, title, description,
//   picture and main-quest title beside them; a choice runs the difficulty,
//   costume and lobby chain and, once it is completed, hands the chapter's
//   stream to the main menu (oCK7MainMenuGs::ValidChapterSelection).
//
//     main menu: PushChildState(*oNew<oCK7ChapterSelectMenuGs>());
//
// A chapter without a stream cannot be started; without a registered list
// the screen shows no chapter. Main thread only.

#include "Engine/App/oWindowDescHolder.h"
#include "Engine/Objects/oImmaterialGo.h"
#include "Engine/Scene/oGameStream.h"
#include "Localization/oLocalSentence.h"
#include "Render/Materials/oTexture.h"
#include "Resource/oResourceRefSerialize.h"

class oC2dElementDesc;
class oCK7Game;
class oCUIEvent;
class oCUILabel;
class oCUINavigableZone;
class oCUIPicture;
class oCUIScrollPanel;

// The format of a chapter's index, a common text (its wording is data).
extern unsigned const c_uK7ChapterIndexText;
extern oCResourceRef const c_rrK7ChapterSelectMenuUiDesc;

class oCK7ChapterItemDesc : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCK7ChapterItemDesc, oISerializable, 0x11731367)
public:
	static constexpr unsigned c_uMinor = 3;

	// The fields in order; the level path from minor 3 (empty before).
	bool Serialize(oISerializer& s) override;
	void OnGameRegister();
	void OnPostGameRegister();
	void OnGameUnregister();

	virtual oCLocalSentence const& GetTitle() const { return m_lsTitle; }
	virtual oCLocalSentence const& GetDescription() const { return m_lsDesc; }
	virtual oCLocalSentence const& GetMainQuestTitle() const { return m_lsMainQuestTitle; }
	virtual oCTResourceRef<oCTexture> const& GetSmallTexture() const { return m_rSmallPic; }
	virtual oCTResourceRef<oCTexture> const& GetLargeTexture() const { return m_rLargePic; }

	oCLocalSentence m_lsTitle;
	oCLocalSentence m_lsDesc;
	oCLocalSentence m_lsMainQuestTitle;
	oCTResourceRef<oCTexture> m_rSmallPic;
	oCTResourceRef<oCTexture> m_rLargePic;
	// The stream the chapter starts from; empty: it cannot be started.
	oCTResourceRef<oCGameStream> m_sLevelPath;
};

class oCK7ChapterItemDescListGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCK7ChapterItemDescListGo, oIImmaterialGo, 0x11731433)
public:
	oCK7ChapterItemDescListGo() = default;
	// The registry's copy makes a fresh object: nothing is copied.
	oCK7ChapterItemDescListGo(oCK7ChapterItemDescListGo const&) : oCK7ChapterItemDescListGo() {}

	// The game-object fields, then the entries.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;

	// No bounds check: callers compare the index with the count first.
	virtual oCK7ChapterItemDesc const& GetItemDesc(unsigned index) const { return m_aoItems[index]; }
	unsigned GetCount() const { return m_aoItems.GetLength(); }

	oCTVector<oCK7ChapterItemDesc> m_aoItems;
};

class oCK7ChapterSelectMenuGs : public oIWindowDescGs
{
	oREFLECTED_VIRTUAL_CLASS(oCK7ChapterSelectMenuGs, oIWindowDescGs, 0x113EC72A)
public:
	static constexpr unsigned c_uColumns = 2;

	// The list becomes the chapter list, replacing the one before.
	static void RegisterChapterItemDescListGo(oCK7ChapterItemDescListGo const& list);
	// Forgets the list when it is the registered one; another stays.
	static void UnregisterChapterItemDescListGo(oCK7ChapterItemDescListGo const& list);
	static oCK7ChapterItemDescListGo const* GetChapterItemDescListGo() { return s_pList; }
	// The pad neighbours of chapter index among count in two columns: up,
	// down, left, right; c_uNoNeighbour where there is none.
	static constexpr unsigned c_uNoNeighbour = ~0u;
	static void GetNeighbours(unsigned index, unsigned count, unsigned (&out)[4]);
	// A stream, inside the resource root, whose file exists; an error says
	// why not.
	static bool IsStartable(oCK7ChapterItemDesc const& chapter);

	void OnEnter(oSTime const& time) override;
	void OnExit(oSTime const& time) override;
	void PreUpdate(oSTime const& time) override;
	void OnChildPushed(oSTime const& time) override;
	void OnChildPoped(oSTime const& time) override;

	unsigned GetHighlighted() const { return m_uHighlighted; }
	unsigned GetPanelCount() const { return m_apPanels.GetLength(); }
	oCUIWindow* GetPanel(unsigned index) const { return index < m_apPanels.GetLength() ? m_apPanels[index] : nullptr; }
	oCUINavigableZone* GetZone() const { return m_pZone; }
	oCResourceRef const& GetChosenStream() const { return m_rChosenStream; }
	bool IsCancelled() const { return m_bCancelled; }

	void _InitChapterBtns();
	void _OnButtonChapter(oCUIEvent& event);
	void _OnButtonSelected(oCUIEvent& event);
	void _OnLobbyResult(bool result) { m_bCancelled = !result; }

private:
	unsigned _IndexOf(oCUIEvent const& event) const;
	void _ClearChapterBtns();
	void _SetPanelLit(unsigned index, bool lit);

	static inline oCK7ChapterItemDescListGo const* s_pList = nullptr;
	oCResourceRef m_rChosenStream;
	oC2dWindowDescWindow* m_pWindow = nullptr;
	oC2dElementDesc* m_pTemplate = nullptr;
	oCUINavigableZone* m_pZone = nullptr;
	oCUIWindow* m_pPictureFrame = nullptr;
	oCUILabel* m_pIndex = nullptr;
	oCUILabel* m_pTitle = nullptr;
	oCUILabel* m_pDesc = nullptr;
	oCUIPicture* m_pPicture = nullptr;
	oCUILabel* m_pMainQuestTitle = nullptr;
	oCUIScrollPanel* m_pScroll = nullptr;
	unsigned m_uHighlighted = 0;
	bool m_bCancelled = false;
	oCK7Game* m_pGame = nullptr;
	// The panels built from the template and their buttons, chapter by chapter.
	oCTVector<oCUIWindow*> m_apPanels;
	oCTVector<oCUIWindow*> m_apButtons;
	// The window's size the panels were built at.
	oCInt2 m_i2BuiltFor{0, 0};
};
