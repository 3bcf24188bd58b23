/*
 * Loads, places, scales, saves and animates a level object whose visible part is one embedded
 * geometry component. Position, rotation and visibility go to the object and the component in the
 * same call, while the scale is held by the component alone. Scale changes pass through
 * _ScaleChanged, which applies the floor and the uniform rule. Registration starts the current
 * transform at the initial one, and a saved state is applied on top of it. Animation requests pass
 * down three _PlayAnim overloads, the last of which decides whether the play can start.
 */
#include "Game/Meshes/oStaticMeshGo.h"

#include <cfloat>

#include "Engine/Objects/oGoCategory.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "Math/Geometry/oBox.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Animation/oAnimGraphic3dObject.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oMesh.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	bool g_bStaticMeshGoConstrainedToUniformScaleDefault = true;
	oCTStr<char> const c_sGeometryIcon("Editor/Icon/icon_geometry.png", true, true);

	// A finite number minus itself is 0, while infinity or NaN minus itself is NaN, which compares
	// unequal to 0. The test relies on IEEE arithmetic; a build with relaxed floating-point rules
	// may fold it to true.
	bool oIsFinite(oCVec3 const& v) { return v.m_fX - v.m_fX == 0.f && v.m_fY - v.m_fY == 0.f && v.m_fZ - v.m_fZ == 0.f; }
	bool oIsFinite(oCQuaternion const& q) { return q.m_fX - q.m_fX == 0.f && q.m_fY - q.m_fY == 0.f && q.m_fZ - q.m_fZ == 0.f && q.m_fW - q.m_fW == 0.f; }
} // namespace

// --- oCGoStateStaticMesh --------------------------------------------------------------

void oCGoStateStaticMesh::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Static Mesh State");
	meta.SetVersion(oCVersion(1, c_uMinor));
	oREGISTER_ATTRIBUTE(meta, oCGoStateStaticMesh, m_bSelfIllumActivated, 112034429);
	oREGISTER_ATTRIBUTE(meta, oCGoStateStaticMesh, m_bVisible, 239197295);
	oREGISTER_ATTRIBUTE(meta, oCGoStateStaticMesh, m_bSaveRuntimePosition, 137238915);
	oREGISTER_ATTRIBUTE(meta, oCGoStateStaticMesh, m_bSaveRuntimeOrientation, 137238917);
	oREGISTER_ATTRIBUTE(meta, oCGoStateStaticMesh, m_v3RuntimePosition, 137238916);
	oREGISTER_ATTRIBUTE(meta, oCGoStateStaticMesh, m_qRuntimeOrientation, 137238918);
}
oREGISTER_CLASS(oCGoStateStaticMesh)

bool oCGoStateStaticMesh::Serialize(oISerializer& s)
{
	if (!oIGoState::Serialize(s) || !s.Serialize(m_bVisible, "m_bVisible"))
		return false;
	// A save writes the newest layout; a load follows the minor found in the data. Minor 0 ends
	// after the visibility, minor 1 adds the self-illumination and minor 2 the run-time transform.
	// Members the data lacks keep their values.
	unsigned const m = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (m >= 1 && !oSTSerialize<oCTriBool>::Serialize(s, m_bSelfIllumActivated, "m_bSelfIllumActivated"))
		return false;
	if (m >= 2 &&
		(!s.Serialize(m_bSaveRuntimePosition, "m_bSaveRuntimePosition") ||
			!oSTSerialize<oCVec3>::Serialize(s, m_v3RuntimePosition, "m_v3RuntimePosition") ||
			!s.Serialize(m_bSaveRuntimeOrientation, "m_bSaveRuntimeOrientation") ||
			!oSTSerialize<oCQuaternion>::Serialize(s, m_qRuntimeOrientation, "m_qRuntimeOrientation")))
		return false;
	if (!s.IsSaving() && (!oIsFinite(m_v3RuntimePosition) || !oIsFinite(m_qRuntimeOrientation)))
	{
		oReportError("Game", "Static mesh state: run-time position or orientation is not finite");
		return false;
	}
	return true;
}

// --- oCStaticMeshGO -------------------------------------------------------------------

void oCStaticMeshGO::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Static mesh");
	meta.SetVersion(oCVersion(1, c_uMinor));
	oSGoClassIcon::Set(meta, c_sGeometryIcon);
	oREGISTER_ATTRIBUTE(meta, oCStaticMeshGO, m_bSaveRuntimePosition, 137238694);
	oREGISTER_ATTRIBUTE(meta, oCStaticMeshGO, m_bSaveRuntimeOrientation, 137238700);
	oREGISTER_ATTRIBUTE(meta, oCStaticMeshGO, m_bIgnoredByMerge, 245680563);
	oREGISTER_METHOD(meta, oCStaticMeshGO, Sc_IsMeshVisible, 107621205);
	oREGISTER_METHOD(meta, oCStaticMeshGO, Sc_SetMeshVisible, 107621206, "Visible");
	oREGISTER_METHOD(meta, oCStaticMeshGO, Sc_HideMesh, 107621207);
	oREGISTER_METHOD(meta, oCStaticMeshGO, Sc_ShowMesh, 107621208);
	oREGISTER_METHOD(meta, oCStaticMeshGO, Sc_ToggleVisibility, 107621209);
	oREGISTER_METHOD(meta, oCStaticMeshGO, Sc_ActivateSelfIllum, 107621210);
	oREGISTER_METHOD(meta, oCStaticMeshGO, Sc_DeactivateSelfIllum, 107621211);
	oREGISTER_METHOD(meta, oCStaticMeshGO, Sc_ToggleSelfIllum, 107621212);
	oREGISTER_METHOD(meta, oCStaticMeshGO, Sc_SetScaleUniform, 107621213, "Scale");
	oREGISTER_METHOD(meta, oCStaticMeshGO, Sc_SetScaleX, 107621214, "Scale");
	oREGISTER_METHOD(meta, oCStaticMeshGO, Sc_SetScaleY, 107621215, "Scale");
	oREGISTER_METHOD(meta, oCStaticMeshGO, Sc_SetScaleZ, 107621216, "Scale");
	oREGISTER_METHOD(meta, oCStaticMeshGO, Sc_PlayAnim, 61484805, "Anim file name", "Blend time", "Speed")
	->SetHelp("-OBSOLETE- Loads and plays the animation");
	oREGISTER_METHOD(meta, oCStaticMeshGO, Sc_PlayAnimLoop, 61484806, "Anim file name", "Blend time", "Speed")
	->SetHelp("Loads and plays the animation in loop");
	oREGISTER_METHOD(meta, oCStaticMeshGO, Sc_PlayAnimOnce, 61484807, "Anim file name", "Blend time", "Speed")
	->SetHelp("Loads and plays the animation once");
}
oREGISTER_CLASS(oCStaticMeshGO)

oCStaticMeshGO::oCStaticMeshGO()
{
	AddExistingComponent(m_oGeometry, oCTStr<char>("Geometry"));
	m_oGeometry.SetScaleChangedCall(oCTCall1<oCGoCptGeometry&>(this, &oCStaticMeshGO::_GeometryScaleChanged));
	m_oGeometry.SetConstrainedToUniformScale(g_bStaticMeshGoConstrainedToUniformScaleDefault);
}

oCStaticMeshGO::~oCStaticMeshGO()
{
	// The call points at this object, and the component is a member that outlives this body.
	// Clearing the call first means nothing done while the component is removed can call back into
	// a half-destroyed object.
	m_oGeometry.SetScaleChangedCall(oCTCall1<oCGoCptGeometry&>());
	RemoveComponent(m_oGeometry);
}

void oCStaticMeshGO::SetRestrictedToUniformScaleDefault(bool on) { g_bStaticMeshGoConstrainedToUniformScaleDefault = on; }
bool oCStaticMeshGO::GetRestrictedToUniformScaleDefault() { return g_bStaticMeshGoConstrainedToUniformScaleDefault; }

// Saving writes only the newest layout; loading walks the older ones in stored order, so each read
// must stay in its place and behind its minor test. Minor 8 and older hold the geometry settings
// in this object, later ones in the component. Example: minor 10 reads the seven old values
// without applying them, then the decal flag, the component and the two run-time flags, and has no
// merge flag.
bool oCStaticMeshGO::Serialize(oISerializer& s)
{
	if (!oCGameObject::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const m = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Only data of minor 8 and older puts this reference to use. A save still writes it,
	// default-constructed, so the slot stays in the layout.
	oCTResourceRef<oCGeometry> legacyGeometry;
	if (s.m_bWithLightContent && !oSTSerialize<oCTResourceRef<oCGeometry>>::Serialize(s, legacyGeometry, "m_rGeometry"))
		return false;
	if (!s.m_bWithGameObjectContent)
		return true;
	if (!oSTSerialize<oCVec3>::Serialize(s, m_v3InitialPos, "m_v3InitialPos") ||
		!oSTSerialize<oCQuaternion>::Serialize(s, m_qInitialRot, "m_qInitialRot"))
		return false;
	oCVec3 legacyScale(1.f, 1.f, 1.f);
	oCVec2 legacySpeed(0.f, 0.f);
	oCTString<char> legacyPass;
	bool legacyLit = true;
	bool receivesDecals = false;
	if (!saving && m <= 10)
	{
		bool dropped = false;
		oCResourceRef anim0, anim1;
		if ((m >= 1 && !oSTSerialize<oCVec3>::Serialize(s, legacyScale, "")) || (m >= 2 && !s.Serialize(dropped, "")) ||
			(m >= 3 && !oSTSerialize<oCResourceRef>::Serialize(s, anim0, "")) || (m >= 4 && !oSTSerialize<oCResourceRef>::Serialize(s, anim1, "")) ||
			(m >= 5 && !oSTSerialize<oCVec2>::Serialize(s, legacySpeed, "")) || (m >= 6 && !s.Serialize(legacyPass, "")) ||
			(m >= 7 && !s.Serialize(legacyLit, "")))
			return false;
	}
	if (!saving && m >= 8 && m <= 12 && !s.Serialize(receivesDecals, ""))
		return false;
	if ((saving || m >= 9) && !s.Serialize(static_cast<oISerializable&>(m_oGeometry), "Geometry"))
		return false;
	// Applied after the component has loaded, so for minors 9 to 12 the flag stored here has the
	// last word.
	if (!saving && m >= 8 && m <= 12)
		m_oGeometry.SetReceivesDecals(receivesDecals);
	// These minors did not store the component, so the values read above are handed to it. Minor 0
	// has no scale and leaves the component's own.
	if (!saving && m <= 8)
	{
		m_oGeometry.SetRenderPassName(legacyPass);
		if (m >= 1)
			m_oGeometry.SetScale(legacyScale);
		m_oGeometry.SetGeometryRef(legacyGeometry);
		m_oGeometry.SetSlidingUvSpeed(legacySpeed);
		if (!legacyLit)
		{
			m_oGeometry.SetSelfIllum(true);
			m_oGeometry.SetCastsShadow(false);
			m_oGeometry.SetReceivesShadow(false);
		}
	}
	if ((saving || m >= 10) &&
		(!s.Serialize(m_bSaveRuntimePosition, "m_bSaveRuntimePosition") || !s.Serialize(m_bSaveRuntimeOrientation, "m_bSaveRuntimeOrientation")))
		return false;
	if ((saving || m >= 12) && !oSTSerialize<oCTriBool>::Serialize(s, m_bIgnoredByMerge, "m_bIgnoredByMerge"))
		return false;
	// Tested once everything is read, so the members and the component already hold the loaded
	// values when false is returned.
	if (!saving && (!oIsFinite(m_v3InitialPos) || !oIsFinite(m_qInitialRot) || !oIsFinite(legacyScale)))
	{
		oReportError("Game", "Static mesh: initial position, rotation or scale is not finite");
		return false;
	}
	return true;
}

// Both setters push the initial transform into the component as well. Whatever transform the
// object had before is overwritten, so a saved state has to be loaded after this call for its
// position to last.
void oCStaticMeshGO::OnGameRegister()
{
	oCGameObject::OnGameRegister();
	SetRot(m_qInitialRot);
	SetPos(m_v3InitialPos);
}

// The member answers GetPos and the component places the mesh, so writing only one would show the
// mesh away from the object's position.
void oCStaticMeshGO::SetPos(oCVec3 const& p)
{
	m_v3Pos = p;
	m_oGeometry.SetTranslation(p);
}

void oCStaticMeshGO::SetRot(oCQuaternion const& q)
{
	m_qRot = q;
	m_oGeometry.SetRotation(q);
}

void oCStaticMeshGO::SetVisible(bool visible)
{
	oCGameObject::SetVisible(visible);
	m_oGeometry.SetVisible(visible);
}

void oCStaticMeshGO::GetWorldOBox(oCOBox3& box) const
{
	if (m_oGeometry.IsNotEmpty())
	{
		m_oGeometry.GetWorldOBox(box);
		return;
	}
	box.m_b3Box = oCBox3::Empty;
	box.m_m4Transform = oCMatrix4::Identity;
	box.m_m4Transform.SetOrientation(m_qInitialRot, m_oGeometry.GetScale());
	box.m_m4Transform.SetTranslation(m_v3InitialPos);
}

// There is no separate start value: the member is refreshed from the component at each call, so
// the result is the scale at that moment.
oCVec3 oCStaticMeshGO::GetInitialScale()
{
	m_v3InitialScale = m_oGeometry.GetScale();
	return m_v3InitialScale;
}

oCVec3 oCStaticMeshGO::GetScaleMin() const { return oCVec3(-FLT_MAX, -FLT_MAX, -FLT_MAX); }

void oCStaticMeshGO::SetScale(oCVec3 const& v)
{
	if (v == m_oGeometry.GetScale())
		return;
	_ScaleChanged(v);
}

// Clamps first, then copies X to the other axes when constrained, so the copied value already
// respects the floor of X. With a floor of (0.5, 0.5, 0.5), a request of (0.1, 3, 2) gives (0.5,
// 3, 2), and (0.5, 0.5, 0.5) when constrained. Running it on its own result changes nothing, which
// matters because _SetScale writes the component, whose change call leads back here.
void oCStaticMeshGO::_ScaleChanged(oCVec3 const& v)
{
	oCVec3 const low = GetScaleMin();
	oCVec3 c(v.m_fX < low.m_fX ? low.m_fX : v.m_fX, v.m_fY < low.m_fY ? low.m_fY : v.m_fY, v.m_fZ < low.m_fZ ? low.m_fZ : v.m_fZ);
	if (m_oGeometry.IsConstrainedToUniformScale())
		c = oCVec3(c.m_fX, c.m_fX, c.m_fX);
	_SetScale(c);
}

// Replaces one axis and writes the component directly, bypassing SetScale; the component's change
// call then applies the rules. When constrained, X drives the other axes: from (1, 1, 1), a value
// of 3 gives (3, 1, 1) and then (3, 3, 3).
void oCStaticMeshGO::Sc_SetScaleX(float s)
{
	oCVec3 v = m_oGeometry.GetScale();
	v.m_fX = s;
	m_oGeometry.SetScale(v);
}

void oCStaticMeshGO::Sc_SetScaleY(float s)
{
	oCVec3 v = m_oGeometry.GetScale();
	v.m_fY = s;
	m_oGeometry.SetScale(v);
}

void oCStaticMeshGO::Sc_SetScaleZ(float s)
{
	oCVec3 v = m_oGeometry.GetScale();
	v.m_fZ = s;
	m_oGeometry.SetScale(v);
}

// --- animation ----------------------------------------------------------------------

void oCStaticMeshGO::Sc_PlayAnimLoop(char const* path, float blendTime, float speed)
{
	_PlayAnim(path, oCAnimPlayParam(true, oSRootMotion::None, 0.f, speed, -FLT_MAX), blendTime);
}

void oCStaticMeshGO::Sc_PlayAnimOnce(char const* path, float blendTime, float speed)
{
	_PlayAnim(path, oCAnimPlayParam(false, oSRootMotion::None, 0.f, speed, -FLT_MAX), blendTime);
}

bool oCStaticMeshGO::_PlayAnim(char const* path, oCAnimPlayParam const& param, float blendTime)
{
	oCResourceRef ref(oCTRegisterClass<oCAnimation>::MetaClass());
	// A null path never reaches the reference, and the report prints an empty text for it, since
	// formatting a null string is undefined.
	if (!path || !ref.SetFromFilePath(oCTStr<char>(path)))
	{
		oReportError("Game", "Anim '%s' could not be loaded", path ? path : "");
		return false;
	}
	return _PlayAnim(ref, param, blendTime);
}

bool oCStaticMeshGO::_PlayAnim(oCResourceRef const& ref, oCAnimPlayParam const& param, float blendTime)
{
	oCTResourcePtr<oCAnimation> const animation = oCAnimation::Request(ref, oCRscRequest(oCRscRequest::Default));
	return _PlayAnim(oCAnimationPlay(animation, param), blendTime);
}

// Each test returns before the blend node is touched, so a refused play leaves the current
// animation alone. A null animation is refused without a report. The last two tests also guard the
// cast below, which is unchecked.
bool oCStaticMeshGO::_PlayAnim(oCAnimationPlay const& play, float blendTime)
{
	oCAnimation const* const animation = play.m_pAnimation.Get();
	if (!animation)
		return false;
	oCTString<char> const path(animation->GetStreamId());
	if (animation->IsDefaultLoaded())
	{
		oReportError("Game", "Anim '%s' had error while loading", path.GetPtr());
		return false;
	}
	if (!m_oGeometry.GetGraphicObject())
	{
		oReportError("Game", "Can't play anim '%s', no graphic object", path.GetPtr());
		return false;
	}
	if (!m_oGeometry.IsAnimated())
	{
		oReportError("Game", "Can't play anim '%s', graphic object is not animated", path.GetPtr());
		return false;
	}
	oCAnimGraphic3dObject& object = *static_cast<oCAnimGraphic3dObject*>(m_oGeometry.GetGraphicObject());
	object.GrabBlendNode().BlendAnimation(play, blendTime);
	// The negated test also takes a negative or NaN blend time as a cut.
	if (!(blendTime > 0.f))
		object.ShowCurrentPlay();
	return true;
}

void oCStaticMeshGO::_ClearAnim()
{
	if (m_oGeometry.IsAnimated() && m_oGeometry.GetGraphicObject())
		static_cast<oCAnimGraphic3dObject*>(m_oGeometry.GetGraphicObject())->GrabBlendNode().Clear();
}

// The pointers are borrowed from the loaded geometry, which must stay loaded while they are used;
// without one the list is empty.
oCTVector<oCMesh*> oCStaticMeshGO::UiGetMeshes() const
{
	oCTVector<oCMesh*> out;
	if (oCTResourcePtr<oCGeometry> const& g = m_oGeometry.GetLoadedGeometry())
		for (oCTResourcePtr<oCMesh> const& mesh : g->GetMeshes())
			out.AddCopy(mesh.Get());
	return out;
}

oIMetaType const* oCStaticMeshGO::GetGoStateType() const { return oCTRegisterClass<oCGoStateStaticMesh>::MetaClass(); }

// The record must be of the class that GetGoStateType names, because the cast is not checked.
// Position and orientation are written only when their flag is on; otherwise the record keeps its
// own values, which LoadGoState ignores.
void oCStaticMeshGO::SaveGoState(oIGoState& state) const
{
	oCGoStateStaticMesh& st = static_cast<oCGoStateStaticMesh&>(state);
	st.m_bVisible = IsVisible();
	st.m_bSelfIllumActivated = oCTriBool(m_oGeometry.GetSelfIllum());
	st.m_bSaveRuntimePosition = m_bSaveRuntimePosition;
	st.m_bSaveRuntimeOrientation = m_bSaveRuntimeOrientation;
	if (m_bSaveRuntimePosition)
		st.m_v3RuntimePosition = m_v3Pos;
	if (m_bSaveRuntimeOrientation)
		st.m_qRuntimeOrientation = m_qRot;
}

// The flags of the record decide, not those of the object, so a save made under other settings is
// still applied as it was made.
void oCStaticMeshGO::LoadGoState(oIGoState const& state)
{
	oCGoStateStaticMesh const& st = static_cast<oCGoStateStaticMesh const&>(state);
	SetVisible(st.m_bVisible);
	// An undefined value leaves the component's setting alone; minor 0 data stores no value here.
	if (!st.m_bSelfIllumActivated.IsUndefined())
		m_oGeometry.SetSelfIllum(st.m_bSelfIllumActivated.IsTrue());
	// The setters move the component too, and the initial transform stays as it was.
	if (st.m_bSaveRuntimePosition)
		SetPos(st.m_v3RuntimePosition);
	if (st.m_bSaveRuntimeOrientation)
		SetRot(st.m_qRuntimeOrientation);
}

// --- oCLightmapGO ---------------------------------------------------------------------

void oCLightmapGO::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Lightmaps");
	meta.SetVersion(oCVersion(1, 9));
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Render());
	oREGISTER_ATTRIBUTE(meta, oCLightmapGO, m_oLightmapSettings, 2322);
	oREGISTER_METHOD(meta, oCLightmapGO, ComputeLightmap, 51100771);
}
oREGISTER_CLASS(oCLightmapGO)
