// The editor gizmos of the moving effectors: where the stars and arrows go
// once a point has passed through the node's world matrix, then through the
// emit matrix given.

#include <functional>
#include <string>
#include <vector>

#include "Math/GeometryRecorder.h"
#include "ParticleTestSupport.h"
#include "Render/Particles/Motion/oParticleCollisionEffectors.h"
#include "Render/Particles/Motion/oParticleForceEffectors.h"
#include "Render/Particles/Motion/oParticlePlacementEffectors.h"
#include "Render/Scene/o3dGraphNode.h"

namespace
{
	// Stars and arrows as they are asked for, not broken into lines.
	class oCGizmoRecorder : public CGeometryRecorder
	{
	public:
		// Both ends are kept as the points of one call, tail first, so the test can compare them
		// in order. The head size goes with the numbers, not the points.
		void DrawArrow(oCVec3 const& from, oCVec3 const& to, float head, oCImDrawOpt const& o) const override
		{
			m_aCalls.push_back({"Arrow", {from, to}, {head}, oCMatrix4(), o.m_oColor, o});
		}
		// The star's colour is a parameter of its own, while the arrow takes it from the draw
		// options. Both land in the same field, so one colour check serves the two shapes.
		void DrawLightStar(oCVec3 const& centre, oCColor const& colour, float radius, float ray, oCImDrawOpt const& o) const override
		{
			m_aCalls.push_back({"Star", {centre}, {radius, ray}, oCMatrix4(), colour, o});
		}
	};
} // namespace

TEST(ParticleMotionGizmos, WhereTheyAreDrawn)
{
	// The node at x = 10, the emit matrix scaling by 2: a point p of the
	// settings is drawn at 2 * (p + (10, 0, 0)).
	oCBasic3dGraphNode node;
	node.SetTranslation(oCVec3(10.f, 0.f, 0.f));
	// No scene graph runs in this test, so the world matrix is brought up to date by hand before
	// the gizmos read it.
	node._UpdateWorldTransform(true);
	oCMatrix4 emit;
	// Only the three scale entries change and the rest stays identity, so the emit matrix adds no
	// shift of its own.
	emit.m_af[0][0] = emit.m_af[1][1] = emit.m_af[2][2] = 2.f;
	struct oSCase
	{
		char const* m_szWhy;
		// The maker returns the runtime and passes its settings out through the reference. The
		// caller owns both and destroys them.
		std::function<oI3dParticleEffector*(oIRsSettings*&)> m_oMake;
		char const* m_szCall;
		std::vector<oCVec3> m_aWant;
	} const cases[] = {
		{"gravity point: a star on the point",
			[](oIRsSettings*& s) {
				auto& g = oTestNewRecord<oC3dParticleEffectorGravityPointSettings>();
				// (0, 1, 0) moves to (10, 1, 0) under the node and doubles to (20, 2, 0). Scaling
				// before moving would give x = 10 instead.
				g.m_v3PointPosition = oCVec3(0.f, 1.f, 0.f);
				s = &g;
				return static_cast<oI3dParticleEffector*>(g.CreateRuntimeInstance());
			},
			"Star", {oCVec3(20.f, 2.f, 0.f)}},
		{"gravity axis: an arrow from its point along the axis",
			[](oIRsSettings*& s) {
				auto& g = oTestNewRecord<oC3dParticleEffectorGravityAxisSettings>();
				// The axis keeps its default, which the expected tip shows to be one unit along
				// +Y: (0, 1, 1) becomes (20, 2, 2).
				g.m_v3AxisPosition = oCVec3(0.f, 0.f, 1.f);
				s = &g;
				return static_cast<oI3dParticleEffector*>(g.CreateRuntimeInstance());
			},
			"Arrow", {oCVec3(20.f, 0.f, 2.f), oCVec3(20.f, 2.f, 2.f)}},
		{"stop plane: an arrow along the normal",
			[](oIRsSettings*& s) {
				auto& g = oTestNewRecord<oC3dParticleEffectorCollisionPlaneSettings>();
				// The orientation is left at its default, whose normal is +Z. The tip (1, 0, 1)
				// therefore lands on (22, 0, 2).
				g.m_v3Position = oCVec3(1.f, 0.f, 0.f);
				s = &g;
				return static_cast<oI3dParticleEffector*>(g.CreateRuntimeInstance());
			},
			"Arrow", {oCVec3(22.f, 0.f, 0.f), oCVec3(22.f, 0.f, 2.f)}},
		{"force position: a star on the point",
			[](oIRsSettings*& s) {
				auto& g = oTestNewRecord<oC3dParticleEffectorForcePositionSettings>();
				g.m_v3PointPosition = oCVec3(0.f, 0.f, -1.f);
				s = &g;
				return static_cast<oI3dParticleEffector*>(g.CreateRuntimeInstance());
			},
			"Star", {oCVec3(20.f, 0.f, -2.f)}},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oIRsSettings* settings = nullptr;
		oI3dParticleEffector* effector = c.m_oMake(settings);
		oCGizmoRecorder recorder;
		effector->DebugDraw(recorder, oCDebugDrawInfo(), node, emit);
		std::vector<SGeometryDrawCall> const calls = recorder.Named(c.m_szCall);
		// Exactly one call of the wanted shape is required, and the assert also guards the
		// calls[0] reads below.
		ASSERT_EQ(calls.size(), 1u);
		ASSERT_EQ(calls[0].m_aPoints.size(), c.m_aWant.size());
		for (size_t k = 0; k < c.m_aWant.size(); ++k)
			GeometryRecorderNear(calls[0].m_aPoints[k], c.m_aWant[k]);
		EXPECT_EQ(calls[0].m_oColor, oColors::White);
		// The runtime is destroyed before the settings it was made from.
		oIRsRuntime::Destroy(effector);
		oISerializable::DestroyObject(settings);
	}
}
