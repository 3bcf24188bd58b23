#pragma once
// oCBasicTeleportCall: the engine's basic game call. When its signal's firing
// comes due it puts one object where another one is now, and (unless told
// not to) turns it the same way:
//
//     call.m_pObject.SetTargetName("level:Hero");
//     call.m_pDestination.SetTargetName("level:Exit");
//     signal.AddCall(call, true);          // fired later with the signal
//
// Only the current transform is touched, through the object's SetCurPos and
// SetCurRot (so its transform-changed signal tells masks 7 and 56); an empty
// or unresolved pointer moves nothing. Both pointers resolve through the
// object holding the signal. Copies are made by cloning through the
// serializer, never by the metaclass.

#include "Engine/Calls/oGameCall.h"

class oCBasicTeleportCall : public oIGameCall
{
	oREFLECTED_VIRTUAL_CLASS(oCBasicTeleportCall, oIGameCall, 116064127)
public:
	static constexpr unsigned c_uObjectAttributeId = 239195600;
	static constexpr unsigned c_uDestinationAttributeId = 239195601;
	static constexpr unsigned c_uApplyRotationAttributeId = 239195602;

	oCBasicTeleportCall() = default;
	oCBasicTeleportCall(oCBasicTeleportCall const&) = delete;
	oCBasicTeleportCall& operator=(oCBasicTeleportCall const&) = delete;

	// The call's part, the object, the destination, the rotation flag.
	bool Serialize(oISerializer& s) override;
	// "Teleport <object> to <destination>" (the target names).
	void BuildShortName(oCTString<char>& out) const override;
	void Call() override;
	// Pre-start only: the object pointer's own check, an empty or missing
	// object, a missing destination.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const override;
	// The pointers forget their objects with the scene.
	void OnGameUnregister() override;

	oCTGoPtrImpl<oCGameObject> m_pObject{*this, oSGoPtrContext::Default};
	oCTGoPtrImpl<oCGameObject> m_pDestination{*this, oSGoPtrContext::Default};
	bool m_bApplyRotation = true;
};
