/*
 * Modules join a global list when constructed and leave it when destroyed, so these tests build
 * them on the stack, compare the list as scopes open and close, and expect no list at all once the
 * last module is gone.
 */
#include <gtest/gtest.h>

#include "EngineModule/oIEngineModule.h"

#include <string>
#include <vector>

namespace
{
	class oCListTestModule : public oIEngineModule
	{
	public:
		explicit oCListTestModule(char const* name) : m_sName(name) {}
		oCTStr<char> GetName() const override { return oCTStr<char>(m_sName.c_str()); }
		void ConfigFileModified() override { ++m_iModified; }
		void OnModuleSignal(oCConfigFile const&) { ++m_iSignalled; }

		std::string m_sName;
		int m_iModified = 0;
		int m_iSignalled = 0;
	};

	std::vector<std::string> oListedModules()
	{
		std::vector<std::string> names;
		// A null list gives an empty vector, so tests that need to know whether the list exists
		// ask GetGlobalList directly.
		if (oIEngineModule::oCList* list = oIEngineModule::GetGlobalList())
			for (oIEngineModule* module = list->GetFirst(); module; module = module->GetNext())
				names.push_back(module->GetName().GetPtr());
		return names;
	}
}

TEST(EngineModuleList, NewestFirstAndGoneWhenDestroyed)
{
	// Holds only while no other module is alive in the test program, a static one included.
	EXPECT_EQ(oIEngineModule::GetGlobalList(), nullptr) << "no module: the list is not built";
	{
		oCListTestModule a("A");
		oCListTestModule b("B");
		EXPECT_EQ(oListedModules(), (std::vector<std::string>{"B", "A"}));
		{
			oCListTestModule c("C");
			EXPECT_EQ(oListedModules(), (std::vector<std::string>{"C", "B", "A"}));
		}
		EXPECT_EQ(oListedModules(), (std::vector<std::string>{"B", "A"}));
	}
	EXPECT_EQ(oIEngineModule::GetGlobalList(), nullptr);
}

TEST(EngineModuleList, PreInitializeSubscribesToTheEngineSignal)
{
	oCListTestModule module("M");
	EXPECT_EQ(module.GetConfigFile(), nullptr);
	oCConfigFile file;
	oCConfigFileSignal engineSignal;
	// One call of the engine signal must reach both this slot and ConfigFileModified, so each
	// counter ends at 1.
	module.GrabModuleConfigSignal().Add(&module, &oCListTestModule::OnModuleSignal);
	module.PreInitialize(file, engineSignal);
	EXPECT_EQ(module.GetConfigFile(), &file);
	engineSignal.Call(file);
	EXPECT_EQ(module.m_iSignalled, 1) << "the module's own signal first";
	EXPECT_EQ(module.m_iModified, 1);
	EXPECT_FALSE(module._HackLoadAfter());
}

TEST(EngineModuleList, MissingDynamicModuleDoesNotLoad)
{
	EXPECT_FALSE(oIEngineModule::LoadDefaultDynamicModule(oCTStrLiteral<char>("NoSuchTarnModule")));
}
