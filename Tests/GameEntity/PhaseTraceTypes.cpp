#include "PhaseTraceTypes.h"

#include <cstdio>

#include "GameEntity/oEntity.h"
#include "Reflection/oMetaClass.h"

void oCTracePhaseCpntSettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Trace Phases"); }
oREGISTER_CLASS(oCTracePhaseCpntSettings) void oCTracePhaseCpnt::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTracePhaseCpnt)

	oIMetaClass const* oCTracePhaseCpntSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCTracePhaseCpnt>::MetaClass();
}

bool oCTracePhaseCpntSettings::Serialize(oISerializer& s)
{
	return oIEntityCpntSettings::Serialize(s) && s.Serialize(m_iPriority, "m_iPriority") && s.Serialize(m_uPhases, "m_uPhases") &&
		   s.Serialize(m_bVelocity, "m_bVelocity") && s.Serialize(m_iDestroyAtStep, "m_iDestroyAtStep");
}

std::string oCTracePhaseCpnt::_Name() const { return std::string(GetCpntId().GetName().GetPtr(), GetCpntId().GetName().GetLength()); }

void oCTracePhaseCpnt::_Line(char const* phase, oSTime const& time) const
{
	char line[160];
	std::snprintf(line, sizeof(line), "%s %s %d d=%.3g t=%.3g x=%.3g", _Name().c_str(), phase, _Settings().m_iPriority, double(time.m_fDelta),
		double(time.m_fCurrent), double(GetEntity()->GetPosition().m_fX));
	oCSceneTrace::Add(line);
}

void oCTracePhaseCpnt::StepUpdate(oSTime const& time)
{
	_Line("step", time);
	if (++m_iSteps == _Settings().m_iDestroyAtStep)
	{
		GrabEntity().DestroyEntity();
		oCSceneTrace::Add(_Name() + " asks the destruction");
	}
}

void oCTracePhaseCpnt::Destroy()
{
	oCSceneTrace::Add(_Name() + " torn down");
	oIEntityCpnt::Destroy();
}

void oCTracePhaseCpnt::InternActivate()
{
	int const p = _Settings().m_iPriority;
	unsigned const phases = _Settings().m_uPhases;
	if (phases & 1u)
		ConnectToPreUpdate(p);
	if (phases & 2u)
		ConnectToStepUpdate(p);
	if (phases & 4u)
		ConnectToPostUpdate(p);
	if (phases & 8u)
		ConnectToLastUpdate(p);
	if (_Settings().m_bVelocity)
		GrabEntity().GrabVelocityModifiers().AddMod(m_oPush);
}

void oCTracePhaseCpnt::InternDeactivate()
{
	int const p = _Settings().m_iPriority;
	unsigned const phases = _Settings().m_uPhases;
	if (phases & 1u)
		DisconnectToPreUpdate(p);
	if (phases & 2u)
		DisconnectToStepUpdate(p);
	if (phases & 4u)
		DisconnectToPostUpdate(p);
	if (phases & 8u)
		DisconnectToLastUpdate(p);
	if (_Settings().m_bVelocity)
		GrabEntity().GrabVelocityModifiers().RemoveMod(m_oPush);
}

oSPhaseWorld::oSPhaseWorld()
{
	oCSceneTrace::Clear();
	m_oRun.GrabScene().AddSceneContext(m_oContext);
	m_oContext.m_oPassSignal.Add(this, &oSPhaseWorld::_OnPass);
}

oSPhaseWorld::~oSPhaseWorld()
{
	m_oContext.m_oPassSignal.Remove(this, &oSPhaseWorld::_OnPass);
	if (m_oRun.GrabScene().IsStarted())
		m_oRun.Stop();
}

void oSPhaseWorld::_OnPass(oCEntitySceneContext::EPass pass, oSTime const&)
{
	static char const* const s_aNames[] = {nullptr, "dispatch", "despawn pass", "waiting list"};
	if (m_bTracePasses && s_aNames[pass])
		oCSceneTrace::Add(s_aNames[pass]);
}
