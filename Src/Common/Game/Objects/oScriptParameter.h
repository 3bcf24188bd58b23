#pragma once
// Script parameters: the value a level gives to one member variable of an
// object's script (Engine's script component keeps one per variable). Only a
// parameter whose override flag ("Set") is ticked is pushed to the script;
// the others leave the script's own default in place.
//
//     oCScriptParameterInt* speed = oNew<oCScriptParameterInt>();
//     speed->SetName("speed");
//     speed->m_iValue = 3;
//     speed->m_bOverride = true;      // the script's speed becomes 3
//
// Four kinds, by the variable's type: int, float, string and game-object
// pointer. A pointer parameter resolves through the game object that owns
// the script (set by the component before it resolves or edits it).
// Stored by position: the name, the flag, then the kind's value.

#include "Engine/Pointers/oGoPtr.h"
#include "Serialization/oSerializer.h"

class oCGameObject;
class oCRecSubject;

class oIScriptParameter : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oIScriptParameter, oISerializable, 67898052)
	oREFLECTED_ABSTRACT
public:
	static constexpr unsigned c_uNamePropertyId = 67898093;
	static constexpr unsigned c_uOverrideAttributeId = 67955044;

	oIScriptParameter() = default;

	// The base part, the name, the override flag.
	bool Serialize(oISerializer& s) override;

	oCTString<char> const& GetName() const { return m_sName; }
	void SetName(oCTStr<char> const& name) { m_sName = name; }
	// Editor: a parameter's value is editable only while its "Set" is ticked
	// (the subject is the parameter or one of its fields).
	static bool UiEditionEnabled(oCRecSubject const& subject);

	bool m_bOverride = false;

private:
	oCTString<char> m_sName;
};

class oCScriptParameterInt : public oIScriptParameter
{
	oREFLECTED_VIRTUAL_CLASS(oCScriptParameterInt, oIScriptParameter, 67898246)
public:
	static constexpr unsigned c_uValueAttributeId = 67898240;
	bool Serialize(oISerializer& s) override;
	int m_iValue = 0;
};

class oCScriptParameterFloat : public oIScriptParameter
{
	oREFLECTED_VIRTUAL_CLASS(oCScriptParameterFloat, oIScriptParameter, 67898263)
public:
	static constexpr unsigned c_uValueAttributeId = 67898274;
	bool Serialize(oISerializer& s) override;
	float m_fValue = 0.0f;
};

class oCScriptParameterString : public oIScriptParameter
{
	oREFLECTED_VIRTUAL_CLASS(oCScriptParameterString, oIScriptParameter, 67899993)
public:
	static constexpr unsigned c_uValueAttributeId = 67898287;
	bool Serialize(oISerializer& s) override;
	oCTString<char> m_sValue;
};

// Its pointer's look-ups are those of the owning game object (none while it
// has none).
class oCScriptParameterGoPtr : public oIScriptParameter, public oIGoPtrOwnerRelay
{
	oREFLECTED_VIRTUAL_CLASS(oCScriptParameterGoPtr, oIScriptParameter, 67902416)
public:
	static constexpr unsigned c_uValueAttributeId = 67902467;

	oCScriptParameterGoPtr() = default;
	oCScriptParameterGoPtr(oCScriptParameterGoPtr const&) = delete;
	oCScriptParameterGoPtr& operator=(oCScriptParameterGoPtr const&) = delete;
	~oCScriptParameterGoPtr() override;

	// The parameter's part, then the pointer.
	bool Serialize(oISerializer& s) override;

	oIGoPtrOwner* GetActualOwner() const override;
	void SetOwnerGo(oCGameObject* owner) { m_pOwnerGo = owner; }
	oCGameObject* GetOwnerGo() const { return m_pOwnerGo; }

	oCTGoPtrImpl<oCGameObject> m_pValue{*this, oSGoPtrContext::Default};

private:
	oCGameObject* m_pOwnerGo = nullptr; // not owned, not stored
};
