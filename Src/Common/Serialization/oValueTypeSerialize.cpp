#include "Serialization/oValueTypeSerialize.h"

#include "Kernel/oColor.h"
#include "Kernel/oHashId.h"
#include "Kernel/oTime.h"
#include "Kernel/oUniqueId.h"
#include "Math/oMatrix.h"
#include "Math/oQuaternion.h"
#include "Math/oVec.h"

bool oSTSerialize<oCColor>::Serialize(oISerializer& s, oCColor& v, char const*)
{
	return s.Serialize(v.m_fR, nullptr) && s.Serialize(v.m_fG, nullptr) && s.Serialize(v.m_fB, nullptr) && s.Serialize(v.m_fA, nullptr);
}

bool oSTSerialize<oCVec2>::Serialize(oISerializer& s, oCVec2& v, char const*)
{
	return s.Serialize(v.m_fX, nullptr) && s.Serialize(v.m_fY, nullptr);
}

bool oSTSerialize<oCVec3>::Serialize(oISerializer& s, oCVec3& v, char const*)
{
	return s.Serialize(v.m_fX, nullptr) && s.Serialize(v.m_fY, nullptr) && s.Serialize(v.m_fZ, nullptr);
}

bool oSTSerialize<oCVec3f>::Serialize(oISerializer& s, oCVec3f& v, char const*)
{
	return s.Serialize(v.m_fX, "m_fX") && s.Serialize(v.m_fY, "m_fY") && s.Serialize(v.m_fZ, "m_fZ");
}

bool oSTSerialize<oCVec4>::Serialize(oISerializer& s, oCVec4& v, char const*)
{
	return s.Serialize(v.m_fX, nullptr) && s.Serialize(v.m_fY, nullptr) && s.Serialize(v.m_fZ, nullptr) && s.Serialize(v.m_fW, nullptr);
}

bool oSTSerialize<oCInt2>::Serialize(oISerializer& s, oCInt2& v, char const*)
{
	int x = v.m_iX, y = v.m_iY;
	if (!s.Serialize(x, nullptr) || !s.Serialize(y, nullptr))
		return false;
	v.m_iX = x;
	v.m_iY = y;
	return true;
}

bool oSTSerialize<oCUInt2>::Serialize(oISerializer& s, oCUInt2& v, char const*)
{
	unsigned x = v.m_uX, y = v.m_uY;
	if (!s.Serialize(x, nullptr) || !s.Serialize(y, nullptr))
		return false;
	v.m_uX = x;
	v.m_uY = y;
	return true;
}

bool oSTSerialize<oCQuaternion>::Serialize(oISerializer& s, oCQuaternion& v, char const*)
{
	return s.Serialize(v.m_fX, nullptr) && s.Serialize(v.m_fY, nullptr) && s.Serialize(v.m_fZ, nullptr) && s.Serialize(v.m_fW, nullptr);
}

bool oSTSerialize<oCMatrix4>::Serialize(oISerializer& s, oCMatrix4& v, char const*)
{
	for (int r = 0; r < 4; ++r)
		for (int c = 0; c < 4; ++c)
			if (!s.Serialize(v.m_af[r][c], "value[]"))
				return false;
	return true;
}

bool oSTSerialize<oCUniqueId>::Serialize(oISerializer& s, oCUniqueId& v, char const*)
{
	unsigned a = v.m_u32Val1, b = v.m_u32Val2, c = v.m_u32Val3, d = v.m_u32Val4;
	if (!s.Serialize(a, "m_u32Val1") || !s.Serialize(b, "m_u32Val2") || !s.Serialize(c, "m_u32Val3") || !s.Serialize(d, "m_u32Val4"))
		return false;
	v.m_u32Val1 = a;
	v.m_u32Val2 = b;
	v.m_u32Val3 = c;
	v.m_u32Val4 = d;
	return true;
}

bool oSTSerialize<oCHashId>::Serialize(oISerializer& s, oCHashId& v, char const*)
{
	oCTString<char> name(v.GetName());
	if (!s.Serialize(name, nullptr))
		return false;
	if (!s.IsSaving())
		v.SetName(name);
	return true;
}

bool oSTSerialize<oCDate>::Serialize(oISerializer& s, oCDate& v, char const*)
{
	unsigned short* const fields[] = {&v.m_uYear, &v.m_uMonth, &v.m_uWeekday, &v.m_uDay, &v.m_uHour, &v.m_uMinute, &v.m_uSecond, &v.m_uMillisecond};
	for (unsigned short* f : fields)
		if (!s.Serialize(*f, nullptr))
			return false;
	return true;
}

bool oSTSerialize<oCVersion>::Serialize(oISerializer& s, oCVersion& v, char const*)
{
	return s.Serialize(v.m_u16Major, "m_u16Major") && s.Serialize(v.m_u16Minor, "m_u16Minor");
}
