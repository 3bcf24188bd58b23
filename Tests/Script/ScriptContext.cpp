// The script context without an interpreter: what loads, what every call
// answers, and its stored form.

#include "Reflection/oMetaClass.h"
#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaTypes.h"
#include "Resource/oArchive.h"
#include "Script/oScriptContext.h"

#include <gtest/gtest.h>

#include "Support/TestFiles.h"
#include "Support/TestHooks.h"
#include "Support/TestSerialization.h"
#include "Kernel/Runtime/oStartupOrder.h"

// Registered while statics are initialized, so the hooks are known before any test runs. gtest
// deletes the environment.
static ::testing::Environment* const g_pScriptTestEnvironment = ::testing::AddGlobalTestEnvironment(new oCTestHooksEnvironment(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst));

namespace
{
	// Makes a folder the resource root for the test's life.
	struct oCScriptRoot
	{
		// The initializer list saves the old root before the body overwrites it; the destructor
		// puts it back, also when a failed ASSERT leaves the test early.
		oCScriptRoot(std::string const& folder) : m_sPrevious(g_sArchiveManagerResourceRootDirectory)
		{
			g_sArchiveManagerResourceRootDirectory = oCTString<char>(folder.c_str());
		}
		~oCScriptRoot() { g_sArchiveManagerResourceRootDirectory = m_sPrevious; }
		oCTString<char> m_sPrevious;
	};

	// An engine whose scripts hold one int variable "speed" and log calls.
	struct oCForwardTestEngine : oIScriptEngine
	{
		// Each script writes to its engine's log through a reference, so the engine has to outlive
		// every script it has made. The test declares the engine outside the context's block for
		// this reason.
		struct oCScript : oIScript
		{
			explicit oCScript(std::string& log) : m_rLog(log) {}
			// Leaves a mark in the log, which shows that the context really destroyed its script
			// and at what point among the calls.
			~oCScript() override { m_rLog += "gone;"; }
			void SetMemberVar(oCTStr<char> const& name, oISerializable&) override { m_rLog += "object " + oStr(name) + ";"; }
			void SetMemberVar(oCTStr<char> const& name, oCTypedPtr const&) override { m_rLog += "pointer " + oStr(name) + ";"; }
			void SetMemberVar(oCTStr<char> const& name, float) override { m_rLog += "float " + oStr(name) + ";"; }
			void SetMemberVar(oCTStr<char> const& name, oCTStr<char> const&) override { m_rLog += "string " + oStr(name) + ";"; }
			// The one setter that keeps its value, under whatever name it is given; ListMembers
			// and GetIntMemberVar both read it back from m_iSpeed. The other overloads only log,
			// so setting "rate" to 0.5f leaves the stored 4 alone.
			void SetMemberVar(oCTStr<char> const& name, int value) override
			{
				m_rLog += "int " + oStr(name) + ";";
				m_iSpeed = value;
			}
			void ListMembers(oCTVector<oCScriptVar>& out) const override { out.AddCopy(oCScriptVar::MakeInt(oCTStrLiteral<char>("speed"), m_iSpeed)); }
			int GetIntMemberVar(oCTStr<char> const&) const override { return m_iSpeed; }
			bool ExecuteMemberFunction(oCTStr<char> const& name, bool flag) override
			{
				m_rLog += "call " + oStr(name) + (flag ? " 1;" : " 0;");
				return true;
			}
			static std::string oStr(oCTStr<char> const& s) { return std::string(s.GetPtr(), s.GetLength()); }
			std::string& m_rLog;
			int m_iSpeed = 0;
		};
		// Answers any path with a new script and never opens the file, so a test can load
		// "Scripts/Door.gm" without writing it. The engine keeps no pointer to the script. The
		// option ends the log entry: true gives "load Scripts/Door.gm 1;".
		oIScript* LoadScriptFile(oCTStr<char> const& path, oCTStr<char> const&, bool option) override
		{
			m_sLog += "load " + oCScript::oStr(path) + (option ? " 1;" : " 0;");
			return oNew<oCScript>(m_sLog);
		}
		std::string m_sLog;
	};
} // namespace

TEST(ScriptContext, OnlyAnEmptyFileLoads)
{
	oCTestTempDir dir;
	ASSERT_FALSE(dir.Path().empty());
	oCScriptRoot root(dir.Path());
	ASSERT_TRUE(dir.Write("empty.gm", ""));
	ASSERT_TRUE(dir.Write("code.gm", "this.Run();\n"));
	// A folder with a script's name: the path exists, but there is no file content to read.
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
		EXPECT_EQ(context.LoadScriptFile(oCTStr<char>(c.m_szFile), oCTStr<char>()), c.m_bLoads) << c.m_szWhy;
		// Holds for the empty file too: without an engine its load reports success, yet no script
		// comes out of it.
		EXPECT_FALSE(context.IsLoaded()) << c.m_szWhy;
	}
}

// Script paths are read from the resource root and never leave it: the
// empty scripts planted outside it, or named through "..", are refused with
// a report that names the path.
TEST(ScriptContext, PathsStayInsideTheResourceRoot)
{
	oCTestTempDir dir;
	ASSERT_FALSE(dir.Path().empty());
	ASSERT_TRUE(dir.MakeFolder("root") && dir.MakeFolder("root/sub"));
	// x.gm is empty and exists, so by the rule of the test above it would load if its path were
	// let through. Its refusal therefore comes from the path check and not from a missing file.
	ASSERT_TRUE(dir.Write("root/a.gm", "") && dir.Write("root/sub/b.gm", "") && dir.Write("x.gm", ""));
	oCScriptRoot root(dir.File("root/"));
	std::string const outside = dir.File("x.gm");
	struct oSCase
	{
		std::string m_sPath;
		bool m_bLoads;
		char const* m_szWhy;
	};
	oSCase const cases[] = {
		{"a.gm", true, "a script at the root"},
		{"sub/b.gm", true, "a script in a folder of the root"},
		{"../x.gm", false, "the folder above the root"},
		{outside, false, "an absolute path, to a script that exists"},
		{"/etc/passwd", false, "an absolute path"},
		{"sub/../../x.gm", false, "back out of a folder of the root, then above it"},
		{"sub\\..\\..\\x.gm", false, "the same with back-slashes"},
		{"", false, "no path"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCScriptContext context;
		testing::internal::CaptureStderr();
		EXPECT_EQ(context.LoadScriptFile(oCTStr<char>(c.m_sPath.c_str()), oCTStr<char>()), c.m_bLoads) << c.m_sPath;
		// Fetched in every case, loaded or not: gtest allows one stderr capture at a time, and the
		// next turn of the loop starts another.
		std::string const errors = testing::internal::GetCapturedStderr();
		// The report quotes the path just as it was given, back-slashes included; for the empty
		// path it begins with two quotes and nothing between them.
		if (c.m_bLoads)
			EXPECT_EQ(errors, "");
		else
			EXPECT_NE(errors.find("'" + c.m_sPath + "' is not a path inside the resource root"), std::string::npos) << errors;
	}
}

TEST(ScriptContext, EveryCallTakesTheNoScriptPath)
{
	oCScriptContext context;
	context.Initialize();
	EXPECT_FALSE(context.LoadScriptText(oCTStrLiteral<char>("inline"), oCTStrLiteral<char>("")));
	EXPECT_FALSE(context.ExecuteMemberFunction(oCTStrLiteral<char>("OnStart"), true));
	EXPECT_FALSE(context.ExecuteMemberFunction(oCTStrLiteral<char>("OnUpdate"), false));
	// Without a script the value has nowhere to go: 4 is set, and the next line reads 0.
	context.SetMemberVar(oCTStrLiteral<char>("Speed"), 4);
	EXPECT_EQ(context.GetIntMemberVar(oCTStrLiteral<char>("Speed")), 0);
	oCTVector<oCScriptVar> vars;
	// One entry put in beforehand. A length of 1 after both list calls shows that they neither add
	// to the caller's vector nor clear it.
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
	// Id and version are part of the stored form: the class tables typed by hand in the script
	// component's tests carry the entry oCScriptContext[5905](1.0). A change here would no longer
	// match such files.
	EXPECT_EQ(meta.GetId(), 5905u);
	EXPECT_EQ(meta.GetVersion(), oCVersion(1, 0));
	for (bool binary : {false, true})
	{
		oCScriptContext from, to;
		ASSERT_TRUE(oTestLoadObject(to, oTestSaveObject(from, binary), binary)) << binary;
	}
}

// With an engine installed, a context loads, forwards every call to its
// script and drops it when it terminates; the path check still comes first.
TEST(ScriptContext, AnInstalledEngineTakesTheCalls)
{
	oCForwardTestEngine engine;
	// The engine is installed by address, so it is taken out again below before the local object
	// ends.
	oSetScriptEngine(&engine);
	{
		oCScriptContext context;
		context.SetOption(true);
		// The refusal is reported on stderr. It is captured here only to keep it out of the test
		// output; the path test checks its text.
		testing::internal::CaptureStderr();
		EXPECT_FALSE(context.LoadScriptFile(oCTStrLiteral<char>("../x.gm"), oCTStr<char>()));
		testing::internal::GetCapturedStderr();
		EXPECT_EQ(engine.m_sLog, "") << "a path outside the root never reaches the engine";
		ASSERT_TRUE(context.LoadScriptFile(oCTStrLiteral<char>("Scripts/Door.gm"), oCTStr<char>()));
		EXPECT_TRUE(context.IsLoaded());
		EXPECT_FALSE(context.IsBlocked());
		// The argument's type picks the overload: 4 goes to the int setter and 0.5f to the float
		// one, which the log at the end tells apart.
		context.SetMemberVar(oCTStrLiteral<char>("speed"), 4);
		context.SetMemberVar(oCTStrLiteral<char>("rate"), 0.5f);
		EXPECT_EQ(context.GetIntMemberVar(oCTStrLiteral<char>("speed")), 4);
		EXPECT_TRUE(context.ExecuteMemberFunction(oCTStrLiteral<char>("OnStart"), true));
		oCTVector<oCScriptVar> vars;
		context.ListMembers(vars);
		ASSERT_EQ(vars.GetLength(), 1u);
		// A variable answers only for its own kind: this int one gives a pointer from GetInt and
		// null from GetFloat.
		ASSERT_NE(vars[0].GetInt(), nullptr);
		EXPECT_EQ(*vars[0].GetInt(), 4);
		EXPECT_EQ(vars[0].GetType(), oSTMetaTypeOf<int>::Get());
		EXPECT_EQ(vars[0].GetFloat(), nullptr);
		context.Terminate();
		EXPECT_FALSE(context.IsLoaded());
		// After Terminate the call fails in the context itself; "OnStop" does not turn up in the
		// log.
		EXPECT_FALSE(context.ExecuteMemberFunction(oCTStrLiteral<char>("OnStop"), false));
	}
	oSetScriptEngine(nullptr);
	// Compared once the context is gone, so the whole life is in it. The refused path, the reads
	// and the late "OnStop" leave no entry, and "gone;" appears once.
	EXPECT_EQ(engine.m_sLog, "load Scripts/Door.gm 1;int speed;float rate;call OnStart 1;gone;");
}
