/*
 * Carries named, typed values between an editable parameter list, the inputs of a shader graph and
 * a shader parameter set. Graph plugs only create parameters; shader parameters create them too
 * and exchange values with them through a compile-time table of kind pairs, matched by exact
 * class. The list owns its parameters and makes itself their owner, so an edit climbs from
 * parameter to list to the list's own owner. Values taken from a set are written without that
 * notification, which keeps a read from turning into a write.
 */
#include "Game/Materials/oMaterialDefParams.h"

#include "Reflection/oIcons.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Shaders/o2dGraph.h"
#include "Render/Shaders/oShaderParam.h"
#include "Render/Shaders/oShaderParamSet.h"
#include "Resource/oResourceRefMetaClass.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oValueTypeSerialize.h"

// This test decides which graph inputs and set parameters are listed, and also which ones
// UpdateToParamSet may remove from a material.
bool oIsMaterialUserParamName(oCTStr<char> const& name) { return name.StartsWith(oCTStr<char>(c_sMaterialUserParamPrefix)); }

// --- registration -----------------------------------------------------------------------

namespace
{
	// Definitions, lists and the abstract base are never copied through the registry.
	template <class T>
	void oRefuseRegistryCopy(oCMetaClass& meta)
	{
		// A type that cannot be built gets no construct function either. The requires test catches
		// classes that are marked abstract by a constant without being abstract to the compiler.
		if constexpr (std::is_abstract_v<T> || requires { T::c_uAbstractClassId; })
			meta.SetObjectFunctions(nullptr, nullptr, &_oTDestructObject<T>);
		else
			meta.SetObjectFunctions(&_oTDefaultConstructObject<T>, nullptr, &_oTDestructObject<T>);
	}

	// Leaves the class's object functions as they are, unlike oRefuseRegistryCopy; the list's
	// assignment clones parameters of these kinds through CloneObject.
	template <class Param>
	void oRegisterKind(oCMetaClass& meta, char const* label, unsigned valueId)
	{
		meta.SetLabel(oCTStr<char>(label));
		meta.SetIcon(oIcons::Material);
		// A valueId of 0 registers no value property here, as for float, bool and int.
		if (valueId)
			oREGISTER_PROPERTY(meta, Param, UiGetValue, UiSetValue, valueId)
		->SetLabel(oCTStrLiteral<char>("#"));
	}
} // namespace

void oCMaterialDefParam::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Material parameter"));
	meta.SetIcon(oIcons::Material);
	oRefuseRegistryCopy<oCMaterialDefParam>(meta);
}
void oCMaterialDefParamFloat::StaticConstructor(oCMetaClass& meta) { oRegisterKind<oCMaterialDefParamFloat>(meta, "Float material parameter", 0); }
void oCMaterialDefParamBool::StaticConstructor(oCMetaClass& meta) { oRegisterKind<oCMaterialDefParamBool>(meta, "Bool material parameter", 0); }
void oCMaterialDefParamInt::StaticConstructor(oCMetaClass& meta) { oRegisterKind<oCMaterialDefParamInt>(meta, "Int material parameter", 0); }
void oCMaterialDefParamFloat2::StaticConstructor(oCMetaClass& meta)
{
	oRegisterKind<oCMaterialDefParamFloat2>(meta, "Float2 material parameter", 68724255);
}
void oCMaterialDefParamFloat3::StaticConstructor(oCMetaClass& meta)
{
	oRegisterKind<oCMaterialDefParamFloat3>(meta, "Float3 material parameter", 68724255);
}
void oCMaterialDefParamMatrix4::StaticConstructor(oCMetaClass& meta)
{
	oRegisterKind<oCMaterialDefParamMatrix4>(meta, "Matrix material parameter", 68724255);
}
void oCMaterialDefParamTexture::StaticConstructor(oCMetaClass& meta)
{
	oRegisterKind<oCMaterialDefParamTexture>(meta, "Texture material parameter", 239195560);
}
void oCMaterialDefParamCubeMapTexture::StaticConstructor(oCMetaClass& meta)
{
	oRegisterKind<oCMaterialDefParamCubeMapTexture>(meta, "CubeMapTexture material parameter", 239195561);
}
void oCMaterialDefParamColor::StaticConstructor(oCMetaClass& meta)
{
	oRegisterKind<oCMaterialDefParamColor>(meta, "Color material parameter", 85509934);
}
void oCMaterialDefParamList::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Material param list"));
	meta.SetIcon(oIcons::Material);
	oRefuseRegistryCopy<oCMaterialDefParamList>(meta);
}
oREGISTER_CLASS(oCMaterialDefParam)
oREGISTER_CLASS(oCMaterialDefParamFloat)
oREGISTER_CLASS(oCMaterialDefParamBool)
oREGISTER_CLASS(oCMaterialDefParamInt)
oREGISTER_CLASS(oCMaterialDefParamFloat2)
oREGISTER_CLASS(oCMaterialDefParamFloat3)
oREGISTER_CLASS(oCMaterialDefParamMatrix4)
oREGISTER_CLASS(oCMaterialDefParamTexture)
oREGISTER_CLASS(oCMaterialDefParamCubeMapTexture)
oREGISTER_CLASS(oCMaterialDefParamColor)
oREGISTER_CLASS(oCMaterialDefParamList)

// --- parameters --------------------------------------------------------------------------

bool oCMaterialDefParam::Serialize(oISerializer& s)
{
	// The order of the chain is the stored order and it stops at the first failure. No version is
	// tested, so moving or adding a field changes how existing data reads.
	return oISerializable::Serialize(s) && s.Serialize(m_sName, "m_sName") && s.Serialize(m_sComment, "m_sComment") &&
		   s.Serialize(m_bOverride, "m_bOverride");
}

// A rename reaches the material as a removal and an addition: when u_A becomes u_B,
// UpdateToParamSet finds no u_A in the list and destroys it in the set, then creates u_B with this
// parameter's value.
void oCMaterialDefParam::Ui_SetName(oCTString<char> const& name)
{
	m_sName = name;
	_NotifyParamValueChange();
}

void oCMaterialDefParam::_NotifyParamValueChange()
{
	// A parameter not yet added to a list may have no owner; changing it then tells nobody.
	if (m_pOwner)
		m_pOwner->NotifyParamListChange();
}

template <class T>
bool oCTMaterialDefParam<T>::Serialize(oISerializer& s)
{
	// Base fields come first, then the value, both when saving and when loading.
	return oCMaterialDefParam::Serialize(s) && oSTSerialize<T>::Serialize(s, m_tValue, "m_tValue");
}

template <class T>
bool oCTMaterialDefParamResource<T>::Serialize(oISerializer& s)
{
	return oCMaterialDefParam::Serialize(s) && oSTSerialize<oCTResourceRef<T>>::Serialize(s, m_rValue, "m_rValue");
}

template <class T>
T* oCTMaterialDefParamResource<T>::GetValue()
{
	// The resource is requested at the first use, not when the reference is read. An empty
	// reference returns null without a request; a request that yields nothing is repeated at the
	// next call.
	if (!m_rValue.Get() && !m_rValue.IsEmpty())
		m_rValue.m_pResource = T::Request(m_rValue, oCRscRequest::Default);
	return m_rValue.Get();
}

template <class T>
void oCTMaterialDefParamResource<T>::SetValue(T* resource)
{
	// Null stores an empty reference. Nobody is notified, which FromShader relies on: a
	// notification here would push a half-read definition back into the material.
	m_rValue = resource ? resource->ComputeResourceRef() : oCResourceRef();
}

// The member bodies stand in this file, so a resource type used from elsewhere needs its
// instantiation here.
template class oCTMaterialDefParamResource<oCTexture>;
template class oCTMaterialDefParamResource<oCCubeMapTexture>;

// Red, green, blue and alpha travel as x, y, z and w; the setter has to keep the same order or
// colours would change on each round trip.
oCVec4 oCMaterialDefParamColor::GetValue() const { return oCVec4(m_tValue.m_fR, m_tValue.m_fG, m_tValue.m_fB, m_tValue.m_fA); }
void oCMaterialDefParamColor::SetValue(oCVec4 const& value) { m_tValue = oCColor(value.m_fX, value.m_fY, value.m_fZ, value.m_fW); }

// --- kinds and shader parameters ------------------------------------------------------------

namespace
{
	// One row per kind that maps to a shader parameter class: how a value
	// goes from one to the other. Tried in a fixed order; Int has no row.
	template <class Def, class Shader>
	struct oSTKindMap
	{
		// Exact class comparison, which makes the downcast valid; a class derived from Def does
		// not match, and null gives null.
		static Def* AsDef(oCMaterialDefParam* p)
		{
			oIMetaClass const* meta = oCTRegisterClass<Def>::MetaClass();
			return p && p->GetMetaClass() == meta ? static_cast<Def*>(p) : nullptr;
		}
		static Shader* AsShader(oIShaderParam* p)
		{
			oIMetaClass const* meta = oCTRegisterClass<Shader>::MetaClass();
			return p && p->GetMetaClass() == meta ? static_cast<Shader*>(p) : nullptr;
		}
		static void ToShader(Def& def, Shader& shader)
		{
			// Colours convert to a vector and textures are wrapped in the shader's value type,
			// where GetValue may request the resource. The remaining kinds hold the same value
			// type on both sides.
			if constexpr (std::is_same_v<Def, oCMaterialDefParamColor>)
				shader.SetValue(def.GetValue());
			else if constexpr (std::is_same_v<Def, oCMaterialDefParamTexture> || std::is_same_v<Def, oCMaterialDefParamCubeMapTexture>)
				shader.SetValue(typename Shader::ValueType(def.GetValue()));
			else
				shader.SetValue(def.m_tValue);
		}
		static void FromShader(Shader const& shader, Def& def)
		{
			// The mirror of ToShader. It writes the field or calls a setter that does not notify,
			// so reading a set leaves the material alone.
			if constexpr (std::is_same_v<Def, oCMaterialDefParamColor>)
				def.SetValue(shader.m_tValue);
			else if constexpr (std::is_same_v<Def, oCMaterialDefParamTexture> || std::is_same_v<Def, oCMaterialDefParamCubeMapTexture>)
				def.SetValue(shader.m_tValue.Get());
			else
				def.m_tValue = shader.m_tValue;
		}

		// The definition parameter written into the set; false when it is not of this kind.
		static bool AssignMatFromDef(oCMaterialDefParam* param, oCShaderParamSet& set)
		{
			// The result tells whether the kind was recognised, not whether a value was written:
			// false lets the next row try, true ends the search.
			Def* def = AsDef(param);
			if (!def)
				return false;
			oCGfxId const id(def->m_sName);
			oIShaderParam* found = set._FindParam(id);
			if (!found)
			{
				// The material does not have this parameter yet. It is created under the
				// definition's name and handed to the set; if creation fails, no other kind could
				// do better, so the search still ends.
				Shader* made = oCreateShaderParamT<Shader>();
				if (!made)
					return true;
				made->m_oId = id;
				set._AddParam(*made);
				found = made;
			}
			// A shader parameter of the same name but another class keeps its value.
			if (Shader* shader = AsShader(found))
				ToShader(*def, *shader);
			return true;
		}
		// The shader parameter's value into the definition parameter; false when either is not of this kind.
		static bool AssignDefFromMat(oIShaderParam* param, oCMaterialDefParam* target)
		{
			Shader const* shader = AsShader(param);
			Def* def = AsDef(target);
			// Both sides have to match this row. A float in the set and a colour of the same name
			// in the list match in no row, and the colour keeps its value.
			if (!shader || !def)
				return false;
			FromShader(*shader, *def);
			return true;
		}
		// A new definition parameter for the shader parameter; null when it is not of this kind.
		static oCMaterialDefParam* HandleParamCreation(oIShaderParam* param)
		{
			Shader const* shader = AsShader(param);
			if (!shader)
				return nullptr;
			Def* def = static_cast<Def*>(oISerializable::CreateObjectOfClass(*oCTRegisterClass<Def>::MetaClass()));
			// An unmodified shader parameter leaves the new one at its constructed value. The
			// caller receives the object with neither name nor owner set.
			if (def && shader->IsModified())
				FromShader(*shader, *def);
			return def;
		}
	};

	template <class... Maps>
	struct oSTKindMaps
	{
		// The fold runs the rows left to right and stops at the first true. Each class stands in
		// one row only, so at most one can match.
		static bool AssignMatFromDef(oCMaterialDefParam* p, oCShaderParamSet& set) { return (Maps::AssignMatFromDef(p, set) || ...); }
		static bool AssignDefFromMat(oIShaderParam* s, oCMaterialDefParam* p) { return (Maps::AssignDefFromMat(s, p) || ...); }
		static oCMaterialDefParam* HandleParamCreation(oIShaderParam* s)
		{
			// Each row overwrites made, so it ends as the first match, or null when no row knows
			// the class.
			oCMaterialDefParam* made = nullptr;
			((made = Maps::HandleParamCreation(s)) || ...);
			return made;
		}
	};

	// A new kind needs a row here before its values can move to or from a set. Four-component
	// vectors pair with colours, so such a shader parameter is always listed as a colour.
	typedef oSTKindMaps<oSTKindMap<oCMaterialDefParamFloat, oCFloatShaderParam>, oSTKindMap<oCMaterialDefParamFloat2, oCVec2ShaderParam>,
		oSTKindMap<oCMaterialDefParamFloat3, oCVec3ShaderParam>, oSTKindMap<oCMaterialDefParamMatrix4, oCMatrix4ShaderParam>,
		oSTKindMap<oCMaterialDefParamTexture, oCTextureShaderParam>,
		oSTKindMap<oCMaterialDefParamCubeMapTexture, oCCubeMapTextureShaderParam>, oSTKindMap<oCMaterialDefParamColor, oCVec4ShaderParam>,
		oSTKindMap<oCMaterialDefParamBool, oCBoolShaderParam>>
		oTKindMaps;

	// An int parameter can enter a list from a graph plug, but without a row no value passes
	// between it and a set.
	bool oIsIntParam(oCMaterialDefParam const* p) { return p && p->GetMetaClass() == oCTRegisterClass<oCMaterialDefParamInt>::MetaClass(); }

	// A plug's kind and default.
	template <class Def, class Plug>
	oCMaterialDefParam* oMakeFromPlug(oI2dGraphPlug const& plug)
	{
		// The exact match justifies the casts to Plug below.
		if (plug.GetMetaClass() != oCTRegisterClass<Plug>::MetaClass())
			return nullptr;
		Def* def = static_cast<Def*>(oISerializable::CreateObjectOfClass(*oCTRegisterClass<Def>::MetaClass()));
		// Decided at compile time: a plug class without m_tDefaultValue leaves the parameter at
		// its constructed value.
		if constexpr (requires { static_cast<Plug const&>(plug).m_tDefaultValue; })
			if (def)
				def->m_tValue = static_cast<Plug const&>(plug).m_tDefaultValue;
		return def;
	}
} // namespace

// The caller receives a parameter that belongs to no list yet and has to hand it to AddParam,
// which makes the list responsible for destroying it.
oCMaterialDefParam* oCMaterialDefParamList::CreateFromPlug(oI2dGraphPlug const& plug)
{
	// Assignments chained with || stop at the first plug class that matches.
	oCMaterialDefParam* made = nullptr;
	(made = oMakeFromPlug<oCMaterialDefParamBool, oC2dGraphPlugBool>(plug)) ||
		(made = oMakeFromPlug<oCMaterialDefParamColor, oC2dGraphPlugColor>(plug)) ||
		(made = oMakeFromPlug<oCMaterialDefParamInt, oC2dGraphPlugInt>(plug)) ||
		(made = oMakeFromPlug<oCMaterialDefParamTexture, oCShaderGraphPlugTexture>(plug)) ||
		(made = oMakeFromPlug<oCMaterialDefParamFloat2, oC2dGraphPlugFloat2>(plug)) ||
		(made = oMakeFromPlug<oCMaterialDefParamFloat3, oC2dGraphPlugFloat3>(plug)) ||
		(made = oMakeFromPlug<oCMaterialDefParamMatrix4, oC2dGraphPlugMatrix4>(plug)) ||
		(made = oMakeFromPlug<oCMaterialDefParamCubeMapTexture, oCShaderGraphPlugCubeMapTexture>(plug)) ||
		(made = oMakeFromPlug<oCMaterialDefParamFloat, oC2dGraphPlugFloat>(plug));
	if (!made)
	{
		// Any other plug class is a float parameter, 0 by default.
		made = static_cast<oCMaterialDefParam*>(oISerializable::CreateObjectOfClass(*oCTRegisterClass<oCMaterialDefParamFloat>::MetaClass()));
	}
	if (made)
	{
		// Set for the fallback too, so a plug of an unlisted class still appears under its own
		// name.
		made->m_sName = plug.UiGetName();
		made->m_sComment = plug.UiGetComment();
	}
	return made;
}

// --- list ------------------------------------------------------------------------------------

oCMaterialDefParamList::oCMaterialDefParamList(oCMaterialDefParamList const& other) : oISerializable(other), oIMaterialDefNotifiable(other)
{
	*this = other;
}

oCMaterialDefParamList& oCMaterialDefParamList::operator=(oCMaterialDefParamList const& other)
{
	// Needed, not just quicker: the cleaning below would destroy the source's parameters before
	// they could be cloned.
	if (this == &other)
		return *this;
	CleanAllParams();
	for (oCMaterialDefParam const* p : other.m_apParams)
	{
		oISerializable* copy = nullptr;
		// AddParam makes this list the owner of the clone, so the two lists notify separately. A
		// parameter that cannot be cloned is left out, and the list's own m_pOwner is not changed.
		if (p && oISerializable::CloneObject(*p, copy) && copy)
			AddParam(*static_cast<oCMaterialDefParam*>(copy));
	}
	return *this;
}

void oCMaterialDefParamList::CleanAllParams()
{
	// Every pointer handed out by _FindParamDef dies here. Nobody is notified, so the material
	// keeps its values until the next push.
	for (oCMaterialDefParam* p : m_apParams)
		oISerializable::DestroyObject(p);
	m_apParams.Clear();
}

void oCMaterialDefParamList::AddParam(oCMaterialDefParam& param)
{
	// The list takes the parameter over and later frees it with DestroyObject, so it has to come
	// from the registry's creation or cloning. Duplicate names are not refused here; callers look
	// the name up first.
	param.m_pOwner = this;
	m_apParams.AddCopy(&param);
}

oCMaterialDefParam* oCMaterialDefParamList::_FindParamDef(oCTStr<char> const& name) const
{
	// Linear search, first match wins.
	for (oCMaterialDefParam* p : m_apParams)
		if (p && p->m_sName == name)
			return p;
	return nullptr;
}

void oCMaterialDefParamList::NotifyParamListChange()
{
	// The list only passes the call on. For a definition's list this ends in
	// UpdateMaterialFromDefinition, which does not rebuild the list, so the parameter being edited
	// survives its own notification.
	if (m_pOwner)
		m_pOwner->NotifyParamListChange();
}

bool oCMaterialDefParamList::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	if (s.IsSaving())
		return oSerializeOwnedPtrVector(s, m_apParams, "m_apParams");
	// The reader destroys what a failed read created: only a whole list is taken.
	oCTVector<oCMaterialDefParam*> read;
	if (!oSerializeOwnedPtrVector(s, read, "m_apParams"))
		return false;
	for (oCMaterialDefParam const* p : read)
		if (!p)
			return false;
	// The old parameters go only once the new ones have been read. Owners are not stored; AddParam
	// sets them.
	CleanAllParams();
	for (oCMaterialDefParam* p : read)
		AddParam(*p);
	return true;
}

void oCMaterialDefParamList::UpdateToParamSet(oCShaderParamSet& set) const
{
	// User parameters the list no longer holds go; the others (the shader's
	// own, and the integers a definition never writes) stay.
	for (unsigned i = set.GetParamCount(); i-- > 0;)
	{
		// The walk runs from the end because DestroyParam shrinks the set: with three entries the
		// indices are 2, 1, 0, and a removal does not shift those still to visit. An empty set
		// runs no step.
		oIShaderParam* param = set.GetParam(i);
		oCTStr<char> const name = param ? oCTStr<char>(param->GetId().GetName()) : oCTStr<char>();
		bool const isInt = param && param->GetMetaClass() == oCTRegisterClass<oCIntShaderParam>::MetaClass();
		// With only u_A in the list and a set of u_A, u_B, Tint and an integer u_N, just u_B goes:
		// Tint lacks the prefix and u_N is an integer.
		if (param && !isInt && oIsMaterialUserParamName(name) && !_FindParamDef(name))
			set.DestroyParam(*param);
	}
	// Written after the removal; parameters the set lacks are created on the way.
	for (oCMaterialDefParam* p : m_apParams)
		if (!oIsIntParam(p))
			oTKindMaps::AssignMatFromDef(p, set);
}

void oCMaterialDefParamList::UpdateFromParamSet(oCShaderParamSet const& set, bool listAll)
{
	CleanAllParams();
	for (oIShaderParam* param : set.UiGetParams())
	{
		if (!param)
			continue;
		oCTString<char> const& name = param->GetId().GetName();
		// listAll lifts only the prefix test. A name already listed is skipped, so the first of
		// two equal names decides the kind.
		if ((!listAll && !oIsMaterialUserParamName(name)) || _FindParamDef(name))
			continue;
		// Classes without a row, integers among them, give null and are not listed.
		if (oCMaterialDefParam* made = oTKindMaps::HandleParamCreation(param))
		{
			made->m_sName = name;
			AddParam(*made);
		}
	}
	// Also fills the parameters that creation left at their constructed value because the shader's
	// was unmodified.
	UpdateValuesFromParamSet(set);
}

// Touches values only: names found on one side alone are ignored, and the list keeps its length
// and order.
void oCMaterialDefParamList::UpdateValuesFromParamSet(oCShaderParamSet const& set)
{
	for (oIShaderParam* param : set.UiGetParams())
		if (param)
			if (oCMaterialDefParam* def = _FindParamDef(param->GetId().GetName()))
				oTKindMaps::AssignDefFromMat(param, def);
}
