#pragma once
// What the scripted-object tests share: a script engine that records every
// call into the scene trace, a trigger object with one game-call signal, a
// sensor object that asks a probe and a reader every frame, and the test
// folder opened as the resource root (archive "Data").

#include <map>
#include <string>
#include <vector>

#include "Engine/Calls/oGameCallSignal.h"
#include "Engine/Calls/oGameProbe.h"
#include "Engine/Objects/oGameObject.h"
#include "Engine/Pointers/oGoReader.h"
#include "Script/oScriptContext.h"
#include "ScriptGame/oScriptGoCpt.h"
#include "Support/SceneRunner.h"

// Installed for its life. Its scripts list m_aVariables (set variables
// replace theirs), answer each function from m_oAnswers (true when not
// named) and add one trace line per call: "script load <path>", "script
// set <kind> <name> <value>", "script call <function> <flag>", "script
// gone". With m_bLoads false nothing loads (the empty engine's answer).
class oCRecordingScriptEngine : public oIScriptEngine
{
public:
	oCRecordingScriptEngine();
	~oCRecordingScriptEngine() override;
	oIScript* LoadScriptFile(oCTStr<char> const& path, oCTStr<char> const& prefix, bool option) override;

	bool m_bLoads = true;
	std::vector<oCScriptVar> m_aVariables;
	std::map<std::string, bool> m_oAnswers;
};

class oCScriptTestTriggerGo : public oCGameObject
{
	oREFLECTED_VIRTUAL_CLASS(oCScriptTestTriggerGo, oCGameObject, 95601)
public:
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	void Fire() { m_oSignal.Call(oCGameCallSignalInfo(*this)); }

	oCGameCallSignal m_oSignal{*this};
};

// A level object with a script component of its own, stored with it.
class oCScriptTestDoorGo : public oCGameObject
{
	oREFLECTED_VIRTUAL_CLASS(oCScriptTestDoorGo, oCGameObject, 95605)
public:
	oCScriptTestDoorGo() { AddExistingComponent(m_oScript, oCTStr<char>()); }
	~oCScriptTestDoorGo() override { RemoveComponent(m_oScript); }
	bool Serialize(oISerializer& s) override;

	oCScriptGoCpt m_oScript;
};

// Answers Sc_GetCount (int) and Sc_GetFill (float); each frame traces
// "sensor <name> probe <answer> read <value>".
class oCScriptTestSensorGo : public oCGameObject
{
	oREFLECTED_VIRTUAL_CLASS(oCScriptTestSensorGo, oCGameObject, 95602)
public:
	static constexpr unsigned c_uCountId = 95603;
	static constexpr unsigned c_uFillId = 95604;

	oCScriptTestSensorGo();
	~oCScriptTestSensorGo() override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	void GameUpdate(oSTime const& time) override;

	int Sc_GetCount() { return m_iCount; }
	float Sc_GetFill() { return m_fFill; }

	int m_iCount = 0;
	float m_fFill = 0.0f;
	oCGameProbe m_oProbe{*this};
	oCGoReader m_oReader;
};

// The test folder as the resource root for the fixture's life.
struct oCScriptTestRoot
{
	oCScriptTestRoot();
	~oCScriptTestRoot();
	bool m_bOpened = false;
};

std::string oScriptTestStr(oCTStr<char> const& text);
