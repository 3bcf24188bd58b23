#pragma once
// oCStaticMeshGO: a level object that shows one geometry and does not move by
// itself. It embeds a geometry component named "Geometry", keeps an initial
// and a current position and rotation, keeps its scale uniform through the
// component when constrained, and saves its visibility, self-illumination
// and (when asked) its run-time position and orientation in a state record:
//
//     oCStaticMeshGO crate;                       // "Geometry" already added
//     crate.Ui_GetGeoCpt().SetGeometryRef(ref);
//     level.Add(crate);                           // registered: node built
//     crate.Sc_SetScaleY(3.f);                    // (1, 1, 1): y follows x
//
// A skinned geometry plays animations on the animated graphic object the
// component builds for it; every request that cannot play reports why and
// leaves the mesh as it was:
//
//     crate.Sc_PlayAnimOnce("Animations/Open.animsrc", 0.2f, 1.f);
//
// oCLightmapGO carries the lightmap settings of a level; nothing is baked.
// Main thread only.

#include "Engine/Objects/oGameObject.h"
#include "Engine/Saves/oStateSave.h"
#include "Game/Meshes/oGoCptGeometry.h"
#include "Math/Geometry/oInterval.h"
#include "Render/Meshes/oLmSettings.h"

class oCMesh;
class oCAnimationPlay;
class oCAnimPlayParam;
class oCResourceRef;

// The saved run-time state of a static mesh.
class oCGoStateStaticMesh : public oIGoState
{
	oREFLECTED_VIRTUAL_CLASS(oCGoStateStaticMesh, oIGoState, 112459609)
public:
	static constexpr unsigned c_uMinor = 2;
	bool Serialize(oISerializer& s) override;

	oCTriBool m_bSelfIllumActivated;
	bool m_bVisible = true;
	bool m_bSaveRuntimePosition = false;
	bool m_bSaveRuntimeOrientation = false;
	oCVec3 m_v3RuntimePosition = oCVec3(0.f, 0.f, 0.f);
	oCQuaternion m_qRuntimeOrientation = oCQuaternion::Identity;
};

class oCStaticMeshGO : public oCGameObject
{
	oREFLECTED_VIRTUAL_CLASS(oCStaticMeshGO, oCGameObject, 5722)
public:
	static constexpr unsigned c_uMinor = 13;

	oCStaticMeshGO();
	~oCStaticMeshGO() override;

	bool Serialize(oISerializer& s) override;
	void BuildShortName(oCTString<char>& out) const override { m_oGeometry.BuildShortName(out); }
	// Registers the component, then the current transform starts at the initial one.
	void OnGameRegister() override;
	void SetVisible(bool visible) override;
	void GetWorldOBox(oCOBox3& box) const override;

	oIMetaType const* GetGoStateType() const override;
	void SaveGoState(oIGoState& state) const override;
	void LoadGoState(oIGoState const& state) override;

	oCVec3 GetInitialPos() const override { return m_v3InitialPos; }
	void SetInitialPos(oCVec3 const& p) override
	{
		m_v3InitialPos = p;
		SetPos(p);
	}
	oCQuaternion GetInitialRot() const override { return m_qInitialRot; }
	void SetInitialRot(oCQuaternion const& q) override
	{
		m_qInitialRot = q;
		SetRot(q);
	}
	oCVec3 GetPos() const override { return m_v3Pos; }
	void SetPos(oCVec3 const& p) override;
	oCQuaternion GetRot() const override { return m_qRot; }
	void SetRot(oCQuaternion const& q) override;

	oCVec3 GetScale() const { return m_oGeometry.GetScale(); }
	virtual oCVec3 GetInitialScale();
	virtual void SetInitialScale(oCVec3 const& v) { SetScale(v); }
	// The lowest float on each axis: a static mesh clamps nothing.
	virtual oCVec3 GetScaleMin() const;
	virtual void SetScale(oCVec3 const& v);
	virtual void _SetScale(oCVec3 const& v) { m_oGeometry.SetScale(v); }
	void _ScaleChanged(oCVec3 const& v);

	oCTVector<oCMesh*> UiGetMeshes() const;
	oCGoCptGeometry& Ui_GetGeoCpt() { return m_oGeometry; }
	oCGoCptGeometry const& Ui_GetGeoCpt() const { return m_oGeometry; }

	// Process-wide default of the component's constrained flag, read at construction.
	static void SetRestrictedToUniformScaleDefault(bool on);
	static bool GetRestrictedToUniformScaleDefault();

	// Script face.
	bool Sc_IsMeshVisible() const { return IsVisible(); }
	void Sc_SetMeshVisible(bool visible) { SetVisible(visible); }
	void Sc_ToggleVisibility() { SetVisible(!IsVisible()); }
	void Sc_ToggleMeshVisiblility() { SetVisible(!IsVisible()); }
	void Sc_ShowMesh() { SetVisible(true); }
	void Sc_HideMesh() { SetVisible(false); }
	void Sc_ActivateSelfIllum() { m_oGeometry.SetSelfIllum(true); }
	void Sc_DeactivateSelfIllum() { m_oGeometry.SetSelfIllum(false); }
	void Sc_ToggleSelfIllum() { m_oGeometry.SetSelfIllum(!m_oGeometry.GetSelfIllum()); }
	void Sc_SetScaleUniform(float s) { m_oGeometry.SetScale(oCVec3(s, s, s)); }
	void Sc_SetScaleX(float s);
	void Sc_SetScaleY(float s);
	void Sc_SetScaleZ(float s);
	// Loop on; the obsolete name of Sc_PlayAnimLoop.
	void Sc_PlayAnim(char const* path, float blendTime, float speed) { Sc_PlayAnimLoop(path, blendTime, speed); }
	void Sc_PlayAnimLoop(char const* path, float blendTime, float speed);
	void Sc_PlayAnimOnce(char const* path, float blendTime, float speed);

	// --- animation ------------------------------------------------------------------
	// Each form reports and does nothing when the play cannot start: a path
	// that makes no reference, an animation holding default content, no
	// graphic object, one that is not animated. Otherwise the blend node
	// fades to the play over blendTime (0: a cut, shown at once). A play
	// without animation does nothing. True when the play started.
	bool _PlayAnim(char const* path, oCAnimPlayParam const& param, float blendTime);
	bool _PlayAnim(oCResourceRef const& ref, oCAnimPlayParam const& param, float blendTime);
	bool _PlayAnim(oCAnimationPlay const& play, float blendTime);
	// The blend node drops its animations: the bind pose from the next update.
	void _ClearAnim();

	bool m_bSaveRuntimePosition = false;
	bool m_bSaveRuntimeOrientation = false;
	oCTriBool m_bIgnoredByMerge;

private:
	void _GeometryScaleChanged(oCGoCptGeometry& component) { _ScaleChanged(component.GetScale()); }

	// Registration reads the initial transform and writes the current one:
	// they sit before the component, next to the lines its hooks read.
	oCVec3 m_v3InitialPos = oCVec3(0.f, 0.f, 0.f);
	oCQuaternion m_qInitialRot = oCQuaternion::Identity;
	oCVec3 m_v3Pos = oCVec3(0.f, 0.f, 0.f);
	oCQuaternion m_qRot = oCQuaternion::Identity;
	oCGoCptGeometry m_oGeometry;
	oCVec3 m_v3InitialScale = oCVec3(1.f, 1.f, 1.f);
};

class oCLightmapGO : public oCGameObject
{
	oREFLECTED_VIRTUAL_CLASS(oCLightmapGO, oCGameObject, 15722)
public:
	oCLightmapGO() = default;
	// Nothing is baked by this program.
	void ComputeLightmap() {}

	oCLmSettings m_oLightmapSettings;
};
