/*
 * The trigger rectangle is stored relative to the object, and the world rectangle is derived from
 * it, never stored. It is rebuilt after each Serialize and each SetInitialPos, and GetWorldOBox
 * and DebugDraw work from the derived one. Code that writes m_oTriggerArea directly must call
 * _ComputeWorldTriggerLimits itself, or the box stays where it was.
 */
#include "Tarn/Cameras/oK7LurkArenaCameraGo.h"

#include <cmath>

#include "Basis/oGameReport.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

void oCK7LurkArenaCameraGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Lurk Arena Camera Area (old, deprecated)");
	meta.SetVersion(oCVersion(1, c_uMinor));
}
oREGISTER_CLASS(oCK7LurkArenaCameraGo)

bool oCK7LurkArenaCameraGo::Serialize(oISerializer& s)
{
	if (!oCPosRotGo::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// Saving writes the newest layout; loading goes by the minor found in the data, so fields
	// newer than the data are skipped and keep the values they had.
	unsigned const m = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// The order of this chain is the stored format, and it stops at the first failure. Data of
	// minor 1 gives the rectangle but leaves the last three floats alone.
	bool const ok = oSTSerialize<oCVec3>::Serialize(s, m_v3LurkPoint, "") && s.Serialize(m_fLurkDistance, "") &&
					m_oArenaCamera.Serialize(s, "") && (m < 1 || oSTSerialize<oCBox2>::Serialize(s, m_oTriggerArea, "")) &&
					(m < 2 || (s.Serialize(m_fLurkBlendDuration, "") && s.Serialize(m_fLurkMaxSpeed, "") && s.Serialize(m_fLurkGain, "")));
	// Done after a failed read too, so that the world rectangle matches whatever m_oTriggerArea
	// now holds.
	_ComputeWorldTriggerLimits();
	return ok;
}

void oCK7LurkArenaCameraGo::_ComputeWorldTriggerLimits()
{
	oCVec3 const p = GetInitialPos();
	// The copy brings the size; only the centre is then moved. The object's height plays no part.
	m_oWorldTriggerArea = m_oTriggerArea;
	m_oWorldTriggerArea.SetCenter(m_oTriggerArea.GetCenter() + oCVec2(p.m_fX, p.m_fZ));
}

void oCK7LurkArenaCameraGo::SetInitialPos(oCVec3 const& pos)
{
	oCPosRotGo::SetInitialPos(pos);
	// Must follow the base call, because the new position is read back through GetInitialPos.
	_ComputeWorldTriggerLimits();
}

void oCK7LurkArenaCameraGo::OnGameRegister()
{
	oCPosRotGo::OnGameRegister();
	m_oArenaCamera._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCK7LurkArenaCameraGo::OnGameUnregister()
{
	oCPosRotGo::OnGameUnregister();
	m_oArenaCamera.Unresolve();
}

void oCK7LurkArenaCameraGo::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	oCPosRotGo::GameCheck(type, report);
	m_oArenaCamera.GameCheck(int(type), report, this, 0);
	if (type != oSGameCheck::PreStart)
		return;
	// Infinities are caught as well as NaN. The first bad value ends the check, so an object with
	// several gets one entry.
	for (float v : {m_v3LurkPoint.m_fX, m_v3LurkPoint.m_fY, m_v3LurkPoint.m_fZ, m_fLurkDistance, m_oTriggerArea.m_v2Min.m_fX,
			 m_oTriggerArea.m_v2Min.m_fY, m_oTriggerArea.m_v2Max.m_fX, m_oTriggerArea.m_v2Max.m_fY, m_fLurkBlendDuration, m_fLurkMaxSpeed,
			 m_fLurkGain})
		if (!std::isfinite(v))
		{
			report.AddEntry(oSGameReportLevel::Warn, oCTStrLiteral<char>("A value of the lurk camera area is not a number."), 0, this);
			return;
		}
}

void oCK7LurkArenaCameraGo::GetWorldOBox(oCOBox3& box) const
{
	float const y = GetPos().m_fY;
	// The corners are already in world space, so the transform adds nothing.
	box.m_m4Transform = oCMatrix4::Identity;
	box.m_b3Box.m_v3Min = oCVec3(m_oWorldTriggerArea.m_v2Min.m_fX, y, m_oWorldTriggerArea.m_v2Min.m_fY);
	box.m_b3Box.m_v3Max = oCVec3(m_oWorldTriggerArea.m_v2Max.m_fX, y, m_oWorldTriggerArea.m_v2Max.m_fY);
}

void oCK7LurkArenaCameraGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCPosRotGo::DebugDraw(renderer, info);
	oCImDrawOpt const options(info.m_oOptions, oColors::Magenta);
	oCOBox3 box;
	GetWorldOBox(box);
	renderer.DrawOBox(box, options);
	renderer.DrawSphere(m_v3LurkPoint, 2.5f, options);
}
