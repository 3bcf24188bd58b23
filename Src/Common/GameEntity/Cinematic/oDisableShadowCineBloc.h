#pragma once
// "Disable shadows": a duration block that switches shadow rendering off
// (the process-wide render settings' shadows switch) from its entry to its
// exit, for shots where shadows are unwanted or too costly.
//
// Blocks may overlap, in one cinematic or across several: the entries are
// counted, the first one keeps the switch as it found it, and only the last
// exit puts that value back. So two overlapping blocks keep shadows off
// until both are done, and a block entered while shadows were already off
// leaves them off. Main thread only.

#include "Cinematic/oCineBloc.h"

class oCDisableShadowCineBloc : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCDisableShadowCineBloc, oIDurationCineBloc, 300787497)
public:
	oCDisableShadowCineBloc() : oIDurationCineBloc(1.f) {}
	~oCDisableShadowCineBloc() override;

	void Entering(oSTime const& time) override;
	void Exiting(oSTime const& time) override;

	// Blocks between their entry and their exit, all cinematics together.
	static unsigned GetHoldCount() { return ms_uHolds; }

private:
	void _Release();

	bool m_bHolding = false;
	static inline unsigned ms_uHolds = 0;
	static inline bool ms_bShadowsBefore = true; // the switch at the first entry
};
