#include "GlEngine/oGlFunctions.h"

#include <gtest/gtest.h>

#include <cstring>

// The table alone: loading from an injected proc-address source.
namespace
{
	int s_iFakeProc = 0;
	char const* s_szMissing = nullptr;

	void* FakeGetProc(char const* name)
	{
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
		s_szMissing = c.m_szMissing;
		oCGlFunctions table;
		EXPECT_EQ(table.Load(&FakeGetProc), c.m_bLoads) << c.m_szWhy;
		EXPECT_EQ(table.IsLoaded(), c.m_bLoads) << c.m_szWhy;
		if (!c.m_bLoads)
		{
			EXPECT_NE(std::strstr(table.GetLoadError(), c.m_szMissing), nullptr) << table.GetLoadError();
			EXPECT_FALSE(table.Has(oCGlFunctions::eEnable)) << "nothing is half loaded";
		}
		else
		{
			EXPECT_STREQ(table.GetLoadError(), "");
			EXPECT_TRUE(table.Has(oCGlFunctions::eEnable));
		}
	}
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
