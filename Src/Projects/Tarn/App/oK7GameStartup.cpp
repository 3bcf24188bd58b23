// The game's two start-up hooks, both at priority 9999 and run in this order
// before the resource folder is set up: the store's credentials and the
// build variant, then the start of the resource search beside the
// executable. The credentials are settings of the machine, never of the
// repository: TARN_STORE_CLIENT_ID and TARN_STORE_CLIENT_SECRET in the
// environment (without them the store stays offline and signed out).

#include <cstdlib>

#include "Kernel/Platform/oPath.h"
#include "Kernel/Platform/oPlatform.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Nimbo/oNimboApi.h"
#include "Resource/oArchive.h"
#include "Tarn/App/oK7Game.h"

namespace
{
	void _oK7NimboSetup(bool start)
	{
		if (!start)
			return;
		char const* id = std::getenv("TARN_STORE_CLIENT_ID");
		char const* secret = std::getenv("TARN_STORE_CLIENT_SECRET");
		g_oNimboApi.Setup(oCTStr<char>(id ? id : ""), oCTStr<char>(secret ? secret : ""));
		oK7Sku::SetPc(oK7Sku::oSPc::Store);
	}

	void _oK7MacRscDirSetup(bool start)
	{
		if (!start)
			return;
		oCTString<char> folder;
		oPlatform::GetExecutableDirectory(folder);
		oFilePath::AddEndingSeparatorIfNone(folder);
		oCArchiveManager::SetMacResourcePathStart(folder);
	}

	oCGlobalFunction g_oK7NimboSetupHook(&_oK7NimboSetup, oStartup::c_uPlatform, nullptr);
	oCGlobalFunction g_oK7MacRscDirSetupHook(&_oK7MacRscDirSetup, oStartup::c_uPlatform, nullptr);
}
