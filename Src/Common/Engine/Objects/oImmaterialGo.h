#pragma once
// A game object without a body (counters, timers, relays, state stores):
// hidden, not pickable, not drawn by the debug renderer, with an empty world
// box and no position or rotation handle in the editor. Its stored form is
// that of oCGameObject.

#include "Engine/Objects/oGameObject.h"

class oIImmaterialGo : public oCGameObject
{
	oREFLECTED_VIRTUAL_CLASS(oIImmaterialGo, oCGameObject, 5488623)
	oREFLECTED_ABSTRACT
public:
	oIImmaterialGo();

	// Also reads objects stored as oCGameObject before this class existed and
	// under its former name "oIImmaterialGO".
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	// Minimum (M, M, M), maximum (-M, -M, -M), M the largest finite float.
	void GetWorldOBox(oCOBox3& box) const override;
	oCAxisFreedom GetPosFreedom() const override { return oCAxisFreedom::None; }
	oCAxisFreedom GetRotFreedom() const override { return oCAxisFreedom::None; }
};
