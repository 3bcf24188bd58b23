// The particle draw of the GLSL module: the tank's quads, rebuilt into its
// write set when needed, drawn from its render set through a vertex array
// cached per (linked program, set).
#include "GlEngine/oGlslRenderModule.h"

#include <cstddef>
#include <cstring>

#include "Render/Draw/oDrawPrimitive.h"
#include "Render/Draw/oParticleBillboards.h"
#include "Render/Module/oRenderContext.h"
#include "Render/Module/oRenderSettings.h"

namespace
{
	// The particle vertex attributes: index into the program's attribute
	// locations (the static table's order), components, byte offset.
	struct oSParticleAttribute
	{
		unsigned m_uLocationIndex;
		unsigned m_uComponents;
		unsigned m_uOffset;
	};
	constexpr oSParticleAttribute c_aParticleAttributes[] = {
		{0, 3, offsetof(oCParticlesInterlacedVertex, m_afPosition)}, // "position"
		{1, 3, offsetof(oCParticlesInterlacedVertex, m_afNormal)},   // "normal"
		{6, 4, offsetof(oCParticlesInterlacedVertex, m_afColor)},    // "inColor"
		{2, 2, offsetof(oCParticlesInterlacedVertex, m_afUv)},       // "inUVs"
		{3, 2, offsetof(oCParticlesInterlacedVertex, m_afUv2)},      // "inUV2s"
		{4, 3, offsetof(oCParticlesInterlacedVertex, m_afTangent)},  // "inTangent"
	};
	static_assert(offsetof(oCParticlesInterlacedVertex, m_afPosition) == 40 && offsetof(oCParticlesInterlacedVertex, m_afUv) == 28 &&
					  offsetof(oCParticlesInterlacedVertex, m_afUv2) == 52 && offsetof(oCParticlesInterlacedVertex, m_afTangent) == 64,
		"the particle vertex layout the attributes name");

	// The camera as the quads must face it in the primitive's own space; false
	// when the world matrix cannot be inverted.
	bool ComputeParticleCamera(oCMatrix4 const& world, oCMatrix4 const& cameraWorld, oCMatrix4& out)
	{
		out = cameraWorld;
		if (std::memcmp(&world, &oCMatrix4::Identity, sizeof(oCMatrix4)) == 0)
			return true;
		oCMatrix4 unscaled = world;
		for (int i = 0; i < 3; ++i)
		{
			oCVec3 axis = unscaled.GetRow(i);
			axis.Normalize();
			unscaled.SetRow(i, axis);
		}
		oCMatrix4 inverse;
		if (!inverse.TryInvert(unscaled))
			return false;
		out.Mul(inverse, cameraWorld);
		return true;
	}

	void DeclareParticleAttributes(oCGlTank& tank, oGlslShaderInfo const& info)
	{
		oCGlVxBuffer& vertices = tank.m_aoVertices[tank.GetRenderSet()];
		vertices.Bind();
		for (oSParticleAttribute const& a : c_aParticleAttributes)
		{
			GLint const location = info.m_aiLocations[a.m_uLocationIndex];
			if (location < 0)
				continue;
			vertices.SetParamId(location);
			vertices.BindAndAttribFloatPointer(a.m_uComponents, a.m_uOffset);
		}
		vertices.SetParamId(-1);
		// The element binding belongs to the vertex array; the array binding does not.
		tank.GetRenderIndices().Bind();
		g_oGl.BindBuffer(GL_ARRAY_BUFFER, 0);
	}
}

void oCGlslRenderModule::DrawParticles(oCDrawPrimitiveEx const& primitive, oCRenderContext* context)
{
	oCParticleTank* tank = primitive.m_pParticleData;
	if (!tank || !tank->m_pApiData)
		return;
	oCGlTank& gl = *static_cast<oCGlTank*>(tank->m_pApiData);
	unsigned const count = tank->m_uParticleCount;
	if (count == 0)
		return;

	oCMatrix4 const& cameraWorld = context ? context->m_m4InvView : oCMatrix4::Identity;
	oSParticleDrawData const data = oParticleDrawDataOf(primitive);
	bool rebuild = true;
	if (tank->m_eRebuildMode == oCParticleTank::ERebuildMode::Always)
		gl.SetTemporaryMode(true);
	else
	{
		bool const switched = gl.SetTemporaryMode(false);
		// Asked in every case: it records the change counter it acts on.
		bool const needed = ParticleBufferNeedRebuild(data, cameraWorld);
		// A set that holds nothing (first draw, stores dropped by a usage
		// switch or a lost context) is built whatever the tank says.
		rebuild = switched || needed || !oCRenderSettings::Get().m_bParticleBufferReuse || gl.GetRenderQuads() == 0;
	}

	oCMatrix4 camera;
	if (rebuild && ComputeParticleCamera(primitive.m_m4World, cameraWorld, camera))
	{
		gl.BeginWrite();
		if (oCParticlesInterlacedVertex* vertices = gl.AllocWriteVertices(count))
		{
			unsigned indexBytes = 0;
			if (void* indices = gl.AllocWriteIndices(count, indexBytes))
			{
				// All count quads: a later rebuild that writes more of them
				// (free slots refilled) reuses these indices as they stand.
				if (indexBytes == 2)
					FillParticleIndexBufferT(static_cast<unsigned short*>(indices), true, count);
				else
					FillParticleIndexBufferT(static_cast<unsigned*>(indices), true, count);
			}
			unsigned const written = m_oParticleBuilder.Rebuild(data, vertices, nullptr, indexBytes, camera, true);
			gl.UploadWriteSet(written);
		}
		else
			gl.UploadWriteSet(0);
		gl.EndWrite();
	}
	// else: a world matrix that cannot be inverted leaves the previous quads.

	gl.BeginRender();
	unsigned const quads = gl.GetRenderQuads();
	if (quads != 0 && m_pBoundInfo)
	{
		if (!gl.BindVao(m_pBoundInfo->m_uSerial))
			DeclareParticleAttributes(gl, *m_pBoundInfo);
		g_oGl.DrawElements(GL_TRIANGLES, GLsizei(6 * quads), gl.GetRenderIndexType(), nullptr);
		g_oGl.BindVertexArray(0);
	}
	gl.EndRender();
}
