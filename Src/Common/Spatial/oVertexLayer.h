#pragma once
// Vertex layers: named per-vertex attributes of a triangle mesh beyond the
// position, normal, texture coordinates and colour of its vertex array (a
// second UV set, tangents and binormals, skinning weights). A layer holds one
// element per vertex of its mesh, in vertex order; the mesh owns its layers
// and resizes them with its vertex array.
//
//     oCVec3VertexLayer* tangents = mesh.FindVertexLayerT<oCVec3VertexLayer>(oIVertexLayer::c_sNameTangent);
//     if (!tangents)
//         tangents = mesh.AddVertexLayerT<oCVec3VertexLayer>(oIVertexLayer::c_sNameTangent);
//     tangents->m_aData[i] = t;
//
// Layers are reflected objects: a mesh stores them in the object graph with
// their class id and reads them back by creating an object of that class.
// They are created and destroyed through their metaclass (CreateVertexLayerT,
// oISerializable::DestroyObject), never with new or delete.

#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oVec.h"
#include "Math/Curves/oVertexFormat.h"
#include "Serialization/oSerializer.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

class oIVertexLayer : public oISerializable
{
	// Abstract by its pure operations (a static abstract flag would be
	// inherited by the concrete layers).
	oREFLECTED_VIRTUAL_CLASS(oIVertexLayer, oISerializable, 222192790)
public:
	// Well-known names; meshes find layers by exact, case-sensitive name.
	static oCTStr<char> const c_sNameUV1;
	static oCTStr<char> const c_sNameUV2;
	static oCTStr<char> const c_sNameColor1;
	static oCTStr<char> const c_sNameSkinning;
	static oCTStr<char> const c_sNameBlind0;
	static oCTStr<char> const c_sNameBinormal;
	static oCTStr<char> const c_sNameTangent;

	// The base part, then the name.
	bool Serialize(oISerializer& s) override;

	virtual void AddVertices(unsigned count) = 0;
	// New elements are zero bytes (for skinning weights: all indices and
	// weights 0, not the rigid form); extra ones are dropped.
	virtual void SetVerticesCount(unsigned count) = 0;
	// The other layer must be of the same element type (the caller pairs
	// layers by name or position).
	virtual void CopyDataFrom(oIVertexLayer const& other) = 0;
	virtual void CopyElementFrom(unsigned dst, oIVertexLayer const& other, unsigned src, unsigned count) = 0;
	virtual bool CompareElementsByIndex(unsigned a, unsigned b) const = 0;
	virtual unsigned GetDataElementSize() const = 0;
	virtual void const* GetDataBuffer() const = 0;
	virtual void* GrabDataBuffer() = 0;
	virtual unsigned GetDataCount() const = 0;

	// A new layer of this layer's class with the same name, holding a copy of
	// the elements when withData is true and none otherwise; the caller owns
	// it. Null when the class cannot be created (registry not started).
	oIVertexLayer* CloneVertexLayer(bool withData) const;

	oCTString<char> const& GetName() const { return m_sName; }
	void SetName(oCTStr<char> const& name) { m_sName = name; }

	oCTString<char> m_sName;
};

// A new, empty, unnamed layer of class T (null before the registry starts).
template <class T>
T* oCreateVertexLayerT()
{
	oIMetaClass const* meta = oCTRegisterClass<T>::MetaClass();
	return meta ? static_cast<T*>(oISerializable::CreateObjectOfClass(*meta)) : nullptr;
}

// The nine element operations over one vector of elements.
template <class T>
class oCTVertexLayer : public oIVertexLayer
{
public:
	typedef T ElementType;

	void AddVertices(unsigned count) override { SetVerticesCount(m_aData.GetLength() + count); }
	void SetVerticesCount(unsigned count) override
	{
		unsigned const old = m_aData.GetLength();
		m_aData.SetLength(count);
		if (count > old)
			std::memset(static_cast<void*>(m_aData.GetData() + old), 0, size_t(count - old) * sizeof(T));
	}
	void CopyDataFrom(oIVertexLayer const& other) override
	{
		oCTVertexLayer const& o = static_cast<oCTVertexLayer const&>(other);
		m_aData.CopyFrom(o.m_aData.GetData(), o.m_aData.GetLength());
	}
	void CopyElementFrom(unsigned dst, oIVertexLayer const& other, unsigned src, unsigned count) override
	{
		if (count == 0)
			return;
		oCTVertexLayer const& o = static_cast<oCTVertexLayer const&>(other);
		std::memmove(static_cast<void*>(m_aData.GetData() + dst), static_cast<void const*>(o.m_aData.GetData() + src),
			size_t(count) * sizeof(T));
	}
	bool CompareElementsByIndex(unsigned a, unsigned b) const override
	{
		if constexpr (std::is_same_v<T, oSSkinningWeights>)
			return std::memcmp(&m_aData[a], &m_aData[b], sizeof(T)) == 0;
		else
			return m_aData[a] == m_aData[b];
	}
	unsigned GetDataElementSize() const override { return unsigned(sizeof(T)); }
	void const* GetDataBuffer() const override { return m_aData.GetData(); }
	void* GrabDataBuffer() override { return m_aData.GetData(); }
	unsigned GetDataCount() const override { return m_aData.GetLength(); }

	oCTVector<T> m_aData;
};

struct oSVec2VertexLayerSerializationFormat
{
	enum EType : uint8_t
	{
		Plain,
		L16
	};
	static oCTStr<char> GetName(unsigned value);
};

struct oSVec3VertexLayerSerializationFormat
{
	enum EType : uint8_t
	{
		Plain,
		L16,
		A16B15
	};
	static oCTStr<char> GetName(unsigned value);
};

struct oSSkinningVertexLayerSerializationFormat
{
	enum EType : uint8_t
	{
		Plain,
		Smallest
	};
	static oCTStr<char> GetName(unsigned value);
};

// Format 0: the generic vector form; "L16": the count, then a quantizer
// calibrated on the elements and 16 bits per component.
class oCVec2VertexLayer : public oCTVertexLayer<oCVec2>
{
	oREFLECTED_VIRTUAL_CLASS(oCVec2VertexLayer, oIVertexLayer, 222193080)
public:
	bool Serialize(oISerializer& s) override;
	void SetSerializationFormat(oSVec2VertexLayerSerializationFormat::EType format) { m_eFormat = format; }
	oSVec2VertexLayerSerializationFormat::EType GetSerializationFormat() const { return m_eFormat; }

private:
	oSVec2VertexLayerSerializationFormat::EType m_eFormat = oSVec2VertexLayerSerializationFormat::Plain;
};

// As the 2D layer; "A16B15" stores the count, an A16B15 normal quantizer
// calibrated on the elements and one 32-bit word per element.
class oCVec3VertexLayer : public oCTVertexLayer<oCVec3>
{
	oREFLECTED_VIRTUAL_CLASS(oCVec3VertexLayer, oIVertexLayer, 222532171)
public:
	bool Serialize(oISerializer& s) override;
	void SetSerializationFormat(oSVec3VertexLayerSerializationFormat::EType format) { m_eFormat = format; }
	oSVec3VertexLayerSerializationFormat::EType GetSerializationFormat() const { return m_eFormat; }

private:
	oSVec3VertexLayerSerializationFormat::EType m_eFormat = oSVec3VertexLayerSerializationFormat::Plain;
};

// Registered so that stored layers of this class read; nothing creates one.
class oCVec4VertexLayer : public oCTVertexLayer<oCVec4>
{
	oREFLECTED_VIRTUAL_CLASS(oCVec4VertexLayer, oIVertexLayer, 222192923)
public:
	bool Serialize(oISerializer& s) override;
};

// "Smallest" writes a compact form (rigid on bone 0, rigid on one bone, or
// per element its influence count, indices and all weights but the last) and
// always a plain copy of the weights after it, which a reader keeps.
class oCSkinningVertexLayer : public oCTVertexLayer<oSSkinningWeights>
{
	oREFLECTED_VIRTUAL_CLASS(oCSkinningVertexLayer, oIVertexLayer, 222265247)
public:
	bool Serialize(oISerializer& s) override;
	void SetSerializationFormat(oSSkinningVertexLayerSerializationFormat::EType format) { m_eFormat = format; }
	oSSkinningVertexLayerSerializationFormat::EType GetSerializationFormat() const { return m_eFormat; }

	// The form byte "Smallest" writes: the largest DetectForm of the elements.
	unsigned ComputeSmallestForm() const;

private:
	oSSkinningVertexLayerSerializationFormat::EType m_eFormat = oSSkinningVertexLayerSerializationFormat::Plain;
};
