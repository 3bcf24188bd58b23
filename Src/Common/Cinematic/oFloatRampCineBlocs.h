#pragma once
// Blocks that turn the time inside them into a float. oIFloatRampCineBloc
// reads an editable curve over its duration (x the block time normalised to
// 0..1, linear by default); oCBasicFloatRampCineBloc is such a curve that a
// host reads at a cinematic time; oCFloatRampMethodCineBloc hands the
// curve's value times a magnitude to a method of a level object on every
// update; oCFloatNoiseMethodCineBloc hands it smooth noise around a mean,
// faded in and out at the block's edges.
//
//     ramp.m_oDelegate names "Door" and its method "Sc_SetOpening(float)";
//     // every update of the block: Sc_SetOpening(curve(t / duration) * m_fMagnitude)
//
// The method blocks call only methods that take exactly one float: a method
// of another signature named by a level file is refused with an error (once
// per load of the block's data), a missing object or method is silent.
// Main thread only.

#include "Cinematic/oCineBloc.h"
#include "Engine/Pointers/oGoDelegate.h"
#include "Math/Curves/oControlPointCurve.h"

class oIMetaItem;

// True for a registered method with no result taking one native float.
bool oFloatSetterMethodSelector(oIMetaItem const& item);

// Invokes the delegate when its method takes exactly these arguments; a
// method of another signature is refused with an error, reported once until
// warned is cleared. False when nothing was called.
bool oCineInvokeDelegate(oCGoDelegate const& delegate, oCTBuffer<oCVariant const> const& arguments, oICineBloc const& bloc, bool& warned);

class oIFloatRampCineBloc : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oIFloatRampCineBloc, oIDurationCineBloc, 119975288)
	oREFLECTED_ABSTRACT
public:
	oIFloatRampCineBloc();

	// The duration block part, then the curve (from minor 1; minor 0 stored
	// an old float ramp, converted).
	bool Serialize(oISerializer& s) override;
	// The curve's points, x scaled by the duration.
	void GetUiPoints(oCTVector<oCVec2>& points) const override;
	// The curve at t / duration (t in block seconds, not clamped).
	float EvaluateRampAt(float t) const;

	oCControlPointCurve m_oRamp;
};

class oCBasicFloatRampCineBloc : public oIFloatRampCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCBasicFloatRampCineBloc, oIFloatRampCineBloc, 231608989)
public:
	// The curve at the cinematic time t, clamped into the block.
	float EvaluateAtCinematicTime(float t) const;
};

class oCFloatRampMethodCineBloc : public oIFloatRampCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCFloatRampMethodCineBloc, oIFloatRampCineBloc, 119976521)
public:
	oCFloatRampMethodCineBloc();
	oCFloatRampMethodCineBloc(oCFloatRampMethodCineBloc const&) = delete;
	~oCFloatRampMethodCineBloc() override;

	// The ramp part, the magnitude, the delegate.
	bool Serialize(oISerializer& s) override;
	void LoadData() override;
	void OnPostGameRegister() override;
	void UnloadData() override;
	void Update(oSTime const& time) override;

	float m_fMagnitude = 1.f;
	oCGoDelegate m_oDelegate;

private:
	bool m_bWarned = false;
};

class oCFloatNoiseMethodCineBloc : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCFloatNoiseMethodCineBloc, oIDurationCineBloc, 119976522)
public:
	oCFloatNoiseMethodCineBloc();
	oCFloatNoiseMethodCineBloc(oCFloatNoiseMethodCineBloc const&) = delete;
	~oCFloatNoiseMethodCineBloc() override;

	// The duration block part, mean, magnitude, frequency, phase, the fades
	// (from minor 1), the delegate.
	bool Serialize(oISerializer& s) override;
	// floor(duration / 0.1) + 1 points of the noise around 0.5.
	void GetUiPoints(oCTVector<oCVec2>& points) const override;
	void LoadData() override;
	void OnPostGameRegister() override;
	void UnloadData() override;
	void Update(oSTime const& time) override;
	// Noise at block time t, times amplitude, faded at the edges, plus offset.
	float _EvaluateAt(float t, float amplitude, float offset) const;

	float m_fMagnitude = 1.f;
	float m_fMean = 1.f;
	float m_fFrequency = 10.f;
	float m_fPhase = 0.f;            // seconds
	float m_fFadeInDuration = 0.3f;  // seconds
	float m_fFadeOutDuration = 0.3f; // seconds
	oCGoDelegate m_oDelegate;

private:
	bool m_bWarned = false;
};
