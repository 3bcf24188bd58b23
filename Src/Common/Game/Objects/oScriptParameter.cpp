/*
 * Registers the script parameter classes with the reflection system and stores them through one
 * chain of serializer calls per class. The base handles the name and the override flag, and each
 * kind calls the base first and then adds its own value. The order of those calls is the stored
 * layout, and a failed step stops the rest. UiEditionEnabled tells the editor whether a value may
 * be changed, and the pointer kind passes its look-ups on through GetActualOwner.
 */
#include "Game/Objects/oScriptParameter.h"

#include "Engine/Objects/oGameObject.h"
#include "Engine/Pointers/oGoPtrMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Reflection/oSubject.h"
#include "Reflection/oVariant.h"

void oIScriptParameter::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Script parameter");
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/16-script.png"));
	oREGISTER_READ_ONLY_PROPERTY(meta, oIScriptParameter, GetName, c_uNamePropertyId)
	->SetLabel(oCTStrLiteral<char>("Name"));
	oIMetaAttribute* set = oREGISTER_ATTRIBUTE(meta, oIScriptParameter, m_bOverride, c_uOverrideAttributeId);
	set->SetLabel(oCTStrLiteral<char>("Set"));
	set->SetHelp(oCTStrLiteral<char>("Override value"));
}
oREGISTER_CLASS(oIScriptParameter)

bool oIScriptParameter::Serialize(oISerializer& s)
{
	return oISerializable::Serialize(s) && s.Serialize(m_sName, "m_sName") && s.Serialize(m_bOverride, "m_bOverride");
}

// Climbs from the subject through its parents until it meets a parameter, whose flag is the
// answer. For the field m_iValue the first value is an int, which is no parameter, so the loop
// moves on to the parent and returns that parameter's m_bOverride.
bool oIScriptParameter::UiEditionEnabled(oCRecSubject const& subject)
{
	oIMetaType const* const base = oCTRegisterClass<oIScriptParameter>::MetaClass();
	for (oCRecSubject const* s = &subject; s; s = s->GetParent())
	{
		oCVariant const& value = s->GetValue();
		if (!value.IsEmpty() && value.GetType() && value.GetType()->IsKindOf(*base))
			return static_cast<oIScriptParameter const*>(value.GetData())->m_bOverride;
	}
	// No parameter on the way up: not editable.
	return false;
}

void oCScriptParameterInt::StaticConstructor(oCMetaClass& meta)
{
	oREGISTER_ATTRIBUTE(meta, oCScriptParameterInt, m_iValue, c_uValueAttributeId)
	->SetLabel(oCTStrLiteral<char>(" "));
}
oREGISTER_CLASS(oCScriptParameterInt)

bool oCScriptParameterInt::Serialize(oISerializer& s)
{
	return oIScriptParameter::Serialize(s) && s.Serialize(m_iValue, "m_iValue");
}

void oCScriptParameterFloat::StaticConstructor(oCMetaClass& meta)
{
	oREGISTER_ATTRIBUTE(meta, oCScriptParameterFloat, m_fValue, c_uValueAttributeId)
	->SetLabel(oCTStrLiteral<char>(" "));
}
oREGISTER_CLASS(oCScriptParameterFloat)

bool oCScriptParameterFloat::Serialize(oISerializer& s)
{
	return oIScriptParameter::Serialize(s) && s.Serialize(m_fValue, "m_fValue");
}

void oCScriptParameterString::StaticConstructor(oCMetaClass& meta)
{
	oREGISTER_ATTRIBUTE(meta, oCScriptParameterString, m_sValue, c_uValueAttributeId)
	->SetLabel(oCTStrLiteral<char>(" "));
}
oREGISTER_CLASS(oCScriptParameterString)

bool oCScriptParameterString::Serialize(oISerializer& s)
{
	return oIScriptParameter::Serialize(s) && s.Serialize(m_sValue, "m_sValue");
}

void oCScriptParameterGoPtr::StaticConstructor(oCMetaClass& meta)
{
	oREGISTER_ATTRIBUTE(meta, oCScriptParameterGoPtr, m_pValue, c_uValueAttributeId)
	->SetLabel(oCTStr<char>());
}
oREGISTER_CLASS(oCScriptParameterGoPtr)

oCScriptParameterGoPtr::~oCScriptParameterGoPtr()
{
	// The pointer's last notice must not reach a half-destroyed owner.
	m_pValue._Terminate();
}

bool oCScriptParameterGoPtr::Serialize(oISerializer& s)
{
	return oIScriptParameter::Serialize(s) && m_pValue.Serialize(s, "m_pValue");
}

// Null until SetOwnerGo has been given an object; nothing here keeps that object alive.
oIGoPtrOwner* oCScriptParameterGoPtr::GetActualOwner() const
{
	return m_pOwnerGo;
}
