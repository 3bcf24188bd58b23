#pragma once
// The progress call: the designer action that sets a multi-state store's
// index ("Progress modify"). With apply-now the store's apply objects load
// the state at once; without it the index takes effect at the next apply of
// the store (an apply object's start, a save being applied).
//
//     oCMultiStateCall* call = ...;            // read from a signal of a level object
//     call->GrabStorePtr().SetTargetName("scene:Bridge");
//     signal.Call(oCGameCallSignalInfo(*trigger));   // later: Bridge.SetCurrentState(1, ...)
//
// The store pointer resolves through the call's signal owner. Never copied.
// Main thread only.

#include "Engine/Calls/oGameCall.h"
#include "Engine/Pointers/oGoPtr.h"

class oCMultiStateStoreGo;

class oCMultiStateCall : public oIGameCall
{
	oREFLECTED_VIRTUAL_CLASS(oCMultiStateCall, oIGameCall, 112119105)
public:
	oCMultiStateCall();

	// The store's SetCurrentState(index, apply-now) when the store is found.
	void Call() override;
	// The game-call part, the store pointer, the index, the apply-now flag.
	bool Serialize(oISerializer& s) override;

	// Looked up without binding; null when not found.
	oCMultiStateStoreGo* GetStore() const;
	oCTGoPtr<oCMultiStateStoreGo>& GrabStorePtr() { return m_pStore; }

	unsigned m_uStateIndex = 0;
	bool m_bApplyNow = false;

private:
	oCTGoPtr<oCMultiStateStoreGo> m_pStore;
};
