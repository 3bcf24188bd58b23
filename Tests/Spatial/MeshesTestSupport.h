#pragma once
// Reflected holders of a mesh and of a placed mesh set for the stored-form
// tests, and round trips through the text and binary object formats.

#include "Files/oStream.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Serialization/oSerializer.h"
#include "Spatial/oTriangleMesh.h"
#include "Spatial/oTriangleMeshInstances.h"

// Layers are created through the class registry: starts it once.

class oCMeshesTestHolder : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCMeshesTestHolder, oISerializable, 0x7C0A0301)
public:
	bool Serialize(oISerializer& s) override { return oISerializable::Serialize(s) && m_oMesh.Serialize(s); }
	oSTriangleMesh m_oMesh;
};

class oCMeshesTestSetHolder : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCMeshesTestSetHolder, oISerializable, 0x7C0A0302)
public:
	bool Serialize(oISerializer& s) override { return oISerializable::Serialize(s) && m_oSet.Serialize(s); }
	oCTriangleMeshInstances m_oSet;
};

// The stored bytes (binary) or text of an object.
inline bool MeshesSave(oISerializable& object, bool binary, oCTVector<uint8_t>& out)
{
	if (binary)
	{
		oCMemoryBinaryStream memory;
		if (!oISerializable::SaveContentToBinaryStream(object, memory))
			return false;
		out = memory.GetContent();
		return true;
	}
	oCMemoryTextStream memory;
	if (!oISerializable::SaveContentToTextStream(object, memory))
		return false;
	out.CopyFrom(reinterpret_cast<uint8_t const*>(memory.GetText().GetPtr()), memory.GetText().GetLength());
	return true;
}

inline bool MeshesLoad(oISerializable& object, bool binary, uint8_t const* data, unsigned length)
{
	if (binary)
	{
		oCMemoryBinaryStream memory;
		if (length)
			memory.Write(data, length);
		memory.SeekToBeginning();
		return oISerializable::LoadContentFromBinaryStream(object, memory);
	}
	oCMemoryTextStream memory;
	memory.SetText(oCTStr<char>(reinterpret_cast<char const*>(length ? data : reinterpret_cast<uint8_t const*>("")), length));
	return oISerializable::LoadContentFromTextStream(object, memory);
}

// Writes the mesh, reads it into a fresh holder; false when either fails.
inline bool MeshesRoundTrip(oSTriangleMesh& mesh, bool binary, oCMeshesTestHolder& out, oCTVector<uint8_t>* stored = nullptr)
{
	oCMeshesTestHolder in;
	in.m_oMesh.TransferFrom(mesh);
	in.m_oMesh.SetTrianglesSerializationFormat(mesh.GetTrianglesSerializationFormat());
	in.m_oMesh.SetVertexSerializationFormat(mesh.GetVertexSerializationFormat());
	oCTVector<uint8_t> bytes;
	bool const ok = MeshesSave(in, binary, bytes) && MeshesLoad(out, binary, bytes.GetData(), bytes.GetLength());
	mesh.TransferFrom(in.m_oMesh);
	if (stored)
		*stored = bytes;
	return ok;
}
