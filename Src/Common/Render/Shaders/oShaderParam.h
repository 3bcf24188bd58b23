#pragma once
// Shader parameters: one named, typed value that a GLSL program consumes as a
// uniform (a float, an integer, a flag, a vector, a matrix, a texture, a cube
// map, or a fixed-capacity array of one of these). Parameters live in a
// parameter set (Render/oShaderParamSet.h), which creates, owns and finds
// them by id; the render module uploads a set by matching ids and uploads
// only parameters whose modified flag is set.
//
//     oCFloatShaderParam* p = set.AddParamFloat(oCGfxId("u_Gloss"));  // 0.0, not modified
//     set.SetParamFloat(oCGfxId("u_Gloss"), 0.5f);                   // modified
//
// Single values are stored in material files (the id record, then the
// value); arrays are built at run time and refuse to be stored. Objects are
// created and destroyed through the class registry.

#include <cstdint>

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Vectors/oVec.h"
#include "Render/Shaders/oGraphicsId.h"
#include "Render/Materials/oTexture.h"
#include "Serialization/oSerializer.h"

class oCColor;

class oIShaderParam : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oIShaderParam, oISerializable, 0x1DA1DD)
public:
	// The id record (a name alone before minor version 1); single values
	// follow in their subclass.
	bool Serialize(oISerializer& s) override;

	// A single value becomes its zero value (identity for matrices) and is
	// marked modified; an array is emptied and zeroed, its flag untouched.
	virtual void ZeroValue() = 0;
	// Appends the value's text form: a texture's short name or "<NULL>", an
	// array as "[a, b]" of its used elements.
	virtual void FormatValue(oCTString<char>& out) const = 0;

	oCGfxId const& GetId() const { return m_oId; }
	bool IsModified() const { return m_bModified; }
	void SetModified(bool modified = true) { m_bModified = modified; }

	// The editor plug class of a parameter class (null when none).
	static void Set2dGraphPlugType(oIMetaClass& paramClass, oIMetaClass const* plugClass);
	static oIMetaClass const* Get2dGraphPlugType(oIMetaClass const& paramClass);
	static constexpr unsigned c_uPlugTypeUserDataId = 0x1DA1DE;

	// Uniform location + 1 in the program that the stamp names, 0 for none.
	uint64_t m_u64BindingSlot = 0;
	// The linked program the slot holds for: a serial the GLSL module gives
	// each program it links (never its GL name, which GL reuses), 0 for none.
	uint64_t m_u64BindingStamp = 0;
	bool m_bModified = false;
	oCGfxId m_oId;
};

// The value storage of the single-value classes; T is float, int, bool,
// oCVec2, oCVec3, oCVec4, oCMatrix4 or a texture pointer.
template <class T>
class oCTShaderParam : public oIShaderParam
{
public:
	typedef T ValueType;
	bool Serialize(oISerializer& s) override;
	void ZeroValue() override
	{
		m_tValue = T();
		m_bModified = true;
	}
	void FormatValue(oCTString<char>& out) const override;
	void SetValue(T const& value)
	{
		m_tValue = value;
		m_bModified = true;
	}

	T m_tValue = T();
};

// A fixed capacity of elements of which the first m_uUsed hold data.
template <class T>
class oCTShaderParamArray : public oIShaderParam
{
public:
	typedef T ValueType;
	// Arrays are never stored: always false.
	bool Serialize(oISerializer&) override { return false; }
	void ZeroValue() override;
	void FormatValue(oCTString<char>& out) const override;

	void SetCapacity(unsigned capacity)
	{
		m_aValues.SetLength(capacity);
		ZeroValue();
	}
	unsigned GetCapacity() const { return m_aValues.GetLength(); }
	unsigned GetUsedCount() const { return m_uUsed; }
	// Copies values[0..n-1] and uses n of them; more than the capacity are cut
	// to the capacity and answer false.
	bool SetValue(oCTBuffer<T const> const& values);

	oCTVector<T> m_aValues;
	unsigned m_uUsed = 0;
};

typedef oCTResourcePtr<oCTexture> oTTexturePtr;
typedef oCTResourcePtr<oCCubeMapTexture> oTCubeMapPtr;

#define oSHADER_PARAM_CLASS_(Class, Base, Id) \
	class Class : public Base \
	{ \
		oREFLECTED_VIRTUAL_CLASS(Class, oIShaderParam, Id) \
	public: \
		Class() = default; \
	};

oSHADER_PARAM_CLASS_(oCFloatShaderParam, oCTShaderParam<float>, 0x16BB)
oSHADER_PARAM_CLASS_(oCIntShaderParam, oCTShaderParam<int>, 0x16BC)
oSHADER_PARAM_CLASS_(oCBoolShaderParam, oCTShaderParam<bool>, 0x10A85015)
oSHADER_PARAM_CLASS_(oCVec2ShaderParam, oCTShaderParam<oCVec2>, 0x26465D7)
oSHADER_PARAM_CLASS_(oCVec3ShaderParam, oCTShaderParam<oCVec3>, 0x16BD)
oSHADER_PARAM_CLASS_(oCMatrix4ShaderParam, oCTShaderParam<oCMatrix4>, 0x263B91B)
oSHADER_PARAM_CLASS_(oCTextureShaderParam, oCTShaderParam<oTTexturePtr>, 0x26349D7)
oSHADER_PARAM_CLASS_(oCCubeMapTextureShaderParam, oCTShaderParam<oTCubeMapPtr>, 0xCB8FDF0)
oSHADER_PARAM_CLASS_(oCFloatArrayShaderParam, oCTShaderParamArray<float>, 0x27EF805)
oSHADER_PARAM_CLASS_(oCIntArrayShaderParam, oCTShaderParamArray<int>, 0x27EFA6F)
oSHADER_PARAM_CLASS_(oCVec2ArrayShaderParam, oCTShaderParamArray<oCVec2>, 0x27EFA91)
oSHADER_PARAM_CLASS_(oCVec3ArrayShaderParam, oCTShaderParamArray<oCVec3>, 0x27EFAA8)
oSHADER_PARAM_CLASS_(oCTextureArrayShaderParam, oCTShaderParamArray<oTTexturePtr>, 0x27EFB2B)
#undef oSHADER_PARAM_CLASS_

// Red, green, blue, alpha as x, y, z, w.
class oCVec4ShaderParam : public oCTShaderParam<oCVec4>
{
	oREFLECTED_VIRTUAL_CLASS(oCVec4ShaderParam, oIShaderParam, 0x263BBD3)
public:
	void SetValueColor(oCColor const& color);
	oCColor GetValueColor() const;
};

class oCVec4ArrayShaderParam : public oCTShaderParamArray<oCVec4>
{
	oREFLECTED_VIRTUAL_CLASS(oCVec4ArrayShaderParam, oIShaderParam, 0x27EFADE)
public:
	// Element index; the used count grows to cover it. An index at or past
	// the capacity writes nothing and answers false.
	bool SetValueColor(unsigned index, oCColor const& color);
	bool SetValueColor(oCTBuffer<oCColor const> const& colors);
	oCColor GetValueColor(unsigned index) const;
};

// An array of matrices, such as the bone palette of a skinned mesh.
class oCMatrix4ArrayShaderParam : public oCTShaderParamArray<oCMatrix4>
{
	oREFLECTED_VIRTUAL_CLASS(oCMatrix4ArrayShaderParam, oIShaderParam, 0x27EFAFB)
public:
	oCMatrix4ArrayShaderParam() = default;
	// count identity matrices, none of them in use.
	explicit oCMatrix4ArrayShaderParam(unsigned count) { SetCapacity(count); }
};

// Creates a parameter of class T through the registry (null before the
// registry starts); arrays get their capacity.
template <class T>
T* oCreateShaderParamT()
{
	oIMetaClass const* meta = oCTRegisterClass<T>::MetaClass();
	return meta ? static_cast<T*>(oISerializable::CreateObjectOfClass(*meta)) : nullptr;
}
