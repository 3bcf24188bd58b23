/*
 * Supplies what the physics level objects have in common: their editor category, the two draw
 * passes for collision shapes with the test for drawing them, and a start-up hook whose handler
 * has an empty body.
 */
#include "PhysicsGame/oPhysicsGameDefinitions.h"

#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Math/Geometry/oImRenderer.h"
#include "Physics/oPhysicFilter.h"
#include "Physics/oPhysicSceneContext.h"

namespace oGameObjectMetaClassCategory
{
	oCMetaClassCategory const& Physics()
	{
		static oCMetaClassCategory const s_oCategory(oCTStrLiteral<char>("Physics"), oCTStrLiteral<char>("Editor/Icon/icon_colmesh.png"));
		return s_oCategory;
	}
} // namespace oGameObjectMetaClassCategory

void oPhysicsGameDrawOptions(uint16_t group, oCImDrawOpt const& base, oCImDrawOpt& faint, oCImDrawOpt& opaque)
{
	oCColor colour = g_oDefaultPhysicFlagsMgr.ComputeColor(group);
	opaque = oCImDrawOpt(base, oCColor(colour.m_fR, colour.m_fG, colour.m_fB, 1.f));
	// Only the faint pass keeps the group's alpha: 0.8 becomes 0.2 here, while the opaque pass has
	// already been given 1.
	colour.m_fA *= 0.25f;
	faint = oCImDrawOpt(base, colour);
}

bool oPhysicsGameDrawsShapes(oCDebugDrawInfo const& info)
{
	return info.HasFlag(oIPhysicSceneContext::c_iDebugDrawFlag);
}

void _oCreatePhysicsAdditionnalAccessUiHandlers(bool) {}

bool _oForceLoadPhysicsGame()
{
	return false;
}

static oCGlobalFunction s_oPhysicsAccessUiHandlersHook(&_oCreatePhysicsAdditionnalAccessUiHandlers, oStartup::c_uClassHandlers, "");
