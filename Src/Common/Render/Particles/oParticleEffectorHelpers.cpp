#include "Render/Particles/oParticleEffectorHelpers.h"

#include <cmath>

#include "Kernel/Runtime/oConsole.h"
#include "Math/Curves/oRamp.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oSubject.h"
#include "Render/Particles/oParticleBases.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Serialization/oMathCurvesSerialize.h"

oCMatrix4 oParticleGizmoMatrix(oI3dGraphNode const& node, oCMatrix4 const& emit)
{
	oCMatrix4 m;
	m.Mul(emit, node.GetWorldTransform());
	return m;
}

oCControlPointCurve oParticleLinearCurve(float y0, float y1)
{
	oCControlPointCurve curve;
	curve.Insert(oCControlPoint(oCVec2(0.f, y0), oSControlPointControl::Linear));
	curve.Insert(oCControlPoint(oCVec2(1.f, y1), oSControlPointControl::Linear));
	curve.DiscretiseCurveComplete();
	return curve;
}

bool oParticleCurveIsFinite(oCControlPointCurve const& curve)
{
	auto finite = [](oCVec2 const& v) { return std::isfinite(v.m_fX) && std::isfinite(v.m_fY); };
	for (oCControlPoint const& p : curve.m_aoPoints)
		if (!finite(p.m_v2Center) || !finite(p.m_v2In) || !finite(p.m_v2Out))
			return false;
	return true;
}

bool oParticleEffectorMinor(oISerializer& s, unsigned classId, unsigned current, unsigned& minor)
{
	if (s.IsSaving())
	{
		minor = current;
		return true;
	}
	minor = s.GetLoadedClassInfo(classId).GetMinorVersion();
	if (minor <= current)
		return true;
	oReportError("Particles", "'%s': an effector record of minor version %u is newer than this build reads (%u)",
		s.GetDebugDataSourceName().GetPtr(), minor, current);
	return false;
}

bool oSerializeParticleCurve(oISerializer& s, oCControlPointCurve& curve, bool asRamp)
{
	if (asRamp && !s.IsSaving())
	{
		oCFloatRamp ramp;
		if (!oSTSerialize<oCFloatRamp>::Serialize(s, ramp, nullptr))
			return false;
		curve.ConvertFromFloatRamp(ramp);
	}
	else if (!oSTSerialize<oCControlPointCurve>::Serialize(s, curve, nullptr))
		return false;
	if (s.IsSaving() || oParticleCurveIsFinite(curve))
		return true;
	oReportError("Particles", "'%s': an effector curve has points that are not numbers", s.GetDebugDataSourceName().GetPtr());
	return false;
}

bool oParticleEffectorLoaded(oISerializer& s, oI3dParticleEffectorSetting& settings, bool ok)
{
	if (ok || s.IsSaving())
		return ok;
	settings.m_bActive = false;
	oReportError("Particles", "'%s': the %s record cannot be read: the effector is off", s.GetDebugDataSourceName().GetPtr(),
		settings.GetMetaClass()->GetName().GetPtr());
	return false;
}

void const* oParticleSubjectParentObject(oCRecSubject const& subject)
{
	oCRecSubject const* parent = subject.GetParent();
	return parent ? parent->GetValue().GetData() : nullptr;
}
