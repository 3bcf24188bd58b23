/*
 * Compiles small shader programs from text and checks their pixels, their GL call counts and who
 * deletes them. A program made by Load from text belongs to the shader object, while one handed
 * over in an oGlslShaderInfo is only borrowed. Unindexed draws go through objects shared between
 * shaders, so the fixture frees these as well as its own shader while the context still exists.
 */
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "GlEngine/oGlBuiltinPrograms.h"
#include "GlEngine/oGlsl.h"
#include "Math/Vectors/oMatrix.h"
#include "Support/GlTestContext.h"
#include "Support/TestPng.h"

namespace
{
	// Has position and colour inputs but no texture coordinate, which is why that attribute's
	// location is expected to be -1.
	char const* const c_szVertex = R"(#version 330 core
in vec2 vPosition;
in vec4 vColor;
uniform mat4 m4transform;
out vec4 color;
void main()
{
	color = vColor;
	gl_Position = m4transform * vec4(vPosition, 0.0, 1.0);
}
)";
	char const* const c_szFragment = R"(#version 330 core
in vec4 color;
out vec4 fragOut;
void main() { fragOut = color; }
)";
	// Fails to compile, so a Load that returns true with it cannot have looked at the text.
	char const* const c_szBroken = "#version 330 core\nvoid main() { this is not GLSL }\n";

	// llvmpipe compiles its draw code on the first draws of a context and
	// keeps it in blocks the leak checker cannot see into; what it allocates
	// meanwhile is not ours to free.
	struct oSDriverAllocations
	{
#if defined(__SANITIZE_ADDRESS__)
		// Disabling nests, so each call needs its matching enable; tying the pair to a scope keeps
		// them balanced on an early return as well.
		oSDriverAllocations()
		{
			__lsan_disable();
		}
		~oSDriverAllocations() { __lsan_enable(); }
#else
		// A constructor with an empty body keeps compilers from warning that the guard variable is
		// unused.
		oSDriverAllocations()
		{}
#endif
	};

	class GlBuiltinPrograms : public GlContextTest
	{
	protected:
		// Deleting GL objects needs the current context, so this comes before the base class tears
		// it down. Without a window there is nothing to release.
		void TearDown() override
		{
			if (m_pWindow)
			{
				m_oShader.Unload();
				oCGlInternalShader::FreeShared();
			}
			GlContextTest::TearDown();
		}
		oCGlInternalShader m_oShader;
	};
} // namespace

// Regenerate with: TARN_REGENERATE_GOLDENS=1 build/test/Tests/GlEngine/TestGlEngine --gtest_filter='GlBuiltinPrograms.*'
TEST_F(GlBuiltinPrograms, DrawsATriangleFromText)
{
	ASSERT_TRUE(m_oShader.Load(c_szVertex, c_szFragment));
	EXPECT_GE(m_oShader.GetPositionAttribute(), 0);
	EXPECT_GE(m_oShader.GetColorAttribute(), 0);
	EXPECT_EQ(m_oShader.GetTexCoordAttribute(), -1) << "not in the program";
	g_oGl.Viewport(0, 0, c_uWidth, c_uHeight);
	g_oGl.ClearColor(0.f, 0.f, 0.f, 1.f);
	g_oGl.Clear(GL_COLOR_BUFFER_BIT);
	m_oShader.Bind();
	// Half size: the triangle lies in the middle of the frame.
	m_oShader.SetTransformMatrix(oCMatrix4(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
	// Three x, y corners, which the matrix halves: (-1, -1) lands at (-0.5, -0.5), a quarter of
	// the way into the frame.
	float const positions[] = {-1.f, -1.f, 1.f, -1.f, 0.f, 1.f};
	float const colors[] = {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1};
	std::vector<uint8_t> rgba(c_uWidth * c_uHeight * 4);
	{
		oSDriverAllocations driver;
		m_oShader.Draw2dUnindexedTriangles(1, positions, colors, nullptr);
		// Read inside the guard's scope, because the driver may put off the drawing until the
		// pixels are asked for.
		g_oGl.ReadPixels(0, 0, c_uWidth, c_uHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
	}
	// llvmpipe rasterises exactly; 2 levels allow for other interpolation rounding.
	EXPECT_TRUE(oTestMatchGoldenPng(TARN_TEST_DATA "/BuiltinTriangle.png", rgba, c_uWidth, c_uHeight, 2));
	// ReadPixels starts at the bottom left, so this is the red of that corner's pixel.
	EXPECT_EQ(rgba[0], 0) << "the corner stays clear";
}

TEST_F(GlBuiltinPrograms, LoadsOnceAndDeletesItsShaderObjects)
{
	g_oGl.ResetCounts();
	ASSERT_TRUE(m_oShader.Load(c_szVertex, c_szFragment));
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eCompileShader), 2u);
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eDeleteShader), 2u) << "the program keeps what it linked";
	GLint attached = -1;
	g_oGl.GetProgramiv(GLuint(m_oShader.GetProgram()), GL_ATTACHED_SHADERS, &attached);
	// A deleted shader lives on while it is attached, so it must be detached as well for its
	// memory to go.
	EXPECT_EQ(attached, 0);
	EXPECT_TRUE(m_oShader.Load(c_szBroken, c_szBroken)) << "already loaded";
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eCompileShader), 2u) << "a second Load compiles nothing";

	oCGlInternalShader broken;
	EXPECT_FALSE(broken.Load(c_szBroken, c_szFragment));
	DrainGlErrors(); // the compiler's report of the expected failure
	EXPECT_FALSE(broken.IsLoaded());
	EXPECT_EQ(broken.GetProgram(), -1);
}

TEST_F(GlBuiltinPrograms, AdoptedProgramsStayTheVariants)
{
	// Made outside any shader object, so the test owns the program and deletes it at the end.
	GLuint const program = oCGlInternalShader::CreateProgram(c_szVertex, c_szFragment);
	ASSERT_NE(program, 0u);
	oGlslShaderInfo info;
	oCGlInternalShader adopted;
	EXPECT_FALSE(adopted.Load(info)) << "an info without a program";
	info.m_uProgram = program;
	ASSERT_TRUE(adopted.Load(info));
	EXPECT_TRUE(adopted.IsAdopted());
	g_oGl.ResetCounts();
	adopted.Unload();
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eDeleteProgram), 0u) << "the variant deletes its own program";
	EXPECT_FALSE(adopted.IsLoaded());
	m_oShader.Load(c_szVertex, c_szFragment);
	m_oShader.Unload();
	// The counter was last reset before the adopted program was unloaded and stood at 0 after it,
	// so this one deletion is m_oShader's.
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eDeleteProgram), 1u) << "a program made from text is deleted";
	g_oGl.DeleteProgram(program);
}

TEST_F(GlBuiltinPrograms, LinesColoursAndNoObjectPerDraw)
{
	ASSERT_TRUE(m_oShader.Load(c_szVertex, c_szFragment));
	m_oShader.Bind();
	// Three separate lines of two x, y points each; the six vertices need 24 colour floats.
	float const positions[12] = {-1, -1, 1, 1, -1, 1, 1, -1, 0, -1, 0, 1};
	float colors[24];
	for (float& c : colors)
		c = 1.f;
	{
		oSDriverAllocations driver;
		m_oShader.Draw2dUnindexedLines(3, positions, colors, nullptr); // makes the shared objects once
		m_oShader.Draw2dUnindexedLines(3, positions, nullptr, nullptr);
		// Makes the driver complete the warm-up draws while the leak checker is still off.
		g_oGl.Finish();
	}
	GLuint query = 0;
	// Generated before the counters are reset, so that the query object is not counted as one made
	// by the draw.
	g_oGl.GenQueries(1, &query);
	g_oGl.ResetCounts();
	g_oGl.BeginQuery(GL_PRIMITIVES_GENERATED, query);
	m_oShader.Draw2dUnindexedLines(3, positions, colors, nullptr);
	g_oGl.EndQuery(GL_PRIMITIVES_GENERATED);
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eDrawArrays), 1u);
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eEnableVertexAttribArray), 2u) << "position and colour";
	EXPECT_EQ(g_oGl.GetKindCount(oCGlFunctions::eKindCreate), 0u) << "no GL object per draw";
	GLuint primitives = 0;
	g_oGl.GetQueryObjectuiv(query, GL_QUERY_RESULT, &primitives);
	// A line strip over the same 6 vertices would have given 5.
	EXPECT_EQ(primitives, 3u) << "6 vertices drawn as GL_LINES";
	// 32 bytes for each of the 6 vertices, 192 in all.
	EXPECT_EQ(g_oInternal2dVertexBuffer.GetFilledBytes(), 6u * 32u);

	g_oGl.ResetCounts();
	m_oShader.Draw2dUnindexedLines(3, positions, nullptr, nullptr);
	// The coloured draw just before must not leave its colour array enabled for this one.
	EXPECT_EQ(g_oGl.GetCount(oCGlFunctions::eEnableVertexAttribArray), 1u) << "without colours the colour attribute stays off";
	g_oGl.DeleteQueries(1, &query);
}
