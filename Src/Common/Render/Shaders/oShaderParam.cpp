/*
 * Implements the typed shader parameters: how their values are stored, zeroed, set and printed as
 * text, and how their classes are registered with the editor. Loading a single value runs the base
 * class first, for the id, and then the SerializeValue overload that fits the type; textures go
 * through a resource reference. Changes made by a load or a setter raise the modified flag, which
 * tells the renderer to upload. The template bodies live here, so the explicit instantiations
 * decide which value types exist for the rest of the program.
 */
#include "Render/Shaders/oShaderParam.h"

#include "Kernel/Strings/oFormat.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Shaders/o2dGraph.h"
#include "Resource/oResourceRef.h"
#include "Serialization/oValueTypeSerialize.h"

// --- base ------------------------------------------------------------------------

void oIShaderParam::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Shaders param"));
	// Serialize tests this minor version: from 1 on, the id is stored as a full record instead of
	// a bare name.
	meta.SetVersion(oCVersion(1, 1));
}

bool oIShaderParam::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	// Saving always uses the current layout. A load goes by the version the data was saved with,
	// not by the one set above.
	if (s.IsSaving() || s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() >= 1)
		return m_oId.Serialize(s, nullptr);
	oCTString<char> name;
	if (!s.Serialize(name, nullptr))
		return false;
	// Older data holds just the name, from which the id is set again.
	m_oId.SetName(name);
	return true;
}

void oIShaderParam::Set2dGraphPlugType(oIMetaClass& paramClass, oIMetaClass const* plugClass)
{
	typedef oCTMetaItemUserData<oIMetaClass const*> oTPlug;
	// An existing record is overwritten, so a second call for the same class replaces the plug
	// type and does not add a second record under the same id.
	if (oIMetaItemUserData* data = paramClass.FindUserData(c_uPlugTypeUserDataId))
		static_cast<oTPlug*>(data)->GetValue() = plugClass;
	else
		paramClass.AddUserData(*oNew<oTPlug>(c_uPlugTypeUserDataId, plugClass));
}

oIMetaClass const* oIShaderParam::Get2dGraphPlugType(oIMetaClass const& paramClass)
{
	oIMetaItemUserData* data = paramClass.FindUserData(c_uPlugTypeUserDataId);
	// Null both when no plug type was ever set and when null was set.
	return data ? static_cast<oCTMetaItemUserData<oIMetaClass const*>*>(data)->GetValue() : nullptr;
}

// --- values: storage, zero and text ------------------------------------------------

namespace
{
	template <class T>
	bool SerializeValue(oISerializer& s, T& value)
	{
		return oSTSerialize<T>::Serialize(s, value, nullptr);
	}

	// A texture is stored as the reference of its resource (empty for none);
	// a read requests it from its library.
	template <class R>
	bool SerializeValue(oISerializer& s, oCTResourcePtr<R>& value)
	{
		oCResourceRef ref;
		// With no texture the reference stays empty, and that is what gets saved.
		if (s.IsSaving() && value.Get())
			ref = value.Get()->ComputeResourceRef();
		if (!ref.Serialize(s, nullptr))
			return false;
		if (s.IsSaving())
			return true;
		if (ref.IsEmpty())
		{
			// An empty reference is a valid stored value: it drops the texture held so far.
			value.Clear();
			return true;
		}
		oIMetaClass const* meta = oCTRegisterClass<R>::MetaClass();
		// Without the registered class the library to ask is unknown, so the read fails and the
		// old value stays.
		if (!meta)
			return false;
		oCTResourcePtr<oIResource> loaded;
		_oLoadResourceByType(ref, *meta, loaded, nullptr);
		// Whatever the request leaves in loaded becomes the value, null included; the read still
		// succeeds.
		value = static_cast<R*>(loaded.Get());
		return true;
	}

	template <class T>
	T ZeroOf()
	{
		return T();
	}
	// Array elements of matrix type reset to identity, the other types to T().
	template <>
	oCMatrix4 ZeroOf<oCMatrix4>()
	{
		return oCMatrix4::Identity;
	}

	template <class T>
	void FormatOne(T const& value, oCTString<char>& out)
	{
		oStringFormat(value, out);
	}
	template <class R>
	void FormatOne(oCTResourcePtr<R> const& value, oCTString<char>& out)
	{
		if (value.Get())
		{
			oCTString<char> name;
			value.Get()->BuildShortName(name);
			out += name;
		}
		else
			out += oCTStrLiteral<char>("<NULL>");
	}
} // namespace

template <class T>
bool oCTShaderParam<T>::Serialize(oISerializer& s)
{
	// The id must come before the value, as this is the order in which they are stored.
	if (!oIShaderParam::Serialize(s) || !SerializeValue(s, m_tValue))
		return false;
	// A loaded value has not reached the GPU yet, so it is flagged for upload.
	if (!s.IsSaving())
		m_bModified = true;
	return true;
}

template <class T>
void oCTShaderParam<T>::FormatValue(oCTString<char>& out) const
{
	FormatOne(m_tValue, out);
}

template <class T>
void oCTShaderParamArray<T>::ZeroValue()
{
	// The capacity stays as it is; only the used count and the contents are reset.
	m_uUsed = 0;
	for (T& value : m_aValues)
		value = ZeroOf<T>();
}

template <class T>
void oCTShaderParamArray<T>::FormatValue(oCTString<char>& out) const
{
	out += '[';
	// Stops at the used count, and also at the capacity in case m_uUsed, a public field, was set
	// beyond it.
	for (unsigned i = 0; i < m_uUsed && i < m_aValues.GetLength(); ++i)
	{
		if (i)
			out += oCTStrLiteral<char>(", ");
		FormatOne(m_aValues[i], out);
	}
	out += ']';
}

// With a capacity of 4, six values copy the first four, set the used count to 4 and answer false.
// Two values set it to 2 and leave elements 2 and 3 with their old contents. An empty buffer
// empties the array and answers true.
template <class T>
bool oCTShaderParamArray<T>::SetValue(oCTBuffer<T const> const& values)
{
	m_bModified = true;
	unsigned const capacity = m_aValues.GetLength();
	unsigned const n = values.GetLength() < capacity ? values.GetLength() : capacity;
	for (unsigned i = 0; i < n; ++i)
		m_aValues[i] = values[i];
	m_uUsed = n;
	return values.GetLength() <= capacity;
}

// A value type used by a class in the header needs its line here, otherwise its Serialize,
// FormatValue or array methods are missing at link time.
template class oCTShaderParam<float>;
template class oCTShaderParam<int>;
template class oCTShaderParam<bool>;
template class oCTShaderParam<oCVec2>;
template class oCTShaderParam<oCVec3>;
template class oCTShaderParam<oCVec4>;
template class oCTShaderParam<oCMatrix4>;
template class oCTShaderParam<oTTexturePtr>;
template class oCTShaderParam<oTCubeMapPtr>;
template class oCTShaderParamArray<float>;
template class oCTShaderParamArray<int>;
template class oCTShaderParamArray<oCVec2>;
template class oCTShaderParamArray<oCVec3>;
template class oCTShaderParamArray<oCVec4>;
template class oCTShaderParamArray<oCMatrix4>;
template class oCTShaderParamArray<oTTexturePtr>;

// --- colours --------------------------------------------------------------------

void oCVec4ShaderParam::SetValueColor(oCColor const& color)
{
	m_tValue = oCVec4(color.m_fR, color.m_fG, color.m_fB, color.m_fA);
	m_bModified = true;
}

oCColor oCVec4ShaderParam::GetValueColor() const { return oCColor(m_tValue.m_fX, m_tValue.m_fY, m_tValue.m_fZ, m_tValue.m_fW); }

bool oCVec4ArrayShaderParam::SetValueColor(unsigned index, oCColor const& color)
{
	m_bModified = true;
	if (index >= m_aValues.GetLength())
		return false;
	m_aValues[index] = oCVec4(color.m_fR, color.m_fG, color.m_fB, color.m_fA);
	// The used count never shrinks here. With a capacity of 8 and 2 in use, index 5 makes it 6,
	// and elements 2 to 4 come into use with whatever they held.
	if (m_uUsed < index + 1)
		m_uUsed = index + 1;
	return true;
}

// Same cut to the capacity as SetValue, converting colour by colour without a temporary array.
bool oCVec4ArrayShaderParam::SetValueColor(oCTBuffer<oCColor const> const& colors)
{
	m_bModified = true;
	unsigned const capacity = m_aValues.GetLength();
	unsigned const n = colors.GetLength() < capacity ? colors.GetLength() : capacity;
	for (unsigned i = 0; i < n; ++i)
		m_aValues[i] = oCVec4(colors[i].m_fR, colors[i].m_fG, colors[i].m_fB, colors[i].m_fA);
	m_uUsed = n;
	return colors.GetLength() <= capacity;
}

oCColor oCVec4ArrayShaderParam::GetValueColor(unsigned index) const
{
	// The index must be below the capacity. It is not compared with the used count, so an unused
	// element gives back what it last held.
	oCVec4 const& v = m_aValues[index];
	return oCColor(v.m_fX, v.m_fY, v.m_fZ, v.m_fW);
}

// --- registration ------------------------------------------------------------------

namespace
{
	// Editor attribute ids of "m_tValue", one per class that shows it.
	constexpr unsigned c_uValueAttributeId = 0x1DA1E0;
	constexpr unsigned c_uMatrix4ValueAttributeId = 0x027EFB0F;
} // namespace

// The matrix value has an attribute id of its own, and a plug type in the
// node-graph shader generator.
void oCMatrix4ShaderParam::StaticConstructor(oCMetaClass& meta)
{
	oREGISTER_ATTRIBUTE(meta, oCMatrix4ShaderParam, m_tValue, c_uMatrix4ValueAttributeId)
	->SetLabel(oCTStrLiteral<char>("Value"));
	Set2dGraphPlugType(meta, oCTRegisterClass<oC2dGraphPlugMatrix4>::MetaClass());
}
// Registered by hand because the macros below either use the shared attribute id or expose no
// value, and neither sets a plug type.
oREGISTER_CLASS(oCMatrix4ShaderParam)

#define oSHADER_PARAM_VALUE_CLASS_(Class) \
	void Class::StaticConstructor(oCMetaClass& meta) \
	{ \
		oREGISTER_ATTRIBUTE(meta, Class, m_tValue, c_uValueAttributeId) \
		->SetLabel(oCTStrLiteral<char>("Value")); \
	} \
	oREGISTER_CLASS(Class)
#define oSHADER_PARAM_PLAIN_CLASS_(Class) \
	void Class::StaticConstructor(oCMetaClass&) {} \
	oREGISTER_CLASS(Class)

oREGISTER_CLASS(oIShaderParam)
oSHADER_PARAM_VALUE_CLASS_(oCFloatShaderParam)
oSHADER_PARAM_VALUE_CLASS_(oCIntShaderParam)
oSHADER_PARAM_VALUE_CLASS_(oCBoolShaderParam)
oSHADER_PARAM_VALUE_CLASS_(oCVec2ShaderParam)
oSHADER_PARAM_VALUE_CLASS_(oCVec3ShaderParam)
oSHADER_PARAM_PLAIN_CLASS_(oCVec4ShaderParam)
oSHADER_PARAM_PLAIN_CLASS_(oCTextureShaderParam)
oSHADER_PARAM_PLAIN_CLASS_(oCCubeMapTextureShaderParam)
oSHADER_PARAM_PLAIN_CLASS_(oCFloatArrayShaderParam)
oSHADER_PARAM_PLAIN_CLASS_(oCIntArrayShaderParam)
oSHADER_PARAM_PLAIN_CLASS_(oCVec2ArrayShaderParam)
oSHADER_PARAM_PLAIN_CLASS_(oCVec3ArrayShaderParam)
oSHADER_PARAM_PLAIN_CLASS_(oCVec4ArrayShaderParam)
oSHADER_PARAM_PLAIN_CLASS_(oCMatrix4ArrayShaderParam)
oSHADER_PARAM_PLAIN_CLASS_(oCTextureArrayShaderParam)
