#pragma once
// oCGlMeshBuffer: the GL side of a mesh buffer: five buffers and a cache of
// vertex arrays, one per (linked program, instancing) pair, so a repeated
// mesh draw is a single bind.
//
// The cache is keyed by the program's link serial (oGlNewProgramSerial, one
// per successful link), not by its GL name: GL hands a deleted program's name
// to the next program, whose attributes differ. After a context loss the
// cache is forgotten without a GL call, like the buffers.
//
//     if (!mesh.GetOrCreateVaoAndBind(program.m_uSerial, instanced))
//         ... declare the attributes once: the new vertex array is bound ...

#include "GlEngine/oGlBuffer.h"
#include "Kernel/Containers/oVector.h"

class oCGlMeshBuffer
{
public:
	// 80 bytes: position, normal, binormal, tangent (3 floats each), colour
	// (4), texture coordinates 1 and 2 (2 each).
	struct VertexBase
	{
		float m_afPosition[3];
		float m_afNormal[3];
		float m_afBinormal[3];
		float m_afTangent[3];
		float m_afColor[4];
		float m_afUv1[2];
		float m_afUv2[2];
	};
	// 32 bytes: four weights, then four bone indices as floats.
	struct VertexSkin
	{
		float m_afWeights[4];
		float m_afBones[4];
	};

	oCGlMeshBuffer();
	// Deletes the cached vertex arrays and the stores (owning context current).
	~oCGlMeshBuffer();
	oCGlMeshBuffer(oCGlMeshBuffer const&) = delete;
	oCGlMeshBuffer& operator=(oCGlMeshBuffer const&) = delete;

	// True and bound when the pair is cached; else a new vertex array, cached
	// and bound, and false: the caller declares its attributes.
	bool GetOrCreateVaoAndBind(unsigned programSerial, bool instanced);
	// Deletes the stores and the vertex arrays (which name the old stores).
	void FreeVRam();
	// Forgets stores and vertex arrays without a GL call.
	void HardwareContextLost();
	// Deletes the cached vertex arrays only: a store that changed name leaves
	// them pointing at the old one. Their list keeps its block (a growing
	// dynamic buffer renames its stores again and again).
	void DeleteVaos() { _DeleteVaos(true); }
	bool HasSkinningBuffers() const { return m_oSkin.HasStore(); }
	unsigned GetVaoCount() const { return m_vVaos.GetLength(); }

	oCTGlVxBuffer<VertexBase> m_oBase;
	oCTGlVxBuffer<VertexSkin> m_oSkin;
	oCTGlVxBuffer<unsigned short> m_oIndices16;
	oCTGlVxBuffer<unsigned int> m_oIndices32;
	// The vertex layer "Blind0": one vec4 per vertex.
	oCGlVxBuffer m_oExtra;

private:
	struct oSVao
	{
		unsigned m_uKey; // serial * 2 + instanced
		GLuint m_uName;
	};
	struct oSVaoLess
	{
		bool operator()(oSVao const& a, oSVao const& b) const { return a.m_uKey < b.m_uKey; }
	};
	void _DeleteVaos(bool keepBlock = false);

	oCTVector<oSVao> m_vVaos; // sorted by key
};

// A new serial for a program that just linked (never 0).
unsigned oGlNewProgramSerial();
