#pragma once
// The typed parameters of a material definition (oMaterialDef.h) and the
// list that holds them. A parameter is one named shader parameter of the
// material ("u_..." for user parameters) with its comment from the shader
// graph and a value of its kind; the list fills itself from a shader
// parameter set and writes itself back into one.
//
//     oCMaterialDefParamList list;
//     list.UpdateFromParamSet(variantParams, false);   // the "u_" parameters
//     static_cast<oCMaterialDefParamFloat*>(list._FindParamDef("u_Gloss"))->UiSetValue(0.5f);
//     list.UpdateToParamSet(material.GrabParams());   // written, marked set
//
// Kinds map to shader parameter classes one to one, except Int: an Int
// parameter is listed, edited and saved, but never written into a set nor
// read from one. Value edits through UiSetValue tell the list's owner.
// The list owns its parameters. Main thread only.

#include "Kernel/Numbers/oColor.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Vectors/oVec.h"
#include "Render/Materials/oTexture.h"
#include "Resource/oLibrary.h"
#include "Serialization/oSerializer.h"

class oCShaderParamSet;
class oI2dGraphPlug;
class oIShaderParam;

// Told when a parameter or the list changed.
class oIMaterialDefNotifiable
{
public:
	virtual ~oIMaterialDefNotifiable() = default;
	virtual void NotifyParamListChange() = 0;
};

class oCMaterialDefParam : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCMaterialDefParam, oISerializable, 68684762)
	oREFLECTED_ABSTRACT
public:
	// Name, comment, then the override flag; the kinds add their value.
	bool Serialize(oISerializer& s) override;
	void BuildShortName(oCTString<char>& out) const override { out = m_sName; }

	oCTString<char> const& GetName() const { return m_sName; }
	void Ui_SetName(oCTString<char> const& name);
	void Ui_SetOverride(bool flag) { m_bOverride = flag; }
	void _NotifyParamValueChange();

	oCTString<char> m_sName;
	oCTString<char> m_sComment;
	// Stored and copied; nothing reads it.
	bool m_bOverride = false;
	// The list holding the parameter; not owned.
	oIMaterialDefNotifiable* m_pOwner = nullptr;
};

// The value part of the kinds without a loaded resource.
template <class T>
class oCTMaterialDefParam : public oCMaterialDefParam
{
public:
	typedef T ValueType;
	explicit oCTMaterialDefParam(T const& value = T()) : m_tValue(value) {}
	bool Serialize(oISerializer& s) override;
	T const& UiGetValue() const { return m_tValue; }
	void UiSetValue(T const& value)
	{
		m_tValue = value;
		_NotifyParamValueChange();
	}

	T m_tValue;
};

#define oMATERIAL_DEF_PARAM_CLASS_(Class, Type, Id, Default) \
	class Class : public oCTMaterialDefParam<Type> \
	{ \
		oREFLECTED_VIRTUAL_CLASS(Class, oCMaterialDefParam, Id) \
	public: \
		Class() : oCTMaterialDefParam<Type>(Default) {} \
	};

oMATERIAL_DEF_PARAM_CLASS_(oCMaterialDefParamFloat, float, 68723264, 0.f)
	oMATERIAL_DEF_PARAM_CLASS_(oCMaterialDefParamBool, bool, 285419049, false)
		oMATERIAL_DEF_PARAM_CLASS_(oCMaterialDefParamInt, int, 285419406, 0)
			oMATERIAL_DEF_PARAM_CLASS_(oCMaterialDefParamFloat2, oCVec2, 68724022, oCVec2(0.f, 0.f))
				oMATERIAL_DEF_PARAM_CLASS_(oCMaterialDefParamFloat3, oCVec3, 68714723, oCVec3(0.f, 0.f, 0.f))
					oMATERIAL_DEF_PARAM_CLASS_(oCMaterialDefParamMatrix4, oCMatrix4, 210687445, oCMatrix4::Identity)
#undef oMATERIAL_DEF_PARAM_CLASS_

	// Red, green, blue, alpha; white by default.
	class oCMaterialDefParamColor : public oCTMaterialDefParam<oCColor>
{
	oREFLECTED_VIRTUAL_CLASS(oCMaterialDefParamColor, oCMaterialDefParam, 85509664)
public:
	oCMaterialDefParamColor() : oCTMaterialDefParam<oCColor>(oColors::White) {}
	// Without notification.
	oCVec4 GetValue() const;
	void SetValue(oCVec4 const& value);
};

// A texture reference and the texture it loaded on demand.
template <class T>
class oCTMaterialDefParamResource : public oCMaterialDefParam
{
public:
	bool Serialize(oISerializer& s) override;
	oCResourceRef UiGetValue() const { return m_rValue; }
	// Stores the reference, lets the loaded resource go, tells the owner.
	void UiSetValue(oCResourceRef const& ref)
	{
		m_rValue = ref;
		_NotifyParamValueChange();
	}
	// Loaded with the default request on first demand (null for an empty reference).
	T* GetValue();
	// The resource's reference, or the empty one for null; without notification.
	void SetValue(T* resource);

	oCTResourceRef<T> m_rValue;
};

class oCMaterialDefParamTexture : public oCTMaterialDefParamResource<oCTexture>
{
	oREFLECTED_VIRTUAL_CLASS(oCMaterialDefParamTexture, oCMaterialDefParam, 75730179)
};

class oCMaterialDefParamCubeMapTexture : public oCTMaterialDefParamResource<oCCubeMapTexture>
{
	oREFLECTED_VIRTUAL_CLASS(oCMaterialDefParamCubeMapTexture, oCMaterialDefParam, 213450311)
};

class oCMaterialDefParamList : public oISerializable, public oIMaterialDefNotifiable
{
	oREFLECTED_VIRTUAL_CLASS(oCMaterialDefParamList, oISerializable, 210615467)
public:
	oCMaterialDefParamList() = default;
	// Copies each parameter (owned by the copy); the owner is not copied.
	oCMaterialDefParamList(oCMaterialDefParamList const& other);
	oCMaterialDefParamList& operator=(oCMaterialDefParamList const& other);
	~oCMaterialDefParamList() override { CleanAllParams(); }

	// The parameters as owned polymorphic objects; a read replaces the list
	// only when every parameter was read, and makes the list their owner.
	bool Serialize(oISerializer& s) override;
	void NotifyParamListChange() override;

	void CleanAllParams();
	// The first parameter of exactly that name, or null.
	oCMaterialDefParam* _FindParamDef(oCTStr<char> const& name) const;
	// Appends; the list owns it from then on.
	void AddParam(oCMaterialDefParam& param);

	// Writes every parameter but the Int ones into the set, marked set
	// (a same-named parameter of another class is left as it is), and
	// removes the set's user parameters that the list no longer holds; the
	// set's other parameters stay.
	void UpdateToParamSet(oCShaderParamSet& set) const;
	// Rebuilt from the set's "u_" parameters (all with listAll), then the values read.
	void UpdateFromParamSet(oCShaderParamSet const& set, bool listAll);
	// Each shader parameter gives its value to the first parameter of its
	// name, when their kinds match.
	void UpdateValuesFromParamSet(oCShaderParamSet const& set);
	// A new parameter of the kind of the plug's class (Float for a class
	// without one of its own), named after it, with its comment and default.
	static oCMaterialDefParam* CreateFromPlug(oI2dGraphPlug const& plug);

	oCTVector<oCMaterialDefParam*> m_apParams;
	oIMaterialDefNotifiable* m_pOwner = nullptr;
};

// Names of user parameters begin with this.
inline constexpr char const c_sMaterialUserParamPrefix[] = "u_";
bool oIsMaterialUserParamName(oCTStr<char> const& name);
