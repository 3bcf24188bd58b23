/*
 * Follows the chain from block to scene to game, then to that game's desktop or UI layer, passing
 * null along at each step so that callers test only the final result.
 */
#include "CinematicGame/Screen/oCineScreenLayers.h"

#include "Cinematic/oCineBloc.h"
#include "Engine/App/oGame.h"
#include "Engine/App/oGameUiDesktop.h"
#include "Engine/App/oIEngine.h"
#include "Ui/oUIWindowMgr.h"
#include "Engine/Scene/oGameScene.h"

oIGame* oCineGameOf(oICineBloc const& bloc)
{
	// The cast gives null both for a missing scene and for one that is not an oCGameScene.
	oCGameScene const* scene = dynamic_cast<oCGameScene const*>(bloc.GetCinematicScene());
	return scene ? scene->GetGame() : nullptr;
}

oCUIDesktop* oCineDesktopOf(oICineBloc const& bloc)
{
	oIGame const* game = oCineGameOf(bloc);
	return game ? game->GetDesktop() : nullptr;
}

oCGameUiDesktop* oCineGameUiDesktopOf(oICineBloc const& bloc)
{
	oIGame const* game = oCineGameOf(bloc);
	return game ? game->GetGameUiDesktop() : nullptr;
}

oCUIWindow* oCineGameUiLayerOf(oICineBloc const& bloc, unsigned layer)
{
	oCGameUiDesktop const* desktop = oCineGameUiDesktopOf(bloc);
	return desktop ? desktop->GetGameUiLayer(int(layer)) : nullptr;
}

oCUIDesktop* oCineUiDesktop0()
{
	oIEngine* engine = oIEngine::GetSingleton();
	oCUIWindowMgr* mgr = engine ? engine->GetUIWindowMgr() : nullptr;
	return mgr ? mgr->GetDesktop(0) : nullptr;
}
