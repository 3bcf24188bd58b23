/*
 * Keeps an oriented box in step with the object's position, rotation and size, and tests tile
 * boxes against it. Loading, registration, the initial placement setters and Scale all end in
 * _RecomputeBoxes, which rebuilds the box that Contains reads.
 */
#include "Game/Terrain/oBasicHeightMapLimiterGo.h"

#include <cmath>

#include "Reflection/oMetaClass.h"
#include "Serialization/oValueTypeSerialize.h"

void oCBasicHeightMapLimiterGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Basic HeightMap Limiter");
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCBasicHeightMapLimiterGo)

oCBasicHeightMapLimiterGo::oCBasicHeightMapLimiterGo()
{
	SetGameUpdatable(true);
	m_oWorldBox.m_m4Transform = oCMatrix4::Identity;
	m_oWorldBox.m_b3Box = oCBox3::Empty;
}

bool oCBasicHeightMapLimiterGo::Serialize(oISerializer& s)
{
	// Read into a copy, so a refused or broken read leaves m_v3Size as it was.
	oCVec3 size = m_v3Size;
	if (!oCDynPosRotGo::Serialize(s) || !oSTSerialize<oCVec3>::Serialize(s, size, nullptr))
		return false;
	if (s.IsSaving())
		return true;
	for (float v : {size.m_fX, size.m_fY, size.m_fZ})
		if (!std::isfinite(v) || v <= 0.f)
			return false;
	m_v3Size = size;
	_RecomputeBoxes();
	return true;
}

void oCBasicHeightMapLimiterGo::OnGameRegister()
{
	oCDynPosRotGo::OnGameRegister();
	_RecomputeBoxes();
}

void oCBasicHeightMapLimiterGo::SetInitialPos(oCVec3 const& pos)
{
	oCDynPosRotGo::SetInitialPos(pos);
	_RecomputeBoxes();
}

void oCBasicHeightMapLimiterGo::SetInitialRot(oCQuaternion const& rot)
{
	oCDynPosRotGo::SetInitialRot(rot);
	_RecomputeBoxes();
}

void oCBasicHeightMapLimiterGo::Scale(oCVec3 const& factor)
{
	// fmax returns its other operand when one is NaN, so a NaN or negative factor also ends at 1;
	// a height of 3 scaled by 0.2 gives 0.6 and becomes 1.
	m_v3Size.m_fX = std::fmax(m_v3Size.m_fX * factor.m_fX, 1.f);
	m_v3Size.m_fY = std::fmax(m_v3Size.m_fY * factor.m_fY, 1.f);
	m_v3Size.m_fZ = std::fmax(m_v3Size.m_fZ * factor.m_fZ, 1.f);
	_RecomputeBoxes();
}

void oCBasicHeightMapLimiterGo::_RecomputeBoxes()
{
	m_oWorldBox.m_m4Transform = oCMatrix4::Identity;
	m_oWorldBox.m_m4Transform.SetOrientation(GetRot());
	m_oWorldBox.m_m4Transform.SetTranslation(GetPos());
	// The position is the box's centre: a size of 10, 3, 10 reaches 5, 1.5 and 5 to each side.
	oCVec3 const half = m_v3Size * 0.5f;
	m_oWorldBox.m_b3Box.m_v3Min = oCVec3(-half.m_fX, -half.m_fY, -half.m_fZ);
	m_oWorldBox.m_b3Box.m_v3Max = half;
}

bool oCBasicHeightMapLimiterGo::Contains(oCBox3 const& box) const
{
	oCBox3 w;
	m_oWorldBox.ComputeWorldBox(w);
	return box.m_v3Min.m_fX >= w.m_v3Min.m_fX && box.m_v3Min.m_fY >= -c_fHeightRange && box.m_v3Min.m_fZ >= w.m_v3Min.m_fZ &&
		   w.m_v3Max.m_fX >= box.m_v3Max.m_fX && c_fHeightRange >= box.m_v3Max.m_fY && w.m_v3Max.m_fZ >= box.m_v3Max.m_fZ;
}
