#include "Tarn/FrontEnd/Menus/oK7GameMenuGs.h"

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

// The standing stone's page (technic page 2): one entry a mode, each
// reachable once its fighting upgrade is unlocked, and the rank the stone
// has reached among the children of "DOLMARS".

namespace
{
	oSK7GmTechnicUpgrade const c_aK7DolmarElements[] = {
		{"DolmarRock", 2, 1},
		{"DolmarIce", 3, 2},
		{"DolmarFire", 5, 3},
		{"DolmarMagnetic", 4, 4},
	};
} // namespace

bool oCK7GameMenuGs::_InitStoneElement(oCK7TechnicElementGameUi& element, oCUINavigable& entry, oCUINavigable*& selection)
{
	// An entry that names no mode is always reachable, at rank 1; the rock
	// is the page's first focus even while locked.
	oSK7GmTechnicUpgrade const* stone = oK7GmFindUpgrade(c_aK7DolmarElements, element.m_pExtraDesc->m_sIdentifier);
	bool const enabled = stone == nullptr || m_pScene->GetFightingUpgradeUnlocked(stone->m_uUpgrade);
	if (stone && stone->m_uRank == 1)
		selection = &entry;
	if (enabled)
		m_uHighestDolmarRank = std::max(m_uHighestDolmarRank, stone ? stone->m_uRank : 1u);
	if (oCUIPicture* second = oK7FindWidget<oCUIPicture>(&entry, "BG_SEC"))
	{
		oK7GmShow(element.m_pBackground, enabled, true);
		oK7GmShow(second, !enabled, true);
	}
	oK7GmShow(element.m_pPicture, enabled, true);
	return enabled;
}

void oCK7GameMenuGs::_ShowDolmarRank()
{
	if (m_uHighestDolmarRank < 1)
		return;
	if (oCUIWindow* dolmars = oK7FindWidget<oCUIWindow>(m_pRoot, "DOLMARS"))
	{
		unsigned i = 0;
		for (oCUIWindow* rank : dolmars->GetChildren())
			if (i++ == m_uHighestDolmarRank - 1)
				oK7GmShow(rank, true, true);
	}
}
