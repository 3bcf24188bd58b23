// The mesh renderer through the draw log: one instanced primitive or one
// per (particle, mesh), their matrices, colours and offsets against the
// test's own product of particle frame, spin and scale, the overrides and
// what feeds them, the bounds, the arrays each collection keeps, missing
// resources, and the stored forms of every minor.

#include <string>
#include <vector>

#include "ParticleRecordText.h"
#include "ParticleTestSupport.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/ParticleRenderers/oMeshParticleRenderer.h"
#include "Render/Scene/oSceneGraph.h"
#include "Render/Shaders/oShaderParam.h"
#include "Render/Shaders/oShaderParamSet.h"
#include "Support/TestGraphicLibraries.h"
#include "Support/TestSerialization.h"

namespace
{
	// A geometry of k unit triangles (mesh j starts at x = j).
	oCTResourcePtr<oCGeometry> Triangles(unsigned k)
	{
		// Each mesh lies one unit further along X, so the boxes of two meshes differ: mesh 1 spans
		// x from 1 to 2. With k = 0 the geometry exists but holds no mesh.
		return oTestDynamicGeometry(k, [](oSTriangleMesh& m, unsigned j) {
			float const x = float(j);
			m.AddTriangleAndVertices(oCVec3(x, 0.f, 0.f), oCVec3(x + 1.f, 0.f, 0.f), oCVec3(x, 1.f, 0.f));
		});
	}

	// A holder on a moved node of a graph, drawn by one mesh renderer.
	struct oSMeshRig
	{
		// The geometry is set before the renderer is created from the settings, and the graph is
		// updated after the node has moved, so that its world transform is current when matrices
		// are built.
		oSMeshRig(oCSceneGraph& graph, unsigned meshes) : m_oGraph(graph)
		{
			m_oSettings.m_pGeometry = Triangles(meshes);
			m_pNode = oNew<oCBasic3dGraphNode>();
			// Away from the origin, so a matrix built without the node's world transform would be
			// 10 units off.
			m_pNode->SetTranslation(oCVec3(10.f, 0.f, 0.f));
			graph.AttachToRootNode(*m_pNode);
			m_pNode->AttachObject(m_oHolder);
			graph._UpdateSceneGraph();
			m_pRenderer = static_cast<oI3dMeshParticleRenderer*>(m_oSettings.CreateRuntimeInstance());
		}
		~oSMeshRig()
		{
			// The renderer goes before the settings that made it. The holder, a member, leaves its
			// node before it is destroyed itself.
			oIRsRuntime::Destroy(m_pRenderer);
			m_pNode->DetachObject(m_oHolder);
			oISerializable::DestroyObject(&m_oSettings);
		}
		// n particles, each its own frame, size, colour, offset and angle.
		void Fill(unsigned n)
		{
			// Adds to the living particles and starts again at i = 0. Fill(3) followed by Fill(2)
			// leaves five particles, and slots 3 and 4 repeat the values of slots 0 and 1,
			// provided nothing was removed between.
			for (unsigned i = 0; i < n; ++i)
			{
				oCParticleTankSprite& p = *m_oHolder.GrabParticle(m_oHolder.RequestParticle(oCVec3(float(i), 1.f, 2.f), 0.5f));
				// Not a ready-made frame: the at vector is longer than one unit, and past the
				// first particle the two are not perpendicular. For i = 1 their dot product is
				// 0.2.
				p.m_v3Up = oCVec3(0.f, 1.f, 0.2f * float(i));
				p.m_v3At = oCVec3(0.3f, 0.f, 1.f);
				p.m_v2HalfSize = oCVec2(0.5f + 0.1f * float(i), 0.25f);
				p.m_v2SizeFactor = oCVec2(2.f, 1.f);
				p.m_oColor = oCColor(0.1f * float(i), 0.5f, 1.f, 0.75f);
				p.m_v2UvOffset = oCVec2(0.25f * float(i), 0.5f);
				p.m_fRot = 0.4f * float(i); // the first particle does not turn
				// Life over total life is 0.25, 0.5 and 0.75 for the first three, so each particle
				// feeds a different ratio.
				p.m_fLife = 1.f + float(i);
				p.m_fTotalLife = 4.f;
			}
			// The particles' bounds come first, then the graph update, so that the holder's world
			// box covers the new particles before anything is drawn.
			m_oHolder.UpdateBounds();
			m_oGraph._UpdateSceneGraph();
		}
		bool Draw(oCParticleDrawLog& log) { return m_pRenderer->Render(log, m_oHolder); }
		// The matrix the renderer must build for particle i: the frame, then
		// the spin of the axis times the angle first, then the scaled rows.
		oCMatrix4 Expected(unsigned i) const
		{
			// Worked out from the particle as it is at the time of the call. A test that changes a
			// particle after drawing must keep a copy of the old matrix instead.
			oCParticleTankSprite const& p = *m_oHolder.GetParticle(i);
			oCMatrix4 frame;
			p.ComputeWorldMatrixWoSize(frame, m_pNode->GetWorldTransform());
			oCMatrix4 spin;
			// A vector along the axis whose length grows with the angle. With axis (0, 0, 1),
			// particle 1 gives (0, 0, 0.4).
			spin.SetRotation(m_oSettings.m_v3RotationAxis * p.m_fRot);
			oCMatrix4 turned;
			turned.Mul(frame, spin);
			// Full sizes, so the half sizes are doubled. Particle 1 gets w = 2 × 0.6 × 2 = 2.4 and
			// h = 2 × 0.25 × 1 = 0.5.
			float const w = 2.f * p.m_v2HalfSize.m_fX * p.m_v2SizeFactor.m_fX, h = 2.f * p.m_v2HalfSize.m_fY * p.m_v2SizeFactor.m_fY;
			oCVec3 const& s = m_oSettings.m_v3Scale;
			oCMatrix4 scale;
			scale.SetRow(0, oCVec3(s.m_fX * w, 0.f, 0.f));
			scale.SetRow(1, oCVec3(0.f, s.m_fY * h, 0.f));
			// A particle has only two sizes, so the depth takes the width. With a scale of (2, 1,
			// 3), particle 2 has w = 2.8, which gives 5.6, 0.5 and 8.4 on the diagonal.
			scale.SetRow(2, oCVec3(0.f, 0.f, s.m_fZ * w));
			oCMatrix4 out;
			out.Mul(turned, scale);
			return out;
		}

		// Belongs to the fixture and must outlive the rig, since Fill updates it.
		oCSceneGraph& m_oGraph;
		oI3dMeshParticleRendererSettings& m_oSettings = oTestNewRecord<oI3dMeshParticleRendererSettings>();
		oI3dMeshParticleRenderer* m_pRenderer = nullptr;
		oCPartHolder3dObject m_oHolder;
		oCBasic3dGraphNode* m_pNode = nullptr;
	};

	// Compares three columns of all four rows and leaves the fourth column out. The tolerance
	// covers rounding, as the two products need not be computed in the same order.
	void ExpectMatrixNear(oCMatrix4 const& a, oCMatrix4 const& b)
	{
		for (int r = 0; r < 4; ++r)
			for (int c = 0; c < 3; ++c)
				EXPECT_NEAR(a.m_af[r][c], b.m_af[r][c], 1e-4f) << "row " << r << " column " << c;
	}

	class MeshParticleRenderer : public oCParticleTest
	{
	protected:
		// The nodes go first, then the base fixture is torn down. The libraries are cleared last,
		// when the rigs have already let go of their geometries.
		void TearDown() override
		{
			m_oGraph.GrabRootNode().DestroyAllChildren();
			oCParticleTest::TearDown();
			g_oGeometryLibrary.Clear();
			g_oMeshLibrary.Clear();
			oFlushGraphicLibraries();
		}
		oCSceneGraph m_oGraph;
	};
} // namespace

// How many primitives each case gets and what they carry.
TEST_F(MeshParticleRenderer, PrimitiveCountsAndContents)
{
	struct oSCase
	{
		char const* m_szWhy;
		unsigned m_uParticles, m_uMeshes;
		void (*m_pSetup)(oI3dMeshParticleRendererSettings&);
		unsigned m_uPrimitives;
		// Also selects the checks: any other value than 0 reads the instance arrays of the first
		// primitive, and 0 walks through every primitive.
		unsigned m_uInstances; // of the one primitive; 0: one primitive per pair
		bool m_bOverrides;
		unsigned m_uUserFlagWord;
	};
	auto none = [](oI3dMeshParticleRendererSettings&) {};
	// One instanced primitive needs several particles, a single mesh and no overrides, because an
	// override belongs to one particle. Otherwise the count is particles × meshes, such as 3 × 2 =
	// 6.
	oSCase const cases[] = {
		{"several particles, one mesh, no overrides: one instanced primitive", 3, 1, none, 1, 3, false, 0},
		{"one particle: a primitive of its own", 1, 1, none, 1, 0, false, 0},
		{"two meshes: one primitive per particle and mesh", 3, 2, none, 6, 0, false, 0},
		{"a colour name: per-particle overrides", 3, 1, [](oI3dMeshParticleRendererSettings& s) { s.SetColorParam(oCTStrLiteral<char>("u_Tint")); },
			3, 0, true, 0},
		{"a life name alone makes overrides", 3, 1, [](oI3dMeshParticleRendererSettings& s) { s.SetLifeParam(oCTStrLiteral<char>("u_Life")); }, 3,
			0, true, 0},
		{"a size name alone makes overrides", 2, 1, [](oI3dMeshParticleRendererSettings& s) { s.SetSizeParam(oCTStrLiteral<char>("u_Size")); }, 2,
			0, true, 0},
		{"a user flag false alone: overrides of word 0", 2, 1, [](oI3dMeshParticleRendererSettings& s) { s.m_aUserFlags[0] = oCTriBool(false); }, 2,
			0, true, 0},
		{"user flags true set their bits", 2, 1,
			[](oI3dMeshParticleRendererSettings& s) {
				// Flags 1 and 3 set bits 1 and 3 of the word: 2 + 8 = 0xA. The undefined flags add
				// nothing.
				s.m_aUserFlags[1] = oCTriBool(true);
				s.m_aUserFlags[3] = oCTriBool(true);
			},
			2, 0, true, 0xA},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oSMeshRig rig(m_oGraph, c.m_uMeshes);
		// Runs after the renderer was made, so names and flags have to take effect on a renderer
		// that already exists.
		c.m_pSetup(rig.m_oSettings);
		rig.Fill(c.m_uParticles);
		// Declared after the rig on purpose of lifetime: the logged primitives point at the
		// renderer's arrays and at the holder's bounds, so they may be read only while the rig
		// lives.
		oCParticleDrawLog log;
		EXPECT_TRUE(rig.Draw(log));
		ASSERT_EQ(log.m_aPrimitives.size(), c.m_uPrimitives);
		// One override per particle, not per primitive, and none at all when nothing asks for
		// them.
		EXPECT_EQ(rig.m_pRenderer->GetOverrideCount(), c.m_bOverrides ? c.m_uParticles : 0u);
		oCTVector<oCTResourcePtr<oCMesh>> const& meshes = rig.m_oSettings.m_pGeometry->GetMeshes();
		if (c.m_uInstances)
		{
			oCDrawPrimitive const& p = log.m_aPrimitives[0];
			EXPECT_EQ(p.m_uInstancing, c.m_uInstances);
			EXPECT_EQ(p.m_pMeshBuffer, meshes[0]->UiGetMeshBuffer());
			EXPECT_EQ(p.GetWorldBounds(), &rig.m_oHolder.GetWorldBounds()) << "scale 1: the holder's own bounds";
			for (unsigned i = 0; i < c.m_uInstances; ++i)
			{
				oCParticleTankSprite const& s = *rig.m_oHolder.GetParticle(i);
				ExpectMatrixNear(p.m_pInstanceWorlds[i], rig.Expected(i));
				EXPECT_EQ(p.m_pInstanceColors[i], s.m_oColor);
				// The offset fills only the first two components; the other two must be 0.
				EXPECT_EQ(p.m_pInstanceVectors[i], oCVec4(s.m_v2UvOffset.m_fX, s.m_v2UvOffset.m_fY, 0.f, 0.f));
			}
			continue;
		}
		for (unsigned n = 0; n < log.m_aPrimitives.size(); ++n)
		{
			oCDrawPrimitive const& p = log.m_aPrimitives[n];
			// Primitives run through all meshes of one particle before the next particle. With two
			// meshes, n = 3 is particle 1, mesh 1.
			unsigned const i = n / c.m_uMeshes, j = n % c.m_uMeshes;
			EXPECT_EQ(p.m_uInstancing, 0u);
			EXPECT_EQ(p.m_pMeshBuffer, meshes[j]->UiGetMeshBuffer()) << "a particle's meshes in order";
			ExpectMatrixNear(p.m_m4World, rig.Expected(i));
			oCBox3 box;
			box.Transform(rig.Expected(i), meshes[j]->UiGetMeshBuffer()->GetBBox().m_v3Min, meshes[j]->UiGetMeshBuffer()->GetBBox().m_v3Max);
			ASSERT_NE(p.GetWorldBounds(), nullptr);
			EXPECT_NEAR(p.GetWorldBounds()->m_v3Max.m_fX, box.m_v3Max.m_fX, 1e-4f) << "the mesh box under the particle matrix";
			// Compared by address: the primitive must carry the very override the renderer keeps
			// for that particle.
			EXPECT_EQ(p.m_pMaterialOverride, c.m_bOverrides ? rig.m_pRenderer->GetOverride(i) : nullptr);
			if (c.m_bOverrides)
			{
				// A flag that is false sets no bit yet still causes an override, so a word of 0
				// here is not the same as having no override.
				EXPECT_EQ(p.m_pMaterialOverride->m_uUserFlag, c.m_uUserFlagWord);
			}
		}
	}
}

// What the overrides' parameters receive, per particle, and names set later.
TEST_F(MeshParticleRenderer, OverridesFeedColourLifeAndSize)
{
	oSMeshRig rig(m_oGraph, 1);
	// Only the life name is set for the first draw, so each override starts with one parameter and
	// the cast below to a float parameter holds.
	rig.m_oSettings.SetLifeParam(oCTStrLiteral<char>("u_Life"));
	rig.Fill(3);
	oCParticleDrawLog log;
	ASSERT_TRUE(rig.Draw(log));
	oCGfxId const tint("u_Tint"), life("u_Life"), size("u_Size");
	for (unsigned i = 0; i < 3; ++i)
	{
		oCShaderParamSet const& set = rig.m_pRenderer->GetOverride(i)->m_oPxParams;
		EXPECT_EQ(set.GetParamCount(), 1u) << "only the named parameter";
		auto const* l = static_cast<oCFloatShaderParam const*>(set.GetParam(0));
		EXPECT_FLOAT_EQ(l->m_tValue, (1.f + float(i)) / 4.f) << "remaining over total life";
		// Writing the value is not enough; the parameter must also be marked as modified.
		EXPECT_TRUE(l->IsModified());
	}
	// Names set after the overrides were made reach every override, no
	// parameter of an earlier name is lost, and nothing points at garbage.
	rig.m_oSettings.SetColorParam(oCTStrLiteral<char>("u_Tint"));
	rig.m_oSettings.SetSizeParam(oCTStrLiteral<char>("u_Size"));
	// Two more particles make five. Overrides 0 to 2 already hold a life parameter and must gain
	// two more, while overrides 3 and 4 are created with all three names set.
	rig.Fill(2);
	rig.m_pRenderer->Update(rig.m_oHolder.GetTank(), oSTime());
	ASSERT_TRUE(rig.Draw(log));
	ASSERT_EQ(rig.m_pRenderer->GetOverrideCount(), 5u);
	for (unsigned i = 0; i < 5; ++i)
	{
		SCOPED_TRACE(testing::Message() << "override " << i);
		oCParticleTankSprite const& p = *rig.m_oHolder.GetParticle(i);
		oCShaderParamSet const& set = rig.m_pRenderer->GetOverride(i)->m_oPxParams;
		ASSERT_EQ(set.GetParamCount(), 3u);
		// The order of the parameters is left open, so each one is recognised by its id.
		for (unsigned k = 0; k < 3; ++k)
		{
			oIShaderParam const* param = set.GetParam(k);
			if (param->GetId() == tint)
			{
				EXPECT_EQ(static_cast<oCVec4ShaderParam const*>(param)->m_tValue, oCVec4(p.m_oColor.m_fR, p.m_oColor.m_fG, p.m_oColor.m_fB, p.m_oColor.m_fA));
			}
			else if (param->GetId() == size)
			{
				// Without the size factor and without doubling: particle 1 gives 0.6, not the 2.4
				// that its matrix uses.
				EXPECT_FLOAT_EQ(static_cast<oCFloatShaderParam const*>(param)->m_tValue, p.m_v2HalfSize.m_fX) << "the half width";
			}
			else
			{
				// Whatever is neither tint nor size must be life. Only its id is checked here, as
				// the values were checked after the first draw.
				EXPECT_EQ(param->GetId(), life);
			}
		}
	}
	// Overrides do not move as they grow.
	oCMaterialOverride* first = rig.m_pRenderer->GetOverride(0);
	// Grows the tank from 5 to 45 particles. Primitives hold plain pointers to overrides, so
	// storage that moved while growing would leave them pointing at the old place.
	rig.Fill(40);
	rig.m_pRenderer->Update(rig.m_oHolder.GetTank(), oSTime());
	ASSERT_TRUE(rig.Draw(log));
	EXPECT_EQ(rig.m_pRenderer->GetOverride(0), first);
	rig.m_pRenderer->Stop(true);
	EXPECT_EQ(rig.m_pRenderer->GetOverrideCount(), 0u) << "a clearing stop drops them";
}

TEST_F(MeshParticleRenderer, RotationAxisAndScale)
{
	{
		SCOPED_TRACE("axis (0, 0, 1): each copy turns about its Z by its own angle; angle 0 does not turn");
		// Two meshes rule out instancing, so each copy has a world matrix of its own. Primitives 0
		// and 2 are the first mesh of particles 0 and 1.
		oSMeshRig rig(m_oGraph, 2);
		rig.m_oSettings.m_v3RotationAxis = oCVec3(0.f, 0.f, 1.f);
		rig.Fill(2);
		oCParticleDrawLog log;
		ASSERT_TRUE(rig.Draw(log));
		ASSERT_EQ(log.m_aPrimitives.size(), 4u);
		ExpectMatrixNear(log.m_aPrimitives[0].m_m4World, rig.Expected(0));
		ExpectMatrixNear(log.m_aPrimitives[2].m_m4World, rig.Expected(1));
		oCMatrix4 unturned;
		rig.m_oHolder.GetParticle(1)->ComputeWorldMatrixWoSize(unturned, rig.m_pNode->GetWorldTransform());
		// Normalising removes the scale, so the dot product is the cosine of the turn. Particle 1
		// turns by 0.4, whose cosine is about 0.92, well over the tolerance away from 1.
		EXPECT_GT(std::abs(log.m_aPrimitives[2].m_m4World.GetRow(0).GetNormalized().Dot(unturned.GetRow(0)) - 1.f), 1e-3f)
			<< "the second particle's angle turns its X axis";
		// A turn about Z leaves the Z axis where it was, so here the cosine must stay at 1.
		EXPECT_NEAR(log.m_aPrimitives[2].m_m4World.GetRow(2).GetNormalized().Dot(unturned.GetRow(2)), 1.f, 1e-4f) << "... about its Z axis";
	}
	{
		SCOPED_TRACE("another scale grows the holder's bounds from their minimum corner, and the copies");
		oSMeshRig rig(m_oGraph, 1);
		rig.m_oSettings.m_v3Scale = oCVec3(2.f, 1.f, 3.f);
		rig.Fill(3);
		oCParticleDrawLog log;
		ASSERT_TRUE(rig.Draw(log));
		ASSERT_EQ(log.m_aPrimitives.size(), 1u);
		oCBox3 const& holder = rig.m_oHolder.GetWorldBounds();
		oCBox3 const* bounds = log.m_aPrimitives[0].GetWorldBounds();
		// The primitive needs a box of its own, because the holder's box must keep describing the
		// unscaled particles.
		ASSERT_NE(bounds, &holder);
		EXPECT_EQ(bounds->m_v3Min, holder.m_v3Min);
		// The minimum corner stays, so the growth shows in the extents: X doubles and Y, with a
		// scale of 1, is unchanged.
		EXPECT_NEAR(bounds->m_v3Max.m_fX - bounds->m_v3Min.m_fX, 2.f * (holder.m_v3Max.m_fX - holder.m_v3Min.m_fX), 1e-4f);
		EXPECT_NEAR(bounds->m_v3Max.m_fY - bounds->m_v3Min.m_fY, holder.m_v3Max.m_fY - holder.m_v3Min.m_fY, 1e-4f);
		ExpectMatrixNear(log.m_aPrimitives[0].m_pInstanceWorlds[2], rig.Expected(2));
		// The largest of the three scales is 3, so a margin of 2 becomes 2 × 0.5 × 3 = 3.
		EXPECT_FLOAT_EQ(rig.m_oSettings.ModifyParticlesHalfSizeMargin(2.f), 3.f) << "margin × half the largest scale";
	}
}

// Each collection between two effect updates keeps its own arrays: a second
// view never rewrites what the first view's primitives read; after an
// update the first set is used again.
TEST_F(MeshParticleRenderer, EachCollectionOfAFrameKeepsItsArrays)
{
	oSMeshRig rig(m_oGraph, 1);
	rig.Fill(3);
	oCParticleDrawLog first, second, next;
	ASSERT_TRUE(rig.Draw(first));
	// A copy by value, since the pointer in the log would show whatever the array holds later.
	oCMatrix4 const kept = first.m_aPrimitives[0].m_pInstanceWorlds[1];
	// Moves the particle far between the two draws, so a second draw into the same array would
	// change the first view's matrix visibly.
	rig.m_oHolder.GrabParticle(1)->m_v3Pos = oCVec3(50.f, 0.f, 0.f);
	ASSERT_TRUE(rig.Draw(second));
	EXPECT_NE(second.m_aPrimitives[0].m_pInstanceWorlds, first.m_aPrimitives[0].m_pInstanceWorlds);
	ExpectMatrixNear(first.m_aPrimitives[0].m_pInstanceWorlds[1], kept);
	// Releases the arrays for reuse. From the next draw on, the matrices behind the first log may
	// be overwritten, so only its pointer is compared after this.
	rig.m_pRenderer->Update(rig.m_oHolder.GetTank(), oSTime());
	ASSERT_TRUE(rig.Draw(next));
	EXPECT_EQ(next.m_aPrimitives[0].m_pInstanceWorlds, first.m_aPrimitives[0].m_pInstanceWorlds) << "reused after the update";
}

TEST_F(MeshParticleRenderer, NothingToDrawAndRefusedPrimitives)
{
	struct oSCase
	{
		char const* m_szWhy;
		void (*m_pSetup)(oSMeshRig&);
		bool m_bAccept;
		bool m_bResult;
		unsigned m_uPrimitives;
	};
	// The refusing handler is still offered both primitives, so one refusal does not end the
	// drawing. After the swap to two meshes, two particles give 2 × 2 = 4.
	oSCase const cases[] = {
		{"no living particle", [](oSMeshRig& r) { r.m_oHolder.ClearParticles(); }, true, false, 0},
		{"no geometry", [](oSMeshRig& r) { r.m_pRenderer->SetGeometry(oCTResourcePtr<oCGeometry>()); }, true, false, 0},
		{"a geometry of no mesh", [](oSMeshRig& r) { r.m_pRenderer->SetGeometry(Triangles(0)); }, true, false, 0},
		{"a handler that refuses: every primitive offered, false", [](oSMeshRig&) {}, false, false, 2},
		{"the traverser swaps the mesh", [](oSMeshRig& r) {
			 oC3dMeshParticleRendererGeomTraverser swap(Triangles(2));
			 swap.OnRuntime(*r.m_pRenderer);
		 },
			true, true, 4},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oSMeshRig rig(m_oGraph, 1);
		// The size name makes overrides and so gives each particle its own primitive. Without it
		// the two particles would share one instanced primitive, and the counts would not tell how
		// many were offered.
		rig.m_oSettings.SetSizeParam(oCTStrLiteral<char>("u_Size"));
		rig.Fill(2);
		// Runs last, on a filled rig, so each case takes away or replaces something that would
		// otherwise be drawn.
		c.m_pSetup(rig);
		oCParticleDrawLog log;
		log.m_bAccept = c.m_bAccept;
		EXPECT_EQ(rig.Draw(log), c.m_bResult);
		EXPECT_EQ(log.m_aPrimitives.size(), c.m_uPrimitives);
	}
	{
		SCOPED_TRACE("a geometry that cannot be loaded is reported and draws nothing");
		oSMeshRig rig(m_oGraph, 1);
		testing::internal::CaptureStderr();
		// The rig started with a valid geometry. The failed load must leave the settings with
		// none, rather than with the earlier one.
		rig.m_oSettings.Ui_SetGeometryRef(oCResourceRef(oCTStrLiteral<char>("samples"), oCTStrLiteral<char>("Meshes/none-such.geo")));
		std::string const said = testing::internal::GetCapturedStderr();
		EXPECT_NE(said.find("none-such"), std::string::npos) << said;
		EXPECT_FALSE(rig.m_oSettings.m_pGeometry);
		// The renderer was created while the settings still had a geometry, so it has to be told
		// of the change before it draws.
		rig.m_pRenderer->OnSettingsChanged();
		rig.Fill(2);
		oCParticleDrawLog log;
		EXPECT_FALSE(rig.Draw(log));
		EXPECT_TRUE(log.m_aPrimitives.empty());
	}
}

TEST_F(MeshParticleRenderer, StoredFormsOfEveryMinor)
{
	auto S = [](char const* s) { return oTestS(s); };
	// User flags are stored as unsigned numbers: the checks below expect 1 to load as true and 0
	// as false.
	auto U = [](unsigned u) { return "u|(null)=" + std::to_string(u) + "\n"; };
	for (unsigned v = 0; v <= 6; ++v)
	{
		SCOPED_TRACE(testing::Message() << "stored minor " << v);
		// The body is put together in stored order, each condition adding what that minor holds.
		// Minor 5 has neither of the dropped bools and no scale yet.
		std::string body = S("") + S(""); // an empty geometry reference
		if (v <= 4)
			body += oTestB(true); // dropped
		if (v >= 1)
			body += oTestV(0.f, 0.f, 1.f) + S("") + S(""); // rotation axis, an empty material
		if (v >= 2)
			body += S("u_Tint");
		if (v >= 3)
			body += U(1) + U(0) + U(2) + U(2); // user flags
		if (v >= 4)
			body += S("u_Life") + S("u_Size");
		if (v == 4)
			body += oTestB(false); // dropped
		if (v >= 6)
			body += oTestV(2.f, 1.f, 0.5f);
		oI3dMeshParticleRendererSettings& s = oTestNewRecord<oI3dMeshParticleRendererSettings>();
		ASSERT_TRUE(oTestLoadObject(s, oTestParticleRecord("oI3dMeshParticleRendererSettings", 79652064, v, true, body), false));
		EXPECT_TRUE(s.m_bActive);
		// A field that the minor does not store must keep the value of a new record: no axis,
		// empty names, undefined flags and a scale of 1.
		EXPECT_EQ(s.m_v3RotationAxis, v >= 1 ? oCVec3(0.f, 0.f, 1.f) : oCVec3(0.f, 0.f, 0.f));
		EXPECT_EQ(s.m_oColorParamId, v >= 2 ? oCGfxId("u_Tint") : oCGfxId()) << "named from the string";
		EXPECT_EQ(s.m_aUserFlags[0].Get(), v >= 3 ? oCTriBool::eTrue : oCTriBool::eUndefined);
		EXPECT_EQ(s.m_aUserFlags[1].Get(), v >= 3 ? oCTriBool::eFalse : oCTriBool::eUndefined);
		EXPECT_EQ(s.m_oLifeParamId, v >= 4 ? oCGfxId("u_Life") : oCGfxId());
		EXPECT_EQ(s.m_oSizeParamId, v >= 4 ? oCGfxId("u_Size") : oCGfxId());
		EXPECT_EQ(s.m_v3Scale, v >= 6 ? oCVec3(2.f, 1.f, 0.5f) : oCVec3(1.f, 1.f, 1.f));
		EXPECT_FALSE(s.m_pGeometry) << "an empty reference loads nothing";
		oISerializable::DestroyObject(&s);
	}
	{
		SCOPED_TRACE("the former class name loads as this class");
		std::string text = oTestParticleRecord("oI3dMeshParticleRendererSettings", 79652064, 6, true,
			S("") + S("") + oTestV(1.f, 0.f, 0.f) + S("") + S("") + S("") + U(2) + U(2) + U(2) + U(2) + S("") + S("") + oTestV(1.f, 1.f, 1.f));
		// Both names are 32 characters long, so the replacement leaves the length of the text
		// unchanged.
		text.replace(text.find("oI3dMeshParticleRendererSettings"), 32, "oI3dParticleRendererMeshSettings");
		oI3dMeshParticleRendererSettings& s = oTestNewRecord<oI3dMeshParticleRendererSettings>();
		ASSERT_TRUE(oTestLoadObject(s, text, false));
		EXPECT_EQ(s.m_v3RotationAxis, oCVec3(1.f, 0.f, 0.f));
		oISerializable::DestroyObject(&s);
	}
	{
		SCOPED_TRACE("round trips, and a cut record refused");
		oI3dMeshParticleRendererSettings& s = oTestNewRecord<oI3dMeshParticleRendererSettings>();
		// The name, the flag and the scale all differ from a new record's values, and the three
		// scale parts differ from each other, so a lost or swapped value would show.
		s.SetColorParam(oCTStrLiteral<char>("u_Tint"));
		s.m_aUserFlags[2] = oCTriBool(true);
		s.m_v3Scale = oCVec3(1.f, 2.f, 3.f);
		for (bool binary : {false, true})
		{
			oI3dMeshParticleRendererSettings& back = oTestNewRecord<oI3dMeshParticleRendererSettings>();
			ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(s, binary), binary));
			EXPECT_EQ(back.m_oColorParamId, oCGfxId("u_Tint"));
			EXPECT_TRUE(back.m_aUserFlags[2].IsTrue());
			EXPECT_EQ(back.m_v3Scale, s.m_v3Scale);
			oISerializable::DestroyObject(&back);
		}
		// This record claims minor 6 but ends after the geometry reference, so the load must fail
		// instead of filling the rest with defaults.
		oI3dMeshParticleRendererSettings& cut = oTestNewRecord<oI3dMeshParticleRendererSettings>();
		testing::internal::CaptureStderr();
		EXPECT_FALSE(oTestLoadObject(cut, oTestParticleRecord("oI3dMeshParticleRendererSettings", 79652064, 6, true, S("") + S("")), false));
		testing::internal::GetCapturedStderr();
		oISerializable::DestroyObject(&cut);
		oISerializable::DestroyObject(&s);
	}
}
