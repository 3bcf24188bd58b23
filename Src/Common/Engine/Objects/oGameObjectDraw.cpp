// Debug and editor drawing of game objects. The immediate renderer's
// declarations do not mix with the resource headers of a unity batch, so this
// file is built alone.
#include "Engine/Objects/oGameObject.h"

#include "Math/Geometry/oBox.h"
#include "Math/Geometry/oImRenderer.h"

namespace
{
	// The debug-draw flag "WorldOBox".
	constexpr int c_iWorldOBoxFlagId = 264442687;
}

void oCGameObject::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	if (info.HasFlag(c_iWorldOBoxFlagId))
	{
		oCOBox3 box;
		box.m_m4Transform = oCMatrix4::Identity;
		GetWorldOBox(box);
		renderer.DrawOBox(box, oCImDrawOpt(oColors::Yellow));
	}
	for (oCGoComponent* component : m_apComponents)
		component->DebugDraw(renderer, info);
}

void oCGameObject::Draw3dAdapter(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCOBox3 box;
	box.m_m4Transform = oCMatrix4::Identity;
	GetWorldOBox(box);
	oCVec3 const& lo = box.m_b3Box.m_v3Min;
	oCVec3 const& hi = box.m_b3Box.m_v3Max;
	if (lo == oCVec3::Null && hi == oCVec3::Null)
		return;
	for (oCGoComponent* component : m_apComponents)
		component->DebugDraw(renderer, info);
	if (m_apComponents.IsEmpty() && (info.m_bPreSelected || info.m_bSelected))
	{
		box.m_b3Box.m_v3Min = lo - oCVec3(0.02f, 0.02f, 0.02f);
		box.m_b3Box.m_v3Max = hi + oCVec3(0.02f, 0.02f, 0.02f);
		renderer.DrawOBox(box, info.m_oOptions);
	}
}
