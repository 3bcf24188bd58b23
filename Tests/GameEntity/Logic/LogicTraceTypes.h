#pragma once
// Stored test types of the logic levels, and the world that runs them.
//
// oCTraceLogicCpntSettings is a recording component: while active it joins
// the pre-update (priority 5000) and counts its runs; at run n it carries out
// the commands stored for n (publish a value on its own signal 265472356 +
// kind, activate or deactivate a sibling, push a value into a constant value,
// select a computer profile, respawn its spawner at the next dispatch); each
// kind has its own signal. Its
// spies follow siblings' value signals: every value is traced, and the
// activated signal (265454378) as "<cpnt> on" or "off" when it changes. With
// scale tracing set, each run also traces the scene's and the entity's time
// scale and the phase's delta.
//
// oCLogicTraceGameCall is a game call that traces its runs.
//
// oSLogicWorld is a scene runner with an entity context that names the phase
// every line is written in ("start", "pre", "step", "post", "last", and
// "<phase>/dispatch" while the scene's messages are sent after it), traces
// how many messages wait when a phase ends, and runs a level file.
//
// Lines: "<phase>: <spawner>: <text>", values as oLogicValueText prints them.

#include <string>

#include "Engine/Calls/oGameCall.h"
#include "GameEntity/oEntitySceneContext.h"
#include "LogicTestTypes.h"
#include "Support/SceneRunner.h"

class oCTraceLogicCommand : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCTraceLogicCommand, oISerializable, 0x7E57C301)
public:
	enum EAction : int
	{
		Publish = 0,
		Activate = 1,
		Deactivate = 2,
		SetConstant = 3,
		PcProfile = 4, // the value's int
		Respawn = 5,
	};
	// Run, action, target, value.
	bool Serialize(oISerializer& s) override;

	unsigned m_uAt = 1;
	int m_iAction = Publish;
	oCEntityCpntPicker m_oTarget;
	oCEntityValueUnion m_oValue;
};

class oCTraceLogicCpntSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCTraceLogicCpntSettings, oIEntityCpntSettings, 0x7E57C302)
public:
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base, the spies, the commands, scale tracing.
	bool Serialize(oISerializer& s) override;

	oCTVector<oCEntityCpntValuePicker> m_avSpies;
	oCTVector<oCTraceLogicCommand> m_avCommands;
	bool m_bTraceScales = false;
};

class oCTraceLogicCpnt : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCTraceLogicCpnt, oIEntityCpnt, 0x7E57C303)
public:
	void Link() override;
	void Unlink() override;
	void PreUpdate(oSTime const& time) override;
	oTEntityValueSignal* GrabValueSignal(int id) override;

	struct oSSpy
	{
		void On(oCEntityValueUnion const& value);
		oCTraceLogicCpnt* m_pOwner = nullptr;
		oTEntityValueSignal* m_pSignal = nullptr;
		std::string m_sName; // "<cpnt>#<id>", or "<cpnt>" for activations
		int m_iState = -1;   // last traced activation
	};
	void Line(std::string const& text) const;

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	oCTraceLogicCpntSettings const& _Settings() const { return GetSettingsAs<oCTraceLogicCpntSettings>(); }
	void _Run(oCTraceLogicCommand const& command);
	void _OnRespawnMsg(oCNativeUnion const&);

	oCTVector<oSSpy> m_aSpies; // reserved at link: the signals hold them
	unsigned m_uRuns = 0;
	oTEntityValueSignal m_aValues[oCEntityValueUnion::Count]; // one per kind
	oCMessageRelay m_oRelay;
};

class oCLogicTraceGameCall : public oIGameCall
{
	oREFLECTED_VIRTUAL_CLASS(oCLogicTraceGameCall, oIGameCall, 0x7E57C304)
public:
	bool Serialize(oISerializer& s) override;
	// "call <name> t=<scene time> from <source>".
	void Call() override;

	oCTString<char> m_sName;
};

struct oSLogicWorld
{
	oSLogicWorld();
	~oSLogicWorld();
	oSLogicWorld(oSLogicWorld const&) = delete;
	oSLogicWorld& operator=(oSLogicWorld const&) = delete;

	// The phase lines are written in.
	static std::string& Phase();
	static void Add(std::string const& text) { oCSceneTrace::Add(Phase() + ": " + text); }

	// Loads, starts, runs the frames at delta and stops; the whole trace.
	static bool RunLevel(std::string const& path, unsigned frames, float delta, std::string& trace);

	void _Enter(unsigned phase);
	void _OnPre(oSTime const&) { _Enter(0); }
	void _OnStep(oSTime const&) { _Enter(1); }
	void _OnPost(oSTime const&) { _Enter(2); }
	void _OnLast(oSTime const&) { _Enter(3); }
	void _OnPass(oCEntitySceneContext::EPass pass, oSTime const& time);

	oCEntitySceneContext m_oContext;
	oCSceneRunner m_oRun;
	oCCallScheduleStep m_aPhaseSteps[oCEntitySceneContext::PhaseCount];
	unsigned m_uPhase = 0;
};
