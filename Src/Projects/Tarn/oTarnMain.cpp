// Program entry of TarnGame and the game's start-up objects.
//
// Static initialisation keeps the store glue in the program, then builds the
// engine, the input module and the engine application with the game's class
// (oCK7Game), its root state (oCK7RootGs) and its resource folder; the
// game's own start-up hooks are in its library (App/oK7GameStartup.cpp).
// The physics module, g_oBulletPhysicModule, is the Bullet unit's own global
// and joins the module list there. main then runs the shell: PreMain, Main
// (initialise, frames until the engine must stop, terminate) and PreReturn. Every quit request, the window's close button included,
// goes through the engine's stop flag, so the program always leaves here.

#include "AudioFMod/oFModModule.h"
#include "Engine/App/oEngineApplication.h"
#include "GlEngine/oGlEngine.h"
#include "Input/oInputModule.h"
#include "Kernel/Platform/oApplication.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Kernel/Platform/oMac.h"
#include "Nimbo/oNimboApi.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7RootGs.h"

namespace
{
	bool const g_bTarnStoreGlue = (_oForceLoadNimbo(), true);
	oGlEngine g_oTarnEngine;
	oCInputModule g_oTarnInputsModule;
	oCEngineApplication g_oTarnApplication(g_oTarnEngine, oCK7Game::c_uClassId, oCK7RootGs::c_uClassId,
		oCTStrLiteral<char>("TarnResources/"));
}

// The audio module, with the event system that bank sets load into.
oCFModModule g_oFModAudioModule;

namespace
{
	void _oTarnFModEventEnable(bool start)
	{
		if (start)
			g_oFModAudioModule.SetRequiresEvents();
	}
	oCGlobalFunction g_oTarnAudioEventsHook(&_oTarnFModEventEnable, oStartup::c_uServices, nullptr);
}

int main(int argc, char** argv)
{
	oMac::PreMain();
	int const result = oMac::Main(argc, argv);
	oMac::PreReturn();
	return result;
}
