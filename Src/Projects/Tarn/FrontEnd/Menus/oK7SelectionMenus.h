#pragma once
// The new-game chain of selection screens, each an oCK7StateMenu that
// passes the next one's answer up, so that its creator learns in one result
// call whether the chain was completed:
// - oCK7DifficultySelectMenuGs ("Menus/DifficultySelectMenu.level.ot"):
//   three panels, Easy, Medium, Hard; a press writes the difficulty to the
//   scene at once, then opens the costume selection (or, from the pause
//   menu, confirms with a short animation and closes after 1 s);
// - oCK7SkinSelectMenuGs ("Menus/SkinSelectMenuUiDesc.level.ot"): a panel
//   per hero whose up and down arrows cycle through the three costumes;
//   validating writes both to the progression, then opens the lobby;
// - oCK7LobbyMenuGs ("Menus/LobbyMenu.level.ot"): one player or two, each
//   panel with both heroes' portraits in the chosen costumes; the choice
//   sets the scene's two-player mode;
// - oCK7ControllersRequestGs: the wait for the pads a lobby needs, granted
//   at once here.
//
//     oCK7DifficultySelectMenuGs* difficulty = oNew<oCK7DifficultySelectMenuGs>();
//     difficulty->m_oResultCall = oCK7StateMenu::oTResultCall(this, &oCMyMenu::_OnNewGame);
//     difficulty->m_bCallResultImmediately = true;
//     difficulty->m_bUseInGameBackground = false;
//     AskPushChildState(*difficulty);
//
// Back answers false and pops. A screen that does not build leaves the
// state on its keys: validate takes the highlighted (default) entry, back
// leaves. Main thread only.

#include "Kernel/Numbers/oColor.h"
#include "Tarn/App/oK7Common.h"
#include "Tarn/FrontEnd/Menus/oK7StateMenu.h"
#include "Tarn/FrontEnd/Widgets/oK7MenuWidgets.h"

class oCUIEvent;
class oCUIGameButton;
class oCUILabel;
class oCUINavigable;
class oCUINavigableZone;
class oCUIPicture;
class oCUISplitPicture;

extern oCResourceRef const c_rrK7DifficultySelectMenuUiDesc;
extern oCResourceRef const c_rrK7SkinSelectMenuUiDesc;
extern oCResourceRef const c_rrK7LobbyMenuUiDesc;

class oCK7DifficultySelectMenuGs : public oCK7StateMenu
{
	oREFLECTED_VIRTUAL_CLASS(oCK7DifficultySelectMenuGs, oCK7StateMenu, 0x117C4FE0)
public:
	static constexpr unsigned c_uCount = oSK7GameDifficulty::Count;
	static constexpr unsigned c_uNone = c_uCount;
	static constexpr float c_fConfirmDelay = 1.0f;
	static constexpr float c_fConfirmFade = 0.5f;

	void OnEnter(oSTime const& time) override;
	void OnExit(oSTime const& time) override;
	void PreUpdate(oSTime const& time) override;
	void OnChildPushed(oSTime const& time) override;
	void OnChildPoped(oSTime const& time) override;

	// c_uNone before the first highlight.
	unsigned GetHighlighted() const { return m_uHighlighted; }
	bool IsClosing() const { return m_bClosing; }
	oCUINavigable* GetFrame(unsigned index) const { return index < c_uCount ? m_apFrames[index] : nullptr; }

	// Set by the creator before the push.
	bool m_bCostumeSelectionNext = true;
	bool m_bDefaultToMedium = true;
	bool m_bConfirmWithAnimation = false;

	void _OnButtonSelected(oCUIEvent& event);
	void _OnButtonPressed(oCUIEvent& event);
	void _SetSelected(unsigned frame, bool on, unsigned index);
	void _OnNextResult(bool result);

private:
	unsigned _IndexOf(oCUIEvent const& event) const;
	void _Choose(unsigned difficulty);

	oCUINavigableZone* m_pZone = nullptr;
	oCUIWindow* m_pWindow = nullptr;
	oCUINavigable* m_apFrames[c_uCount] = {};
	oCUIGameButton* m_apButtons[c_uCount] = {};
	unsigned m_uHighlighted = c_uNone;
	unsigned m_uDefault = oSK7GameDifficulty::Medium;
	oCColor m_acColors[c_uCount];
	oCK7BottomNavigateInputs m_oBottomInputs;
	oCK7MenuTitle m_oTitle;
	bool m_bClosing = false;
	float m_fClosingDelay = 0.f;
};

// One hero's panel of the costume screen; the windows are the screen's.
struct oSK7SkinButton
{
	bool m_bFirstHero = true;
	int m_iCostume = 0;
	oCUINavigable* m_pFrame = nullptr;
	oCUIGameButton* m_pMainButton = nullptr;
	oCUIGameButton* m_pUpButton = nullptr;
	oCUIGameButton* m_pDownButton = nullptr;
	oCUIPicture* m_pUpArrow = nullptr;
	oCUIPicture* m_pDownArrow = nullptr;
	oCUIPicture* m_pPreview = nullptr;
	oCUISplitPicture* m_pBackground = nullptr;
	oCUIWindow* m_pTitleFrame = nullptr;
	oCUILabel* m_pTitle = nullptr;
	oCUIWindow* m_pTitleBackground = nullptr;
};

class oCK7SkinSelectMenuGs : public oCK7StateMenu
{
	oREFLECTED_VIRTUAL_CLASS(oCK7SkinSelectMenuGs, oCK7StateMenu, 0x12353FCB)
public:
	static constexpr unsigned c_uRecords = 2;
	// The common text of the first costume's name; the next ones follow by two.
	static constexpr unsigned c_uSkinNameText = 84;

	void OnEnter(oSTime const& time) override;
	void OnExit(oSTime const& time) override;
	void PreUpdate(oSTime const& time) override;

	oCTString<char> GetSkinName(oSK7PlayerCostume::EType costume) const;
	oSK7SkinButton const& GetRecord(unsigned index) const { return m_aoRecords[index < c_uRecords ? index : 0]; }
	unsigned GetHighlighted() const { return m_uHighlighted; }

	// Set by the creator before the push.
	bool m_bLobbyNext = true;
	bool m_bKeepCostumes = true;

	void _ApplySkin(oSK7SkinButton& record, int costume);
	void _UpdateSkin(oSK7SkinButton& record, bool forward);
	void _OnButtonPressed(oCUIEvent&) {}
	void _OnButtonSelected(oCUIEvent& event);
	void _OnArrowPressed(oCUIEvent& event);
	void _OnArrowSelected(oCUIEvent& event);
	void _OnArrowStandard(oCUIEvent& event);
	void _OnNextResult(bool result);

private:
	// The arrow's id (2 x record, + 1 for down), or ~0u.
	unsigned _ArrowId(oCUIEvent const& event) const;
	void _Validate();

	oCUIWindow* m_pWindow = nullptr;
	oCUINavigableZone* m_pZone = nullptr;
	oSK7SkinButton m_aoRecords[c_uRecords];
	unsigned m_uHighlighted = 0;
	oCK7BottomNavigateInputs m_oBottomInputs;
	oCK7MenuTitle m_oTitle;
	bool m_bFirstHighlightDone = false;
};

class oCK7LobbyMenuGs : public oCK7StateMenu
{
	oREFLECTED_VIRTUAL_CLASS(oCK7LobbyMenuGs, oCK7StateMenu, 0x117C724E)
public:
	static constexpr unsigned c_uModes = 2;

	void OnEnter(oSTime const& time) override;
	void OnExit(oSTime const& time) override;
	void PreUpdate(oSTime const& time) override;
	void OnChildPoping(oSTime const& time) override;

	// Asks the scene for the count; once accepted it is the chosen one.
	bool ValidatePlayersCount(unsigned count);
	unsigned GetPlayersCount() const { return m_uPlayersCount; }
	oCUINavigableZone* GetZone() const { return m_pZone; }

	void _OnButtonPressed(oCUIEvent& event);
	void _OnButtonSelected(oCUIEvent& event);

	// One mode panel: the players count its button chooses (0: none).
	struct oSMode
	{
		unsigned m_uCount = 0;
		oCUINavigable* m_pFrame = nullptr;
		oCUIGameButton* m_pButton = nullptr;
		oCUIPicture* m_pBrannic = nullptr;
		oCUIPicture* m_pGorvald = nullptr;
	};
	oSMode const& GetMode(unsigned index) const { return m_aoModes[index < c_uModes ? index : 0]; }

private:
	oCUIWindow* m_pWindow = nullptr;
	oCUINavigableZone* m_pZone = nullptr;
	oCK7BottomNavigateInputs m_oBottomInputs;
	oCK7MenuTitle m_oTitle;
	unsigned m_uPlayersCount = 0;
	oSMode m_aoModes[c_uModes];
};

class oCK7ControllersRequestGs : public oIGameState
{
	oREFLECTED_VIRTUAL_CLASS(oCK7ControllersRequestGs, oIGameState, 0x117C4B3E)
public:
	explicit oCK7ControllersRequestGs(unsigned requested = 1) : m_uRequested(requested) {}

	void PreUpdate(oSTime const& time) override;
	void OnChildPoping(oSTime const& time) override;

	unsigned GetRequested() const { return m_uRequested; }
	unsigned GetGranted() const { return m_uGranted; }

private:
	unsigned m_uRequested;
	unsigned m_uGranted = 0;
};
