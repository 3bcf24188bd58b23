#pragma once
// oCK7CampAreaGoState: what the game save keeps of a camp area: its best
// score and whether the heroes were inside it. Stored (1.0): the best
// score, then the in-camp flag.

#include "Engine/Saves/oStateSave.h"

#include <cstdint>

class oCK7CampAreaGoState : public oIGoState
{
	oREFLECTED_VIRTUAL_CLASS(oCK7CampAreaGoState, oIGoState, 299444498)
public:
	oCK7CampAreaGoState() = default;
	oCK7CampAreaGoState(oCK7CampAreaGoState const& other) : oIGoState(), m_bInCamp(other.m_bInCamp), m_uHighScore(other.m_uHighScore) {}
	oCK7CampAreaGoState& operator=(oCK7CampAreaGoState const& other)
	{
		m_bInCamp = other.m_bInCamp;
		m_uHighScore = other.m_uHighScore;
		return *this;
	}

	bool Serialize(oISerializer& s) override;
	void Clear()
	{
		m_bInCamp = false;
		m_uHighScore = 0;
	}

	bool m_bInCamp = false;
	uint32_t m_uHighScore = 0;
};
