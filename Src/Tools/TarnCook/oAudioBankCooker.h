#pragma once
// The TarnCook rule for event-bank sources: each "*.banksrc" cooks into the
// binary bank (AudioRuntime/oAudioEvents.h) at its cooked path. A source that
// does not cook (a missing sound file, a bad number) fails with its file, line
// and reason on stderr, and no cooked file is left behind.

#include "Resource/oCooking.h"

class oCAudioBankCooker : public oIResourceCooker
{
public:
	oCAudioBankCooker();
	bool Cook(oCCookingVariant const& variant, oCResourceCookingInfo& info) override;
};
