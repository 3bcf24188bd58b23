// The trail kind of visual effect: a start without a material, pausing and
// resuming a playing trail, both stops, traversal, and the stored setting
// (a typed text file, then both formats round trip, then bad input).

#include <string>
#include <vector>

#include "ParticleTestSupport.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Particles/oVisualEffectTrail.h"
#include "Render/Scene/oSceneGraph.h"
#include "Support/TestSerialization.h"

namespace
{
	// At this step a speed of 9 moves the node 0.15 per frame and a speed of 6 moves it 0.1, while
	// a life of 0.5 s lasts 30 frames. The frame counts in the tests below follow from these
	// numbers.
	constexpr float c_fTrailVfxFrame = 1.f / 60.f;

	// One trail kind (a stick emitter, speed interval (1, 5)) in a pool
	// attached to a node that moves along X in a graph of its own.
	struct oSTrailVfxRig
	{
		// Members are destroyed in reverse order: the pool first, then the group, and the graph
		// last. The node is a plain pointer, so the destructor body deletes it by hand before any
		// of them go.
		oCSceneGraph m_oGraph;
		oCBasic3dGraphNode* m_pNode = oNew<oCBasic3dGraphNode>();
		oCVisualEffectSettings m_oGroup;
		oCVisualEffectRtPool m_oPool;
		oSTime m_oTime;
		float m_fX = 0.f;

		explicit oSTrailVfxRig(oCMaterial* material)
		{
			m_oGraph.SetEditorMode();
			m_oGraph.AttachToRootNode(*m_pNode);
			oCVisualEffectTrailSetting& s = oTestNewRecord<oCVisualEffectTrailSetting>();
			s.m_sName = "Blade";
			oC3dTrailEmitterStickSettings& stick = oTestNewRecord<oC3dTrailEmitterStickSettings>();
			stick.m_fLife = 0.5f;
			stick.m_fSegmentLength = 0.1f;
			s.m_oEffectSetting.m_oEmitters.AddSetting(stick);
			s.m_oEffectSetting.m_pMaterial = material;
			m_oGroup.AddSetting(s);
			m_oPool.Attach(*m_pNode);
			// Synchronised last, once the setting has its emitter and material and the pool has
			// its node. Vfx(), Emitter() and Tank() all read runtime 0, so none of them may be
			// called before this.
			EXPECT_TRUE(m_oGroup.SynchronizeRuntimePool(m_oPool));
		}
		~oSTrailVfxRig()
		{
			// The pool is taken off the group while the node it is attached to still exists;
			// deleting the node first would turn that order round.
			m_oGroup.StopSynchronizeRuntimePool(m_oPool);
			oDelete(m_pNode);
		}
		// The cast is unchecked. It holds because the group has exactly one setting, of the trail
		// kind; the first test confirms this with a dynamic_cast.
		oCVisualEffectTrail& Vfx() { return *static_cast<oCVisualEffectTrail*>(m_oPool.GetRuntime(0)); }
		oI3dTrailEmitter& Emitter() { return *Vfx().GrabEffect().m_oEmitters.GetRuntime(0); }
		oCTrailTank const& Tank() { return Vfx().GetEffect().GetGraphicObject().GetTank(); }
		bool Emitting() { return Emitter().m_bEmitting && Emitter().m_pEmitPoint; }
		void Frames(unsigned n, float speed)
		{
			// The node moves before the clock advances and the scheduler runs, so each run sees
			// one step of distance over one step of time. m_fX carries on between calls: after
			// Frames(10, 9) the node is at 1.5, and Frames(1, 3) takes it to 1.55. Starting again
			// at 0 would look like a burst of speed.
			for (unsigned i = 0; i < n; ++i)
			{
				m_fX += speed * c_fTrailVfxFrame;
				m_pNode->SetTranslation(oCVec3(m_fX, 0.f, 0.f));
				m_oTime.Increment(c_fTrailVfxFrame);
				m_oGraph.GrabScheduler()->Run(m_oTime);
			}
		}
	};

} // namespace

class VisualEffectTrail : public oCParticleTest
{
protected:
	void TearDown() override
	{
		// The library is global, so what it holds would otherwise carry over into the next test.
		g_oMeshBufferLibrary.Clear();
		oCParticleTest::TearDown();
	}
};

TEST_F(VisualEffectTrail, WithoutAMaterialAStartDoesNothing)
{
	oSTrailVfxRig rig(nullptr);
	ASSERT_NE(dynamic_cast<oCVisualEffectTrail*>(rig.m_oPool.GetRuntime(0)), nullptr) << "a VFX Trail setting makes the trail kind";
	rig.m_oPool.Start(rig.m_oTime);
	// Speed 9 is well above the interval's maximum of 5, so the null material is the one thing
	// that keeps the emitter from starting.
	rig.Frames(5, 9.f);
	EXPECT_FALSE(rig.m_oPool.IsActive());
	EXPECT_EQ(rig.Emitter().m_pEmitPoint, nullptr);
	EXPECT_EQ(rig.Tank().GetTrailCount(), 0u);
}

TEST_F(VisualEffectTrail, PausingFadesTheRibbonsAndResumingEmitsOnceFastEnough)
{
	oCTResourcePtr<oCMaterial> material = NewMaterial(oCMaterial::AlphaMode::Blend);
	oSTrailVfxRig rig(material.Get());
	rig.m_oPool.Start(rig.m_oTime);
	rig.Frames(10, 9.f);
	ASSERT_TRUE(rig.Emitting());
	EXPECT_TRUE(rig.m_oPool.IsActive());
	// The pointer is kept across the pause and read again once the ribbon is gone, so it relies on
	// the tank keeping a trail whose points have run out.
	oCTrail const* trail = rig.Tank().GetTrail(0);
	ASSERT_GT(trail->GetPointCount(), 2u);

	rig.m_oPool.Pause(true);
	EXPECT_TRUE(rig.Vfx().GetEffect().IsPaused());
	// 31 frames are about 0.517 s, just past the life. The node keeps moving at 9 all the while,
	// so the emitter does not stop because the node is slow.
	rig.Frames(31, 9.f); // the 0.5 s ribbon ages out in real time
	EXPECT_FALSE(rig.Emitting()) << "paused: a zero time reads a zero speed";
	EXPECT_EQ(trail->GetPointCount(), 0u) << "the ribbon faded while paused";
	EXPECT_TRUE(rig.m_oPool.IsActive()) << "a pause is no stop";

	rig.m_oPool.Pause(false);
	// The interval works as a hysteresis: between 1 and 5 the emitter keeps the state it had.
	// Speed 3 therefore leaves it stopped, and 6 starts it.
	rig.Frames(1, 3.f);
	EXPECT_FALSE(rig.Emitting()) << "inside the speed interval: still stopped";
	rig.Frames(1, 6.f);
	EXPECT_TRUE(rig.Emitting()) << "above the interval's maximum: emitting again";
}

TEST_F(VisualEffectTrail, BothStopsEndActivity)
{
	oCTResourcePtr<oCMaterial> material = NewMaterial(oCMaterial::AlphaMode::Blend);
	for (bool immediate : {false, true})
	{
		SCOPED_TRACE(immediate ? "immediate: the ribbons go at once" : "fading: the ribbons live out");
		oSTrailVfxRig rig(material.Get());
		rig.m_oPool.Start(rig.m_oTime);
		// Five frames last 0.083 s, far less than the life, so a fading stop still finds points in
		// the ribbon.
		rig.Frames(5, 6.f);
		ASSERT_TRUE(rig.m_oPool.IsActive());
		rig.m_oPool.Stop(immediate);
		EXPECT_FALSE(rig.m_oPool.IsActive()) << "inactive at once, fading or not";
		EXPECT_EQ(rig.Tank().GetTrailCount(), immediate ? 0u : 1u);
		// After an immediate stop the tank has no trail 0 to ask for. For the fading stop, 40
		// frames are 0.667 s, enough for the last points to age out.
		if (!immediate)
		{
			EXPECT_GT(rig.Tank().GetTrail(0)->GetPointCount(), 0u);
			rig.Frames(40, 6.f);
			EXPECT_EQ(rig.Tank().GetTrail(0)->GetPointCount(), 0u);
		}
		rig.m_oPool.Start(rig.m_oTime);
		EXPECT_TRUE(rig.m_oPool.IsActive()) << "a stopped trail starts again";
	}
}

TEST_F(VisualEffectTrail, TraversalReachesTheEmittersOnlyWhenItGoesOn)
{
	oSTrailVfxRig rig(nullptr);
	// The traverser takes the one runtime it is to refuse; null refuses none, so the walk runs to
	// its end and returns true. The pool was never started, as traversal needs only the runtimes.
	oCRefusingTraverser all(nullptr);
	EXPECT_TRUE(rig.m_oPool.TraverseRuntimes(all));
	ASSERT_EQ(all.m_apOffered.size(), 2u) << "the visual effect, then its emitter";
	EXPECT_EQ(all.m_apOffered[0], &rig.Vfx());
	EXPECT_EQ(all.m_apOffered[1], &rig.Emitter());
	oCRefusingTraverser refused(&rig.Vfx());
	EXPECT_FALSE(rig.m_oPool.TraverseRuntimes(refused));
	EXPECT_EQ(refused.m_apOffered.size(), 1u) << "refused: the trail's runtimes are never offered";
}

namespace
{
	// A "VFX Trail" setting typed by hand: the name, then the embedded trail
	// description at 1.0 (one stick emitter of life 0.75, Local, seed 9).
	std::string TrailVfxText(char const* nameLine, char const* spaceLine)
	{
		// A C number is an index into the class table: C3 is the stick emitter, C7 the embedded
		// description, C9 the setting itself. The number after < is the id of the base class, so
		// Class9 derives from Class8. The emitter is written ahead as object 0 and the emitters'
		// vector refers to it as &0.
		return std::string("//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=10\n"
						   "*Class0=oISerializable[1941868](1.0)\n"
						   "*Class1=oIRsSettings[79609644](1.0)<[1941868]\n"
						   "*Class2=oIRsSettingsGroup[79610629](1.0)<[1941868]\n"
						   "*Class3=oC3dTrailEmitterStickSettings[290416947](1.1)<[290416967]\n"
						   "*Class4=oI3dTrailEmitterSetting[290416967](1.1)<[79609644]\n"
						   "*Class5=oCTrailEmittersSettings[290416996](1.0)<[79610629]\n"
						   "*Class6=oCTrailModifiersSettings[290417000](1.0)<[79610629]\n"
						   "*Class7=oC3dTrailEffectSetting[290417004](1.0)<[79609644]\n"
						   "*Class8=oIVisualEffectSetting[136134186](1.1)<[79609644]\n"
						   "*Class9=oCVisualEffectTrailSetting[290417036](1.0)<[136134186]\n"
						   "*Objects=1\n*SingleObject0=C3\nSingleObject0=C3\n{\n"
						   "b|(null)=1\nf|(null)=0\nf|(null)=0\nf|(null)=0\nf|(null)=0.75\nf|(null)=1\n"
						   "b|(null)=0\nf|(null)=1\nf|(null)=0\nf|(null)=1\nf|(null)=0\n}\n"
						   "Object=C9\n{\n") +
			   nameLine +
			   "(null)=C7\n{\n(null)=C6\n{\nu|Vector.Length=0\n}\n(null)=C5\n{\nu|Vector.Length=1\nVector[0]=&0\n}\n" + spaceLine +
			   "u|(null)=9\ns|(null)=\ns|(null)=\n}\n}\n";
	}
} // namespace

TEST_F(VisualEffectTrail, SettingStoresItsNameThenTheTrailDescription)
{
	oCVisualEffectTrailSetting typed;
	// Text typed by hand pins the order of the fields. A round trip alone would also pass if
	// saving and loading shared the same wrong order.
	ASSERT_TRUE(oTestLoadObject(typed, TrailVfxText("s|(null)=Blade\n", "i|(null)=1\n"), false));
	EXPECT_EQ(std::string(typed.m_sName.GetPtr()), "Blade");
	EXPECT_EQ(typed.m_oEffectSetting.m_eSimulationSpace, oS3dTrailEffectSimulationSpace::Local);
	EXPECT_EQ(typed.m_oEffectSetting.m_uRandomSeed, 9u);
	ASSERT_EQ(typed.m_oEffectSetting.m_oEmitters.GetSettings().GetLength(), 1u);
	EXPECT_EQ(typed.m_oEffectSetting.m_oEmitters.GetSetting(0)->m_fLife, 0.75f);
	EXPECT_EQ(typed.m_oEffectSetting.m_oSpeedInterval.m_fMax, 5.f) << "1.0 keeps the interval (1, 5)";
	EXPECT_EQ(typed.GetRuntimeClass(), oCTRegisterClass<oCVisualEffectTrail>::MetaClass());

	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		// Moved off (1, 5), so that the copies below can get these values only from what was
		// stored.
		typed.m_oEffectSetting.m_oSpeedInterval = oCFloatInterval(0.5f, 2.f);
		oCVisualEffectTrailSetting b;
		ASSERT_TRUE(oTestLoadObject(b, oTestSaveObject(typed, binary), binary));
		EXPECT_EQ(std::string(b.m_sName.GetPtr()), "Blade");
		EXPECT_EQ(b.m_oEffectSetting.m_eSimulationSpace, oS3dTrailEffectSimulationSpace::Local);
		EXPECT_EQ(b.m_oEffectSetting.m_oSpeedInterval.m_fMin, 0.5f);
		EXPECT_EQ(b.m_oEffectSetting.m_oSpeedInterval.m_fMax, 2.f);
		ASSERT_EQ(b.m_oEffectSetting.m_oEmitters.GetSettings().GetLength(), 1u);
		EXPECT_EQ(b.m_oEffectSetting.m_oEmitters.GetSetting(0)->m_fLife, 0.75f);
	}

	struct
	{
		char const* m_szName;
		char const* m_szSpace;
		char const* m_szWhy;
	} const bad[] = {
		{"", "i|(null)=1\n", "the name missing: the trail description read as the name"},
		{"s|(null)=Blade\n", "i|(null)=2\n", "a simulation space out of range in the embedded description"},
	};
	// Each case spoils one of the two spliced lines and keeps the other good, so the refusal has a
	// single cause.
	for (auto const& c : bad)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCVisualEffectTrailSetting s;
		// Whatever the refused load prints is caught and dropped; only the result counts. The
		// capture must be ended in each pass, since googletest allows one stderr capture at a
		// time.
		testing::internal::CaptureStderr();
		EXPECT_FALSE(oTestLoadObject(s, TrailVfxText(c.m_szName, c.m_szSpace), false));
		testing::internal::GetCapturedStderr();
	}
}
