#pragma once
// Components that attach animation data to a level object:
//
// - oCGoCptGeometryAnim: the geometry component of a level object that plays
//   animations on its geometry. It loads its own animation while registered
//   and answers bone matrices of its animated graphic object, the one the
//   geometry component builds for a skinned geometry (null for a plain mesh:
//   an owner then shows the mesh and blends nothing):
//
//       if (oCAnimGraphic3dObject* anim = body.GetAnim3dObject())
//           anim->BlendAnimation(walk, 0.25f, true, oSRootMotion::None);
//       oCMatrix4 hand;
//       if (body.ComputeBoneMatrixInWorld(oCTStrLiteral<char>("Walker:Hand_R"), hand)) ...
//
//   Stored form (minor 1): the geometry component's, the animation
//   reference, then a flag kept for the format (from minor 1). Data stored
//   under the old name "oCGoCptGeometryAnm" loads as this class.
// - oCGoCptAnimTrack: one animation (a transform track) with a loop flag;
//   selected, a single-track animation draws its key positions. Stored: the
//   component part and the reference.
// - oCGoCptAnimDic: an animation dictionary that resolves names once
//   registered (the null animation before, and for names it does not hold).
//   Stored: the component part and the dictionary.
//
// None is updated per frame. Main thread only.

#include "Engine/Objects/oAnimDictionnary.h"
#include "Game/Meshes/oGoCptGeometry.h"
#include "Render/Animation/oAnimation.h"

class oCAnimGraphic3dObject;

class oCGoCptGeometryAnim : public oCGoCptGeometry
{
	oREFLECTED_VIRTUAL_CLASS(oCGoCptGeometryAnim, oCGoCptGeometry, 5159192)
public:
	static constexpr unsigned c_uMinor = 1;

	oCGoCptGeometryAnim() = default;
	oCGoCptGeometryAnim(oCGoCptGeometryAnim const&) = delete;
	oCGoCptGeometryAnim& operator=(oCGoCptGeometryAnim const&) = delete;

	bool Serialize(oISerializer& s) override;
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	void GameStart() override;
	void GameStop() override;

	// The bone's matrix in the pose shown, in the object's frame. False, out
	// untouched, without an animated object or skeleton, for a name the
	// skeleton lacks, or for a bone past the pose or the skeleton.
	bool ComputeBoneMatrixLocal(oCTStr<char> const& boneName, oCMatrix4& out) const;
	// The same placed by the node's world matrix; false without a node.
	bool ComputeBoneMatrixInWorld(oCTStr<char> const& boneName, oCMatrix4& out) const;

	oCTResourceRef<oCAnimation> m_rAnimation;
	bool m_bFlag = false;
	unsigned m_uValue = 0; // 0 at every start and stop
};

class oCGoCptAnimTrack : public oCGoComponent
{
	oREFLECTED_VIRTUAL_CLASS(oCGoCptAnimTrack, oCGoComponent, 5159821)
public:
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	void GameStart() override;
	void GameStop() override;
	// A loaded single-track animation: its key positions as points, in key order.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	// Neither stored nor read here.
	oCQuaternion m_qRotation = oCQuaternion::Identity;
	oCVec3 m_v3Translation = oCVec3(0.f, 0.f, 0.f);
	oCTResourceRef<oCAnimation> m_rAnimation;
	unsigned m_uValue = 0; // 0 at registration, start and stop
	bool m_bLoop = false;  // edited, not stored
};

class oCGoCptAnimDic : public oCGoComponent
{
	oREFLECTED_VIRTUAL_CLASS(oCGoCptAnimDic, oCGoComponent, 47380818)
public:
	bool Serialize(oISerializer& s) override;
	// The set and each entry's animation load; unregistration releases them.
	void OnGameRegister() override;
	void OnGameUnregister() override;

	void AddEntry(oCTStr<char> const& name) { m_oAnimDic.AddEntry(name); }
	oCTResourcePtr<oCAnimation> const& ResolveEntry(oCTStr<char> const& name) const { return m_oAnimDic.ResolveEntry(name); }

	oCAnimDictionnary m_oAnimDic;
};
