/*
 * Checks the base render module, its shared resources and its textured 3D draws without a real
 * back end. A minimal module shows the answers of the base class, while recording modules log
 * their calls for comparison. Resources go through a fixed cycle of load, use, free and library
 * flush, and the fixtures finish that cycle in TearDown even if a test has already freed them. A
 * module is the singleton for as long as it lives, so tests keep it local or in their fixture.
 * Draw tests read the trace together with what the module remembers of its last draw.
 */
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Platform/oPlatform.h"
#include "Recording3dRenderModule.h"
#include "Render/2d/o2dRenderModule.h"
#include "RecordingRenderModule.h"
#include "Reflection/oMetaClass.h"
#include "Render/Module/o3dRenderModule.h"
#include "Render/2d/oFont.h"
#include "Render/Module/oGfxView.h"
#include "Render/Module/oRenderStates.h"
#include "Render/Shaders/oShaderParam.h"
#include "Support/TestFiles.h"
#include "Support/TestGraphicLibraries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
	// The least back end: a name, and a depth read-back the test sets.
	class oCTestRenderModule : public oI3dRenderModule
	{
	public:
		oCTStr<char> GetName() const override { return oCTStrLiteral<char>("Test render module"); }
		// Answers with the depth the test has set and ignores target and position, which is why
		// the depth test can pass plain bytes as a target.
		void ReadRenderTargetDepth(oCRenderTarget&, oCUInt2 const&, float& depth) override { depth = m_fDepth; }
		// The count lets a test tell a newly registered block from one that was already known.
		void InstallRenderState(oCRenderState const&) override { ++m_iInstalled; }

		float m_fDepth = 0.0f;
		int m_iInstalled = 0;
	};
}

// The inner scope ends the module's life in mid-test, so the pointer is seen before, during and
// after it.
TEST(RenderModule, IsTheSingletonWhileItLives)
{
	EXPECT_EQ(oIRenderModule::GetSingleton(), nullptr);
	{
		oCTestRenderModule module;
		EXPECT_EQ(oIRenderModule::GetSingleton(), &module);
		EXPECT_EQ(module.GetViewCounter(), 1u) << "views are counted from 1";
		EXPECT_EQ(oTestStr(module.GetFeedName()), "Test render module");
		EXPECT_EQ(module.GetClassId(), 27170018u);
		oIMetaClass const* meta = module.GetMetaClass();
		ASSERT_NE(meta, nullptr);
		EXPECT_EQ(meta->GetSuperClass(), oCTRegisterClass<oIRenderModule>::MetaClass());
	}
	EXPECT_EQ(oIRenderModule::GetSingleton(), nullptr);
}

TEST(RenderModule, BaseAnswersOfABackEndWithNothingToDo)
{
	oCTestRenderModule module;
	oCTString<char> file;
	module.RequestShaderFile(oCTStrLiteral<char>("CombineFx"), file);
	EXPECT_EQ(oTestStr(file), "CombineFx.px.ot");
	EXPECT_TRUE(module.GetShaderExtension().IsEmpty());
	EXPECT_EQ(module.CreateNewRenderer(), nullptr);
	// A non-null value, so that the null check below proves the call has reset it. It points to no
	// usable memory, and the call must not write through it.
	unsigned char* pixels = reinterpret_cast<unsigned char*>(1);
	oCUInt2 size(3, 3);
	EXPECT_FALSE(module.TakeScreenShotToMemory(pixels, size)) << "no frame buffer to read: a false answer, not a stop";
	EXPECT_EQ(pixels, nullptr);
	oCMatrix4 m;
	m.m_af[3][0] = 5.0f;
	module.SetModelView(m);
	EXPECT_EQ(module.GetModelView().m_af[3][0], 5.0f);
	oSTime time;
	// StepRun takes the current time, not the step, so the module reports 2.5 afterwards.
	time.SetCurrent(2.5f);
	module.StepRun(time);
	EXPECT_EQ(module.GetTime(), 2.5f);
}

// The cases fit n * f / (f - z * (f - n)). With n = 0.5 and f = 100, z = 0.5 gives 50 / (100 -
// 49.75), about 0.995: half the depth range lies within one unit of the eye.
TEST(RenderModule, DepthDecodesToLinearDistance)
{
	oCTestRenderModule module;
	// Render targets are not made here: the test module never looks at it.
	alignas(16) unsigned char storage[64] = {};
	oCRenderTarget& target = *reinterpret_cast<oCRenderTarget*>(storage);
	struct
	{
		float m_fZ;
		float m_fExpected;
		char const* m_szWhy;
	} const cases[] = {
		{0.0f, 0.5f, "z 0 is the near plane"},
		{1.0f, 100.0f, "z 1 is the far plane"},
		{0.5f, 2.0f * 0.5f * 100.0f / 100.5f, "z 0.5 is 2nf / (n + f)"},
	};
	for (auto const& c : cases)
	{
		module.m_fDepth = c.m_fZ;
		EXPECT_FLOAT_EQ(module.ReadAndDecodeRenderTargetDepth(target, oCUInt2(0, 0), 0.5f, 100.0f), c.m_fExpected) << c.m_szWhy;
	}
}

TEST(RenderModule, ParticleIndices)
{
	// A particle takes six indices as two triangles over four vertices, so two particles fill 12,
	// the second starting at vertex 4. The other form takes four indices each, 8 in all. The
	// caller sizes the buffer, and the fill values 0xFFFF and 99 would show any entry left
	// unwritten.
	std::vector<unsigned short> quads(12, 0xFFFF);
	oIRenderModule::FillParticleIndexBufferT(quads.data(), true, 2);
	EXPECT_EQ(quads, (std::vector<unsigned short>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
	std::vector<unsigned> strips(8, 99);
	oIRenderModule::FillParticleIndexBufferT(strips.data(), false, 2);
	EXPECT_EQ(strips, (std::vector<unsigned>{0, 1, 2, 3, 1, 2, 3, 4})) << "each group starts one further";
	EXPECT_EQ(c_av2ParticleUvs[0].m_fX, 1.0f);
	EXPECT_EQ(c_av2ParticleUvs[7].m_fY, 1.0f);
}

// No module is created here: labels, count and current level are there without one.
TEST(RenderModule, QualityLabels)
{
	ASSERT_EQ(oRenderQuality::GetCount(), 5u) << "the start-up hook fills them";
	EXPECT_EQ(oTestStr(oRenderQuality::GetLabel(0)), "Fastest");
	EXPECT_EQ(oTestStr(oRenderQuality::GetLabel(4)), "Ultra");
	EXPECT_TRUE(oRenderQuality::GetLabel(5).IsEmpty()) << "an unknown level has no label";
	EXPECT_EQ(oRenderQuality::GetCurrent(), 3u);
}

TEST(RenderModule, BlendBlocksAreInstalledOnce)
{
	// The module must exist before a block is registered, since registration installs a new block
	// through the singleton and is not told which module to use.
	oCTestRenderModule module;
	oCRenderState a;
	a.m_aTargets[0].m_uBlendMode = oSBlendMode::OneOne;
	a.m_aTargets[1].m_uBlendEquation = oSBlendEquation::Subtract;
	unsigned const id = oCRenderState::RegisterOrGetRenderStateId(a);
	// An equal block gets the same id back and is not installed again, so the count stays at 1.
	EXPECT_EQ(oCRenderState::RegisterOrGetRenderStateId(a), id);
	EXPECT_EQ(module.m_iInstalled, 1);
	EXPECT_TRUE(oCRenderState::GetRenderStateFromId(id) == a);
	EXPECT_TRUE(oCRenderState::GetRenderStateFromId(100000) == oCRenderState()) << "an unknown id is the default block";
	oCRenderStates states;
	EXPECT_TRUE(states.GetRenderState() == oCRenderState());
	states.RegisterRenderState(a);
	EXPECT_EQ(states.m_uRenderStateId, id);
}

// A query goes from idle to recording to ended, and an ended one can begin again without a reset.
// The module points to the running query until EndQuery. The base calls a query ready even while
// it is recording.
TEST(RenderModule, QueriesMoveThroughTheirStates)
{
	oCTestRenderModule module;
	oCRenderQueryParams query;
	EXPECT_EQ(query.m_uState, oCRenderQueryParams::Idle);
	module.BeginQuery(query, false);
	EXPECT_EQ(query.m_uState, oCRenderQueryParams::Recording);
	EXPECT_EQ(module.GetCurrentQuery(), &query);
	EXPECT_TRUE(module.IsQueryReady(query));
	module.EndQuery(query);
	EXPECT_EQ(query.m_uState, oCRenderQueryParams::Ended) << "the result is pending";
	EXPECT_EQ(module.GetCurrentQuery(), nullptr);
	module.BeginQuery(query, false);
	module.CancelQuery(query);
	EXPECT_EQ(query.m_uState, oCRenderQueryParams::Idle) << "a cancelled query is idle again";
}

namespace
{
	// Loads with the message on standard error (command-line mode); what it printed.
	std::string LoadQuietly(oIRenderModule& module)
	{
		// The mode belongs to the whole process, so it is put back after the load. The capture
		// covers the load alone, and reading the text also ends it; otherwise later output on
		// standard error would be swallowed.
		bool const saved = oPlatform::IsCommandLineMode();
		oPlatform::SetCommandLineMode(true);
		testing::internal::CaptureStderr();
		module.LoadModuleResources();
		std::string printed = testing::internal::GetCapturedStderr();
		oPlatform::SetCommandLineMode(saved);
		return printed;
	}

	// A module that keeps its base StepRun and records what it installs.
	class oCResourceRenderModule : public oCRecordingRenderModule
	{
	public:
		// Names the base class explicitly to get past the recording class, so that a run of the
		// scheduler really reaches the module's time and its shader parameter.
		void StepRun(oSTime const& time) override { oIRenderModule::StepRun(time); }
	};

	class RenderModuleResources : public oCGraphicResourceTest
	{
	protected:
		void TearDown() override
		{
			// Does nothing if the test has already freed the resources. The libraries are flushed
			// last, when the module no longer holds anything from them.
			m_oModule.FreeModuleResources();
			oCGraphicResourceTest::TearDown();
			oFlushGraphicLibraries();
		}
		std::string Load() { return LoadQuietly(m_oModule); }
		oCResourceRenderModule m_oModule;
	};

	std::vector<int> Rgba(oCTexture const& t)
	{
		// Reads the first pixel, which is the whole of a 1 x 1 texture. Without raw pixels the
		// result is empty and matches none of the expected colours.
		unsigned char const* p = static_cast<unsigned char const*>(t.GetRawPixels(32));
		return p ? std::vector<int>{p[0], p[1], p[2], p[3]} : std::vector<int>{};
	}
}

TEST_F(RenderModuleResources, ConstantTexturesMaterialsAndQuads)
{
	std::string const printed = Load();
	EXPECT_NE(printed.find("'shaders' archive not found. Engine cannto start properly"), std::string::npos)
		<< "no \"shaders\" archive here: the message, and start-up goes on";
	EXPECT_EQ(m_oModule.GetShadersArchive(), nullptr);

	ASSERT_NE(m_oModule.GetDefaultFont(), nullptr) << "the default font resolves";
	EXPECT_EQ(m_oModule.GetDefaultFont()->GetClassId(), 5730u);
	EXPECT_NE(m_oModule.GetDefaultTexture(), nullptr);

	// Indexed by constant texture number. Entries 2, 3 and 4 are the same red, so the colours
	// cannot prove that these are separate textures; the loop compares pointers for that.
	std::vector<std::vector<int>> const colours = {{255, 255, 255, 255}, {0, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255},
		{255, 0, 0, 255}, {0, 0, 0, 0}, {136, 136, 136, 255}, {128, 128, 255, 255}};
	for (unsigned i = 0; i < oSConstantTexture::Count; ++i)
	{
		oCTexture* t = m_oModule.GetConstantTexture(i);
		ASSERT_NE(t, nullptr) << i;
		EXPECT_EQ(t->GetSize().m_uX, 1u);
		EXPECT_EQ(t->GetSize().m_uY, 1u);
		EXPECT_EQ(Rgba(*t), colours[i]) << "texture " << i;
		EXPECT_TRUE(t->IsInstalled()) << i;
		// The remainder takes the last texture back to the first one for its comparison.
		EXPECT_NE(t, m_oModule.GetConstantTexture((i + 1) % oSConstantTexture::Count)) << "eight textures, not one shared";
	}
	// The first index past the end gives null.
	EXPECT_EQ(m_oModule.GetConstantTexture(oSConstantTexture::Count), nullptr);

	static oCGfxId const s_oColor("u_color");
	struct
	{
		// Indexed by default material number. The first has a shader but no colour of its own, the
		// last has neither, and the one before it differs from plain white by its wireframe flag
		// alone.
		bool m_bShader;
		bool m_bColour;
		oCColor m_oColour;
		bool m_bWireframe;
	} const materials[] = {
		{true, false, oCColor(), false},
		{true, true, oCColor(1, 1, 1, 1), false},
		{true, true, oCColor(0, 0, 0, 1), false},
		{true, true, oCColor(1, 1, 1, 1), false},
		{true, true, oCColor(1, 0, 0, 1), false},
		{true, true, oCColor(1, 1, 1, 1), true},
		{false, false, oCColor(), false},
	};
	for (unsigned i = 0; i < oSDefaultMaterial::Count; ++i)
	{
		SCOPED_TRACE(i);
		oCMaterial* m = m_oModule.GetDefaultMaterial(i);
		ASSERT_NE(m, nullptr);
		EXPECT_EQ(oTestStr(m->GetShaderRef().GetPath()), materials[i].m_bShader ? "u_EmissiveColor.px.ot" : "");
		EXPECT_EQ(m->m_bWireframe, materials[i].m_bWireframe);
		oCVec4ShaderParam const* colour = static_cast<oCVec4ShaderParam const*>(m->GetParams()._FindParamDirect(s_oColor));
		// Null is the right answer in rows without a colour, so presence is compared first and the
		// value is read only where there is one.
		ASSERT_EQ(colour != nullptr, materials[i].m_bColour);
		if (colour)
		{
			EXPECT_EQ(colour->m_tValue.m_fX, materials[i].m_oColour.m_fR);
			EXPECT_EQ(colour->m_tValue.m_fZ, materials[i].m_oColour.m_fB);
			EXPECT_TRUE(colour->IsModified());
		}
	}

	oCMeshBuffer* quad = m_oModule.GetFullScreenQuadMesh();
	ASSERT_NE(quad, nullptr);
	ASSERT_EQ(quad->GetMeshes().GetMeshes().GetLength(), 1u);
	oSTriangleMesh const& mesh = *quad->GetMeshes().GetMeshes()[0];
	ASSERT_EQ(mesh.GetNbVertices(), 4u);
	ASSERT_EQ(mesh.GetNbTriangles(), 2u);
	// That is 3 + 3 + 2 + 4 = 12 floats of 4 bytes, with no padding between them.
	EXPECT_EQ(sizeof(oSVertex), 48u) << "position, normal, coordinates and colour";
	// The corners span x and y from -1 to 1, counter-clockwise from the lower left when y points
	// up. The texture coordinates follow the same order, with v = 0 at y = -1.
	oCVec3 const corners[4] = {oCVec3(-1, -1, 0), oCVec3(1, -1, 0), oCVec3(1, 1, 0), oCVec3(-1, 1, 0)};
	oCVec2 const coordinates[4] = {oCVec2(0, 0), oCVec2(1, 0), oCVec2(1, 1), oCVec2(0, 1)};
	for (unsigned i = 0; i < 4; ++i)
	{
		EXPECT_TRUE(mesh.m_aVertices[i].m_v3Position == corners[i]) << i;
		EXPECT_TRUE(mesh.m_aVertices[i].m_v2TexCoord == coordinates[i]) << i;
		EXPECT_TRUE(mesh.m_aVertices[i].m_v3Normal == oCVec3(0, 0, 1)) << i;
		EXPECT_TRUE(mesh.m_aVertices[i].m_oColor == oCColor(1, 1, 1, 1)) << i;
	}
	std::vector<unsigned> triangles;
	for (oSTriangle const& t : mesh.m_aTriangles)
		triangles.insert(triangles.end(), {t.m_auIndex[0], t.m_auIndex[1], t.m_auIndex[2]});
	// Both triangles share the diagonal from corner 1 to corner 3 and turn the same way, so
	// neither faces away from the other.
	EXPECT_EQ(triangles, (std::vector<unsigned>{0, 1, 3, 1, 2, 3}));
	ASSERT_NE(m_oModule.Get2dIn3dQuadMesh(0), nullptr);
	ASSERT_NE(m_oModule.Get2dIn3dQuadMesh(1), nullptr);
	EXPECT_NE(m_oModule.Get2dIn3dQuadMesh(0), m_oModule.Get2dIn3dQuadMesh(1)) << "two meshes, alternated by view";
	EXPECT_EQ(m_oModule.Get2dIn3dQuadMesh(0)->GetVertexCount(), 4u);
}

// Follows the time from the main scheduler through StepRun into the global shader parameter, and
// then checks that freeing undoes the load: off the scheduler, the parameter removed, the memory
// returned.
TEST_F(RenderModuleResources, TimeFollowsTheMainSchedulerAndFreeingGivesEverythingBack)
{
	static oCGfxId const s_oTime("time");
	// A first cycle makes what lives for the run (vector capacities, ids).
	Load();
	m_oModule.FreeModuleResources();
	oFlushGraphicLibraries();
	// Both baselines are taken after the first cycle and a flush, so they hold only what stays for
	// the whole run.
	uint64_t const before = oCBasicAllocator::GetBytesInUse();
	unsigned const globals = oCMaterial::ms_oGlobalParams.GetParamCount();

	Load();
	EXPECT_EQ(m_oModule.GetPriority(), 200);
	EXPECT_EQ(m_oModule.GetScheduler(), &oCMainScheduler::GetInstance());
	oCFloatShaderParam* time = static_cast<oCFloatShaderParam*>(oCMaterial::ms_oGlobalParams._FindParamDirect(s_oTime));
	ASSERT_NE(time, nullptr);
	EXPECT_EQ(time, m_oModule.GetTimeParam());
	// Cleared by hand, so that a set flag after the run can only come from the new time.
	time->SetModified(false);
	oSTime now;
	now.SetCurrent(12.5f);
	oCMainScheduler::GetInstance().Run(now);
	EXPECT_EQ(time->m_tValue, 12.5f);
	EXPECT_TRUE(time->IsModified()) << "the back end sends it again";

	// A texture that is not ready binds as the white one.
	oCTexture* white = m_oModule.GetConstantTexture(oSConstantTexture::White);
	EXPECT_EQ(m_oModule.BuildSafeTexture(nullptr), white);
	oCTResourcePtr<oCTexture> pending = oCTexture::Request(c_rrDynamicResourceRef, oCRscRequest(0));
	EXPECT_EQ(m_oModule.BuildSafeTexture(pending.Get()), white) << "not installed";
	oCTexture* black = m_oModule.GetConstantTexture(oSConstantTexture::Black);
	// A texture needs both states to bind as itself. The pending one above is not installed; this
	// one has its load state set by hand, so that it passes.
	black->SetResourceState(oIResource::ELoadState::Loaded);
	EXPECT_EQ(m_oModule.BuildSafeTexture(black), black) << "loaded and installed";
	// Released before the module is freed, because a texture still held here would keep its memory
	// and upset the byte comparison below.
	pending.Clear();

	m_oModule.FreeModuleResources();
	EXPECT_EQ(m_oModule.GetScheduler(), nullptr);
	EXPECT_EQ(m_oModule.GetTimeParam(), nullptr);
	EXPECT_EQ(m_oModule.GetDefaultMaterial(0), nullptr);
	EXPECT_EQ(oCMaterial::ms_oGlobalParams._FindParamDirect(s_oTime), nullptr);
	EXPECT_EQ(oCMaterial::ms_oGlobalParams.GetParamCount(), globals);
	oFlushGraphicLibraries();
	EXPECT_EQ(oCBasicAllocator::GetBytesInUse(), before) << "the allocator's totals are back";
	m_oModule.FreeModuleResources(); // a second free does nothing
	// A later time than 12.5, so that a module still on the scheduler would give itself away.
	now.SetCurrent(20.f);
	oCMainScheduler::GetInstance().Run(now);
	EXPECT_EQ(m_oModule.GetTime(), 12.5f) << "off the scheduler";
}

// The base has no video memory to read: it answers false and leaves the caller's buffer as it was.
TEST(RenderModule, TextureReadBackIsRefusedByTheBase)
{
	oCTestRenderModule base;
	oCTResourcePtr<oCTexture> t = oCTexture::Request(c_rrDynamicResourceRef, oCRscRequest(0));
	unsigned char pixels[4] = {1, 2, 3, 4};
	EXPECT_FALSE(base.GetTextureBufferFromVideoMemory(*t, pixels, oCUInt2(1, 1))) << "false, not a stop";
	EXPECT_EQ(pixels[0], 1);
}

namespace
{
	// The module resources on a recording 3D module, with a material whose
	// variants bind.
	class RenderModuleDraws : public oCGraphicResourceTest
	{
	protected:
		void SetUp() override
		{
			LoadQuietly(m_oModule);
			m_pShader = oCShader::Request(c_rrDynamicResourceRef, oCRscRequest(0));
			m_pMaterial = oCMaterial::Request(c_rrDynamicResourceRef, oCRscRequest(0));
			m_pMaterial->m_pShader = m_pShader;
			m_pTexture = oCTexture::Request(c_rrDynamicResourceRef, oCRscRequest(0));
			// Loading has filled the log with installs; emptying it makes a test's trace begin
			// with its own draw.
			m_oModule.m_asCalls.clear();
		}
		void TearDown() override
		{
			// The remembered primitive may still point to the material and mesh of the last draw,
			// so it is reset first. Then the fixture's own handles go, then the module's
			// resources, and the libraries are flushed at the end.
			m_oModule.m_oLastDrawn = oCDrawPrimitiveEx();
			m_pTexture.Clear();
			m_pMaterial.Clear();
			m_pShader.Clear();
			m_oModule.FreeModuleResources();
			oCGraphicResourceTest::TearDown();
			oFlushGraphicLibraries();
		}
		// The calls since the last look, and whether one uploaded u_diffuse at stage 0.
		std::vector<std::string> Trace(bool* diffuse = nullptr)
		{
			// Lines that begin with the six characters "Apply " are left out, so tests compare the
			// drawing steps without listing parameters. The flag is only ever set to true here, so
			// the caller has to start it at false.
			std::vector<std::string> trace;
			for (std::string const& call : m_oModule.m_asCalls)
				if (call.compare(0, 6, "Apply ") != 0)
					trace.push_back(call);
				else if (diffuse && call == "Apply 0: u_diffuse")
					*diffuse = true;
			m_oModule.m_asCalls.clear();
			return trace;
		}

		oCRecording3dRenderModule m_oModule;
		oCTResourcePtr<oCShader> m_pShader;
		oCTResourcePtr<oCMaterial> m_pMaterial;
		oCTResourcePtr<oCTexture> m_pTexture;
	};

	// Coordinates run left top, right top, right bottom, left bottom, the order in which
	// ExpectQuadOf places the corners. The four colour channels differ, so a swap shows, and u0
	// sets the rectangles of one test apart.
	oC2dUvRect Rect(float left, float top, float right, float bottom, float u0)
	{
		oC2dUvRect r;
		r.m_av2Uvs[0] = oCVec2(u0, 0.2f);
		r.m_av2Uvs[1] = oCVec2(0.3f, 0.2f);
		r.m_av2Uvs[2] = oCVec2(0.3f, 0.4f);
		r.m_av2Uvs[3] = oCVec2(u0, 0.4f);
		r.m_fLeft = left;
		r.m_fTop = top;
		r.m_fRight = right;
		r.m_fBottom = bottom;
		r.m_oColor = oCColor(0.5f, 0.25f, 1.f, 0.75f);
		return r;
	}

	// The quad's corners as the rectangle places them.
	void ExpectQuadOf(oCMeshBuffer const& buffer, oC2dUvRect const& r)
	{
		oSTriangleMesh const& mesh = *buffer.GetMeshes().GetMeshes()[0];
		// A failed assertion leaves this helper before the loop reads missing vertices; the
		// calling test still goes on.
		ASSERT_EQ(mesh.GetNbVertices(), 4u);
		oCVec3 const corners[4] = {oCVec3(r.m_fLeft, r.m_fTop, 0), oCVec3(r.m_fRight, r.m_fTop, 0), oCVec3(r.m_fRight, r.m_fBottom, 0),
			oCVec3(r.m_fLeft, r.m_fBottom, 0)};
		for (unsigned i = 0; i < 4; ++i)
		{
			EXPECT_TRUE(mesh.m_aVertices[i].m_v3Position == corners[i]) << i;
			EXPECT_TRUE(mesh.m_aVertices[i].m_v2TexCoord == r.m_av2Uvs[i]) << i;
			EXPECT_TRUE(mesh.m_aVertices[i].m_oColor == r.m_oColor) << i;
		}
	}
}

// The trace is a lone "Draw": no effect is bound and no parameters are prepared, and the module
// remembers neither a context nor a variant.
TEST_F(RenderModuleDraws, FullScreenQuadGoesThroughDrawPrimitiveWithoutContextOrEffect)
{
	m_oModule.RenderFullScreenQuad(0.5f);
	EXPECT_EQ(Trace(), (std::vector<std::string>{"Draw"}));
	ASSERT_NE(m_oModule.GetFullScreenQuadMesh(), nullptr);
	EXPECT_EQ(m_oModule.m_oLastDrawn.m_pMeshBuffer, m_oModule.GetFullScreenQuadMesh());
	EXPECT_FALSE(m_oModule.m_bLastDrawnWithContext);
	EXPECT_EQ(m_oModule.m_pLastDrawnVariant, nullptr);

	m_oModule.FreeModuleResources();
	// With the resources gone there is no mesh to draw, and the call has to return quietly.
	m_oModule.RenderFullScreenQuad(0.5f);
	EXPECT_TRUE(Trace().empty()) << "no quad once the resources are gone";
}

TEST_F(RenderModuleDraws, TexturesIn3dDrawTheFirstRectangleOnAlternatingQuads)
{
	oC2dUvRect const rects[3] = {Rect(-0.5f, 0.5f, 0.25f, -0.75f, 0.1f), Rect(2, 3, 4, 5, 0.7f), Rect(6, 7, 8, 9, 0.9f)};
	// Taken before the draw, so that a reference left behind in the module or its override would
	// show as a higher count.
	unsigned const references = m_pTexture->GetRefCount();
	m_oModule.Draw2DTexuresIn3d(*m_pTexture, rects, 3, *m_pMaterial);
	EXPECT_EQ(m_pTexture->GetRefCount(), references) << "the module holds the texture only while it draws";
	bool diffuse = false;
	// The corners are rewritten for each draw, so the mesh buffer is uninstalled and installed
	// again before use. Bind and Unbind enclose the draw.
	EXPECT_EQ(Trace(&diffuse), (std::vector<std::string>{"UninstallMeshBuffer", "InstallMeshBuffer", "Bind", "Draw", "Unbind"}))
		<< "count 3 writes and draws one quad";
	EXPECT_TRUE(diffuse) << "the override's texture goes with the pixel stage";
	EXPECT_EQ(m_oModule.m_pLastDrawnDiffuse, m_pTexture.Get());
	EXPECT_EQ(m_oModule.m_oLastDrawn.m_pMaterial, m_pMaterial.Get());
	EXPECT_FALSE(m_oModule.m_bLastDrawnWithContext);
	// The word asked of the shader (a dynamic shader builds every variant from its default word).
	ASSERT_EQ(m_pShader->GetVariantCount(), 1u);
	EXPECT_EQ(m_oModule.m_pLastDrawnVariant, m_pShader->GetVariants()[0].m_pVariant.Get());
	// The word shows how the draw asked for its variant: positions are passed on without matrices,
	// and the light count 6 stands for no lighting at all.
	oCShaderCompileParam const word(m_pShader->GetVariants()[0].m_u64Word);
	EXPECT_EQ(word.Get(oCShaderCompileParam::NoVertexTransform), 1u) << "the corners are in clip space already";
	EXPECT_EQ(word.Get(oCShaderCompileParam::LightCount), 6u) << "no lighting";
	EXPECT_EQ(word.Get(oCShaderCompileParam::CustomizeOutColor), 0u);

	ASSERT_EQ(m_oModule.GetViewCounter(), 1u);
	oCMeshBuffer* odd = m_oModule.Get2dIn3dQuadMesh(1);
	ASSERT_NE(odd, nullptr);
	EXPECT_EQ(m_oModule.m_oLastDrawn.m_pMeshBuffer, odd) << "view 1 draws on quad 1";
	ExpectQuadOf(*odd, rects[0]);

	oCGfxView view;
	// Starting a view moves the counter on from 1, and the quad follows it: an odd count takes
	// quad 1, an even one quad 0. Two views in a row therefore never write to the same mesh.
	m_oModule.BeginRenderingOnView(view);
	m_oModule.Draw2DTexuresIn3d(*m_pTexture, &rects[1], 1, *m_pMaterial);
	EXPECT_EQ(m_oModule.m_oLastDrawn.m_pMeshBuffer, m_oModule.Get2dIn3dQuadMesh(0)) << "the next view takes the other quad";
	ExpectQuadOf(*m_oModule.Get2dIn3dQuadMesh(0), rects[1]);
	SCOPED_TRACE("the quad of the previous view is left as it was");
	ExpectQuadOf(*odd, rects[0]);
}

// The first two rows give nothing to draw, the third an effect that cannot bind. Only "Draw" is
// counted, because steps that come before a refused bind may still be in the trace.
TEST_F(RenderModuleDraws, TexturesIn3dThatDrawNothing)
{
	oC2dUvRect const rect = Rect(0, 0, 1, 1, 0);
	struct
	{
		oC2dUvRect const* m_pRects;
		unsigned m_uCount;
		bool m_bPrograms;
		char const* m_szWhy;
	} const cases[] = {
		{&rect, 0, true, "no rectangle: nothing is read"},
		{nullptr, 3, true, "no array"},
		{&rect, 1, false, "the variant has no program: it does not bind"},
	};
	for (auto const& c : cases)
	{
		// Set for each row, so that a case does not depend on its place in the table.
		m_oModule.m_bPrograms = c.m_bPrograms;
		m_oModule.Draw2DTexuresIn3d(*m_pTexture, c.m_pRects, c.m_uCount, *m_pMaterial);
		std::vector<std::string> const trace = Trace();
		EXPECT_EQ(std::count(trace.begin(), trace.end(), "Draw"), 0) << c.m_szWhy;
	}
}

namespace
{
	// A 2D module whose back-end draws join the 3D module's trace.
	class oCTraced2dRenderModule : public oI2dRenderModule
	{
	public:
		// Keeps a reference to the 3D module's own log, so the calls of both modules land in one
		// list in their true order. That list must outlive this module.
		explicit oCTraced2dRenderModule(std::vector<std::string>& calls) : m_rCalls(calls) {}
		void InternalDraw2DTextures(oCTexture&, oC2dUvRect const*, unsigned, bool) override { m_rCalls.emplace_back("2D draw"); }
		std::vector<std::string>& m_rCalls;
	};
}

TEST_F(RenderModuleDraws, PendingTwoDQuadsAreDrawnBeforeTexturesIn3dAndWhenTheUiEnds)
{
	auto module2d = std::make_unique<oCTraced2dRenderModule>(m_oModule.m_asCalls);
	ASSERT_TRUE(m_pTexture->InstallResource());
	// The quad waits in the 2D batch; nothing is drawn until another call flushes it, here the 3D
	// draw below.
	module2d->Draw2DTexure(m_pTexture, oC2dUvRect(), true);
	oC2dUvRect const rect = Rect(-0.5f, 0.5f, 0.25f, -0.75f, 0.1f);
	m_oModule.Draw2DTexuresIn3d(*m_pTexture, &rect, 1, *m_pMaterial);
	std::vector<std::string> const trace = Trace();
	ASSERT_FALSE(trace.empty());
	EXPECT_EQ(trace.front(), "2D draw") << "the batch first, so the 3D quad covers it";
	EXPECT_EQ(std::count(trace.begin(), trace.end(), "Draw"), 1);

	module2d->Draw2DTexure(m_pTexture, oC2dUvRect(), true);
	// Ending the UI flushes the batch as well, without any 3D draw, and the count of 0 shows that
	// no quad is carried over into the next view.
	m_oModule.EndRenderingUiOnView();
	EXPECT_EQ(Trace(), (std::vector<std::string>{"2D draw"}));
	EXPECT_EQ(module2d->GetBatchCount(), 0u);
}
