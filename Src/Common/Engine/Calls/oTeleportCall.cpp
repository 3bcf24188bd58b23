/*
 * Moves one object to the current position of another and, if asked, gives it the same rotation.
 * Call resolves both pointers before it changes anything; GameCheck reports pointers that would
 * make the call do nothing, and OnGameUnregister drops what was resolved.
 */
#include "Engine/Calls/oTeleportCall.h"

#include "Engine/Calls/oGameCallSignal.h"
#include "Engine/Objects/oGameObject.h"
#include "Engine/Pointers/oGoPtrMetaClass.h"
#include "Kernel/Strings/oFormat.h"
#include "Reflection/oRegisterMember.h"

void oCBasicTeleportCall::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Basic Teleport");
	oREGISTER_ATTRIBUTE(meta, oCBasicTeleportCall, m_pObject, c_uObjectAttributeId);
	oREGISTER_ATTRIBUTE(meta, oCBasicTeleportCall, m_pDestination, c_uDestinationAttributeId);
	oREGISTER_ATTRIBUTE(meta, oCBasicTeleportCall, m_bApplyRotation, c_uApplyRotationAttributeId);
}
oREGISTER_CLASS(oCBasicTeleportCall)

bool oCBasicTeleportCall::Serialize(oISerializer& s)
{
	return oIGameCall::Serialize(s) && m_pObject.Serialize(s, nullptr) && m_pDestination.Serialize(s, nullptr) &&
		   s.Serialize(m_bApplyRotation, nullptr);
}

void oCBasicTeleportCall::BuildShortName(oCTString<char>& out) const
{
	oStringBlindFormat(out, "Teleport {0} to {1}", m_pObject.GetTargetName(), m_pDestination.GetTargetName());
}

void oCBasicTeleportCall::Call()
{
	// Both look-ups come before the first setter, so a missing destination leaves the object
	// untouched rather than half moved.
	oCGameObject* object = m_pObject._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	if (!object)
		return;
	oCGameObject* destination = m_pDestination._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	if (!destination)
		return;
	// Read both first: the destination may be the object itself.
	oCVec3 const pos = destination->GetPos();
	oCQuaternion const rot = destination->GetRot();
	object->SetCurPos(pos);
	// With the flag off the object keeps its own rotation and only the position changes.
	if (m_bApplyRotation)
		object->SetCurRot(rot);
}

void oCBasicTeleportCall::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const
{
	if (type != oSGameCheck::PreStart)
		return;
	// Without an atom from the caller, the entries are filed under the owner of the signal that
	// holds this call; with no signal either, atom stays null.
	if (!atom && GetSignal())
		atom = GetSignal()->TryGetGoPtrOwnerAsGameAtom();
	m_pObject.GameCheck(type, report, atom, 0);
	oWarnIfGoPtrEmptyOrNotFound(report, m_pObject, oCTStrLiteral<char>("Teleport Call object ptr"), 0, atom);
	// An empty destination is valid, so only a missing one is told.
	oWarnIfGoPtrNotFound(report, m_pDestination, oCTStrLiteral<char>("Teleport Call dest ptr"), 0, atom);
}

void oCBasicTeleportCall::OnGameUnregister()
{
	m_pObject.Unresolve();
	m_pDestination.Unresolve();
}
