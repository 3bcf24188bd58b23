#pragma once
// oCInputPadVibrationCineBloc vibrates the first pad along its float ramp
// over its span: the curve's value at the block time, times the magnitude,
// clamped to [0, 1] (a value not above 0, NaN included, keeps the pad
// still), set on both motors. The block applies it in its own update, or,
// with a scene schedule priority, a step of the cinematic's scene applies
// the latest block time at that priority, so the vibration lands at a chosen
// point of the scene's update order:
//
//     oCInputPadVibrationCineBloc& rumble = *oNew<oCInputPadVibrationCineBloc>();
//     rumble.m_fMagnitude = 0.8f;
//     rumble.SetSceneSchedulePriority(-100);   // after the game objects' updates
//     cinematic.AddBloc(rumble);
//
// The exit stops the pad and removes the step; unloading the block's data or
// destroying it while entered removes the step too, so no step outlives it.
// Without an input module nothing is set. Main thread only.

#include <climits>

#include "Cinematic/oFloatRampCineBlocs.h"
#include "Threading/oScheduler.h"

class oCInputPadVibrationCineBloc;

// Applies its block's ramp at the stored block time when the scene's
// scheduler runs it.
class oCInputPadVibrationScheduleStep : public oIScheduleStep
{
public:
	oCInputPadVibrationScheduleStep(oCInputPadVibrationCineBloc const& bloc, float time);
	void StepRun(oSTime const& time) override;

	oCInputPadVibrationCineBloc const& m_rBloc; // not owned
	float m_fTime;                              // block seconds
};

class oCInputPadVibrationCineBloc : public oIFloatRampCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCInputPadVibrationCineBloc, oIFloatRampCineBloc, 119976523)
public:
	static constexpr unsigned c_uMinor = 1;
	static constexpr unsigned c_uMagnitudeAttributeId = 119976524;
	// No step: the block applies the vibration in its own update.
	static constexpr int c_iNoStep = INT_MIN;

	oCInputPadVibrationCineBloc() = default;
	oCInputPadVibrationCineBloc(oCInputPadVibrationCineBloc const&) = delete;
	// A step still scheduled is removed.
	~oCInputPadVibrationCineBloc() override;

	// The ramp part, the magnitude, (from minor 1) the priority.
	bool Serialize(oISerializer& s) override;
	void UnloadData() override;
	void Entering(oSTime const& time) override;
	void Update(oSTime const& time) override;
	void Exiting(oSTime const& time) override;

	// Ignored while the block is entered.
	void SetSceneSchedulePriority(int priority);
	int GetSceneSchedulePriority() const { return m_iSceneSchedulePriority; }
	oCInputPadVibrationScheduleStep const* GetStep() const { return m_pStep; }
	// v times the magnitude, clamped, on the first pad.
	void _SetVibration(float v) const;
	void _SetRampVibration(float t) const { _SetVibration(EvaluateRampAt(t)); }

	float m_fMagnitude = 1.f;

private:
	// Out of the scheduler and destroyed.
	void _RemoveStep();

	int m_iSceneSchedulePriority = c_iNoStep;
	oCInputPadVibrationScheduleStep* m_pStep = nullptr; // owned, between entry and exit in step mode
};
