/*
 * Places a script component in a game object and lets other objects call its functions by name.
 * The game object holds the component as a member and offers registered methods that reach integer
 * variables through the component's context. A delegate joins a pointer to such an object with a
 * function name, and a game call wraps one delegate. Adding the call to a signal binds the
 * delegate's pointer to the signal's owner, and removing it takes that owner away again, so the
 * delegate is meant to be invoked between the two.
 */
#include "ScriptGame/oGlobalScriptGo.h"

#include "Engine/Calls/oGameCallSignal.h"
#include "Engine/Objects/oGoCategory.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"

// --- oCGlobalScriptGo ------------------------------------------------------------------

void oCGlobalScriptGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Global script");
	meta.SetIcon(oIcons::Script);
	meta.AddFlags(oSMetaFlags::Kind2);
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Code());
	oREGISTER_METHOD(meta, oCGlobalScriptGo, Sc_EnableScript, c_uEnableScriptId, "Enabled")
	->SetLabel(oCTStrLiteral<char>("Enable or disable script"));
	oREGISTER_METHOD(meta, oCGlobalScriptGo, Sc_IsScriptEnabled, c_uIsScriptEnabledId)
	->SetHelp(oCTStrLiteral<char>("Get whether script is enabled"));
	oREGISTER_METHOD(meta, oCGlobalScriptGo, Sc_SetIntScriptValue, c_uSetIntScriptValueId, "VariableName", "Value")
	->SetHelp(oCTStrLiteral<char>("Set an integer value in the script"));
	oREGISTER_METHOD(meta, oCGlobalScriptGo, Sc_GetIntScriptValue, c_uGetIntScriptValueId, "VariableName")
	->SetHelp(oCTStrLiteral<char>("Get an integer value from the script"));
}
oREGISTER_CLASS(oCGlobalScriptGo)

oCGlobalScriptGo::oCGlobalScriptGo()
{
	// The component is a member, not an allocation, so the object's component list refers to
	// storage inside the object itself.
	AddExistingComponent(m_oScript, oCTStr<char>());
}

oCGlobalScriptGo::~oCGlobalScriptGo()
{
	// Has to happen in this body: m_oScript is destroyed right after it, before the base
	// destructor runs, and the base must not still list a dead component.
	RemoveComponent(m_oScript);
}

bool oCGlobalScriptGo::Serialize(oISerializer& s)
{
	// The base data comes first in the stored layout, and the script is not touched when the base
	// fails.
	return oCGameObject::Serialize(s) && s.Serialize(static_cast<oISerializable&>(m_oScript), "m_oScript");
}

bool oCGlobalScriptGo::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	if (info.HandleClassNameChange("oCGlobalScriptGo", "oCGlobalScriptGo"))
		return true;
	return oIImmaterialGo::OnLoadingChangedClassHierarchy(info);
}

void oCGlobalScriptGo::BuildShortName(oCTString<char>& out) const
{
	// An object with a script is shown by the script's path, and one without falls back to the
	// base name.
	if (m_oScript.m_rScript.IsEmpty())
		oCGameObject::BuildShortName(out);
	else
		out += m_oScript.m_rScript.GetPath();
}

void oCGlobalScriptGo::Sc_SetIntScriptValue(char const* name, int value)
{
	// A null name is turned into an empty one before it reaches the script. Without a loaded
	// script the value is dropped.
	m_oScript.GrabContext().SetMemberVar(oCTStr<char>(name ? name : ""), value);
}

int oCGlobalScriptGo::Sc_GetIntScriptValue(char const* name)
{
	// Gives 0 when no script is loaded, the same as for a variable that holds 0.
	return m_oScript.GetContext().GetIntMemberVar(oCTStr<char>(name ? name : ""));
}

// --- oCGlobalScriptDelegate ----------------------------------------------------------------

void oCGlobalScriptDelegate::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Global script delegate");
	meta.SetIcon(oIcons::Script);
	oREGISTER_ATTRIBUTE(meta, oCGlobalScriptDelegate, m_pGo, c_uGoAttributeId)
	->SetLabel(oCTStrLiteral<char>("Global script"));
	oREGISTER_ATTRIBUTE(meta, oCGlobalScriptDelegate, m_sFunction, c_uFunctionAttributeId)
	->SetLabel(oCTStrLiteral<char>("Function"));
}
oREGISTER_CLASS(oCGlobalScriptDelegate)

void oCGlobalScriptDelegate::Initialize(oIGoPtrOwner& owner)
{
	m_pGo.Unresolve();
	// The metaclass is dereferenced, so oCGlobalScriptGo must have been initialized before a
	// delegate is bound.
	m_pGo._Rebuild(&owner, *oCTRegisterClass<oCGlobalScriptGo>::MetaClass());
}

void oCGlobalScriptDelegate::Terminate()
{
	m_pGo.Unresolve();
	// Rebuilt with no owner but the same class, so the delegate keeps no link to the owner it was
	// bound to and can be initialized again.
	m_pGo._Rebuild(nullptr, *oCTRegisterClass<oCGlobalScriptGo>::MetaClass());
}

bool oCGlobalScriptDelegate::TryInvoke()
{
	if (!CanInvoke())
		return false;
	// The script's answer is ignored: the result is true once the call was passed on, even if the
	// function did not run. Invoke differs in both points, passing true as the flag and returning
	// what the script answered.
	m_pGo->GrabScript().ExecuteMemberFunction(m_sFunction, false);
	return true;
}

bool oCGlobalScriptDelegate::Invoke()
{
	// False means either that CanInvoke refused or that the script did not run the function.
	return CanInvoke() && m_pGo->GrabScript().ExecuteMemberFunction(m_sFunction, true);
}

// Appends to out: a target named "Gate" and the function "OnOpen" add "Gate->OnOpen".
void oCGlobalScriptDelegate::BuildLabel(oCTString<char>& out) const
{
	out += m_pGo.GetTargetName();
	out += "->";
	out += m_sFunction;
}

bool oCGlobalScriptDelegate::Serialize(oISerializer& s, char const*)
{
	// The function name is stored before the pointer, and this order must stay the same for
	// existing data to load.
	return s.Serialize(m_sFunction, "m_sFunction") && m_pGo.Serialize(s, "m_pGo");
}

// --- oCGlobalScriptCall --------------------------------------------------------------------

void oCGlobalScriptCall::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Invoke script function");
	meta.SetIcon(oIcons::Script);
	oREGISTER_ATTRIBUTE(meta, oCGlobalScriptCall, m_oDelegate, c_uDelegateAttributeId);
}
oREGISTER_CLASS(oCGlobalScriptCall)

bool oCGlobalScriptCall::Serialize(oISerializer& s)
{
	return oIGameCall::Serialize(s) && m_oDelegate.Serialize(s, "m_oDelegate");
}

void oCGlobalScriptCall::BuildShortName(oCTString<char>& out) const
{
	oCTString<char> label;
	m_oDelegate.BuildLabel(label);
	if (label.IsEmpty())
		oIGameCall::BuildShortName(out);
	else
		out += label;
}

void oCGlobalScriptCall::AddedToSignal(oCSerializableCallSignal0 const& signal)
{
	oIGameCall::AddedToSignal(signal);
	// Signal and owner are read after the base call, and both may be null. In that case the
	// delegate is left unbound.
	if (GetSignal() && GetSignal()->GetOwner())
		m_oDelegate.Initialize(*GetSignal()->GetOwner());
}

void oCGlobalScriptCall::RemovingFromSignal(oCSerializableCallSignal0 const& signal)
{
	// The delegate lets go of its owner before the base class handles the removal, mirroring the
	// order in AddedToSignal.
	if (GetSignal())
		m_oDelegate.Terminate();
	oIGameCall::RemovingFromSignal(signal);
}
