#pragma once
// Two game blocks that act once, when the playhead reaches them, with
// nothing to undo:
//
// - oCK7EntityFootStepCineBloc plays one footstep effect for the character
//   whose component plays the cinematic (the context's first entity
//   component user), chosen by the kind of ground it stands on: nothing in
//   the air, without physics or without surface effects.
// - oCK7ChangeDolmarStateCineBloc puts the scene's standing stone into an
//   elemental state; nothing without a registered stone.
//
//     oCK7ChangeDolmarStateCineBloc& ice = *oNew<oCK7ChangeDolmarStateCineBloc>();
//     ice.m_eState = oSK7DolmarElementalState::Ice;
//     ice.SetStartTime(2.f);
//     cinematic.AddBloc(ice);
//
// A skip runs both. Main thread only.

#include "Cinematic/oCineBloc.h"
#include "Tarn/World/oK7WorldObjects.h"

class oCK7EntityFootStepCineBloc : public oIInstantCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityFootStepCineBloc, oICineBloc, 296469753)
public:
	oCK7EntityFootStepCineBloc() = default;
	void Entering(oSTime const& time) override;
};

class oCK7ChangeDolmarStateCineBloc : public oIInstantCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCK7ChangeDolmarStateCineBloc, oICineBloc, 297609389)
public:
	oCK7ChangeDolmarStateCineBloc() = default;
	// The block part, then the state; a stored state outside [0, 4) fails.
	bool Serialize(oISerializer& s) override;
	void Entering(oSTime const& time) override;

	oSK7DolmarElementalState::EType m_eState = oSK7DolmarElementalState::Rock;
};
