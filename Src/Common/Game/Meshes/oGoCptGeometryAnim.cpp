/*
 * Lets game objects hold animation data in three ways: beside a skinned geometry, as a lone track,
 * or as a dictionary. The animation references and the dictionary are serialized, loaded after the
 * base class registers and unloaded before it unregisters, so the base is in its registered state
 * whenever they are present. The geometry variant also answers bone queries from the pose its
 * graphic object is using.
 */
#include "Game/Meshes/oGoCptGeometryAnim.h"

#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Animation/oAnimGraphic3dObject.h"
#include "Render/Meshes/oSkeleton.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

// --- oCGoCptGeometryAnim --------------------------------------------------------------

void oCGoCptGeometryAnim::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Geometry animated component");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/icon_geometry.png"));
}
oREGISTER_CLASS(oCGoCptGeometryAnim)

bool oCGoCptGeometryAnim::Serialize(oISerializer& s)
{
	if (!oCGoCptGeometry::Serialize(s) || !oSTSerialize<oCTResourceRef<oCAnimation>>::Serialize(s, m_rAnimation, nullptr))
		return false;
	// Saving takes the class's current minor, loading the one stored with the record. A minor 0
	// record ends after the animation, so m_bFlag then keeps the value it already had and the load
	// still succeeds.
	unsigned const m = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	return m < 1 || s.Serialize(m_bFlag, nullptr);
}

bool oCGoCptGeometryAnim::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	if (info.m_sLoadedName == "oCGoCptGeometryAnm")
	{
		// The old name is shared with the animatic geometry component (class
		// id 9192), whose records hold a player where this class keeps its
		// animation: the stored id tells them apart.
		if (info.m_uStoredId == 9192)
		{
			oReportError("Game", "'%s': an oCGoCptGeometryAnm record of the animatic geometry component (9192) read as an animated geometry",
				info.m_oSerializer.GetDebugDataSourceName().GetPtr());
			return false;
		}
		// Under the old name, an id other than 9192 is offered as a rename to this class. If that
		// is not accepted, the base class decides, as it does for every other name.
		if (info.HandleClassNameChange("oCGoCptGeometryAnm", ClassName()))
			return true;
	}
	return oCGoCptGeometry::OnLoadingChangedClassHierarchy(info);
}

void oCGoCptGeometryAnim::OnGameRegister()
{
	oCGoCptGeometry::OnGameRegister();
	// An empty reference is a normal state: the geometry then registers without an animation.
	if (!m_rAnimation.IsEmpty())
		oLoadTypedResourceRef(m_rAnimation);
}

void oCGoCptGeometryAnim::OnGameUnregister()
{
	// Must come first: the base call destroys the graphic object and the node.
	m_rAnimation.Unload();
	oCGoCptGeometry::OnGameUnregister();
}

void oCGoCptGeometryAnim::GameStart()
{
	oCGoCptGeometry::GameStart();
	m_uValue = 0;
}

void oCGoCptGeometryAnim::GameStop()
{
	m_uValue = 0;
	oCGoCptGeometry::GameStop();
}

bool oCGoCptGeometryAnim::ComputeBoneMatrixLocal(oCTStr<char> const& boneName, oCMatrix4& out) const
{
	// Null when the geometry is not skinned or not registered, which ends in false below.
	oCAnimGraphic3dObject const* const object = GetAnim3dObject();
	oCSkeleton const* const skeleton = object ? object->GetSkeleton().Get() : nullptr;
	if (!skeleton)
		return false;
	unsigned const bone = skeleton->FindBoneId(boneName);
	auto const& matrices = object->GetPoseInUse().m_amMatrices;
	// The id has to fit both the pose and the skeleton, since it indexes the pose's array: with 40
	// matrices, 39 is the last one accepted. On false, out is left untouched.
	if (bone >= matrices.GetLength() || bone >= skeleton->GetBoneCount())
		return false;
	out = matrices[bone];
	return true;
}

bool oCGoCptGeometryAnim::ComputeBoneMatrixInWorld(oCTStr<char> const& boneName, oCMatrix4& out) const
{
	oCBasic3dGraphNode const* const node = GetNode();
	oCMatrix4 bone;
	if (!node || !ComputeBoneMatrixLocal(boneName, bone))
		return false;
	out = node->GetWorldTransform();
	// Only the node's transform is applied and no parent bones are walked, so the pose matrices
	// are taken as relative to the node, not to the parent bone.
	out.Mul(out, bone);
	return true;
}

// --- oCGoCptAnimTrack -----------------------------------------------------------------

void oCGoCptAnimTrack::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Anim track component");
	meta.SetVersion(oCVersion(1, 1));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/icon_animation.png"));
	oREGISTER_ATTRIBUTE(meta, oCGoCptAnimTrack, m_bLoop, 20462194)
	->SetLabel("Loop");
}
oREGISTER_CLASS(oCGoCptAnimTrack)

bool oCGoCptAnimTrack::Serialize(oISerializer& s)
{
	return oCGoComponent::Serialize(s) && oSTSerialize<oCTResourceRef<oCAnimation>>::Serialize(s, m_rAnimation, nullptr);
}

void oCGoCptAnimTrack::OnGameRegister()
{
	oCGoComponent::OnGameRegister();
	if (!m_rAnimation.IsEmpty())
		oLoadTypedResourceRef(m_rAnimation);
	m_uValue = 0;
}

void oCGoCptAnimTrack::OnGameUnregister()
{
	m_rAnimation.Unload();
	oCGoComponent::OnGameUnregister();
}

void oCGoCptAnimTrack::GameStart()
{
	oCGoComponent::GameStart();
	m_uValue = 0;
}

void oCGoCptAnimTrack::GameStop()
{
	m_uValue = 0;
	oCGoComponent::GameStop();
}

void oCGoCptAnimTrack::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&) const
{
	oCAnimation const* const animation = m_rAnimation.Get();
	// The kind is checked before track 0 is read, because the keys below are taken as translation
	// keys. Other kinds draw nothing.
	if (!animation || animation->GetKind() != 1)
		return;
	oCTVector<oCAnimKeyTr> const& keys = animation->GetTrack(0).GetKeys();
	oCTVector<oCVec3> points;
	points.Reserve(keys.GetLength());
	// Key translations are used as stored; the owner's transform is not applied to the points.
	for (oCAnimKeyTr const& key : keys)
		points.AddCopy(key.m_v3Translation);
	renderer.DrawPoints(points, oCImDrawOpt::DefaultValues);
}

// --- oCGoCptAnimDic -------------------------------------------------------------------

void oCGoCptAnimDic::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Anim Dictionnary component");
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/icon_animset.png"));
	oREGISTER_ATTRIBUTE(meta, oCGoCptAnimDic, m_oAnimDic, 47383709)
	->SetLabel("Dictionnary");
}
oREGISTER_CLASS(oCGoCptAnimDic)

bool oCGoCptAnimDic::Serialize(oISerializer& s)
{
	// The cast selects the overload for serializable objects, so the dictionary reads and writes
	// its own content.
	return oCGoComponent::Serialize(s) && s.Serialize(static_cast<oISerializable&>(m_oAnimDic), "m_oAnimDic");
}

void oCGoCptAnimDic::OnGameRegister()
{
	oCGoComponent::OnGameRegister();
	m_oAnimDic.LoadAnimSet();
}

void oCGoCptAnimDic::OnGameUnregister()
{
	m_oAnimDic.UnloadAnimSet();
	oCGoComponent::OnGameUnregister();
}
