#pragma once
// oCDecalGo: a textured rectangle laid onto the level's surfaces. From its
// position it projects a box along its local +Z (half-width W = size x
// rectangle size.x, half-height H = size x aspect x rectangle size.y, depth
// along +Z), gathers the triangles of every decal-receiving graphic object
// the box touches whose faces turn towards it, copies them lifted by the
// offset along their world normals with texture coordinates from the
// rectangle, and shows the result as one dynamic mesh:
//
//     oCDecalGo* sign = oNew<oCDecalGo>();
//     sign->m_rTexture = oCTResourceRef<oCTexture>(oCTStrLiteral<char>("Textures"), oCTStrLiteral<char>("Sign.png"));
//     sign->SetInitialPos(oCVec3(0.f, 0.5f, 0.f));    // +Z points down by default
//     level.AddGameObject(*sign);                      // built at post-registration
//
// A gathered surface that is flat (every vertex within offset / 2 of the
// plane of its first sound triangle) collapses to one quad whose corners are
// the rectangle's, placed where rays from the corners meet the surface;
// force quad asks for the quad whatever the surface.
//
// Baking: a level written in cooked mode carries each baked decal's welded
// mesh, and a decal read in that form shows it without any gather. Only a
// decal that built a mesh bakes one: a decal in no scene, or one whose
// gather found nothing, writes none. What a save wrote never changes the
// decal itself: a registered decal saved this way still follows later
// placement edits. Main thread only.

#include "Engine/Objects/oGameObject.h"
#include "Engine/Saves/oStateSave.h"
#include "Math/Geometry/oBox.h"
#include "Reflection/oAccess.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Materials/oTexture.h"
#include "Spatial/oTriangleMesh.h"

class oCBasic3dGraphNode;
class oCGeometry;
class oCGraphic3dObject;
class oCMeshBuffer;
class oCRenderPass;
class oI3dGraphNode;

// The saved run-time state of a decal.
class oCDecalGoState : public oIGoState
{
	oREFLECTED_VIRTUAL_CLASS(oCDecalGoState, oIGoState, 0x77188B3)
public:
	bool Serialize(oISerializer& s) override;

	bool m_bVisible = true;
};

// The editor's snapping face; nothing implements it.
class oISnap3dAccess : public oIAccess
{
	oREFLECTED_VIRTUAL_CLASS(oISnap3dAccess, oIAccess, 0x80859C)
	oREFLECTED_ABSTRACT
};

class oCDecalGo : public oCGameObject
{
	oREFLECTED_VIRTUAL_CLASS(oCDecalGo, oCGameObject, 0x7FB450)
public:
	static constexpr unsigned c_uMinor = 13;
	// Below this half-width or half-height the decal builds nothing.
	static constexpr float c_fMinHalfSize = 0.01f;

	// What one build reads and writes.
	struct oSBuildInfo
	{
		oCMatrix4 m_m4Decal;   // orthonormal decal frame in the world
		oCOBox3 m_oBox;        // the projection box
		float m_fFacing = 0.f; // sin(angle) - 1: kept faces have dot(normal, Z) below it
		oSTriangleMesh* m_pMesh = nullptr;
		oCVec2 m_av2Corners[4];                   // c0 (-W,-H), c1 (-W,H), c2 (W,H), c3 (W,-H)
		float m_afRect[4] = {0.f, 0.f, 1.f, 1.f}; // u-min, v-min, u-max, v-max
		oCGraphic3dObject const* m_pOwn = nullptr;
	};

	oCDecalGo();
	~oCDecalGo() override;
	oCDecalGo(oCDecalGo const&) = delete;
	oCDecalGo& operator=(oCDecalGo const&) = delete;

	bool Serialize(oISerializer& s) override;
	// The texture's file name, or the game object's short name.
	void BuildShortName(oCTString<char>& out) const override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	// First check type: "Texture {0} not found" when the texture is missing.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	void SetVisible(bool visible) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	// The world matrix around a fixed 0.3 m box.
	void GetWorldOBox(oCOBox3& box) const override;
	oIMetaType const* GetGoStateType() const override;
	void SaveGoState(oIGoState& state) const override;
	void LoadGoState(oIGoState const& state) override;
	oCVec3 GetInitialPos() const override { return m_v3Position; }
	// Rebuilds at once while registered.
	void SetInitialPos(oCVec3 const& pos) override;
	oCQuaternion GetInitialRot() const override { return m_qRotation; }
	void SetInitialRot(oCQuaternion const& rot) override;

	// Builds into the dynamic mesh (or moves the baked mesh in) and shows the
	// node when anything was built, hides it otherwise.
	void BuildMeshAndUpdate3dNode();
	// The decal's mesh from the scene; false for a degenerate decal. The flag
	// has no effect.
	bool _BuildTriangleMesh(oSTriangleMesh& mesh, bool unused);

	// Script face.
	void Sc_SetDecalVisible(bool visible) { SetVisible(visible); }
	void Sc_ToggleDecalVisibility() { SetVisible(!IsVisible()); }
	void Sc_ShowDecal() { SetVisible(true); }
	void Sc_HideDecal() { SetVisible(false); }
	bool Sc_IsDecalVisible() const { return IsVisible(); }

	// --- read-only views for callers and tests -------------------------------
	oCBasic3dGraphNode* GetNode() const { return m_pNode; }
	oCGraphic3dObject* GetGraphicObject() const { return m_pGraphic; }
	oCTResourcePtr<oCMeshBuffer> const& GetMeshBuffer() const { return m_pMeshBuffer; }
	oCTResourcePtr<oCMaterial> const& GetMaterial() const { return m_pMaterial; }
	oCMaterialOverride const& GetMaterialOverride() const { return m_oOverride; }
	unsigned GetBuildCount() const { return m_uBuildCount; }
	bool HasStoredMesh() const { return m_bStoredMesh; }
	oSTriangleMesh const& GetStoredMesh() const { return m_oStoredMesh; }
	oCMatrix4 const& GetWorldMatrix() const { return m_m4World; }
	// Triangles of the shown mesh (0 without one).
	unsigned GetTriangleCount() const;

	bool m_bDynamic = false;
	bool m_bBake = true;
	bool m_bForceQuad = false;
	bool m_bCastShadows = false;
	bool m_bReceiveShadows = true;
	bool m_bSelfIllum = false;
	bool m_bKeepSourceGeometry = false;
	oCColor m_oColor = oCColor(1.f, 1.f, 1.f, 1.f);
	float m_fSize = 1.f;
	float m_fAspect = 1.f;
	float m_fDepth = 1.f;
	float m_fOffset = 0.05f;
	float m_fAngle = 0.0872664600610733f;
	oCTResourceRef<oCTexture> m_rTexture;
	oCTResourceRef<oCMaterial> m_rMaterial;
	oCTString<char> m_sRenderPassName;
	oCVec2 m_v2RectSize = oCVec2(1.f, 1.f);
	oCVec2 m_v2RectCenter = oCVec2(0.5f, 0.5f);

private:
	void _ApplyPassOverrideToMaterial();
	// The graphic object and the node destroyed, the geometry released.
	void _Release3d();
	void _ComputeMatrix(oCMatrix4& out) const;
	// Every placement and size a finite number.
	bool _IsFinite() const;
	void _BuildTriangleMeshRec(oSBuildInfo& info, oI3dGraphNode& node);
	void _BuildTriangleMesh(oSBuildInfo& info, oCGeometry const& geometry, oCMatrix4 const& nodeMatrix);
	// The baked-mesh part of the stored form.
	bool _SerializeBakedMesh(oISerializer& s);

	oCBasic3dGraphNode* m_pNode = nullptr;
	oCGraphic3dObject* m_pGraphic = nullptr;
	oCRenderPass* m_pRenderPass = nullptr;
	oCTResourcePtr<oCMeshBuffer> m_pMeshBuffer;
	oCTResourcePtr<oCGeometry> m_pGeometry;
	oCTResourcePtr<oCMaterial> m_pMaterial;
	oCTResourcePtr<oCTexture> m_pTexture;
	oCMaterialOverride m_oOverride;
	oSTriangleMesh m_oStoredMesh;
	unsigned m_uBuildCount = 0;
	bool m_bStoredMesh = false;
	oCVec3 m_v3Position = oCVec3(0.f, 0.f, 0.f);
	oCQuaternion m_qRotation;
	oCMatrix4 m_m4World;
};
