#pragma once
// Global scripts: a level object carrying one script component, reached by
// designers through a delegate (an object pointer and a function name) and
// the "Invoke script function" game call that fires one from a signal:
//
//     oCGlobalScriptCall* call = oNew<oCGlobalScriptCall>();
//     call->m_oDelegate.m_pGo.SetTargetName("scene:Brain");
//     call->m_oDelegate.m_sFunction = "OnOpen";
//     trigger.m_oOnEnter.AddCall(*call, true);   // fired: Brain's script runs OnOpen
//
// With the empty script engine the calls are made and nothing runs.
// Neither the delegate nor the call is ever copied; copies of a global
// script go through the serializer's clone, which gives the copy its own
// parameters. Main thread only.

#include "Engine/Calls/oGameCall.h"
#include "Engine/Objects/oImmaterialGo.h"
// Every use of the pointer type must see its metaclass.
#include "Engine/Pointers/oGoPtrMetaClass.h"
#include "ScriptGame/oScriptGoCpt.h"

class oCGlobalScriptGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCGlobalScriptGo, oIImmaterialGo, 38854940)
public:
	static constexpr unsigned c_uEnableScriptId = 43170574;
	static constexpr unsigned c_uIsScriptEnabledId = 43170617;
	static constexpr unsigned c_uSetIntScriptValueId = 43626423;
	static constexpr unsigned c_uGetIntScriptValueId = 43626424;

	// The component joins the object under an empty name.
	oCGlobalScriptGo();
	~oCGlobalScriptGo() override;

	// The game object's part, then the component as an embedded object.
	bool Serialize(oISerializer& s) override;
	// Also reads the class stored under its name with another id.
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	// The script's path, or the object's usual short name without one.
	void BuildShortName(oCTString<char>& out) const override;

	void Sc_EnableScript(bool enabled) { m_oScript.SetEnabled(enabled); }
	bool Sc_IsScriptEnabled() const { return m_oScript.IsRunning(); }
	void Sc_SetIntScriptValue(char const* name, int value);
	// 0 without a loaded script.
	int Sc_GetIntScriptValue(char const* name);

	oCScriptGoCpt& GrabScript() { return m_oScript; }
	oCScriptGoCpt const& GetScript() const { return m_oScript; }

private:
	oCScriptGoCpt m_oScript;
};

// A global script object and the name of one of its script's functions.
class oCGlobalScriptDelegate
{
	oREFLECTED_CLASS(oCGlobalScriptDelegate, oCNullClass, 8338)
public:
	static constexpr unsigned c_uGoAttributeId = 8360;
	static constexpr unsigned c_uFunctionAttributeId = 8361;

	oCGlobalScriptDelegate() = default;
	oCGlobalScriptDelegate(oCGlobalScriptDelegate const&) = delete;
	oCGlobalScriptDelegate& operator=(oCGlobalScriptDelegate const&) = delete;
	~oCGlobalScriptDelegate() { m_pGo._Terminate(); }

	// The pointer resolves through owner from now on, its name kept.
	void Initialize(oIGoPtrOwner& owner);
	// Unbinds; the pointer has no owner (its name kept, so it still saves).
	void Terminate();
	void Resolve() { m_pGo._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration); }
	void Unresolve() { m_pGo.Unresolve(); }

	// Bound, with a function name.
	bool CanInvoke() const { return m_pGo.IsResolved() && !m_sFunction.IsEmpty(); }
	// Calls the function (flag false) when CanInvoke. True whenever a call
	// was made, whatever the script answered: a fired call reports nothing.
	bool TryInvoke();
	// Calls the function (flag true) and gives the script's answer; false,
	// calling nothing, when CanInvoke is false.
	bool Invoke();
	// "<target name>-><function>".
	void BuildLabel(oCTString<char>& out) const;
	// The function name, then the pointer.
	bool Serialize(oISerializer& s, char const* name = nullptr);

	oCTGoPtrImpl<oCGlobalScriptGo> m_pGo;
	oCTString<char> m_sFunction;
};

// "Invoke script function": fires its delegate.
class oCGlobalScriptCall : public oIGameCall
{
	oREFLECTED_VIRTUAL_CLASS(oCGlobalScriptCall, oIGameCall, 8237)
public:
	static constexpr unsigned c_uDelegateAttributeId = 8263;

	oCGlobalScriptCall() = default;

	// The call's part, then the delegate.
	bool Serialize(oISerializer& s) override;
	// The delegate's label.
	void BuildShortName(oCTString<char>& out) const override;
	void Call() override { m_oDelegate.TryInvoke(); }
	// The delegate resolves through the object holding the signal.
	void AddedToSignal(oCSerializableCallSignal0 const& signal) override;
	void RemovingFromSignal(oCSerializableCallSignal0 const& signal) override;
	void OnGameRegister() override { m_oDelegate.Resolve(); }
	void OnGameUnregister() override { m_oDelegate.Unresolve(); }

	oCGlobalScriptDelegate m_oDelegate;
};
