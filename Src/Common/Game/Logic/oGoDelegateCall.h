#pragma once
// oCGoDelegateCall: the game call that invokes one script method of another
// level object (or of one of its sub-objects), named by game-object pointer
// and method id:
//
//     oCGoDelegateCall& call = *oNew<oCGoDelegateCall>();
//     call.GrabDelegate().GrabTarget().SetTargetName("Counter");
//     call.GrabDelegate().SetMethodId(135538481);   // Sc_IncrementByOne
//     relay.m_oSignal.AddCall(call, false);          // names resolve through the relay
//
// When it runs, the method is called with the delegate's argument records
// (none unless set up): a method whose arguments those do not match is not
// called and the refusal is reported, as is a target or method not found.
// The result is dropped. Stored form (1.0): the game call, the delegate.
// Main thread only.

#include "Engine/Calls/oGameCall.h"
#include "Engine/Pointers/oGoDelegate.h"

class oCGoDelegateCall : public oIGameCall
{
	oREFLECTED_VIRTUAL_CLASS(oCGoDelegateCall, oIGameCall, 8236)
public:
	oCGoDelegateCall() = default;

	bool Serialize(oISerializer& s) override;
	// The delegate's label, or the default short name when it is empty.
	void BuildShortName(oCTString<char>& out) const override;
	void Call() override;
	void AddedToSignal(oCSerializableCallSignal0 const& signal) override;
	void RemovingFromSignal(oCSerializableCallSignal0 const& signal) override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const override;
	void OnGameRegister() override { m_oDelegate.Resolve(); }
	void OnGameUnregister() override { m_oDelegate.Unresolve(); }
	// Again, for targets registered after us.
	void OnPostGameRegister() override
	{
		m_oDelegate.Unresolve();
		m_oDelegate.Resolve();
	}

	oCGoDelegate& GrabDelegate() { return m_oDelegate; }
	oCGoDelegate const& GetDelegate() const { return m_oDelegate; }
	// Whether the last Call reached its method.
	bool HasInvoked() const { return m_bInvoked; }

private:
	oCGoDelegate m_oDelegate;
	bool m_bInvoked = false;
};
