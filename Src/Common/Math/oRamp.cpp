#include "Math/oRamp.h"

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
