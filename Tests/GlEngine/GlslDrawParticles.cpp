/*
 * Draws a particle tank as camera-facing quads through the GLSL render module and checks the
 * frame, the buffers behind it and the GL calls each draw makes. The tank's GL side keeps two sets
 * of vertex and index buffers; a rebuild writes the set not drawn last and makes it the current
 * one, so tests read the current set before or after a draw with care. A test binds the variant,
 * fills the tank, draws and probes pixels or call counts. The bound program, the tank's rebuild
 * counter and the current set carry over from one draw to the next, which makes the order of the
 * rows in the case tables matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GlEngine/GlTestTarget.h"
#include "GlEngine/GlslModuleFixture.h"
#include "GlEngine/oGlBuffer.h"
#include "GlEngine/oGlslRenderModule.h"
#include "Render/Draw/oDrawPrimitive.h"
#include "Render/Draw/oParticleBillboards.h"
#include "Render/Module/oRenderContext.h"
#include "Render/Module/oRenderSettings.h"
#include "Support/TestHooks.h"
#include "Kernel/Runtime/oStartupOrder.h"

// The class registry: variants fill their uniform lists through it.
static ::testing::Environment* const g_pParticleTestEnvironment =
	::testing::AddGlobalTestEnvironment(new oCTestHooksEnvironment(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst));

namespace
{
	oCColor const c_oRed(1.f, 0.f, 0.f, 1.f);

	// The particle shader of the game on the GLSL module, drawing into the
	// 256 x 256 test target, with identity world and view-projection unless a
	// test says otherwise: particle positions are then clip coordinates.
	class GlslDrawParticles : public GlslModuleTest
	{
	protected:
		void SetUp() override
		{
			GlslModuleTest::SetUp();
			if (HasFatalFailure())
				return;
			// The render settings are global, so the flag is saved here and put back in TearDown,
			// or a test that changes it would affect the tests after it.
			m_bReuseBefore = oCRenderSettings::Get().m_bParticleBufferReuse;
			oCShaderCompileParam word(0);
			word.Set(oCShaderCompileParam::UseForParticles, 1);
			m_pVariant = &Build("u_ParticleDisc", word);
			ASSERT_TRUE(Module().InstallParticleTank(m_oTank));
			ASSERT_NE(m_oTank.m_pApiData, nullptr);

			m_oPrimitive.m_pParticleData = &m_oTank;
			ASSERT_TRUE(m_oTarget.Create(Module())); // bound: every draw goes into it
		}
		void TearDown() override
		{
			// The program is unbound and the target and tank are released while the module still
			// exists; the base TearDown comes last.
			if (m_pModule)
			{
				if (m_pVariant)
					Module().UnBindShaderVariant(*m_pVariant);
				m_oTarget.Release();
				Module().UninstallParticleTank(m_oTank);
			}
			oCRenderSettings::Grab().m_bParticleBufferReuse = m_bReuseBefore;
			GlslModuleTest::TearDown();
		}

		// Valid only after InstallParticleTank, whose result SetUp asserts to be non-null.
		oCGlTank& Gl() { return *static_cast<oCGlTank*>(m_oTank.m_pApiData); }

		// Binds the variant with a white "u_color" and the matrices as the
		// module uploads them (identity by default).
		void Bind(oCMatrix4 const& world = oCMatrix4::Identity, oCMatrix4 const& viewProj = oCMatrix4::Identity)
		{
			Module().BindShaderVariant(*m_pVariant);
			ASSERT_NE(Module().GetBoundProgram(), 0u);
			GLuint const program = Module().GetBoundProgram();
			float const white[4] = {1, 1, 1, 1};
			// The row-vector matrix goes up untransposed and GLSL reads it column by column, so M
			// * v in the shader equals v * M here. Uniform values stay with the program, so one
			// Bind covers the draws that follow until a matrix has to change.
			g_oGl.UniformMatrix4fv(g_oGl.GetUniformLocation(program, "world"), 1, GL_FALSE, &world.m_af[0][0]);
			g_oGl.UniformMatrix4fv(g_oGl.GetUniformLocation(program, "viewProj"), 1, GL_FALSE, &viewProj.m_af[0][0]);
			g_oGl.Uniform4fv(g_oGl.GetUniformLocation(program, "u_color"), 1, white);
		}

		// n particles, all outside the frame but the last, a red quad over the centre.
		void Fill(unsigned n, oCVec3 const& last = oCVec3(0.f, 0.f, 0.f))
		{
			// n must be at least 1, as the last particle is written through index n - 1.
			m_oTank.m_aParticles.SetLength(n);
			for (unsigned i = 0; i < n; ++i)
			{
				oCParticleTankSprite p;
				// With identity matrices the frame ends at 1, so a quad of half size 0.25 around
				// (5, 5) lies wholly outside.
				p.m_v3Pos = oCVec3(5.f, 5.f, 0.f);
				p.m_v2HalfSize = oCVec2(0.25f, 0.25f);
				p.m_fLife = 1.f;
				m_oTank.m_aParticles[i] = p;
			}
			m_oTank.m_aParticles[n - 1].m_v3Pos = last;
			m_oTank.m_aParticles[n - 1].m_oColor = c_oRed;
			m_oTank.m_uParticleCount = n;
			// The counter is how the tank says that its contents changed; in OnDemand mode a draw
			// would otherwise reuse the old quads.
			++m_oTank.m_iRebuildCounter;
		}

		void Draw()
		{
			g_oGl.ClearColor(0.f, 0.f, 0.f, 1.f);
			g_oGl.Clear(GL_COLOR_BUFFER_BIT);
			// With no effect passed, the draw uses the program that Bind left bound.
			Module().DrawPrimitive(m_oPrimitive, &m_oContext, nullptr);
		}

		// Whether a red disc covers the pixel (the disc darkens towards its rim).
		bool RedAt(unsigned x, unsigned y)
		{
			unsigned char rgba[4] = {};
			g_oGl.ReadPixels(GLint(x), GLint(y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
			// Green has to be exactly 0, which rules out the white of a default particle, while
			// the red threshold leaves room for the darker rim.
			return rgba[0] > 128 && rgba[1] == 0;
		}
		bool RedAtCentre() { return RedAt(c_uSize / 2, c_uSize / 2); }

		// Bytes GL has allocated for the buffer, or -1 when it has no store, which sets a dropped
		// buffer apart from an empty one.
		GLint StoreSize(oCGlVxBuffer const& b)
		{
			if (!b.HasStore())
				return -1;
			GLint size = -1;
			g_oGl.BindBuffer(GL_ARRAY_BUFFER, b.GetName());
			g_oGl.GetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
			g_oGl.BindBuffer(GL_ARRAY_BUFFER, 0);
			return size;
		}

		// Counts upload calls, not bytes: one for vertices alone, two when the indices go up as
		// well.
		uint64_t Uploads() { return g_oGl.GetCount(oCGlFunctions::eBufferData) + g_oGl.GetCount(oCGlFunctions::eBufferSubData); }

		static constexpr unsigned c_uSize = oCGlTestTarget::c_uSize;

		bool m_bReuseBefore = true;
		oCShaderVariant* m_pVariant = nullptr;
		oCParticleTank m_oTank;
		oCDrawPrimitiveEx m_oPrimitive;
		oCRenderContext m_oContext;
		oCGlTestTarget m_oTarget;
	};
} // namespace

TEST_F(GlslDrawParticles, IndexWidthFollowsTheParticleCount)
{
	Bind();
	struct
	{
		unsigned m_uCount;
		GLenum m_eType;
		char const* m_szWhy;
	} const cases[] = {
		{16383, GL_UNSIGNED_SHORT, "65532 vertices still fit 16-bit indices"},
		{16384, GL_UNSIGNED_INT, "65536 vertices take 32-bit indices"},
		{16384, GL_UNSIGNED_INT, "the other set switches too"},
		{16385, GL_UNSIGNED_INT, "the last quad lies beyond 16 bits: a truncated index would draw the first quad"},
		{100, GL_UNSIGNED_SHORT, "a smaller tank goes back to 16-bit indices"},
	};
	// Each quad has four vertices, so 16383 quads use indices up to 65531. The last quad of 16385
	// starts at vertex 65536, which cut to 16 bits is 0: the first quad, outside the frame, and
	// the centre would stay black.
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		Fill(c.m_uCount);
		Draw();
		// Only the last particle is in the frame.
		EXPECT_TRUE(RedAtCentre());
		oCGlTank& gl = Gl();
		// Read after the draw, because the rebuild has just switched sets.
		unsigned const set = gl.GetRenderSet();
		EXPECT_EQ(gl.GetRenderIndexType(), c.m_eType);
		EXPECT_EQ(gl.GetRenderQuads(), c.m_uCount);
		bool const wide = c.m_eType == GL_UNSIGNED_INT;
		// Six indices per quad at four bytes each: 16384 quads need exactly 393216 bytes. The
		// 16-bit store is only held to a lower bound, as it may be larger than the present count
		// needs.
		EXPECT_EQ(StoreSize(gl.m_aoIndices32[set]), wide ? GLint(c.m_uCount * 6 * 4) : -1) << "the other width loses its store";
		if (!wide)
			EXPECT_GE(StoreSize(gl.m_aoIndices16[set]), GLint(c.m_uCount * 6 * 2));
		else
			EXPECT_EQ(StoreSize(gl.m_aoIndices16[set]), -1);
	}
}

TEST_F(GlslDrawParticles, IndicesAreUploadedOnlyWhenTheSetLacksThem)
{
	Bind();
	// The draws write sets 1, 0, 1, 0, 1 in turn. The row with 20 meets set 0 filled for 50, and
	// the row with 80 meets set 1, also filled for 50.
	struct
	{
		unsigned m_uCount;
		bool m_bIndexUpload;
		char const* m_szWhy;
	} const cases[] = {
		{50, true, "set 1 has no indices yet"},
		{50, true, "set 0 has none either"},
		{50, false, "set 1 holds these"},
		{20, false, "a smaller count uses the first indices of the store"},
		{80, true, "more quads than the store holds"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		Fill(c.m_uCount);
		oCGlTank& gl = Gl();
		// The draw will write the other set, so that is the one to measure now; after the draw it
		// is the current one, and the two readings concern the same buffer.
		GLuint const before = gl.m_aoIndices16[1 - gl.GetRenderSet()].GetFilledBytes();
		g_oGl.ResetCounts();
		Draw();
		EXPECT_TRUE(RedAtCentre());
		// Vertices always go up; indices only when asked.
		EXPECT_EQ(Uploads(), c.m_bIndexUpload ? 2u : 1u);
		if (!c.m_bIndexUpload)
		{
			EXPECT_EQ(gl.m_aoIndices16[gl.GetRenderSet()].GetFilledBytes(), before);
		}
	}
}

TEST_F(GlslDrawParticles, ANonInvertibleWorldKeepsThePreviousQuads)
{
	Bind();
	Fill(3, oCVec3(-0.5f, 0.f, 0.f));
	Draw();
	// Clip x of -0.5 and 0.5 fall on pixels 64 and 192. A quad reaches 0.25 to each side, 32
	// pixels, so a quad at one spot never covers the other.
	unsigned const left = c_uSize / 4, right = 3 * c_uSize / 4, y = c_uSize / 2;
	ASSERT_TRUE(RedAt(left, y));
	unsigned const set = Gl().GetRenderSet();

	// Both matrices have rank 2: the first has a zero row, and in the second the second row is
	// twice the first.
	struct
	{
		oCMatrix4 m_mWorld;
		char const* m_szWhy;
	} const cases[] = {
		{oCMatrix4(0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), "a flattened axis"},
		{oCMatrix4(1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), "two axes along the same line"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		// The particle moves and the counter rises, so a rebuild is due and only the world matrix
		// holds it back.
		m_oTank.m_aParticles[2].m_v3Pos = oCVec3(0.5f, 0.f, 0.f);
		++m_oTank.m_iRebuildCounter;
		// Changes only the world the quads are built with. The shader's "world" uniform keeps the
		// identity from Bind, so the old quads still appear where they were.
		m_oPrimitive.m_m4World = c.m_mWorld;
		g_oGl.ResetCounts();
		Draw();
		EXPECT_EQ(Uploads(), 0u) << "nothing rebuilt";
		EXPECT_EQ(Gl().GetRenderSet(), set) << "the set drawn before";
		EXPECT_TRUE(RedAt(left, y)) << "the quads of the last rebuild";
		EXPECT_FALSE(RedAt(right, y));
	}
	// A world that inverts takes the quads into its space again.
	m_oPrimitive.m_m4World = oCMatrix4::Identity;
	++m_oTank.m_iRebuildCounter;
	Draw();
	EXPECT_TRUE(RedAt(right, y));
	EXPECT_FALSE(RedAt(left, y));
}

TEST_F(GlslDrawParticles, RebuildFollowsTheReuseFlagAndTheRenderSetting)
{
	Bind();
	Fill(4);
	typedef oCParticleTank::ERebuildMode R;
	struct
	{
		unsigned m_uPolicy;
		bool m_bSetting;
		bool m_bChange;
		bool m_bLoseContext;
		bool m_bRebuilt;
		bool m_bTemporary;
		char const* m_szWhy;
	} const cases[] = {
		{R::Always, true, false, false, true, true, "no reuse: rebuilt at every draw, in dynamic buffers"},
		{R::Always, true, false, false, true, true, "again"},
		{R::OnDemand, true, false, false, true, false, "switching to static buffers rebuilds"},
		{R::OnDemand, true, false, false, false, false, "nothing changed: the quads are drawn again"},
		{R::OnDemand, true, true, false, true, false, "the tank changed"},
		{R::OnDemand, false, false, false, true, false, "the render settings forbid reuse"},
		{R::OnDemand, true, false, false, false, false, "reuse allowed again"},
		{R::OnDemand, true, false, true, true, false, "a lost context left nothing to draw"},
		{R::Always, true, false, false, true, true, "back to dynamic buffers"},
	};
	// Each row starts from the state the row before left behind: the buffers' kind, the counter
	// and the current set. Moving a row can change what the next one should expect.
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		m_oTank.m_eRebuildMode = c.m_uPolicy;
		oCRenderSettings::Grab().m_bParticleBufferReuse = c.m_bSetting;
		if (c.m_bChange)
			++m_oTank.m_iRebuildCounter;
		if (c.m_bLoseContext)
		{
			// The stores go as a lost context takes them; this context lives on.
			Gl().FreeVRam();
			Gl().HardwareContextLost();
		}
		// Taken after the simulated loss and right before the draw, so that a difference
		// afterwards comes from the draw alone.
		unsigned const set = Gl().GetRenderSet();
		g_oGl.ResetCounts();
		Draw();
		EXPECT_EQ(Uploads() != 0, c.m_bRebuilt);
		EXPECT_EQ(Gl().GetRenderSet() != set, c.m_bRebuilt) << "a rebuild writes the other set";
		EXPECT_EQ(Gl().IsTemporary(), c.m_bTemporary);
		EXPECT_EQ(Gl().m_aoVertices[Gl().GetRenderSet()].IsDynamic(), c.m_bTemporary);
		EXPECT_TRUE(RedAtCentre());
		EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eDrawElements), 1u);
	}
}

TEST_F(GlslDrawParticles, SteadyDrawsReuseTheirVertexArrays)
{
	Bind();
	Fill(4);
	// OnDemand lets a draw without a change keep its quads, which the first row below depends on.
	m_oTank.m_eRebuildMode = oCParticleTank::ERebuildMode::OnDemand;
	Draw(); // set 1
	++m_oTank.m_iRebuildCounter;
	Draw(); // set 0
	EXPECT_EQ(Gl().GetVaoCount(), 2u) << "one per set";
	// The attributes of the particle vertex this program reads.
	oGlslShaderInfo const* info = Module().GetBoundInfo();
	// A location of -1 means the program does not read that attribute. Declaring a vertex array
	// takes one glVertexAttribPointer per attribute in use, so used times the number of declared
	// arrays is the count expected below.
	uint64_t used = 0;
	for (unsigned i : {0u, 1u, 2u, 3u, 4u, 6u})
		used += info->m_aiLocations[i] >= 0 ? 1 : 0;
	EXPECT_GE(used, 3u) << "position, coordinates and colour at least";
	struct
	{
		unsigned m_uCount;
		bool m_bChange;
		uint64_t m_uDeclared;
		char const* m_szWhy;
	} const cases[] = {
		{4, false, 0, "the same quads: one bind, no attribute set-up"},
		{4, true, 0, "rebuilt into a set whose stores stay"},
		{4, true, 0, "and the other"},
		{4000, true, 1, "a store that grows is a new buffer: the set's vertex array is declared again"},
		{4000, true, 1, "the other set grows too"},
		{4000, true, 0, "then both are steady"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		// Fill raises the rebuild counter itself; with the same count it is enough to raise the
		// counter, and the particles stay as they are.
		if (c.m_uCount != m_oTank.m_uParticleCount)
			Fill(c.m_uCount);
		else if (c.m_bChange)
			++m_oTank.m_iRebuildCounter;
		g_oGl.ResetCounts();
		Draw();
		EXPECT_TRUE(RedAtCentre());
		// A grown store changes what the vertex array points at, not the array object: it is
		// declared again under its old name, neither made nor deleted.
		EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eGenVertexArrays), 0u);
		EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eDeleteVertexArrays), 0u);
		EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eGetAttribLocation), 0u) << "locations come with the linked program";
		EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eVertexAttribPointer), used * c.m_uDeclared);
	}
	EXPECT_EQ(Gl().GetVaoCount(), 2u);
}

TEST_F(GlslDrawParticles, WhatDrawsNothing)
{
	Fill(4);
	Bind();
	Draw();
	ASSERT_TRUE(RedAtCentre());
	// Never passed to InstallParticleTank, so it has no GL side to draw from.
	oCParticleTank bare;
	struct
	{
		int m_iCase;
		char const* m_szWhy;
	} const cases[] = {
		{0, "an empty tank"},
		{1, "a tank the module did not install"},
		{2, "no bound program"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		// A copy, so that pointing it at the other tank affects one case and leaves the fixture's
		// primitive alone.
		oCDrawPrimitiveEx primitive = m_oPrimitive;
		unsigned const live = m_oTank.m_uParticleCount;
		if (c.m_iCase == 0)
			m_oTank.m_uParticleCount = 0;
		if (c.m_iCase == 1)
			primitive.m_pParticleData = &bare;
		if (c.m_iCase == 2)
			Module().UnBindShaderVariant(*m_pVariant);
		// Cleared by hand because Draw always uses the fixture's own primitive. Without it the red
		// disc of an earlier draw would still be at the centre.
		g_oGl.ClearColor(0.f, 0.f, 0.f, 1.f);
		g_oGl.Clear(GL_COLOR_BUFFER_BIT);
		g_oGl.ResetCounts();
		Module().DrawPrimitive(primitive, &m_oContext, nullptr);
		EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eDrawElements), 0u);
		EXPECT_FALSE(RedAtCentre());
		// Puts the tank back so that the next case fails for its own reason and not for an empty
		// tank.
		m_oTank.m_uParticleCount = live;
		if (c.m_iCase == 2)
			Bind();
	}
}

// Regenerate with: TARN_REGENERATE_GOLDENS=1 build/test/Tests/GlEngine/TestGlEngine --gtest_filter='GlslDrawParticles.Golden*'
TEST_F(GlslDrawParticles, GoldenFourBillboards)
{
	// A camera above and in front of the origin, in perspective; the
	// primitive's world moves the particles, so the quads are built facing
	// the camera in the primitive's own space.
	oCMatrix4 view, projection;
	view.LookAtRH(oCVec3(0.f, 1.5f, 6.f), oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f));
	projection.PerspectiveRH(0.9f, 1.f, 0.5f, 50.f, false);
	m_oContext = oCRenderContext(view, projection);
	m_oPrimitive.m_m4World = oCMatrix4::Identity;
	m_oPrimitive.m_m4World.SetTranslation(oCVec3(0.3f, -0.2f, 0.f));
	// The quads are built on the CPU from the primitive's world and the context, then placed by
	// these uniforms. Both sides must get the same matrices, or the quads would not face the
	// camera they are seen by.
	Bind(m_oPrimitive.m_m4World, m_oContext.m_m4ViewProjection);

	struct
	{
		oCVec3 m_v3Pos;
		oCColor m_oColor;
		oCVec2 m_v2HalfSize;
		float m_fRot;
		oCVec2 m_v2Pivot;
	} const particles[] = {
		{oCVec3(-1.6f, 0.f, 0.f), oCColor(1.f, 0.2f, 0.2f, 1.f), oCVec2(0.6f, 0.6f), 0.f, oCVec2(0.f, 0.f)},    // a round one
		{oCVec3(1.4f, 0.f, 0.f), oCColor(0.2f, 1.f, 0.2f, 1.f), oCVec2(0.9f, 0.4f), 0.6f, oCVec2(0.f, 0.f)},    // wide, turned
		{oCVec3(0.f, 1.f, -3.f), oCColor(0.3f, 0.4f, 1.f, 1.f), oCVec2(0.8f, 0.8f), 0.f, oCVec2(0.f, 0.f)},     // far: smaller
		{oCVec3(-0.2f, -1.2f, 1.f), oCColor(1.f, 0.9f, 0.2f, 1.f), oCVec2(0.4f, 0.4f), 0.f, oCVec2(0.5f, 0.f)}, // moved by its pivot
	};
	m_oTank.m_aParticles.SetLength(4);
	for (unsigned i = 0; i < 4; ++i)
	{
		oCParticleTankSprite p;
		p.m_v3Pos = particles[i].m_v3Pos;
		p.m_oColor = particles[i].m_oColor;
		p.m_v2HalfSize = particles[i].m_v2HalfSize;
		p.m_fRot = particles[i].m_fRot;
		p.m_v2Pivot = particles[i].m_v2Pivot;
		p.m_fLife = 1.f;
		p.m_fSubImage = c_fParticleNoFrame;
		m_oTank.m_aParticles[i] = p;
	}
	m_oTank.m_uParticleCount = 4;

	States().SetZTest(2);
	// GL's depth clear obeys the depth mask, so writing is switched on before the clear.
	States().SetDepthWrite(true);
	Module().Clear(oCColor(0.f, 0.f, 0.f, 1.f), true, true, false);
	Module().DrawPrimitive(m_oPrimitive, &m_oContext, nullptr);
	std::vector<uint8_t> const rgba = m_oTarget.ReadBack();
	ASSERT_EQ(rgba.size(), size_t(256 * 256 * 4));
	// Rasterisers may differ on the discs' rims: 2 levels, and 0.5 % of the pixels.
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/Particles.png", rgba, 256, 256, 2, 0.005));
	States().SetZTest(0);
	States().SetDepthWrite(false);
}

TEST_F(GlslDrawParticles, OnlyTheQuadsWrittenAreDrawn)
{
	Bind();
	GLuint query = 0;
	g_oGl.GenQueries(1, &query);
	struct
	{
		unsigned m_uSlots;
		// Slots from this index on are given a life of 0, which marks them free.
		unsigned m_uLiving;
		unsigned m_uCount;
		GLuint m_uTriangles;
		char const* m_szWhy;
	} const cases[] = {
		{4, 4, 4, 8, "every particle written"},
		{4, 2, 4, 4, "two slots are free although the count says four: the two quads of the last rebuild beyond the written ones are not drawn"},
		{2, 2, 5, 4, "a count beyond the slots is read as the slots"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		// Fill makes all slots living and sets the count to their number; the lines below then
		// take away lives and override the count.
		Fill(c.m_uSlots);
		m_oTank.m_bCompact = false;
		for (unsigned i = c.m_uLiving; i < c.m_uSlots; ++i)
			m_oTank.m_aParticles[i].m_fLife = 0.f;
		m_oTank.m_uParticleCount = c.m_uCount;
		g_oGl.BeginQuery(GL_PRIMITIVES_GENERATED, query);
		Draw();
		g_oGl.EndQuery(GL_PRIMITIVES_GENERATED);
		GLuint triangles = 0;
		g_oGl.GetQueryObjectuiv(query, GL_QUERY_RESULT, &triangles);
		// Two triangles per quad: 2 living particles give 4, and so do 2 slots under a claimed
		// count of 5.
		EXPECT_EQ(triangles, c.m_uTriangles);
		EXPECT_EQ(Gl().GetRenderQuads(), c.m_uTriangles / 2);
	}
	g_oGl.DeleteQueries(1, &query);
}
