// The billboard renderer and the particle merger, through the draw log: its
// own primitive or the merger, the draw flags, merge groups and their
// limit, culling, the material, and the stored forms (the old class name).

#include <string>

#include "Kernel/Containers/oAlloc.h"
#include "ParticleTestSupport.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Particles/oBillboardParticleRenderer.h"
#include "Render/Scene/oSceneGraph.h"
#include "Support/TestSerialization.h"

namespace
{
	// A billboard effect's drawing side without the effect: a holder on a
	// node of the graph, drawn by one billboard renderer of a material.
	struct oSBillboardRig
	{
		// Wires the chain a draw passes through: the node carries the holder, the holder points at
		// the pool, and the pool has one renderer made from the settings. The material is put into
		// the settings before the renderer is created from them.
		oSBillboardRig(oCSceneGraph& graph, oCTResourcePtr<oCMaterial> const& material)
		{
			// The rig keeps only a plain pointer and does not delete the node; the fixture's
			// TearDown destroys the children of the root.
			m_pNode = oNew<oCBasic3dGraphNode>();
			graph.AttachToRootNode(*m_pNode);
			m_oSettings.m_pMaterial = material;
			m_oPool.Add(*m_oSettings.CreateRuntimeInstance());
			m_oHolder.SetRenderPool(&m_oPool);
			m_pNode->AttachObject(m_oHolder);
		}
		// The node outlives the rig, so the holder, a member of the rig, has to be detached or the
		// node would keep a pointer to a dead object.
		~oSBillboardRig()
		{
			m_pNode->DetachObject(m_oHolder);
			m_oPool.Clear();
		}
		// The cast holds because the single runtime in the pool was created by the billboard
		// settings.
		oI3dBillboardParticleRenderer& Renderer() { return *static_cast<oI3dBillboardParticleRenderer*>(m_oPool.GetRuntime(0)); }
		// Adds to the particles already there and clears nothing, so a second call makes the tank
		// fuller. Positions repeat along x from 0 to 9.
		void Fill(unsigned n)
		{
			for (unsigned i = 0; i < n; ++i)
				m_oHolder.RequestParticle(oCVec3(float(i % 10), 0.f, 0.f), 0.5f);
			// Bounds are refreshed after the particles are in, since they are handed to the drawn
			// primitive as its world bounds.
			m_oHolder.UpdateBounds();
		}

		oI3dBillboardParticleRendererSettings m_oSettings;
		oCTRsRuntimePool<oI3dParticleRenderer> m_oPool;
		oCPartHolder3dObject m_oHolder;
		oCBasic3dGraphNode* m_pNode = nullptr;
	};

	class BillboardParticleRenderer : public oCParticleTest
	{
	protected:
		// The whole settings object is saved, so a test may change any of its fields without its
		// own cleanup.
		void SetUp() override { m_oSaved = oCRenderSettings::Get(); }
		// Rigs are locals of the test bodies and are gone by now, so their holders are already
		// detached when the nodes are destroyed. The base class cleans up last.
		void TearDown() override
		{
			m_oGraph.GrabRootNode().DestroyAllChildren();
			m_oGraph.ClearParticlesMerger();
			oCRenderSettings::Grab() = m_oSaved;
			oCParticleTest::TearDown();
		}
		// The merger's groups and their particle counts, newest first.
		std::vector<unsigned> Groups()
		{
			std::vector<unsigned> out;
			for (oCBillboardParticleMerge const& g : m_oGraph.GrabParticlesMerger().GetGroups())
				out.push_back(g.m_pTank->GetParticleCount());
			return out;
		}
		// The graph is updated first so that changes to a node's transform reach its world matrix
		// before the holder is inserted. Depending on the renderer, the result lands in the log or
		// in the graph's merger.
		void Draw(oSBillboardRig& rig)
		{
			m_oGraph._UpdateSceneGraph();
			rig.m_oHolder.InsertToPipeline(m_oLog);
		}

		oCRenderSettings m_oSaved;
		oCSceneGraph m_oGraph;
		oCParticleDrawLog m_oLog;
	};
} // namespace

TEST_F(BillboardParticleRenderer, SmallTanksMergeLargeOnesDrawThemselves)
{
	oCTResourcePtr<oCMaterial> material = NewMaterial(oCMaterial::AlphaMode::Additive);
	oSBillboardRig small(m_oGraph, material), large(m_oGraph, material);
	// One particle either side of the limit: 49 still merge, 50 do not.
	small.Fill(49);
	large.Fill(50);
	Draw(small);
	EXPECT_TRUE(m_oLog.m_aPrimitives.empty()) << "49 particles go to the merger";
	EXPECT_EQ(Groups(), (std::vector<unsigned>{49}));
	Draw(large);
	ASSERT_EQ(m_oLog.m_aPrimitives.size(), 1u) << "50 get their own primitive";
	// A reference into the log's list, used up before the next Draw appends to that list.
	oCDrawPrimitive const& own = m_oLog.m_aPrimitives[0];
	EXPECT_EQ(own.m_pParticleData, &large.m_oHolder.GrabTank());
	EXPECT_EQ(own.m_pMaterial, material.Get());
	EXPECT_EQ(own.GetWorldBounds(), &large.m_oHolder.GetWorldBounds());

	// Merging allowed off (a pre-warmed effect, or one without merging), or
	// switched off in the render settings: its own primitive.
	small.Renderer().m_bMergeAllowed = false;
	Draw(small);
	EXPECT_EQ(m_oLog.m_aPrimitives.size(), 2u);
	// Allowed again, so that in the next draw only the render setting can prevent merging.
	small.Renderer().m_bMergeAllowed = true;
	oCRenderSettings::Grab().m_bBillboard = false;
	Draw(small);
	EXPECT_EQ(m_oLog.m_aPrimitives.size(), 3u);
	// The merger was not cleared between the draws, so one more merge of this tank would have
	// raised the count to 98.
	EXPECT_EQ(Groups(), (std::vector<unsigned>{49})) << "nothing more merged";
}

TEST_F(BillboardParticleRenderer, MergedPrimitivesAreInWorldSpaceOnePerGroup)
{
	oCTResourcePtr<oCMaterial> material = NewMaterial(oCMaterial::AlphaMode::Additive);
	oSBillboardRig a(m_oGraph, material), b(m_oGraph, material);
	a.Fill(3);
	b.Fill(4);
	b.m_pNode->SetTranslation(oCVec3(0.f, 10.f, 0.f));
	b.m_pNode->SetScale(oCVec3(2.f, 2.f, 2.f));
	// The order decides the indices in the merged tank: a's three particles take 0 to 2 and b's
	// four take 3 to 6.
	Draw(a);
	Draw(b);
	ASSERT_EQ(Groups(), (std::vector<unsigned>{7}));
	oCParticleTank const& merged = *m_oGraph.GrabParticlesMerger().GetGroups().GetFirst()->m_pTank;
	// Index 3 is b's first particle. Its local position is the origin, so only the translation of
	// its node remains.
	EXPECT_EQ(merged.GetParticle(3).m_v3Pos, oCVec3(0.f, 10.f, 0.f)) << "placed by the node's world matrix";
	// The half size of 0.5 is doubled by the scale of 2.
	EXPECT_EQ(merged.GetParticle(3).m_v2HalfSize, oCVec2(1.f, 1.f)) << "half sizes times the Y axis' length";
	EXPECT_EQ(merged.GetParticle(0).m_v3Pos, oCVec3(0.f, 0.f, 0.f));

	// Merging alone draws nothing; the groups reach the log only through this separate call, after
	// every holder has been inserted.
	m_oGraph.GrabParticlesMerger().InsertPrimitives(m_oLog);
	ASSERT_EQ(m_oLog.m_aPrimitives.size(), 1u) << "both effects in one draw";
	oCDrawPrimitive const& p = m_oLog.m_aPrimitives[0];
	EXPECT_EQ(p.m_pParticleData, &merged);
	// The positions were already moved to world space while merging; a node's matrix here would
	// apply the transform twice.
	EXPECT_EQ(p.m_m4World, oCMatrix4::Identity);
	EXPECT_EQ(p.GetWorldBounds(), &merged.GetBBox());
	EXPECT_TRUE(p.m_bUnlit) << "the material's unlit option is undefined: drawn unlit";

	m_oGraph.ClearParticlesMerger();
	EXPECT_EQ(Groups(), (std::vector<unsigned>{0})) << "the group stays, empty";
	m_oLog.m_aPrimitives.clear();
	m_oGraph.GrabParticlesMerger().InsertPrimitives(m_oLog);
	EXPECT_TRUE(m_oLog.m_aPrimitives.empty()) << "an empty group draws nothing";
}

// A group keeps room for every slot of the tanks merged into it: tanks
// filling up towards the slots they reserved merge in later frames without
// the group growing.
TEST_F(BillboardParticleRenderer, AGroupHoldsRoomForTheSlotsItsTanksReserved)
{
	oCTResourcePtr<oCMaterial> material = NewMaterial(oCMaterial::AlphaMode::Additive);
	oSBillboardRig a(m_oGraph, material), b(m_oGraph, material);
	// Both tanks reserve 40 slots before their first merge, so the group makes room for 80
	// although only 5 particles arrive.
	for (oSBillboardRig* rig : {&a, &b})
		rig->m_oHolder.GrabTank().ReserveSlots(40);
	a.Fill(2);
	b.Fill(3);
	Draw(a);
	Draw(b);
	ASSERT_EQ(Groups(), (std::vector<unsigned>{5}));
	for (unsigned frame = 0; frame < 3; ++frame)
	{
		// The merger is emptied at the start of each frame, as the tanks are merged again in full;
		// without this the counts of earlier frames would add up.
		m_oGraph.ClearParticlesMerger();
		a.Fill(10);
		b.Fill(8);
		m_oGraph._UpdateSceneGraph();
		// Read after the fills and the graph update, so that only allocations made by the two
		// inserts are counted.
		uint64_t const before = oCBasicAllocator::GetTotalAlloc();
		a.m_oHolder.InsertToPipeline(m_oLog);
		b.m_oHolder.InsertToPipeline(m_oLog);
		EXPECT_EQ(oCBasicAllocator::GetTotalAlloc() - before, 0u) << "frame " << frame << ": bytes the merge allocated";
	}
	// The fills add up: a ends with 2 + 3 * 10 = 32 and b with 3 + 3 * 8 = 27, together 59. Both
	// stay under their 40 reserved slots and under the 50 that would end merging.
	EXPECT_EQ(Groups(), (std::vector<unsigned>{5 + 3 * 18}));
}

TEST_F(BillboardParticleRenderer, GroupsShareReceiveFlagsNotCastFlags)
{
	oCTResourcePtr<oCMaterial> material = NewMaterial(oCMaterial::AlphaMode::Opaque);
	// a and b differ only in receiving shadows, while c differs from both in casting them. The
	// material leaves casting undefined and is opaque, so the node decides.
	oSBillboardRig a(m_oGraph, material), b(m_oGraph, material), c(m_oGraph, material);
	a.m_pNode->SetReceivesShadow(true);
	b.m_pNode->SetReceivesShadow(false);
	a.m_pNode->SetCastsShadow(false);
	b.m_pNode->SetCastsShadow(false);
	c.m_pNode->SetCastsShadow(true);
	for (oSBillboardRig* rig : {&a, &b, &c})
	{
		rig->Fill(2);
		Draw(*rig);
	}
	// Newest first: c's group with 2, then the shared one with 2 + 2.
	EXPECT_EQ(Groups(), (std::vector<unsigned>{2, 4})) << "a and b share one group; c casts and has its own";
	// The last group in the list is the oldest one, made by a, whose node receives shadows; b
	// joined it although its node does not.
	oCBillboardParticleMerge const& first = *m_oGraph.GrabParticlesMerger().GetGroups().GetLast();
	EXPECT_TRUE(first.m_oKey.m_bReceivesShadow) << "a group receives as the tank that made it";
	EXPECT_TRUE(m_oGraph.GrabParticlesMerger().GetGroups().GetFirst()->m_oKey.m_bCastsShadow) << "an undefined option casts when opaque";
}

TEST_F(BillboardParticleRenderer, DrawFlagsFromTheMaterialAndTheNode)
{
	// An undefined unlit option counts as true for the draw flag. Casting and receiving need the
	// consent of both material and node; undefined receiving counts as yes, undefined casting only
	// for an opaque material.
	struct
	{
		oCTriBool m_oUnlit, m_oCasts, m_oReceives;
		unsigned m_uAlpha;
		bool m_bNodeCasts, m_bNodeReceives;
		bool m_bDraw, m_bCast, m_bReceive;
		char const* m_szWhy;
	} const rows[] = {
		{oCTriBool(), oCTriBool(), oCTriBool(), oCMaterial::AlphaMode::Opaque, true, true, true, true, true, "all undefined, opaque"},
		{oCTriBool(), oCTriBool(), oCTriBool(), oCMaterial::AlphaMode::Additive, true, true, true, false, true, "undefined casting: only opaque"},
		{oCTriBool(false), oCTriBool(true), oCTriBool(false), oCMaterial::AlphaMode::Blend, true, true, false, true, false, "the options said"},
		{oCTriBool(true), oCTriBool(true), oCTriBool(true), oCMaterial::AlphaMode::Opaque, false, false, true, false, false, "the node says no"},
	};
	for (auto const& r : rows)
	{
		SCOPED_TRACE(r.m_szWhy);
		oCTResourcePtr<oCMaterial> material = NewMaterial(r.m_uAlpha);
		material->m_oUnlit = r.m_oUnlit;
		material->SetCastsShadows(r.m_oCasts);
		material->SetReceivesShadow(r.m_oReceives);
		oI3dBillboardParticleRendererSettings settings;
		settings.m_pMaterial = material;
		settings.m_eOrientType = oSParticleOrientType::Fix;
		// Never attached to a graph: the merge key is computed from the settings and the node's
		// flags alone.
		oCBasic3dGraphNode node;
		node.SetCastsShadow(r.m_bNodeCasts);
		node.SetReceivesShadow(r.m_bNodeReceives);
		oSBillboardParticleMergeInfo const key = oI3dBillboardParticleRenderer::ComputeMergeInfo(settings, node);
		EXPECT_EQ(key.m_bDrawFlag, r.m_bDraw);
		EXPECT_EQ(key.m_bCastsShadow, r.m_bCast);
		EXPECT_EQ(key.m_bReceivesShadow, r.m_bReceive);
		EXPECT_EQ(key.m_eOrientType, unsigned(oSParticleOrientType::Fix));
	}
}

TEST_F(BillboardParticleRenderer, AGroupNeverReaches16383Particles)
{
	oCTResourcePtr<oCMaterial> material = NewMaterial(oCMaterial::AlphaMode::Additive);
	// A merger of its own, apart from the graph's, so tanks can be added directly without holders
	// or the limit of 50 particles.
	oCParticlesMerger merger;
	oSBillboardParticleMergeInfo key;
	key.m_pMaterial = material.Get();
	oCParticleTank t6400, t10000, t9000;
	// One loop fills all three tanks; each takes particles until the index reaches the number in
	// its name.
	for (unsigned i = 0; i < 10000; ++i)
	{
		if (i < 6400)
			t6400.RequestParticle();
		if (i < 9000)
			t9000.RequestParticle();
		t10000.RequestParticle();
	}
	merger.AddParticles(key, t6400, oCMatrix4::Identity);
	// The sum would be 16400, so the tank as a whole goes to a new group and is not split across
	// two.
	merger.AddParticles(key, t10000, oCMatrix4::Identity);
	EXPECT_EQ(merger.GetGroups().GetLength(), 2u) << "6400 + 10000 is past the limit: a new group";
	// Both groups remain with no particles and can be filled again.
	merger.ClearParticles();
	merger.AddParticles(key, t6400, oCMatrix4::Identity);
	// 6400 + 9000 = 15400 fits, so both tanks land in the first group of the list and the other
	// stays empty.
	merger.AddParticles(key, t9000, oCMatrix4::Identity);
	EXPECT_EQ(merger.GetGroups().GetFirst()->m_pTank->GetParticleCount(), 15400u) << "15400 stays below it: one group";
	EXPECT_EQ(merger.GetGroups().GetLength(), 2u) << "groups are kept";
}

TEST_F(BillboardParticleRenderer, CulledOrWithoutMaterialNothingIsDrawn)
{
	oSBillboardRig culled(m_oGraph, NewMaterial(oCMaterial::AlphaMode::Additive));
	// Five particles would normally merge, so an empty group list can only come from culling.
	culled.Fill(5);
	m_oLog.m_oCuller.m_bCullAll = true;
	Draw(culled);
	EXPECT_TRUE(Groups().empty()) << "a culled holder adds nothing to the merger";
	m_oLog.m_oCuller.m_bCullAll = false;

	oSBillboardRig bare(m_oGraph, oCTResourcePtr<oCMaterial>());
	// 60 particles are past the merge limit, so with a material this renderer would add its own
	// primitive to the log.
	bare.Fill(60);
	// Called directly and not through Draw, because the return value is part of what is checked.
	EXPECT_FALSE(bare.Renderer().Render(m_oLog, bare.m_oHolder)) << "no material: nothing, false";
	EXPECT_TRUE(m_oLog.m_aPrimitives.empty());
}

TEST_F(BillboardParticleRenderer, StoredFormsAndTheFormerClassName)
{
	oI3dBillboardParticleRendererSettings settings;
	settings.m_eOrientType = oSParticleOrientType::LookAtCamera;
	settings.m_bActive = false;
	for (bool binary : {false, true})
	{
		// A new object for each form, so nothing loaded from the text can pass for a result of the
		// binary form.
		oI3dBillboardParticleRendererSettings back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(settings, binary), binary));
		EXPECT_EQ(back.m_eOrientType, oSParticleOrientType::LookAtCamera);
		EXPECT_FALSE(back.m_bActive);
		EXPECT_FALSE(back.m_pMaterial) << "an empty reference loads nothing";
	}
	std::string text = oTestSaveObject(settings, false);
	std::string const name = "oI3dBillboardParticleRendererSettings";
	// The search resumes where the replacement was put. This ends because the former name does not
	// contain the present one.
	for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at))
		text.replace(at, name.size(), "oI3dParticleRendererBillboardSettings");
	oI3dBillboardParticleRendererSettings renamed;
	ASSERT_TRUE(oTestLoadObject(renamed, text, false)) << "saved under the former name";
	EXPECT_EQ(renamed.m_eOrientType, oSParticleOrientType::LookAtCamera);

	std::string unknown = oTestSaveObject(settings, false);
	// The text form stores LookAtCamera as 4. The last such line is taken, and the assertion stops
	// the test if there is none, since replacing at npos would throw.
	size_t const at = unknown.rfind("=4\n");
	ASSERT_NE(at, std::string::npos);
	unknown.replace(at, 3, "=5\n");
	oI3dBillboardParticleRendererSettings refused;
	// Whatever the refused load writes to stderr is captured and dropped, so it does not clutter
	// the test output. The capture has to be ended by fetching the text.
	testing::internal::CaptureStderr();
	EXPECT_FALSE(oTestLoadObject(refused, unknown, false)) << "orientation 5 is none of the five";
	testing::internal::GetCapturedStderr();
}
