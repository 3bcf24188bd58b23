// Global scripts, their delegates and the "Invoke script function" call:
// registrations, labels, a fired signal reaching the script, the script
// methods with the empty engine and with a recording one, and the stored
// forms.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaMember.h"
#include "ScriptGame/oGlobalScriptGo.h"
#include "ScriptTestSupport.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// Town holds the global script "Brain" (Data/Scripts.gm) and "Trigger",
	// whose signal holds one call of Brain's OnOpen.
	struct GlobalScriptGo : ::testing::Test
	{
		// Builds the level but does not add it to a scene, so a test can still install an engine
		// or change the call before Add().
		void SetUp() override
		{
			ASSERT_TRUE(m_oRoot.m_bOpened);
			// The trace is static and so shared by all tests; lines left from an earlier one would
			// spoil the exact comparisons.
			oCSceneTrace::Clear();
			m_pBrain = oNew<oCGlobalScriptGo>();
			m_pBrain->SetGoName(oCTStrLiteral<char>("Brain"));
			m_pBrain->GrabScript().m_rScript = oCResourceRef(oCTStrLiteral<char>("Data"), oCTStrLiteral<char>("Scripts.gm"));
			m_oLevel.AddGameObject(*m_pBrain);
			m_pTrigger = oNew<oCScriptTestTriggerGo>();
			m_pTrigger->SetGoName(oCTStrLiteral<char>("Trigger"));
			m_oLevel.AddGameObject(*m_pTrigger);
			m_pCall = oNew<oCGlobalScriptCall>();
			// The target is given as text, so it can be named before the level is in any scene.
			m_pCall->m_oDelegate.m_pGo.SetTargetName(oCTStrLiteral<char>("scene:Brain"));
			m_pCall->m_oDelegate.m_sFunction = oCTStrLiteral<char>("OnOpen");
			m_pTrigger->m_oSignal.AddCall(*m_pCall, true);
		}
		// The runner goes first, because its scripts end with it and still need the engine. Plain
		// member destruction would take them the other way round, as m_oEngine is declared after
		// m_pRun. The trace is cleared last, to drop the lines written by the shutdown itself.
		void TearDown() override
		{
			m_pRun.reset();
			m_oEngine.reset();
			oCSceneTrace::Clear();
		}
		// Scripts are loaded when the level is added, so a test that wants the recording engine
		// has to emplace m_oEngine before this call.
		void Add()
		{
			m_pRun = std::make_unique<oCSceneRunner>();
			m_pRun->AddLevel(m_oLevel);
		}

		oCScriptTestRoot m_oRoot;
		oCGameLevel m_oLevel;
		std::unique_ptr<oCSceneRunner> m_pRun;
		std::optional<oCRecordingScriptEngine> m_oEngine; // outlives the runner
		oCGlobalScriptGo* m_pBrain = nullptr;
		oCScriptTestTriggerGo* m_pTrigger = nullptr;
		oCGlobalScriptCall* m_pCall = nullptr;
	};

	std::string oGlobalShortName(oISerializable const& object)
	{
		oCTString<char> text;
		object.BuildShortName(text);
		return oScriptTestStr(text);
	}
} // namespace

TEST(GlobalScriptGoClass, Registrations)
{
	// A row holds the class name, its id, the expected base (null for the delegate) and the major
	// and minor version, among others.
	oSTestClassRegistration const rows[] = {
		{"oCGlobalScriptGo", 38854940, "oIImmaterialGo", 1, 0, false},
		{"oCGlobalScriptDelegate", 8338, nullptr, 1, 0, false},
		{"oCGlobalScriptCall", 8237, "oIGameCall", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	oIMetaClass const* meta = oCTRegisterClass<oCGlobalScriptGo>::MetaClass();
	EXPECT_EQ(oScriptTestStr(meta->GetLabel()), "Global script");
	EXPECT_TRUE(meta->HasFlags(4));
	unsigned const methods[] = {oCGlobalScriptGo::c_uEnableScriptId, oCGlobalScriptGo::c_uIsScriptEnabledId,
		oCGlobalScriptGo::c_uSetIntScriptValueId, oCGlobalScriptGo::c_uGetIntScriptValueId};
	for (unsigned id : methods)
		EXPECT_NE(meta->FindMethod(id, false), nullptr) << id;
	EXPECT_EQ(oScriptTestStr(oCTRegisterClass<oCGlobalScriptCall>::MetaClass()->GetLabel()), "Invoke script function");
	// The delegate's pointer type, under its full id.
	oCMetaTypeFullId id(17615506, false);
	// The full id has two parts, the pointer template's id and then the id of the class pointed
	// to, the same 38854940 as in the first row. The lookup must give the very object that the C++
	// type leads to.
	id.Append(38854940, false);
	oIMetaClass const* pointer = oCMetaClassLister::GrabInstance()->TryFindMetaClassByFullId(id);
	ASSERT_NE(pointer, nullptr);
	EXPECT_EQ(pointer, oSTMetaTypeOf<oCTGoPtrImpl<oCGlobalScriptGo>>::Get());
}

TEST(GlobalScriptGoClass, Labels)
{
	struct oSCase
	{
		char const* m_szTarget;
		char const* m_szFunction;
		char const* m_szLabel;
	};
	oSCase const cases[] = {
		{"scene:Brain", "OnOpen", "scene:Brain->OnOpen"},
		{"", "", "->"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szLabel);
		oCGlobalScriptCall call;
		call.m_oDelegate.m_pGo.SetTargetName(oCTStr<char>(c.m_szTarget));
		call.m_oDelegate.m_sFunction = oCTStr<char>(c.m_szFunction);
		oCTString<char> label;
		call.m_oDelegate.BuildLabel(label);
		EXPECT_EQ(oScriptTestStr(label), c.m_szLabel);
		EXPECT_EQ(oGlobalShortName(call), c.m_szLabel) << "the label is never empty";
	}
	oCGlobalScriptGo unnamed;
	unnamed.SetGoName(oCTStrLiteral<char>("Brain"));
	// Without a script the object still has some short name. Once a script is set, the script's
	// file name takes over, without its folder "Data" and although the object is named "Brain".
	std::string const usual = oGlobalShortName(unnamed);
	EXPECT_FALSE(usual.empty());
	unnamed.GrabScript().m_rScript = oCResourceRef(oCTStrLiteral<char>("Data"), oCTStrLiteral<char>("Scripts.gm"));
	EXPECT_EQ(oGlobalShortName(unnamed), "Scripts.gm");
}

// The fired call reaches Brain's script through the delegate (flag false).
TEST_F(GlobalScriptGo, AFiredCallReachesTheScript)
{
	m_oEngine.emplace();
	Add();
	m_pRun->Start();
	EXPECT_EQ(oCSceneTrace::Text("script call"), "script call GameStart 0\n");
	oCSceneTrace::Clear();
	// Fire only queues the call; the script sees it during the next step, after its own
	// GameUpdate.
	m_pTrigger->Fire();
	m_pRun->Step(0.25f);
	EXPECT_EQ(oCSceneTrace::Text("script call"), "script call GameUpdate 0\nscript call OnOpen 0\n") << "the scripts' step runs before the delayed calls";
	EXPECT_TRUE(m_pCall->m_oDelegate.CanInvoke());
	// From here on the script answers false to OnOpen. TryInvoke still gives true, since it tells
	// whether a call could be made, while Invoke passes on the answer.
	m_oEngine->m_oAnswers["OnOpen"] = false;
	EXPECT_TRUE(m_pCall->m_oDelegate.TryInvoke()) << "a fired call reports nothing";
	EXPECT_FALSE(m_pCall->m_oDelegate.Invoke()) << "Invoke gives the script's answer";
	m_oEngine->m_oAnswers["OnOpen"] = true;
	EXPECT_TRUE(m_pCall->m_oDelegate.Invoke());
}

// Unbound or without a function: nothing is called.
TEST_F(GlobalScriptGo, ADelegateThatCannotInvokeCallsNothing)
{
	m_oEngine.emplace();
	// No object in the level has this name. It is set before Add(), so the delegate never had a
	// valid target.
	m_pCall->m_oDelegate.m_pGo.SetTargetName(oCTStrLiteral<char>("scene:Nobody"));
	Add();
	oCSceneTrace::Clear();
	EXPECT_FALSE(m_pCall->m_oDelegate.TryInvoke());
	EXPECT_FALSE(m_pCall->m_oDelegate.Invoke());
	// This one has neither a target nor a function name.
	oCGlobalScriptDelegate unnamed;
	EXPECT_FALSE(unnamed.TryInvoke());
	EXPECT_EQ(oCSceneTrace::Text("script call"), "");
}

// The script methods: the empty engine answers 0; a recording one takes
// the values; disabling calls Terminate and clears the running flag.
TEST_F(GlobalScriptGo, ScriptMethods)
{
	Add();
	// Enabled does not mean loaded: no engine is installed yet, and the script still counts as
	// enabled.
	EXPECT_TRUE(m_pBrain->Sc_IsScriptEnabled());
	m_pBrain->Sc_SetIntScriptValue("doors", 3);
	EXPECT_EQ(m_pBrain->Sc_GetIntScriptValue("doors"), 0) << "the empty engine";
	// A null name is accepted and reads as 0.
	EXPECT_EQ(m_pBrain->Sc_GetIntScriptValue(nullptr), 0);
	// Ends the first run before the engine is installed, so the second Add() registers the objects
	// afresh and loads the script through it.
	m_pRun.reset();

	m_oEngine.emplace();
	// The variable starts at 0, so the 3 read back can only come from the set call.
	m_oEngine->m_aVariables.push_back(oCScriptVar::MakeInt(oCTStrLiteral<char>("doors"), 0));
	oCSceneTrace::Clear();
	Add();
	m_pBrain->Sc_SetIntScriptValue("doors", 3);
	EXPECT_EQ(m_pBrain->Sc_GetIntScriptValue("doors"), 3);
	oCSceneTrace::Clear();
	m_pBrain->Sc_EnableScript(false);
	// Terminate is called while the script still exists; only then is it dropped.
	EXPECT_EQ(oCSceneTrace::Text("script "), "script call Terminate 0\nscript gone\n");
	EXPECT_FALSE(m_pBrain->Sc_IsScriptEnabled());
	m_pBrain->Sc_EnableScript(true);
	EXPECT_TRUE(m_pBrain->Sc_IsScriptEnabled());
}

// The object, its component and the call go through both formats and back.
TEST(GlobalScriptGoStored, RoundTrip)
{
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCGlobalScriptGo from;
		from.SetGoName(oCTStrLiteral<char>("Brain"));
		from.GrabScript().m_rScript = oCResourceRef(oCTStrLiteral<char>("Data"), oCTStrLiteral<char>("Scripts.gm"));
		// False is not the default, so finding it in the loaded object proves that the field was
		// read.
		from.GrabScript().m_bInitiallyEnabled = false;
		std::string const saved = oTestSaveObject(from, binary);
		oCGlobalScriptGo to;
		ASSERT_TRUE(oTestLoadObject(to, saved, binary));
		EXPECT_EQ(oScriptTestStr(to.GetGoName()), "Brain");
		EXPECT_FALSE(to.GetScript().m_bInitiallyEnabled);
		// Saving the loaded object again must give identical bytes, which also covers the fields
		// not compared one by one.
		EXPECT_EQ(oTestSaveObject(to, binary), saved);

		oCGlobalScriptCall call;
		call.m_oDelegate.m_pGo.SetTargetName(oCTStrLiteral<char>("scene:Brain"));
		call.m_oDelegate.m_sFunction = oCTStrLiteral<char>("OnOpen");
		std::string const callSaved = oTestSaveObject(call, binary);
		oCGlobalScriptCall callTo;
		ASSERT_TRUE(oTestLoadObject(callTo, callSaved, binary));
		EXPECT_EQ(oGlobalShortName(callTo), "scene:Brain->OnOpen");
		// With its last 8 bytes cut off, the record must be refused and not loaded in part as a
		// success.
		EXPECT_FALSE(oTestLoadObject(callTo, callSaved.substr(0, callSaved.size() - 8), binary));
	}
}
