#pragma once
// What every Bullet unit shares: the one pair of conversions between engine
// matrices and Bullet transforms (the Bullet basis is the transposed upper
// three-by-three part, the origin is row 3), and the Bullet flags manager.

#include <btBulletDynamicsCommon.h>

#include "Math/Vectors/oMatrix.h"
#include "Math/Vectors/oVec.h"

class oCPhysicFlagsMgr;

inline btVector3 oBtVector(oCVec3 const& v)
{
	return btVector3(v.m_fX, v.m_fY, v.m_fZ);
}
inline oCVec3 oBtVec3(btVector3 const& v)
{
	return oCVec3(v.x(), v.y(), v.z());
}

// No NaN or infinite component.
bool oBtIsFinite(oCVec3 const& v);

btTransform oBtTransform(oCMatrix4 const& m);
// Rows 0-2 the basis axes, row 3 the origin, fourth column (0, 0, 0, 1).
void oBtGetMatrix(btTransform const& t, oCMatrix4& m);
void oBtSetTransform(btCollisionObject& object, oCMatrix4 const& m);
void oBtSetTransformOrigin(btCollisionObject& object, oCVec3 const& origin);

// The flags manager of the Bullet unit, labelled by the hook of priority 400.
oCPhysicFlagsMgr& oBtGetDefaultFlagsMgr();

void _oInitTermDefaultBulletFlagsMgr(bool start);
void _oBulletCleanProfiler(bool start);
void _oInitTermBulletFuncs(bool start);
