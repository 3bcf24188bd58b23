#include "Physics/oPhysicWorld.h"

#include "Kernel/oString.h"

void oIPhysicWorld::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Physic world"));
}
oREGISTER_CLASS(oIPhysicWorld)

	void oIPhysicWorld::_AddObject(oIPhysicObject& object, oCPhysicFilter const& filter)
{
	object.m_pWorld = this;
	object.m_iKind = object._GetKind();
	object.m_oFilter = filter;
	object._AddedToWorld(*this);
}

void oIPhysicWorld::_RemoveObject(oIPhysicObject& object)
{
	object._RemovingFromWorld();
	object.m_pWorld = nullptr;
}
