// The particle effect: its life cycle in a scene graph's scheduler (start,
// die out, stop, pause, settings changes, pre-warm, destruction), seeds,
// simulation spaces, the serial and the parallel update steps giving the
// same particles, seeded effects of the look effectors repeating, and the
// settings stored at every minor version.

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ParticleTestSupport.h"
#include "Render/Particles/oParticleColorEffectors.h"
#include "Render/Particles/oParticleOrientEffectors.h"
#include "Render/Particles/oParticleSizeEffectors.h"
#include "Render/Particles/oParticleSubImageEffectors.h"
#include "Render/Particles/oShapeEmitter.h"
#include "Render/Scene/oSceneGraph.h"
#include "Support/TestSerialization.h"
#include "Threading/oTaskScheduler.h"

namespace
{
	constexpr float c_fFrame = 1.f / 60.f;

	// An effect of one point emitter, one recording effector and one counting
	// renderer, on a node of a scene graph of its own.
	struct oSEffectRig
	{
		oCSceneGraph m_oOwnGraph;
		// A graph passed in from outside must outlive the rig, because the destructor still takes
		// the node out of it. The own graph is declared first so that this reference can bind to
		// it.
		oCSceneGraph& m_oGraph; // its own, or another rig's
		oCBasic3dGraphNode* m_pNode = nullptr;
		oC3dParticleEffectSetting m_oSettings;
		// The group in m_oSettings receives this record in the constructor. The reference remains
		// so that tests can adjust the emitter before Bind.
		oC3dParticleEmitterSettings& m_oEmitter = oTestNewRecord<oC3dParticleEmitterSettings>();
		oCTestRendererSettings& m_oRenderer = oTestNewRecord<oCTestRendererSettings>();
		std::unique_ptr<oC3dParticleEffect> m_pEffect = std::make_unique<oC3dParticleEffect>();
		oSTime m_oTime;

		explicit oSEffectRig(oCSceneGraph* graph = nullptr) : m_oGraph(graph ? *graph : m_oOwnGraph)
		{
			m_oGraph.SetEditorMode(); // the graph's own scheduler takes the steps
			m_pNode = oNew<oCBasic3dGraphNode>();
			m_oGraph.AttachToRootNode(*m_pNode);
			m_oEmitter.m_eShape = oSShapeType::Point;
			m_oEmitter.m_fRandomRadius = 0.25f;
			m_oEmitter.m_v3SpeedMean = oCVec3(0.f, 0.f, 5.f);
			m_oEmitter.m_v3SpeedBias = oCVec3(1.f, 1.f, 1.f);
			// At 60 a second and a life of 0.5 s, about 30 particles are alive once births and
			// deaths balance. Several frame counts and bounds in the tests follow from these two
			// values.
			m_oEmitter.m_fRate = 60.f;
			m_oEmitter.m_oLife = oCFloatInterval(0.5f, 0.5f);
			m_oSettings.m_oEmitters.AddSetting(m_oEmitter);
			m_oSettings.m_oModifiers.AddSetting(oTestNewRecord<oCTestEffectorSettings>());
			m_oSettings.m_oRenderers.AddSetting(m_oRenderer);
		}
		~oSEffectRig()
		{
			// The effect is attached to the node, so it has to go before the node is deleted. A
			// test may already have reset it, in which case this does nothing.
			m_pEffect.reset();
			oDelete(m_pNode); // leaves its parent
		}
		oC3dParticleEffect& Effect() { return *m_pEffect; }
		// Synchronising fills the runtime pools and attaching gives the effect its node and
		// scheduler. Until this has run, Effector and Renderer have no runtime to return.
		void Bind()
		{
			m_oSettings.SynchronizeRuntime(Effect());
			Effect().Attach(*m_pNode);
		}
		// Time adds up over the calls. Running the scheduler moves everything registered on that
		// graph, so rigs that share a graph must not each call this for the same frame.
		void Frame(float dt = c_fFrame)
		{
			m_oTime.Increment(dt);
			m_oGraph.GrabScheduler()->Run(m_oTime);
		}
		oCParticleTank const& Tank() { return Effect().GetHolder().GetTank(); }
		unsigned Count() { return Tank().GetParticleCount(); }
		// Index 0 is the recording effector added by the constructor. Modifiers that a test adds
		// come after it, so the cast stays valid as long as the rig's own settings are bound.
		oCTestEffector& Effector() { return *static_cast<oCTestEffector*>(Effect().m_oEffectorPool.GetRuntime(0)); }
		oCTestRenderer& Renderer() { return *static_cast<oCTestRenderer*>(Effect().m_oRendererPool.GetRuntime(0)); }
		unsigned Steps() { return m_oGraph.GrabScheduler()->GetStepsCount(); }
	};

	// The saved bytes of every living particle, slot by slot.
	std::string TankBytes(oCParticleTank const& tank)
	{
		// Records are compared as raw bytes, so equality means the same slot order and
		// bit-identical fields, ids included. There is no tolerance: 0 and -0 already differ.
		std::string bytes;
		for (unsigned i = 0; i < tank.GetParticleCount(); ++i)
			bytes.append(reinterpret_cast<char const*>(&tank.GetParticle(i)), sizeof(oCParticleTankSprite));
		return bytes;
	}
} // namespace

class ParticleEffect : public oCParticleTest
{
};

// Binding tells every renderer, before the first births, how many particles
// the emitters keep alive at most: each emitter's burst with its largest
// bias, plus its rate over the longest life while it emits by rate.
TEST_F(ParticleEffect, BindingTellsTheRenderersTheExpectedParticleCount)
{
	// The count per emitter is burst + bias + rate × longest life rounded up, the last part only
	// with automatic emission. Second row: 5 + 3 + 10 × 0.75 = 7.5, taken as 8, gives 16. Fourth
	// row: 30 from the first emitter and 10 × 2 = 20 from the second give 50. The last row would
	// reach 1e11 and stops at the cap.
	struct
	{
		float m_fRate, m_fLongest;
		uint32_t m_uBurst, m_uBias;
		bool m_bAuto, m_bSecond;
		unsigned m_uWant;
		char const* m_szWhy;
	} const cases[] = {
		{60.f, 0.5f, 0, 0, true, false, 30u, "60 a second living 0.5 s"},
		{10.f, 0.75f, 5, 3, true, false, 16u, "the burst, its bias, and 7.5 rounded up"},
		{60.f, 0.5f, 5, 0, false, false, 5u, "no rate-driven emission: the burst only"},
		{60.f, 0.5f, 0, 0, true, true, 50u, "a second emitter (10 a second up to 2 s) adds its own"},
		{1.e9f, 100.f, 0, 0, true, false, oI3dParticleEmitterSetting::c_uMaxExpectedParticles, "capped"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oSEffectRig rig;
		rig.m_oEmitter.m_fRate = c.m_fRate;
		// The shortest life stays at 0.25 s in all rows. An estimate based on it or on the average
		// would miss the expected counts.
		rig.m_oEmitter.m_oLife = oCFloatInterval(0.25f, c.m_fLongest);
		rig.m_oEmitter.m_uBurstCount = c.m_uBurst;
		rig.m_oEmitter.m_uEmissionBurstBias = c.m_uBias;
		rig.m_oEmitter.m_bAutoEmit = c.m_bAuto;
		if (c.m_bSecond)
		{
			oC3dParticleEmitterSettings& second = oTestNewRecord<oC3dParticleEmitterSettings>();
			second.m_fRate = 10.f;
			second.m_oLife = oCFloatInterval(1.f, 2.f);
			rig.m_oSettings.m_oEmitters.AddSetting(second);
		}
		EXPECT_EQ(rig.m_oSettings.ComputeExpectedParticleCount(), c.m_uWant);
		rig.Bind();
		// At binding (a settings change binds again, with the same count).
		ASSERT_FALSE(rig.Renderer().m_aReserved.empty());
		for (unsigned reserved : rig.Renderer().m_aReserved)
			EXPECT_EQ(reserved, c.m_uWant);
		EXPECT_EQ(rig.Count(), 0u) << "before any birth";
	}
}

TEST_F(ParticleEffect, StartingStoppingAndDyingOut)
{
	{
		SCOPED_TRACE("before Attach there is no scheduler: nothing registers");
		oSEffectRig rig;
		rig.m_oSettings.SynchronizeRuntime(rig.Effect());
		rig.Effect().RegisterUpdate(oSTime());
		EXPECT_FALSE(rig.Effect().IsUpdateRegistered());
		rig.Effect().StartEmit(oSTime());
		EXPECT_FALSE(rig.Effect().IsUpdateRegistered());
	}
	{
		SCOPED_TRACE("no automatic emission and an empty start burst: gone in the first update");
		oSEffectRig rig;
		rig.Bind();
		// Starting registers the update even though nothing was born. The effect finds out that it
		// is finished in the next update, so the step lives for exactly one frame.
		rig.Effect().StartEmit(oSTime());
		EXPECT_TRUE(rig.Effect().IsUpdateRegistered());
		EXPECT_EQ(rig.Steps(), 1u);
		rig.Frame();
		EXPECT_FALSE(rig.Effect().IsUpdateRegistered());
		EXPECT_EQ(rig.Steps(), 0u) << "the emptied step is removed and freed";
		EXPECT_EQ(rig.Count(), 0u);
	}
	{
		SCOPED_TRACE("StopAutoEmit(false) draws the living ones until the last dies");
		oSEffectRig rig;
		rig.Bind();
		rig.Effect().SetAllowAutoEmit(true);
		rig.Effect().StartEmit(oSTime());
		for (int i = 0; i < 20; ++i)
			rig.Frame();
		// Twenty frames at 60 a second give about 20 births, and none has reached its 30 frames of
		// life yet. The bound of 15 leaves a margin.
		EXPECT_GE(rig.Count(), 15u);
		rig.Effect().StopAutoEmit(false);
		unsigned frames = 0;
		// The limit of 100 frames ends the loop if the effect never unregisters; the check after
		// the loop then fails instead of the test hanging.
		while (rig.Effect().IsUpdateRegistered() && frames < 100)
		{
			unsigned const before = rig.Renderer().m_uToSceneGraph;
			// Taken before the frame: the update in which the last particle dies must also
			// unregister the effect. A frame that begins registered but empty would fail the check
			// below.
			bool const alive = rig.Count() > 0;
			rig.Frame();
			++frames;
			if (rig.Count() > 0)
			{
				EXPECT_EQ(rig.Renderer().m_uToSceneGraph, before + 1) << "drawn while particles remain";
			}
			EXPECT_TRUE(alive);
		}
		EXPECT_FALSE(rig.Effect().IsUpdateRegistered());
		EXPECT_EQ(rig.Count(), 0u);
		// A life of 0.5 s is 30 frames of 1/60 s. The newest particle was born in or near the last
		// emitting frame, and rounding may shift its death by a frame or so.
		EXPECT_GE(frames, 29u) << "the last one lives half a second";
		EXPECT_LE(frames, 32u);
	}
	{
		SCOPED_TRACE("StopAutoEmit(true) empties the tank at once");
		oSEffectRig rig;
		rig.Bind();
		// Allowing automatic emission is enough to set the effect going; this block never calls
		// StartEmit.
		rig.Effect().SetAllowAutoEmit(true);
		for (int i = 0; i < 5; ++i)
			rig.Frame();
		ASSERT_GT(rig.Count(), 0u);
		rig.Effect().StopAutoEmit(true);
		EXPECT_EQ(rig.Count(), 0u);
		// The tank is already empty after the stop, but the update is expected to be gone only
		// after one more run.
		rig.Frame();
		EXPECT_FALSE(rig.Effect().IsUpdateRegistered());
	}
}

TEST_F(ParticleEffect, APausedEffectIsDrawnUnchanged)
{
	oSEffectRig rig;
	rig.Bind();
	rig.Effect().SetAllowAutoEmit(true);
	for (int i = 0; i < 10; ++i)
		rig.Frame();
	std::string const before = TankBytes(rig.Tank());
	unsigned const drawn = rig.Renderer().m_uToSceneGraph;
	rig.Effect().Pause(true);
	rig.Frame();
	rig.Frame();
	EXPECT_EQ(TankBytes(rig.Tank()), before) << "no emission, no ageing, no motion";
	EXPECT_EQ(rig.Renderer().m_uToSceneGraph, drawn + 2);
	// The effectors are still called during a pause. One that moves or ages particles has to scale
	// by the time step, or the bytes compared above would change.
	EXPECT_EQ(rig.Effector().m_fLastDelta, 0.f) << "effectors see a zero time";
	rig.Effect().Pause(false);
	rig.Frame();
	EXPECT_NE(TankBytes(rig.Tank()), before);
}

TEST_F(ParticleEffect, ASeedRepeatsEveryStart)
{
	struct oSCase
	{
		uint32_t m_uSeed;
		bool m_bSame;
		char const* m_szWhy;
	};
	for (oSCase const& c : {oSCase{7, true, "seeded: the same particles"}, oSCase{0, false, "shared generators: others"}})
	{
		SCOPED_TRACE(c.m_szWhy);
		oSEffectRig rig;
		rig.m_oSettings.m_uRandomSeed = c.m_uSeed;
		rig.m_oEmitter.m_uBurstCount = 5;
		rig.Bind();
		std::string runs[2];
		for (std::string& run : runs)
		{
			// The burst is born inside StartEmit, so the five particles can be read without
			// running a frame.
			rig.Effect().StartEmit(oSTime());
			ASSERT_EQ(rig.Count(), 5u);
			run = TankBytes(rig.Tank());
			// The tank is emptied so that the second run also starts at slot 0 and holds five
			// particles.
			rig.Effect().StopAutoEmit(true);
		}
		// Ids move on from start to start; the drawn fields are what a seed repeats.
		auto drawn = [](std::string s) {
			// Starts at the id of the first record and moves on by one record size, clearing the
			// id in each. The string is a copy, so the stored run stays intact.
			for (size_t at = offsetof(oCParticleTankSprite, m_uId); at < s.size(); at += sizeof(oCParticleTankSprite))
				std::memset(&s[at], 0, sizeof(uint32_t));
			return s;
		};
		EXPECT_EQ(drawn(runs[0]) == drawn(runs[1]), c.m_bSame);
	}
}

// Two effects of one seed with every drawing look effector give equal
// records frame after frame, save the fixed sprite-sheet picks, which come
// from the C library's generator.
TEST_F(ParticleEffect, SeededLookEffectorsRepeat)
{
	std::string frames[2];
	for (std::string& run : frames)
	{
		oSEffectRig rig;
		rig.m_oSettings.m_uRandomSeed = 21;
		rig.m_oSettings.m_oModifiers.AddSetting(oTestNewRecord<oC3dParticleEffectorColorRampSettings>());
		oC3dParticleEffectorAlphaRampSettings& alpha = oTestNewRecord<oC3dParticleEffectorAlphaRampSettings>();
		alpha.m_bUseRampFactor = true;
		alpha.m_oRampFactorRatio = oCUInt2(1, 2);
		rig.m_oSettings.m_oModifiers.AddSetting(alpha);
		rig.m_oSettings.m_oModifiers.AddSetting(oTestNewRecord<oC3dParticleEffectorSizeRampSettings>());
		oC3dParticleEffectorRandomOrientSettings& random = oTestNewRecord<oC3dParticleEffectorRandomOrientSettings>();
		random.m_v3AngleMax = oCVec3(3.f, 3.f, 3.f);
		rig.m_oSettings.m_oModifiers.AddSetting(random);
		rig.m_oSettings.m_oModifiers.AddSetting(oTestNewRecord<oC3dParticleEffectorSelfRotateSettings>());
		oC3dParticleEffectorSubImageIndexSettings& cells = oTestNewRecord<oC3dParticleEffectorSubImageIndexSettings>();
		cells.m_bFixedPicIndex = true;
		cells.m_oFixedPicRatio = oCUInt2(1, 3);
		rig.m_oSettings.m_oModifiers.AddSetting(cells);
		oC3dParticleEffectorUvRampSettings& uv = oTestNewRecord<oC3dParticleEffectorUvRampSettings>();
		uv.m_bRandomOffset = true;
		uv.m_oRandomOffset = oCFloatInterval(0.f, 0.5f);
		rig.m_oSettings.m_oModifiers.AddSetting(uv);
		rig.Bind();
		rig.Effect().SetAllowAutoEmit(true);
		rig.Effect().StartEmit(oSTime());
		// The pointer difference is 0 or 1, so the C library is seeded with 1 and then 2. If
		// anything besides the fixed picks drew from that generator, the two runs would differ.
		std::srand(unsigned(&run - frames) + 1); // the fixed picks differ from run to run
		for (int i = 0; i < 30; ++i)
		{
			rig.Frame();
			std::string bytes = TankBytes(rig.Tank());
			for (size_t at = 0; at < bytes.size(); at += sizeof(oCParticleTankSprite))
			{
				float cell;
				std::memcpy(&cell, &bytes[at + offsetof(oCParticleTankSprite, m_fSubImage)], sizeof(float));
				// A set sign bit marks the values to blank before comparing. Testing the bit also
				// catches -0, which a comparison with zero would miss. Cells without it stay in
				// and must match between the runs.
				if (std::signbit(cell))
					std::memset(&bytes[at + offsetof(oCParticleTankSprite, m_fSubImage)], 0, sizeof(float));
			}
			run += bytes;
		}
		// Guards against a comparison of two empty or nearly empty recordings, which would pass
		// without showing anything.
		ASSERT_GT(rig.Count(), 10u);
	}
	EXPECT_EQ(frames[0], frames[1]);
}

TEST_F(ParticleEffect, WorldParticlesStayBehindLocalOnesFollow)
{
	for (auto space : {oS3dParticleEffectSimulationSpace::World, oS3dParticleEffectSimulationSpace::Local})
	{
		bool const world = space == oS3dParticleEffectSimulationSpace::World;
		SCOPED_TRACE(world ? "World" : "Local");
		oSEffectRig rig;
		rig.m_oSettings.m_eSimulationSpace = space;
		rig.m_oEmitter.m_fRandomRadius = 0.f;
		// Without speed or random radius the particle stays at its birth point in the holder's
		// space, so a change in where it is seen can come only from the node.
		rig.m_oEmitter.m_v3SpeedMean = rig.m_oEmitter.m_v3SpeedBias = oCVec3(0.f, 0.f, 0.f);
		rig.m_oEmitter.m_uBurstCount = 1;
		rig.m_oEmitter.m_oLife = oCFloatInterval(10.f, 10.f);
		rig.m_pNode->SetTranslation(oCVec3(4.f, 0.f, 0.f));
		rig.Bind();
		// The space decides which node holds the particles: the graph's root for World, the
		// effect's own node for Local. Moving the rig's node therefore carries the Local particle
		// along and leaves the other behind.
		EXPECT_EQ(rig.Effect().GetHolder().GetNode(), world ? static_cast<oI3dGraphNode*>(&rig.m_oGraph.GrabRootNode()) : rig.m_pNode);
		rig.Effect().StartEmit(oSTime());
		rig.Frame();
		rig.m_pNode->SetTranslation(oCVec3(9.f, 0.f, 0.f));
		rig.Frame();
		ASSERT_EQ(rig.Count(), 1u);
		oI3dGraphNode& holderNode = *rig.Effect().GetHolder().GetNode();
		// The node has just been moved, so its world transform is brought up to date before it is
		// read.
		holderNode.ForceUpdateWorldTransformRec();
		// The stored position is in the holder node's space. The World particle was born at x = 4
		// and stays there; the Local one is seen at x = 9 after the move.
		oCVec3 const seen = holderNode.GetWorldTransform().TransformPoint(rig.Tank().GetParticle(0).m_v3Pos);
		EXPECT_EQ(seen, oCVec3(world ? 4.f : 9.f, 0.f, 0.f)) << "where it is seen after the node moved";
	}
}

TEST_F(ParticleEffect, ASettingsChangeRestartsAPlayingEffectEmpty)
{
	oSEffectRig rig;
	rig.Bind();
	rig.Effect().SetAllowAutoEmit(true);
	for (int i = 0; i < 5; ++i)
		rig.Frame();
	ASSERT_GT(rig.Count(), 0u);
	oC3dParticleEffectSetting other;
	other.m_oEmitters.AddSetting(oTestNewRecord<oC3dParticleEmitterSettings>());
	rig.Effect().SetSettings(&other);
	EXPECT_EQ(rig.Count(), 0u);
	EXPECT_TRUE(rig.Effect().IsUpdateRegistered());
	EXPECT_EQ(rig.Effect().m_oEmitterPool.GetLength(), 1u);
	EXPECT_EQ(rig.Effect().m_oRendererPool.GetLength(), 0u) << "the pools follow the new settings";
	EXPECT_EQ(rig.Effect().GetHolder().GetNode(), rig.m_pNode) << "attached again";
	// The replacement settings are a local variable that dies before the rig. Binding the rig's
	// own settings again keeps the effect from holding a pointer to a destroyed object.
	rig.Effect().SetSettings(&rig.m_oSettings);
}

TEST_F(ParticleEffect, PreWarmRunsTheAverageLifeAtTwiceTheAge)
{
	oSEffectRig rig;
	rig.m_oSettings.m_bPreWarm = true;
	rig.m_oEmitter.m_oLife = oCFloatInterval(1.f, 3.f);
	rig.m_oEmitter.m_fRate = 15.f;
	rig.Bind();
	rig.Effect().SetAllowAutoEmit(true);
	// The average life is (1 + 3) / 2 = 2 s, and 2 s in steps of 1/15 s make 30 updates.
	EXPECT_EQ(rig.Effector().m_uUpdates, 30u) << "2 s of 1/15 s steps";
	EXPECT_FLOAT_EQ(rig.Effector().m_fLastDelta, oC3dParticleEffect::c_fPreWarmStep);
	ASSERT_GT(rig.Count(), 0u);
	for (unsigned i = 0; i < rig.Count(); ++i)
	{
		oCParticleTankSprite const& p = rig.Tank().GetParticle(i);
		// Age measured in pre-warm steps. Particles age by two steps per update while the
		// effectors are given one, so all ages must be even numbers of steps, here within float
		// rounding.
		float const steps = (p.m_fTotalLife - p.m_fLife) / oC3dParticleEffect::c_fPreWarmStep;
		EXPECT_GE(steps, 1.999f) << "even the newest aged by two steps";
		EXPECT_NEAR(steps / 2.f, std::round(steps / 2.f), 1e-3f) << "aged by two steps for each step emitted";
	}
	EXPECT_EQ(rig.Renderer().m_uToSceneGraph, 31u) << "each step, then once at its end";
}

TEST_F(ParticleEffect, DestructionUnregistersAndDetaches)
{
	oSEffectRig rig;
	rig.Bind();
	rig.Effect().SetAllowAutoEmit(true);
	rig.Frame();
	ASSERT_EQ(rig.Steps(), 1u);
	rig.m_pEffect.reset();
	EXPECT_EQ(rig.Steps(), 0u);
	EXPECT_TRUE(rig.m_pNode->GetObjects().IsEmpty()) << "the holder left the node";
	// One more run after the destruction: the scheduler must hold nothing that still leads to the
	// deleted effect.
	rig.Frame();
}

TEST_F(ParticleEffect, EffectorsInitialiseEveryParticleOfAGrowingPass)
{
	oSEffectRig rig;
	rig.m_oEmitter.m_uBurstCount = 300; // the tank grows several times in the pass
	rig.Bind();
	rig.Effect().StartEmit(oSTime());
	ASSERT_EQ(rig.Count(), 300u);
	std::vector<uint32_t> ids;
	for (unsigned i = 0; i < 300; ++i)
		ids.push_back(rig.Tank().GetParticle(i).m_uId);
	// Comparing whole lists checks that no particle was skipped or initialised twice and that the
	// order is that of the slots. An effector left with a record address from before the tank grew
	// would go wrong here.
	EXPECT_EQ(rig.Effector().m_auInitialised, ids);
}

// Seeded effects give the same particles whether they update one after the
// other on the main thread or in parallel on the job workers, beside
// unseeded ones drawing from the workers' own generators.
TEST_F(ParticleEffect, SerialAndParallelStepsGiveTheSameParticles)
{
	// Without running workers the parallel graph would not be tested as such. A machine whose
	// default worker count is 0 is let through.
	ASSERT_TRUE(g_oMainTaskScheduler.IsRunning() || oCTaskScheduler::GetDefaultWorkersCount() == 0);
	constexpr unsigned c_uSeeded = 6, c_uUnseeded = 6;
	oCSceneGraph serialGraph, parallelGraph;
	std::vector<std::unique_ptr<oSEffectRig>> serial, parallel;
	for (bool threaded : {false, true})
		for (unsigned e = 0; e < c_uSeeded + (threaded ? c_uUnseeded : 0); ++e)
		{
			auto rig = std::make_unique<oSEffectRig>(threaded ? &parallelGraph : &serialGraph);
			// Effects with the same index get the same seed in both graphs, 100 to 105, which
			// makes them pairs to compare. Seed 0 leaves the extra effects of the parallel graph
			// unseeded.
			rig->m_oSettings.m_uRandomSeed = e < c_uSeeded ? 100 + e : 0;
			rig->m_oEmitter.m_uBurstCount = 10;
			rig->m_oEmitter.m_fRate = 120.f;
			rig->m_oSettings.m_eSimulationSpace = oS3dParticleEffectSimulationSpace::World;
			rig->Bind();
			// The renderer exists only after Bind, and its flag helps decide whether the effect
			// may update in parallel. It is therefore set between binding and the calls that
			// register the update.
			rig->Renderer().m_bParallel = threaded;
			rig->Effect().SetAllowAutoEmit(true);
			rig->Effect().StartEmit(oSTime());
			EXPECT_EQ(rig->Effect().IsUpdateMultiThreaded(), threaded);
			(threaded ? parallel : serial).push_back(std::move(rig));
		}
	EXPECT_EQ(serialGraph.GrabScheduler()->GetStepsCount(), 1u) << "one step for all";
	EXPECT_EQ(parallelGraph.GrabScheduler()->GetStepsCount(), 1u);
	oSTime time;
	for (int frame = 0; frame < 40; ++frame)
	{
		// Both graphs are given the same time object and are run once per frame. The rigs' own
		// Frame is not used, as it would run the shared graph once for each rig.
		time.Increment(c_fFrame);
		serialGraph.GrabScheduler()->Run(time);
		parallelGraph.GrabScheduler()->Run(time);
	}
	for (unsigned e = 0; e < c_uSeeded; ++e)
	{
		// After 40 frames the burst, which lives 30 frames, is gone, and 120 a second living 0.5 s
		// leave about 60 particles.
		EXPECT_GT(serial[e]->Count(), 40u);
		// Ids are not blanked here as they are in the seed test, so the numbering must match too
		// and cannot depend on how the workers interleave.
		EXPECT_EQ(TankBytes(serial[e]->Tank()), TankBytes(parallel[e]->Tank())) << "effect " << e;
	}
	for (unsigned e = c_uSeeded; e < parallel.size(); ++e)
		EXPECT_GT(parallel[e]->Count(), 40u) << "unseeded effect " << e;
	// The rigs take their nodes out of the shared graphs, so they are destroyed while both graphs
	// are still alive.
	serial.clear();
	parallel.clear();
}

namespace
{
	// A particle effect's settings as a stored minor version writes them,
	// typed field after field: empty groups, then the flags that version has.
	std::string EffectText(unsigned v)
	{
		std::ostringstream o;
		o << "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=7\n"
		  << "*Class0=oISerializable[1941868](1.0)\n"
		  << "*Class1=oCParticleModifiersSettings[79443520](1.0)<[79610629]\n"
		  << "*Class2=oCParticleEmittersSettings[79479851](1.0)<[79610629]\n"
		  << "*Class3=oIRsSettings[79609644](1.0)<[1941868]\n"
		  << "*Class4=oIRsSettingsGroup[79610629](1.0)<[1941868]\n"
		  << "*Class5=oCParticleRenderersSettings[79644586](1.0)<[79610629]\n"
		  << "*Class6=oC3dParticleEffectSetting[81621757](1." << v << ")<[79609644]\n"
		  << "*Objects=0\nObject=C6\n{\n";
		if (v == 0)
			o << "b|(null)=1\n";    // read and dropped
		for (int group : {1, 2, 5}) // effectors, emitters, renderers
			o << "(null)=C" << group << "\n{\nu|Vector.Length=0\n}\n";
		if (v >= 2)
			o << "b|(null)=1\n"; // pre-warm
		if (v >= 3)
			o << "u|(null)=42\n"; // seed
		// The simulation space changes its type: minor 4 stores a bool, minor 5 and later an
		// integer. Both are written here with the value that means World.
		if (v == 4)
			o << "b|(null)=0\n"; // false: World
		if (v >= 5)
			o << "i|(null)=0\n"; // World
		if (v >= 6)
			o << "b|(null)=0\n"; // no merging
		o << "}\n";
		return o.str();
	}
} // namespace

TEST_F(ParticleEffect, SettingsOfEveryStoredMinorVersion)
{
	for (unsigned v = 0; v <= 6; ++v)
	{
		SCOPED_TRACE(testing::Message() << "stored minor " << v);
		oC3dParticleEffectSetting s;
		ASSERT_TRUE(oTestLoadObject(s, EffectText(v), false));
		// The stored values differ from what the test expects where a field is absent: true
		// against false, 42 against 0, World against Local. A field that was skipped by mistake
		// would therefore show.
		EXPECT_EQ(s.m_bPreWarm, v >= 2);
		EXPECT_EQ(s.m_uRandomSeed, v >= 3 ? 42u : 0u);
		EXPECT_EQ(s.m_eSimulationSpace, v >= 4 ? oS3dParticleEffectSimulationSpace::World : oS3dParticleEffectSimulationSpace::Local)
			<< "none before 4: Local";
		EXPECT_EQ(s.m_bAllowMerge, v < 6) << "older files merge";
		oC3dParticleEffectSetting back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(s, true), true));
		EXPECT_EQ(back.m_uRandomSeed, s.m_uRandomSeed);
		EXPECT_EQ(back.m_eSimulationSpace, s.m_eSimulationSpace);
		EXPECT_EQ(back.m_bAllowMerge, s.m_bAllowMerge);
	}
	std::string bad = EffectText(6);
	// The replaced text is 10 characters long, and the only integer field of this type in the file
	// is the space, so nothing else is affected.
	bad.replace(bad.find("i|(null)=0"), 10, "i|(null)=7");
	oC3dParticleEffectSetting s;
	testing::internal::CaptureStderr();
	EXPECT_FALSE(oTestLoadObject(s, bad, false)) << "a space that is neither World nor Local";
	testing::internal::GetCapturedStderr();
	std::string cut = EffectText(6);
	// The last bool is the merge flag. Erasing from there to the end removes the closing brace
	// too, so the object ends in the middle of its fields.
	cut.erase(cut.rfind("b|(null)=0"));
	testing::internal::CaptureStderr();
	EXPECT_FALSE(oTestLoadObject(s, cut, false)) << "a file cut short";
	testing::internal::GetCapturedStderr();
}
