/*
 * Records a run of an entity scene as lines of text that a test can compare with an expected
 * trace. The settings of the trace component list signals to watch and commands to carry out at
 * numbered pre-updates; watched values, commands and game calls all end up in oSLogicWorld::Add.
 * The world hooks a step into each phase and listens to the passes to keep a label of where the
 * frame is. That label is static and the constructor clears the trace, so only one world should be
 * in use at a time.
 */
#include "LogicTraceTypes.h"

#include <climits>
#include <cstdio>

#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "GameEntity/Logic/oEntityCpntConstants.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Kernel/Platform/oPlatform.h"
#include "Reflection/oMetaClass.h"
#include "Support/TestFiles.h"

// --- recording component -----------------------------------------------------------------

void oCTraceLogicCommand::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Trace Command"); }
oREGISTER_CLASS(oCTraceLogicCommand)

bool oCTraceLogicCommand::Serialize(oISerializer& s)
{
	// The order of the calls is the order in the file, and the chain stops at the first field that
	// fails.
	return oISerializable::Serialize(s) && s.Serialize(m_uAt, "m_uAt") && s.Serialize(m_iAction, "m_iAction") && s.Serialize(m_oTarget, "m_oTarget") &&
		   s.Serialize(m_oValue, "m_oValue");
}

void oCTraceLogicCpntSettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Trace Logic"); }
oREGISTER_CLASS(oCTraceLogicCpntSettings)
void oCTraceLogicCpnt::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTraceLogicCpnt)

oIMetaClass const* oCTraceLogicCpntSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCTraceLogicCpnt>::MetaClass(); }

bool oCTraceLogicCpntSettings::Serialize(oISerializer& s)
{
	return oIEntityCpntSettings::Serialize(s) && oSTSerialize<oCTVector<oCEntityCpntValuePicker>>::Serialize(s, m_avSpies, "m_vSpies") &&
		   oSTSerialize<oCTVector<oCTraceLogicCommand>>::Serialize(s, m_avCommands, "m_vCommands") && s.Serialize(m_bTraceScales, "m_bTraceScales");
}

void oCTraceLogicCpnt::Line(std::string const& text) const
{
	// Settings without an owning object are written with "?" in place of the name, so a line reads
	// like "Door: activate Lamp" or "?: activate Lamp".
	oCGameObject const* owner = GetSettings()->GetGoOwner();
	oSLogicWorld::Add((owner ? oTestStr(owner->GetGoName()) : std::string("?")) + ": " + text);
}

// The name chosen in Link tells the two kinds of spy apart. With a "#" it watches a value and
// writes a line for each call; without one it watches the activated signal and writes "on" or
// "off" only when the state differs from the last one seen.
void oCTraceLogicCpnt::oSSpy::On(oCEntityValueUnion const& value)
{
	if (m_sName.find('#') != std::string::npos)
	{
		m_pOwner->Line(m_sName + " = " + oLogicValueText(value));
		return;
	}
	int const state = value.GetBool() ? 1 : 0;
	if (state == m_iState)
		return;
	m_iState = state;
	m_pOwner->Line(m_sName + (state ? " on" : " off"));
}

void oCTraceLogicCpnt::Link()
{
	oIEntityCpnt::Link();
	oCTVector<oCEntityCpntValuePicker> const& spies = _Settings().m_avSpies;
	// The signals are given the address of each spy, so the array must not move its elements while
	// it fills. Room for all the pickers is made before the first one is added.
	m_aSpies.Reserve(spies.GetLength());
	for (oCEntityCpntValuePicker const& picker : spies)
	{
		oIEntityCpnt* publisher = GrabEntity().FindFirstEntityCpnt(picker.GetCpntName(), false);
		oTEntityValueSignal* signal = publisher ? publisher->GrabValueSignal(picker.GetSignalId()) : nullptr;
		if (!signal)
		{
			// A picker that finds no component or no signal leaves this line in the trace and gets
			// no spy, so there can be fewer spies than pickers.
			Line("no signal " + oTestStr(picker.GetCpntName().GetName()) + "#" + std::to_string(picker.GetSignalId()));
			continue;
		}
		oSSpy& spy = m_aSpies.Add();
		spy.m_pOwner = this;
		spy.m_pSignal = signal;
		spy.m_sName = oTestStr(picker.GetCpntName().GetName());
		if (picker.GetSignalId() != c_iActivatedSignalId)
			spy.m_sName += "#" + std::to_string(picker.GetSignalId());
		signal->Add(&spy, &oSSpy::On);
	}
}

// Undoes Link in reverse: the spies leave their signals before the array that holds them is
// cleared, and the base class comes last. A respawn message still waiting for the relay is removed
// too, so it cannot arrive at a component that is gone.
void oCTraceLogicCpnt::Unlink()
{
	for (oSSpy& spy : m_aSpies)
		spy.m_pSignal->Remove(&spy, &oSSpy::On);
	m_aSpies.Clear();
	m_oRelay.m_oCall.Clear();
	if (oCEntitySceneContext* context = GrabEntity().GetEntityContext())
		if (context->GetMessenger())
			context->GetMessenger()->RemoveAllMessagesTo(m_oRelay);
	oIEntityCpnt::Unlink();
}

void oCTraceLogicCpnt::InternActivate()
{
	// Commands count from the latest activation, so activating the component again plays the list
	// again from the start.
	m_uRuns = 0;
	ConnectToPreUpdate(5000);
}

void oCTraceLogicCpnt::InternDeactivate() { DisconnectToPreUpdate(5000); }

oTEntityValueSignal* oCTraceLogicCpnt::GrabValueSignal(int id)
{
	// There is one signal per value type, and the offset from the first id is the type: the first
	// id plus 2 gives m_aValues[2]. Publishing uses the same index. Ids outside this range, the
	// activated signal among them, are left to the base class.
	if (id >= oCEntityCpntConstantValue::c_iFirstValueSignalId && id < oCEntityCpntConstantValue::c_iFirstValueSignalId + oCEntityValueUnion::Count)
		return &m_aValues[id - oCEntityCpntConstantValue::c_iFirstValueSignalId];
	return oIEntityCpnt::GrabValueSignal(id);
}

void oCTraceLogicCpnt::PreUpdate(oSTime const& time)
{
	// Counted before the commands are compared, so the first pre-update is number 1 and a command
	// meant for it has to be stored with 1, not 0.
	++m_uRuns;
	// Written before the commands run, so the line shows the scales the update began with, not
	// what its commands change.
	if (_Settings().m_bTraceScales)
	{
		oCEntitySceneContext* context = GrabEntity().GetEntityContext();
		oCGameScene* scene = context ? dynamic_cast<oCGameScene*>(context->GetScene()) : nullptr;
		char text[128];
		// Without a context, or with a scene of another class, the scene scale is written as 0.
		std::snprintf(text, sizeof(text), "scale scene=%.6g entity=%.6g d=%.6g", double(scene ? scene->GetTimeScale() : 0.f),
			double(GrabEntity().GetTimeScale()), double(GetLastTime().m_fDelta));
		Line(text);
	}
	// Commands with the same number run in the order of the list.
	for (oCTraceLogicCommand const& command : _Settings().m_avCommands)
		if (command.m_uAt == m_uRuns)
			_Run(command);
}

void oCTraceLogicCpnt::_Run(oCTraceLogicCommand const& command)
{
	oIEntityCpnt* target = command.m_oTarget.GetCpnt(GrabEntity());
	// Taken from the picker and not from the component found, so the trace names the target even
	// when there is none.
	std::string const name = oTestStr(command.m_oTarget.GetHashId().GetName());
	switch (command.m_iAction)
	{
	case oCTraceLogicCommand::Publish:
		// As in the other cases, the line is written before the action, so whatever the action
		// sets off follows it in the trace.
		Line("publish " + oLogicValueText(command.m_oValue));
		m_aValues[command.m_oValue.GetType()].Call(command.m_oValue);
		break;
	case oCTraceLogicCommand::Activate:
		Line("activate " + name);
		SafeActivateCpnt(target);
		break;
	case oCTraceLogicCommand::Deactivate:
		Line("deactivate " + name);
		SafeDeactivateCpnt(target);
		break;
	case oCTraceLogicCommand::SetConstant:
		Line("set " + name + " " + oLogicValueText(command.m_oValue));
		// The cast gives null for a missing target or one of another class; the line above is then
		// written and nothing is set.
		if (oCEntityCpntConstantValue* constant = dynamic_cast<oCEntityCpntConstantValue*>(target))
			constant->SetValue(command.m_oValue);
		break;
	case oCTraceLogicCommand::PcProfile:
		Line("profile " + oTestStr(oSPlatformProfile::GetLabel(unsigned(command.m_oValue.GetInt()))));
		oPlatform::SetCurrentPcProfile(oSPlatformProfile::EType(command.m_oValue.GetInt()));
		break;
	case oCTraceLogicCommand::Respawn:
		Line("respawn");
		// The respawn is only queued here. This code runs inside the component's own pre-update,
		// with its command list still being walked, and a respawn would destroy the component in
		// the middle of that. The relay gets its call before the message is added, so the message
		// has somewhere to arrive.
		m_oRelay.m_oCall = oCMessageRelay::oTCall(this, &oCTraceLogicCpnt::_OnRespawnMsg);
		if (oCEntitySceneContext* context = GrabEntity().GetEntityContext())
			context->GetMessenger()->AddMessage().Set(m_oRelay, oCNativeUnion::Void);
		break;
	default: Line("unknown command"); break;
	}
}

void oCTraceLogicCpnt::_OnRespawnMsg(oCNativeUnion const&)
{
	// Tears this component down: nothing of it is read afterwards.
	if (oCEntitySpawnerGo* spawner = dynamic_cast<oCEntitySpawnerGo*>(GetSettings()->GetGoOwner()))
		spawner->Respawn();
}

// --- game call ----------------------------------------------------------------------------

void oCLogicTraceGameCall::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Trace Call"); }
oREGISTER_CLASS(oCLogicTraceGameCall)

bool oCLogicTraceGameCall::Serialize(oISerializer& s) { return oIGameCall::Serialize(s) && s.Serialize(m_sName, "m_sName"); }

// Details that are not there are still written in a fixed form: the time is -1 without a scene,
// and the source is "?" without an object.
void oCLogicTraceGameCall::Call()
{
	oCGameCallSignalInfo const* info = GetSignalInfo();
	char text[160];
	std::snprintf(text, sizeof(text), "call %s t=%.6g from %s", oTestStr(m_sName).c_str(),
		double(info && info->m_pScene ? info->m_pScene->GetTime().m_fCurrent : -1.f),
		info && info->m_pSource ? oTestStr(info->m_pSource->GetGoName()).c_str() : "?");
	oSLogicWorld::Add(text);
}

// --- world -----------------------------------------------------------------------------------

namespace
{
	// Indexed by phase, so the order must follow the phases of the context, and a new phase needs
	// a name here and a step in the constructor.
	char const* const c_aszPhases[oCEntitySceneContext::PhaseCount] = {"pre", "step", "post", "last"};
}

// One label shared by all worlds, created at its first use and reached by static functions such as
// RunLevel without a world.
std::string& oSLogicWorld::Phase()
{
	static std::string s_sPhase = "idle";
	return s_sPhase;
}

oSLogicWorld::oSLogicWorld()
	: m_aPhaseSteps{{INT_MAX, oCTStrLiteral<char>("Trace Pre")}, {INT_MAX, oCTStrLiteral<char>("Trace Step")},
		  {INT_MAX, oCTStrLiteral<char>("Trace Post")}, {INT_MAX, oCTStrLiteral<char>("Trace Last")}}
{
	oCSceneTrace::Clear();
	Phase() = "idle";
	m_oRun.GrabScene().AddSceneContext(m_oContext);
	m_oContext.m_oPassSignal.Add(this, &oSLogicWorld::_OnPass);
	m_aPhaseSteps[0].m_oCall = oCTCall1<oSTime const&>(this, &oSLogicWorld::_OnPre);
	m_aPhaseSteps[1].m_oCall = oCTCall1<oSTime const&>(this, &oSLogicWorld::_OnStep);
	m_aPhaseSteps[2].m_oCall = oCTCall1<oSTime const&>(this, &oSLogicWorld::_OnPost);
	m_aPhaseSteps[3].m_oCall = oCTCall1<oSTime const&>(this, &oSLogicWorld::_OnLast);
	for (unsigned phase = 0; phase < oCEntitySceneContext::PhaseCount; ++phase)
		m_oContext.GrabPhaseScheduler(oCEntitySceneContext::EPhase(phase)).AddStep(m_aPhaseSteps[phase]);
}

// Stops the scene only if it is still running, since RunLevel has already stopped its own. The
// steps and the pass listener are taken out afterwards, while the context and the steps, all
// members, still exist.
oSLogicWorld::~oSLogicWorld()
{
	if (m_oRun.GrabScene().IsStarted())
		m_oRun.Stop();
	for (unsigned phase = 0; phase < oCEntitySceneContext::PhaseCount; ++phase)
		m_oContext.GrabPhaseScheduler(oCEntitySceneContext::EPhase(phase)).RemoveStep(m_aPhaseSteps[phase]);
	m_oContext.m_oPassSignal.Remove(this, &oSLogicWorld::_OnPass);
	Phase() = "idle";
}

void oSLogicWorld::_Enter(unsigned phase)
{
	m_uPhase = phase;
	Phase() = c_aszPhases[phase];
}

// Each pass moves the label on to the next stage. With two messages waiting at the end of the
// first phase, the trace gets "2 queued", the label becomes "pre/dispatch", and after the dispatch
// pass it is "pre/after".
void oSLogicWorld::_OnPass(oCEntitySceneContext::EPass pass, oSTime const&)
{
	switch (pass)
	{
	case oCEntitySceneContext::PassPhase:
		// Added before the label changes, so the line still belongs to the phase that queued the
		// messages. A missing messenger counts as 0, and 0 writes no line.
		if (unsigned const waiting = m_oContext.GetMessenger() ? m_oContext.GetMessenger()->GetCount() : 0)
			Add(std::to_string(waiting) + " queued");
		Phase() = std::string(c_aszPhases[m_uPhase]) + "/dispatch";
		break;
	case oCEntitySceneContext::PassDispatch: Phase() = std::string(c_aszPhases[m_uPhase]) + "/after"; break;
	default: break;
	}
}

// Loads a level into a new world, runs it for the given number of frames and hands back the trace.
// If the level does not load it returns false and leaves the trace argument as it was.
bool oSLogicWorld::RunLevel(std::string const& path, unsigned frames, float delta, std::string& trace)
{
	oCGameLevel level; // outlives the world, which takes it out of the scene
	oSLogicWorld world;
	if (!world.m_oRun.LoadLevel(level, path))
		return false;
	// Set before the call, so that what runs during the start finds "start" and not "idle"; the
	// same goes for "stop" below.
	Phase() = "start";
	world.m_oRun.Start();
	world.m_oRun.Steps(frames, delta);
	Phase() = "stop";
	world.m_oRun.Stop();
	// Read after the stop, so that lines written while stopping are part of the result.
	trace = world.m_oRun.Trace();
	return true;
}
