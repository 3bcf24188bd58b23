// The particle holder: what it inserts and signals, its bounds (set only on
// a change, followed at once under the graph's root), its accessors and its
// stored form.

#include <string>

#include "ParticleTestSupport.h"
#include "Render/Scene/oSceneGraph.h"
#include "Support/TestSerialization.h"

// A stored object around a holder: the holder's form is its owner's part.
class oCTestHolderOwner : public oISerializable
{
	// The test needs a registered class because only whole stored objects go through the save and
	// load helpers, while a holder is written inside its owner's record.
	oREFLECTED_VIRTUAL_CLASS(oCTestHolderOwner, oISerializable, 0x7C310710)
public:
	// The base part comes first in both directions, and the && stops before the holder if the base
	// fails, so a broken owner record leaves the holder unread.
	bool Serialize(oISerializer& s) override { return oISerializable::Serialize(s) && m_oHolder.Serialize(s, nullptr); }
	oCPartHolder3dObject m_oHolder;
};
void oCTestHolderOwner::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestHolderOwner)

namespace
{
	class ParticleHolder : public oCParticleTest
	{
	protected:
		void SetUp() override
		{
			m_pNode = oNew<oCBasic3dGraphNode>();
			m_oGraph.AttachToRootNode(*m_pNode);
			m_oRendererSettings.push_back(&oTestNewRecord<oCTestRendererSettings>());
			m_oRendererSettings.push_back(&oTestNewRecord<oCTestRendererSettings>());
			// Runtimes enter the pool in the order of their settings, so Renderer(0) comes from
			// the first settings object and Renderer(1) from the second. The tests rely on these
			// two indices.
			for (oCTestRendererSettings* s : m_oRendererSettings)
				m_oPool.Add(*s->CreateRuntimeInstance());
			m_oHolder.m_oRenderedSignal.Add(this, &ParticleHolder::_Rendered);
		}
		void TearDown() override
		{
			// The holder is a member of the fixture, not an object of the graph, so it leaves its
			// node before the root's children are destroyed. A test that has already detached it,
			// or did not attach it, skips this step.
			if (m_oHolder.GetNode())
				m_oHolder.GetNode()->DetachObject(m_oHolder);
			// The runtimes go before the settings that made them, so no runtime outlives its
			// settings.
			m_oPool.Clear();
			for (oCTestRendererSettings* s : m_oRendererSettings)
				oISerializable::DestroyObject(s);
			m_oGraph.GrabRootNode().DestroyAllChildren();
			oCParticleTest::TearDown();
		}
		// The static cast holds because SetUp fills the pool only with runtimes made by
		// oCTestRendererSettings.
		oCTestRenderer& Renderer(unsigned i) { return *static_cast<oCTestRenderer*>(m_oPool.GetRuntime(i)); }
		void _Rendered(oI3dParticleRenderer& renderer) { m_apRendered.push_back(&renderer); }

		oCSceneGraph m_oGraph;
		oCBasic3dGraphNode* m_pNode = nullptr;
		std::vector<oCTestRendererSettings*> m_oRendererSettings;
		oCTRsRuntimePool<oI3dParticleRenderer> m_oPool;
		oCPartHolder3dObject m_oHolder;
		std::vector<oI3dParticleRenderer*> m_apRendered;
		oCParticleDrawLog m_oLog;
	};
} // namespace

TEST_F(ParticleHolder, WhoDrawsAndWhoIsSignalled)
{
	m_pNode->AttachObject(m_oHolder);
	m_oHolder.InsertToPipeline(m_oLog);
	EXPECT_TRUE(m_apRendered.empty()) << "no pool: nothing";
	m_oHolder.SetRenderPool(&m_oPool);
	m_oHolder.InsertToPipeline(m_oLog);
	EXPECT_TRUE(m_apRendered.empty()) << "an empty tank: nothing";

	m_oHolder.RequestParticle(oCVec3(0.f, 0.f, 0.f), 1.f);
	// Renderer 1 stays active here and only declines to draw, so the signal must come once, for
	// renderer 0.
	Renderer(1).m_bDraws = false; // it merged, say: not its own drawing
	m_oHolder.InsertToPipeline(m_oLog);
	EXPECT_EQ(m_apRendered, (std::vector<oI3dParticleRenderer*>{&Renderer(0)}));
	m_apRendered.clear();
	// The flags are now swapped: renderer 0 would still draw but is inactive. Clearing the list
	// first keeps the earlier signal out of the comparison.
	Renderer(0).m_bActive = false;
	Renderer(1).m_bDraws = true;
	m_oHolder.InsertToPipeline(m_oLog);
	EXPECT_EQ(m_apRendered, (std::vector<oI3dParticleRenderer*>{&Renderer(1)})) << "an inactive renderer is not asked";
}

TEST_F(ParticleHolder, BoundsFollowTheTankOnlyOnAChange)
{
	m_pNode->AttachObject(m_oHolder);
	m_pNode->SetTranslation(oCVec3(10.f, 0.f, 0.f));
	unsigned const a = m_oHolder.RequestParticle(oCVec3(0.f, 0.f, 0.f), 1.f);
	m_oHolder.RequestParticle(oCVec3(2.f, 0.f, 0.f), 1.f);
	m_oHolder.UpdateBounds();
	EXPECT_EQ(m_oHolder.GetLocalBounds(), m_oHolder.GetTank().GetBBox());
	EXPECT_TRUE(m_oHolder.IsRenderable());
	m_oGraph._UpdateSceneGraph();
	// The first particle sits at x = 0 with size 1, so the local box starts at -1, and the node at
	// 10 moves that to 9.
	EXPECT_EQ(m_oHolder.GetWorldBounds().m_v3Min.m_fX, 9.f) << "under the node";
	EXPECT_FALSE(m_oHolder.IsWorldBoundsDirty());
	m_oHolder.UpdateBounds();
	EXPECT_FALSE(m_oHolder.IsWorldBoundsDirty()) << "the same box is not set again";

	m_oHolder.KillParticle(a);
	EXPECT_FALSE(m_oHolder.IsLocalBoundsEmpty()) << "one particle left";
	// The index 0 works after particle a is gone because the survivor is found in slot 0. An index
	// kept from before a kill may therefore name another particle or none.
	m_oHolder.KillParticle(0);
	EXPECT_TRUE(m_oHolder.IsLocalBoundsEmpty()) << "the last one gone: empty bounds";
	EXPECT_FALSE(m_oHolder.IsRenderable());
	m_oHolder.KillParticle(7);
	EXPECT_EQ(m_oHolder.GrabParticle(7), nullptr) << "past the slots: no record, nothing killed";
	EXPECT_EQ(m_oHolder.GetParticle(2), nullptr);
	// Slot 1 still gives a record though both particles are dead: these accessors are bounded by
	// the slots, not by the living count.
	EXPECT_NE(m_oHolder.GetParticle(1), nullptr);

	// A living particle and an updated box come first, so that ClearParticles has something to
	// empty.
	m_oHolder.RequestParticle(oCVec3(1.f, 1.f, 1.f), 1.f);
	m_oHolder.UpdateBounds();
	m_oHolder.ClearParticles();
	EXPECT_TRUE(m_oHolder.IsLocalBoundsEmpty());
	EXPECT_EQ(m_oHolder.GetLivingParticleCount(), 0u);
}

TEST_F(ParticleHolder, UnderTheRootTheWorldBoundsFollowAtOnce)
{
	m_oGraph.GrabRootNode().AttachObject(m_oHolder);
	m_oHolder.RequestParticle(oCVec3(3.f, 4.f, 5.f), 1.f);
	m_oHolder.UpdateBounds();
	EXPECT_EQ(m_oHolder.GetWorldBounds(), (oCBox3{oCVec3(2.f, 3.f, 4.f), oCVec3(4.f, 5.f, 6.f)}))
		<< "no node update recomputes the root's objects";
	m_oGraph.GrabRootNode().DetachObject(m_oHolder);
}

TEST_F(ParticleHolder, SavedAndLoadedWithItsParticlesAndBounds)
{
	oCTestHolderOwner owner;
	owner.m_oHolder.RequestParticle(oCVec3(1.f, 2.f, 3.f), 0.5f);
	owner.m_oHolder.GrabParticle(0)->m_fLife = 2.f;
	// The cap of 0.25 is below the requested size of 0.5, and the loaded box shows it: 1 - 0.25 =
	// 0.75 to 1 + 0.25 = 1.25 on x.
	owner.m_oHolder.SetMaxParticleSize(0.25f);
	for (bool binary : {false, true})
	{
		oCTestHolderOwner back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(owner, binary), binary));
		ASSERT_EQ(back.m_oHolder.GetLivingParticleCount(), 1u);
		EXPECT_EQ(back.m_oHolder.GetParticle(0)->m_v3Pos, oCVec3(1.f, 2.f, 3.f));
		EXPECT_EQ(back.m_oHolder.GetParticle(0)->m_fLife, 2.f);
		EXPECT_EQ(back.m_oHolder.GetLocalBounds(), back.m_oHolder.GetTank().GetBBox());
		EXPECT_EQ(back.m_oHolder.GetLocalBounds(), (oCBox3{oCVec3(0.75f, 1.75f, 2.75f), oCVec3(1.25f, 2.25f, 3.25f)}));
	}
}
