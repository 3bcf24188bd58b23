#pragma once
// The records of the HUD's world panels (oCK7BasicHud): the quest panel and
// its objective lines, the quest messages, the camp sign's medals and the
// floating life bars. Windows are not owned: the HUD's tree holds them
// (instances of a template are destroyed by the HUD that built them).
// Main thread only.

#include "Kernel/Containers/oVector.h"
#include "Kernel/Strings/oString.h"

class oC2dElementDesc;
class oCK7EntityCpntDisplayedLifeBar;
class oCK7EntityCpntQuestController;
class oCUIGauge;
class oCUILabel;
class oCUIPicture;
class oCUISplitPicture;
class oCUIWindow;

// One objective line: an instance of "OBJECTIVE_TEMPLATE" in the panel.
struct oSK7HudObjective
{
	oCUIWindow* m_pCounterFrame = nullptr; // "OBJECTIVE_COUNTER_FRAME"
	oCUISplitPicture* m_pBg = nullptr;     // "OBJECTIVE_BG"
	oCUIWindow* m_pWindow = nullptr;       // the instance
	oCUILabel* m_pDesc = nullptr;          // "OBJECTIVE_DESC"
	oCUILabel* m_pCounter = nullptr;       // "OBJECTIVE_COUNTER"
	oCUIPicture* m_pEmptyCheckbox = nullptr;
	oCUIPicture* m_pCheck = nullptr;
};

// The quest panel "MAIN_QUEST": one quest's title and its objectives, the
// completed ones first, then the running ones.
struct oSK7HudQuest
{
	oCUIWindow* m_pPanel = nullptr;
	oCUIWindow* m_pTitleFrame = nullptr;
	oCUISplitPicture* m_pTitleBg = nullptr;    // main quest
	oCUISplitPicture* m_pTitleBgSec = nullptr; // secondary quest
	oCUIWindow* m_pMainIcon = nullptr;
	oCUIWindow* m_pSecondaryIcon = nullptr;
	oCUILabel* m_pTitle = nullptr;
	oCUISplitPicture* m_pBg = nullptr;
	oC2dElementDesc* m_pObjectiveDesc = nullptr; // the template's description
	oCUIWindow* m_pObjectiveTemplate = nullptr;  // hidden; forgotten when the first line is built
	oCTVector<oSK7HudObjective*> m_apObjectives; // owned; m_uUsed of them shown
	int32_t m_iTemplateHeight = 0;
	int32_t m_iBaseHeight = 0; // the panel's height without any line
	int32_t m_iObjectivesY = 0;
	int32_t m_iPanelWidth = 0;
	int32_t m_iGap = 0;
	oCK7EntityCpntQuestController const* m_pShown = nullptr; // not owned
	unsigned m_uUsed = 0;
	oCUIWindow* m_pTimer = nullptr; // "QUEST_TIMER"
	oCUILabel* m_pTimerLabel = nullptr;
	oCUIWindow* m_pTimerHourglass = nullptr;
	oCUIWindow* m_pTimerFrame = nullptr; // "QUEST_TIMER_FRAME": while the panel is hidden
	oCUILabel* m_pTimerFrameLabel = nullptr;
	oCUIWindow* m_pTimerFrameHourglass = nullptr;
};

struct oSK7HudQuestMessageInfo
{
	oCK7EntityCpntQuestController const* m_pQuest = nullptr; // not owned
	oCTString<char> m_sText;
};

// One medal of the camp sign panel; the camp sign fills the public values
// before it shows the panel.
struct oSK7HudMedal
{
	oCUIWindow* m_pFrame = nullptr;
	oCUIPicture* m_pIcon = nullptr;
	oCUILabel* m_pRewardLabel = nullptr;
	oCUIWindow* m_pCompletedLabel = nullptr;
	oCUIWindow* m_pCurrency = nullptr;
	oCUIWindow* m_pCheck = nullptr;
	bool m_bObtained = false;
	unsigned m_uRewardAmount = 100;
};

// One floating life bar: an instance of "LIFE_BAR_TEMPLATE".
struct oSK7HudLifeBarElement
{
	oCK7EntityCpntDisplayedLifeBar const* m_pCpnt = nullptr; // not owned
	oCUIWindow* m_pWindow = nullptr;
	oCUIGauge* m_pGauge = nullptr;
	void* m_pSpare = nullptr;
};
