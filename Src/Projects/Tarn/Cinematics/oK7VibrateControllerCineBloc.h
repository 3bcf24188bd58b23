#pragma once
// oCK7VibrateControllerCineBloc asks the heroes' controllers for a vibration
// (strength, length, and for a positional one the cinematic's position and a
// radius) when the playhead reaches it, hero 2 first, while the scene's game
// is started. The controllers' request does nothing yet, so the block moves
// no pad; levels keep it, and it keeps their requests. A skip passes over it.
//
//     oCK7VibrateControllerCineBloc& shake = *oNew<oCK7VibrateControllerCineBloc>();
//     shake.m_bVibrateBrannic = shake.m_bVibrateGorvald = true;
//     shake.m_fStrength = 0.6f;
//     shake.m_fDuration = 0.4f;
//     cinematic.AddBloc(shake);
//
// A hero that is not registered is left out silently. Main thread only.

#include "Cinematic/oCineBloc.h"

class oCK7VibrateControllerCineBloc : public oIInstantCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCK7VibrateControllerCineBloc, oICineBloc, 302085066)
public:
	static constexpr unsigned c_uMinor = 1;

	oCK7VibrateControllerCineBloc() = default;

	// The block part, the two hero flags, the strength, the duration, (from
	// minor 1) the positional flag and the radius.
	bool Serialize(oISerializer& s) override;
	void Entering(oSTime const& time) override;
	bool IgnoreBlocOnSkip() const override { return true; }

	bool m_bVibrateBrannic = false;
	bool m_bVibrateGorvald = false;
	float m_fStrength = 0.f;
	float m_fDuration = 0.f; // seconds
	bool m_bPositional = false;
	float m_fRadius = 20.f; // metres
};
