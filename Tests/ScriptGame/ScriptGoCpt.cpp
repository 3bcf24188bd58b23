// The script component driven through a recording script engine: its life
// cycle and the calls each step makes, the parameter list brought in line
// with the script's variables, the push of set parameters, the empty
// engine's inert component, and the stored forms (current, version 1.0, the
// former class name, damaged records).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Objects/oScriptParameter.h"
#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaMember.h"
#include "ScriptGame/oScriptGoCpt.h"
#include "ScriptTestSupport.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// Town holds "Door" (with a script component) and "Knob"; the folder is
	// the resource root, the trace cleared.
	struct ScriptGoCpt : ::testing::Test
	{
		// Everything is prepared outside a scene: registration, and with it the loading of the
		// script, waits for Add(). Tests can therefore still change the component, its parameters
		// or the engine.
		void SetUp() override
		{
			ASSERT_TRUE(m_oRoot.m_bOpened);
			oCSceneTrace::Clear();
			m_pDoor = oNew<oCScriptTestTriggerGo>();
			m_pDoor->SetGoName(oCTStrLiteral<char>("Door"));
			m_oLevel.AddGameObject(*m_pDoor);
			oCScriptTestTriggerGo* knob = oNew<oCScriptTestTriggerGo>();
			// Knob is there to be found: pointer parameters name it as "level:Knob".
			knob->SetGoName(oCTStrLiteral<char>("Knob"));
			m_oLevel.AddGameObject(*knob);
			m_pScript = oNew<oCScriptGoCpt>();
			m_pScript->m_rScript = oCResourceRef(oCTStrLiteral<char>("Data"), oCTStrLiteral<char>("Door.gm"));
			m_pDoor->_AddOwnedComponent(*m_pScript, oCTStr<char>());
		}
		// Ending the runner unregisters the component, whose script still writes its last lines
		// through the engine; the engine may go only after that. The final Clear removes those
		// lines, so the next test starts with an empty trace.
		void TearDown() override
		{
			m_pRun.reset();
			m_oEngine.reset();
			oCSceneTrace::Clear();
		}
		// Outlives the runner: scripts end with their objects.
		oCRecordingScriptEngine& InstallEngine()
		{
			// To be called before Add(), because the component asks the engine for its script at
			// registration. Constructing the engine is enough to put it in use; no further install
			// call is made.
			m_oEngine.emplace();
			return *m_oEngine;
		}
		// Starts a new scene run with the level in it but does not start the scene, so the state
		// between registration and GameStart can be looked at.
		void Add()
		{
			m_pRun = std::make_unique<oCSceneRunner>();
			m_pRun->AddLevel(m_oLevel);
		}
		// The prefix takes in every script line: loads, variables set, calls and the script's end.
		// Tests that care about calls alone ask for "script call" instead.
		std::string Trace() const { return oCSceneTrace::Text("script "); }

		oCScriptTestRoot m_oRoot;
		oCGameLevel m_oLevel; // outlives the runner, which removes it
		std::unique_ptr<oCSceneRunner> m_pRun;
		// Declared after the runner, so it would be destroyed first if TearDown did not reset the
		// two in the needed order.
		std::optional<oCRecordingScriptEngine> m_oEngine;
		oCScriptTestTriggerGo* m_pDoor = nullptr;
		oCScriptGoCpt* m_pScript = nullptr;
	};

	// Makes a parameter from its class id. Int and float kinds take their content from value,
	// string and pointer kinds from text; the argument that does not fit the kind is ignored. The
	// id must be registered and one of the four kinds, because the lookup's result is used
	// unchecked and any id other than the first three is cast to the pointer kind. The new object
	// goes to the caller, who passes it to AddParam.
	oIScriptParameter* oNewParam(unsigned classId, char const* name, bool set, double value = 0, char const* text = "")
	{
		oIScriptParameter* parameter = static_cast<oIScriptParameter*>(oCMetaClassLister::GrabInstance()->TryFindMetaClass(classId)->CreateObject());
		parameter->SetName(oCTStr<char>(name));
		parameter->m_bOverride = set;
		if (classId == oCScriptParameterInt::c_uClassId)
			static_cast<oCScriptParameterInt*>(parameter)->m_iValue = int(value);
		else if (classId == oCScriptParameterFloat::c_uClassId)
			static_cast<oCScriptParameterFloat*>(parameter)->m_fValue = float(value);
		else if (classId == oCScriptParameterString::c_uClassId)
			static_cast<oCScriptParameterString*>(parameter)->m_sValue = oCTStr<char>(text);
		else
			static_cast<oCScriptParameterGoPtr*>(parameter)->m_pValue.SetTargetName(oCTStr<char>(text));
		return parameter;
	}

	// "<kind> <name> <value> [set]" per parameter, joined by " | ".
	std::string oParamsText(oCScriptGoCpt const& script)
	{
		// The order of the list is kept, so comparing the text also checks the positions. Example:
		// an int speed of 3 that is set and an unset pointer give "int speed 3 set | goptr door
		// 'scene:Door01'".
		std::string text;
		for (oIScriptParameter const* p : script.GetParams())
		{
			std::string line = oScriptTestStr(p->GetName());
			switch (p->GetClassId())
			{
			case oCScriptParameterInt::c_uClassId: line = "int " + line + " " + std::to_string(static_cast<oCScriptParameterInt const*>(p)->m_iValue); break;
			case oCScriptParameterFloat::c_uClassId:
			{
				char value[32];
				// %g prints 0.5 as "0.5", where std::to_string would give "0.500000".
				snprintf(value, sizeof(value), "%g", static_cast<oCScriptParameterFloat const*>(p)->m_fValue);
				line = "float " + line + " " + value;
				break;
			}
			case oCScriptParameterString::c_uClassId:
				line = "string " + line + " '" + oScriptTestStr(static_cast<oCScriptParameterString const*>(p)->m_sValue) + "'";
				break;
			// Whatever is not one of the three kinds above is taken for a pointer parameter and
			// shown by its target name, not by the object found.
			default: line = "goptr " + line + " '" + oScriptTestStr(static_cast<oCScriptParameterGoPtr const*>(p)->m_pValue.GetTargetName()) + "'";
			}
			text += (text.empty() ? "" : " | ") + line + (p->m_bOverride ? " set" : "");
		}
		return text;
	}
} // namespace

TEST(ScriptGoCptClass, Registration)
{
	// The last numbers are the version, 1.3, which is also the newest one used in the files typed
	// by hand further down.
	oExpectClassRegistration({"oCScriptGoCpt", 22016539, "oCGoComponent", 1, 3, false});
	oIMetaClass const* meta = oCTRegisterClass<oCScriptGoCpt>::MetaClass();
	EXPECT_EQ(oScriptTestStr(meta->GetLabel()), "Script component");
	EXPECT_TRUE(meta->HasFlags(4));
	oIMetaMethod const* execute = meta->FindMethod(oCScriptGoCpt::c_uExecuteMethodId, false);
	ASSERT_NE(execute, nullptr);
	EXPECT_EQ(execute->GetArgumentsCount(), 1u);
	EXPECT_NE(meta->FindAttribute(oCScriptGoCpt::c_uInitiallyEnabledAttributeId, false), nullptr);
}

// Registration loads the script and publishes the four names; the start
// pushes the pending set parameters and calls GameStart; each frame passes
// the scene's clock and calls GameUpdate; stop and unregistration end it.
TEST_F(ScriptGoCpt, LifeCycleCalls)
{
	InstallEngine();
	// Shows up as the word "option" at the end of the load line; without it the line ends after
	// the path.
	m_pScript->m_bContextOption = true;
	// One set and one unset parameter: only "speed" may reach the script at the start, while
	// "rate" must stay out of the trace.
	m_pScript->AddParam(*oNewParam(oCScriptParameterInt::c_uClassId, "speed", true, 3));
	m_pScript->AddParam(*oNewParam(oCScriptParameterFloat::c_uClassId, "rate", false, 0.5));
	Add();
	EXPECT_TRUE(m_pScript->IsRunning());
	EXPECT_TRUE(m_pScript->AreParamsPending()) << "the scene has not started";
	// All four names are in place before the script is first called. The scene goes in as a
	// pointer, the other three as objects.
	EXPECT_EQ(Trace(), "script load Data/Door.gm option\n"
					   "script set object game oIGame\n"
					   "script set pointer scene oCGameScene\n"
					   "script set object level oCGameLevel\n"
					   "script set object go oCScriptTestTriggerGo\n");
	oCSceneTrace::Clear();
	m_pRun->Start();
	// The parameters come before GameStart, so the script already finds its set values there.
	EXPECT_EQ(Trace(), "script set int speed 3\nscript call GameStart 0\n") << "set parameters only";
	oCSceneTrace::Clear();
	m_pRun->Steps(2, 0.25f);
	// The clock is moved on before the script sees it: the first step of 0.25 gives time_current
	// 0.25, the second 0.5. Both variables are set before each GameUpdate.
	EXPECT_EQ(Trace(), "script set float time_dt 0.25\nscript set float time_current 0.25\nscript call GameUpdate 0\n"
					   "script set float time_dt 0.25\nscript set float time_current 0.5\nscript call GameUpdate 0\n");
	oCSceneTrace::Clear();
	m_pScript->NotifyEvent(oCTStrLiteral<char>("Hit"), true);
	m_pScript->Sc_ExecuteMethod("Ring");
	m_pScript->Sc_ExecuteMethod(nullptr);
	// An event gets the prefix "Event" and keeps its flag, so "Hit" with true becomes "EventHit
	// 1". Sc_ExecuteMethod uses the name as it is, with flag 0. A null name is not dropped but
	// called as an empty one, hence the two spaces in the last line.
	EXPECT_EQ(Trace(), "script call EventHit 1\nscript call Ring 0\nscript call  0\n");
	oCSceneTrace::Clear();
	m_pRun->Stop();
	m_pRun->RemoveLevel(m_oLevel);
	// The script is told to stop, then to terminate, and is destroyed only after both calls.
	EXPECT_EQ(Trace(), "script call GameStop 0\nscript call Terminate 0\nscript gone\n");
	EXPECT_FALSE(m_pScript->IsRunning());
}

// A failing GameUpdate is not called again before the next start; the
// other calls are still made.
TEST_F(ScriptGoCpt, AFailingUpdateWaitsForTheNextStart)
{
	oCRecordingScriptEngine& engine = InstallEngine();
	engine.m_oAnswers["GameUpdate"] = false;
	Add();
	m_pRun->Start();
	oCSceneTrace::Clear();
	// Three steps but a single call: the first false answer switches the update off for the rest
	// of this run.
	m_pRun->Steps(3, 0.25f);
	EXPECT_EQ(oCSceneTrace::Text("script call"), "script call GameUpdate 0\n");
	EXPECT_FALSE(m_pScript->IsUpdateActive());
	// The level stays registered between the two runs, so it is the start alone, and not a new
	// load, that switches the update on again. The engine still answers false, but one step is
	// enough to see the call.
	m_pRun->Stop();
	m_pRun->Start();
	oCSceneTrace::Clear();
	m_pRun->Step(0.25f);
	EXPECT_EQ(oCSceneTrace::Text("script call"), "script call GameUpdate 0\n") << "a new start calls it again";
}

// Initially disabled: registration does nothing; the first SetEnabled(true)
// starts the script, a second does nothing; SetEnabled(false) ends it.
TEST_F(ScriptGoCpt, InitiallyDisabled)
{
	InstallEngine();
	m_pScript->m_bInitiallyEnabled = false;
	Add();
	EXPECT_FALSE(m_pScript->IsRunning());
	EXPECT_EQ(Trace(), "");
	// Two calls, one load line: the second finds the script already running.
	m_pScript->SetEnabled(true);
	m_pScript->SetEnabled(true);
	EXPECT_EQ(oCSceneTrace::Text("script load"), "script load Data/Door.gm\n");
	EXPECT_TRUE(m_pScript->GetContext().IsLoaded());
	oCSceneTrace::Clear();
	// The scene was never started here, and the script gets Terminate without a GameStop before
	// it.
	m_pScript->SetEnabled(false);
	EXPECT_EQ(Trace(), "script call Terminate 0\nscript gone\n");
	EXPECT_FALSE(m_pScript->IsRunning());
}

// With no engine, or one that loads nothing, the component runs inert: no
// call, no variable, and the parameter list as it was.
TEST_F(ScriptGoCpt, TheEmptyEngineCallsNothing)
{
	for (bool withRefusingEngine : {false, true})
	{
		SCOPED_TRACE(withRefusingEngine ? "an engine that loads nothing" : "the empty engine");
		// Declared inside the loop, so it ends with each turn; the runner is reset at the bottom
		// of the body, before that happens.
		std::unique_ptr<oCRecordingScriptEngine> engine;
		if (withRefusingEngine)
		{
			engine = std::make_unique<oCRecordingScriptEngine>();
			engine->m_bLoads = false;
			// A variable the script would offer if it were loaded. The list compared below must
			// not contain "speed", which shows that a refused load does not touch the parameters.
			engine->m_aVariables.push_back(oCScriptVar::MakeInt(oCTStrLiteral<char>("speed"), 1));
		}
		// Both turns use the same component, so what the first one left in it has to go.
		m_pScript->ClearParams();
		m_pScript->AddParam(*oNewParam(oCScriptParameterString::c_uClassId, "title", true, 0, "Hall"));
		oCSceneTrace::Clear();
		Add();
		m_pRun->Start();
		m_pRun->Steps(2, 0.25f);
		m_pScript->NotifyEvent(oCTStrLiteral<char>("Hit"), false);
		// The result tells whether the list changed. With no script there is nothing to bring it
		// in line with, and "title" stays although no variable has its name.
		EXPECT_FALSE(m_pScript->CreateScripParam());
		// Running and loaded are separate states: the component counts as running although its
		// context holds no script.
		EXPECT_TRUE(m_pScript->IsRunning());
		EXPECT_FALSE(m_pScript->GetContext().IsLoaded());
		m_pRun->Stop();
		// Takes the level out of this scene, so that the next turn can add it to a new one.
		m_pRun->RemoveLevel(m_oLevel);
		// The refusing engine is asked just once, at registration. Starting, stepping and the
		// event do not try the load again.
		EXPECT_EQ(Trace(), withRefusingEngine ? "script load Data/Door.gm refused\n" : "");
		EXPECT_EQ(oParamsText(*m_pScript), "string title 'Hall' set");
		m_pRun.reset();
	}
}

// A missing script (or none) loads nothing and stays inert.
TEST_F(ScriptGoCpt, AMissingScriptLoadsNothing)
{
	InstallEngine();
	// Replaces the script chosen in SetUp. This works because nothing is loaded before Add().
	m_pScript->m_rScript = oCResourceRef(oCTStrLiteral<char>("Data"), oCTStrLiteral<char>("Nothing.gm"));
	Add();
	m_pRun->Start();
	m_pRun->Step(0.25f);
	EXPECT_EQ(Trace(), "") << "a defaulted resource is not handed to the engine";
	EXPECT_TRUE(m_pScript->IsRunning());
}

// The parameter list brought in line with the script's variables: one row a
// case, from the parameters before to the list after.
TEST_F(ScriptGoCpt, ParametersFollowTheScriptsVariables)
{
	using P = oIScriptParameter;
	constexpr unsigned I = oCScriptParameterInt::c_uClassId, F = oCScriptParameterFloat::c_uClassId, S = oCScriptParameterString::c_uClassId,
					   G = oCScriptParameterGoPtr::c_uClassId;
	// One row: the script's variables, the component's parameters before, whether a change is
	// reported, and the list after as oParamsText writes it. The parameters are created while the
	// table is built and each is handed to AddParam once, so a row cannot be run twice.
	struct oSCase
	{
		std::vector<oCScriptVar> m_aVariables;
		std::vector<P*> m_apBefore;
		bool m_bChanged;
		char const* m_szAfter;
		char const* m_szReason;
	};
	auto iv = [](char const* n, int v) { return oCScriptVar::MakeInt(oCTStr<char>(n), v); };
	auto fv = [](char const* n, float v) { return oCScriptVar::MakeFloat(oCTStr<char>(n), v); };
	auto sv = [](char const* n, char const* v) { return oCScriptVar::MakeString(oCTStr<char>(n), oCTStr<char>(v)); };
	std::vector<oSCase> cases;
	// The old 2.75 is not converted to 2: the new parameter starts unset and so takes the script's
	// 0.
	cases.push_back({{iv("speed", 0)}, {oNewParam(F, "speed", true, 2.75), oNewParam(S, "tail", false)}, true, "int speed 0",
		"an int variable over a float parameter: an int in its place, flag cleared, then the script's value (tail dropped)"});
	// The order after follows the places of the old parameters. "tail" matches in kind and is set,
	// so the script's "x" does not replace "kept".
	cases.push_back({{iv("speed", 0), sv("tail", "x")}, {oNewParam(F, "speed", true, 2.75), oNewParam(S, "tail", true, 0, "kept")}, true,
		"int speed 0 | string tail 'kept' set", "the int takes the place; a set string keeps its value"});
	cases.push_back({{fv("rate", 0.5f)}, {oNewParam(I, "rate", true, 3)}, true, "float rate 0.5", "a float variable over an int parameter"});
	cases.push_back({{sv("title", "Hall")}, {}, true, "string title 'Hall'", "a new string parameter"});
	// A string variable whose value begins with "<GOPTR>" asks for a pointer parameter; what
	// follows the next colon is the target, here "scene:Door01".
	cases.push_back({{sv("door", "<GOPTR>:scene:Door01")}, {}, true, "goptr door 'scene:Door01'", "a pointer with its default target"});
	cases.push_back({{sv("door", "<GOPTR>")}, {}, true, "goptr door ''", "\"<GOPTR>\" alone: an empty target name"});
	// Being set does not protect a parameter of the wrong kind: it is replaced, loses the flag and
	// takes the script's target.
	cases.push_back({{sv("door", "<GOPTR>:level:Knob")}, {oNewParam(S, "door", true, 0, "x")}, true, "goptr door 'level:Knob'",
		"a string parameter gives way to a pointer one"});
	// Same kind and set, so nothing is changed, and false is reported.
	cases.push_back({{sv("door", "<GOPTR>:level:Knob")}, {oNewParam(G, "door", true, 0, "scene:Mine")}, false, "goptr door 'scene:Mine' set",
		"a set pointer keeps its target"});
	// Here too the flag does not help: a set parameter goes when the script no longer has the
	// variable.
	cases.push_back({{}, {oNewParam(I, "gone", true, 1)}, true, "", "a parameter without its variable is removed"});
	cases.push_back({{iv("speed", 4)}, {oNewParam(I, "speed", true, 9)}, false, "int speed 9 set", "an overridden parameter is kept"});
	cases.push_back({{iv("speed", 4)}, {oNewParam(I, "speed", false, 9)}, true, "int speed 4", "an unset one takes the script's value"});
	// These are the names the component itself publishes at registration. Only "speed" is left as
	// a parameter.
	cases.push_back({{iv("game", 1), iv("scene", 1), iv("level", 1), iv("go", 1), iv("speed", 2)}, {}, true, "int speed 2",
		"the four reserved names are never parameters"});
	for (oSCase& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		// A new engine for each row. It must be in place with its variables before Add() loads the
		// script, and it must outlive the runner, which is reset at the end of the body.
		oCRecordingScriptEngine engine;
		engine.m_aVariables = c.m_aVariables;
		m_pScript->ClearParams();
		for (P* parameter : c.m_apBefore)
			m_pScript->AddParam(*parameter);
		Add();
		// Called by hand. In the rows that expect a change, the true result also shows that
		// registration alone had not brought the list in line.
		EXPECT_EQ(m_pScript->CreateScripParam(), c.m_bChanged);
		EXPECT_EQ(oParamsText(*m_pScript), c.m_szAfter);
		for (oIScriptParameter const* p : m_pScript->GetParams())
			if (p->GetClassId() == G)
			{
				// Holds for pointer parameters made from a script variable as well as for those
				// added by the test: each has to know the object that owns the component.
				EXPECT_EQ(static_cast<oCScriptParameterGoPtr const*>(p)->GetOwnerGo(), m_pDoor);
			}
		m_pRun.reset();
	}
}

// Set parameters only are pushed, each as its kind; a pointer that finds
// nothing goes as a null pointer of the game-object class.
TEST_F(ScriptGoCpt, ApplyPushesSetParameters)
{
	InstallEngine();
	m_pScript->AddParam(*oNewParam(oCScriptParameterInt::c_uClassId, "speed", true, 3));
	m_pScript->AddParam(*oNewParam(oCScriptParameterInt::c_uClassId, "unset", false, 4));
	m_pScript->AddParam(*oNewParam(oCScriptParameterFloat::c_uClassId, "rate", true, 0.5));
	m_pScript->AddParam(*oNewParam(oCScriptParameterString::c_uClassId, "title", true, 0, "Hall"));
	m_pScript->AddParam(*oNewParam(oCScriptParameterGoPtr::c_uClassId, "knob", true, 0, "level:Knob"));
	// No object has this name. The variable is pushed all the same, so that the script gets a null
	// pointer and does not keep an older value.
	m_pScript->AddParam(*oNewParam(oCScriptParameterGoPtr::c_uClassId, "ghost", true, 0, "level:Ghost"));
	Add();
	// Drops the load and the four published names, leaving only what the push writes.
	oCSceneTrace::Clear();
	m_pScript->ApplyScripParams();
	// The lines follow the order of the list, and "unset" is absent. The pointer that was found
	// carries the object's own class, the one that was not found the general class oCGameObject.
	EXPECT_EQ(Trace(), "script set int speed 3\n"
					   "script set float rate 0.5\n"
					   "script set string title Hall\n"
					   "script set pointer knob oCScriptTestTriggerGo Knob\n"
					   "script set pointer ghost oCGameObject null\n");
}

// Written and read back in both formats; a copy through the serializer owns
// its own parameters.
TEST(ScriptGoCptStored, RoundTripAndClone)
{
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCScriptGoCpt from;
		from.m_rScript = oCResourceRef(oCTStrLiteral<char>("Data"), oCTStrLiteral<char>("Door.gm"));
		// Both flags are turned away from their defaults, so finding them after the load proves
		// that they were stored and read.
		from.m_bInitiallyEnabled = false;
		from.m_bContextOption = true;
		from.AddParam(*oNewParam(oCScriptParameterInt::c_uClassId, "speed", true, 3));
		from.AddParam(*oNewParam(oCScriptParameterGoPtr::c_uClassId, "door", false, 0, "scene:Door01"));
		std::string const saved = oTestSaveObject(from, binary);
		oCScriptGoCpt to;
		// Loading must replace the parameters already there and not add to them; "replaced" may
		// not appear in the text compared below.
		to.AddParam(*oNewParam(oCScriptParameterInt::c_uClassId, "replaced", true, 1));
		ASSERT_TRUE(oTestLoadObject(to, saved, binary));
		EXPECT_FALSE(to.m_bInitiallyEnabled);
		EXPECT_TRUE(to.m_bContextOption);
		EXPECT_EQ(oScriptTestStr(to.m_rScript.GetPath()), "Door.gm");
		EXPECT_EQ(oParamsText(to), "int speed 3 set | goptr door 'scene:Door01'");
		// Equal bytes on the second save also cover what the checks above leave out.
		EXPECT_EQ(oTestSaveObject(to, binary), saved);

		oISerializable* copy = nullptr;
		ASSERT_TRUE(oISerializable::CloneObject(from, copy));
		oCScriptGoCpt& cloned = static_cast<oCScriptGoCpt&>(*copy);
		ASSERT_EQ(cloned.GetParams().GetLength(), 2u);
		// Different addresses: the copy has parameter objects of its own and does not share those
		// of the source.
		EXPECT_NE(cloned.GetParams()[0], from.GetParams()[0]);
		// The clone is handed over through a raw pointer, so the test has to destroy it.
		oISerializable::DestroyObject(copy);
	}
}

// Older versions, the former class name and damaged records, typed by hand.
TEST(ScriptGoCptStored, OlderAndDamagedForms)
{
	// The component's class table, then extra classes and the object list.
	auto file = [](char const* name, char const* version, std::string const& body, std::string const& objects = "*Objects=0\n",
					char const* id = "22016539", char const* extraClass = nullptr) {
		// The count has to agree with the table: Class0 to Class6 are always written, and Class7
		// only when a row brings an extra class. The component is always Class4, which is why the
		// object at the end is opened as "Object=C4"; only its name, id and version vary.
		std::string const classes = extraClass ? "8" : "7";
		return "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=" + classes +
			   "\n*Class0=oIGameAtom[45428](1.1)<[836570]\n"
			   "*Class1=oISynchronizable[836570](1.1)<[1941868]\n*Class2=oISerializable[1941868](1.0)\n"
			   "*Class3=oCGoComponent[3845428](1.3)<[45428]\n*Class4=" +
			   name + "[" + id + "](" + version +
			   ")<[3845428]\n*Class5=oCScriptContext[5905](1.0)<[1941868]\n*Class6=oCScriptParameterInt[67898246](1.0)<[67898052]\n" +
			   (extraClass ? std::string("*Class7=") + extraClass + "\n" : std::string()) + objects + "Object=C4\n{\n" + body + "}\n";
	};
	// The fields that all rows begin with, ending in the script's folder and file name. A version
	// 1.0 record holds nothing more.
	std::string const part = "b|(null)=0\ns|(null)=Data\ns|(null)=Door.gm\n";
	// A well-formed object of Class5, the script context. It can be read, but it is not a
	// parameter, so a parameter vector that points to it has to be refused.
	std::string const oneObject = "*Objects=1\n*SingleObject0=C5\nSingleObject0=C5\n{\n}\n";
	// m_bEnabled is compared only for files that load; in the refused rows its value plays no
	// part.
	struct oSCase
	{
		std::string m_sFile;
		bool m_bLoads;
		bool m_bEnabled;
		char const* m_szReason;
	};
	// In a vector, &0 means the first object of the file's list, so &3 with an empty list points
	// at nothing. The row with the former class name also carries the id 4242 and still loads, so
	// there the name decides and not the id. A minor version below the current one is accepted
	// with defaults for what it lacks, while 2.0 is refused for its major number.
	oSCase const cases[] = {
		{file("oCScriptGoCpt", "1.0", part), true, true, "version 1.0: enabled, no parameters, no option"},
		{file("oCGoCptScript", "1.1", part + "b|m_bInitiallyEnabled=0\n", "*Objects=0\n", "4242"), true, false,
			"the former class name, under another id"},
		{file("oCScriptGoCpt", "1.3", part + "b|=1\nu|Vector.Length=1\nVector[0]=&0\nb|=0\n", oneObject), false, true,
			"a parameter vector holding an object that is no parameter"},
		{file("oCScriptGoCpt", "1.3", part + "b|=1\nu|Vector.Length=1\nVector[0]=&3\nb|=0\n"), false, true, "a parameter that is not there"},
		{file("oCScriptGoCpt", "1.3", part + "b|=1\nu|Vector.Length=1\nVector[0]=&0\nb|=0\n",
			 "*Objects=1\n*SingleObject0=C7\nSingleObject0=C7\n{\ns|m_sName=x\nb|m_bOverride=1\n}\n", "22016539",
			 "oCScriptParameterUnknown[67999999](1.0)<[67898052]"),
			false, true, "a parameter of an unknown class"},
		{file("oCScriptGoCpt", "1.3", part + "b|=1\n"), false, true, "cut before its parameters"},
		{file("oCScriptGoCpt", "2.0", part), false, true, "another major version"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oCScriptGoCpt component;
		// Refused files may report on stderr. The captured text becomes the message of the ASSERT,
		// so it is seen only when a row goes wrong.
		testing::internal::CaptureStderr();
		bool const loaded = oTestLoadObject(component, c.m_sFile, false);
		std::string const errors = testing::internal::GetCapturedStderr();
		ASSERT_EQ(loaded, c.m_bLoads) << errors;
		if (!loaded)
		{
			// A refused load may not leave a half-read list behind, not even when the vector's
			// length had already been read.
			EXPECT_TRUE(component.GetParams().IsEmpty());
			continue;
		}
		EXPECT_EQ(component.m_bInitiallyEnabled, c.m_bEnabled);
		EXPECT_TRUE(component.GetParams().IsEmpty());
		// The rows that load are older than the option and the parameter list, so both must have
		// their defaults, while the script's path is still taken from the file.
		EXPECT_FALSE(component.m_bContextOption);
		EXPECT_EQ(oScriptTestStr(component.m_rScript.GetPath()), "Door.gm");
	}
}
