/*
 * Gives the scripted-object tests a script engine that writes the calls it gets into oCSceneTrace,
 * and game objects built around a signal, a script component, a probe and a reader. Each script
 * keeps a reference to its engine, so scripts share one variable list and one answer table and
 * must not be used once the engine is gone. The trigger and sensor register their members after
 * the base class and unregister them before it. Tests compare the trace as text, so the wording
 * and order of its lines matter.
 */
#include "ScriptTestSupport.h"

#include <gtest/gtest.h>

#include "Engine/Scene/oGameScene.h"
#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Support/TestHooks.h"
#include "Support/TestResourceRoot.h"
#include "Kernel/Runtime/oStartupOrder.h"

// Runs during static initialisation, since gtest wants environments added before RUN_ALL_TESTS.
// gtest takes ownership, so nothing here may delete the object.
static ::testing::Environment* const g_pScriptGameTestEnvironment = ::testing::AddGlobalTestEnvironment(new oCTestHooksEnvironment(oStartup::c_uClassRegistryLast, oStartup::c_uClassRegistryFirst));

std::string oScriptTestStr(oCTStr<char> const& text)
{
	return std::string(text.GetPtr(), text.GetLength());
}

namespace
{
	class oCRecordingScript : public oIScript
	{
	public:
		explicit oCRecordingScript(oCRecordingScriptEngine& engine) : m_oEngine(engine) {}
		~oCRecordingScript() override { oCSceneTrace::Add("script gone"); }

		void SetMemberVar(oCTStr<char> const& name, oISerializable& value) override
		{
			_Log("object", name, oScriptTestStr(value.GetMetaClass()->GetName()));
		}
		void SetMemberVar(oCTStr<char> const& name, oCTypedPtr const& value) override
		{
			oCGameObject const* object = value.IsNull() ? nullptr : static_cast<oCGameObject const*>(value.GetTarget());
			std::string what = oScriptTestStr(value.GetMetaClass()->GetName());
			// The class is checked before object is used, because only a game object has a name to
			// print. The door gives "oCScriptTestDoorGo Door", a null of such a class ends in "
			// null", and a scene gives just "oCGameScene".
			if (value.GetMetaClass()->IsKindOf(*oCTRegisterClass<oCGameObject>::MetaClass()))
				what += object ? " " + oScriptTestStr(object->GetGoName()) : " null";
			_Log("pointer", name, what);
		}
		void SetMemberVar(oCTStr<char> const& name, float value) override
		{
			char text[32];
			// %g drops trailing zeros, so 1.0f is traced as "1" and 0.5f as "0.5".
			snprintf(text, sizeof(text), "%g", value);
			_Log("float", name, text);
			_Keep(oCScriptVar::MakeFloat(name, value));
		}
		void SetMemberVar(oCTStr<char> const& name, oCTStr<char> const& value) override
		{
			_Log("string", name, oScriptTestStr(value));
			_Keep(oCScriptVar::MakeString(name, value));
		}
		void SetMemberVar(oCTStr<char> const& name, int value) override
		{
			_Log("int", name, std::to_string(value));
			_Keep(oCScriptVar::MakeInt(name, value));
		}
		void ListMembers(oCTVector<oCScriptVar>& out) const override
		{
			for (oCScriptVar const& v : m_oEngine.m_aVariables)
				out.AddCopy(v);
		}
		int GetIntMemberVar(oCTStr<char> const& name) const override
		{
			// A variable of the right name but another type is passed over. The 0 for no match
			// looks the same as a stored 0.
			for (oCScriptVar const& v : m_oEngine.m_aVariables)
				if (v.m_sName.Equals(name) && v.GetInt())
					return *v.GetInt();
			return 0;
		}
		bool ExecuteMemberFunction(oCTStr<char> const& name, bool flag) override
		{
			std::string const function = oScriptTestStr(name);
			oCSceneTrace::Add("script call " + function + (flag ? " 1" : " 0"));
			auto const answer = m_oEngine.m_oAnswers.find(function);
			// Looks up with find because operator[] would insert false for an unnamed function and
			// change its later answers.
			return answer == m_oEngine.m_oAnswers.end() || answer->second;
		}

	private:
		static void _Log(char const* kind, oCTStr<char> const& name, std::string const& value)
		{
			oCSceneTrace::Add(std::string("script set ") + kind + " " + oScriptTestStr(name) + " " + value);
		}
		// A variable the script lists keeps the value set last.
		void _Keep(oCScriptVar const& var)
		{
			// Name and type must both match, and an unlisted name is not added. With doors listed
			// as int 0, setting it to 2 makes later reads give 2, while an unlisted time_dt leaves
			// only its trace line.
			for (oCScriptVar& v : m_oEngine.m_aVariables)
				if (v.m_sName.Equals(var.m_sName) && v.GetType() == var.GetType())
					v = var;
		}
		oCRecordingScriptEngine& m_oEngine;
	};
} // namespace

oCRecordingScriptEngine::oCRecordingScriptEngine()
{
	oSetScriptEngine(this);
}

oCRecordingScriptEngine::~oCRecordingScriptEngine()
{
	// Clears the engine rather than restoring an earlier one, so two of these must not overlap.
	oSetScriptEngine(nullptr);
}

oIScript* oCRecordingScriptEngine::LoadScriptFile(oCTStr<char> const& path, oCTStr<char> const&, bool option)
{
	// Traced before the outcome is decided, so a refused load leaves a line too, such as "script
	// load Data/Door.gm refused".
	oCSceneTrace::Add("script load " + oScriptTestStr(path) + (option ? " option" : "") + (m_bLoads ? "" : " refused"));
	return m_bLoads ? oNew<oCRecordingScript>(*this) : nullptr;
}

// --- test objects -------------------------------------------------------------------

void oCScriptTestTriggerGo::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCScriptTestTriggerGo)

bool oCScriptTestTriggerGo::Serialize(oISerializer& s)
{
	return oCGameObject::Serialize(s) && m_oSignal.Serialize(s, "m_oSignal");
}

void oCScriptTestTriggerGo::OnGameRegister()
{
	oCGameObject::OnGameRegister();
	m_oSignal.OnGameRegister(*GetScene());
}

void oCScriptTestTriggerGo::OnPostGameRegister()
{
	oCGameObject::OnPostGameRegister();
	m_oSignal.OnPostGameRegister();
}

void oCScriptTestTriggerGo::OnGameUnregister()
{
	m_oSignal.OnGameUnregister();
	oCGameObject::OnGameUnregister();
}

void oCScriptTestDoorGo::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCScriptTestDoorGo)

bool oCScriptTestDoorGo::Serialize(oISerializer& s)
{
	return oCGameObject::Serialize(s) && s.Serialize(static_cast<oISerializable&>(m_oScript), "m_oScript");
}

void oCScriptTestSensorGo::StaticConstructor(oCMetaClass& meta)
{
	oREGISTER_METHOD(meta, oCScriptTestSensorGo, Sc_GetCount, c_uCountId);
	oREGISTER_METHOD(meta, oCScriptTestSensorGo, Sc_GetFill, c_uFillId);
}
oREGISTER_CLASS(oCScriptTestSensorGo)

oCScriptTestSensorGo::oCScriptTestSensorGo()
{
	// The reader is set up for int, which GameUpdate relies on when it takes the value with
	// GetRef<int>. Change both together.
	m_oReader.Initialize(*this, oSTMetaTypeOf<int>::Get());
	SetGameUpdatable(true);
}

oCScriptTestSensorGo::~oCScriptTestSensorGo()
{
	m_oReader.Terminate();
}

bool oCScriptTestSensorGo::Serialize(oISerializer& s)
{
	return oCGameObject::Serialize(s) && s.Serialize(m_iCount, "m_iCount") && s.Serialize(m_fFill, "m_fFill") &&
		   s.Serialize(m_oProbe, "m_oProbe") && m_oReader.Serialize(s, "m_oReader");
}

void oCScriptTestSensorGo::OnGameRegister()
{
	oCGameObject::OnGameRegister();
	m_oProbe.OnGameRegister();
	m_oReader.Resolve();
}

void oCScriptTestSensorGo::OnPostGameRegister()
{
	oCGameObject::OnPostGameRegister();
	m_oProbe.OnPostGameRegister();
	m_oReader.SceneChanged();
}

void oCScriptTestSensorGo::OnGameUnregister()
{
	m_oReader.Unresolve();
	m_oProbe.OnGameUnregister();
	oCGameObject::OnGameUnregister();
}

void oCScriptTestSensorGo::GameUpdate(oSTime const& time)
{
	oCGameObject::GameUpdate(time);
	bool answer = false;
	std::string line = "sensor " + oScriptTestStr(GetGoName()) + " probe ";
	// The return value says whether there was an answer at all, so "none" stays distinct from
	// "false".
	line += m_oProbe.Call(answer) ? (answer ? "true" : "false") : "none";
	oCVariant value;
	line += " read " + (m_oReader.TryRead(value) ? std::to_string(value.GetRef<int>()) : std::string("none"));
	oCSceneTrace::Add(line);
}

oCScriptTestRoot::oCScriptTestRoot()
{
	// Opens the folder above TARN_TEST_DATA. A constructor cannot return a result, so the test has
	// to check m_bOpened.
	m_bOpened = oOpenResourceRoot(TARN_TEST_DATA "/../");
}

oCScriptTestRoot::~oCScriptTestRoot()
{
	g_oLibraryManager.ShutDown();
	g_oArchiveManager.ShutDown();
}
