/*
 * Builds and runs a light animated mesh from reusable settings. The settings load the geometry,
 * material and animations on registration, and must stay loaded before Init reads their pointers.
 * Init makes a root node, a mesh node under it and a graphic object, then prepares a first pose.
 * Each frame the blend node fills the local pose, which is turned into world matrices and handed
 * to the graphic object. The free functions at the end hold the skinning test, object creation,
 * rest pose and debug text.
 */
#include "Game/Animation/oBasicAnimatedMesh.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "Engine/Scene/oGameScene.h"
#include "Kernel/Numbers/oColor.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Render/2d/oFont.h"
#include "Render/Animation/oAnimGraphic3dObject.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Scene/oGraphic3dObject.h"
#include "Render/Scene/oSceneGraph.h"
#include "Render/Shaders/oShaderParam.h"
#include "Render/Shaders/oShaderParamSet.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oSerializer.h"

namespace
{
	// One key serves three places: the settings' constructor adds this entry, Init resolves it,
	// and Init gives the same name to the animation found.
	oCTStr<char> const c_sStatic("Static", true, true);
} // namespace

// --- oCBasicAnimatedMeshSettings ------------------------------------------------------

void oCBasicAnimatedMeshSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Basic Animated Mesh Settings");
	meta.SetVersion(oCVersion(1, 0));
	oREGISTER_ATTRIBUTE(meta, oCBasicAnimatedMeshSettings, m_rGeometryRef, 47338839)
	->SetLabel("Geometry");
	oREGISTER_ATTRIBUTE(meta, oCBasicAnimatedMeshSettings, m_rMaterialRef, 1451278)
	->SetLabel("Material");
	oREGISTER_ATTRIBUTE(meta, oCBasicAnimatedMeshSettings, m_oAnimDictionary, 1679278)
	->SetLabel("Anim dictionary");
	oREGISTER_ATTRIBUTE(meta, oCBasicAnimatedMeshSettings, m_fUniformScale, 1675578)
	->SetLabel("Uniform Scale");
}
oREGISTER_CLASS(oCBasicAnimatedMeshSettings)

oCBasicAnimatedMeshSettings::oCBasicAnimatedMeshSettings() { m_oAnimDictionary.AddEntry(c_sStatic); }

oCBasicAnimatedMesh* oCBasicAnimatedMeshSettings::NewObject() const { return oNew<oCBasicAnimatedMesh>(*this); }

void oCBasicAnimatedMeshSettings::OnGameRegister()
{
	if (!m_rGeometryRef.IsEmpty())
		oLoadTypedResourceRef(m_rGeometryRef);
	if (!m_rMaterialRef.IsEmpty())
		m_rMaterialRef.m_pResource = oCMaterial::Request(m_rMaterialRef, oCRscRequest(oCRscRequest::DefaultMaterial));
	m_oAnimDictionary.LoadAnimSet();
}

void oCBasicAnimatedMeshSettings::OnGameUnregister()
{
	// Released in the reverse order of OnGameRegister.
	m_oAnimDictionary.UnloadAnimSet();
	m_rMaterialRef.Unload();
	m_rGeometryRef.Unload();
}

void oCBasicAnimatedMeshSettings::AddAnimEntry(oCTStr<char> const& name)
{
	// The lookup first keeps a repeated name from making a second entry.
	if (!m_oAnimDictionary.GrabEntry(name))
		m_oAnimDictionary.AddEntry(name);
}

void oCBasicAnimatedMeshSettings::RemoveAnimEntry(oCTStr<char> const& name) { m_oAnimDictionary.RemoveEntry(name); }

bool oCBasicAnimatedMeshSettings::Serialize(oISerializer& s)
{
	// The calls run left to right and stop at the first failure, so their order is the order of
	// the data.
	if (!oISerializable::Serialize(s) || !oSTSerialize<oCTResourceRef<oCGeometry>>::Serialize(s, m_rGeometryRef, "m_rGeometryRef") ||
		!oSTSerialize<oCTResourceRef<oCMaterial>>::Serialize(s, m_rMaterialRef, "m_rMaterialRef") ||
		!s.Serialize(static_cast<oISerializable&>(m_oAnimDictionary), "m_oAnimDictionary") ||
		!s.Serialize(m_fUniformScale, "m_fUniformScale"))
		return false;
	// Checked on loading only. A NaN differs from 1, so Init would pass it on to the mesh node's
	// scale.
	if (!s.IsSaving() && !std::isfinite(m_fUniformScale))
	{
		oReportError("Game", "Basic animated mesh settings: the uniform scale is not finite");
		return false;
	}
	return true;
}

// --- oCBasicAnimatedMesh --------------------------------------------------------------

void oCBasicAnimatedMesh::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCBasicAnimatedMesh)

oCBasicAnimatedMesh::~oCBasicAnimatedMesh()
{
	// Destroy nulls these pointers, so a mesh already destroyed by its owner skips this. Running
	// it here also deletes the graphic object while m_oOverride, which its slot 0 points to, still
	// exists.
	if (m_pRootNode || m_pMeshNode || m_pGraphic)
		Destroy();
}

// Expects registered settings: an unloaded geometry leaves the mesh with its two nodes and no
// graphic object.
void oCBasicAnimatedMesh::Init(oCGameScene& scene)
{
	m_pScene = &scene;
	m_pRootNode = oNew<oCBasic3dGraphNode>();
	m_pMeshNode = oNew<oCBasic3dGraphNode>();
	m_pRootNode->AttachChild(*m_pMeshNode);
	// A scale of 2 gives the mesh node (2, 2, 2). The root stays unscaled, so its owner can place
	// it freely.
	float const s = m_pSettings->m_fUniformScale;
	if (s != 1.f)
		m_pMeshNode->SetScale(oCVec3(s, s, s));

	oCTResourcePtr<oCGeometry> const& geometry = m_pSettings->m_rGeometryRef.m_pResource;
	if (!m_pSettings->m_rGeometryRef.IsEmpty() && geometry)
	{
		// May be null here. It is dereferenced only under m_bAnimated, which oIsSkinned sets only
		// for a skeleton with at least one bone.
		oCSkeleton const* const skeleton = geometry->GetSkeleton().Get();
		m_bAnimated = oIsSkinned(*geometry);
		m_pGraphic = oNewGraphicObject(geometry, m_bAnimated);
		if (m_bAnimated)
		{
			// The cast holds because oNewGraphicObject was given the same flag and made the
			// animated kind.
			oCAnimGraphic3dObject* const object = static_cast<oCAnimGraphic3dObject*>(m_pGraphic);
			m_pStaticAnim = m_pSettings->m_oAnimDictionary.ResolveEntry(c_sStatic);
			m_oLocalPose.m_aKeys.SetLength(skeleton->GetBoneCount());
			// From here on _GetSkeleton returns this skeleton, which both update methods rely on.
			m_oBlendNode.SetSkeleton(object->GetSkeleton());
			if (m_pStaticAnim)
			{
				m_pStaticAnim->SetName(c_sStatic);
				// Looped at speed 1 with a blend time of 0, so it starts as a cut. The update
				// below then yields a pose before the first frame.
				m_oBlendNode.BlendAnimation(oCAnimationPlay(m_pStaticAnim, true, oSRootMotion::None, 0.f, 1.f, -FLT_MAX), 0.f);
				int wraps = 0;
				if (m_oBlendNode.Update(oSTime(), wraps))
					m_oBlendNode.Compute(m_oLocalPose);
			}
			else
				oSetLocalPoseToRest(m_oLocalPose, *skeleton);
			m_oLocalPose.ComputeWorldPose(m_oWorldPose, *skeleton);
			object->UpdateManualWorldPose(m_oWorldPose);
			// Filled once even when not requested, so GetSecondWorldPose has matrices to return
			// from the start.
			m_oLocalPose.ComputeWorldPose(m_oSecondWorldPose, *skeleton);
		}
	}
	// An empty material reference clears the replacement. The override is still put in slot 0, so
	// GrabMaterialOverride reaches the graphic object either way.
	m_oOverride.m_pReplacementMaterial = m_pSettings->m_rMaterialRef.IsEmpty() ? oCTResourcePtr<oCMaterial>() : m_pSettings->m_rMaterialRef.m_pResource;
	SetDefaultMaterialOverride();
}

void oCBasicAnimatedMesh::AttachToWorld()
{
	if (!m_pScene || !m_pRootNode)
		return;
	m_pScene->GrabSceneGraph().AttachToRootNode(*m_pRootNode);
	m_pRootNode->ForceUpdateWorldTransformRec();
	if (m_pGraphic)
	{
		m_pMeshNode->ForceUpdateWorldTransformRec();
		m_pMeshNode->AttachObject(*m_pGraphic);
	}
}

void oCBasicAnimatedMesh::Detach()
{
	// Nothing is deleted here, so AttachToWorld can put the same nodes and graphic object back.
	if (m_pGraphic && m_pMeshNode)
		m_pMeshNode->DetachObject(*m_pGraphic);
	if (m_pRootNode)
		m_pRootNode->DetachFromParent();
}

void oCBasicAnimatedMesh::Destroy()
{
	// Teardown goes from the leaf up: the graphic object leaves the mesh node before deletion, and
	// the mesh node leaves the root before the root goes. Each pointer is nulled, so a second call
	// finds nothing to do.
	if (m_pRootNode)
		m_pRootNode->SetVisible(false);
	if (m_pGraphic)
	{
		if (m_pMeshNode)
			m_pMeshNode->DetachObject(*m_pGraphic);
		oDelete(m_pGraphic);
		m_pGraphic = nullptr;
	}
	if (m_pMeshNode)
	{
		m_pMeshNode->DetachFromParent();
		oDelete(m_pMeshNode);
		m_pMeshNode = nullptr;
	}
	if (m_pRootNode)
	{
		m_pRootNode->DetachFromParent();
		oDelete(m_pRootNode);
		m_pRootNode = nullptr;
	}
	m_pScene = nullptr;
}

void oCBasicAnimatedMesh::SetVisible(bool visible)
{
	if (m_pRootNode)
		m_pRootNode->SetVisible(visible);
}

bool oCBasicAnimatedMesh::IsVisible() const { return m_pRootNode && m_pRootNode->IsVisible(); }

void oCBasicAnimatedMesh::SetDefaultMaterialOverride()
{
	if (m_pGraphic)
		m_pGraphic->GrabBaseOverrides().m_apOverrides[0] = &m_oOverride;
}

void oCBasicAnimatedMesh::SetAnimation(oCTResourcePtr<oCAnimation> const& anim, bool loop)
{
	// A null animation leaves the current one playing. SetStaticAnimation therefore changes
	// nothing when Init resolved no static entry.
	if (anim)
		m_oBlendNode.BlendAnimation(oCAnimationPlay(anim, loop, oSRootMotion::None, 0.f, 1.f, -FLT_MAX), 0.f);
}

void oCBasicAnimatedMesh::BlendAnimation(oCTResourcePtr<oCAnimation> const& anim, float blendTime, bool loop, float speed)
{
	if (anim)
		m_oBlendNode.BlendAnimation(oCAnimationPlay(anim, loop, oSRootMotion::None, 0.f, speed, -FLT_MAX), blendTime);
}

bool oCBasicAnimatedMesh::IsCurAnimationAndFinished(oCTResourcePtr<oCAnimation> const& anim, float margin) const
{
	return anim && IsCurAnimation(anim) && m_oBlendNode.IsCurAnimationFinished(margin);
}

bool oCBasicAnimatedMesh::IsAnimationFinished(float margin) const
{
	// With no current animation the answer is false, not finished.
	return GetCurAnimation() && m_oBlendNode.IsCurAnimationFinished(margin);
}

// Null until Init has met a skinned geometry.
oCSkeleton const* oCBasicAnimatedMesh::_GetSkeleton() const { return m_oBlendNode.GetSkeleton().Get(); }

void oCBasicAnimatedMesh::UpdateLocalAnimPose(oSTime const& time)
{
	int wraps = 0;
	// When Update returns false, the local pose keeps its previous keys. The wrap count is
	// required by the call but not used here.
	if (m_oBlendNode.Update(time, wraps))
		m_oBlendNode.Compute(m_oLocalPose);
	// Taken from the local pose just computed, so it does not wait for UpdateWorldAnimPose.
	if (m_bSecondPoseRequested)
		if (oCSkeleton const* skeleton = _GetSkeleton())
			m_oLocalPose.ComputeWorldPose(m_oSecondWorldPose, *skeleton);
}

void oCBasicAnimatedMesh::UpdateWorldAnimPose(oSTime const&)
{
	oCSkeleton const* const skeleton = _GetSkeleton();
	// m_bAnimated keeps its value after Destroy, so the graphic pointer has to be tested as well
	// before the cast.
	if (!m_bAnimated || !m_pGraphic || !skeleton)
		return;
	m_oLocalPose.ComputeWorldPose(m_oWorldPose, *skeleton);
	static_cast<oCAnimGraphic3dObject*>(m_pGraphic)->UpdateManualWorldPose(m_oWorldPose);
}

void oCBasicAnimatedMesh::_FreeShaderParam(oIShaderParam* param)
{
	if (param)
		m_oOverride.m_oPxParams.DestroyParam(*param);
}

void oCBasicAnimatedMesh::ImDrawAnimInfo(oCImRenderer const& renderer) const
{
	if (m_bAnimated && m_pRootNode)
		oImDrawBlendNodeInfo(renderer, m_oBlendNode, m_pRootNode->GetWorldTransform().GetTranslation());
}

// --- shared with the other light meshes -----------------------------------------------

bool oIsSkinned(oCGeometry const& geometry)
{
	// A skeleton with zero bones counts as not skinned and gets the plain graphic object.
	oCSkeleton const* skeleton = geometry.GetSkeleton().Get();
	return skeleton && skeleton->GetBoneCount() > 0;
}

oCGraphic3dObject* oNewGraphicObject(oCTResourcePtr<oCGeometry> const& geometry, bool animated)
{
	oCGraphic3dObject* object = animated ? oNew<oCAnimGraphic3dObject>() : oNew<oCGraphic3dObject>();
	object->SetGeometry(geometry);
	return object;
}

void oSetLocalPoseToRest(oCLocalAnimPose& pose, oCSkeleton const& skeleton)
{
	pose.m_aKeys.SetLength(skeleton.GetBoneCount());
	for (unsigned i = 0; i < skeleton.GetBoneCount(); ++i)
	{
		// The matrix is the bone's local bind pose, so the keys suit ComputeWorldPose like those
		// from the blend node. Only rotation and translation are written.
		oCMatrix4 const& bind = skeleton.GetBone(i).GetLocalBindPoseMatrix();
		pose.m_aKeys[i].m_qRotation.SetFromMatrix(bind);
		pose.m_aKeys[i].m_v3Translation = bind.GetTranslation();
	}
}

void oImDrawBlendNodeInfo(oCImRenderer const& renderer, oCAnimBlendNode const& node, oCVec3 const& position)
{
	oCAnimation const* const current = node.GetCurrentAnimation().Get();
	if (!current)
		return;
	// Holds one formatted number group at a time; names go straight into the text, so a long name
	// is not cut to this size.
	char line[160];
	oCTString<char> text;
	// Writes one animation's part, leaving out a speed of 1. "Run" at speed 1.5, time 0.1 of 0.9,
	// gives "Run(x1.50) : 0.10/0.90".
	auto addPlay = [&](oCTStr<char> const& name, float speed, float time, float duration) {
		text += name;
		if (speed != 1.f)
		{
			std::snprintf(line, sizeof(line), "(x%1.2f)", speed);
			text += line;
		}
		std::snprintf(line, sizeof(line), " : %1.2f/%1.2f", time, duration);
		text += line;
	};
	if (node.IsFading())
	{
		oCAnimation const* const previous = node.GetPreviousAnimation().Get();
		// A fade from a frozen pose has no single animation to name. Otherwise a full line reads
		// "Walk : 0.80/1.20 > 0.05/0.20 > Run : 0.10/0.90": the old animation, the fade's
		// progress, the new one.
		if (node.IsFadingFromFrozenPose() || !previous)
			text += "Blended Pose";
		else
			addPlay(previous->GetName(), node.GetPreviousParam().m_fSpeed, node.GetPreviousTime(), previous->GetDuration());
		std::snprintf(line, sizeof(line), " > %1.2f/%1.2f > ", node.GetBlendElapsed(), node.GetBlendDuration());
		text += line;
	}
	addPlay(current->GetName(), node.GetCurrentParam().m_fSpeed, node.GetCurrentTime(), current->GetDuration());
	oTImResourcePtr<oCFont> const defaultFont;
	renderer.DrawFacing3dText(text, defaultFont, position, 0.2f, oColors::White);
}
