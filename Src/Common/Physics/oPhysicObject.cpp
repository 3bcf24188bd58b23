/*
 * Maps kind numbers to display labels and registers the physics interfaces with the reflection
 * system. The objects' behaviour lives in their classes; only the base destructor has its body
 * here.
 */
#include "Physics/oPhysicObject.h"

#include "Physics/oPhysicCharacter.h"
#include "Physics/oPhysicTerrain.h"
#include "Physics/oSoftRope.h"

// A pure virtual destructor still needs a body, since every derived destructor calls it.
oIPhysicObject::~oIPhysicObject() = default;

char const* oSPhysicObjectKind::GetLabel(int kind)
{
	// Indexed by EType, so the order must follow the enum: kind 9 gives "Character".
	static char const* const s_aszLabels[Count] = {"Static box", "Static capsule", "Static cylinder", "Static sphere", "Static shapeList",
		"Dynamic box", "Dynamic capsule", "Dynamic cylinder", "Dynamic sphere", "Character", "Terrain", "Ghost box", "Ghost capsule",
		"Ghost cylinder", "Ghost sphere", "Ghost shapeList"};
	// Count, which the convex bodies and the triangle mesh report, falls outside the table and
	// answers null.
	return kind >= 0 && kind < Count ? s_aszLabels[kind] : nullptr;
}

// The empty StaticConstructor means these classes add no metadata of their own.
#define oPHYSIC_REGISTER_(Class) \
	void Class::StaticConstructor(oCMetaClass&) {} \
	oREGISTER_CLASS(Class)

oPHYSIC_REGISTER_(oIPhysicObject)
oPHYSIC_REGISTER_(oIRigidObject)
oPHYSIC_REGISTER_(oIDynamicBody)
oPHYSIC_REGISTER_(oIDynamicBox)
oPHYSIC_REGISTER_(oIDynamicSphere)
oPHYSIC_REGISTER_(oIDynamicCapsule)
oPHYSIC_REGISTER_(oIDynamicCylinder)
oPHYSIC_REGISTER_(oIDynamicConvex)
oPHYSIC_REGISTER_(oIStaticBox)
oPHYSIC_REGISTER_(oIStaticSphere)
oPHYSIC_REGISTER_(oIStaticCylinder)
oPHYSIC_REGISTER_(oIStaticCapsule)
oPHYSIC_REGISTER_(oIStaticConvex)
oPHYSIC_REGISTER_(oIStaticTriangleMesh)
oPHYSIC_REGISTER_(oIStaticShapeList)
oPHYSIC_REGISTER_(oIStaticSharedShapeList)
oPHYSIC_REGISTER_(oIGhostBox)
oPHYSIC_REGISTER_(oIGhostSphere)
oPHYSIC_REGISTER_(oIGhostCylinder)
oPHYSIC_REGISTER_(oIGhostCapsule)
oPHYSIC_REGISTER_(oIGhostShapeList)
oPHYSIC_REGISTER_(oIPhysicCharacter)
oPHYSIC_REGISTER_(oISoftRope)
oPHYSIC_REGISTER_(oIPhysicTerrain)
