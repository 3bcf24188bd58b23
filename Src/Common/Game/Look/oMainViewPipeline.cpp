/*
 * Finds the render pipeline that level objects use, through an installed finder or else down the
 * chain from engine to window to view, and takes settings users off it.
 */
#include "Game/Look/oMainViewPipeline.h"

#include "Engine/App/oIEngine.h"
#include "Render/Module/oGfxView.h"
#include "Render/Module/oRenderWindow.h"
#include "Render/Pipeline/oRenderPipeline.h"

namespace
{
	oTMainViewPipelineFinder g_pfMainViewPipelineFinder = nullptr;
} // namespace

oCRenderPipeline* oFindMainViewPipeline()
{
	// An installed finder decides alone: if it returns null, the main window is not tried.
	if (g_pfMainViewPipelineFinder)
		return g_pfMainViewPipelineFinder();
	oIEngine* engine = oIEngine::GetSingleton();
	oIRenderWindow* window = engine ? engine->GetMainRenderWindow() : nullptr;
	oCGfxView* view = window ? window->GetGfxView() : nullptr;
	return view ? &view->GrabPipeline() : nullptr;
}

void oSetMainViewPipelineFinder(oTMainViewPipelineFinder finder) { g_pfMainViewPipelineFinder = finder; }

void oClearMainViewSettingsUsers(oCTVector<oCRenderPipelineSettingsUser>& users)
{
	if (users.IsEmpty())
		return;
	if (oCRenderPipeline* pipeline = oFindMainViewPipeline())
		pipeline->RemoveSettingsUsers(users);
	for (oCRenderPipelineSettingsUser& user : users)
		if (user.GetStack())
			user.GetStack()->PopSettings(user);
	// Emptied last, because a stack holds the addresses of these elements.
	users.Clear();
}
