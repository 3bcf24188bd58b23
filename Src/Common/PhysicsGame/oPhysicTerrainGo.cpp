/*
 * Turns the geometry of a source object into a grid of heights and builds terrain collision from
 * it. ComputeHeightMapFromGo casts vertical rays over the world box at the given spacing, stores
 * the heights and rebuilds the terrain. Registration skips the sampling and builds straight from
 * the stored heights, so a loaded level needs no source geometry for its collision. World box,
 * spacing and grid belong together: the terrain's place is worked out from all three. The game
 * object at the end mainly owns the component and stores it.
 */
#include "PhysicsGame/oPhysicTerrainGo.h"

#include <algorithm>
#include <cmath>

#include "Engine/Objects/oGameObject.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "Game/Meshes/oGoCptGeometry.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oImRenderer.h"
#include "Physics/oPhysicTerrain.h"
#include "Physics/oPhysicWorld.h"
#include "PhysicsGame/oPhysicsGameDefinitions.h"
#include "Reflection/oIcons.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Serialization/oVector2Serialize.h"
#include "Spatial/oTriangleMesh.h"

namespace
{
	bool oIsFiniteBox(oCBox3 const& b)
	{
		return oPhysicsIsFinite(b.m_v3Min) && oPhysicsIsFinite(b.m_v3Max);
	}
	// X is the step along world x and Y the step along world z. Zero has to be refused, as the
	// point counts are found by dividing by these.
	bool oIsSpacing(oCVec2 const& s)
	{
		return std::isfinite(s.m_fX) && std::isfinite(s.m_fY) && s.m_fX > 0.f && s.m_fY > 0.f;
	}
} // namespace

// --- oCPhysicTerrainGoCpt ------------------------------------------------------------

void oCPhysicTerrainGoCpt::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Terrain Col component");
	meta.SetIcon(oIcons::ColMesh);
	meta.SetVersion(oCVersion(1, c_uMinor));
}
oREGISTER_CLASS(oCPhysicTerrainGoCpt)

oCPhysicTerrainGoCpt::oCPhysicTerrainGoCpt() : m_oSourceGo(*this, oSGoPtrContext::Default) {}

oCPhysicTerrainGoCpt::~oCPhysicTerrainGoCpt()
{
	DestroyTerrain();
}

// Fields came in by minor: heights from 2, the filter from 3, the local box from 4. A file of
// minor 2 thus keeps the filter the component already had and derives its local box.
bool oCPhysicTerrainGoCpt::Serialize(oISerializer& s)
{
	if (!oITransformedGoCpt::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const m = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!oSTSerialize<oCBox3>::Serialize(s, m_oWorldBox, "m_oWorldBox") || !m_oSourceGo.Serialize(s, "m_oSourceGo") ||
		!oSTSerialize<oCVec2>::Serialize(s, m_v2Precision, "m_v2Precision"))
		return false;
	// Files below minor 2 hold no heights; without this, loading into a used component would keep
	// the old grid.
	if (!saving)
		m_aHeights.Clear();
	if (m >= 2 && !oSTSerialize<oCTVector2<float>>::Serialize(s, m_aHeights, "m_aHeights"))
		return false;
	if (m >= 3 && !m_oFilter.Serialize(s, "m_oFilter"))
		return false;
	if (m >= 4)
	{
		if (!oSTSerialize<oCBox3>::Serialize(s, m_oLocalBox, "m_oLocalBox"))
			return false;
	}
	else if (!saving)
	{
		// The inverse of ComputeWorldBox: a world minimum x of 110 with the owner at 100 gives 10.
		// It needs the owner's position, which is why oCPhysicTerrainGo::Serialize reads its own
		// part before the component.
		oCVec3 const pos = GetOwnerGo() ? GetOwnerGo()->GetPos() : oCVec3::Null;
		m_oLocalBox = oCBox3{m_oWorldBox.m_v3Min - pos, m_oWorldBox.m_v3Max - pos};
	}
	if (saving)
		return true;
	bool finite = oIsFiniteBox(m_oWorldBox) && oIsFiniteBox(m_oLocalBox) && std::isfinite(m_v2Precision.m_fX) && std::isfinite(m_v2Precision.m_fY);
	for (float h : m_aHeights.GetValues())
		finite = finite && std::isfinite(h);
	if (!finite)
	{
		oReportError("PhysicsGame", "Terrain collision: a box, the spacing or a height is not finite");
		// With an empty grid CreateTerrain builds nothing, so refused data cannot turn into
		// collision later.
		m_aHeights.Clear();
		return false;
	}
	return true;
}

void oCPhysicTerrainGoCpt::OnGameRegister()
{
	oITransformedGoCpt::OnGameRegister();
	m_oSourceGo._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	CreateTerrain();
}

void oCPhysicTerrainGoCpt::OnGameUnregister()
{
	// Undoes registration in reverse order, with the base part last.
	DestroyTerrain();
	m_oSourceGo.Unresolve();
	oITransformedGoCpt::OnGameUnregister();
}

// Overwrites m_pTerrain without releasing it, so a caller that may already have a terrain calls
// DestroyTerrain first. An empty grid is a normal state and returns without a report.
void oCPhysicTerrainGoCpt::CreateTerrain()
{
	if (m_aHeights.IsEmpty())
		return;
	oIPhysicWorld* world = GetScene() ? GetScene()->GetPhysicWorld() : nullptr;
	if (!world || !oIsSpacing(m_v2Precision))
	{
		oReportError("PhysicsGame", world ? "Terrain collision: spacing (%g, %g) refused: it needs finite values above 0" : "Terrain collision: no physics world to build it in",
			double(m_v2Precision.m_fX), double(m_v2Precision.m_fY));
		return;
	}
	// The grid's own range: a height above the box would lie outside a field
	// built with the box's range, and nothing would collide with it there.
	oCTVector<float> const& values = m_aHeights.GetValues();
	// Reading the first value is allowed because an empty grid has already returned.
	float lowest = values[0], highest = values[0];
	for (float h : values)
	{
		lowest = std::min(lowest, h);
		highest = std::max(highest, h);
	}
	oSBulletCollisionObjectParam param;
	param.m_bKinematic = false;
	param.m_bUnused = true;
	m_pTerrain = world->CreateTerrainCol(m_oFilter, values.GetData(), m_aHeights.GetWidth(), m_aHeights.GetHeight(), lowest, highest, param);
	if (!m_pTerrain)
		return;
	m_pTerrain->m_oUserData = oCTypedPtr(this, *GetMetaClass());
	m_pTerrain->SetPrecision(m_v2Precision);
	// Centred on the sampled points, which start at the box's minimum corner.
	oCVec3 const centre(m_oWorldBox.m_v3Min.m_fX + float(m_aHeights.GetWidth() - 1) * m_v2Precision.m_fX * 0.5f, (lowest + highest) * 0.5f,
		m_oWorldBox.m_v3Min.m_fZ + float(m_aHeights.GetHeight() - 1) * m_v2Precision.m_fY * 0.5f);
	// Five points 2 apart from a minimum x of 10 lie at 10 to 18, so the centre is 10 + 4 * 2 *
	// 0.5 = 14. The box's own middle would be wrong whenever its size is no multiple of the
	// spacing. In y the centre is halfway between the lowest and highest height.
	m_pTerrain->SetPosition(centre);
	m_pTerrain->Activate(true);
}

void oCPhysicTerrainGoCpt::DestroyTerrain()
{
	if (!m_pTerrain)
		return;
	if (oIPhysicWorld* world = m_pTerrain->GetWorld())
		world->DestroyTerrainCol(*m_pTerrain);
	else
		delete m_pTerrain; // its world went first and took it out
	m_pTerrain = nullptr;
}

bool oCPhysicTerrainGoCpt::ComputeHeightMapFromGo()
{
	oCGameObject* source = m_oSourceGo.Get();
	// A source that is named but not yet resolved gets another try, and only while this component
	// is registered.
	if (!source && m_oSourceGo.IsNotEmpty() && IsGameRegistered())
		source = m_oSourceGo._TryToResolve(oSGoPtrResolvingChangeReason::NewTargetName);
	oCGoCptGeometry const* geometry =
		source ? static_cast<oCGoCptGeometry const*>(source->TryFindFirstComponentOfClass(oCGoCptGeometry::c_uClassId, oCTStr<char>())) : nullptr;
	if (!geometry)
	{
		oReportError("PhysicsGame", source ? "Terrain collision: the source object has no geometry component"
										   : "Terrain collision: no source object to sample");
		return false;
	}
	oCBox3 const& box = m_oWorldBox;
	oCVec2 const spacing = m_v2Precision;
	// A box of no width is accepted and gives one point in that direction; only reversed corners
	// are refused.
	if (!oIsSpacing(spacing) || !oIsFiniteBox(box) || box.m_v3Min.m_fX > box.m_v3Max.m_fX || box.m_v3Min.m_fZ > box.m_v3Max.m_fZ)
	{
		oReportError("PhysicsGame", "Terrain collision: spacing (%g, %g) or box refused: nothing to sample", double(spacing.m_fX),
			double(spacing.m_fY));
		return false;
	}
	// The points start at the minimum and stay within the maximum: 10 units at spacing 3 give
	// floor(3.33) + 1 = 4 points, at 0, 3, 6 and 9. The counts stay doubles until the limit is
	// checked, so a huge box cannot overflow the conversion to unsigned.
	double const nxReal = std::floor(double(box.m_v3Max.m_fX - box.m_v3Min.m_fX) / spacing.m_fX) + 1.0;
	double const nzReal = std::floor(double(box.m_v3Max.m_fZ - box.m_v3Min.m_fZ) / spacing.m_fY) + 1.0;
	if (nxReal * nzReal > double(c_uMaxPoints))
	{
		oReportError("PhysicsGame", "Terrain collision: %g x %g points refused: %u at most", nxReal, nzReal, c_uMaxPoints);
		return false;
	}
	// Geometry already loaded is preferred, and a request is made only without it. If neither
	// yields a mesh, the heights all come out at the box's bottom.
	oCTResourcePtr<oCGeometry> loaded = geometry->GetLoadedGeometry();
	if (!loaded)
		loaded = oCGeometry::Request(geometry->GetGeometryRef(), oCRscRequest::Default);

	// Each mesh placed in the world once, so that every ray reads it as it is.
	oCMatrix4 placement;
	placement.SetPlacement(source->GetRot(), geometry->GetScale(), source->GetPos());
	oCTVector<oSTriangleMesh*> meshes;
	if (loaded)
		for (oCTResourcePtr<oCMesh> const& mesh : loaded->GetMeshes())
		{
			oCMeshBuffer const* buffer = mesh ? mesh->UiGetMeshBuffer() : nullptr;
			if (!buffer)
				continue;
			oSTriangleMesh* placed = new oSTriangleMesh;
			// A private copy, because the vertices are moved into world space below and the mesh's
			// own buffer must stay unchanged. The copies are deleted after sampling.
			placed->CopyFrom(buffer->GetMeshes().GetSingle(), true);
			for (oSVertex& v : placed->m_aVertices)
				v.m_v3Position = placement.TransformPoint(v.m_v3Position);
			meshes.AddCopy(placed);
		}

	unsigned const nx = unsigned(nxReal), nz = unsigned(nzReal);
	m_aHeights.Clear();
	m_aHeights.Resize(nx, nz);
	for (unsigned ix = 0; ix < nx; ++ix)
		for (unsigned iz = 0; iz < nz; ++iz)
		{
			oCVec2 const xz(box.m_v3Min.m_fX + float(ix) * spacing.m_fX, box.m_v3Min.m_fZ + float(iz) * spacing.m_fY);
			// The box's bottom is the floor for misses and for lower hits. With a bottom of 0,
			// hits at 2.5 and 4 give 4, and a single hit at -3 gives 0. Hits above the box's top
			// are kept.
			float h = box.m_v3Min.m_fY;
			for (oSTriangleMesh const* mesh : meshes)
			{
				oCVec3 hit;
				if (mesh->RayCastY(xz, oCMatrix4::Identity, true, &hit, nullptr))
					h = std::max(h, hit.m_fY);
			}
			m_aHeights(ix, iz) = h;
		}
	for (oSTriangleMesh* mesh : meshes)
		delete mesh;
	// Reached only after the refusals above, so a failed call leaves the previous heights and
	// terrain in place.
	DestroyTerrain();
	CreateTerrain();
	return true;
}

// Applies only the owner's position; its rotation is ignored and the box stays aligned to the
// world axes. The heights and the built terrain are not touched.
void oCPhysicTerrainGoCpt::ComputeWorldBox()
{
	oCVec3 const pos = GetOwnerGo() ? GetOwnerGo()->GetPos() : oCVec3::Null;
	m_oWorldBox = oCBox3{m_oLocalBox.m_v3Min + pos, m_oLocalBox.m_v3Max + pos};
}

void oCPhysicTerrainGoCpt::GetWorldOBox(oCOBox3& box) const
{
	box.m_m4Transform = oCMatrix4::Identity;
	box.m_b3Box = m_oWorldBox;
}

void oCPhysicTerrainGoCpt::Ui_SetBox(oCBox3 const& localBox)
{
	m_oLocalBox = localBox;
	// Keeps the two boxes in step, as sampling, placing and drawing read only the world one.
	ComputeWorldBox();
}

void oCPhysicTerrainGoCpt::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	renderer.DrawOBox(m_oWorldBox, oCMatrix4::Identity, info.m_oOptions);
	unsigned const nx = m_aHeights.GetWidth(), nz = m_aHeights.GetHeight();
	if (!info.m_bSelected || nx < 2 || nz < 2)
		return;
	oCImDrawOpt const blue(oColors::Blue);
	oCVec2 const s = m_v2Precision;
	// Written as ix + 1 < nx because there is one cell fewer than points. Each cell draws one edge
	// along x and one along z: 3 x 3 points make 4 cells and 8 lines.
	for (unsigned ix = 0; ix + 1 < nx; ++ix)
		for (unsigned iz = 0; iz + 1 < nz; ++iz)
		{
			float const x = m_oWorldBox.m_v3Min.m_fX + float(ix) * s.m_fX;
			float const z = m_oWorldBox.m_v3Min.m_fZ + float(iz) * s.m_fY;
			oCVec3 const corner(x, m_aHeights(ix, iz), z);
			oCVec3 const next(x + s.m_fX, m_aHeights(ix + 1, iz), z);
			oCVec3 const across(x + s.m_fX, m_aHeights(ix + 1, iz + 1), z + s.m_fY);
			renderer.DrawLine(corner, next, blue);
			renderer.DrawLine(next, across, blue);
		}
}

// --- oCPhysicTerrainGo ---------------------------------------------------------------

void oCPhysicTerrainGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Terrain Col");
	meta.SetVersion(oCVersion(1, 0));
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Physics());
	oSGoClassIcon::Set(meta, oIcons::ColMesh);
	oREGISTER_METHOD(meta, oCPhysicTerrainGo, Sc_RecomputeHeightMapFromGo, 246977161);
}
oREGISTER_CLASS(oCPhysicTerrainGo)

oCPhysicTerrainGo::oCPhysicTerrainGo()
{
	AddExistingComponent(m_oTerrain, oCTStr<char>());
	m_oTerrain.SetFollowGoTransform(true);
}

oCPhysicTerrainGo::~oCPhysicTerrainGo()
{
	// Taken off the list while the member still exists, since members are gone before the base
	// destructor runs.
	RemoveComponent(m_oTerrain);
}

bool oCPhysicTerrainGo::Serialize(oISerializer& s)
{
	// The position part must stay first, as the component may read the owner's position while
	// loading older data.
	return oCPosRotGo::Serialize(s) && s.Serialize(static_cast<oISerializable&>(m_oTerrain), "Terrain");
}

void oCPhysicTerrainGo::OnGameRegister()
{
	oCGameObject::OnGameRegister();
}
