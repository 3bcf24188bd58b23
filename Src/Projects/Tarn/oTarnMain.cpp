// Program entry of TarnGame and the game's start-up objects.
//
// Static initialisation builds the engine, the input module and the engine
// application with the game's resource folder (the physics module,
// g_oBulletPhysicModule, is the Bullet unit's own global and joins the
// module list there); main then runs the shell:
// PreMain, Main (initialise, frames until the engine must stop, terminate)
// and PreReturn. Every quit request, the window's close button included,
// goes through the engine's stop flag, so the program always leaves here.

#include "AudioFMod/oFModModule.h"
#include "Engine/App/oEngineApplication.h"
#include "GlEngine/oGlEngine.h"
#include "Input/oInputModule.h"
#include "Kernel/Platform/oApplication.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Platform/oMac.h"

namespace
{
	oGlEngine g_oTarnEngine;
	oCInputModule g_oTarnInputsModule;
	// No game class exists yet: ids 0 and 0 find none, and the engine runs
	// without a game.
	oCEngineApplication g_oTarnApplication(g_oTarnEngine, 0, 0, oCTStrLiteral<char>("TarnResources/"));
}

// The audio module, with the event system that bank sets load into.
oCFModModule g_oFModAudioModule;

namespace
{
	void oTarnRequireAudioEvents(bool start)
	{
		if (start)
			g_oFModAudioModule.SetRequiresEvents();
	}
	oCGlobalFunction g_oTarnAudioEventsHook(&oTarnRequireAudioEvents, 3000, "Audio events");
}

int main(int argc, char** argv)
{
	oMac::PreMain();
	int const result = oMac::Main(argc, argv);
	oMac::PreReturn();
	return result;
}
