/*
 * Registers the variable classes and implements the bounded steps of the unsigned variable and the
 * cool-down. The cool-down runs no timer: it compares its next-ready time with the time passed in,
 * so its callers must share one clock.
 */
#include "Basis/oGameVariables.h"

#include <cstring>

#include "Reflection/oMetaClass.h"

void oIGameVar::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oIGameVar)

void oCFloatGameVar::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Float game variable"));
}
oREGISTER_CLASS(oCFloatGameVar)

void oCUIntGameVar::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("UInt game variable"));
}
oREGISTER_CLASS(oCUIntGameVar)

unsigned oCUIntGameVar::IncrementValue(unsigned step, unsigned limit)
{
	// Compared before adding, so that nothing wraps.
	m_tCurrent = m_tCurrent >= limit || limit - m_tCurrent <= step ? limit : m_tCurrent + step;
	return m_tCurrent;
}

unsigned oCUIntGameVar::DecrementValue(unsigned step, unsigned limit)
{
	// Compared before subtracting, so nothing wraps: with limit 4 and step 3, 10 becomes 7, 5
	// becomes 4, and 2 is raised to 4.
	m_tCurrent = m_tCurrent <= limit || m_tCurrent - limit <= step ? limit : m_tCurrent - step;
	return m_tCurrent;
}

void oCDelayGameVar::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Delay"));
}
oREGISTER_CLASS(oCDelayGameVar)

float oCDelayGameVar::StoppedTime()
{
	float f;
	uint32_t const bits = c_uStoppedBits;
	std::memcpy(&f, &bits, sizeof f);
	return f;
}

void oCDelayGameVar::Reset()
{
	oCTGameVar<float>::Reset();
	m_fNextReady = StoppedTime();
}

bool oCDelayGameVar::TryStart(float t)
{
	if (!(t >= m_fNextReady))
		return false;
	// With a delay of 2, a start at 10 gives 12: a try at 11 fails, one at 12 succeeds and gives
	// 14.
	m_fNextReady = t + m_tCurrent;
	return true;
}

void oCDelayGameVar::PostponeNextReady(float t, float extra)
{
	if (!(t < m_fNextReady))
		return;
	// Later starts use the longer delay too, until the current value is reset or set again.
	m_tCurrent += extra;
	m_fNextReady += extra;
}
