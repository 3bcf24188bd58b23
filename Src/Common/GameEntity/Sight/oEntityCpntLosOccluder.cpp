/*
 * Settings build an outline around their own origin; each component hands it to its occluder in
 * Init and from then on supplies only a 2D matrix. Link prepares the locator that this matrix is
 * computed from. Activation places the occluder, inserts it in the scene's tree and updates it,
 * and a dynamic component repeats the placing and updating in each step. Deactivation takes the
 * occluder out of the tree, and Destroy clears its nodes.
 */
#include "GameEntity/Sight/oEntityCpntLosOccluder.h"

#include <cmath>

#include "GameEntity/Positioning/oEntityCpntGpn.h"
#include "GameEntity/Sight/oLosSceneContext.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Kernel/Numbers/oMath.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

// --- occluder ----------------------------------------------------------------------------------

oCTStr<char> oSLosOccluderShape::GetLabel(int index)
{
	switch (index)
	{
	case Circle: return oCTStrLiteral<char>("Circle");
	case Rectangle: return oCTStrLiteral<char>("Rectangle");
	default: return oCTStr<char>();
	}
}
void oEnumStaticConstructor(oCEnumMetaClass& meta, oSLosOccluderShape::EType*)
{
	meta.SetName(oCTStrLiteral<char>("oSLosOccluderShape"));
	meta.SetLabel(oCTStrLiteral<char>("Los Occluder Shape"));
	// Each value's id is the first id plus the value, so Rectangle gets 263639480 + 1 = 263639481.
	for (int value = 0; value < oSLosOccluderShape::Count; ++value)
		meta.AddEnumValue(oSLosOccluderShape::c_uFirstValueId + unsigned(value), value, oSLosOccluderShape::GetLabel(value),
			oSLosOccluderShape::GetLabel(value));
}
oREGISTER_ENUM(oSLosOccluderShape::EType)

void oCEntityCpntLosOccluderSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Line of sight Occluder");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::Eye);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::LineOfSight());
}
oREGISTER_CLASS(oCEntityCpntLosOccluderSettings)

oCEntityCpntLosOccluderSettings::oCEntityCpntLosOccluderSettings()
{
	m_oLocator.SetOwner(*this);
	UpdateMesh();
}

oIMetaClass const* oCEntityCpntLosOccluderSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntLosOccluder>::MetaClass();
}

bool oCEntityCpntLosOccluderSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Data of minor 0 has no dynamic flag, so m_bDynamic then keeps the value it had. The fields
	// below carry no names, which leaves their order as the only description of the layout.
	if (minor >= 1 && !s.Serialize(m_bDynamic, nullptr))
		return false;
	int shape = int(m_eShape);
	if (!s.Serialize(shape, nullptr))
		return false;
	m_eShape = oSLosOccluderShape::EType(shape);
	return s.Serialize(m_fRadius, nullptr) && s.Serialize(m_uSegmentCount, nullptr) && oSTSerialize<oCVec2>::Serialize(s, m_v2Size, nullptr) &&
		   s.Serialize(m_oLocator, nullptr);
}

void oCEntityCpntLosOccluderSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oLocator.OnGameRegister();
	// Loading changes the fields without touching the mesh, so the outline built in the
	// constructor has to be replaced here.
	UpdateMesh();
}

void oCEntityCpntLosOccluderSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oLocator.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCEntityCpntLosOccluderSettings::UpdateMesh()
{
	// Clearing first means that a rejected shape leaves an empty mesh, not the previous outline.
	m_oEdgeMesh.ClearContent();
	if (m_eShape == oSLosOccluderShape::Rectangle)
	{
		// A rectangle of no area blocks nothing, as a circle of radius 0 does.
		if (m_v2Size.m_fX > 0.f && m_v2Size.m_fY > 0.f && std::isfinite(m_v2Size.m_fX) && std::isfinite(m_v2Size.m_fY))
			m_oEdgeMesh.AddRec(m_v2Size);
		else
			oReportError("GameEntity", "Line of sight occluder %s: size (%g, %g) encloses nothing; it blocks nothing",
				GetCpntId().GetName().GetPtr(), double(m_v2Size.m_fX), double(m_v2Size.m_fY));
	}
	else if (m_eShape == oSLosOccluderShape::Circle)
	{
		// The comparison already rejects NaN; isfinite is there for infinity, which is above 0.
		if (m_fRadius > 0.f && std::isfinite(m_fRadius))
			m_oEdgeMesh.AddCircle(oCVec2(0.f, 0.f), m_fRadius, m_uSegmentCount);
		else
			oReportError("GameEntity", "Line of sight occluder %s: radius %g encloses nothing; it blocks nothing", GetCpntId().GetName().GetPtr(),
				double(m_fRadius));
	}
}

void oCEntityCpntLosOccluder::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntLosOccluder)

void oCEntityCpntLosOccluder::Init(oCEntity& entity)
{
	oIEntityCpnt::Init(entity);
	m_oOccluder.Set2dEdgeMesh(Settings().GetEdgeMesh());
}

void oCEntityCpntLosOccluder::Destroy()
{
	m_oOccluder.ClearAllNode();
	oIEntityCpnt::Destroy();
}

void oCEntityCpntLosOccluder::Link()
{
	oIEntityCpnt::Link();
	Settings().m_oLocator.SetupLocator(GrabEntity(), m_oLocator);
}

void oCEntityCpntLosOccluder::Unlink()
{
	m_oLocator.Destroy();
	oIEntityCpnt::Unlink();
}

// Reduces the world matrix to a heading and a position on the ground. The angle runs from +Z
// towards +X and comes from the at axis alone: (1, 0, 0) gives a = π/2, so c is about 0 and s is
// 1. World Z becomes the second 2D coordinate and height is dropped.
void oCEntityCpntLosOccluder::_ComputeMatrix2(oCMatrix2& out) const
{
	oCMatrix4 world;
	oComputeLocatorOrEntityMatrix(m_oLocator, *GetEntity(), world);
	oCVec3 const z = world.GetAt();
	float a;
	// With almost no Z part only the sign of X decides, so an at axis pointing straight up, with X
	// = 0, gets the fixed angle π/2.
	if (std::fabs(z.m_fZ) < 1e-6f)
		a = z.m_fX >= 0.f ? c_fPi * 0.5f : -c_fPi * 0.5f;
	else
		a = std::atan2(z.m_fX, z.m_fZ);
	float const c = std::cos(a), s = std::sin(a);
	oCVec3 const t = world.GetTranslation();
	out = oCMatrix2(c, -s, s, c, t.m_fX, t.m_fZ);
}

void oCEntityCpntLosOccluder::InternActivate()
{
	if (oCLosSceneContext* los = oEntityLosSceneContext(GrabEntity()))
	{
		oCMatrix2 m;
		_ComputeMatrix2(m);
		// The matrix is set before the insertion, so the occluder enters the tree at its present
		// place and not at that of an earlier activation.
		m_oOccluder.SetMatrix(m);
		m_oOccluder.AddToOccluderNodeTree(los->GrabOccluderTree());
		m_oOccluder.UpdateOccluder();
	}
	if (Settings().m_bDynamic)
		ConnectToStepUpdate(c_iStepPriority);
}

void oCEntityCpntLosOccluder::InternDeactivate()
{
	// Asks for the connection itself and not for m_bDynamic, so connecting and disconnecting stay
	// paired even if the setting changed while active.
	if (IsConnectedToStepUpdate())
		DisconnectToStepUpdate(c_iStepPriority);
	if (oCLosSceneContext* los = oEntityLosSceneContext(GrabEntity()))
		m_oOccluder.RemoveToOccluderNodeTree(los->GrabOccluderTree());
}

void oCEntityCpntLosOccluder::StepUpdate(oSTime const&)
{
	oCMatrix2 m;
	_ComputeMatrix2(m);
	m_oOccluder.SetMatrix(m);
	m_oOccluder.UpdateOccluder();
}
