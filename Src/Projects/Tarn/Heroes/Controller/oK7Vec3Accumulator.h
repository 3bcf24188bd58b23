#pragma once
// oCVec3Accumulator: the last samples of a vector (the heroes' velocity),
// averaged. Add advances the write index first, so after a reset the store
// grows to window - 1 samples before its first overwrite (at index 0) and
// holds the full window only from its second pass. Main thread only.

#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oVec.h"

class oCVec3Accumulator
{
public:
	void Reset(unsigned window)
	{
		m_av3Samples.Clear();
		m_uWindow = window;
		m_uIndex = 0;
	}
	void Add(oCVec3 const& sample)
	{
		++m_uIndex;
		if (m_uIndex >= m_uWindow)
			m_uIndex = 0;
		if (m_uIndex < m_av3Samples.GetLength())
			m_av3Samples[m_uIndex] = sample;
		else
			m_av3Samples.AddCopy(sample);
	}
	// The componentwise mean of the stored samples; zero without any.
	oCVec3 ComputeAverage() const
	{
		oCVec3 sum(0.f, 0.f, 0.f);
		unsigned const n = m_av3Samples.GetLength();
		for (unsigned i = 0; i < n; ++i)
			sum = sum + m_av3Samples[i];
		return n ? sum * (1.f / float(n)) : sum;
	}
	unsigned GetCount() const { return m_av3Samples.GetLength(); }

private:
	oCTVector<oCVec3> m_av3Samples;
	unsigned m_uIndex = 0;
	unsigned m_uWindow = 0;
};
