/*
 * Ties one untiled mesh to a scene: it registers the mesh with the scene's Detour world, steps a
 * crowd on it and rebuilds it on request. OnGameRegister claims the world's untiled slot if it is
 * free and sets m_pWorld and m_pCrowd; both stay null otherwise, which is how the update and the
 * unregistering know that this object has no part in the world. Ui_Build collects static shapes
 * through oCollectShapes, fits the configuration to them and passes everything to the mesh's
 * Build.
 */
#include "Detour/Untiled/oDetourUntiledNavMeshGo.h"

#include <vector>

#include "Detour/Build/oDetourCollect.h"
#include "Detour/Build/oDetourGameCommon.h"
#include "Detour/Build/oDetourTriangleBuilderOutput.h"
#include "Detour/Objects/oDetourNavMeshGo.h"
#include "Detour/oDetourWorld.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oImRenderer.h"
#include "PhysicsGame/oGoCptStaticShapeList.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"

namespace
{
	// The component's triangles by its kind of shape, as the tile builds
	// read them.
	void oCollectShapes(oCGoCptStaticShapeList const& list, oCParamInDetourTriangleBuilder const& in, oCParamOutDetourTriangleBuilder& out)
	{
		uint8_t const flags = oCDetourFlagSet::c_uAllFlags;
		// Automatic spheres are collected as boxes, and a kind not named here goes through the
		// general shape-list path.
		switch (list.GetShapeType())
		{
		case oSPhysCpntShapeType::AutoBox:
		case oSPhysCpntShapeType::AutoSphere:
			return oDetourCollectMeshesTransformsForShapeListAsAutoBox(list, in, out, flags);
		case oSPhysCpntShapeType::AutoCylinder:
			return oDetourCollectMeshesTransformsForShapeListAsAutoCylinder(list, in, out, flags);
		case oSPhysCpntShapeType::ManualBox:
			return oDetourCollectMeshesTransformsForShapeListAsManualBox(list, in, out, flags);
		case oSPhysCpntShapeType::ManualCylinder:
			return oDetourCollectMeshesTransformsForShapeListAsManualCylinder(list, in, out, flags);
		default:
			return oDetourCollectMeshesTransformsForShapeList(list, in, out, flags);
		}
	}
} // namespace

void oCBasicDetourNavMeshGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	// The tiled mesh object is "Detour nav mesh"; one label per class.
	meta.SetLabel("Detour nav mesh (untiled)");
	oDetourSetGoMetaClassCategory(meta);
	oSGoClassIcon::Set(meta, oIcons::PathFindingMesh);
	oREGISTER_ATTRIBUTE(meta, oCBasicDetourNavMeshGo, m_bUseCollision, 12346211)
	->SetLabel(oCTStrLiteral<char>("Use collision"));
	oREGISTER_ATTRIBUTE(meta, oCBasicDetourNavMeshGo, m_sGoSelect, 12346210)
	->SetLabel(oCTStrLiteral<char>("GO folder select"));
	oREGISTER_METHOD(meta, oCBasicDetourNavMeshGo, Ui_Build, 55011202);
}
oREGISTER_CLASS(oCBasicDetourNavMeshGo)

oCBasicDetourNavMeshGo::oCBasicDetourNavMeshGo() { SetGameUpdatable(true); }

bool oCBasicDetourNavMeshGo::Serialize(oISerializer& s)
{
	// Each field is read only if the stored minor version has it, in the order it was added. A 1.1
	// file gives the extent, the configuration and the mesh; the later fields keep the values they
	// had. New fields belong at the end, with a higher c_uMinor.
	unsigned const m = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	return oCExtentGo::Serialize(s) && s.Serialize(static_cast<oISerializable&>(m_oConfig), nullptr) &&
		   (m < 1 || s.Serialize(static_cast<oISerializable&>(m_oMesh), nullptr)) && (m < 2 || s.Serialize(static_cast<oISerializable&>(m_oCrowdSettings), nullptr)) &&
		   (m < 2 || s.Serialize(m_bBuilt, nullptr)) && (m < 3 || s.Serialize(m_sGoSelect, nullptr)) &&
		   (m < 3 || s.Serialize(m_bUseCollision, nullptr));
}

void oCBasicDetourNavMeshGo::OnGameRegister()
{
	oCExtentGo::OnGameRegister();
	oCDetourWorld* world = oDetourWorldOf(*this);
	// The slot goes to the first object that registers; a later one returns before m_pWorld is
	// set.
	if (!world || world->GetUntiledNavMesh())
		return;
	m_pWorld = world;
	world->SetUntiledNavMesh(&m_oMesh);
	m_pCrowd = world->CreateCrowd(m_oCrowdSettings, c_uMaxAgents);
}

void oCBasicDetourNavMeshGo::OnGameUnregister()
{
	oCExtentGo::OnGameUnregister();
	// The slot is released only if it still holds this mesh. The crowd is destroyed first, while
	// the mesh it walks on is still in place.
	if (m_pWorld && m_pWorld->GetUntiledNavMesh() == &m_oMesh)
	{
		m_pWorld->DestroyCrowd(m_pCrowd);
		m_pWorld->SetUntiledNavMesh(nullptr);
	}
	m_pCrowd = nullptr;
	m_pWorld = nullptr;
}

void oCBasicDetourNavMeshGo::GameUpdate(oSTime const& time)
{
	oCExtentGo::GameUpdate(time);
	if (m_pCrowd)
		m_pCrowd->Update(time);
}

void oCBasicDetourNavMeshGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	// In game, an object never built shows nothing.
	if (info.m_bInGame && !m_bBuilt)
		return;
	DrawExtent(renderer, oColors::Red, true);
}

bool oCBasicDetourNavMeshGo::Ui_Build()
{
	// Records that a build was asked for, not that it succeeded: both false returns below leave it
	// true.
	m_bBuilt = true;
	oCOBox3 own;
	GetWorldOBox(own);
	oCParamInDetourTriangleBuilder in;
	// The object's world box stands in for a tile's box, so the collectors used by tile builds
	// serve here unchanged.
	own.ComputeWorldBox(in.m_b3TileBox);
	oCParamOutDetourTriangleBuilder out;
	if (oCGameScene const* scene = GetScene(); scene && m_bUseCollision)
		for (oCGameObject const* go : scene->GetGameObjects())
		{
			// The filter matches anywhere in the folder name: "Cave" takes "Level/Cave/Rocks". An
			// empty filter takes every object but this one.
			if (!go || go == this || (!m_sGoSelect.IsEmpty() && go->GetTvFolderName().FindFirstIndex(m_sGoSelect) == c_uStrNotFound))
				continue;
			for (oCGoComponent const* cpt : go->GetComponents())
				if (auto const* list = dynamic_cast<oCGoCptStaticShapeList const*>(cpt))
					oCollectShapes(*list, in, out);
		}
	std::vector<oSTriangleMesh const*> meshes;
	std::vector<oCMatrix4 const*> matrices;
	oCBox3 bounds = oCBox3::Empty;
	for (oCParamOutDetourTriangleBuilderItem const& item : out.GetItems())
	{
		if (!item.m_pMesh)
			continue;
		meshes.push_back(item.m_pMesh);
		// Pushed even when null, since Build pairs meshes and matrices by index.
		matrices.push_back(item.m_pMatrix);
		for (oSVertex const& v : item.m_pMesh->m_aVertices)
			bounds.Extend(item.m_pMatrix ? item.m_pMatrix->TransformPoint(v.m_v3Position) : v.m_v3Position);
	}
	// Without a mesh the bounds are still the empty box and cannot size a grid, so this returns
	// before SetBounding.
	if (meshes.empty())
	{
		m_oMesh.Clear();
		return false;
	}
	// Must precede GetRecastConfig below, which is to reflect these bounds. They span every vertex
	// of the gathered meshes and can reach past the object's own box.
	m_oConfig.SetBounding(bounds);
	bool const built = m_oMesh.Build(oCTBuffer<oSTriangleMesh const*>(meshes.data(), unsigned(meshes.size())),
		oCTBuffer<oCMatrix4 const*>(matrices.data(), unsigned(matrices.size())), m_oConfig.GetRecastConfig());
	if (!built)
		oReportError("Detour", "untiled mesh '%.*s': the build gave no walkable polygon", int(GetGoName().GetLength()), GetGoName().GetPtr());
	if (oCDetourWorld* world = oDetourWorldOf(*this); world && !world->GetUntiledNavMesh())
		world->SetUntiledNavMesh(&m_oMesh);
	return built;
}
