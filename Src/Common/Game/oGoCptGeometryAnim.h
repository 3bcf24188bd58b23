#pragma once
// oCGoCptGeometryAnim: the geometry component of a level object that plays
// animations on its geometry. It loads its own animation while registered;
// its animated graphic object is the one the geometry component builds for
// a skinned geometry, null for a plain mesh (an owner then shows the mesh
// and blends nothing):
//
//     if (oCAnimGraphic3dObject* anim = body.GetAnim3dObject())
//         anim->BlendAnimation(walk, 0.25f, true, oSRootMotion::None);
//
// Stored form (minor 1): the geometry component's, the animation reference,
// then a flag kept for the format (from minor 1). Data stored under the old
// name "oCGoCptGeometryAnm" loads as this class. Main thread only.

#include "Game/oGoCptGeometry.h"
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

	// The graphic object while the geometry is skinned, else null.
	oCAnimGraphic3dObject* GetAnim3dObject() const;

	oCTResourceRef<oCAnimation> m_rAnimation;
	bool m_bFlag = false;
};
