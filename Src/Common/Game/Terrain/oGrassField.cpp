/*
 * Scatters grass blades as single vertices over a rectangle or a height-map tile and keeps a
 * field's render objects and shader parameters in step with them. Init creates the node, graphic
 * object and mesh, binds the parameters and asks for a rebuild; Update then places the blades and
 * derives the bounding box from what the placement measured. The setters in between write shader
 * parameters, and of these only the height touches the box. The tile path is static: it uses no
 * field state and shares only the candidate count and the seeded generator with the field.
 */
#include "Game/Terrain/oGrassField.h"

#include <algorithm>
#include <cmath>

#include "Basis/oWeatherSceneContext.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Look/oMainViewPipeline.h"
#include "Game/Terrain/oHmInputLayer.h"
#include "Game/Terrain/oHmSampling.h"
#include "Game/Terrain/oHmTileGenerators.h"
#include "Kernel/Runtime/oConsole.h"
#include "Physics/oPhysicWorld.h"
#include "Reflection/oMetaClass.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Scene/oGraphic3dObject.h"
#include "Render/Views/oViewRenderLayer.h"
#include "Basis/oCamera.h"
#include "Serialization/oMathCurvesSerialize.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Spatial/oTriangleMesh.h"

namespace
{
	oCGfxId const c_oHeightId("_grassHeight");
	oCGfxId const c_oWidthRatioId("_grassWidthRatio");
	oCGfxId const c_oHeightNoiseRatioId("_grassHeightNoiseRatio");
	oCGfxId const c_oNbQuadId("_grassNbQuad");
	oCGfxId const c_oCameraOrientedId("_grassCameraOriented");
	oCGfxId const c_oWindDirectionId("_windDirection");
	oCGfxId const c_oWindForceId("_windForce");
	oCGfxId const c_oWindFrequencyId("_windFrequency");
	oCGfxId const c_oCollisionMapId("_collisionMap");
	oCGfxId const c_oTopViewProjMatId("_topViewProjMat");
	char const* const c_szTopViewLayer = "Top View Layer";

	template <class THolder>
	void oBindParam(THolder& holder, oCShaderParamSet& set, oCGfxId const& id, typename THolder::ValueType const& value)
	{
		// Looks for an existing parameter first, so a value already in the set survives; the
		// default is used only when a new one has to be created.
		holder.InitWithoutCreating(set, id);
		if (!holder.GetParam())
			holder.Init(set, id, value);
	}
} // namespace

// --- enumerations -----------------------------------------------------------------------------

char const* oSGrassPositioning::GetLabel(unsigned index)
{
	// Indexed by the enumeration's value, so the order must follow EType; an index equal to Count
	// already gives null.
	static char const* const s_aLabels[] = {"Default", "Stick to ground"};
	return index < Count ? s_aLabels[index] : nullptr;
}

char const* oSFallOff::GetLabel(unsigned index)
{
	static char const* const s_aLabels[] = {"None", "Distance From Center", "Distance From Edge"};
	return index < Count ? s_aLabels[index] : nullptr;
}

// --- settings ---------------------------------------------------------------------------------

namespace
{
	void oDefaultFalloff(oCFloatRamp& ramp)
	{
		ramp.Clear();
		ramp.SetValidRange(0.f, 1.f);
		ramp.SetOrInsertAt(0.f, 1.f);
		ramp.SetOrInsertAt(1.f, 0.f);
	}

	template <class E>
	bool oSerializeEnum(oISerializer& s, E& value, unsigned count)
	{
		// Travels as 32 bits whatever the enumeration's own width, and a loaded number is checked
		// before it is converted to E.
		uint32_t v = uint32_t(value);
		if (!s.Serialize(v, nullptr))
			return false;
		if (!s.IsSaving())
			value = v < count ? E(v) : E(0);
		return true;
	}
} // namespace

void oCGrassFieldSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Grassfield settings");
	// Serialize assumes the same minor number, 2, when it saves; a new stored field has to raise
	// both.
	meta.SetVersion(oCVersion(1, 2));
}
oREGISTER_CLASS(oCGrassFieldSettings)

oCGrassFieldSettings::oCGrassFieldSettings() { oDefaultFalloff(m_oFalloff); }

bool oCGrassFieldSettings::Serialize(oISerializer& s)
{
	// Saving writes the whole current layout, loading follows the minor number found in the data.
	// At 0 the reading stops after the seed and the object keeps the ramp and fall-off type it
	// had; 1 adds the ramp, 2 the type. New fields can only go at the end, behind a test of their
	// own.
	unsigned const minor = s.IsSaving() ? 2u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!oISerializable::Serialize(s) || !oSerializeEnum(s, m_ePositioning, oSGrassPositioning::Count) ||
		!oSTSerialize<oCVec2>::Serialize(s, m_v2Min, nullptr) || !oSTSerialize<oCVec2>::Serialize(s, m_v2Max, nullptr) ||
		!s.Serialize(m_fDensity, nullptr) || !s.Serialize(m_uSeed, nullptr))
		return false;
	if (minor >= 1)
	{
		if (!oSTSerialize<oCFloatRamp>::Serialize(s, m_oFalloff, nullptr))
			return false;
		// The stored keys; the range is the ramp's own.
		if (!s.IsSaving())
			m_oFalloff.SetValidRange(0.f, 1.f);
	}
	return minor < 2 || oSerializeEnum(s, m_eFalloff, oSFallOff::Count);
}

void oCGrassFieldSettings::SetPositioning(oSGrassPositioning::EType value) { m_ePositioning = value; }
void oCGrassFieldSettings::SetFalloffType(oSFallOff::EType value) { m_eFalloff = value; }
void oCGrassFieldSettings::SetDensity(float value) { m_fDensity = value; }
void oCGrassFieldSettings::SetRandSeed(uint32_t value) { m_uSeed = value; }

void oCGrassFieldSettings::SetPositionMin(oCVec2 const& v)
{
	if (v == m_v2Min)
		return;
	// Keeps the minimum from passing the maximum: with a maximum of (1, 1), a request for (3, -2)
	// stores (1, -2). The order of calls therefore matters: to move the rectangle from 0..1 to
	// 5..6, set the maximum first, otherwise the minimum stops at 1.
	m_v2Min = oCVec2(std::min(v.m_fX, m_v2Max.m_fX), std::min(v.m_fY, m_v2Max.m_fY));
}

void oCGrassFieldSettings::SetPositionMax(oCVec2 const& v)
{
	if (v == m_v2Max)
		return;
	// The mirror case: with a minimum of (0, 0), a request for (-1, 4) stores (0, 4).
	m_v2Max = oCVec2(std::max(v.m_fX, m_v2Min.m_fX), std::max(v.m_fY, m_v2Min.m_fY));
}

// --- shader parameters ------------------------------------------------------------------------

void oCGrassShaderParams::Bind(oCShaderParamSet& set)
{
	// These values matter only for parameters the set lacks; Init follows up with SetBlade,
	// SetWind and SetTopViewMatrix.
	oBindParam(m_oHeight, set, c_oHeightId, 1.f);
	oBindParam(m_oWidthRatio, set, c_oWidthRatioId, 0.1f);
	oBindParam(m_oHeightNoiseRatio, set, c_oHeightNoiseRatioId, 1.f);
	oBindParam(m_oNbQuad, set, c_oNbQuadId, 1);
	oBindParam(m_oCameraOriented, set, c_oCameraOrientedId, false);
	oBindParam(m_oWindDirection, set, c_oWindDirectionId, oCVec3(0.f, 0.f, 0.f));
	oBindParam(m_oWindForce, set, c_oWindForceId, 0.f);
	oBindParam(m_oWindFrequency, set, c_oWindFrequencyId, 0.f);
	oBindParam(m_oCollisionMap, set, c_oCollisionMapId, oTTexturePtr());
	oBindParam(m_oTopViewProjMat, set, c_oTopViewProjMatId, oCMatrix4::Identity);
}

void oCGrassShaderParams::SetBlade(float height, float widthRatio, float heightNoiseRatio, uint32_t quads, bool cameraOriented)
{
	m_oHeight.SetValue(height);
	m_oWidthRatio.SetValue(widthRatio);
	m_oHeightNoiseRatio.SetValue(heightNoiseRatio);
	// The parameter is a signed int; without the cap a count above 2147483647 could turn negative.
	m_oNbQuad.SetValue(int(std::min<uint32_t>(quads, 0x7FFFFFFFu)));
	m_oCameraOriented.SetValue(cameraOriented);
}

void oCGrassShaderParams::SetWind(oSGrassWind const& wind)
{
	// Wind that is not a number stands the blades still rather than
	// sending them to infinity.
	bool const finite = std::isfinite(wind.m_v3Direction.m_fX) && std::isfinite(wind.m_v3Direction.m_fY) &&
						std::isfinite(wind.m_v3Direction.m_fZ) && std::isfinite(wind.m_fForce) && std::isfinite(wind.m_fFrequency);
	// One bad component zeroes all three parameters, so a valid direction is never combined with a
	// force that was thrown away.
	m_oWindDirection.SetValue(finite ? oCWeatherSceneContext::NormalizedDirection(wind.m_v3Direction) : oCVec3(0.f, 0.f, 0.f));
	m_oWindForce.SetValue(finite ? wind.m_fForce : 0.f);
	m_oWindFrequency.SetValue(finite ? wind.m_fFrequency : 0.f);
}

void oCGrassShaderParams::SetWindForce(float force) { m_oWindForce.SetValue(force); }

void oCGrassShaderParams::SetCollisionMap(oCTexture* texture) { m_oCollisionMap.SetValue(oTTexturePtr(texture)); }

void oCGrassShaderParams::SetTopViewMatrix(oCMatrix4 const& m) { m_oTopViewProjMat.SetValue(m); }

oIRenderLayer* oCGrassShaderParams::FindTopViewLayer(oCRenderPipeline const& pipeline)
{
	return pipeline.FindLayerByName(oCTStr<char>(c_szTopViewLayer));
}

oCCamera const* oCGrassShaderParams::GetLayerCamera(oIRenderLayer const& layer)
{
	// The static_cast below is valid only for this class and those derived from it, so the kind is
	// tested first.
	if (!layer.GetMetaClass()->IsKindOf(*oCTRegisterClass<oCViewRenderLayer>::MetaClass()))
		return nullptr;
	return static_cast<oCViewRenderLayer const&>(layer).GetCamera();
}

void oCGrassShaderParams::UpdateFromTopView(oIRenderLayer const& layer, bool withMatrix)
{
	// Without a target both parameters keep their last values; a target without colour leaves just
	// the map as it was.
	oCRenderTarget* target = layer.GetRenderTarget();
	if (!target)
		return;
	if (target->GetColorCount() > 0)
		SetCollisionMap(target->GetColor(0).Get());
	oCCamera const* camera = withMatrix ? GetLayerCamera(layer) : nullptr;
	if (!camera)
		return;
	oCMatrix4 m;
	// Computed for the target's own size, so the matrix belongs to the same view as the map set
	// above.
	camera->ComputeViewProjectionMatrix(target->GetSize(), m, false, false);
	SetTopViewMatrix(m);
}

// --- the field --------------------------------------------------------------------------------

oCGrassField::~oCGrassField() { Deinit(); }

void oCGrassField::Init(oCGameScene& scene)
{
	// Makes a second Init possible: the node and graphic object are raw pointers and would leak if
	// simply overwritten.
	Deinit();
	m_pScene = &scene;
	m_pNode = oNew<oCBasic3dGraphNode>();
	m_pGraphic = oNew<oCGraphic3dObject>();
	m_pGeometry = g_oGeometryLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::Default));
	m_pMesh = g_oMeshLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::Default));
	m_pMeshBuffer = g_oMeshBufferLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::Default));
	m_pMesh->Lock();
	m_pMesh->SetMeshBuffer(m_pMeshBuffer);
	if (!m_rMaterial.IsEmpty())
		m_rMaterial.m_pResource = oCMaterial::Request(m_rMaterial, oCRscRequest(oCRscRequest::DefaultMaterial));
	m_pMesh->SetMaterial(m_rMaterial.m_pResource);
	m_pMesh->Unlock();
	m_pGeometry->Lock();
	m_pGeometry->_AddMesh(m_pMesh);
	m_pGeometry->Unlock();
	m_pGraphic->SetGeometry(m_pGeometry);
	m_pNode->AttachObject(*m_pGraphic);
	m_pNode->SetVisible(true);

	// Binding comes first because the holders refer to parameters inside m_oOverride, and the
	// setters below write through them. Values given to the field before Init are held in its
	// members and reach the shader here.
	m_oParams.Bind(m_oOverride.m_oVxParams);
	m_oParams.SetBlade(m_fMaxHeight, m_fWidthRatio, m_fHeightNoiseRatio, m_uNbQuad, m_bCameraOriented);
	m_oParams.SetWind(oSGrassWind());
	m_oParams.SetTopViewMatrix(oCMatrix4::Identity);
	UpdateTopViewTextureShaderParam();
	// The graphic object gets the address of a member, so the field must outlive this link; Deinit
	// cuts it.
	m_pGraphic->GrabBaseOverrides().m_apOverrides[0] = &m_oOverride;
	// The blades wait for Update because the settings arrive there. This also leaves time to place
	// the node, whose translation is where the ground rays start.
	m_bRebuildMesh = true;
}

void oCGrassField::Deinit()
{
	// The graphic object gives up the override, the geometry and its node before it is deleted, so
	// the node is not left holding a dead object. The null tests and resets allow repeated calls,
	// such as an explicit Deinit followed by the destructor's.
	if (m_pGraphic)
	{
		m_pGraphic->GrabBaseOverrides().m_apOverrides[0] = nullptr;
		m_pGraphic->RemoveGeometry();
		if (m_pGraphic->GetNode())
			m_pGraphic->GetNode()->DetachObject(*m_pGraphic);
		oDelete(m_pGraphic);
		m_pGraphic = nullptr;
	}
	if (m_pNode)
	{
		m_pNode->DetachFromParent();
		oDelete(m_pNode);
		m_pNode = nullptr;
	}
	// The handles go before the set they refer to is cleared. The material reference and blade
	// values stay, so a later Init brings back the same look.
	m_oParams.Unbind();
	m_oOverride.Clear();
	m_pGeometry.Clear();
	m_pMesh.Clear();
	m_pMeshBuffer.Clear();
	m_pScene = nullptr;
}

void oCGrassField::Update(oCGrassFieldSettings const& settings)
{
	// Blades come before the box: building them marks the box dirty and measures the ground range
	// and drop that the box needs. Changed settings alone rebuild nothing, since only Init raises
	// m_bRebuildMesh.
	if (m_bRebuildMesh)
		_BuildMeshBuffer(settings);
	if (m_bBoxDirty)
		_RecomputeBox(settings);
}

void oCGrassField::SetMaterialRef(oCTResourceRef<oCMaterial> const& ref)
{
	if (ref == m_rMaterial)
		return;
	m_rMaterial = ref;
	if (m_rMaterial.IsEmpty())
		m_rMaterial.Unload();
	else
		m_rMaterial.m_pResource = oCMaterial::Request(m_rMaterial, oCRscRequest(oCRscRequest::DefaultMaterial));
	// A mesh exists only between Init and Deinit; outside that span the reference is just kept,
	// and Init hands it to the new mesh.
	if (m_pMesh)
	{
		m_pMesh->Lock();
		m_pMesh->SetMaterial(m_rMaterial.m_pResource);
		m_pMesh->Unlock();
	}
}

void oCGrassField::SetMaxHeight(float value)
{
	if (value == m_fMaxHeight)
		return;
	m_fMaxHeight = value;
	m_oParams.m_oHeight.SetValue(value);
	// The vertices hold only a blade's foot, so a new height needs no rebuild, but the box
	// includes it and has to be computed again.
	m_bBoxDirty = true;
}

void oCGrassField::SetWidthRatio(float value)
{
	if (value != m_fWidthRatio)
		m_oParams.m_oWidthRatio.SetValue(m_fWidthRatio = value);
}

void oCGrassField::SetHeightNoiseRatio(float value)
{
	if (value != m_fHeightNoiseRatio)
		m_oParams.m_oHeightNoiseRatio.SetValue(m_fHeightNoiseRatio = value);
}

void oCGrassField::SetNbQuad(uint32_t value)
{
	// The member keeps the full count while the parameter gets the capped one.
	if (value != m_uNbQuad)
		m_oParams.m_oNbQuad.SetValue(int(std::min<uint32_t>(m_uNbQuad = value, 0x7FFFFFFFu)));
}

void oCGrassField::SetCameraOriented(bool value)
{
	if (value != m_bCameraOriented)
		m_oParams.m_oCameraOriented.SetValue(m_bCameraOriented = value);
}

void oCGrassField::UpdateWindShaderParams(oCVec3 const& direction, float force, float frequency)
{
	m_oParams.SetWind(oSGrassWind{direction, force, frequency});
}

void oCGrassField::UpdateTopViewTextureShaderParam()
{
	oCRenderPipeline* pipeline = oFindMainViewPipeline();
	// Passes false because the matrix is set separately, through UpdateTopViewMatrixShaderParam.
	// With no pipeline or no such layer the previous map stays.
	if (oIRenderLayer* layer = pipeline ? oCGrassShaderParams::FindTopViewLayer(*pipeline) : nullptr)
		m_oParams.UpdateFromTopView(*layer, false);
}

uint32_t oCGrassField::ComputeCandidateCount(float area, float density, bool& clipped)
{
	clipped = false;
	// An area of 100 at density 16 gives 1600 candidates; 0.5 or a negative product gives none.
	// The upper limit is tested before the conversion, because turning a float too large for
	// uint32_t into one is undefined. Exactly 4194304 is returned without counting as clipped.
	float const n = area * density;
	// NaN fails the comparison: no blade either.
	if (!(n >= 1.f))
		return 0;
	if (n >= float(c_uMaxCandidates))
	{
		clipped = n > float(c_uMaxCandidates);
		return uint32_t(c_uMaxCandidates);
	}
	return uint32_t(n);
}

float oCGrassField::ComputeFalloffWeight(oCGrassFieldSettings const& settings, oCVec2 const& p)
{
	// Both fall-off types yield t = 0 in the middle of the rectangle and 1 at its far end, so one
	// ramp serves either. They divide by the size, so the rectangle must have an area;
	// _BuildMeshBuffer draws no candidates without one.
	oCVec2 const lo = settings.GetPositionMin(), hi = settings.GetPositionMax();
	oCVec2 const size(hi.m_fX - lo.m_fX, hi.m_fY - lo.m_fY);
	float t;
	switch (settings.GetFalloffType())
	{
	case oSFallOff::DistanceFromCenter:
	{
		float const dx = p.m_fX - (lo.m_fX + size.m_fX * 0.5f), dz = p.m_fY - (lo.m_fY + size.m_fY * 0.5f);
		// Measured against half the diagonal, so only the corners reach 1: in a 10 × 10 field the
		// middle of a side is 5 / 7.07, about 0.71.
		t = std::sqrt(dx * dx + dz * dz) / (0.5f * std::sqrt(size.m_fX * size.m_fX + size.m_fY * size.m_fY));
		break;
	}
	case oSFallOff::DistanceFromEdge:
	{
		// The distance to the nearer side as a share of the half size. In a 10 × 4 field, a point
		// 1 from an x side and 2 from both z sides has ex = 0.2 and ez = 1, so t = 0.8.
		float const ex = std::min(p.m_fX - lo.m_fX, hi.m_fX - p.m_fX) / (size.m_fX * 0.5f);
		float const ez = std::min(p.m_fY - lo.m_fY, hi.m_fY - p.m_fY) / (size.m_fY * 0.5f);
		t = 1.f - std::min(ex, ez);
		break;
	}
	default:
		return 1.f;
	}
	return settings.GetFalloffRamp().EvalAt(t);
}

void oCGrassField::_BuildMeshBuffer(oCGrassFieldSettings const& settings)
{
	// Reset ahead of the early return, so a call without a buffer also clears the request and
	// leaves no old measurements for the box.
	m_fGroundHeightRange = 0.f;
	m_fLargestDrop = 0.f;
	m_bRebuildMesh = false;
	m_bBoxDirty = true;
	if (!m_pMeshBuffer)
		return;
	// The buffer stays locked until the end of the method, so an early return added in between
	// would have to unlock it.
	m_pMeshBuffer->Lock();
	m_pMeshBuffer->InvalidateAllLockFlags();
	oSTriangleMesh& mesh = m_pMeshBuffer->GrabMeshes().GrabSingle();
	mesh.ClearContentKeepAlloc();

	oCVec2 const lo = settings.GetPositionMin(), hi = settings.GetPositionMax();
	oCVec2 const size(hi.m_fX - lo.m_fX, hi.m_fY - lo.m_fY);
	bool clipped = false;
	// A rectangle without area has no blade (and nothing to divide by).
	uint32_t const count = size.m_fX > 0.f && size.m_fY > 0.f ? ComputeCandidateCount(size.m_fX * size.m_fY, settings.GetDensity(), clipped) : 0;
	if (clipped)
		oReportError("Grass", "a field of %g blades is cut to %u", double(size.m_fX * size.m_fY * settings.GetDensity()), unsigned(count));
	oSFallOff::EType const falloff = settings.GetFalloffType();
	bool const onGround = settings.GetPositioning() == oSGrassPositioning::StickToGround;
	// Null unless the blades stick to the ground and the scene has a physics world; they then stay
	// at local height 0.
	oIPhysicWorld* world = onGround && m_pScene ? m_pScene->GetPhysicWorld() : nullptr;
	oCVec3 const origin = m_pNode ? m_pNode->GetTranslation() : oCVec3(0.f, 0.f, 0.f);
	float lowest = 0.f, highest = 0.f;
	bool anyHit = false;

	mesh.m_aVertices.Reserve(count);
	oSHmRandom random{settings.GetRandSeed()};
	for (uint32_t i = 0; i < count; ++i)
	{
		// Separate declarators fix the order of the draws. As two arguments of one call they could
		// be evaluated either way, and a seed would no longer stand for one layout.
		float const u1 = random.NextUnit(), u2 = random.NextUnit();
		oCVec2 const p(lo.m_fX + u1 * size.m_fX, lo.m_fY + u2 * size.m_fY);
		if (falloff != oSFallOff::None)
		{
			float const w = ComputeFalloffWeight(settings, p);
			// A weight of 1 or more takes no draw, so changing the ramp also shifts the candidates
			// that follow. A weight of 0.25 keeps about a quarter; 0 and NaN fail both comparisons
			// and drop the blade.
			if (!(w >= 1.f) && !(w > random.NextUnit()))
				continue;
		}
		oSVertex& v = *mesh.AddVertices(1);
		v = oSVertex();
		v.m_v3Position = oCVec3(p.m_fX, 0.f, p.m_fY);
		v.m_v3Normal = oCVec3(0.f, 1.f, 0.f);
		v.m_v2TexCoord = oCVec2((p.m_fX - lo.m_fX) / size.m_fX, (p.m_fY - lo.m_fY) / size.m_fY);
		if (!world)
			continue;
		oCVec3 const start = origin + oCVec3(p.m_fX, 0.f, p.m_fY);
		oCVec3 hit;
		// The ray starts at the node's height and goes down, so ground above it is not found. A
		// miss leaves the blade at 0 and out of the measurements.
		if (!world->RayCast(oCPhysicFilter::All, start, start - oCVec3(0.f, c_fGroundRayLength, 0.f), &hit, nullptr, nullptr))
			continue;
		// Back to local height: with the node at 5 and a hit at 3.5, the vertex goes to -1.5 and
		// the drop is 1.5.
		v.m_v3Position.m_fY = hit.m_fY - start.m_fY;
		// From the first hit: every hit may lie above or below 0.
		lowest = anyHit ? std::min(lowest, hit.m_fY) : hit.m_fY;
		highest = anyHit ? std::max(highest, hit.m_fY) : hit.m_fY;
		m_fLargestDrop = std::max(m_fLargestDrop, start.m_fY - hit.m_fY);
		anyHit = true;
	}
	m_fGroundHeightRange = highest - lowest;
	m_pMeshBuffer->Unlock();
}

void oCGrassField::_RecomputeBox(oCGrassFieldSettings const& settings)
{
	bool const onGround = settings.GetPositioning() == oSGrassPositioning::StickToGround;
	// With the node at 5, hits at 3.5 and 4.2 and a blade height of 1, the range is 0.7, the drop
	// 1.5 and h 1.7. The box then runs from -1.5 to 0.2, which is the highest foot at -0.8 plus
	// one blade.
	float const h = m_fMaxHeight + (onGround ? m_fGroundHeightRange : 0.f);
	oCVec2 const lo = settings.GetPositionMin(), hi = settings.GetPositionMax();
	m_oLocalBox = oCBox3(oCVec3(lo.m_fX, 0.f, lo.m_fY), oCVec3(hi.m_fX, h, hi.m_fY));
	if (onGround)
	{
		m_oLocalBox.m_v3Min.m_fY = -m_fLargestDrop;
		m_oLocalBox.m_v3Max.m_fY = h - m_fLargestDrop;
	}
	// From the inside out: the buffer gets the new box before the geometry and the graphic object
	// recompute theirs.
	if (m_pMeshBuffer)
		m_pMeshBuffer->SetBBox(m_oLocalBox);
	if (m_pGeometry)
		m_pGeometry->RecomputeBBox();
	if (m_pGraphic)
		m_pGraphic->RecomputeGfxObjectBBox();
	m_bBoxDirty = false;
}

// --- blades of a height-map tile --------------------------------------------------------------

void oCGrassField::BuildMeshBuffer(oCGrassFieldSettings const& settings, oSTriangleMesh& mesh, oCHmInputLayerSelector const& mask,
	oCTBuffer<float const> const& heights, oCUInt2 const& count, oCVec2 const& spacing, oCVec2 const& size, oCVec2 const& origin)
{
	// Cleared first, so each early return below leaves an empty mesh rather than the previous
	// blades. Of the settings only density and seed count here; the rectangle comes from size and
	// origin.
	mesh.ClearContentKeepAlloc();
	bool clipped = false;
	uint32_t const n = size.m_fX > 0.f && size.m_fY > 0.f ? ComputeCandidateCount(size.m_fX * size.m_fY, settings.GetDensity(), clipped) : 0;
	if (clipped)
		oReportError("Grass", "a tile of %g blades is cut to %u", double(size.m_fX * size.m_fY * settings.GetDensity()), unsigned(n));
	oIHmInputLayer const* layer = mask.GetLayer();
	// Only a colour byte layer offers the sample helper the mask is read through, so the kind is
	// tested before the cast.
	if (n == 0 || !layer || !layer->GetMetaClass()->IsKindOf(*oCTRegisterClass<oIHmColorByteInputLayer>::MetaClass()))
		return;
	oCHmByteSampleHelper const bytes = static_cast<oIHmColorByteInputLayer const*>(layer)->GetSampleHelper(mask.m_uSubLayerIndex);
	if (!bytes.m_pData)
		return;
	mesh.m_aVertices.Reserve(n);
	oSHmRandom random{settings.GetRandSeed()};
	for (uint32_t i = 0; i < n; ++i)
	{
		float const u1 = random.NextUnit(), u2 = random.NextUnit();
		oCVec2 const p(origin.m_fX + u1 * size.m_fX, origin.m_fY + u2 * size.m_fY);
		unsigned const m = oHmGetByteAtLocalPos(bytes, p);
		// The remainder runs from 0 to 254, so a byte of 0 keeps nothing, 255 keeps everything and
		// 128 keeps 128 of 255 values. The draw is made for every candidate, so repainting the
		// mask never moves the other blades.
		if (!(random.Next() % 255u < m))
			continue;
		oSVertex& v = *mesh.AddVertices(1);
		v = oSVertex();
		v.m_v3Position = oCVec3(p.m_fX, oHmGetLocalHeightAtLocalPos(heights, count, spacing, p), p.m_fY);
		v.m_v2TexCoord = oCVec2((p.m_fX - origin.m_fX) / size.m_fX, (p.m_fY - origin.m_fY) / size.m_fY);
	}
	// A normal each from the slope around it (samples clamped at 0).
	for (oSVertex& v : mesh.m_aVertices)
	{
		float const x = v.m_v3Position.m_fX, z = v.m_v3Position.m_fZ;
		float const x0 = std::max(0.f, x - 0.05f), x1 = std::max(0.f, x + 0.05f);
		float const z0 = std::max(0.f, z - 0.05f), z1 = std::max(0.f, z + 0.05f);
		float const hx0 = oHmGetLocalHeightAtLocalPos(heights, count, spacing, oCVec2(x0, z));
		float const hx1 = oHmGetLocalHeightAtLocalPos(heights, count, spacing, oCVec2(x1, z));
		float const hz0 = oHmGetLocalHeightAtLocalPos(heights, count, spacing, oCVec2(x, z0));
		float const hz1 = oHmGetLocalHeightAtLocalPos(heights, count, spacing, oCVec2(x, z1));
		// The real distance between the samples, not a fixed 0.1: at x = 0.02 the left one is
		// clamped to 0 and dx is 0.07.
		float const dx = x1 - x0, dz = z1 - z0;
		// The cross product of the two slope vectors (0, hz1 - hz0, dz) and (dx, hx1 - hx0, 0). A
		// rise of 0.1 along x with dx = dz = 0.1 gives (-0.01, 0.01, 0), normalised to about
		// (-0.71, 0.71, 0).
		oCVec3 normal(-dz * (hx1 - hx0), dx * dz, -dx * (hz1 - hz0));
		if (normal.m_fY < 0.f)
			normal = oCVec3(-normal.m_fX, -normal.m_fY, -normal.m_fZ);
		float const squared = normal.m_fX * normal.m_fX + normal.m_fY * normal.m_fY + normal.m_fZ * normal.m_fZ;
		// The threshold avoids dividing by a length near zero. Flat ground at x = z = 0 has dx =
		// dz = 0.05, so a squared length of 6.25e-6, and is still normalised.
		v.m_v3Normal = squared > 3e-6f ? normal * (1.f / std::sqrt(squared)) : normal;
	}
}
