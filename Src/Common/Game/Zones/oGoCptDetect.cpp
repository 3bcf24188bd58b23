/*
 * Tests on request whether the target object's position lies in a volume that m_oTransform places
 * in the world. GameStart resolves the target and GameStop lets it go, so Detect has an object to
 * test between the two. The owner's own position takes no part: the same transform serves Detect,
 * GetWorldOBox and the debug drawing.
 */
#include "Game/Zones/oGoCptDetect.h"

#include "Basis/oGameReport.h"
#include "Engine/Objects/oGameObject.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oBox.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaGeometryTypes.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

void oCGoCptDetect::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Detect component");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::Radar);
	oREGISTER_ATTRIBUTE(meta, oCGoCptDetect, m_pTarget, 18322)
	->SetLabel("Detected target");
	oREGISTER_ATTRIBUTE(meta, oCGoCptDetect, m_oExtent, 18321)
	->SetLabel("Extent");
}
oREGISTER_CLASS(oCGoCptDetect)

bool oCGoCptDetect::Serialize(oISerializer& s)
{
	if (!oCGoComponent::Serialize(s) || !m_pTarget.Serialize(s, nullptr) || !oSTSerialize<oCExtentUnion>::Serialize(s, m_oExtent, nullptr) ||
		!oSTSerialize<oCMatrix4>::Serialize(s, m_oTransform, nullptr))
		return false;
	// Only loaded data is tested; a save returns true whatever the volume holds.
	if (s.IsSaving() || m_oExtent.IsValid())
		return true;
	oReportError("Game", "Detect component: its volume has an unknown kind or sizes that are not finite");
	return false;
}

void oCGoCptDetect::GameStart()
{
	oCGoComponent::GameStart();
	m_pTarget._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCGoCptDetect::GameStop()
{
	m_pTarget.Unresolve();
	oCGoComponent::GameStop();
}

bool oCGoCptDetect::Detect() const
{
	oCGameObject const* target = m_pTarget.GetResolved();
	// The position is brought into the volume's own space and tested there. With no rotation and a
	// translation of (10, 0, 0), a target at (10.5, 0, 0) is tested as (0.5, 0, 0). To resize the
	// volume use Scale, not the matrix, as this inverse holds for orthonormal axes only.
	return target && m_oExtent.ContainsPoint(m_oTransform.OrthoNormInvTransformPoint(target->GetPos()));
}

void oCGoCptDetect::GetWorldOBox(oCOBox3& box) const
{
	m_oExtent.ComputeBounding(box.m_b3Box);
	box.m_m4Transform = m_oTransform;
}

void oCGoCptDetect::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	// Entries are made for check type 0 only; for other types the component reports nothing.
	if (type != oSGameCheck::EType(0))
		return;
	oCGameObject const* owner = GetOwnerGo();
	m_pTarget.GameCheck(type, report, owner, 0);
	oWarnIfGoPtrEmptyOrNotFound(report, m_pTarget, oCTStrLiteral<char>("Detector has unknown target"), 0, owner);
	if (!oCVec3::IsBaseOrthonormal(m_oTransform.GetRow(0), m_oTransform.GetRow(1), m_oTransform.GetRow(2)))
		report.AddEntry(oSGameReportLevel::EType(1), oCTStrLiteral<char>("Transform is not orthonormal"), 0, owner);
}
