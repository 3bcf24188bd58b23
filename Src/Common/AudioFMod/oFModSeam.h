#pragma once
// The one seam through which tests steer the runtime under the audio module:
// the output the runtime mixes to, the drivers it reports, and faults to
// inject at start-up and in the play gate. The program never sets it.

#include "AudioRuntime/oAudioRuntime.h"

#include <string>
#include <vector>

struct oSFModRuntimeSeam
{
	// The output the runtime opens (Buffer: the test renders the mix itself).
	oEAudioOutput m_eOutput = oEAudioOutput::Buffer;
	// Named drivers reported in place of the device's; none: the real list.
	bool m_bNamedDrivers = false;
	std::vector<std::string> m_asDrivers;
	int m_iDefaultDriver = 0;
	int m_iChosenDriver = -1; // set by the module's driver switch
	// Faults: Init refuses the format this many times; a reported version;
	// the start-up step (3, 5 or 6) that fails.
	int m_iFormatRefusals = 0;
	uint32_t m_uVersion = 0; // 0: the runtime's own
	int m_iFailAtStep = 0;
	// The gate's counts, -2 for the real ones.
	int m_iSystemPlaying = -2;
	int m_iGroupPlaying = -2;
	// What start-up did, in order.
	std::vector<std::string> m_asTrace;
};
