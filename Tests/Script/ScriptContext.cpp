// The script context without an interpreter: what loads, what every call
// answers, and its stored form.

#include "Reflection/oMetaClass.h"
#include "Script/oScriptContext.h"

#include <gtest/gtest.h>

#include "Support/TestFiles.h"
#include "Support/TestHooks.h"
#include "Support/TestSerialization.h"

static ::testing::Environment* const g_pScriptTestEnvironment = ::testing::AddGlobalTestEnvironment(new oCTestHooksEnvironment(3700, 7001));

TEST(ScriptContext, OnlyAnEmptyFileLoads)
{
	oCTestTempDir dir;
	ASSERT_FALSE(dir.Path().empty());
	ASSERT_TRUE(dir.Write("empty.gm", ""));
	ASSERT_TRUE(dir.Write("code.gm", "this.Run();\n"));
	ASSERT_TRUE(dir.MakeFolder("folder.gm"));
	struct oSCase
	{
		char const* m_szFile;
		bool m_bLoads;
		char const* m_szWhy;
	};
	oSCase const cases[] = {
		{"empty.gm", true, "an empty script does nothing, which is what we do"},
		{"missing.gm", false, "a missing file is an error"},
		{"code.gm", false, "a script with code would need an interpreter"},
		{"folder.gm", false, "a folder cannot be read as a script"},
	};
	for (oSCase const& c : cases)
	{
		oCScriptContext context;
		std::string const path = dir.File(c.m_szFile);
		EXPECT_EQ(context.LoadScriptFile(oCTStr<char>(path.c_str()), oCTStr<char>()), c.m_bLoads) << c.m_szWhy;
		EXPECT_FALSE(context.IsLoaded()) << c.m_szWhy;
	}
}

TEST(ScriptContext, EveryCallTakesTheNoScriptPath)
{
	oCScriptContext context;
	context.Initialize();
	EXPECT_FALSE(context.LoadScriptText(oCTStrLiteral<char>("inline"), oCTStrLiteral<char>("")));
	EXPECT_FALSE(context.ExecuteMemberFunction(oCTStrLiteral<char>("OnStart"), true));
	EXPECT_FALSE(context.ExecuteMemberFunction(oCTStrLiteral<char>("OnUpdate"), false));
	context.SetMemberVar(oCTStrLiteral<char>("Speed"), 4);
	EXPECT_EQ(context.GetIntMemberVar(oCTStrLiteral<char>("Speed")), 0);
	oCTVector<oCScriptVar> vars;
	vars.Add().m_sName = oCTStrLiteral<char>("kept");
	context.ListMembers(vars);
	context.ListGlobals(vars);
	EXPECT_EQ(vars.GetLength(), 1u);
	context.Terminate();
	EXPECT_FALSE(context.IsRunning());
}

TEST(ScriptContext, ClassAndStoredForm)
{
	oIMetaClass const& meta = *oCTRegisterClass<oCScriptContext>::MetaClass();
	EXPECT_EQ(meta.GetId(), 5905u);
	EXPECT_EQ(meta.GetVersion(), oCVersion(1, 0));
	for (bool binary : {false, true})
	{
		oCScriptContext from, to;
		ASSERT_TRUE(oTestLoadObject(to, oTestSaveObject(from, binary), binary)) << binary;
	}
}
