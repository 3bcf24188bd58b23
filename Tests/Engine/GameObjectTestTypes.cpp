#include "Engine/GameObjectTestTypes.h"

#include "Kernel/oAlloc.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"

bool oCEngineTestGo::Serialize(oISerializer& s)
{
	return oCGameObject::Serialize(s) && s.Serialize(m_iTail, "m_iTail");
}
void oCEngineTestGo::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCEngineTestGo)

	void oCEngineTestOtherGo::StaticConstructor(oCMetaClass& meta)
{
}
oREGISTER_CLASS(oCEngineTestOtherGo)

	bool oCEngineTestImmaterialGo::Serialize(oISerializer& s)
{
	return oIImmaterialGo::Serialize(s) && s.Serialize(m_iTail, "m_iTail");
}
void oCEngineTestImmaterialGo::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCEngineTestImmaterialGo)

	void oCEngineTestComponent::StaticConstructor(oCMetaClass& meta)
{
}
oREGISTER_CLASS(oCEngineTestComponent)

	oCEngineTestComposedGo::oCEngineTestComposedGo()
{
	AddExistingComponent(m_oMember, "member");
	m_pAllocated = oNew<oCEngineTestComponent>();
	_AddOwnedComponent(*m_pAllocated, "allocated");
}
void oCEngineTestComposedGo::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCEngineTestComposedGo)
