/*
 * Drives the first pad's vibration from a float ramp, in one of two modes chosen by the scene
 * schedule priority. With c_iNoStep the block sets the vibration itself in Entering and Update.
 * Otherwise Entering schedules a step, Update only hands it the block time, and the scheduler's
 * run of the step sets the pad.
 */
#include "CinematicGame/Scene/oPadVibrationCineBloc.h"

#include "Basis/oGameScene.h"
#include "Input/oInputModule.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"

oCInputPadVibrationScheduleStep::oCInputPadVibrationScheduleStep(oCInputPadVibrationCineBloc const& bloc, float time)
	: oIScheduleStep(oCTStrLiteral<char>("Schedule step")), m_rBloc(bloc), m_fTime(time)
{}

// The scheduler's own time is ignored: the ramp runs on the block time stored by Update.
void oCInputPadVibrationScheduleStep::StepRun(oSTime const&) { m_rBloc._SetRampVibration(m_fTime); }

void oCInputPadVibrationCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Input pad vibration along float ramp");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/16-pad.png"));
	oREGISTER_ATTRIBUTE(meta, oCInputPadVibrationCineBloc, m_fMagnitude, c_uMagnitudeAttributeId);
}
oREGISTER_CLASS(oCInputPadVibrationCineBloc)

oCInputPadVibrationCineBloc::~oCInputPadVibrationCineBloc() { _RemoveStep(); }

bool oCInputPadVibrationCineBloc::Serialize(oISerializer& s)
{
	if (!oIFloatRampCineBloc::Serialize(s) || !s.Serialize(m_fMagnitude, nullptr))
		return false;
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	return minor < 1 || s.Serialize(m_iSceneSchedulePriority, nullptr);
}

void oCInputPadVibrationCineBloc::SetSceneSchedulePriority(int priority)
{
	// Entering and Update both choose the mode from this value, so it must not change between
	// entry and exit.
	if (!IsEntered())
		m_iSceneSchedulePriority = priority;
}

void oCInputPadVibrationCineBloc::_SetVibration(float v) const
{
	float const x = v * m_fMagnitude;
	// Written as a negated test so that NaN falls to 0. With magnitude 0.8 a ramp value of 0.5
	// gives 0.4, and 2 gives 1.6, cut to 1.
	float const clamped = !(x > 0.f) ? 0.f : x > 1.f ? 1.f
													 : x;
	if (oCInputModule* input = oCInputModule::GetSingleton())
		input->GrabFirstPadState().SetVibration(clamped);
}

void oCInputPadVibrationCineBloc::_RemoveStep()
{
	if (!m_pStep)
		return;
	// Out of the scheduler before the delete, or it would keep a pointer to a destroyed step.
	if (oCScheduler* scheduler = m_pStep->GetScheduler())
		scheduler->RemoveStep(*m_pStep);
	oDelete(m_pStep);
	m_pStep = nullptr;
}

void oCInputPadVibrationCineBloc::UnloadData()
{
	// A block unloaded while entered in step mode leaves no step behind.
	if (m_pStep)
	{
		_RemoveStep();
		_SetVibration(0.f);
	}
	oIFloatRampCineBloc::UnloadData();
}

void oCInputPadVibrationCineBloc::Entering(oSTime const& time)
{
	oIFloatRampCineBloc::Entering(time);
	if (m_iSceneSchedulePriority == c_iNoStep)
	{
		_SetRampVibration(0.f);
		return;
	}
	// An entry without an exit before it would otherwise lose the old step while it is still
	// scheduled.
	_RemoveStep();
	// The step runs in the scene's update: without a scene nothing applies it.
	oIGameScene* scene = GetCinematicScene();
	if (!scene)
		return;
	// Starts with the entry time, so a scheduler run before the first Update already has a valid
	// one.
	m_pStep = oNew<oCInputPadVibrationScheduleStep>(*this, time.m_fCurrent);
	m_pStep->SetPriority(m_iSceneSchedulePriority);
	scene->GrabScheduler().AddStep(*m_pStep);
}

void oCInputPadVibrationCineBloc::Update(oSTime const& time)
{
	oIFloatRampCineBloc::Update(time);
	if (m_iSceneSchedulePriority == c_iNoStep)
		_SetRampVibration(time.m_fCurrent);
	else if (m_pStep)
		m_pStep->m_fTime = time.m_fCurrent;
}

void oCInputPadVibrationCineBloc::Exiting(oSTime const& time)
{
	oIFloatRampCineBloc::Exiting(time);
	// The step goes first, so it cannot set the pad again after the zero below.
	_RemoveStep();
	_SetVibration(0.f);
}
