/*
 * Lays a terrain out as a grid of render tiles, keeps their content and materials current, and
 * casts segments against their meshes. Generate drives the work: it renews the material clones if
 * asked, rebuilds the grid when the split count changes, has the derived kind fill the tiles that
 * need it, then sets the shader parameters. The grid, the split count and the two clones are the
 * shared state, and Destroy resets them together so that the next Generate starts from nothing.
 */
#include "Game/Terrain/oHmGeneratorTiled.h"

#include "Engine/Scene/oGameScene.h"
#include "Game/Terrain/oBasicHeightMapGo.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Scene/oGraphic3dObject.h"
#include "Render/Scene/oSceneGraph.h"
#include "Render/Shaders/oShaderParam.h"
#include "Render/Shaders/oShaderParamSet.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Spatial/oTriangleMesh.h"

namespace
{
	// Marks an axis without a split. It is compared exactly, so it must stay the same literal as
	// the default of m_v2MaterialSplit.
	constexpr float c_fNoSplit = 3.4028235e38f;

	void oLoadRef(oCTResourceRef<oCMaterial>& ref)
	{
		if (ref.IsEmpty())
			ref.Unload();
		else
			ref.m_pResource = oCMaterial::Request(ref, oCRscRequest(oCRscRequest::DefaultMaterial));
	}
} // namespace

void oIHmGeneratorTiledGeometry::StaticConstructor(oCMetaClass& meta)
{
	// Must agree with the minor that Serialize uses when saving.
	meta.SetVersion(oCVersion(1, 3));
	meta.SetIcon(oIcons::Geometry);
}
oREGISTER_CLASS(oIHmGeneratorTiledGeometry)

oIHmGeneratorTiledGeometry::~oIHmGeneratorTiledGeometry() { _DeleteTiles(); }

bool oIHmGeneratorTiledGeometry::Serialize(oISerializer& s)
{
	// The stream is read in the order it was written, so a new field goes at the end behind a
	// higher minor. A field that an older file lacks keeps its current value: a minor 2 file
	// leaves the second material and the split as they were.
	unsigned const minor = s.IsSaving() ? 3u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!oIHmGenerator::Serialize(s) || !oSTSerialize<oCTResourceRef<oCMaterial>>::Serialize(s, m_rMaterial, nullptr))
		return false;
	if (minor >= 1)
	{
		if (!s.Serialize(m_bReceivesDecals, nullptr))
			return false;
		// Files of minor 1 stored a flag of another meaning here.
		if (minor == 1)
			m_bReceivesDecals = false;
	}
	if (minor >= 3 && (!oSTSerialize<oCTResourceRef<oCMaterial>>::Serialize(s, m_rMaterial2, nullptr) ||
						  !oSTSerialize<oCVec2>::Serialize(s, m_v2MaterialSplit, nullptr)))
		return false;
	return true;
}

void oIHmGeneratorTiledGeometry::OnGameRegister()
{
	oLoadRef(m_rMaterial);
	oLoadRef(m_rMaterial2);
}

void oIHmGeneratorTiledGeometry::OnGameUnregister()
{
	// Only the references let go here; the clones and the tiles stay until Destroy.
	m_rMaterial.Unload();
	m_rMaterial2.Unload();
}

// --- tiles --------------------------------------------------------------------------------

void oIHmGeneratorTiledGeometry::_DeleteTiles()
{
	// Each object is detached before it is deleted, the graphic object ahead of its node, so that
	// neither the node nor the scene graph is left pointing at freed memory. The mesh, buffer and
	// geometry are counted resources and are released when the array is cleared.
	for (oSHmGeneratorMeshInfo& tile : m_aTiles)
	{
		if (tile.m_pGraphic)
		{
			tile.m_pGraphic->RemoveGeometry();
			if (tile.m_pNode)
				tile.m_pNode->DetachObject(*tile.m_pGraphic);
			oDelete(tile.m_pGraphic);
		}
		if (tile.m_pNode)
		{
			tile.m_pNode->DetachFromParent();
			oDelete(tile.m_pNode);
		}
	}
	m_aTiles.Clear();
}

void oIHmGeneratorTiledGeometry::_GenMeshSplits(unsigned n, bool attach)
{
	_DeleteTiles();
	if (n == 0)
		return;
	// Tiles are stored row by row: with n = 4, column 1 of row 2 is at index 4 · 2 + 1 = 9.
	m_aTiles.SetLength(n * n);
	oCUInt2 const points = GetMainInputLayerPointSize();
	oCVec2 const spacing = GetMainInputLayerSizeByPoint();
	// Without a scene the nodes are still made, but hang under no root.
	oCSceneGraph* graph = GetScene() ? &GetScene()->GrabSceneGraph() : nullptr;
	for (unsigned r = 0; r < n; ++r)
		for (unsigned c = 0; c < n; ++c)
		{
			oSHmGeneratorMeshInfo& tile = m_aTiles[n * r + c];
			tile = oSHmGeneratorMeshInfo();
			oHmTileLayout(points, n, c, r, tile.m_i2Origin, tile.m_i2Size);
			// The rectangle counts points, not gaps, so it reaches one spacing past the last
			// point. With 3 points per tile and a spacing of 2, tile 0 covers 0 to 6 while tile 1
			// starts at 4; the overlap puts a change on the shared border in both rectangles.
			tile.m_oRect = oCFloatRect(float(tile.m_i2Origin.m_iX) * spacing.m_fX, float(tile.m_i2Origin.m_iY) * spacing.m_fY,
				float(tile.m_i2Size.m_iX) * spacing.m_fX, float(tile.m_i2Size.m_iY) * spacing.m_fY);

			tile.m_pMeshBuffer = oCMeshBuffer::Request(c_rrDynamicResourceRef, oCRscRequest(c_uTileBufferRequest));
			tile.m_pNode = oNew<oCBasic3dGraphNode>();
			tile.m_pGraphic = oNew<oCGraphic3dObject>();
			if (attach && graph)
				graph->AttachToRootNode(*tile.m_pNode);
			tile.m_pNode->AttachObject(*tile.m_pGraphic);
			tile.m_pMesh = oCMesh::Request(c_rrDynamicResourceRef, oCRscRequest(0));
			tile.m_pMesh->Lock();
			tile.m_pMesh->SetMeshBuffer(tile.m_pMeshBuffer);
			tile.m_pMesh->SetMaterial(tile.m_pMaterial ? tile.m_pMaterial : GetMesheMat(tile));
			tile.m_pMesh->Unlock();
			tile.m_pGeometry = oCGeometry::Request(c_rrDynamicResourceRef, oCRscRequest(0));
			tile.m_pGeometry->Lock();
			tile.m_pGeometry->_AddMesh(tile.m_pMesh);
			tile.m_pGeometry->Unlock();
			tile.m_pGraphic->SetGeometry(tile.m_pGeometry);
			tile.m_pGraphic->m_bReceivesDecals = m_bReceivesDecals;
			if (m_pHm)
			{
				// Vertices are in terrain-local units, so all nodes take the terrain's position,
				// not their tile's origin.
				if (!(tile.m_pNode->GetTranslation() == m_pHm->GetInitialPos()))
					tile.m_pNode->SetTranslation(m_pHm->GetInitialPos());
				tile.m_pNode->SetVisible(m_pHm->IsVisible());
			}
		}
}

oCTResourcePtr<oCMaterial> const& oIHmGeneratorTiledGeometry::GetMesheMat(oSHmGeneratorMeshInfo const& tile) const
{
	// One axis below its threshold is enough. With an x split of 100 and none in z, a tile from 80
	// to 110 has its centre at 95 and takes the second material; one from 90 to 120 has it at 105
	// and takes the first.
	float const cx = tile.m_oRect.m_v2TopLeft.m_fX + tile.m_oRect.m_v2Size.m_fX * 0.5f;
	float const cz = tile.m_oRect.m_v2TopLeft.m_fY + tile.m_oRect.m_v2Size.m_fY * 0.5f;
	bool const second = (m_v2MaterialSplit.m_fX != c_fNoSplit && m_v2MaterialSplit.m_fX > cx) ||
						(m_v2MaterialSplit.m_fY != c_fNoSplit && m_v2MaterialSplit.m_fY > cz);
	return second ? m_pMaterialInstance2 : m_pMaterialInstance;
}

void oIHmGeneratorTiledGeometry::GetMeshWorldAABox(oSHmGeneratorMeshInfo const& tile, oCBox3& box) const
{
	// The rectangle's y is the world's z. Heights are not consulted: a terrain at y = 50 gives
	// tile boxes from -950 to 1050.
	oCVec3 const p = m_pHm ? m_pHm->GetInitialPos() : oCVec3(0.f, 0.f, 0.f);
	box.m_v3Min = oCVec3(p.m_fX + tile.m_oRect.m_v2TopLeft.m_fX, p.m_fY - c_fTileHalfHeight, p.m_fZ + tile.m_oRect.m_v2TopLeft.m_fY);
	box.m_v3Max = oCVec3(box.m_v3Min.m_fX + tile.m_oRect.m_v2Size.m_fX, p.m_fY + c_fTileHalfHeight,
		box.m_v3Min.m_fZ + tile.m_oRect.m_v2Size.m_fY);
}

void oIHmGeneratorTiledGeometry::GetMeshWorldAABox(unsigned tileIndex, oCBox3& box) const
{
	// An index past the last tile yields the empty box, so callers may probe before any tiles
	// exist.
	if (tileIndex < m_aTiles.GetLength())
		GetMeshWorldAABox(m_aTiles[tileIndex], box);
	else
		box = oCBox3::Empty;
}

// --- generation ---------------------------------------------------------------------------

void oIHmGeneratorTiledGeometry::Generate(oCHmGenerationOptions const& options)
{
	// Materials are renewed before the layout because _GenMeshSplits gives each new mesh its
	// clone. Clones keep the parameters set below out of the shared material.
	if (options.m_bReloadMaterials)
	{
		// The first reference decides for both: when it is empty, the second material is not
		// cloned either.
		if (m_rMaterial.IsEmpty())
		{
			m_pMaterialInstance = nullptr;
			m_pMaterialInstance2 = nullptr;
		}
		else
		{
			m_rMaterial.m_pResource = oCMaterial::Request(m_rMaterial, oCRscRequest(oCRscRequest::DefaultMaterial));
			m_pMaterialInstance = oCMaterial::RequestClone(m_rMaterial, oCRscRequest(oCRscRequest::DefaultMaterial));
			m_pMaterialInstance2 = oCMaterial::RequestClone(m_rMaterial2, oCRscRequest(oCRscRequest::DefaultMaterial));
		}
	}
	unsigned const n = GetSplitCount();
	// Tiles just laid out have no content yet: they are all filled.
	bool const laidOut = n != m_uSplitCount;
	if (laidOut)
	{
		_GenMeshSplits(n, true);
		m_uSplitCount = n;
	}
	for (oSHmGeneratorMeshInfo& tile : m_aTiles)
	{
		// A tile is passed over only when the grid is unchanged, nothing is forced and no selected
		// layer touched its rectangle.
		if (!laidOut && !options.m_bForceAllTiles && !m_oSelectors.IsRectInvalidated(tile.m_oRect))
			continue;
		oCBox3 box;
		GetMeshWorldAABox(tile, box);
		if (m_pHm && m_pHm->IsTileOutofLimits(box))
		{
			tile.m_pNode->SetVisible(false);
			continue;
		}
		GenMesh(tile);
		tile.m_pNode->SetVisible(!m_pHm || m_pHm->IsVisible());
	}
	if (options.m_bReloadMaterials)
	{
		// Missing parameters are added first, so that the pass that sets values finds them in the
		// material.
		_AddShaderParams();
		ApplyShaderParamsToAllMaterials();
	}
}

void oIHmGeneratorTiledGeometry::GenMesh(oSHmGeneratorMeshInfo& tile)
{
	// Without a main layer there are no heights to read, and the tile keeps its former content.
	if (!GetMainInputLayerHeightsIsValid() || !tile.m_pMeshBuffer)
		return;
	oCMeshBuffer& buffer = *tile.m_pMeshBuffer;
	buffer.Lock();
	buffer.AddLockFlags(oCMeshBuffer::c_uLockVertices);
	oSTriangleMesh& mesh = buffer.GrabMeshes().GrabSingle();
	_GenMesh(tile, mesh);
	// A ray-cast tree describes the triangles it was built from, so it has to go once they are
	// refilled.
	mesh.DropRayCastTree();
	buffer.InvalidateAllLockFlags();
	buffer.Unlock();
	// A kind's material, or a reloaded instance; without either the mesh
	// keeps the one it was given.
	oCTResourcePtr<oCMaterial> const& material = tile.m_pMaterial ? tile.m_pMaterial : GetMesheMat(tile);
	// Comparing the pointers spares the mesh a lock when its material has not changed.
	if (tile.m_pMesh && material && tile.m_pMesh->GetMaterial().Get() != material.Get())
	{
		tile.m_pMesh->Lock();
		tile.m_pMesh->SetMaterial(material);
		tile.m_pMesh->Unlock();
	}
	// The new triangles may reach higher or lower than the old ones; the geometry's bounds are
	// renewed before those of the object that shows it.
	tile.m_pGeometry->RecomputeBBox();
	tile.m_pGraphic->RecomputeGfxObjectBBox();
}

void oIHmGeneratorTiledGeometry::ApplyShaderParams(oCMaterial& material)
{
	if (!m_pHm)
		return;
	// The floor offset and scale are the terrain's own rule.
	m_pHm->ApplyMaterialParamsTo(material);
	oIShaderParam* mix = material.GetParams()._FindParam(oCBasicHeightMapGo::GetMixMapId());
	// The class is checked before the cast: a parameter of another type under this name is left
	// alone, and so is the present texture when the terrain has none.
	if (mix && mix->GetClassId() == oCTextureShaderParam::c_uClassId)
		if (oCTexture* texture = m_pHm->FindColorTexture())
			static_cast<oCTextureShaderParam*>(mix)->SetValue(oTTexturePtr(texture));
}

void oIHmGeneratorTiledGeometry::ApplyShaderParamsToAllMaterials()
{
	if (m_pMaterialInstance)
		ApplyShaderParams(*m_pMaterialInstance);
	if (m_pMaterialInstance2)
		ApplyShaderParams(*m_pMaterialInstance2);
}

void oIHmGeneratorTiledGeometry::OnTransformChanged()
{
	if (!m_pHm)
		return;
	oCVec3 const p = m_pHm->GetInitialPos();
	for (oSHmGeneratorMeshInfo& tile : m_aTiles)
		if (tile.m_pNode && !(tile.m_pNode->GetTranslation() == p))
			tile.m_pNode->SetTranslation(p);
	// The floor values come from the terrain, so they are written again after it moves.
	ApplyShaderParamsToAllMaterials();
}

void oIHmGeneratorTiledGeometry::SetVisible(bool visible)
{
	for (oSHmGeneratorMeshInfo& tile : m_aTiles)
		if (tile.m_pNode)
			tile.m_pNode->SetVisible(visible);
}

void oIHmGeneratorTiledGeometry::Destroy()
{
	_DeleteTiles();
	// A count of 0 differs from any real split, which makes the next Generate lay out and fill all
	// tiles even when it is not forced.
	m_uSplitCount = 0;
	m_rMaterial.Unload();
	m_rMaterial2.Unload();
	m_pMaterialInstance = nullptr;
	m_pMaterialInstance2 = nullptr;
}

// --- queries ------------------------------------------------------------------------------

oCTriBool oIHmGeneratorTiledGeometry::FindTerrainIntersection(unsigned, oCVec3 const& start, oCVec3 const& end, oCVec3& hit,
	oCBox3& box) const
{
	if (!m_pHm)
		return oCTriBool(false);
	oCVec3 const p = m_pHm->GetInitialPos();
	// Tile meshes are in local units, so the segment is moved into them and the hit is moved back.
	// Only the translation matters, since tiles do not rotate.
	oCVec3 const localStart = start - p, localEnd = end - p;
	oCVec2 const minMax = GetMainInputLayerMinMaxHeights();
	oCVec2 const size = GetWorldSize();
	bool found = false;
	float best = 0.f; // fraction of the nearest hit so far
	for (oSHmGeneratorMeshInfo const& tile : m_aTiles)
	{
		if (!tile.m_pMeshBuffer)
			continue;
		// The buffer's box is the graphic object's, in local units.
		oCBox3 const& local = tile.m_pMeshBuffer->GetBBox();
		if (tile.m_pMeshBuffer->GetMeshes().GetTriangleCount() == 0 || oI3dObject::IsBoxEmpty(local))
			continue;
		float entry = 0.f;
		// Entering the box comes no later than a hit inside it: with a best hit at 0.4, a box
		// entered at 0.5 cannot hold a nearer one and its triangles are not tested.
		if (!local.IntersectsSegment(localStart, localEnd, entry) || (found && entry > best))
			continue;
		oSTriangleMeshHit h;
		if (!tile.m_pMeshBuffer->GetMeshes().GetSingle().RayCastClosest(localStart, localEnd, 1.f, &h))
			continue;
		// On equal fractions, as on a shared border, the earlier tile's hit stands.
		if (found && h.m_fFraction >= best)
			continue;
		found = true;
		best = h.m_fFraction;
		hit = h.m_v3Point + p;
	}
	if (found)
	{
		// The box spans the whole terrain, from the layer's lowest to its highest point, not just
		// the tile hit. On a miss neither hit nor box is written.
		box.m_v3Min = p + oCVec3(0.f, minMax.m_fX, 0.f);
		box.m_v3Max = p + oCVec3(size.m_fX, minMax.m_fY, size.m_fY);
	}
	return oCTriBool(found);
}
