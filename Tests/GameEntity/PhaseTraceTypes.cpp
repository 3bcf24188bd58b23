/*
 * Records when entities are updated, as text lines in one shared scene trace. A component joins
 * the update phases its settings select, at the priority they give, and its lines carry phase,
 * priority, times and position; it can also ask for its entity's destruction at a chosen step. The
 * world clears the trace, adds the entity context to the scene and can trace the context's passes,
 * so both kinds of line form one sequence.
 */
#include "PhaseTraceTypes.h"

#include <cstdio>

#include "GameEntity/oEntity.h"
#include "Reflection/oMetaClass.h"

void oCTracePhaseCpntSettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Trace Phases"); }
oREGISTER_CLASS(oCTracePhaseCpntSettings)
void oCTracePhaseCpnt::StaticConstructor(oCMetaClass&) {}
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
	// Counted before comparing: a setting of 3 asks during the third step, and 0 is not matched by
	// the first or later steps.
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

void oCTracePhaseCpnt::_Join(bool join)
{
	typedef void (oCTracePhaseCpnt::*oTLink)(int);
	static oTLink const s_aJoin[] = {&oCTracePhaseCpnt::ConnectToPreUpdate, &oCTracePhaseCpnt::ConnectToStepUpdate,
		&oCTracePhaseCpnt::_ConnectToPost, &oCTracePhaseCpnt::ConnectToLastUpdate};
	static oTLink const s_aLeave[] = {&oCTracePhaseCpnt::DisconnectToPreUpdate, &oCTracePhaseCpnt::DisconnectToStepUpdate,
		&oCTracePhaseCpnt::DisconnectToPostUpdate, &oCTracePhaseCpnt::DisconnectToLastUpdate};
	oTLink const* const links = join ? s_aJoin : s_aLeave;
	// Bit 0 is pre, 1 step, 2 post, 3 last, so a mask of 5 joins pre and last. Both tables must
	// keep this order, and mask and priority must not change between joining and leaving.
	for (unsigned phase = 0; phase < 4; ++phase)
		if (_Settings().m_uPhases & (1u << phase))
		{
			oTLink const link = links[phase];
			(this->*link)(_Settings().m_iPriority);
		}
	if (!_Settings().m_bVelocity)
		return;
	if (join)
		GrabEntity().GrabVelocityModifiers().AddMod(m_oPush);
	else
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
	// Unsubscribed before the scene stops, so stopping adds no pass lines.
	m_oContext.m_oPassSignal.Remove(this, &oSPhaseWorld::_OnPass);
	if (m_oRun.GrabScene().IsStarted())
		m_oRun.Stop();
}

void oSPhaseWorld::_OnPass(oCEntitySceneContext::EPass pass, oSTime const&)
{
	static char const* const s_aNames[] = {nullptr, "dispatch", "despawn pass", "waiting list"};
	// The null name keeps pass 0 out of the trace.
	if (m_bTracePasses && s_aNames[pass])
		oCSceneTrace::Add(s_aNames[pass]);
}
