/*
 * Shows one mesh whose pose comes from an animatics player, built from a settings object that
 * loads geometry and materials. Init hangs a scaled node under a root node and attaches the
 * graphic object to it; Destroy takes the graphic object and the colour parameter down again,
 * while the two nodes live until the destructor. In a frame UpdateLocalAnimPose comes first,
 * advancing the player and sampling the local pose, and UpdateWorldAnimPose then turns that pose
 * into the one on show. The mesh goes on reading its settings after construction, for scale,
 * materials and shadows.
 */
#include "AnimaticGame/oBasicAnimaticMesh.h"

#include <algorithm>
#include <cmath>

#include "Engine/Objects/oAnimDictionnary.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Animation/oBasicAnimatedMesh.h"
#include "Kernel/Numbers/oColor.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oMetaClass.h"
#include "Render/Animation/oAnimGraphic3dObject.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Scene/oGraphic3dObject.h"
#include "Render/Scene/oSceneGraph.h"
#include "Render/Shaders/oShaderParam.h"
#include "Render/Shaders/oShaderParamSet.h"
#include "Resource/oResourceRefSerialize.h"

// --- settings -------------------------------------------------------------------------------

void oCBasicAnimaticMeshSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Basic Animatic Mesh Settings");
	meta.SetVersion(oCVersion(1, c_uMinor));
}
oREGISTER_CLASS(oCBasicAnimaticMeshSettings)

oCBasicAnimaticMesh* oCBasicAnimaticMeshSettings::NewObject() const { return oNew<oCBasicAnimaticMesh>(*this); }

void oCBasicAnimaticMeshSettings::OnGameRegister()
{
	// Only references that name something and hold no resource yet are requested, so what is
	// already loaded is not asked for again.
	if (!m_rGeometry.IsEmpty() && !m_rGeometry.m_pResource)
		oLoadTypedResourceRef(m_rGeometry);
	for (oCTResourceRef<oCMaterial>* ref : {&m_rMaterial, &m_rSecondMaterial})
		if (!ref->IsEmpty() && !ref->m_pResource)
			ref->m_pResource = oCMaterial::Request(*ref, oCRscRequest(oCRscRequest::DefaultMaterial));
}

void oCBasicAnimaticMeshSettings::OnGameUnregister()
{
	m_rSecondMaterial.Unload();
	m_rMaterial.Unload();
	m_rGeometry.Unload();
}

bool oCBasicAnimaticMeshSettings::Serialize(oISerializer& s)
{
	bool const saving = s.IsSaving();
	// The fields present depend on the minor version, and saving writes the newest form. A file of
	// minor 1, for example, holds geometry, first material and scale: no second material (from 2),
	// no shadow flag (from 3) and no dictionary (only 0).
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!oISerializable::Serialize(s) || !oSTSerialize<oCTResourceRef<oCGeometry>>::Serialize(s, m_rGeometry, nullptr) ||
		!oSTSerialize<oCTResourceRef<oCMaterial>>::Serialize(s, m_rMaterial, nullptr))
		return false;
	if ((saving || minor >= 2) && !oSTSerialize<oCTResourceRef<oCMaterial>>::Serialize(s, m_rSecondMaterial, nullptr))
		return false;
	if (!saving && minor == 0)
	{
		// The animation dictionary of the first files: read and dropped.
		oCAnimDictionnary dictionary;
		// The dictionary lies between the material and the scale, so it has to be read for the
		// scale to be found at its place.
		if (!s.Serialize(static_cast<oISerializable&>(dictionary), nullptr))
			return false;
	}
	if (!s.Serialize(m_fScale, nullptr))
		return false;
	// Infinity is refused as well as NaN. The member is set to 1 before the read fails, so no such
	// scale stays in the object.
	if (!saving && !std::isfinite(m_fScale))
	{
		oReportError("Animatic", "'%s': a basic animatic mesh's scale is not a number", s.GetDebugDataSourceName().GetPtr());
		m_fScale = 1.f;
		return false;
	}
	// Files below minor 3 end here, and the flag keeps the value it had.
	return (!saving && minor < 3) || s.Serialize(m_bNoShadowInLowPerf, nullptr);
}

// --- mesh -----------------------------------------------------------------------------------

void oCBasicAnimaticMesh::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCBasicAnimaticMesh)

oCBasicAnimaticMesh::oCBasicAnimaticMesh(oCBasicAnimaticMeshSettings const& settings)
	: m_pSettings(&settings), m_pRootNode(oNew<oCBasic3dGraphNode>()), m_pScaledNode(oNew<oCBasic3dGraphNode>())
{
}

oCBasicAnimaticMesh::~oCBasicAnimaticMesh()
{
	// Covers an owner that did not call Destroy after Init; the graphic object would otherwise
	// outlive the mesh.
	if (m_pScene || m_pGraphic)
		Destroy();
	// The child leaves its parent before either is deleted, so no node keeps a pointer to a
	// deleted one.
	m_pScaledNode->DetachFromParent();
	oDelete(m_pScaledNode);
	m_pRootNode->DetachFromParent();
	oDelete(m_pRootNode);
}

void oCBasicAnimaticMesh::Init(oCGameScene* scene, oCGameLevel* level)
{
	m_pScene = scene;
	m_oPlayer.SetCinematicContext(scene, level);
	m_oPlayer.GrabSet().m_cNamedEventForward = oCTCall1<oCGameNamedEvent const&>(this, &oCBasicAnimaticMesh::OnAnimaticGroupNamedEvent);

	m_pRootNode->AttachChild(*m_pScaledNode);
	float const s = m_pSettings->m_fScale;
	m_pScaledNode->SetScale(oCVec3(s, s, s));

	oCTResourcePtr<oCGeometry> const& geometry = m_pSettings->m_rGeometry.m_pResource;
	if (!m_pSettings->m_rGeometry.IsEmpty() && geometry)
	{
		// A geometry without a mesh shows nothing to animate.
		m_bAnimated = !geometry->GetMeshes().IsEmpty() && oIsSkinned(*geometry);
		// The flag also chooses the kind of object made. The static_casts here, in _GetSkeleton
		// and in UpdateWorldAnimPose rely on it, so flag and object must change together.
		m_pGraphic = oNewGraphicObject(geometry, m_bAnimated);
		if (m_bAnimated)
		{
			oCAnimGraphic3dObject* object = static_cast<oCAnimGraphic3dObject*>(m_pGraphic);
			oCSkeleton const* skeleton = geometry->GetSkeleton().Get();
			m_oPlayer.GrabBlendNode().GrabNode().SetSkeleton(object->GetSkeleton());
			// Starts from the rest pose, so the mesh has a valid pose before any animatic plays;
			// UpdateLocalAnimPose keeps it as long as the blend node has no result.
			oSetLocalPoseToRest(m_oLocalPose, *skeleton);
			m_oLocalPose.ComputeWorldPose(m_oWorldPose, *skeleton);
			object->UpdateManualWorldPose(m_oWorldPose);
			m_oLocalPose.ComputeWorldPose(m_oSecondWorldPose, *skeleton);
		}
		m_pScaledNode->AttachObject(*m_pGraphic);
	}

	m_oOverride.m_pReplacementMaterial = m_pSettings->m_rMaterial.IsEmpty() ? oCTResourcePtr<oCMaterial>() : m_pSettings->m_rMaterial.m_pResource;
	SetDefaultMaterialOverride();
	if (!m_pSettings->m_rSecondMaterial.IsEmpty())
	{
		m_oSecondOverride.m_pReplacementMaterial = m_pSettings->m_rSecondMaterial.m_pResource;
		if (m_pGraphic)
		{
			// The second material is an extra override set with all its slots on one member of
			// this mesh. The graphic object holds that member's address, so it must not outlive
			// the mesh.
			oCMaterialOverrideSet& pass = m_pGraphic->GrabExtraOverrideSets().Add();
			for (oCMaterialOverride*& slot : pass.m_apOverrides)
				slot = &m_oSecondOverride;
		}
	}
	else
		m_oSecondOverride.m_pReplacementMaterial.Clear();

	static oCGfxId const s_oColor(oCTStrLiteral<char>("u_color"));
	m_pColor = m_oOverride.m_oPxParams.AddParamVec4(s_oColor);
	// The parameter may be null, which is why SetColor and Destroy test it too.
	if (m_pColor)
		m_pColor->SetValueColor(oColors::White);
}

void oCBasicAnimaticMesh::Destroy()
{
	if (m_pColor)
	{
		m_oOverride.m_oPxParams.DestroyParam(*m_pColor);
		// Nulled so that a later SetColor does nothing and a second Destroy does not free the
		// parameter twice.
		m_pColor = nullptr;
	}
	m_oPlayer.GrabSet().m_cNamedEventForward.Clear();
	m_oPlayer.GrabSet().ClearCinematicContext();
	if (m_pGraphic)
	{
		// Detached first, or the node would be left with a pointer to a deleted object.
		m_pScaledNode->DetachObject(*m_pGraphic);
		oDelete(m_pGraphic);
		m_pGraphic = nullptr;
	}
	m_pRootNode->DetachFromParent();
	m_pScene = nullptr;
}

void oCBasicAnimaticMesh::AttachToWorld()
{
	if (!m_pScene)
		return;
	m_pScene->GrabSceneGraph().AttachToRootNode(*m_pRootNode);
	// The world transforms are brought up to date at once, but only if the root really ended up in
	// a scene graph.
	if (m_pRootNode->GetSceneGraph())
		m_pRootNode->ForceUpdateWorldTransformRec();
}

void oCBasicAnimaticMesh::Detach() { m_pRootNode->DetachFromParent(); }

void oCBasicAnimaticMesh::SetVisible(bool visible) { m_pRootNode->SetVisible(visible); }
bool oCBasicAnimaticMesh::IsVisible() const { return m_pRootNode->IsVisible(); }

void oCBasicAnimaticMesh::SetScale(float scale)
{
	// Replaces the scale on the node; the base scale in the settings stays as it is.
	m_pScaledNode->SetScale(oCVec3(scale, scale, scale));
	m_pScaledNode->_SetWorldTransformDirty();
}

// The factor applies to the settings' scale, not the current one, so calls do not add up: with a
// base of 2, a factor of 0.5 gives 1 however often it is called. Zero or negative products become
// 0.001, which keeps the mesh from collapsing or mirroring.
void oCBasicAnimaticMesh::MultiplyBaseScale(float factor) { SetScale(std::max(0.001f, factor * m_pSettings->m_fScale)); }

oCVec3 oCBasicAnimaticMesh::GetScale() const { return m_pScaledNode->GetScale(); }

void oCBasicAnimaticMesh::SetColor(oCColor const& colour)
{
	if (m_pColor)
		m_pColor->SetValueColor(colour);
}

void oCBasicAnimaticMesh::SetDefaultMaterialOverride()
{
	if (!m_pGraphic)
		return;
	// All base slots share one override, so its material and u_color value hold for the whole
	// mesh.
	for (oCMaterialOverride*& slot : m_pGraphic->GrabBaseOverrides().m_apOverrides)
		slot = &m_oOverride;
}

void oCBasicAnimaticMesh::BlendAnimatic(oCExternalAnimaticsGroup& group, oCAnimaticPlayParam const& params, float blendTime)
{
	// A group without alternates is skipped quietly here, where the player would report an error.
	if (group.GetAlternateCount() > 0)
		m_oPlayer.BlendAnimatic(group, params, blendTime);
}

bool oCBasicAnimaticMesh::IsCurAnimatic(oCExternalAnimaticsGroup const& group) const
{
	return m_oPlayer.GetCurrentGroupId() == group.GetExternalId();
}

bool oCBasicAnimaticMesh::IsCurAnimaticAndFinished(oCExternalAnimaticsGroup const& group, float margin) const
{
	oCAnimaticBlendNode const& node = m_oPlayer.GetBlendNode();
	// The margin lets the end count early: with a duration of 2 s and a margin of 0.1, the
	// animatic is finished from 1.9 s on.
	return IsCurAnimatic(group) && node.GetCurrentAnimaticDuration() <= node.GetCurrentAnimaticTime() + margin;
}

bool oCBasicAnimaticMesh::IsAnimaticFinished(float margin) const
{
	oCAnimaticBlendNode const& node = m_oPlayer.GetBlendNode();
	return node.GetCurrentAnimaticTime() + margin >= node.GetCurrentAnimaticDuration();
}

oCSkeleton const* oCBasicAnimaticMesh::_GetSkeleton() const
{
	return m_bAnimated && m_pGraphic ? static_cast<oCAnimGraphic3dObject*>(m_pGraphic)->GetSkeleton().Get() : nullptr;
}

void oCBasicAnimaticMesh::UpdateLocalAnimPose(oSTime const& time)
{
	m_oPlayer.Update(time);
	oCAnimBlendNode& node = m_oPlayer.GrabBlendNode().GrabNode();
	// An empty result leaves m_oLocalPose at its last value instead of overwriting it.
	if (!node.GetResultPose().IsEmpty())
		node.Compute(m_oLocalPose);
	// This pose is only stored, not handed to the graphic object, and is worked out here so that
	// it is ready before UpdateWorldAnimPose runs.
	if (m_bComputeSecondWorldPose)
		if (oCSkeleton const* skeleton = _GetSkeleton())
			m_oLocalPose.ComputeWorldPose(m_oSecondWorldPose, *skeleton);
}

void oCBasicAnimaticMesh::UpdateWorldAnimPose(oSTime const&)
{
	oCSkeleton const* skeleton = _GetSkeleton();
	if (!skeleton)
		return;
	// Converts whatever UpdateLocalAnimPose left in m_oLocalPose; nothing advances here, so the
	// time is not needed.
	m_oLocalPose.ComputeWorldPose(m_oWorldPose, *skeleton);
	static_cast<oCAnimGraphic3dObject*>(m_pGraphic)->UpdateManualWorldPose(m_oWorldPose);
}

void oCBasicAnimaticMesh::UpdateShadowSettings()
{
	// The shadow goes only when both flags are set: low-performance shadows are on and the
	// settings ask for none in that mode.
	bool const casts = !m_bLowPerfShadowEnable || !m_pSettings->m_bNoShadowInLowPerf;
	if (m_pScaledNode->CastsShadow() != casts)
		m_pScaledNode->SetCastsShadow(casts);
}

void oCBasicAnimaticMesh::ImDrawAnimInfo(oCImRenderer const& renderer) const
{
	if (m_bAnimated)
		oImDrawBlendNodeInfo(renderer, m_oPlayer.GetBlendNode().GetNode(), m_pRootNode->GetWorldTransform().GetTranslation());
}
