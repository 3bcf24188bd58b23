/*
 * Adds no stored data to the atom's and resolves game-object pointers through the owning object,
 * so the answers depend on the owner link being set.
 */
#include "Engine/oGoComponent.h"

#include "Engine/oGameObject.h"
#include "Reflection/oMetaClass.h"

void oCGoComponent::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCGoComponent)

	bool oCGoComponent::Serialize(oISerializer& s)
{
	return oIGameAtom::Serialize(s);
}

bool oCGoComponent::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	return oIGameAtom::OnLoadingChangedClassHierarchy(info);
}

oCGameObjectBuffer const& oCGoComponent::GetSelectableGoList(oCTStr<char> const& context) const
{
	// The result is a reference, so without an owner it has to name a lasting empty buffer.
	return m_pOwnerGo ? m_pOwnerGo->GetSelectableGoList(context) : c_vpEmptyGameObjectBuffer;
}

oCGameObject* oCGoComponent::ResolveGo(oCTStr<char> const& name, oCTStr<char> const& context) const
{
	return m_pOwnerGo ? m_pOwnerGo->ResolveGo(name, context) : nullptr;
}

void oCGoComponent::GetAvaliableContexts(oIGoPtrOwnerContextLister& lister) const
{
	if (m_pOwnerGo)
		m_pOwnerGo->GetAvaliableContexts(lister);
}
