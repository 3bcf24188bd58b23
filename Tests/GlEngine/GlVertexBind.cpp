/*
 * Checks the tables that tie vertex attributes to buffers, the mask of buffers a draw needs, and
 * the wording and lifetime of GL errors. ExpectTable and Text do the comparing and formatting for
 * the plain tests, while GlErrorTest runs on the context fixture because it raises a real GL
 * error. Expected values are typed in as literals, so a change to a vertex layout or to a flag has
 * to be made here as well.
 */
#include <gtest/gtest.h>

#include <string>

#include "GlEngine/oGlVertexBind.h"
#include "Render/Materials/oMaterial.h"
#include "Support/GlTestContext.h"
#include "Support/TestFiles.h"

namespace
{
	struct oSExpectedParam
	{
		char const* m_szName;
		oSGlBindParam::EBuffer m_eBuffer;
		int m_iFlags;
		unsigned m_uOffset;
		unsigned m_uSize;
	};

	// Compares row by row, in order. The count assertion returns from this helper before the loop,
	// so a table of the wrong length is not indexed past its end; the calling test itself goes on.
	void ExpectTable(oSGlBindParam const* params, unsigned count, oSExpectedParam const* expected, unsigned expectedCount)
	{
		ASSERT_EQ(count, expectedCount);
		for (unsigned i = 0; i < count; ++i)
		{
			SCOPED_TRACE(expected[i].m_szName);
			EXPECT_EQ(std::string(params[i].m_szName), expected[i].m_szName);
			EXPECT_EQ(params[i].m_eBuffer, expected[i].m_eBuffer);
			EXPECT_EQ(params[i].m_iRequiredFlags, expected[i].m_iFlags);
			EXPECT_EQ(params[i].m_uOffset, expected[i].m_uOffset);
			EXPECT_EQ(params[i].m_uSize, expected[i].m_uSize);
		}
	}

	std::string Text(unsigned code, bool* given = nullptr)
	{
		// The text starts non-empty, which makes it visible that the error is appended and does
		// not replace what was there.
		oCTString<char> text("before:");
		bool const ok = oGlGetErrorText(code, text);
		if (given)
			*given = ok;
		return oTestStr(text);
	}
}

// The main rows leave no gap: 12 + 12 ends at 24, where inBinormal starts, then come 36, 48, 64
// and 72, and inUV2s ends at 72 + 8 = 80. The skinning rows fill 16 + 16 = 32.
TEST(GlVertexBind, TablesInOrder)
{
	// Typed from the vertex layouts: 80-byte main vertex, 32-byte skinning vertex.
	oSExpectedParam const statics[] = {
		{"position", oSGlBindParam::eMain, 0, 0, 12},
		{"normal", oSGlBindParam::eMain, 0, 12, 12},
		{"inUVs", oSGlBindParam::eMain, 0, 64, 8},
		{"inUV2s", oSGlBindParam::eMain, 0, 72, 8},
		{"inTangent", oSGlBindParam::eMain, 1, 36, 12},
		{"inBinormal", oSGlBindParam::eMain, 1, 24, 12},
		{"inColor", oSGlBindParam::eMain, 2, 48, 16},
		{"inSkinWeights", oSGlBindParam::eSkinning, 4, 0, 16},
		{"inSkinIndices", oSGlBindParam::eSkinning, 4, 16, 16},
		{"inBlind0", oSGlBindParam::eExtra, 0, 0, 16},
	};
	unsigned count = 0;
	oSGlBindParam const* params = oSGlBindParam::GetAllStaticParams(count);
	ExpectTable(params, count, statics, 10);
	oSExpectedParam const instanced[] = {
		{"world", oSGlBindParam::eInstance, 0, 0, 0},
		{"instColor", oSGlBindParam::eInstance, 0, 16, 0},
		{"instAnimUv", oSGlBindParam::eInstance, 0, 20, 0},
	};
	params = oSGlBindParam::GetAllInstancedParams(count);
	ExpectTable(params, count, instanced, 3);
	EXPECT_EQ(std::string(c_szUv2BindParamName), "inUV2s");
	EXPECT_EQ(std::string(c_szTangentBindParamName), "inTangent");
}

TEST(GlVertexBind, BufferFlagsFollowMaterialAndSkinning)
{
	oCMaterial material;
	struct
	{
		bool m_bColor;
		bool m_bSkinned;
		// The mask uses the same bits as the flags column of the static table: with colour and
		// skinning it is 1 + 2 + 4 = 7.
		int m_iFlags;
		char const* m_szWhy;
	} const rows[] = {
		{false, false, 1, "tangents always: colour and skinning attributes stay unbound"},
		{true, false, 3, "a vertex-colour material adds the colour buffer"},
		{false, true, 5, "a skinned draw adds the skinning buffer"},
		{true, true, 7, "both"},
	};
	for (auto const& r : rows)
	{
		material.m_bUsesVertexColor = r.m_bColor;
		EXPECT_EQ(oSGlBindParam::ComputeBufferFlags(material, r.m_bSkinned), r.m_iFlags) << r.m_szWhy;
	}
}

TEST(GlVertexBind, ErrorTexts)
{
	// Starts as true, so the false expected next must have been written by the call.
	bool given = true;
	EXPECT_EQ(Text(0, &given), "before:") << "no error appends nothing";
	EXPECT_FALSE(given);
	EXPECT_EQ(Text(1282, &given), "before:GL_INVALID_OPERATION (1282) <no GLU for GL error texts>");
	EXPECT_TRUE(given);
	struct
	{
		unsigned m_uCode;
		char const* m_szName;
	} const rows[] = {
		{1280, "GL_INVALID_ENUM"},
		{1281, "GL_INVALID_VALUE"},
		{1283, "GL_STACK_OVERFLOW"},
		{1284, "GL_STACK_UNDERFLOW"},
		{1285, "GL_OUT_OF_MEMORY"},
		{1286, "GL_INVALID_FRAMEBUFFER_OPERATION"},
		{32817, "GL_TABLE_TOO_LARGE"},
		{100901, "GLU_INVALID_VALUE"},
		{100902, "GLU_OUT_OF_MEMORY"},
		{100903, "GLU_INCOMPATIBLE_GL_VERSION"},
		{1287, "<unknown error value>"}, // next to the known ones, still unknown
	};
	for (auto const& r : rows)
		EXPECT_EQ(Text(r.m_uCode), "before:" + std::string(r.m_szName) + " (" + std::to_string(r.m_uCode) + ") <no GLU for GL error texts>");
}

class GlErrorTest : public GlContextTest
{
};

TEST_F(GlErrorTest, TheLastErrorIsKeptUntilCleared)
{
	oGlClearLastError();
	EXPECT_EQ(oGlGetError(), 0u);
	g_oGl.BindBuffer(GL_ARRAY_BUFFER + 1000, 0); // an enum GL does not know
	EXPECT_EQ(oGlGetError(), unsigned(GL_INVALID_ENUM));
	// Emptying GL's own error queue must not touch the code oGlGetError has recorded.
	DrainGlErrors();
	EXPECT_EQ(oGlGetLastError(), unsigned(GL_INVALID_ENUM));
	oCTString<char> text;
	ASSERT_TRUE(oGlGetLastErrorText(text));
	EXPECT_EQ(oTestStr(text), "GL_INVALID_ENUM (1280) <no GLU for GL error texts>");
	oGlClearLastError();
	EXPECT_EQ(oGlGetLastError(), 0u);
	EXPECT_FALSE(oGlGetLastErrorText(text));
}
