/*
 * Gives the game-object tests small level objects whose storage, components and pointer can be
 * watched. Two of them store an extra int after the base part, one builds itself from two
 * components, and one takes a pointer through registration and release. That last one writes
 * pointer notices to a trace the test supplies.
 */
#include "Engine/GameObjectTestTypes.h"

#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"

bool oCEngineTestGo::Serialize(oISerializer& s)
{
	// If the base part fails, the int is not touched and the failure is returned.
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
	// The member lives inside this object, while the allocated component is handed over through
	// the owning call; m_pAllocated only gives tests access to it.
	AddExistingComponent(m_oMember, "member");
	m_pAllocated = oNew<oCEngineTestComponent>();
	_AddOwnedComponent(*m_pAllocated, "allocated");
}
void oCEngineTestComposedGo::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCEngineTestComposedGo)

void oCEngineTestPointerGo::OnGameRegister()
{
	oCEngineTestGo::OnGameRegister();
	// The base class registers first; the pointer then looks for its target and passes on the
	// registration as the reason.
	m_pTarget._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}
void oCEngineTestPointerGo::OnPostGameRegister()
{
	oCEngineTestGo::OnPostGameRegister();
	m_pTarget.SceneChanged();
}
void oCEngineTestPointerGo::OnGameUnregister()
{
	// Released before the base class unregisters, the reverse of the order in OnGameRegister.
	m_pTarget.Unresolve();
	oCEngineTestGo::OnGameUnregister();
}

namespace
{
	std::string oNotice(oCGameObject const& owner, char const* what, int reason, oIGoPtr const& ptr)
	{
		// An unresolved pointer has no object to ask, so its stored target name is used. Owner A,
		// reason 2 and target B give "A resolved 2 B".
		oCTString<char> const& target = ptr.GetResolved() ? ptr.GetResolved()->GetGoName() : ptr.GetTargetName();
		return std::string(owner.GetGoName().GetPtr(), owner.GetGoName().GetLength()) + " " + what + " " + std::to_string(reason) + " " +
			   std::string(target.GetPtr(), target.GetLength());
	}
} // namespace

void oCEngineTestPointerGo::GoPtrResolved(oSGoPtrResolvingChangeReason::EType reason, oIGoPtr const& ptr)
{
	// Notices about other pointers are ignored by comparing addresses, and without a trace nothing
	// is recorded.
	if (m_pTrace && &ptr == &m_pTarget)
		m_pTrace->push_back(oNotice(*this, "resolved", reason, ptr));
}
void oCEngineTestPointerGo::GoPtrUnresolving(oSGoPtrResolvingChangeReason::EType reason, oIGoPtr const& ptr)
{
	if (m_pTrace && &ptr == &m_pTarget)
		m_pTrace->push_back(oNotice(*this, "unresolving", reason, ptr));
}
void oCEngineTestPointerGo::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCEngineTestPointerGo)
