#include "PhysicsGame/oPhysicsGameDefinitions.h"

#include "Kernel/Runtime/oGlobalFunction.h"

namespace oGameObjectMetaClassCategory
{
	oCMetaClassCategory const& Physics()
	{
		static oCMetaClassCategory const s_oCategory(oCTStrLiteral<char>("Physics"), oCTStrLiteral<char>("Editor/Icon/icon_colmesh.png"));
		return s_oCategory;
	}
} // namespace oGameObjectMetaClassCategory

void _oCreatePhysicsAdditionnalAccessUiHandlers(bool) {}

bool _oForceLoadPhysicsGame()
{
	return false;
}

static oCGlobalFunction s_oPhysicsAccessUiHandlersHook(&_oCreatePhysicsAdditionnalAccessUiHandlers, 3900, "");
