/*
 * Wraps a grid of heights in one static Bullet shape and collision object. Moves and activation go
 * through the binding, which ties that object to the world, while grid spacing goes straight to
 * the shape. Each change of position, transform or spacing ends by refreshing the object's
 * bounding box.
 */
#include "Bullet/oBulletTerrain.h"

#include <cmath>

#include "Bullet/oBulletWorld.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oBox.h"
#include "Spatial/oTriangleMesh.h"

void oCBulletPhysicTerrain::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCBulletPhysicTerrain)

namespace
{
	// Adds each triangle the field hands it, turned to face up.
	class _oCBulletPhysicTerrainInternalCbk : public btTriangleCallback
	{
	public:
		explicit _oCBulletPhysicTerrainInternalCbk(oSTriangleMesh& mesh) : m_pMesh(&mesh) {}

		void processTriangle(btVector3* t, int, int) override
		{
			oCVec3 const a = oBtVec3(t[0]), b = oBtVec3(t[1]), c = oBtVec3(t[2]);
			m_pMesh->AddTriangleAndVertices(a, b, c);
			// The sign of the normal's Y tells the winding. For a (0,0,0), b (1,0,0), c (0,0,1)
			// the cross product is (0,-1,0), so the corners just added become c, b, a and face up.
			if ((b - a).Cross(c - a).m_fY < 0.f)
			{
				auto& corners = m_pMesh->m_aTriangles[m_pMesh->GetNbTriangles() - 1].m_auIndex;
				auto const first = corners[0];
				corners[0] = corners[2];
				corners[2] = first;
			}
		}

	private:
		oSTriangleMesh* m_pMesh;
	};
} // namespace

oCBulletPhysicTerrain::oCBulletPhysicTerrain(float const* heights, unsigned int pointsPerRow, unsigned int rows, float minHeight, float maxHeight,
	oSBulletCollisionObjectParam const& param)
	: m_uPointsPerRow(pointsPerRow), m_uRows(rows), m_fMinHeight(minHeight), m_fMaxHeight(maxHeight),
	  m_oShape(int(pointsPerRow), int(rows), heights, 1.f, minHeight, maxHeight, 1, PHY_FLOAT, false), m_oBinding(*this, m_oObject, m_oShape, param)
{
	m_oShape.setLocalScaling(btVector3(1.f, 1.f, 1.f));
	m_oShape.setUseDiamondSubdivision(false);
}

void oCBulletPhysicTerrain::_Activate(bool on)
{
	oIPhysicObject::_Activate(on);
	m_oBinding.Activate(*m_pWorld, m_oFilter, on);
}

void oCBulletPhysicTerrain::SetPosition(oCVec3 const& p)
{
	m_oBinding.SetPosition(p);
	oBtRefreshAabb(*this, m_oObject);
}

void oCBulletPhysicTerrain::SetTransform(oCMatrix4 const& m)
{
	m_oBinding.SetTransform(m);
	oBtRefreshAabb(*this, m_oObject);
}

void oCBulletPhysicTerrain::SetPrecision(oCVec2 const& spacing)
{
	if (!(std::isfinite(spacing.m_fX) && std::isfinite(spacing.m_fY) && spacing.m_fX > 0.f && spacing.m_fY > 0.f))
	{
		oReportError("Bullet", "terrain spacing (%g, %g) refused: it needs finite values above 0", double(spacing.m_fX), double(spacing.m_fY));
		return;
	}
	m_v2Spacing = spacing;
	// The grid's second axis is world Z: spacing (2, 3) scales the shape by (2, 1, 3), so heights
	// keep their values.
	m_v3LocalScaling = oCVec3(spacing.m_fX, 1.f, spacing.m_fY);
	m_oShape.setLocalScaling(btVector3(spacing.m_fX, 1.f, spacing.m_fY));
	oBtRefreshAabb(*this, m_oObject);
}

void oCBulletPhysicTerrain::ComputeTerrainMeshInBounds(oCBox3 const& box, oSTriangleMesh& mesh) const
{
	// The box is in the terrain's own space, spacing included: the object's transform is not
	// applied to it or to the triangles. Triangles are added to what the mesh already holds and
	// are not clipped to the box.
	_oCBulletPhysicTerrainInternalCbk callback(mesh);
	m_oShape.processAllTriangles(&callback, oBtVector(box.m_v3Min), oBtVector(box.m_v3Max));
}

void oCBulletPhysicTerrain::DebugDraw(oCImRenderer const& renderer, oCImDrawOpt const& options) const
{
	if (!m_pWorld)
		return;
	oCBulletWorld& world = *static_cast<oCBulletWorld*>(m_pWorld);
	oCColor const& c = options.m_oColor;
	world.SetupDebugDraw(renderer, options);
	world.GetDynamicsWorld().debugDrawObject(m_oObject.getWorldTransform(), &m_oShape, btVector3(c.m_fR, c.m_fG, c.m_fB));
	world.TearDownDebugDraw();
}
