/*
 * Implements the lights of the scene graph: their reflection data, their culling and their
 * membership in the graph's lists. The type given to the base constructor steers the shared code,
 * and CullingTest casts by it, so it has to match the class. Entering a graph puts a light in the
 * list of its kind, and leaving the graph or being destroyed takes it out. For rendering,
 * oSLightRenderSettings copies a light's values at construction and keeps a pointer to the light,
 * so later changes to the light do not reach the copied values.
 */
#include "Render/Scene/oLight.h"

#include <cmath>

#include "Kernel/Numbers/oUnit.h"
#include "Math/Geometry/oPlane.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Scene/oSceneGraph.h"

// --- labels ----------------------------------------------------------------------------

oCTStr<char> oSLightRenderPipeline::GetLabel(unsigned value)
{
	switch (value)
	{
	case None: return oCTStrLiteral<char>("None");
	case Forward: return oCTStrLiteral<char>("Forward");
	case Deferred: return oCTStrLiteral<char>("Deferred");
	// A value outside the three known ones gives a default-constructed string.
	default: return oCTStr<char>();
	}
}

// --- base ------------------------------------------------------------------------------

void oC3dLightBase::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Light base"));
	oREGISTER_ATTRIBUTE(meta, oC3dLightBase, m_fAmbientIntensity, 22075331)
	->SetLabel(oCTStrLiteral<char>("Ambient"));
	oREGISTER_ATTRIBUTE(meta, oC3dLightBase, m_fDiffuseIntensity, 22075332)
	->SetLabel(oCTStrLiteral<char>("Diffuse"));
	oREGISTER_ATTRIBUTE(meta, oC3dLightBase, m_cColor, 22075333);
}
oREGISTER_CLASS(oC3dLightBase);

oC3dLightBase::oC3dLightBase(oSLightType::EType type) : m_eLightType(type) {}

oC3dLightBase::~oC3dLightBase() = default;

// The factor multiplies the size set in the render settings at the time of the call: factor 2 with
// a setting of 1024 gives 2048.
unsigned oC3dLightBase::GetShadowMapSize(unsigned factor) { return factor * oCRenderSettings::Get().m_uShadowMapSize; }

bool oC3dLightBase::IsActiveOnLayer(oCTStr<char> const& layerName) const
{
	// A light without a layer name is active on every layer; otherwise the names must be equal.
	return m_sLayerName.IsEmpty() || oCTStr<char>(m_sLayerName) == layerName;
}

void oC3dLightBase::SetLightMaterial(oCMaterial* material) { m_pLightMaterial = material; }

// Returns true when the light has to be kept. Only omni lights and bounded directional lights have
// a volume to test here; ambient, spot and unbounded directional lights always pass. The camera
// plays no part.
bool oC3dLightBase::CullingTest(oCFrustum const& frustum, oCCamera const&) const
{
	oCMatrix4 const& world = GetWorldTransform();
	if (m_eLightType == oSLightType::Omni)
	{
		// A sphere of no radius lights nothing; NaN compares false and goes too.
		if (!(m_fRange > 0.f))
			return false;
		return !frustum.IsSphereOutside(world.GetTranslation(), m_fRange);
	}
	if (m_eLightType == oSLightType::Directional && m_bBounded)
	{
		// The cast rests on the type tested just above, which oC3dDirectionalLight passes to the
		// base constructor.
		oC3dDirectionalLight const& light = static_cast<oC3dDirectionalLight const&>(*this);
		float const depth = m_bUseRangeAsDepth ? m_fRange : light.m_fFar;
		// An empty depth interval holds nothing to light.
		if (!(depth >= light.m_fNear))
			return false;
		// The box is centred on the light across its direction and runs from the near distance to
		// the depth along local z. An extent of (10, 4) gives x from -5 to 5 and y from -2 to 2.
		oCVec2 const half = light.GetExtent() * 0.5f;
		oCBox3 box;
		box.m_v3Min = oCVec3(-half.m_fX, -half.m_fY, light.m_fNear);
		box.m_v3Max = oCVec3(half.m_fX, half.m_fY, depth);
		// The placement is built from rotation and position instead of taking the world matrix, so
		// a scale in that matrix does not stretch the box.
		oCMatrix4 placement;
		placement.SetOrientation(GetRotation());
		placement.SetTranslation(world.GetTranslation());
		return !frustum.IsBoxOutside(box, placement);
	}
	return true;
}

// --- kinds -----------------------------------------------------------------------------

// Each kind heads its graph's list of that kind while it is in the graph. A
// light destroyed while attached leaves the list in its own destructor: the
// base's destructor detaches it from the graph when the kind's part is gone,
// and would leave a dangling entry that the next walk of the list follows.
#define oLIGHT_KIND_GRAPH_LIST_(Class, Grab) \
	Class::~Class() \
	{ \
		if (oCTNodeListNode<Class>::IsInList()) \
			oCTNodeListNode<Class>::GetList()->Remove(this); \
	} \
	void Class::_AddedToGraph() \
	{ \
		oC3dLightBase::_AddedToGraph(); \
		GetSceneGraph()->Grab().InsertFirst(this); \
	} \
	void Class::_RemovingFromGraph() \
	{ \
		if (oCTNodeListNode<Class>::IsInList()) \
			oCTNodeListNode<Class>::GetList()->Remove(this); \
		oC3dLightBase::_RemovingFromGraph(); \
	}

void oC3dAmbientLight::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Ambient light"));
}
oREGISTER_CLASS(oC3dAmbientLight);
oC3dAmbientLight::oC3dAmbientLight() : oC3dLightBase(oSLightType::Ambient) {}
// The macro's hooks mirror each other: the base is told first on entry and last on removal, so the
// list is left while the base is still attached. The IsInList test lets the destructor do nothing
// for a light that has already left.
oLIGHT_KIND_GRAPH_LIST_(oC3dAmbientLight, GrabAmbientLights)

void oC3dDirectionalLight::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Directional light"));
}
oREGISTER_CLASS(oC3dDirectionalLight);
oC3dDirectionalLight::oC3dDirectionalLight() : oC3dLightBase(oSLightType::Directional) {}
oLIGHT_KIND_GRAPH_LIST_(oC3dDirectionalLight, GrabDirectionalLights)

void oC3dDirectionalLight::SetExtent(oCVec2 const& extent)
{
	m_v2Extent = extent;
	// The minimum of 1 applies to both sides, but only once one of them is 0 or less: (0.5, 2) is
	// kept, (0, 0.5) becomes (1, 1) and (-3, 8) becomes (1, 8).
	if (extent.m_fX <= 0.f || extent.m_fY <= 0.f)
	{
		m_v2Extent.m_fX = m_v2Extent.m_fX < 1.f ? 1.f : m_v2Extent.m_fX;
		m_v2Extent.m_fY = m_v2Extent.m_fY < 1.f ? 1.f : m_v2Extent.m_fY;
	}
}

void oC3dSpotLight::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Spot light"));
}
oREGISTER_CLASS(oC3dSpotLight);
oC3dSpotLight::oC3dSpotLight() : oC3dLightBase(oSLightType::Spot) { m_fRange = 20.f; }
oLIGHT_KIND_GRAPH_LIST_(oC3dSpotLight, GrabSpotLights)

float oC3dSpotLight::ComputeCenterDist() const
{
	// tan(pi/2 - 2a) is the cotangent of 2a, so the result equals range / (2 cos² a). With a as
	// the cone's half angle, that is the point on the axis equally far from the tip and the rim of
	// the base. An angle of pi/6 and a range of 20 give 20 * (1 - 1/3), about 13.3.
	float const halfPi = 1.57079632679f;
	return (1.f - std::tan(halfPi - 2.f * m_fAngle) * std::tan(m_fAngle)) * m_fRange;
}

void oC3dOmniLight::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Omni light"));
	// The position is registered through the node's getter and setter, so an edit goes through
	// SetTranslation and does not write a member directly.
	oREGISTER_PROPERTY(meta, oCBasic3dGraphNode, GetTranslation, SetTranslation, 2577589)
	->SetLabel(oCTStrLiteral<char>("Position"));
	// CullingTest uses m_fRange for the sphere and reads neither of these two distances, so
	// changing them does not alter when the light is culled.
	oIMetaAttribute* distMin = oREGISTER_ATTRIBUTE(meta, oC3dOmniLight, m_fDistMin, 2577170);
	distMin->SetLabel(oCTStrLiteral<char>("Min distance"));
	distMin->SetUnit(oCUnit::M);
	distMin->AddConstraint(*oNew<oCTMinMetaConstraint<float>>(0.f));
	oIMetaAttribute* distMax = oREGISTER_ATTRIBUTE(meta, oC3dOmniLight, m_fDistMax, 2577171);
	distMax->SetLabel(oCTStrLiteral<char>("Max distance"));
	distMax->SetUnit(oCUnit::M);
	distMax->AddConstraint(*oNew<oCTMinMetaConstraint<float>>(0.f));
}
oREGISTER_CLASS(oC3dOmniLight);
oC3dOmniLight::oC3dOmniLight() : oC3dLightBase(oSLightType::Omni) {}
oLIGHT_KIND_GRAPH_LIST_(oC3dOmniLight, GrabOmniLights)

#undef oLIGHT_KIND_GRAPH_LIST_

// --- render settings -------------------------------------------------------------------

oSLightRenderSettings::oSLightRenderSettings(oC3dLightBase const& light)
	: m_pLight(&light), m_cColor(light.m_cColor), m_bCastsShadows(light.m_bCastsShadows), m_qRotation(light.GetRotation()),
	  m_v3Position(light.GetWorldPosition()), m_fRange(light.m_fRange), m_fDiffuseIntensity(light.m_fDiffuseIntensity),
	  m_eLightType(light.GetLightType()), m_u8MaterialSlot(light.m_u8MaterialSlot), m_u8Priority(light.m_u8Priority),
	  m_pLightMaterial(light.GetLightMaterial())
{
}
