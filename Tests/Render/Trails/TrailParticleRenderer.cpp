// The trail particle renderer: heads that follow particles (width from the
// particle's frame, roll and size), particles that count as dead, slots
// reused by new particles, a tank that empties, trail points that age once
// a frame, the id index under heavy turnover, and the settings' stored
// forms.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Kernel/Containers/oAlloc.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Particles/ParticleTestSupport.h"
#include "Render/Scene/oEffect3dObjects.h"
#include "Render/Scene/oSceneGraph.h"
#include "Render/Trails/oTrailParticleRenderer.h"
#include "Support/TestSerialization.h"
#include "TrailTestSupport.h"

namespace
{
	// With this step a persistence of 0.5 s lasts exactly four frames, the count the ageing test
	// below expects.
	constexpr float c_fRendererStep = 0.125f; // exact in binary: lives reach 0 exactly

	// A holder on a node of a graph of its own, drawn by one trail renderer;
	// a frame runs as the particle effect and the graph run it.
	struct oSTrailRendererRig
	{
		oCSceneGraph m_oGraph;
		oCBasic3dGraphNode* m_pNode = nullptr;
		// Bound by reference to a record made for the test, so the rig's members do not free it;
		// the destructor destroys it explicitly.
		oC3dTrailParticleRendererSettings& m_oSettings = oTestNewRecord<oC3dTrailParticleRendererSettings>();
		oCTRsRuntimePool<oI3dParticleRenderer> m_oPool;
		oCPartHolder3dObject m_oHolder;
		oCParticleDrawLog m_oLog;
		oSTime m_oTime;

		// The material and segment length are set before the runtime instance is created. Tests
		// change other settings afterwards and see them take effect, so the renderer must go on
		// reading this record rather than work from values fixed at creation.
		explicit oSTrailRendererRig(oCTResourcePtr<oCMaterial> const& material)
		{
			m_oGraph.SetEditorMode();
			m_pNode = oNew<oCBasic3dGraphNode>();
			m_oGraph.AttachToRootNode(*m_pNode);
			m_oSettings.m_pMaterial = material;
			m_oSettings.m_fSegmentLengthMax = 0.25f;
			m_oPool.Add(*m_oSettings.CreateRuntimeInstance());
			m_oHolder.SetRenderPool(&m_oPool);
			m_pNode->AttachObject(m_oHolder);
		}
		// Takes things down in reverse: the pool is cleared while holder and node still exist, the
		// holder leaves the node before the node is deleted, and the settings the renderer was
		// created from go last.
		~oSTrailRendererRig()
		{
			m_oPool.Clear();
			m_pNode->DetachObject(m_oHolder);
			oDelete(m_pNode);
			oISerializable::DestroyObject(&m_oSettings);
		}
		// The unchecked cast holds because the constructor puts a single runtime in the pool, at
		// index 0, made by the trail renderer's own settings.
		oC3dTrailParticleRenderer& Renderer() { return *static_cast<oC3dTrailParticleRenderer*>(m_oPool.GetRuntime(0)); }
		oCParticleTank& Tank() { return m_oHolder.GrabTank(); }
		oCTrailTank const& Trails() { return Renderer().GetGraphicObject().GetTank(); }
		// Returns the particle's slot. The life of 100 s is far beyond the frames a test runs, and
		// the direction Z with up Y is the identity frame, so a trail's width keeps its direction
		// unless a test changes them.
		unsigned Add(oCVec3 const& at)
		{
			unsigned const i = m_oHolder.RequestParticle(at, 0.5f);
			oCParticleTankSprite& p = Tank().GrabParticle(i);
			p.m_fLife = p.m_fTotalLife = 100.f;
			p.m_v3At = oCVec3(0.f, 0.f, 1.f), p.m_v3Up = oCVec3(0.f, 1.f, 0.f);
			return i;
		}
		// The renderers' update, the move into the graph, the graph's steps,
		// then the draw.
		void Frame()
		{
			// Time moves first, so Update and the graph's scheduler both see the same new step. A
			// trail must still lose just one step of life for the two calls, which the ageing test
			// checks.
			m_oTime.Increment(c_fRendererStep);
			Renderer().Update(Tank(), m_oTime);
			Renderer().RenderToSceneGraph(m_oHolder);
			m_oGraph.GrabScheduler()->Run(m_oTime);
			m_oHolder.InsertToPipeline(m_oLog);
		}
		// Looks up by the id of the particle now in the slot, not by the slot number. After a slot
		// is reused this gives the new particle's head, and null when the renderer holds none for
		// that id.
		oCTrailEmitPoint* Head(unsigned slot) { return Renderer().FindEmitPoint(Tank().GetParticle(slot).m_uId); }
	};

} // namespace

class TrailParticleRenderer : public oCParticleTest
{
protected:
	void TearDown() override
	{
		// The library is global, so it is emptied after each test, before the base fixture is
		// taken down, and the next test does not start with mesh buffers left by this one.
		g_oMeshBufferLibrary.Clear();
		oCParticleTest::TearDown();
	}
};

TEST_F(TrailParticleRenderer, TheHeadTakesItsWidthFromTheParticlesFrameRollAndSize)
{
	// The frame's axes are X = up × at, Y = at × X and Z = at. For at (1,0,0) and up (0,0,1), X is
	// (0,1,0) and Y is (0,0,1), so a front of (0,1,0) becomes (0,0,1). With a quarter roll the
	// front first turns to (-1,0,0), which the frame then takes to (0,-1,0); the other order would
	// give a different vector.
	struct
	{
		oCVec3 m_v3At, m_v3Up;
		float m_fRot;
		oCVec3 m_v3Front;
		oCVec3 m_v3Want; // the half-width at size 1
		char const* m_szWhy;
	} const cases[] = {
		{oCVec3(0.f, 0.f, 1.f), oCVec3(0.f, 1.f, 0.f), 0.f, oCVec3(0.f, 1.f, 0.f), oCVec3(0.f, 1.f, 0.f), "the identity frame keeps the front"},
		{oCVec3(0.f, 0.f, 1.f), oCVec3(0.f, 1.f, 0.f), 1.5707964f, oCVec3(0.f, 1.f, 0.f), oCVec3(-1.f, 0.f, 0.f), "a quarter roll turns it in the quad's plane"},
		{oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 0.f, 1.f), 0.f, oCVec3(0.f, 1.f, 0.f), oCVec3(0.f, 0.f, 1.f), "the front goes to the frame's Y (at × (up × at))"},
		{oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 0.f, 1.f), 1.5707964f, oCVec3(0.f, 1.f, 0.f), oCVec3(0.f, -1.f, 0.f), "the roll first, then the frame"},
		{oCVec3(0.f, 0.f, 1.f), oCVec3(0.f, 1.f, 0.f), 0.f, oCVec3(0.f, 0.f, 2.f), oCVec3(0.f, 0.f, 2.f), "a front along at, unnormalised"},
	};
	oCTResourcePtr<oCMaterial> material = NewMaterial(oCMaterial::AlphaMode::Blend);
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oSTrailRendererRig rig(material);
		rig.m_oSettings.m_v3TrailFront = c.m_v3Front;
		rig.m_oSettings.m_fSizeFactor = 1.5f;
		unsigned const i = rig.Add(oCVec3(1.f, 2.f, 3.f));
		oCParticleTankSprite& p = rig.Tank().GrabParticle(i);
		p.m_v3At = c.m_v3At, p.m_v3Up = c.m_v3Up, p.m_fRot = c.m_fRot;
		// The Y values 7 and 5 are decoys: the width comes from X alone, and a mix-up of the two
		// components would miss the expected 1.5 by far.
		p.m_v2HalfSize = oCVec2(0.5f, 7.f);
		p.m_v2SizeFactor = oCVec2(2.f, 5.f);
		p.m_oColor = oCColor(0.25f, 0.5f, 0.75f, 1.f);
		rig.Frame();
		oCTrailEmitPoint* head = rig.Head(i);
		ASSERT_NE(head, nullptr);
		// Compared with a tolerance because a float quarter turn is not exact, while the position,
		// colour and segment length below are passed on unchanged and must match exactly.
		oTestExpectNearVec(head->m_oPoint.m_v3HalfWidth, c.m_v3Want * 1.5f); // 0.5 × 2 × 1.5
		EXPECT_EQ(head->m_oPoint.m_v3Pos, oCVec3(1.f, 2.f, 3.f));
		EXPECT_EQ(head->m_oPoint.m_oColor, p.m_oColor);
		EXPECT_EQ(head->m_fSegmentLength, 0.25f);
		// The rig leaves the persistence alone, so this is the settings' default of 1 reaching the
		// trail.
		EXPECT_EQ(head->m_pTrail->m_fLifeTime, 1.f) << "the persistence";
		EXPECT_TRUE(rig.m_oLog.m_aPrimitives.empty()) << "the renderer inserts no primitive itself";
	}
}

TEST_F(TrailParticleRenderer, ParticlesComeAndGo)
{
	oCTResourcePtr<oCMaterial> material = NewMaterial(oCMaterial::AlphaMode::Blend);
	{
		SCOPED_TRACE("a living particle of zero half width counts as dead");
		oSTrailRendererRig rig(material);
		unsigned const i = rig.Add(oCVec3(0.f, 0.f, 0.f));
		// The first frame creates the head and the second feeds its trail, so there is a trail to
		// let go of.
		rig.Frame();
		rig.Frame();
		// The trail belongs to the tank and outlives its head, so the pointer is taken now, while
		// the head can still be found.
		oCTrail* trail = rig.Head(i)->m_pTrail;
		// The particle stays in the tank with its life untouched; the zero width alone must make
		// the renderer drop its head.
		rig.Tank().GrabParticle(i).m_v2HalfSize.m_fX = 0.f;
		rig.Frame();
		EXPECT_EQ(rig.Head(i), nullptr);
		EXPECT_EQ(rig.Renderer().GetEmitPointCount(), 0u);
		EXPECT_TRUE(trail->IsRecycled()) << "let go: it fades";
		// A trail in use counts its age up from 0, so a negative age marks one that has been let
		// go.
		EXPECT_LT(trail->m_fAge, 0.f);
	}
	{
		SCOPED_TRACE("a killed particle's slot reused: a new trail, the old one fades");
		oSTrailRendererRig rig(material);
		unsigned const i = rig.Add(oCVec3(0.f, 0.f, 0.f));
		// This one lives throughout, so the final count of two is its head plus the newcomer's.
		rig.Add(oCVec3(5.f, 0.f, 0.f));
		rig.Frame();
		rig.Frame();
		oCTrail* old = rig.Head(i)->m_pTrail;
		// Saved before the kill, since afterwards the slot may hold another particle and the old
		// id could no longer be read from it.
		uint32_t const oldId = rig.Tank().GetParticle(i).m_uId;
		rig.Tank().KillParticle(i);
		// Killed and replaced with no frame between, the tank shows the renderer the same particle
		// count as before. Only the id tells that the particle has changed.
		unsigned const j = rig.Add(oCVec3(0.f, 1.f, 0.f));
		rig.Frame();
		EXPECT_EQ(rig.Renderer().FindEmitPoint(oldId), nullptr);
		ASSERT_NE(rig.Head(j), nullptr);
		// The old trail still has points, so it must not be handed to the new particle, or the
		// ribbon would jump from one to the other.
		EXPECT_NE(rig.Head(j)->m_pTrail, old);
		EXPECT_TRUE(old->IsRecycled());
		EXPECT_GE(old->GetPointCount(), 2u) << "still there, fading";
		EXPECT_EQ(rig.Renderer().GetEmitPointCount(), 2u);
	}
	{
		SCOPED_TRACE("a tank that empties lets every head go, empties every trail at once (kept for the next particles) and detaches the object");
		oSTrailRendererRig rig(material);
		rig.Add(oCVec3(0.f, 0.f, 0.f));
		rig.Add(oCVec3(1.f, 0.f, 0.f));
		rig.Frame();
		rig.Frame();
		EXPECT_EQ(rig.Renderer().GetGraphicObject().GetNode(), rig.m_pNode);
		rig.Tank().ClearParticles();
		// Update runs alone, with no graph step and no time passing, so the heads, points and
		// graph node must all be gone by the end of this one call.
		rig.Renderer().Update(rig.Tank(), rig.m_oTime);
		ASSERT_EQ(rig.Trails().GetTrailCount(), 2u);
		for (oCTrail const* trail : rig.Trails().GetTrails())
		{
			EXPECT_EQ(trail->GetPointCount(), 0u);
			EXPECT_TRUE(trail->IsRecycled());
		}
		EXPECT_EQ(rig.Renderer().GetEmitPointCount(), 0u);
		EXPECT_EQ(rig.Renderer().GetGraphicObject().GetNode(), nullptr);
		EXPECT_FALSE(rig.Renderer().GetGraphicObject().IsUpdateRegistered());
	}
	{
		SCOPED_TRACE("without a material nothing moves and Render answers false");
		oSTrailRendererRig rig(oCTResourcePtr<oCMaterial>{});
		rig.Add(oCVec3(0.f, 0.f, 0.f));
		// Render is called directly rather than through a frame, and must refuse without creating
		// a head.
		EXPECT_FALSE(rig.Renderer().Render(rig.m_oLog, rig.m_oHolder));
		EXPECT_EQ(rig.Renderer().GetEmitPointCount(), 0u);
	}
}

// Told the effect's expected count before the first births, the renderer
// holds the heads, their trails (with the fading ones), the points a
// persistence keeps, the id index and the ribbons' mesh: particles born up
// to that count, moving a segment a frame, then allocate nothing. Untold,
// the same frames allocate as the trails grow.
TEST_F(TrailParticleRenderer, ReservedForTheExpectedParticlesBirthsAllocateNothing)
{
	oCTResourcePtr<oCMaterial> material = NewMaterial(oCMaterial::AlphaMode::Blend);
	for (bool reserved : {true, false})
	{
		SCOPED_TRACE(reserved ? "reserved for 16" : "not reserved");
		oSTrailRendererRig rig(material);
		// Set before the reservation, because the number of points to reserve depends on how long
		// they live.
		rig.m_oSettings.m_fPersistence = 0.5f;
		// The tank's slots first, none yet alive for the trails.
		std::vector<unsigned> slots;
		for (unsigned i = 0; i < 16; ++i)
		{
			// All sixteen are requested before the measurement, so growth of the particle tank is
			// not counted. Width zero keeps them dead to the trails until the loop wakes them.
			slots.push_back(rig.Add(oCVec3(float(i), 0.f, 0.f)));
			rig.Tank().GrabParticle(slots.back()).m_v2HalfSize.m_fX = 0.f;
		}
		if (reserved)
			rig.Renderer().ReserveParticles(16);
		rig.Frame(); // into the graph and its step
		// Read after the first frame, so what attaching to the graph and its first step allocate
		// stays out of the difference.
		uint64_t const before = oCBasicAllocator::GetTotalAlloc();
		for (unsigned frame = 0; frame < 8; ++frame)
		{
			// Wakes two slots a frame: 0 and 1 in the first, 14 and 15 in the eighth, which makes
			// the sixteen births reserved for.
			for (unsigned k = 0; k < 2; ++k)
				rig.Tank().GrabParticle(slots[frame * 2 + k]).m_v2HalfSize.m_fX = 0.5f;
			// A move of 0.3 exceeds the segment length of 0.25, so each living trail needs a new
			// segment in each frame.
			for (unsigned slot : slots)
				rig.Tank().GrabParticle(slot).m_v3Pos += oCVec3(0.f, 0.3f, 0.f);
			rig.Frame();
		}
		uint64_t const allocated = oCBasicAllocator::GetTotalAlloc() - before;
		EXPECT_EQ(rig.Renderer().GetEmitPointCount(), 16u);
		// Guards against an empty success: with no ribbons built, zero allocations would prove
		// nothing.
		EXPECT_GT(rig.Renderer().GetGraphicObject().GetMeshBuffer()->GetTriangleCount(), 0u) << "ribbons drawn";
		if (reserved)
			EXPECT_EQ(allocated, 0u) << "bytes the births allocated";
		else
			EXPECT_GT(allocated, 0u) << "the fixture shows the growth";
	}
}

TEST_F(TrailParticleRenderer, TrailPointsAgeOnceAFrameAndLiveThePersistence)
{
	oSTrailRendererRig rig(NewMaterial(oCMaterial::AlphaMode::Blend));
	rig.m_oSettings.m_fPersistence = 0.5f;
	unsigned const i = rig.Add(oCVec3(0.f, 0.f, 0.f));
	rig.Frame(); // the head appears
	rig.Frame(); // first feed: a two-point trail
	oCTrail* trail = rig.Head(i)->m_pTrail;
	ASSERT_EQ(trail->GetPointCount(), 2u);
	float const first = trail->m_aPoints[0].m_fLife;
	for (int f = 0; f < 3; ++f)
		rig.Frame();
	// Three frames take 0.375 off the first point's life; ageing in both the renderer's update and
	// the graph's step would take 0.75.
	EXPECT_NEAR(trail->m_aPoints[0].m_fLife, first - 3.f * c_fRendererStep, 1e-5f) << "one step a frame, not two";
	// Five frames have run but the age is four steps, as the frame that creates the head does not
	// count.
	EXPECT_NEAR(trail->m_fAge, 4.f * c_fRendererStep, 1e-5f);
	// Let go, the trail lives out its persistence: 0.5 s, four frames.
	rig.Tank().KillParticle(i);
	rig.Add(oCVec3(9.f, 0.f, 0.f)); // keeps the tank from emptying
	rig.Frame();
	unsigned frames = 0;
	// The limit of 20 turns a trail that never empties into a failed count instead of an endless
	// loop.
	while (trail->GetPointCount() != 0 && frames < 20)
		rig.Frame(), ++frames;
	EXPECT_EQ(frames, 4u);
}

TEST_F(TrailParticleRenderer, TheIdIndexKeepsEveryLivingParticleUnderTurnover)
{
	oSTrailRendererRig rig(NewMaterial(oCMaterial::AlphaMode::Blend));
	for (unsigned i = 0; i < 300; ++i)
		rig.Add(oCVec3(float(i), 0.f, 0.f));
	// The fixed seed repeats the same kills in each run, so a failure can be reproduced.
	oCRandom random(3);
	for (int frame = 0; frame < 12; ++frame)
	{
		// A fifth die in random slots, as many are born.
		for (unsigned k = 0; k < 60; ++k)
			rig.Tank().KillParticle(unsigned(random.GetInt(int(rig.Tank().GetParticleCount()) - 1)));
		// Sixty births make up for sixty deaths, so each frame ends with 300 particles again, a
		// fifth of them with new ids.
		for (unsigned k = 0; k < 60; ++k)
			rig.Add(oCVec3(float(k), 1.f, 0.f));
		rig.Frame();
		ASSERT_EQ(rig.Renderer().GetEmitPointCount(), rig.Tank().GetParticleCount());
		// The graphic object keeps its own list of emit points, and heads that are let go must
		// leave that one too.
		ASSERT_EQ(rig.Renderer().GetGraphicObject().GetEmitPoints().GetLength(), rig.Tank().GetParticleCount());
		// Maps each head to the slot that found it, so the emplace below fails if two particles
		// share a head.
		std::map<oCTrailEmitPoint*, unsigned> owners;
		for (unsigned i = 0; i < rig.Tank().GetParticleCount(); ++i)
		{
			oCTrailEmitPoint* head = rig.Head(i);
			ASSERT_NE(head, nullptr) << "slot " << i;
			EXPECT_EQ(head->m_oPoint.m_v3Pos, rig.Tank().GetParticle(i).m_v3Pos);
			EXPECT_TRUE(owners.emplace(head, i).second) << "one head per particle";
		}
	}
}

TEST_F(TrailParticleRenderer, SettingsRoundTripOldDataHasSizeFactorOneAndBadValuesAreRefused)
{
	// The numbers 0.5, 0.25 and 2 all differ, so fields read in the wrong order would show, and
	// the text edits below can find each one by its value.
	auto& a = oTestNewRecord<oC3dTrailParticleRendererSettings>();
	a.m_bActive = false;
	a.m_fSegmentLengthMax = 0.5f;
	a.m_v3TrailFront = oCVec3(1.f, 0.f, 0.f);
	a.m_fPersistence = 0.25f;
	a.m_fSizeFactor = 2.f;
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		auto& b = oTestNewRecord<oC3dTrailParticleRendererSettings>();
		ASSERT_TRUE(oTestLoadObject(b, oTestSaveObject(a, binary), binary));
		EXPECT_FALSE(b.m_bActive);
		EXPECT_EQ(b.m_fSegmentLengthMax, 0.5f);
		EXPECT_EQ(b.m_v3TrailFront, oCVec3(1.f, 0.f, 0.f));
		EXPECT_EQ(b.m_fPersistence, 0.25f);
		EXPECT_EQ(b.m_fSizeFactor, 2.f);
		EXPECT_FALSE(b.m_pMaterial) << "an empty reference loads nothing";
		oISerializable::DestroyObject(&b);
	}
	std::string const text = oTestSaveObject(a, false);
	{
		SCOPED_TRACE("1.0: no size factor");
		std::string old = text;
		size_t const version = old.find("[133007409](1.1)");
		ASSERT_NE(version, std::string::npos);
		// Both tags are 16 characters long, so nothing after the version shifts.
		old.replace(version, 16, "[133007409](1.0)");
		// Searched from the end, and erased as a whole line: the 11 characters include the line
		// break, so no empty line stays behind.
		size_t const factor = old.rfind("f|(null)=2\n");
		ASSERT_NE(factor, std::string::npos);
		old.erase(factor, 11);
		auto& b = oTestNewRecord<oC3dTrailParticleRendererSettings>();
		ASSERT_TRUE(oTestLoadObject(b, old, false));
		EXPECT_EQ(b.m_fSizeFactor, 1.f);
		// The persistence still loads as stored, so the missing factor has not shifted the other
		// fields.
		EXPECT_EQ(b.m_fPersistence, 0.25f);
		oISerializable::DestroyObject(&b);
	}
	oSTestTextEdit const bad[] = {
		{"f|(null)=0.25\n", "f|(null)=0\n", "a persistence of zero, which would divide U"},
		{"f|(null)=0.25\n", "f|(null)=-1\n", "a negative persistence"},
		{"f|(null)=0.5\n", "f|(null)=nan\n", "a segment length that is no number"},
		{"f|(null)=2\n", "f|(null)=nan\n", "a size factor that is no number"},
	};
	oTestRefuseEditedText(
		text, bad, []() -> oISerializable& { return oTestNewRecord<oC3dTrailParticleRendererSettings>(); }, "trail renderer");
	oISerializable::DestroyObject(&a);
}
