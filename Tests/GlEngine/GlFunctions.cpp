/*
 * Tests the GL entry-point table without a GL context: Load is handed a lookup function from here,
 * and what the table then reports is checked. One lookup refuses a single chosen name and answers
 * the others with a non-null pointer that is not code, so a table loaded from it may be queried
 * but not called. The other gives real, empty functions for four draw names, which lets the last
 * test issue draws and read the running vertex total.
 */
#include "GlEngine/oGlFunctions.h"
#include "GlEngine/oGlStates.h"

#include <gtest/gtest.h>

#include <cstring>

// The table alone: loading from an injected proc-address source.
namespace
{
	// Only its address is used: non-null, so a lookup counts as found, but it points at an int and
	// must not be called.
	int s_iFakeProc = 0;
	// The one name FakeGetProc refuses; null refuses none. It sits outside the function because
	// the lookup receives nothing but the name.
	char const* s_szMissing = nullptr;

	void* FakeGetProc(char const* name)
	{
		// The null check comes first because strcmp on a null pointer is undefined.
		return s_szMissing != nullptr && std::strcmp(name, s_szMissing) == 0 ? nullptr : &s_iFakeProc;
	}
}

TEST(GlFunctions, LoadNamesAMissingRequiredEntryPointAndKeepsTheTable)
{
	struct
	{
		char const* m_szMissing;
		bool m_bLoads;
		char const* m_szWhy;
	} const cases[] = {
		{"glBindVertexArray", false, "required: the load fails"},
		{"glGetStringi", false, "the extension list is required on a core context"},
		{"glBlendFunci", true, "optional: loads, and the table says it is missing"},
		{"glDebugMessageCallback", true, "debug output is optional"},
		{nullptr, true, "everything there"},
	};
	for (auto const& c : cases)
	{
		// Set before Load, which asks for the names.
		s_szMissing = c.m_szMissing;
		oCGlFunctions table;
		EXPECT_EQ(table.Load(&FakeGetProc), c.m_bLoads) << c.m_szWhy;
		EXPECT_EQ(table.IsLoaded(), c.m_bLoads) << c.m_szWhy;
		if (!c.m_bLoads)
		{
			// Reached only by the failing rows, which both carry a name; strstr must not be given
			// null.
			EXPECT_NE(std::strstr(table.GetLoadError(), c.m_szMissing), nullptr) << table.GetLoadError();
			// The source did supply glEnable here, so this shows that one missing required name
			// empties the whole table.
			EXPECT_FALSE(table.Has(oCGlFunctions::eEnable)) << "nothing is half loaded";
		}
		else
		{
			EXPECT_STREQ(table.GetLoadError(), "");
			EXPECT_TRUE(table.Has(oCGlFunctions::eEnable));
		}
	}
	// The last row leaves this null already; the reset keeps it so if the rows are reordered.
	s_szMissing = nullptr;
	oCGlFunctions table;
	EXPECT_FALSE(table.Load(nullptr)) << "no source at all";
}

TEST(GlFunctions, KindsComeFromTheNames)
{
	struct
	{
		oCGlFunctions::EIndex m_eIndex;
		oCGlFunctions::EKind m_eKind;
		char const* m_szWhy;
	} const cases[] = {
		{oCGlFunctions::eGetIntegerv, oCGlFunctions::eKindQuery, "glGet* reads state back"},
		{oCGlFunctions::eGetError, oCGlFunctions::eKindQuery, "so does the error read"},
		{oCGlFunctions::eIsEnabled, oCGlFunctions::eKindQuery, "glIs*"},
		{oCGlFunctions::eCheckFramebufferStatus, oCGlFunctions::eKindQuery, "a status check waits like a read"},
		{oCGlFunctions::eGenBuffers, oCGlFunctions::eKindCreate, "glGen* makes objects"},
		{oCGlFunctions::eCreateProgram, oCGlFunctions::eKindCreate, "glCreate*"},
		{oCGlFunctions::eEnable, oCGlFunctions::eKindOther, "a state change"},
	};
	for (auto const& c : cases) EXPECT_EQ(oCGlFunctions::GetKind(c.m_eIndex), c.m_eKind) << c.m_szWhy;
	EXPECT_STREQ(oCGlFunctions::GetName(oCGlFunctions::eDrawElementsInstanced), "glDrawElementsInstanced");
	EXPECT_TRUE(oCGlFunctions::IsOptional(oCGlFunctions::eProgramBinary));
}

namespace
{
	// GLAPIENTRY has to match the convention the table calls with; on 32-bit Windows a mismatch
	// would unbalance the stack.
	void GLAPIENTRY FakeDrawArrays(GLenum, GLint, GLsizei) {}
	void GLAPIENTRY FakeDrawElements(GLenum, GLsizei, GLenum, void const*) {}
	void GLAPIENTRY FakeDrawArraysInstanced(GLenum, GLint, GLsizei, GLsizei) {}
	void GLAPIENTRY FakeDrawElementsInstanced(GLenum, GLsizei, GLenum, void const*, GLsizei) {}

	// Draw entries that do nothing, the rest never called.
	void* FakeDrawProc(char const* name)
	{
		struct
		{
			char const* m_szName;
			void* m_pProc;
		} const draws[] = {
			{"glDrawArrays", reinterpret_cast<void*>(&FakeDrawArrays)},
			{"glDrawElements", reinterpret_cast<void*>(&FakeDrawElements)},
			{"glDrawArraysInstanced", reinterpret_cast<void*>(&FakeDrawArraysInstanced)},
			{"glDrawElementsInstanced", reinterpret_cast<void*>(&FakeDrawElementsInstanced)},
		};
		for (auto const& draw : draws)
			if (std::strcmp(name, draw.m_szName) == 0)
				return draw.m_pProc;
		// The remaining names need a non-null answer or the required ones would fail the load.
		return &s_iFakeProc;
	}
}

// What the driver's vertex stage is given: a frame's figure for a bench.
TEST(GlFunctions, DrawsCountTheVerticesTheyName)
{
	oCGlFunctions table;
	ASSERT_TRUE(table.Load(&FakeDrawProc));
	EXPECT_EQ(table.GetDrawnVertexCount(), 0u);
	// No state record: a draw sends no held-back state to the real table.
	oCGlStates* const states = g_pCurrentGlStates;
	g_pCurrentGlStates = nullptr;
	struct
	{
		void (*m_pDraw)(oCGlFunctions&);
		uint64_t m_uAdded;
		char const* m_szWhy;
	} const cases[] = {
		{[](oCGlFunctions& t) { t.DrawArrays(GL_TRIANGLES, 6, 9); }, 9, "the vertices drawn, not the first"},
		{[](oCGlFunctions& t) { t.DrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, nullptr); }, 36, "an indexed draw: its indices"},
		{[](oCGlFunctions& t) { t.DrawArrays(GL_POINTS, 0, 5000); }, 5000, "points, one vertex each"},
		{[](oCGlFunctions& t) { t.DrawElementsInstanced(GL_TRIANGLES, 12, GL_UNSIGNED_INT, nullptr, 40); }, 12, "one instance's"},
		{[](oCGlFunctions& t) { t.DrawArraysInstanced(GL_TRIANGLES, 0, 3, 2); }, 3, "one instance's"},
		{[](oCGlFunctions& t) { t.DrawArrays(GL_TRIANGLES, 0, -4); }, 0, "a negative count (a GL error) adds nothing"},
	};
	// The counter runs on across the rows: 9, 45, 5045, 5057, 5060, and 5060 again after the
	// negative count.
	uint64_t total = 0;
	for (auto const& c : cases)
	{
		c.m_pDraw(table);
		total += c.m_uAdded;
		EXPECT_EQ(table.GetDrawnVertexCount(), total) << c.m_szWhy;
	}
	// Put back for later tests. The checks since the swap are EXPECTs, so none of them can return
	// early and leave the global null.
	g_pCurrentGlStates = states;
	table.ResetCounts();
	EXPECT_EQ(table.GetDrawnVertexCount(), 0u) << "reset with the call counts";
	// Three rows called DrawArrays, so the zero comes from the reset.
	EXPECT_EQ(table.GetCount(oCGlFunctions::eDrawArrays), 0u);
}
