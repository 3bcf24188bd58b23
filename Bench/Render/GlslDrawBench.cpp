// The GLSL module's draw path on Mesa llvmpipe (SDL's offscreen driver, a
// 64 x 32 window): 5,000 primitives in 50 material batches through bind,
// parameter upload and DrawPrimitive, beside a hand-written GL loop with
// cached locations and vertex arrays on the same data; and a 100k-vertex
// mesh-buffer install beside building the same bytes and one glBufferData.
// Counters: GL calls per frame, and the look-ups and objects a steady frame
// makes (expected 0).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "GlBenchContext.h"
#include "GlEngine/oGlFunctions.h"
#include "GlEngine/oGlMeshBuffer.h"
#include "GlEngine/oGlRenderWindow.h"
#include "GlEngine/oGlStates.h"
#include "GlEngine/oGlsl.h"
#include "GlEngine/oGlslRenderModule.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Platform/oMac.h"
#include "Kernel/Platform/oPlatform.h"
#include "Math/Curves/oVertexFormat.h"
#include "Render/Draw/oDrawPrimitive.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Module/oRenderContext.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Module/oRenderStates.h"
#include "Render/Shaders/oShader.h"
#include "Render/Shaders/oShaderParamSet.h"
#include "Render/Materials/oTexture.h"
#include "Resource/oArchive.h"
#include "Spatial/oTriangleMesh.h"

namespace
{
	// The batch of primitive i is i / c_uPerBatch, so 0 to 99 fall in batch 0 and 4,999 in batch
	// 49; both frames walk that range, and the textures, materials and parameter sets are indexed
	// by the same batch number.
	constexpr unsigned c_uBatches = 50;
	constexpr unsigned c_uPerBatch = 100;

	// Scene shared by the draw and the mesh-buffer benchmarks, built at the first World() call.
	// m_bReady stays false when the context does not open and turns false again when the variant
	// does not install, so the benchmarks test it before touching the rest.
	struct oSDrawBenchWorld
	{
		oSDrawBenchWorld()
		{
			m_bReady = m_oGl.Open();
			if (!m_bReady)
				return;
			// Set once the context is open; the destructor takes a non-null module as the sign
			// that there are resources to release, even if the variant below does not install.
			m_pModule = m_oGl.m_pModule;
			m_pShader = oCShader::Request(c_rrDynamicResourceRef, oCRscRequest(0));
			m_pShader->m_pEntry = g_oArchiveManager.FindArchiveEntry(oCResourceRef("shaders", "u_TexturedUnlit.px.ot"));
			m_pVariant = g_oShaderVariantLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
			m_pVariant->m_oWord = oCShaderCompileParam(0);
			m_pVariant->m_pShader = m_pShader.Get();
			m_bReady = m_pModule->InstallShaderVariant(*m_pVariant);

			m_pQuad = oCMeshBuffer::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::InstallNow | oCMeshBuffer::c_uRequestKeepRamData));
			m_pQuad->Lock();
			oSTriangleMesh& mesh = m_pQuad->GrabMeshes().GrabSingle();
			oCTVector<oSVertex>& v = mesh.SetVertexCount(4);
			oCVec2 const corners[4] = {oCVec2(-1.f, -1.f), oCVec2(1.f, -1.f), oCVec2(1.f, 1.f), oCVec2(-1.f, 1.f)};
			for (unsigned i = 0; i < 4; ++i)
			{
				v[i].m_v3Position = oCVec3(corners[i].m_fX, corners[i].m_fY, 0.f);
				// Maps a corner from -1..1 to 0..1: -1 gives -0.5 + 0.5 = 0 and 1 gives 1, so the
				// texture spans the quad once.
				v[i].m_v2TexCoord = oCVec2(corners[i].m_fX * 0.5f + 0.5f, corners[i].m_fY * 0.5f + 0.5f);
			}
			oCTVector<oSTriangle>& t = mesh.SetTriangleCount(2);
			t[0] = oSTriangle(0, 1, 2);
			t[1] = oSTriangle(2, 3, 0);
			m_pQuad->AddLockFlags(oCMeshBuffer::c_uLockVertices);
			m_pQuad->Unlock();

			for (unsigned b = 0; b < c_uBatches; ++b)
			{
				oCTResourcePtr<oCTexture> texture = oCTexture::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::InstallNow));
				texture->Lock();
				texture->SetDimensions(oCUInt2(4, 4));
				texture->SetAllPixels(oCColor(float(b) / c_uBatches, 0.5f, 1.f - float(b) / c_uBatches, 1.f));
				texture->Unlock();
				m_apTextures.push_back(texture);
				oCTResourcePtr<oCMaterial> material = oCMaterial::Request(c_rrDynamicResourceRef, oCRscRequest(0));
				material->m_pShader = m_pShader;
				material->m_bUsesVertexColor = false;
				m_apMaterials.push_back(material);
				m_aValues.emplace_back(new oCShaderParamSet);
				m_aValues.back()->AddParamTexture(oCGfxId("u_DiffuseMap"))->SetValue(oTTexturePtr(texture.Get()));
			}
			m_aPrimitives.resize(c_uBatches * c_uPerBatch);
			for (unsigned i = 0; i < m_aPrimitives.size(); ++i)
			{
				oCDrawPrimitiveEx& p = m_aPrimitives[i];
				p.m_pMeshBuffer = m_pQuad.Get();
				p.m_pGeometry = m_pQuad.Get();
				p.m_pMaterial = m_apMaterials[i / c_uPerBatch].Get();
				p.m_m4World.m_af[0][0] = p.m_m4World.m_af[1][1] = 0.05f;
				// With the scale of 0.05 the quad is 0.1 wide. The offsets run from -1 to 1: i %
				// 71 = 70 gives 70 / 35 - 1 = 1, and i % 37 = 36 gives 36 / 18 - 1 = 1. As 71 and
				// 37 share no factor, a position repeats after 71 * 37 = 2,627 primitives.
				p.m_m4World.m_af[3][0] = float(i % 71) / 35.f - 1.f;
				p.m_m4World.m_af[3][1] = float(i % 37) / 18.f - 1.f;
			}
			m_oContext.m_bLighting = false;
		}
		~oSDrawBenchWorld()
		{
			if (m_pModule)
			{
				// The variant goes while its module and the context are still there; Close comes
				// after every release, since deleting GL objects needs a current context.
				m_pModule->UninstallShaderVariant(*m_pVariant);
				m_pShader->m_pEntry = nullptr;
				// Users go before what they point at: the primitives were filled with pointers to
				// the quad and the materials, the parameter sets with pointers to the textures.
				m_aPrimitives.clear();
				m_aValues.clear();
				m_apMaterials.clear();
				m_apTextures.clear();
				m_pQuad.Clear();
				m_pVariant.Clear();
				m_pShader.Clear();
			}
			m_oGl.Close();
		}

		// One frame through the module, as a pass draws its batches.
		void ModuleFrame()
		{
			for (unsigned b = 0; b < c_uBatches; ++b)
			{
				// The effect is bound and the texture parameter applied once per batch; the
				// primitive parameters are applied and undone around each draw, so a frame makes
				// 50 binds and 5,000 draws.
				oCRenderEffect effect;
				effect.m_pVariant = m_pVariant.Get();
				effect.Bind();
				m_pModule->ApplyParamsToShaderVariant(*m_pVariant, *m_aValues[b], oCShaderParamApplyHint());
				for (unsigned i = b * c_uPerBatch; i < (b + 1) * c_uPerBatch; ++i)
				{
					oCDrawPrimitiveEx const& p = m_aPrimitives[i];
					m_pModule->ApplyPrimitiveParams(*p.m_pMaterial, p, m_oContext, effect);
					m_pModule->DrawPrimitive(p, &m_oContext, &effect);
					m_pModule->UnApplyPrimitiveParams(*p.m_pMaterial, p);
				}
				effect.Unbind();
			}
		}

		oCGlBenchContext m_oGl;
		bool m_bReady = false;
		oCGlslRenderModule* m_pModule = nullptr;
		oCTResourcePtr<oCShader> m_pShader;
		oCTResourcePtr<oCShaderVariant> m_pVariant;
		oCTResourcePtr<oCMeshBuffer> m_pQuad;
		std::vector<oCTResourcePtr<oCTexture>> m_apTextures;
		std::vector<oCTResourcePtr<oCMaterial>> m_apMaterials;
		std::vector<std::unique_ptr<oCShaderParamSet>> m_aValues;
		std::vector<oCDrawPrimitiveEx> m_aPrimitives;
		oCRenderContext m_oContext;
	};

	oSDrawBenchWorld& World()
	{
		static oSDrawBenchWorld s_oWorld;
		return s_oWorld;
	}
} // namespace

static void BM_ModuleDraw5000In50Batches(benchmark::State& state)
{
	oSDrawBenchWorld& world = World();
	if (!world.m_bReady)
		return state.SkipWithError("no GL context or the variant does not build");
	// The first frame makes the vertex array and resolves the locations.
	oGlBenchTimeSteadyFrames(state, [&] { world.ModuleFrame(); });
}
BENCHMARK(BM_ModuleDraw5000In50Batches)->Unit(benchmark::kMillisecond);

// The same frame written against GL directly: locations and the vertex array
// made once, then per batch the program and texture, per primitive its
// matrix and the draw.
static void BM_HandWrittenDraw5000In50Batches(benchmark::State& state)
{
	oSDrawBenchWorld& world = World();
	if (!world.m_bReady)
		return state.SkipWithError("no GL context or the variant does not build");
	// Takes the program that the module built for the variant, so both benchmarks run the same
	// shader; this needs the installed variant that m_bReady stands for.
	GLuint const program = oGlslShaderInfo::Of(*world.m_pVariant)->m_uProgram;
	GLint const mvp = g_oGl.GetUniformLocation(program, "modelViewProj");
	GLint const sampler = g_oGl.GetUniformLocation(program, "u_DiffuseMap");
	GLint const position = g_oGl.GetAttribLocation(program, "position");
	GLint const uvs = g_oGl.GetAttribLocation(program, "inUVs");
	oCGlMeshBuffer& gl = *static_cast<oCGlMeshBuffer*>(world.m_pQuad->m_pApiData);
	GLuint vao = 0;
	g_oGl.GenVertexArrays(1, &vao);
	g_oGl.BindVertexArray(vao);
	// The element buffer binding is part of the vertex array's state, so it is made while vao is
	// bound and still stands at BindVertexArray(0). The GL_ARRAY_BUFFER binding is not:
	// VertexAttribPointer records the buffer bound at its call, so that one can be cleared
	// afterwards.
	g_oGl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.m_oIndices16.GetName());
	g_oGl.BindBuffer(GL_ARRAY_BUFFER, gl.m_oBase.GetName());
	g_oGl.VertexAttribPointer(GLuint(position), 3, GL_FLOAT, GL_FALSE, 80, nullptr);
	g_oGl.EnableVertexAttribArray(GLuint(position));
	// With a buffer bound the pointer is a byte offset: vertex 2 reads its coordinates at 2 * 80 +
	// 64 = 224.
	g_oGl.VertexAttribPointer(GLuint(uvs), 2, GL_FLOAT, GL_FALSE, 80, reinterpret_cast<void const*>(uintptr_t(64)));
	g_oGl.EnableVertexAttribArray(GLuint(uvs));
	g_oGl.BindVertexArray(0);
	g_oGl.BindBuffer(GL_ARRAY_BUFFER, 0);
	std::vector<GLuint> textures;
	for (auto const& t : world.m_apTextures)
		textures.push_back(static_cast<oCGlTexture const*>(t->m_pApiData)->m_uName);
	// GL calls per frame: 4 to set up a batch, 4 for each of its 100 primitives and 2 to clear the
	// bindings make 406, times 50 batches 20,300.
	auto frame = [&] {
		for (unsigned b = 0; b < c_uBatches; ++b)
		{
			g_oGl.UseProgram(program);
			g_oGl.ActiveTexture(GL_TEXTURE0);
			g_oGl.BindTexture(GL_TEXTURE_2D, textures[b]);
			// The sampler takes the number of the texture unit, 0 for GL_TEXTURE0, not the
			// texture's name; Uniform1i writes to the program in use, so UseProgram comes before
			// it.
			g_oGl.Uniform1i(sampler, 0);
			for (unsigned i = b * c_uPerBatch; i < (b + 1) * c_uPerBatch; ++i)
			{
				oCMatrix4 m;
				m.Mul(world.m_oContext.m_m4ViewProjection, world.m_aPrimitives[i].m_m4World);
				g_oGl.UniformMatrix4fv(mvp, 1, GL_FALSE, &m.m_af[0][0]);
				g_oGl.BindVertexArray(vao);
				g_oGl.DrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
				g_oGl.BindVertexArray(0);
			}
			g_oGl.BindTexture(GL_TEXTURE_2D, 0);
			g_oGl.UseProgram(0);
		}
	};
	oGlBenchTimeSteadyFrames(state, frame);
	g_oGl.DeleteVertexArrays(1, &vao);
}
BENCHMARK(BM_HandWrittenDraw5000In50Batches)->Unit(benchmark::kMillisecond);

namespace
{
	// A 100k-vertex strip of triangles: 316 x 317 grid points.
	constexpr unsigned c_uGridW = 316;
	// 316 * 317 = 100,172 vertices, more than the 65,536 that 16-bit indices can reach, hence the
	// 32-bit ones below.
	constexpr unsigned c_uGridH = 317;

	// Each call fills a new buffer, requested without InstallNow, so that the timed loop can do
	// the install itself.
	oCTResourcePtr<oCMeshBuffer> BigMesh()
	{
		oCTResourcePtr<oCMeshBuffer> buffer = oCMeshBuffer::Request(c_rrDynamicResourceRef, oCRscRequest(oCMeshBuffer::c_uRequestKeepRamData));
		oSTriangleMesh& mesh = buffer->GrabMeshes().GrabSingle();
		oCTVector<oSVertex>& v = mesh.SetVertexCount(c_uGridW * c_uGridH);
		for (unsigned y = 0; y < c_uGridH; ++y)
			for (unsigned x = 0; x < c_uGridW; ++x)
			{
				oSVertex& p = v[y * c_uGridW + x];
				p.m_v3Position = oCVec3(float(x), float(y), 0.f);
				p.m_v3Normal = oCVec3(0.f, 0.f, 1.f);
				p.m_v2TexCoord = oCVec2(float(x) / c_uGridW, float(y) / c_uGridH);
			}
		oCTVector<oSTriangle>& t = mesh.SetTriangleCount(2 * (c_uGridW - 1) * (c_uGridH - 1));
		unsigned k = 0;
		for (unsigned y = 0; y + 1 < c_uGridH; ++y)
			for (unsigned x = 0; x + 1 < c_uGridW; ++x)
			{
				// The cell's first corner; at a = 0 the triangles are (0, 1, 317) and (0, 317,
				// 316), which share a diagonal. The loops end one short of the last row and
				// column, so 315 * 316 cells fill exactly the 199,080 triangles set above.
				unsigned const a = y * c_uGridW + x;
				t[k++] = oSTriangle(a, a + 1, a + c_uGridW + 1);
				t[k++] = oSTriangle(a, a + c_uGridW + 1, a + c_uGridW);
			}
		return buffer;
	}
} // namespace

static void BM_ModuleInstallMeshBuffer100k(benchmark::State& state)
{
	oSDrawBenchWorld& world = World();
	if (!world.m_bReady)
		return state.SkipWithError("no GL context");
	oCTResourcePtr<oCMeshBuffer> buffer = BigMesh();
	for (auto _ : state)
	{
		if (!world.m_pModule->InstallMeshBuffer(*buffer))
			return state.SkipWithError("the install failed");
		world.m_pModule->UninstallMeshBuffer(*buffer);
		// Waits for the driver inside the timed loop, so that its queued work counts in this
		// iteration; the reference below does the same.
		g_oGl.Finish();
	}
	state.counters["vertices"] = double(buffer->GetVertexCount());
}
BENCHMARK(BM_ModuleInstallMeshBuffer100k)->Unit(benchmark::kMillisecond);

// The same 80-byte records and 32-bit indices built into one block and sent
// with one glBufferData.
static void BM_BytesAndOneBufferData100k(benchmark::State& state)
{
	oSDrawBenchWorld& world = World();
	if (!world.m_bReady)
		return state.SkipWithError("no GL context");
	oCTResourcePtr<oCMeshBuffer> buffer = BigMesh();
	oSTriangleMesh const& mesh = buffer->GetMeshes().GetSingle();
	unsigned const vertices = mesh.GetNbVertices(), triangles = mesh.GetNbTriangles();
	for (auto _ : state)
	{
		// 100,172 * 80 + 199,080 * 12 = 8,013,760 + 2,388,960 = 10,402,720 bytes; the indices
		// start at byte 8,013,760, right behind the last vertex.
		size_t const bytes = size_t(vertices) * 80 + size_t(triangles) * 12;
		// Allocated and zeroed anew in each iteration, as part of the measured work. The copies
		// below fill 48 of a record's 80 bytes; the rest stay zero.
		std::vector<uint8_t> block(bytes);
		auto* base = reinterpret_cast<oCGlMeshBuffer::VertexBase*>(block.data());
		for (unsigned i = 0; i < vertices; ++i)
		{
			oSVertex const& in = mesh.m_aVertices[i];
			std::memcpy(base[i].m_afPosition, &in.m_v3Position, 12);
			std::memcpy(base[i].m_afNormal, &in.m_v3Normal, 12);
			std::memcpy(base[i].m_afColor, &in.m_oColor, 16);
			std::memcpy(base[i].m_afUv1, &in.m_v2TexCoord, 8);
		}
		auto* indices = reinterpret_cast<uint32_t*>(block.data() + size_t(vertices) * 80);
		for (unsigned t = 0; t < triangles; ++t)
			for (unsigned k = 0; k < 3; ++k)
				indices[3 * t + k] = mesh.m_aTriangles[t].m_auIndex[k];
		GLuint name = 0;
		g_oGl.GenBuffers(1, &name);
		g_oGl.BindBuffer(GL_ARRAY_BUFFER, name);
		// glBufferData copies the block before it returns, so the vector may be freed at the end
		// of the iteration.
		g_oGl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), block.data(), GL_STATIC_DRAW);
		g_oGl.BindBuffer(GL_ARRAY_BUFFER, 0);
		g_oGl.DeleteBuffers(1, &name);
		g_oGl.Finish();
	}
}
BENCHMARK(BM_BytesAndOneBufferData100k)->Unit(benchmark::kMillisecond);
