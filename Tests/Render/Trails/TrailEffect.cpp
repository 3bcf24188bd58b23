// The trail effect: its start (none without a material), the speed
// hysteresis, pausing, settings changes, the two simulation spaces, seeds,
// its step before the trail objects' in one frame, and its settings at
// every minor version.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Particles/ParticleTestSupport.h"
#include "Render/Scene/oSceneGraph.h"
#include "Render/Trails/oTrailEffect.h"
#include "ShaderTestSupport.h"
#include "Support/TestSerialization.h"

// An effector that draws one value from its generator at each Init and
// counts its updates.
class oCTestDrawingTrailEffector : public oI3dTrailEffector
{
	oREFLECTED_VIRTUAL_CLASS(oCTestDrawingTrailEffector, oI3dTrailEffector, 0x7C310811)
public:
	void Init(oCTrailEmitPoint& point) override
	{
		// One draw for each Init() makes the length of this list the number of starts, and its
		// values show which seed was in force.
		m_auDraws.push_back(GetRandom()->GetValue());
		// Green marks the head, so a test can see that Init() received the emitter's own emit
		// point.
		point.m_oPoint.m_oColor = oCColor(0.f, 1.f, 0.f, 1.f);
	}
	void UpdateTank(oCTrailTank&, oCTrailEffectorCtx const& context) override
	{
		++m_uUpdates;
		m_fLastDelta = context.m_pTime->m_fDelta;
	}
	std::vector<uint32_t> m_auDraws;
	unsigned m_uUpdates = 0;
	// Negative until the first update, so that it cannot be mistaken for the zero step of a paused
	// effect.
	float m_fLastDelta = -1.f;
};
void oCTestDrawingTrailEffector::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestDrawingTrailEffector)

class oCTestDrawingTrailEffectorSettings : public oI3dTrailEffectorSetting
{
	oREFLECTED_VIRTUAL_CLASS(oCTestDrawingTrailEffectorSettings, oI3dTrailEffectorSetting, 0x7C310812)
public:
	// This links the settings to the drawing effector, and the cast in the rig's Effector()
	// depends on it.
	oIMetaClass const* GetRuntimeClass() const override { return oCTRegisterClass<oCTestDrawingTrailEffector>::MetaClass(); }
};
void oCTestDrawingTrailEffectorSettings::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestDrawingTrailEffectorSettings)

namespace
{
	constexpr float c_fEffectFrame = 1.f / 60.f;

	// A trail effect of one stick emitter and one drawing effector on a
	// node of a scene graph of its own; the node moves along X.
	struct oSTrailEffectRig
	{
		oCSceneGraph m_oGraph;
		oCBasic3dGraphNode* m_pNode = nullptr;
		oC3dTrailEffectSetting m_oSettings;
		oC3dTrailEmitterStickSettings& m_oStick = oTestNewRecord<oC3dTrailEmitterStickSettings>();
		// Held by pointer so that the destructor can end the effect before it deletes the node.
		std::unique_ptr<oC3dTrailEffect> m_pEffect = std::make_unique<oC3dTrailEffect>();
		oSTime m_oTime;
		float m_fX = 0.f;

		explicit oSTrailEffectRig(oCMaterial* material, oS3dTrailEffectSimulationSpace::EType space = oS3dTrailEffectSimulationSpace::World)
		{
			m_oGraph.SetEditorMode();
			m_pNode = oNew<oCBasic3dGraphNode>();
			m_oGraph.AttachToRootNode(*m_pNode);
			// Half a second is 30 frames at the default step; the fading tests below count on it.
			m_oStick.m_fLife = 0.5f;
			// At 6 units a second the node covers 0.1 in a frame, one whole segment.
			m_oStick.m_fSegmentLength = 0.1f;
			m_oSettings.m_oEmitters.AddSetting(m_oStick);
			m_oSettings.m_oModifiers.AddSetting(oTestNewRecord<oCTestDrawingTrailEffectorSettings>());
			m_oSettings.m_pMaterial = material;
			m_oSettings.m_eSimulationSpace = space;
			// The runtimes are made from the settings here, so the emitter, the effector and the
			// material must already be in place. Emitter() and Effector() read index 0 of the
			// lists built by this call.
			m_oSettings.SynchronizeRuntime(Effect());
			Effect().Attach(*m_pNode);
		}
		~oSTrailEffectRig()
		{
			// The effect is attached to the node and has to go first. The graph is a member, so it
			// outlives both.
			m_pEffect.reset();
			oDelete(m_pNode);
		}
		oC3dTrailEffect& Effect() { return *m_pEffect; }
		oI3dTrailEmitter& Emitter() { return *Effect().m_oEmitters.GetRuntime(0); }
		oCTestDrawingTrailEffector& Effector() { return *static_cast<oCTestDrawingTrailEffector*>(Effect().m_oEffectors.GetRuntime(0)); }
		oCTrailTank const& Tank() { return Effect().GetGraphicObject().GetTank(); }
		// The node moves by speed × dt along X, then one scheduler run.
		void Frame(float speed, float dt = c_fEffectFrame)
		{
			m_fX += speed * dt;
			// The node moves before the scheduler runs, so the emitter sees this frame's move over
			// this frame's time and measures the given speed.
			m_pNode->SetTranslation(oCVec3(m_fX, 0.f, 0.f));
			m_oTime.Increment(dt);
			m_oGraph.GrabScheduler()->Run(m_oTime);
		}
		// Both are asked for because emission needs the flag and an emit point together.
		bool Emitting() { return Emitter().m_bEmitting && Emitter().m_pEmitPoint; }
	};
} // namespace

class TrailEffect : public oCParticleTest
{
protected:
	void TearDown() override
	{
		g_oMeshBufferLibrary.Clear();
		oCParticleTest::TearDown();
	}
};

TEST_F(TrailEffect, WithoutAMaterialNothingStarts)
{
	oSTrailEffectRig rig(nullptr);
	rig.Effect().StartEmit(oSTime());
	EXPECT_EQ(rig.Emitter().m_pEmitPoint, nullptr);
	EXPECT_FALSE(rig.Effect().IsUpdateRegistered());
	EXPECT_EQ(rig.m_oGraph.GrabScheduler()->GetStepsCount(), 1u) << "only the trail object's step";
}

TEST_F(TrailEffect, TheSpeedIntervalStartsAndStopsEmittersWithHysteresis)
{
	oCTResourcePtr<oCMaterial> material = NewMaterial(oCMaterial::AlphaMode::Blend);
	oSTrailEffectRig rig(material.Get());
	rig.Effect().StartEmit(oSTime());
	EXPECT_TRUE(rig.Effect().IsUpdateRegistered());
	EXPECT_EQ(rig.Effect().GetGraphicObject().GetMaterial(), material.Get());
	// StartEmit() does not wait for a speed: the node has not moved yet, and the head is already
	// there.
	EXPECT_EQ(rig.Effector().m_auDraws.size(), 1u) << "the started emitter's head went to the effectors";
	EXPECT_EQ(rig.Emitter().m_pEmitPoint->m_oPoint.m_oColor, oCColor(0.f, 1.f, 0.f, 1.f));
	// The default interval is 1 to 5. An emitter starts above 5, stops below 1 and otherwise keeps
	// its state, so the order of the rows matters: a speed of 3 gives both answers, depending on
	// the row before it. The ends themselves change nothing.
	struct
	{
		float m_fSpeed;
		bool m_bEmitting;
		char const* m_szWhy;
	} const steps[] = {
		{3.f, true, "between the ends: emitting stays emitting"},
		{0.5f, false, "below the minimum: stops"},
		{3.f, false, "between the ends: stopped stays stopped"},
		{6.f, true, "above the maximum: starts again"},
		{5.f, true, "at the maximum: no change"},
		{1.f, true, "at the minimum: no change"},
	};
	for (auto const& s : steps)
	{
		SCOPED_TRACE(s.m_szWhy);
		rig.Frame(s.m_fSpeed);
		// The speed comes from the difference of two rounded positions, hence the wide tolerance.
		EXPECT_NEAR(rig.Emitter().m_fSpeed, s.m_fSpeed, 1e-3f);
		EXPECT_EQ(rig.Emitting(), s.m_bEmitting);
	}
	// One draw belongs to StartEmit() and one to the restart at speed 6.
	EXPECT_EQ(rig.Effector().m_auDraws.size(), 2u) << "one Init per start";
	EXPECT_GT(rig.Effector().m_uUpdates, 0u);
	// The restart comes two frames after the stop, when the first trail still has points, so the
	// emitter is given a second one. An emptied trail would have been taken again.
	EXPECT_EQ(rig.Tank().GetTrailCount(), 2u) << "the stopped emitter's trail still fades";
}

TEST_F(TrailEffect, APausedEffectStopsItsEmittersWhileItsTrailsFade)
{
	oCTResourcePtr<oCMaterial> material = NewMaterial(oCMaterial::AlphaMode::Blend);
	oSTrailEffectRig rig(material.Get());
	rig.Effect().StartEmit(oSTime());
	for (int i = 0; i < 10; ++i)
		rig.Frame(9.f);
	ASSERT_TRUE(rig.Emitting());
	oCTrail const* trail = rig.Tank().GetTrail(0);
	EXPECT_GT(trail->GetPointCount(), 5u);
	rig.Effect().Pause(true);
	rig.Frame(9.f);
	// The node still moves in this frame, but a zero step makes the speed 0, which is below the
	// minimum of 1.
	EXPECT_FALSE(rig.Emitting()) << "a zero time reads a zero speed";
	// The effector is still updated during a pause, with a step of zero.
	EXPECT_EQ(rig.Effector().m_fLastDelta, 0.f);
	EXPECT_TRUE(trail->IsRecycled());
	unsigned frames = 0;
	// The limit of 120 frames ends the loop if the trail fails to empty, so the test fails instead
	// of hanging.
	while (trail->GetPointCount() != 0 && frames < 120)
		rig.Frame(9.f), ++frames;
	EXPECT_EQ(trail->GetPointCount(), 0u);
	// Half a second is 30 frames of 1/60 s; one more allows for rounding in the sum of the steps.
	EXPECT_LE(frames, 31u) << "the trail ages in real time: gone within its life of 0.5 s";
	rig.Effect().Pause(false);
	rig.Frame(9.f);
	EXPECT_TRUE(rig.Emitting()) << "moving fast enough again";
	// The tank keeps a trail whose points have run out and hands it to the next start, so the
	// pointer taken before the pause still holds.
	EXPECT_EQ(rig.Emitter().m_pEmitPoint->m_pTrail, trail) << "on the emptied trail";
}

TEST_F(TrailEffect, ASettingsChangeClearsTheTrailsRebuildsThePoolsAndStaysRegistered)
{
	oCTResourcePtr<oCMaterial> material = NewMaterial(oCMaterial::AlphaMode::Blend);
	oSTrailEffectRig rig(material.Get());
	rig.Effect().StartEmit(oSTime());
	for (int i = 0; i < 5; ++i)
		rig.Frame(6.f);
	ASSERT_GT(rig.Tank().GetTrailCount(), 0u);
	oC3dTrailEmitterPointSettings& point = oTestNewRecord<oC3dTrailEmitterPointSettings>();
	rig.m_oSettings.m_oEmitters.AddSetting(point);
	// The effect is told of the change explicitly, because adding a record to the list does not
	// build a runtime for it by itself.
	rig.Effect().OnSettingsChanged();
	EXPECT_EQ(rig.Tank().GetTrailCount(), 0u) << "every trail gone at once";
	EXPECT_EQ(rig.Effect().m_oEmitters.GetLength(), 2u);
	EXPECT_EQ(rig.Effect().m_oEmitters.GetRuntime(1)->GetSettings(), &point);
	EXPECT_TRUE(rig.Effect().IsUpdateRegistered());
	EXPECT_EQ(rig.Effect().GetGraphicObject().GetNode(), &rig.m_oGraph.GrabRootNode()) << "attached again";
	// A speed of 6 is above the maximum of 5, so one frame is enough to start both the rebuilt
	// emitter and the new one.
	rig.Frame(6.f);
	EXPECT_TRUE(rig.Emitting()) << "restarted by its speed";
	EXPECT_TRUE(rig.Effect().m_oEmitters.GetRuntime(1)->m_pEmitPoint != nullptr);
}

TEST_F(TrailEffect, StoppingFadesOrClearsAndUnregisters)
{
	oCTResourcePtr<oCMaterial> material = NewMaterial(oCMaterial::AlphaMode::Blend);
	for (bool immediate : {false, true})
	{
		SCOPED_TRACE(immediate ? "immediate" : "fading");
		oSTrailEffectRig rig(material.Get());
		rig.Effect().StartEmit(oSTime());
		for (int i = 0; i < 5; ++i)
			rig.Frame(6.f);
		rig.Effect().Stop(immediate);
		EXPECT_FALSE(rig.Effect().IsUpdateRegistered());
		EXPECT_EQ(rig.Emitter().m_pEmitPoint, nullptr);
		EXPECT_FALSE(rig.Emitter().m_bEmitting);
		// A fading stop leaves the trail in the tank to age, while an immediate one empties the
		// tank at once.
		EXPECT_EQ(rig.Tank().GetTrailCount(), immediate ? 0u : 1u);
		if (!immediate)
		{
			// Forty frames outlast the life of 30. The effect's own step is no longer registered,
			// so it is the trail object's step that ages the points.
			for (int i = 0; i < 40; ++i)
				rig.Frame(6.f);
			EXPECT_EQ(rig.Tank().GetTrail(0)->GetPointCount(), 0u) << "faded out in the object's step";
			EXPECT_FALSE(rig.Effect().GetGraphicObject().IsRenderable());
		}
	}
}

TEST_F(TrailEffect, WorldTrailsStayWhereDrawnAndLocalOnesFollowTheNode)
{
	oCTResourcePtr<oCMaterial> material = NewMaterial(oCMaterial::AlphaMode::Blend);
	{
		SCOPED_TRACE("World");
		oSTrailEffectRig rig(material.Get());
		EXPECT_EQ(rig.Effect().GetGraphicObject().GetNode(), &rig.m_oGraph.GrabRootNode());
		rig.Effect().StartEmit(oSTime());
		for (int i = 0; i < 10; ++i)
			rig.Frame(6.f);
		oCTrail const& trail = *rig.Tank().GetTrail(0);
		// A copy and not a reference, as it has to keep the old value through the next frame.
		// Eleven frames are well within the life of 30, so the first point is still there to
		// compare.
		oCVec3 const first = trail.GetPoints()[0].m_v3Pos;
		EXPECT_NEAR(trail.GetPoints().GetLast().m_v3Pos.m_fX, rig.m_fX, 1e-5f) << "points in world space";
		rig.Frame(6.f);
		EXPECT_EQ(trail.GetPoints()[0].m_v3Pos, first);
	}
	{
		SCOPED_TRACE("Local");
		oSTrailEffectRig rig(material.Get(), oS3dTrailEffectSimulationSpace::Local);
		EXPECT_EQ(rig.Effect().GetGraphicObject().GetNode(), rig.m_pNode);
		rig.Effect().StartEmit(oSTime());
		// The node stays at the origin for this frame, and a speed of 0 already lets the emitter
		// go.
		rig.Frame(0.f);
		rig.Effect().Stop(false); // a zero speed would stop it anyway
		oCTrail const& trail = *rig.Tank().GetTrail(0);
		for (oCTrailPoint const& p : trail.GetPoints())
			EXPECT_EQ(p.m_v3Pos, oCVec3(0.f, 0.f, 0.f)) << "points in the node's space";
		// 60 units a second for 1/60 s. The points stay at the node's origin, so the whole move
		// has to show in the world matrix of the draw.
		rig.Frame(60.f); // one unit along X
		// Brings the node's world transform up to date before the object is drawn from it.
		rig.m_pNode->ForceUpdateWorldTransformRec();
		oCParticleDrawLog log;
		ASSERT_TRUE(rig.Effect().GrabGraphicObject().InsertToPipeline(log));
		EXPECT_EQ(log.m_aPrimitives[0].m_m4World.GetTranslation(), oCVec3(1.f, 0.f, 0.f)) << "drawn where the node is";
	}
}

TEST_F(TrailEffect, ASeedRepeatsItsChoices)
{
	oCTResourcePtr<oCMaterial> material = NewMaterial(oCMaterial::AlphaMode::Blend);
	std::vector<uint32_t> draws[2];
	for (std::vector<uint32_t>& d : draws)
	{
		oSTrailEffectRig rig(material.Get());
		// The seed is set after the runtimes were built, and the start below still picks it up.
		rig.m_oSettings.m_uRandomSeed = 7;
		rig.Effect().StartEmit(oSTime());
		EXPECT_EQ(rig.Emitter().GetRandom(), &rig.Effect().m_oRandom);
		EXPECT_EQ(rig.Effector().GetRandom(), &rig.Effect().m_oRandom);
		// An immediate stop followed by a start calls Init() a second time, which gives the second
		// draw to compare with the first.
		rig.Effect().Stop(true);
		rig.Effect().StartEmit(oSTime());
		d = rig.Effector().m_auDraws;
	}
	ASSERT_EQ(draws[0].size(), 2u);
	EXPECT_EQ(draws[0][0], draws[0][1]) << "every start seeds again";
	EXPECT_EQ(draws[0], draws[1]);
	// The generator does not begin at 7 itself but at 7 * 214013 + 2531011 = 4029102.
	oCRandom expected(7u * 214013u + 2531011u);
	EXPECT_EQ(draws[0][0], expected.GetValue());
	oSTrailEffectRig unseeded(material.Get());
	// With the seed left at its default, emitters and effectors each use their own shared
	// generator, and a start need not repeat.
	unseeded.Effect().StartEmit(oSTime());
	EXPECT_EQ(unseeded.Emitter().GetRandom(), &g_oI3dTrailEmitterRandomGen);
	EXPECT_EQ(unseeded.Effector().GetRandom(), &g_oI3dTrailEffectorRandomGen);
}

TEST_F(TrailEffect, ItsStepRunsBeforeTheTrailObjectsInOneFrame)
{
	oCTResourcePtr<oCMaterial> material = NewMaterial(oCMaterial::AlphaMode::Blend);
	oSTrailEffectRig rig(material.Get());
	rig.Effect().StartEmit(oSTime());
	oCScheduler& scheduler = *rig.m_oGraph.GrabScheduler();
	// Both steps must be registered, or the order checked below would mean nothing.
	ASSERT_NE(scheduler.FindSingleStepByPriorityAndId(-12090, 290596793), nullptr);
	ASSERT_NE(scheduler.FindSingleStepByPriorityAndId(-12100, 4803), nullptr);
	rig.Frame(6.f);
	oCTrail const& trail = *rig.Tank().GetTrail(0);
	ASSERT_EQ(trail.GetPointCount(), 2u);
	// Had the trail object run first, it would have fed the head from before the move, still at 0.
	EXPECT_FLOAT_EQ(trail.GetPoints()[1].m_v3Pos.m_fX, rig.m_fX) << "the head moved by the effect was fed in the same frame";
	// Two vertices for each of the two points.
	EXPECT_EQ(rig.Effect().GetGraphicObject().GetMeshBuffer()->GetVertexCount(), 4u) << "and meshed";
	// Detaching takes away the object's step along with the effect's, so the scheduler is left
	// empty.
	rig.Effect().Detach();
	EXPECT_FALSE(rig.Effect().IsUpdateRegistered());
	EXPECT_EQ(scheduler.GetStepsCount(), 0u);
	EXPECT_EQ(rig.Emitter().m_pEmitPoint, nullptr) << "the emitter forgets the emit point that went with the object";
}

TEST_F(TrailEffect, SettingsOfEveryMinorLoad)
{
	{
		SCOPED_TRACE("1.0: the interval stays (1, 5)");
		oC3dTrailEffectSetting settings;
		ASSERT_TRUE(oTestLoadObject(settings, ShaderTestReadData("TrailEffect.minor0.ot"), false));
		EXPECT_EQ(settings.m_oSpeedInterval.m_fMin, 1.f);
		EXPECT_EQ(settings.m_oSpeedInterval.m_fMax, 5.f);
		EXPECT_EQ(settings.m_eSimulationSpace, oS3dTrailEffectSimulationSpace::Local);
		EXPECT_EQ(settings.m_uRandomSeed, 9u);
		EXPECT_EQ(settings.m_pMaterial.Get(), nullptr) << "an empty reference loads no material";
		ASSERT_EQ(settings.m_oEmitters.GetSettings().GetLength(), 1u);
		EXPECT_EQ(settings.m_oEmitters.GetSetting(0)->m_fLife, 0.75f);
		EXPECT_EQ(settings.m_oModifiers.GetSettings().GetLength(), 0u);
	}
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "1.1 binary" : "1.1 text");
		oC3dTrailEffectSetting a;
		a.m_oSpeedInterval = oCFloatInterval(0.5f, 2.f);
		a.m_oEmitters.AddSetting(oTestNewRecord<oC3dTrailEmitterPointSettings>());
		// The test effector's settings show that a record is stored by its own class, not by a
		// fixed list of effectors.
		a.m_oModifiers.AddSetting(oTestNewRecord<oCTestDrawingTrailEffectorSettings>());
		oC3dTrailEffectSetting b;
		ASSERT_TRUE(oTestLoadObject(b, oTestSaveObject(a, binary), binary));
		EXPECT_EQ(b.m_oSpeedInterval.m_fMin, 0.5f);
		EXPECT_EQ(b.m_oSpeedInterval.m_fMax, 2.f);
		// Left unset in the saved record, so this is the default space coming back.
		EXPECT_EQ(b.m_eSimulationSpace, oS3dTrailEffectSimulationSpace::World);
		EXPECT_EQ(b.m_oEmitters.GetSettings().GetLength(), 1u);
		EXPECT_EQ(b.m_oModifiers.GetSettings().GetLength(), 1u);
	}
	std::string const text = ShaderTestReadData("TrailEffect.minor0.ot");
	std::string space = text;
	// The first line holding 1 is the simulation space, loaded as Local above, and 2 lies past the
	// last value. The length 11 counts the matched text with its line break. If the text were not
	// found, replace() would throw, so the test cannot pass on an unedited file.
	space.replace(space.find("i|(null)=1\n"), 11, "i|(null)=2\n");
	oC3dTrailEffectSetting bad;
	// The refusal may write to the error stream; capturing it keeps the test output readable.
	testing::internal::CaptureStderr();
	EXPECT_FALSE(oTestLoadObject(bad, space, false)) << "a simulation space out of range";
	// Ends the capture and drops the text, as only the refusal itself is tested. Leaving it open
	// would break the next capture.
	testing::internal::GetCapturedStderr();
}
