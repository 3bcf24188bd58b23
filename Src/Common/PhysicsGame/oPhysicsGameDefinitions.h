#pragma once
// What the physics level objects share: the editor category "Physics" (icon
// "Editor/Icon/icon_colmesh.png") beside the engine's other level-object
// categories, under which every physics level object files itself:
//
//     oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Physics());
//
// and the module's start-up hook of priority 3900 (editor access handlers:
// none in this program). Nothing here acts during play.

#include <cmath>
#include <cstdint>

#include "Engine/Objects/oGoCategory.h"
#include "Math/Vectors/oQuaternion.h"
#include "Math/Vectors/oVec.h"

class oCImDrawOpt;
class oCDebugDrawInfo;

namespace oGameObjectMetaClassCategory
{
	// Built on first use.
	oCMetaClassCategory const& Physics();
} // namespace oGameObjectMetaClassCategory

void _oCreatePhysicsAdditionnalAccessUiHandlers(bool start);
// The module's link anchor: does nothing.
bool _oForceLoadPhysicsGame();

// No NaN or infinite component: level data is checked with it.
inline bool oPhysicsIsFinite(oCVec3 const& v)
{
	return std::isfinite(v.m_fX) && std::isfinite(v.m_fY) && std::isfinite(v.m_fZ);
}
inline bool oPhysicsIsFinite(oCQuaternion const& q)
{
	return std::isfinite(q.m_fX) && std::isfinite(q.m_fY) && std::isfinite(q.m_fZ) && std::isfinite(q.m_fW);
}

// The two passes in which collision shapes are drawn over the base options:
// the colour of the filter's group (the default physics flags manager's)
// at a quarter of its alpha, then opaque.
void oPhysicsGameDrawOptions(uint16_t group, oCImDrawOpt const& base, oCImDrawOpt& faint, oCImDrawOpt& opaque);
// The physics debug-draw flag is on.
bool oPhysicsGameDrawsShapes(oCDebugDrawInfo const& info);
