#pragma once
// Game calls that play events. oCFModEventCall plays its event in 2D, or in
// 3D at a chosen object or at the position its signal carries; with
// stop-previous it keeps one instance and restarts it on every call,
// without it every call stacks a one-shot instance of its own, freed when it
// ends. oCFModEventGlobalReverbCall hands a named preset to the global
// reverb, which the banks author here: it changes nothing.
//
//     call.m_bStopPreviousInstance = false;   // footsteps that overlap
//     signal fires three times                // three instances, each freed at its end
//
// _oGameCheckFModEvent warns in the pre-start check about an event whose bank
// set does not load or does not hold it.
//
// Stored forms: the call (1.2) the event in place, from minor 1 the play
// position pointer and the 3D flag, from 2 stop-previous; the reverb call
// (1.0) its preset. Main thread only.

#include "AudioFMod/oFModEvent.h"
#include "AudioFMod/oFModEventCategory.h"
#include "Engine/Calls/oGameCall.h"

class oCGameReport;

void _oGameCheckFModEvent(oSGameCheck::EType type, oCGameReport& report, oCFModEvent const& event, oIGameAtom const* source, uint64_t value);

class oCFModEventCall : public oIGameCall
{
	oREFLECTED_VIRTUAL_CLASS(oCFModEventCall, oIGameCall, 0x2025)
public:
	static constexpr unsigned c_uMinor = 2;

	oCFModEventCall();
	~oCFModEventCall() override;

	bool Serialize(oISerializer& s) override;
	void Call() override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	// Every instance stops at once; the pending list empties.
	void OnGameUnregister() override;

	unsigned GetPendingCount() const { return m_aPendingInstances.GetLength(); }
	oCFModEvent2dInstance const& Get2dInstance() const { return m_o2dInstance; }
	oCFModEvent3dInstance const& Get3dInstance() const { return m_o3dInstance; }
	// The newest stacked instance, or null.
	oCFModEventXdInstance const* GetNewestPending() const;

	oCFModDataDrivenEvent m_oEvent;
	oCTGoPtr<oCGameObject> m_pPlayPosGoPtr;
	bool m_b3d = true;
	bool m_bStopPreviousInstance = true;

private:
	struct oSPending : oCFModEventXdInstance, oCTNodeListNode<oSPending, 0u>
	{
	};
	oCVec3 _PlayPosition() const;
	void _InstanceFinished(oCFModEventInstance& instance, bool);

	oCFModEvent2dInstance m_o2dInstance;
	oCFModEvent3dInstance m_o3dInstance;
	oCTNodeList<oSPending, 0u> m_aPendingInstances;
};

class oCFModEventGlobalReverbCall : public oIGameCall
{
	oREFLECTED_VIRTUAL_CLASS(oCFModEventGlobalReverbCall, oIGameCall, 0x1F4A)
public:
	bool Serialize(oISerializer& s) override;
	void Call() override { m_oPreset.ApplyToGlobal(); }

	oCFModEventReverbPreset m_oPreset;
};
