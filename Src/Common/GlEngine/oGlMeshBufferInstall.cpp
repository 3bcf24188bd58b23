// The mesh-buffer upload of the GLSL module: the flattened mesh into the
// VertexBase, Blind0, skin and index streams of its oCGlMeshBuffer, through
// one scratch block that serves every stream.
#include <cstring>

#include "GlEngine/oGlMeshBuffer.h"
#include "GlEngine/oGlslRenderModule.h"
#include "Kernel/Containers/oAlloc.h"
#include "Math/Curves/oVertexFormat.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Spatial/oTriangleMesh.h"

namespace
{
	constexpr unsigned c_uChannelSkin = 0x100;
	constexpr unsigned c_uChannelIndices = 0x20;
	constexpr unsigned char c_uGuardByte = 0x77;

	// A layer used only when it covers every vertex with elements of the
	// expected size; a shorter or foreign layer counts as absent.
	void const* LayerData(oSTriangleMesh const& mesh, oCTStr<char> const& name, unsigned elementBytes, unsigned vertexCount)
	{
		oIVertexLayer const* layer = mesh.FindVertexLayer(name);
		if (!layer || layer->GetDataElementSize() != elementBytes || layer->GetDataCount() < vertexCount)
			return nullptr;
		return layer->GetDataBuffer();
	}

	void FreeGlMeshBuffer(oCMeshBuffer& buffer, bool callGl)
	{
		oCGlMeshBuffer* gl = static_cast<oCGlMeshBuffer*>(buffer.m_pApiData);
		if (!gl)
			return;
		if (callGl)
			gl->FreeVRam();
		else
			gl->HardwareContextLost();
		delete gl;
		buffer.m_pApiData = nullptr;
	}
} // namespace

bool oCGlslRenderModule::InstallMeshBuffer(oCMeshBuffer& buffer)
{
	if (buffer.GetVertexCount() == 0)
		return UninstallMeshBuffer(buffer);
	if (!buffer.GetMeshes().IsFlattened())
		buffer.FlattenTriMeshInstances();
	oSTriangleMesh const& mesh = buffer.GetMeshes().GetSingle();
	unsigned const vertexCount = mesh.GetNbVertices();
	unsigned const triangleCount = mesh.GetNbTriangles();
	oCGlMeshBuffer* gl = static_cast<oCGlMeshBuffer*>(buffer.m_pApiData);
	unsigned flags = buffer.m_uChannelMask;
	bool const sameCounts = vertexCount == buffer.GetLockedVertexCount() && triangleCount == buffer.GetLockedTriangleCount();
	if (sameCounts && gl)
		flags &= buffer.GetLockFlags();
	if (buffer.m_u8SkipUpload)
		return true;

	bool const index32 = vertexCount > 65534;
	uint64_t const indexWidth = index32 ? 4 : 2;
	uint64_t const vertexBytes = uint64_t(vertexCount) * sizeof(oCGlMeshBuffer::VertexBase);
	uint64_t const indexBytes = 3 * indexWidth * triangleCount;
	uint64_t const scratchBytes = (vertexBytes > indexBytes ? vertexBytes : indexBytes) + 1;
	// The stores take 32-bit sizes.
	if (scratchBytes > 0x7FFFFFFFu)
		return false;

	if (!gl)
	{
		gl = new oCGlMeshBuffer;
		buffer.m_pApiData = gl;
	}
	if (vertexCount == buffer.GetLockedVertexCount() && flags == 0)
		return true;
	// A buffer uploaded again in place keeps its vertex arrays while every
	// store keeps its name.
	GLuint const names[5] = {
		gl->m_oBase.GetName(), gl->m_oExtra.GetName(), gl->m_oSkin.GetName(), gl->m_oIndices16.GetName(), gl->m_oIndices32.GetName()};

	unsigned char* scratch = nullptr;
	bool const kept = scratchBytes <= c_uKeptUploadScratchBytes;
	if (kept && m_uUploadScratchBytes < c_uKeptUploadScratchBytes)
	{
		// Grown once to the kept size, so the block never moves again.
		if (m_pUploadScratch)
			oCBasicAllocator::Deallocate(m_pUploadScratch);
		m_pUploadScratch = oCBasicAllocator::Allocate(c_uKeptUploadScratchBytes, 16);
		m_uUploadScratchBytes = m_pUploadScratch ? c_uKeptUploadScratchBytes : 0;
	}
	scratch = static_cast<unsigned char*>(kept ? m_pUploadScratch : oCBasicAllocator::Allocate(size_t(scratchBytes), 16));
	if (!scratch)
	{
		FreeGlMeshBuffer(buffer, true);
		return false;
	}
	// The named stores are the ones the vertex arrays point at.
	auto release = [&] {
		if (!kept)
			oCBasicAllocator::Deallocate(scratch);
		GLuint const after[5] = {
			gl->m_oBase.GetName(), gl->m_oExtra.GetName(), gl->m_oSkin.GetName(), gl->m_oIndices16.GetName(), gl->m_oIndices32.GetName()};
		for (unsigned i = 0; i < 5; ++i)
			if (after[i] != names[i])
			{
				gl->DeleteVaos();
				break;
			}
	};
	// Every stream below writes each byte it uploads: no clearing pass.
	scratch[scratchBytes - 1] = c_uGuardByte;

	// VertexBase: the vertex, its binormal and tangent layers, the first
	// coordinates from UV1 when present, the second from UV2 (else zero).
	auto const* binormals = static_cast<oCVec3 const*>(LayerData(mesh, oIVertexLayer::c_sNameBinormal, 12, vertexCount));
	auto const* tangents = static_cast<oCVec3 const*>(LayerData(mesh, oIVertexLayer::c_sNameTangent, 12, vertexCount));
	auto const* uv1 = static_cast<oCVec2 const*>(LayerData(mesh, oIVertexLayer::c_sNameUV1, 8, vertexCount));
	auto const* uv2 = static_cast<oCVec2 const*>(LayerData(mesh, oIVertexLayer::c_sNameUV2, 8, vertexCount));
	auto* base = reinterpret_cast<oCGlMeshBuffer::VertexBase*>(scratch);
	for (unsigned v = 0; v < vertexCount; ++v)
	{
		oSVertex const& in = mesh.m_aVertices[v];
		oCGlMeshBuffer::VertexBase& out = base[v];
		std::memcpy(out.m_afPosition, &in.m_v3Position, 12);
		std::memcpy(out.m_afNormal, &in.m_v3Normal, 12);
		static constexpr float c_afZero[3] = {0.f, 0.f, 0.f};
		std::memcpy(out.m_afBinormal, binormals ? static_cast<void const*>(&binormals[v]) : c_afZero, 12);
		std::memcpy(out.m_afTangent, tangents ? static_cast<void const*>(&tangents[v]) : c_afZero, 12);
		out.m_afColor[0] = in.m_oColor.m_fR;
		out.m_afColor[1] = in.m_oColor.m_fG;
		out.m_afColor[2] = in.m_oColor.m_fB;
		out.m_afColor[3] = in.m_oColor.m_fA;
		std::memcpy(out.m_afUv1, uv1 ? &uv1[v] : &in.m_v2TexCoord, 8);
		std::memcpy(out.m_afUv2, uv2 ? static_cast<void const*>(&uv2[v]) : c_afZero, 8);
	}
	gl->m_oBase.FillVRamReplace(scratch, unsigned(vertexBytes));

	if (flags != 0)
		if (void const* blind = LayerData(mesh, oIVertexLayer::c_sNameBlind0, 16, vertexCount))
		{
			std::memcpy(scratch, blind, size_t(vertexCount) * 16);
			gl->m_oExtra.FillVRamRaw(scratch, vertexCount * 16);
		}

	if ((flags & c_uChannelSkin) && !mesh.m_asBoneNames.IsEmpty())
	{
		auto const* weights =
			static_cast<oSSkinningWeights const*>(LayerData(mesh, oIVertexLayer::c_sNameSkinning, sizeof(oSSkinningWeights), vertexCount));
		if (!weights)
		{
			// A skinned mesh cannot draw without its weights: nothing of it
			// stays on the GPU, so no draw reads half an upload.
			release();
			FreeGlMeshBuffer(buffer, true);
			return false;
		}
		auto* skin = reinterpret_cast<oCGlMeshBuffer::VertexSkin*>(scratch);
		for (unsigned v = 0; v < vertexCount; ++v)
			for (unsigned k = 0; k < 4; ++k)
			{
				skin[v].m_afWeights[k] = weights[v].m_afWeight[k];
				skin[v].m_afBones[k] = float(weights[v].m_auBone[k]);
			}
		gl->m_oSkin.FillVRamRaw(scratch, vertexCount * unsigned(sizeof(oCGlMeshBuffer::VertexSkin)));
	}

	if (flags & c_uChannelIndices)
	{
		unsigned const count = triangleCount ? 3 * triangleCount : vertexCount;
		if (index32)
		{
			auto* out = reinterpret_cast<uint32_t*>(scratch);
			if (triangleCount)
				for (unsigned t = 0; t < triangleCount; ++t)
					for (unsigned k = 0; k < 3; ++k)
						out[3 * t + k] = mesh.m_aTriangles[t].m_auIndex[k];
			else
				for (unsigned v = 0; v < vertexCount; ++v)
					out[v] = v;
			gl->m_oIndices32.FillVRamReplace(scratch, count * 4);
			// The draw takes the 16-bit list whenever it has one.
			gl->m_oIndices16.FreeVRam();
		}
		else
		{
			auto* out = reinterpret_cast<uint16_t*>(scratch);
			if (triangleCount)
				for (unsigned t = 0; t < triangleCount; ++t)
					for (unsigned k = 0; k < 3; ++k)
						out[3 * t + k] = uint16_t(mesh.m_aTriangles[t].m_auIndex[k]);
			else
				for (unsigned v = 0; v < vertexCount; ++v)
					out[v] = uint16_t(v);
			gl->m_oIndices16.FillVRamReplace(scratch, count * 2);
			gl->m_oIndices32.FreeVRam();
		}
	}
	release();
	return true;
}

bool oCGlslRenderModule::UninstallMeshBuffer(oCMeshBuffer& buffer)
{
	FreeGlMeshBuffer(buffer, !buffer.IsUninstalledByContextLoss());
	return true;
}
