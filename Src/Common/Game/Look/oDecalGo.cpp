/*
 * Projects a texture onto the scene geometry in front of an oriented box by copying the triangles
 * it meets into a mesh of the decal's own, in world space. Registration creates the material, mesh
 * buffer, geometry, graphic and node; the build then walks the scene graph, filters triangles by
 * facing, depth and overlap, and may replace a flat result with one quad. Moving a registered
 * decal calls the build again. A cooked level can carry the mesh ready made, and the first build
 * then takes it instead of gathering. The build count, stored mesh flag and triangle count decide
 * whether to rebuild and whether the node shows.
 */
#include "Game/Look/oDecalGo.h"

#include <cmath>

#include "Basis/oGameReport.h"
#include "Basis/oGameReportVocabulary.h"
#include "Engine/Objects/oGoCategory.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Look/oLookFinite.h"
#include "Game/Look/oMainViewPipeline.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Scene/oGraphic3dObject.h"
#include "Render/Scene/oSceneGraph.h"
#include "Render/Shaders/oGraphicsId.h"
#include "Render/Shaders/oShaderParam.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	// The clamp in the texture request below matters because triangles are copied whole: their
	// parts outside the rectangle get texture coordinates beyond it, which would otherwise be free
	// to repeat the image.
	oCTStr<char> const c_sDecalIcon("Editor/Icon/decal-16.png", true, true);
	// The texture request of a decal: the default one, clamped to its edges.
	constexpr unsigned c_uDecalTextureRequest = oCRscRequest::Default | oCTexture::c_uRqClamp;
	// A triangle whose cross product is this short has no plane.
	constexpr float c_fSoundCrossSq = 3e-6f;
	// A vertex-normal sum this short is taken as it stands.
	constexpr float c_fNormalSumSq = 1e-7f;

	float oDecalLerp(float a, float b, float t) { return a + (b - a) * t; }

	// A quarter turn about X (pi / 2 radians), so the projection axis of a new decal, its local z,
	// lies along the world's Y axis instead of Z.
	oCQuaternion oDefaultDecalRotation()
	{
		oCQuaternion q;
		q.SetFromEuler(oCVec3(1.5707963267948966f, 0.f, 0.f));
		return q;
	}
} // namespace

// --- oCDecalGoState ---------------------------------------------------------------------

void oCDecalGoState::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Texture decal state");
	meta.SetVersion(oCVersion(1, 0));
	oREGISTER_ATTRIBUTE(meta, oCDecalGoState, m_bVisible, 0x77188B9);
}
oREGISTER_CLASS(oCDecalGoState)

bool oCDecalGoState::Serialize(oISerializer& s) { return oISerializable::Serialize(s) && s.Serialize(m_bVisible, "m_bVisible"); }

void oISnap3dAccess::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oISnap3dAccess)

// --- oCDecalGo --------------------------------------------------------------------------

void oCDecalGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Texture decal");
	// Serialize compares the stored minor number with fixed steps, so a new stored field needs a
	// higher c_uMinor and a test of its own on load.
	meta.SetVersion(oCVersion(1, c_uMinor));
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Render());
	oSGoClassIcon::Set(meta, c_sDecalIcon);
	oREGISTER_METHOD(meta, oCGameObject, Sc_IsVisible, 0x7832F68)
	->SetHelp("Get whether this decal is currently visible");
	oREGISTER_METHOD(meta, oCGameObject, Sc_SetVisible, 0x7832F6B, "Visible")
	->SetHelp("Show/hide this decal");
	oREGISTER_METHOD(meta, oCGameObject, Sc_ToggleVisibility, 0x7832F6D)
	->SetHelp("Invert this decal visibility");
	oREGISTER_METHOD(meta, oCGameObject, Sc_Hide, 0x7832F70)
	->SetHelp("Hide this decal");
	oREGISTER_METHOD(meta, oCGameObject, Sc_Show, 0x7832F72)
	->SetHelp("Show this decal");
	oREGISTER_METHOD(meta, oCDecalGo, Sc_SetDecalVisible, 0x78410E5, "Visible");
	oREGISTER_METHOD(meta, oCDecalGo, Sc_ToggleDecalVisibility, 0x78410E6);
	oREGISTER_METHOD(meta, oCDecalGo, Sc_ShowDecal, 0x78410E7);
	oREGISTER_METHOD(meta, oCDecalGo, Sc_HideDecal, 0x78410E8);
	oREGISTER_METHOD(meta, oCDecalGo, Sc_IsDecalVisible, 0x78410E9);
}
oREGISTER_CLASS(oCDecalGo)

oCDecalGo::oCDecalGo() : m_qRotation(oDefaultDecalRotation()) { _ComputeMatrix(m_m4World); }

oCDecalGo::~oCDecalGo() { _Release3d(); }

// Undoes the registration from the inside out: geometry off the graphic, graphic off the node,
// node off its parent, each deleted once nothing here links to it. Does nothing to a node that was
// not created, so the destructor can follow an unregistration. The mesh buffer stays for the next
// registration.
void oCDecalGo::_Release3d()
{
	if (m_pNode)
	{
		if (m_pGraphic)
		{
			m_pGraphic->RemoveGeometry();
			m_pNode->DetachObject(*m_pGraphic);
			oDelete(m_pGraphic);
		}
		m_pNode->DetachFromParent();
		oDelete(m_pNode);
	}
	m_pNode = nullptr;
	m_pGraphic = nullptr;
	m_pRenderPass = nullptr;
	// The override is a member and outlives the graphic, so its pass pointer is cleared along with
	// the one found by name.
	m_oOverride.m_pForcedPass = nullptr;
	m_pGeometry.Clear();
}

// Rotation and translation only. Size stays out of the matrix and enters through the box corners,
// because the build inverts this matrix with OrthoNormInvTransformPoint, which needs unscaled
// axes.
void oCDecalGo::_ComputeMatrix(oCMatrix4& out) const
{
	out = oCMatrix4::Identity;
	out.SetOrientation(m_qRotation);
	out.SetTranslation(m_v3Position);
}

unsigned oCDecalGo::GetTriangleCount() const { return m_pMeshBuffer ? m_pMeshBuffer->GetTriangleCount() : 0; }

// --- stored form ------------------------------------------------------------------------

bool oCDecalGo::Serialize(oISerializer& s)
{
	if (!oCGameObject::Serialize(s))
		return false;
	// Saving writes each field of the current layout; loading reads a field only if the file's
	// minor version has it, and otherwise leaves the member as it was. The order of the reads is
	// the stored format and must not change.
	bool const saving = s.IsSaving();
	unsigned const m = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (s.m_bWithGameObjectContent)
	{
		if (!oSTSerialize<oCVec3>::Serialize(s, m_v3Position, "m_v3Position") || !s.Serialize(m_fSize, "m_fSize") ||
			!oSTSerialize<oCTResourceRef<oCTexture>>::Serialize(s, m_rTexture, "m_rTexture") ||
			!oSTSerialize<oCQuaternion>::Serialize(s, m_qRotation, "m_qRotation") || !s.Serialize(m_fDepth, "m_fDepth") ||
			!s.Serialize(m_fAngle, "m_fAngle"))
			return false;
		if ((saving || m >= 1) && !s.Serialize(m_fOffset, "m_fOffset"))
			return false;
		if ((saving || m >= 2) &&
			(!oSTSerialize<oCColor>::Serialize(s, m_oColor, "m_oColor") || !s.Serialize(m_bKeepSourceGeometry, "m_bKeepSourceGeometry")))
			return false;
		if ((saving || m >= 3) && !s.Serialize(m_bDynamic, "m_bDynamic"))
			return false;
		if ((saving || m >= 4) && !s.Serialize(m_fAspect, "m_fAspect"))
			return false;
		if ((saving || m >= 5) && !s.Serialize(m_sRenderPassName, "m_sRenderPassName"))
			return false;
		// Read ahead of the baked mesh although its version is later: _SerializeBakedMesh tests
		// m_bBake to decide whether to keep what it reads.
		if ((saving || m >= 12) && !s.Serialize(m_bBake, "m_bBake"))
			return false;
		if ((saving || m >= 7) && !_SerializeBakedMesh(s))
			return false;
	}
	if ((saving || m >= 6) &&
		(!s.Serialize(m_bCastShadows, "m_bCastShadows") || !s.Serialize(m_bReceiveShadows, "m_bReceiveShadows") ||
			!s.Serialize(m_bSelfIllum, "m_bSelfIllum")))
		return false;
	if ((saving || m >= 8) && (!oSTSerialize<oCVec2>::Serialize(s, m_v2RectSize, "m_v2RectSize") || !s.Serialize(m_bForceQuad, "m_bForceQuad")))
		return false;
	if ((saving || m >= 9) && !oSTSerialize<oCVec2>::Serialize(s, m_v2RectCenter, "m_v2RectCenter"))
		return false;
	// Minor versions 8 and 9 do store the flag, so it is read above to stay in step with the file
	// and then dropped. From 10 on the stored value counts.
	if (!saving && m <= 9)
		m_bForceQuad = false;
	if ((saving || m >= 11) && !oSTSerialize<oCTResourceRef<oCMaterial>>::Serialize(s, m_rMaterial, "m_rMaterial"))
		return false;
	if (saving)
		return true;
	// Kept as read: such a decal builds nothing and stays hidden.
	if (!_IsFinite())
		oReportError("Game", "Texture decal '%s': a position, rotation or size is not finite; it is hidden", GetGoName().GetPtr());
	_ComputeMatrix(m_m4World);
	return true;
}

// One NaN or infinity in a placement or size would spread to each vertex computed from it, so the
// build refuses the whole decal when this is false.
bool oCDecalGo::_IsFinite() const
{
	return oLookIsFinite(m_v3Position) && oLookIsFinite(m_qRotation) && oLookIsFinite(m_fSize) && oLookIsFinite(m_fAspect) &&
		   oLookIsFinite(m_fDepth) && oLookIsFinite(m_fOffset) && oLookIsFinite(m_fAngle) && oLookIsFinite(m_v2RectSize) &&
		   oLookIsFinite(m_v2RectCenter);
}

// Loading keeps the mesh only for a cooked read with baking on. Saving writes a flag and, when it
// is true, the triangles: a registered or started decal copies its live mesh, an unregistered one
// that is not dynamic gathers one from its scene. With neither, or with no triangles, the flag is
// false and nothing follows it.
bool oCDecalGo::_SerializeBakedMesh(oISerializer& s)
{
	if (!s.IsSaving())
	{
		m_oStoredMesh.ClearContent();
		if (!s.Serialize(m_bStoredMesh, "m_bStoredMesh"))
			return false;
		// The flag says whether a mesh follows, whatever mode reads it: a
		// reader that skipped it would read the mesh as the next fields.
		if (m_bStoredMesh && !m_oStoredMesh.Serialize(s))
		{
			m_bStoredMesh = false;
			m_oStoredMesh.ClearContent();
			oReportError("Game", "Texture decal: the baked mesh does not read");
			return false;
		}
		// Baked for a cooked level only: elsewhere the decal builds its own.
		if (!s.m_bCooked || !m_bBake)
		{
			m_bStoredMesh = false;
			m_oStoredMesh.ClearContent();
		}
		return true;
	}
	// What is written stays apart from the decal: a later edit still rebuilds.
	oSTriangleMesh written;
	bool has = false;
	if (s.m_bCooked && m_bBake)
	{
		if (IsGameRegistered() || IsGameStarted())
		{
			if (m_pMeshBuffer)
			{
				// The weld runs on the live mesh itself, hence the lock; the copy is taken after
				// the unlock.
				m_pMeshBuffer->Lock();
				oSTriangleMesh& live = m_pMeshBuffer->GrabMeshes().GrabSingle();
				live.WeldCoincident();
				m_pMeshBuffer->InvalidateAllLockFlags();
				m_pMeshBuffer->Unlock();
				written.CopyFrom(m_pMeshBuffer->GetMeshes().GetSingle(), false);
			}
		}
		else if (!m_bDynamic && GetScene())
		{
			// No cached state is needed here: while unregistered, the build works out its matrix
			// from the position and rotation, and there is no graphic of its own to skip.
			_BuildTriangleMesh(written, false);
			written.WeldCoincident();
		}
		written.DeleteAllVertexLayers();
		has = written.GetNbTriangles() > 0;
	}
	if (!s.Serialize(has, "m_bStoredMesh"))
		return false;
	return !has || written.Serialize(s);
}

// --- registration -------------------------------------------------------------------------

void oCDecalGo::OnGameRegister()
{
	_ComputeMatrix(m_m4World);
	if (m_rTexture.IsEmpty())
		m_pTexture.Clear();
	else
		m_pTexture = oCTexture::Request(m_rTexture, oCRscRequest(c_uDecalTextureRequest));
	if (m_rMaterial.IsEmpty())
	{
		m_pMaterial = oCMaterial::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::DefaultMaterial));
		if (m_pMaterial)
		{
			m_pMaterial->Lock();
			m_pMaterial->SetShaderName(oCTStrLiteral<char>("u_DiffuseVxColor"));
			m_pMaterial->SetAlphaMode(oCMaterial::AlphaMode::Blend);
			if (m_pTexture)
				if (oCTextureShaderParam* diffuse = m_pMaterial->GrabParams().AddParamTexture(oCGfxId("u_diffuse")))
					diffuse->SetValue(m_pTexture);
			m_pMaterial->Unlock();
		}
	}
	else
		m_pMaterial = oCMaterial::Request(m_rMaterial, oCRscRequest(oCRscRequest::DefaultMaterial));

	// Back to 0 so that OnPostGameRegister builds again after each registration, even though the
	// mesh buffer may still hold the triangles of the last one.
	m_uBuildCount = 0;
	// The mesh data must stay in RAM: the build fills it there, and the triangle count and the
	// cooked save read it back.
	if (!m_pMeshBuffer)
		m_pMeshBuffer = oCMeshBuffer::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::InstallNow | oCMeshBuffer::c_uRequestKeepRamData));
	oCTResourcePtr<oCMesh> mesh = oCMesh::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::Default));
	m_pGeometry = oCGeometry::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::Default));
	if (mesh && m_pGeometry)
	{
		mesh->Lock();
		mesh->SetMeshBuffer(m_pMeshBuffer);
		mesh->SetMaterial(m_pMaterial);
		mesh->Unlock();
		m_pGeometry->Lock();
		m_pGeometry->_AddMesh(mesh);
		m_pGeometry->Unlock();
	}
	m_pGraphic = oNew<oCGraphic3dObject>();
	// A decal never gathers from decals.
	m_pGraphic->m_bReceivesDecals = false;
	if (m_pGeometry)
		m_pGraphic->SetGeometry(m_pGeometry);
	// The node gets no transform, since the vertices are already in world space; a placement set
	// here would be applied on top of theirs.
	m_pNode = oNew<oCBasic3dGraphNode>();
	m_pNode->AttachObject(*m_pGraphic);
	m_pNode->SetCastsShadow(m_bCastShadows);
	m_pNode->SetReceivesShadow(m_bReceiveShadows);
	m_pNode->SetSelfIlluminated(m_bSelfIllum);

	oCGameObject::OnGameRegister();
	if (oCGameScene* scene = GetScene())
		scene->GrabSceneGraph().AttachToRootNode(*m_pNode);
	_ApplyPassOverrideToMaterial();
}

// Fills the one override block of the graphic with the named render pass, if the main view
// pipeline has it, and with the texture as u_diffuse. This is how the decal's texture reaches a
// material given by reference, which is not edited. Without a pass or a texture the graphic keeps
// no override. Needs the graphic, so it runs after it is made.
void oCDecalGo::_ApplyPassOverrideToMaterial()
{
	if (!m_pGraphic)
		return;
	bool useOverride = false;
	m_pRenderPass = nullptr;
	if (!m_sRenderPassName.IsEmpty())
		if (oCRenderPipeline* pipeline = oFindMainViewPipeline())
			m_pRenderPass = pipeline->FindRenderPassByName(m_sRenderPassName);
	if (m_pRenderPass)
	{
		m_oOverride.m_pForcedPass = m_pRenderPass;
		useOverride = true;
	}
	if (m_pMaterial && m_pTexture)
	{
		static oCGfxId const s_oDiffuse(oCTStrLiteral<char>("u_diffuse"));
		if (oIShaderParam* param = m_oOverride.m_oPxParams.FindOrAddParamTexture(s_oDiffuse))
			static_cast<oCTextureShaderParam*>(param)->SetValue(m_pTexture);
		useOverride = true;
	}
	if (useOverride)
		m_pGraphic->GrabBaseOverrides().m_apOverrides[0] = &m_oOverride;
}

// The build sees only what hangs in the scene graph at this moment, which is why it waits until
// here. A decal already built since its registration, by a move for instance, is not built twice
// unless it is dynamic.
void oCDecalGo::OnPostGameRegister()
{
	oCGameObject::OnPostGameRegister();
	if (m_bDynamic || m_uBuildCount == 0)
		BuildMeshAndUpdate3dNode();
}

void oCDecalGo::OnGameUnregister()
{
	_Release3d();
	// The stored mesh serves one registration. The next one gathers from the scene again.
	m_bStoredMesh = false;
	m_oStoredMesh.ClearContent();
	oCGameObject::OnGameUnregister();
}

void oCDecalGo::SetVisible(bool visible)
{
	oCGameObject::SetVisible(visible);
	// A decal that built nothing stays hidden.
	if (m_pNode)
		m_pNode->SetVisible(visible && GetTriangleCount() > 0);
}

// The triangles depend on the placement, so a registered decal is built again; before registration
// the matrix is enough, as the first build comes later. SetInitialRot works the same way.
void oCDecalGo::SetInitialPos(oCVec3 const& pos)
{
	m_v3Position = pos;
	_ComputeMatrix(m_m4World);
	if (IsGameRegistered())
		BuildMeshAndUpdate3dNode();
}

void oCDecalGo::SetInitialRot(oCQuaternion const& rot)
{
	m_qRotation = rot;
	_ComputeMatrix(m_m4World);
	if (IsGameRegistered())
		BuildMeshAndUpdate3dNode();
}

// A fixed box, 0.3 on each side, starting at the decal's origin and running along its projection
// axis. It follows the placement but not the size, depth or mesh.
void oCDecalGo::GetWorldOBox(oCOBox3& box) const
{
	box.m_m4Transform = m_m4World;
	box.m_b3Box = {oCVec3(-0.15f, -0.15f, 0.f), oCVec3(0.15f, 0.15f, 0.3f)};
}

void oCDecalGo::BuildShortName(oCTString<char>& out) const
{
	if (m_rTexture.IsEmpty())
	{
		oCGameObject::BuildShortName(out);
		return;
	}
	out += m_rTexture.GetFileName();
}

void oCDecalGo::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	oCGameObject::GameCheck(type, report);
	if (type != oSGameCheck::EType(0) || m_rTexture.IsEmpty())
		return;
	oCTResourcePtr<oCTexture> loaded = oCTexture::Request(m_rTexture, oCRscRequest(c_uDecalTextureRequest));
	// A request can come back with the default texture in place of the one named, so a non-null
	// pointer alone does not show that the file was found.
	if (loaded && !loaded->IsDefaultLoaded())
		return;
	oCTString<char> text("Texture ");
	text += m_rTexture.GetPath();
	text += " not found";
	if (oCGameReportEntry* entry = report.AddEntry(oSGameReportLevel::Warn, text, 0, this))
		entry->SetCategory(oGameReportCategories::LevelArt);
}

oIMetaType const* oCDecalGo::GetGoStateType() const { return oCTRegisterClass<oCDecalGoState>::MetaClass(); }

// The cast relies on the state being of the class GetGoStateType gives. Loading goes through
// SetVisible so that the node follows the flag and a decal without triangles stays hidden.
void oCDecalGo::SaveGoState(oIGoState& state) const { static_cast<oCDecalGoState&>(state).m_bVisible = IsVisible(); }

void oCDecalGo::LoadGoState(oIGoState const& state) { SetVisible(static_cast<oCDecalGoState const&>(state).m_bVisible); }

// --- building -------------------------------------------------------------------------------

void oCDecalGo::BuildMeshAndUpdate3dNode()
{
	// A stored mesh is taken by the first build and then kept: later calls, such as those from a
	// move, return here. Without a buffer, before the first registration, there is nothing to
	// fill.
	if ((m_bStoredMesh && m_uBuildCount != 0) || !m_pMeshBuffer)
		return;
	m_pMeshBuffer->Lock();
	oSTriangleMesh& mesh = m_pMeshBuffer->GrabMeshes().GrabSingle();
	if (m_bStoredMesh)
		mesh.TransferFrom(m_oStoredMesh);
	else
		_BuildTriangleMesh(mesh, false);
	// The unlock may rebuild the buffer's meshes: the count is read before.
	bool const any = mesh.GetNbTriangles() > 0;
	m_pMeshBuffer->InvalidateAllLockFlags();
	m_pMeshBuffer->Unlock();
	if (m_pNode)
	{
		m_pNode->SetVisible(any && IsVisible());
		if (any)
		{
			// Boxes are refreshed from the inside out, buffer, geometry, then graphic, since each
			// encloses the one before. An empty mesh skips this, as its node is hidden.
			m_pMeshBuffer->RecomputeBBox();
			if (m_pGeometry)
				m_pGeometry->RecomputeBBox();
			if (m_pGraphic)
				m_pGraphic->RecomputeGfxObjectBBox();
		}
	}
	++m_uBuildCount;
}

// Gathers the triangles under the decal, then tries to swap them for a single quad. False means
// the decal cannot be built and the mesh is empty; true may also come with an empty mesh, so
// callers look at the triangle count.
bool oCDecalGo::_BuildTriangleMesh(oSTriangleMesh& mesh, bool)
{
	mesh.ClearContent();
	// These are half sizes. The rectangle scales both the area and the texture range below, so it
	// crops without stretching: with size 1, a rectangle width of 1 covers 2 units and 0.5 covers
	// 1 unit with half the image.
	float const w = m_fSize * m_v2RectSize.m_fX, h = m_fSize * m_fAspect * m_v2RectSize.m_fY;
	// The comparisons are negated so that a NaN fails them too.
	if (!(std::fabs(w) >= c_fMinHalfSize) || !(std::fabs(h) >= c_fMinHalfSize) || !(m_fDepth > 0.f) || !_IsFinite())
		return false;

	oSBuildInfo info;
	if (IsGameRegistered())
		info.m_m4Decal = m_m4World;
	else
		_ComputeMatrix(info.m_m4Decal);
	info.m_oBox.m_m4Transform = info.m_m4Decal;
	info.m_oBox.m_b3Box = {oCVec3(-w, -h, 0.f), oCVec3(w, h, m_fDepth)};
	// The angle is in radians and sets how far a surface may turn away. At pi / 6 the limit is 0.5
	// - 1 = -0.5, which takes unit normals within 60 degrees of facing the decal; at pi / 2 it is
	// 0 and takes any that face it at all.
	info.m_fFacing = std::sin(m_fAngle) - 1.f;
	info.m_pMesh = &mesh;
	info.m_av2Corners[0] = oCVec2(-w, -h);
	info.m_av2Corners[1] = oCVec2(-w, h);
	info.m_av2Corners[2] = oCVec2(w, h);
	info.m_av2Corners[3] = oCVec2(w, -h);
	// Texture range as left, top, right, bottom: centre 0.5 and size 1 give 0 to 1, centre 0.25
	// and size 0.5 give 0 to 0.5.
	info.m_afRect[0] = m_v2RectCenter.m_fX - m_v2RectSize.m_fX * 0.5f;
	info.m_afRect[1] = m_v2RectCenter.m_fY - m_v2RectSize.m_fY * 0.5f;
	info.m_afRect[2] = m_v2RectCenter.m_fX + m_v2RectSize.m_fX * 0.5f;
	info.m_afRect[3] = m_v2RectCenter.m_fY + m_v2RectSize.m_fY * 0.5f;
	info.m_pOwn = m_pGraphic;
	if (oCGameScene* scene = GetScene())
		_BuildTriangleMeshRec(info, scene->GrabSceneGraph().GrabRootNode());
	if (m_bKeepSourceGeometry || mesh.GetNbTriangles() == 0)
		return true;

	// The plane of the first sound triangle.
	oCVec3 n(0.f, 0.f, 0.f);
	float d = 0.f;
	for (unsigned t = 0; t < mesh.GetNbTriangles(); ++t)
	{
		oSTriangle const& tri = mesh.m_aTriangles[t];
		oCVec3 const& p0 = mesh.m_aVertices[tri.m_auIndex[0]].m_v3Position;
		oCVec3 const c = (mesh.m_aVertices[tri.m_auIndex[1]].m_v3Position - p0).Cross(mesh.m_aVertices[tri.m_auIndex[2]].m_v3Position - p0);
		if (c.GetSquareNorm() > c_fSoundCrossSq)
		{
			n = c.GetNormalized();
			d = n.Dot(p0);
			break;
		}
	}
	// Unless a quad is forced, the gathered vertices must all lie within half the offset of that
	// plane: with an offset of 0.02, one vertex 0.011 away keeps the gathered triangles.
	if (!m_bForceQuad)
		for (oSVertex const& v : mesh.m_aVertices)
			if (std::fabs(n.Dot(v.m_v3Position) - d) > m_fOffset * 0.5f)
				return true;

	oCVec3 hits[4];
	bool allHit = true;
	for (unsigned k = 0; k < 4; ++k)
	{
		// Each corner of the rectangle is dropped at a right angle onto the plane, and the ray
		// along that path tells whether gathered surface lies there. A miss means a quad would
		// hang over an edge, so the triangles stay; a forced quad uses the plane point instead.
		oCVec3 const corner = info.m_m4Decal.TransformPoint(oCVec3(info.m_av2Corners[k].m_fX, info.m_av2Corners[k].m_fY, 0.f));
		oCVec3 const projected = corner - n * (n.Dot(corner) - d);
		hits[k] = projected;
		oCVec3 hit;
		if (mesh.RayCastClosest(corner, projected, &hit))
			hits[k] = hit;
		else
			allHit = false;
	}
	if (!m_bForceQuad && !allHit)
		return true;

	// Same order as the corners in m_av2Corners, so that hits[k] and uvs[k] belong together.
	oCVec2 const uvs[4] = {oCVec2(info.m_afRect[0], info.m_afRect[1]), oCVec2(info.m_afRect[0], info.m_afRect[3]),
		oCVec2(info.m_afRect[2], info.m_afRect[3]), oCVec2(info.m_afRect[2], info.m_afRect[1])};
	oCVec3 const normal = oCVec3(0.f, 0.f, 0.f) - info.m_m4Decal.GetAt();
	// Only now may the gathered triangles go: the plane and the ray casts above read them.
	mesh.ClearContent();
	unsigned const first = mesh.AddQuads(1);
	for (unsigned k = 0; k < 4; ++k)
	{
		oSVertex& v = mesh.m_aVertices[first + k];
		v.m_v3Position = hits[k];
		v.m_v3Normal = normal;
		v.m_v2TexCoord = uvs[k];
		v.m_oColor = m_oColor;
	}
	return true;
}

// Visits a node's objects, then its visible children. A hidden child takes its whole subtree out
// of the search; the node passed in is not tested itself.
void oCDecalGo::_BuildTriangleMeshRec(oSBuildInfo& info, oI3dGraphNode& node)
{
	for (oI3dObject* object = node.GetObjects().GetFirst(); object; object = object->GetNext())
	{
		oCGraphic3dObject const* graphic = dynamic_cast<oCGraphic3dObject const*>(object);
		if (!graphic || !graphic->m_bReceivesDecals || !graphic->GetGeometry() || graphic == info.m_pOwn)
			continue;
		// Placements made since the last graph update count.
		node.ForceUpdateWorldTransformRec();
		_BuildTriangleMesh(info, *graphic->GetGeometry(), node.GetWorldTransform());
	}
	for (oI3dGraphNode* child = node.GetChildren().GetFirst(); child; child = child->GetNext())
		if (child->IsVisible())
			_BuildTriangleMeshRec(info, *child);
}

// Copies into the decal's mesh each triangle that faces the decal, has a corner within its depth
// and overlaps its rectangle seen along the projection axis. The tests run from cheap to costly,
// starting with the bounds of the whole buffer.
void oCDecalGo::_BuildTriangleMesh(oSBuildInfo& info, oCGeometry const& geometry, oCMatrix4 const& nodeMatrix)
{
	oCVec3 const z = info.m_m4Decal.GetAt();
	float const w = info.m_av2Corners[2].m_fX, h = info.m_av2Corners[2].m_fY;
	for (oCTResourcePtr<oCMesh> const& mesh : geometry.GetMeshes())
	{
		oCMeshBuffer const* buffer = mesh ? mesh->UiGetMeshBuffer() : nullptr;
		if (!buffer)
			continue;
		oCOBox3 const bounds = {nodeMatrix, buffer->GetBBox()};
		if (!bounds.Intersects(info.m_oBox))
			continue;
		oSTriangleMesh const& source = buffer->GetMeshes().GetSingle();
		unsigned const vertexCount = source.GetNbVertices();
		for (oSTriangle const& tri : source.m_aTriangles)
		{
			// An index past the vertex array would read outside it, so such a triangle is left
			// out.
			if (tri.m_auIndex[0] >= vertexCount || tri.m_auIndex[1] >= vertexCount || tri.m_auIndex[2] >= vertexCount)
				continue;
			oSVertex const* src[3] = {&source.m_aVertices[tri.m_auIndex[0]], &source.m_aVertices[tri.m_auIndex[1]],
				&source.m_aVertices[tri.m_auIndex[2]]};
			oCVec3 world[3];
			for (unsigned k = 0; k < 3; ++k)
				world[k] = nodeMatrix.TransformPoint(src[k]->m_v3Position);

			oCVec3 sum = src[0]->m_v3Normal + src[1]->m_v3Normal + src[2]->m_v3Normal;
			if (sum.GetSquareNorm() > c_fNormalSumSq)
			{
				// The direction goes to world space while the length becomes that of the mean
				// normal, free of the node's scale. Three equal unit normals give 1; normals that
				// spread so their sum is 2.4 long give 0.8, so a strongly curved triangle meets
				// the facing limit less easily.
				float const length = sum.GetNorm();
				sum = nodeMatrix.TransformVector(sum).GetNormalized() * (length / 3.f);
			}
			if (!(sum.Dot(z) < info.m_fFacing))
				continue;

			oCVec3 local[3];
			bool inDepth = false;
			for (unsigned k = 0; k < 3; ++k)
			{
				// In decal space x and y lie in the rectangle and z is the distance along the
				// projection, so depth and overlap can be tested apart. One corner between 0 and
				// m_fDepth is enough.
				local[k] = info.m_m4Decal.OrthoNormInvTransformPoint(world[k]);
				inDepth = inDepth || (local[k].m_fZ >= 0.f && local[k].m_fZ <= m_fDepth);
			}
			if (!inDepth)
				continue;
			oCVec2 const a(local[0].m_fX, local[0].m_fY), b(local[1].m_fX, local[1].m_fY), c(local[2].m_fX, local[2].m_fY);
			oCVec2 const* r = info.m_av2Corners;
			// The rectangle is tested as its two halves, corners 0 1 2 and 0 2 3; touching either
			// one keeps the triangle.
			if (!oCVec2::ComputeTriangleOverlap(a, b, c, r[0], r[1], r[2]) && !oCVec2::ComputeTriangleOverlap(a, b, c, r[0], r[2], r[3]))
				continue;

			unsigned const first = info.m_pMesh->GetNbVertices();
			// The triangle goes in whole, not cut at the rectangle, with three vertices of its
			// own.
			info.m_pMesh->AddTriangleAndVertices();
			for (unsigned k = 0; k < 3; ++k)
			{
				oSVertex& v = info.m_pMesh->m_aVertices[first + k];
				// The world normal lifts and lights: a turned source mesh
				// keeps its copies on its surface and lit as it is.
				oCVec3 normal = nodeMatrix.TransformVector(src[k]->m_v3Normal);
				// A normal near zero length has no direction to scale up, so it is used as it is
				// and barely lifts the vertex.
				if (normal.GetSquareNorm() > c_fSoundCrossSq)
					normal.Normalize();
				v.m_v3Position = world[k] + normal * m_fOffset;
				v.m_v3Normal = normal;
				// Maps -w to w onto the texture range: with w = 0.5 and a range of 0 to 1, a local
				// x of 0.25 gives 0.75 / 1 = 0.75, and one of 1.5, outside the rectangle, gives 2.
				v.m_v2TexCoord = oCVec2(oDecalLerp(info.m_afRect[0], info.m_afRect[2], (local[k].m_fX + w) / (2.f * w)),
					oDecalLerp(info.m_afRect[1], info.m_afRect[3], (local[k].m_fY + h) / (2.f * h)));
				// Kept geometry shows its own colours under the decal's tint.
				v.m_oColor = m_bKeepSourceGeometry ? src[k]->m_oColor * m_oColor : m_oColor;
			}
		}
	}
}
