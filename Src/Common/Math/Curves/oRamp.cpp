/*
 * Loads stored keys into a ramp, leaving them sorted and an evaluator chosen for them, and finds
 * the largest key values of the float and vector ramps.
 */
#include "Math/Curves/oRamp.h"

#include <algorithm>

template <class T>
bool oCTRamp<T>::SetLoadedKeys(oCTBuffer<oCKey const> const& keys, float min, float max)
{
	m_aKeys.Clear();
	m_fValidMin = min;
	m_fValidMax = max;
	bool ok = true;
	unsigned n = 0;
	for (; n < keys.GetLength(); ++n)
		if (std::isnan(keys[n].m_Key) || oRampHasNaN(keys[n].m_Value))
		{
			ok = false;
			break;
		}
	m_aKeys.InsertCopyRange(0, keys.GetData(), n);
	if (!m_aKeys.IsSorted())
		std::stable_sort(m_aKeys.begin(), m_aKeys.end(), oSTIndexVectorPairLess<float, T>()); // equal keys keep their order
	// The choice depends on the key count, order and values and on the valid range, so it must
	// follow the sort and both range assignments.
	_ComputeEvalFunction();
	return ok;
}


template class oCTRamp<float>;
template class oCTRamp<oCVec2>;
template class oCTRamp<oCColor>;

float oCFloatRamp::GetValueMax() const
{
	float m = c_fUnboundedMin;
	for (oCKey const& k : GetData())
		if (k.m_Value > m)
			m = k.m_Value;
	return m;
}

oCVec2 oCVec2Ramp::GetValueMax() const
{
	oCVec2 m(c_fUnboundedMin, c_fUnboundedMin);
	for (oCKey const& k : GetData())
	{
		if (k.m_Value.m_fX > m.m_fX)
			m.m_fX = k.m_Value.m_fX;
		if (k.m_Value.m_fY > m.m_fY)
			m.m_fY = k.m_Value.m_fY;
	}
	return m;
}
