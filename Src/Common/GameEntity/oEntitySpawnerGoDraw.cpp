// Debug drawing of entity spawners. The immediate renderer's declarations do
// not mix with the resource headers of a unity batch, so this file is built
// alone.
#include "GameEntity/oEntitySpawnerGo.h"

#include "Math/Geometry/oBox.h"
#include "Math/Geometry/oImRenderer.h"

void oCEntitySpawnerGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCPosRotGo::DebugDraw(renderer, info);
	bool const emphasis = info.m_bPreSelected || info.m_bSelected;
	if (!emphasis && !info.HasFlag(c_iDebugDrawFlag))
		return;
	for (oCSpawnable* object = m_oSpawner.GetSpawnedObjects().GetFirst(); object; object = object->GetNext())
		object->DebugDraw(renderer, info);
	oCVec3 const at = GetInitialPos();
	if (IsPickAllowed() || info.m_bSelected)
	{
		oCColor colour = emphasis ? info.m_oColor : oColors::DarkRed;
		if (m_oSector.IsNotEmpty() && !m_bSectorEnabled)
			colour = oColors::DarkGray;
		oCMatrix4 place = oCMatrix4::Identity;
		place.SetTranslation(at);
		renderer.DrawSphere(place, 0.2f, oCImDrawOpt(colour));
		// The initial rotation: an arrow along Y, a cross of Z and X.
		oCQuaternion const& q = GetInitialRot();
		oCVec3 const x = q.TransformVector(oCVec3(1.f, 0.f, 0.f));
		oCVec3 const y = q.TransformVector(oCVec3(0.f, 1.f, 0.f));
		oCVec3 const z = q.TransformVector(oCVec3(0.f, 0.f, 1.f));
		oCImDrawOpt const red(oColors::Red);
		oCVec3 const tip = at + y * 1.f;
		renderer.DrawLine(at + y * -0.5f, tip, red);
		renderer.DrawLine(at + y * 0.9f + x * 0.1f, tip, red);
		renderer.DrawLine(at + y * 0.9f - x * 0.1f, tip, red);
		renderer.DrawLine(at + z * 0.5f, at + z * -0.5f, red);
		renderer.DrawLine(at + x * 0.5f, at + x * -0.5f, red);
	}
	if (emphasis)
	{
		oCOBox3 box;
		GetWorldOBox(box);
		renderer.DrawOBox(box.m_b3Box.m_v3Min, box.m_b3Box.m_v3Max, box.m_m4Transform, oCImDrawOpt(info.m_oColor));
	}
	// The line to the sector comes with bound sectors.
}
