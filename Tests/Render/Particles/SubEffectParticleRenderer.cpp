// The sub-effect renderer: children found by particle id when the tank
// moves particles, idle children reused and new ones made, clear-on-death,
// the parent's clearing stop, children of an effect not drawn, released
// settings, the frame of the walk and the frame after it, the parent's
// context scene, and the stored forms.

#include <string>

#include "ParticleTestSupport.h"
#include "Render/ParticleRenderers/oSubEffectParticleRenderer.h"
#include "Render/Scene/oSceneGraph.h"
#include "Support/TestSerialization.h"

namespace
{
	// At 60 frames a second the children's 0.5 s particles last about 30 frames, so the 40-frame
	// waits in the tests (40/60 = 0.667 s) outlive them with room to spare.
	constexpr float c_fSubFrame = 1.f / 60.f;

	// A parent holder whose particles the test places and kills, drawn by one
	// sub-effect renderer whose children burst three particles of half a
	// second each, in a graph whose scheduler runs the children.
	struct oSSubRig
	{
		// The sub-effect's settings are filled in, and the node is placed and its world transform
		// refreshed, before the renderer is created from them. The settings record can be used
		// here because its member initializer runs before the constructor body.
		explicit oSSubRig(oCSceneGraph& graph) : m_oGraph(graph)
		{
			oCTestEmitterSettings& burst = oTestNewRecord<oCTestEmitterSettings>();
			// With a rate of zero the start burst is the sole source of child particles, so a
			// count of 3 means a freshly started or still living burst and any drop comes from
			// death or clearing.
			burst.m_uBurstCount = 3;
			burst.m_fRate = 0.f;
			burst.m_oLife = oCFloatInterval(0.5f, 0.5f);
			m_oSettings.m_oSubEffect.m_oEmitters.AddSetting(burst);
			m_oSettings.m_oSubEffect.m_oRenderers.AddSetting(oTestNewRecord<oCTestRendererSettings>());
			m_pNode = oNew<oCBasic3dGraphNode>();
			// The parent stands at y = 5 while its particles lie at y = 0, so a child found at
			// world y = 5 proves that the parent's transform was applied.
			m_pNode->SetTranslation(oCVec3(0.f, 5.f, 0.f));
			graph.AttachToRootNode(*m_pNode);
			m_pNode->AttachObject(m_oHolder);
			graph._UpdateSceneGraph();
			m_pRenderer = static_cast<oC3dSubParticleRenderer*>(m_oSettings.CreateRuntimeInstance());
		}
		~oSSubRig()
		{
			// The renderer goes first, while the settings and the holder it works with still
			// exist. The node is only detached from the holder, which dies with the rig; the node
			// itself stays under the graph's root until the fixture's TearDown.
			oIRsRuntime::Destroy(m_pRenderer);
			m_pNode->DetachObject(m_oHolder);
			oISerializable::DestroyObject(&m_oSettings);
		}
		// Returns the particle's id and not its slot, because a kill can move a particle to
		// another slot while its id stays the same.
		uint32_t Add(float x)
		{
			unsigned const i = m_oHolder.RequestParticle(oCVec3(x, 0.f, 0.f), 0.5f);
			// Ten seconds is far more than the longest test here runs (44 frames, about 0.73 s),
			// so parent particles end only when a test kills or clears them.
			m_oHolder.GrabParticle(i)->m_fTotalLife = m_oHolder.GrabParticle(i)->m_fLife = 10.f;
			return m_oHolder.GrabParticle(i)->m_uId;
		}
		// One frame: drawn or not, the children's update, then the parent's end of update.
		void Frame(bool drawn = true)
		{
			oCParticleDrawLog log;
			if (drawn)
			{
				EXPECT_TRUE(m_pRenderer->Render(log, m_oHolder));
			}
			// Holds for drawn and undrawn frames alike: the renderer puts no primitives of its own
			// in the log, since what it shows is drawn by its children.
			EXPECT_TRUE(log.m_aPrimitives.empty());
			m_oTime.Increment(c_fSubFrame);
			// The scheduler runs before the renderer's end of update. A child made in the call
			// below is therefore first advanced in the next frame, and tests see its burst
			// untouched right after Frame.
			m_oGraph.GrabScheduler()->Run(m_oTime);
			m_pRenderer->RenderToSceneGraph(m_oHolder);
			// Refreshes the world transforms, so that a test can read where the children's nodes
			// were put in this same frame.
			m_oGraph._UpdateSceneGraph();
		}
		oCSubParticleEmitter* Child(uint32_t id) const { return m_pRenderer->FindChild(id); }
		// Child gives null for an id that no slot names, so call this only for a particle known to
		// have a child.
		unsigned ChildParticles(uint32_t id) const { return Child(id)->m_oEffect.GetHolder().GetTank().GetParticleCount(); }

		// Owned by the fixture and shared by each rig a test makes, so it must outlive the rig.
		oCSceneGraph& m_oGraph;
		oC3dSubParticleRendererSettings& m_oSettings = oTestNewRecord<oC3dSubParticleRendererSettings>();
		oC3dSubParticleRenderer* m_pRenderer = nullptr;
		oCPartHolder3dObject m_oHolder;
		oCBasic3dGraphNode* m_pNode = nullptr;
		oSTime m_oTime;
	};

	class SubEffectParticleRenderer : public oCParticleTest
	{
	protected:
		void SetUp() override { m_oGraph.SetEditorMode(); }
		void TearDown() override
		{
			// The rigs are locals of the test bodies and already gone here; this removes the nodes
			// they left under the root before the base fixture tears down.
			m_oGraph.GrabRootNode().DestroyAllChildren();
			oCParticleTest::TearDown();
		}
		oCSceneGraph m_oGraph;
	};
} // namespace

// Nothing changes while the pipeline walks the render cache; the children
// come at the end of the next update and carry the parent's scene.
TEST_F(SubEffectParticleRenderer, ChildrenComeAfterTheWalkWithTheParentsScene)
{
	oSSubRig rig(m_oGraph);
	uint32_t const a = rig.Add(1.f);
	// Counted after the rig attached its own node, so any increase could only come from a child.
	unsigned const nodes = m_oGraph.GrabRootNode().GetChildren().GetLength();
	oCParticleDrawLog log;
	// Render and RenderToSceneGraph are called one by one instead of through Frame, to look at the
	// state between the two.
	EXPECT_TRUE(rig.m_pRenderer->Render(log, rig.m_oHolder));
	EXPECT_EQ(rig.m_pRenderer->GetChildCount(), 0u) << "the frame of the walk: no child made";
	EXPECT_EQ(m_oGraph.GrabRootNode().GetChildren().GetLength(), nodes) << "... and no node attached";
	// An address with no object behind it: the test only compares the pointer.
	oIGameScene* const scene = reinterpret_cast<oIGameScene*>(0x1000);
	// Set before the child exists, so the child has to pick the scene up when it is made.
	rig.m_pRenderer->m_pContextScene = scene;
	rig.m_pRenderer->RenderToSceneGraph(rig.m_oHolder);
	ASSERT_EQ(rig.m_pRenderer->GetChildCount(), 1u) << "the frame after: the child";
	oCSubParticleEmitter& child = *rig.Child(a);
	EXPECT_TRUE(child.m_oEffect.IsUpdateRegistered());
	// The scheduler has not run in this test, so the three particles come from starting the child
	// and not from an update.
	EXPECT_EQ(rig.ChildParticles(a), 3u) << "its start burst";
	EXPECT_EQ(child.m_oEffect.m_pContextScene, scene) << "the parent's context scene";
	EXPECT_EQ(child.m_oNode.GetParent(), &m_oGraph.GrabRootNode());
	// The particle's local (1, 0, 0) under a node at (0, 5, 0) gives the world position (1, 5, 0).
	EXPECT_NEAR(child.m_oNode.GetWorldTransform().GetTranslation().m_fY, 5.f, 1e-5f) << "placed in the parent's space";
	EXPECT_NEAR(child.m_oNode.GetWorldTransform().GetTranslation().m_fX, 1.f, 1e-5f);
}

TEST_F(SubEffectParticleRenderer, ChildrenFollowTheirParticleByIdAndAreReused)
{
	oSSubRig rig(m_oGraph);
	uint32_t const a = rig.Add(1.f);
	rig.Add(2.f);
	uint32_t const c = rig.Add(3.f);
	rig.Frame();
	ASSERT_EQ(rig.m_pRenderer->GetChildCount(), 3u);
	// The addresses are kept to tell the same child from a new one later on; this works because
	// the renderer holds on to children that have no particle.
	oCSubParticleEmitter* const childA = rig.Child(a);
	oCSubParticleEmitter* const childC = rig.Child(c);

	// The slots go from a, b, c to c, b with a's dead record in slot 2, just past the living ones.
	// A renderer that matched children by slot would now give c the child of a.
	rig.m_oHolder.KillParticle(0); // the tank moves c into slot 0
	ASSERT_EQ(rig.m_oHolder.GetParticle(0)->m_uId, c);
	rig.m_oHolder.GrabParticle(0)->m_v3Pos = oCVec3(7.f, 0.f, 0.f);
	rig.Frame();
	EXPECT_EQ(rig.Child(c), childC) << "the moved particle keeps its child";
	EXPECT_NEAR(childC->m_oNode.GetWorldTransform().GetTranslation().m_fX, 7.f, 1e-5f) << "which follows it";
	EXPECT_EQ(rig.Child(a), childA) << "the dead record left in the last slot still names its child";
	EXPECT_FALSE(childA->m_oEffect.GetAllowAutoEmit()) << "which stops emitting";
	EXPECT_EQ(rig.m_pRenderer->GetChildCount(), 3u);

	// The new particle overwrites a's record in slot 2. That frees childA, but its burst is only
	// two frames old, so d needs a fourth child.
	uint32_t const d = rig.Add(4.f); // born in the vacated slot
	rig.Frame();
	EXPECT_EQ(rig.Child(a), nullptr) << "no slot names the dead particle: its child is released";
	EXPECT_NE(rig.Child(d), childA) << "the released child is still fading: a new one";
	EXPECT_EQ(rig.m_pRenderer->GetChildCount(), 4u);
	for (int i = 0; i < 40; ++i)
		rig.Frame();
	EXPECT_FALSE(childA->m_oEffect.IsUpdateRegistered()) << "its particles died out: idle";
	// With c, b, d and e alive four children are enough, so the count stays at 4 only if the idle
	// one is taken.
	uint32_t const e = rig.Add(5.f);
	rig.Frame();
	EXPECT_EQ(rig.Child(e), childA) << "the idle child serves the newborn";
	EXPECT_EQ(rig.ChildParticles(e), 3u) << "with its start burst again";
	EXPECT_EQ(rig.m_pRenderer->GetChildCount(), 4u);
}

TEST_F(SubEffectParticleRenderer, ClearOnDeathEmptiesAtOnceOtherwiseTheChildFades)
{
	for (bool clear : {true, false})
	{
		SCOPED_TRACE(clear ? "cleared on the parent's death" : "left to fade");
		oSSubRig rig(m_oGraph);
		// The flag is changed after the renderer was created and still takes effect, so it is read
		// from the shared settings and not fixed at creation.
		rig.m_oSettings.m_bClearOnParentDeath = clear;
		rig.Add(1.f);
		uint32_t const b = rig.Add(2.f);
		rig.Frame();
		oCSubParticleEmitter* const child = rig.Child(b);
		ASSERT_NE(child, nullptr);
		// Killing the last slot moves no particle, which keeps this case apart from the slot
		// exchange tested above.
		rig.m_oHolder.KillParticle(1); // the last slot keeps b's dead record
		rig.Frame();
		EXPECT_EQ(rig.Child(b), child) << "the dead record still names its child";
		// The burst is one frame old here, far from its 0.5 s end, so a count of zero can only
		// come from clearing.
		EXPECT_EQ(child->m_oEffect.GetHolder().GetTank().GetParticleCount(), clear ? 0u : 3u);
		for (int i = 0; i < 40; ++i)
			rig.Frame();
		EXPECT_EQ(child->m_oEffect.GetHolder().GetTank().GetParticleCount(), 0u);
		EXPECT_FALSE(child->m_oEffect.IsUpdateRegistered()) << "then it is reusable";
	}
}

// The blocks share one rig and run in order: each starts from the children and settings the one
// before it left.
TEST_F(SubEffectParticleRenderer, StopsUndrawnFramesAndReleasedSettings)
{
	oSSubRig rig(m_oGraph);
	uint32_t const a = rig.Add(1.f);
	rig.Add(2.f);
	rig.Frame();
	{
		SCOPED_TRACE("an effect not drawn leaves its children where they were");
		rig.m_oHolder.GrabParticle(0)->m_v3Pos = oCVec3(9.f, 0.f, 0.f);
		// RenderToSceneGraph still runs in this frame; it is the missing Render call that keeps
		// the child at x = 1 although its particle moved to 9.
		rig.Frame(false);
		EXPECT_NEAR(rig.Child(a)->m_oNode.GetWorldTransform().GetTranslation().m_fX, 1.f, 1e-5f);
		EXPECT_EQ(rig.Child(a)->m_oEffect.GetHolder().GetTank().GetParticleCount(), 3u);
		rig.Frame();
		EXPECT_NEAR(rig.Child(a)->m_oNode.GetWorldTransform().GetTranslation().m_fX, 9.f, 1e-5f) << "drawn again: it follows";
	}
	{
		SCOPED_TRACE("null settings unbind every child");
		rig.m_pRenderer->SetSettings(nullptr);
		for (unsigned i = 0; i < rig.m_pRenderer->GetChildCount(); ++i)
			EXPECT_EQ(rig.m_pRenderer->GrabChild(i).m_oEffect.GetSettings(), nullptr);
		// Bound again because the last block needs working children.
		rig.m_pRenderer->SetSettings(&rig.m_oSettings);
		for (unsigned i = 0; i < rig.m_pRenderer->GetChildCount(); ++i)
			EXPECT_EQ(rig.m_pRenderer->GrabChild(i).m_oEffect.GetSettings(), &rig.m_oSettings.m_oSubEffect);
	}
	{
		SCOPED_TRACE("a clearing stop removes every child with its particles and nodes");
		unsigned const nodes = m_oGraph.GrabRootNode().GetChildren().GetLength();
		// The gentle stop is tried first, since the clearing one leaves no children to look at.
		rig.m_pRenderer->Stop(false);
		EXPECT_EQ(rig.m_pRenderer->GetChildCount(), 2u) << "a stop that lets particles die keeps them";
		rig.m_pRenderer->Stop(true);
		EXPECT_EQ(rig.m_pRenderer->GetChildCount(), 0u);
		// Each child had one node under the root, so of three nodes only the rig's own is left.
		EXPECT_EQ(m_oGraph.GrabRootNode().GetChildren().GetLength(), nodes - 2);
	}
	{
		SCOPED_TRACE("a parent of no living particle releases every child");
		// Both parent particles are still alive after the stop, so one drawn frame makes their two
		// children anew.
		rig.Frame();
		ASSERT_EQ(rig.m_pRenderer->GetChildCount(), 2u);
		rig.m_oHolder.ClearParticles();
		// Not drawn either, yet the children are released: having no living particle counts for
		// more than the rule that an undrawn effect leaves its children alone.
		rig.Frame(false);
		EXPECT_EQ(rig.Child(a), nullptr);
		// Reached by index, because a released child can no longer be found by id.
		EXPECT_FALSE(rig.m_pRenderer->GrabChild(0).m_oEffect.GetAllowAutoEmit());
	}
}

namespace
{
	// The stored form of the renderer's settings at an older minor, from the
	// current form: minor 2 lacks the trailing clear flag; minor 1 also holds
	// a dropped bool after the active flag.
	std::string StoredAt(oC3dSubParticleRendererSettings& s, unsigned minor)
	{
		std::string text = oTestSaveObject(s, false);
		std::string const tag = "[114442595](1.3)";
		// If the current minor is no longer 3, find returns npos and replace throws, so a version
		// change shows up here at once.
		text.replace(text.find(tag), tag.size(), "[114442595](1." + std::to_string(minor) + ")");
		// The clear flag is the last field written, so the last bool line is its line; it is
		// erased together with its newline.
		size_t const last = text.rfind("b|(null)=");
		text.erase(last, text.find('\n', last) + 1 - last);
		if (minor == 1)
		{
			// The search starts at the object's body, so that nothing in the class header can
			// match; the first bool there is the active flag.
			size_t const active = text.find("b|(null)=", text.find("Object="));
			text.insert(text.find('\n', active) + 1, "b|(null)=1\n");
		}
		return text;
	}
} // namespace

TEST_F(SubEffectParticleRenderer, StoredForms)
{
	oC3dSubParticleRendererSettings& s = oTestNewRecord<oC3dSubParticleRendererSettings>();
	s.m_oSubEffect.CreateDefaultSphereBillboardSetup();
	// The seed also serves as a marker: the last block finds its place in the text by the value
	// 42.
	s.m_oSubEffect.m_uRandomSeed = 42;
	// Set to true, so that the false read from the older forms below is the default and not a
	// stored value.
	s.m_bClearOnParentDeath = true;
	for (bool binary : {false, true})
	{
		oC3dSubParticleRendererSettings& back = oTestNewRecord<oC3dSubParticleRendererSettings>();
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(s, binary), binary));
		EXPECT_TRUE(back.m_bClearOnParentDeath);
		EXPECT_EQ(back.m_oSubEffect.m_uRandomSeed, 42u);
		EXPECT_EQ(back.m_oSubEffect.m_oEmitters.GetSettings().GetLength(), 1u) << "the embedded effect whole";
		oISerializable::DestroyObject(&back);
	}
	for (unsigned minor : {1u, 2u})
	{
		SCOPED_TRACE(testing::Message() << "stored minor " << minor);
		oC3dSubParticleRendererSettings& old = oTestNewRecord<oC3dSubParticleRendererSettings>();
		ASSERT_TRUE(oTestLoadObject(old, StoredAt(s, minor), false));
		EXPECT_FALSE(old.m_bClearOnParentDeath) << "below 3: false";
		EXPECT_EQ(old.m_oSubEffect.m_uRandomSeed, 42u);
		oISerializable::DestroyObject(&old);
	}
	{
		SCOPED_TRACE("a carried effect that cannot be read fails the record, with the reason");
		std::string text = oTestSaveObject(s, false);
		size_t const seed = text.find("u|(null)=42");
		ASSERT_NE(seed, std::string::npos);
		// The simulation space follows the seed: none of the two.
		size_t const space = text.find('\n', seed) + 1;
		// Replaces the line up to but not including its newline, so the lines after it stay intact
		// and the bad value alone makes the load fail.
		text.replace(space, text.find('\n', space) - space, "i|(null)=7");
		oC3dSubParticleRendererSettings& bad = oTestNewRecord<oC3dSubParticleRendererSettings>();
		// Started before the load, because the reason is written to stderr while loading.
		testing::internal::CaptureStderr();
		EXPECT_FALSE(oTestLoadObject(bad, text, false));
		std::string const said = testing::internal::GetCapturedStderr();
		EXPECT_NE(said.find("sub-effect"), std::string::npos) << said;
		oISerializable::DestroyObject(&bad);
	}
	oISerializable::DestroyObject(&s);
}
