#pragma once
// Blocks that act on their cinematic's time. The stick-time block holds the
// player's time when the playhead reaches it, until a named event of the
// block's own name arrives; an event that comes before the block is reached
// keeps it from holding at all. A stop releases it too.

#include "Cinematic/oCineBloc.h"

class oCStickTimeBloc : public oIInstantCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCStickTimeBloc, oICineBloc, 20521187)
public:
	oCStickTimeBloc() = default;

	// The block part; at minor 0 one more string, read and dropped.
	bool Serialize(oISerializer& s) override;
	void LoadData() override;
	void Entering(oSTime const& time) override;
	void Exiting(oSTime const& time) override;
	void OnEvent(oCGameNamedEvent const& event) override;

	bool IsSticking() const { return m_bSticking; }

private:
	bool m_bSticking = false;
	bool m_bEventReceived = false;
};
