// Visual effects: the pool driving its runtimes (attachment of runtimes made
// later, the scene hand-over, traversal, activity), the settings group's
// world box, the stored name, and the particle kind's pause, restart and
// traversal.

#include <string>
#include <vector>

#include "Math/Geometry/oBox.h"
#include "ParticleTestSupport.h"
#include "Render/Particles/oShapeEmitter.h"
#include "Render/Particles/oVisualEffectParticle.h"
#include "Render/Scene/oSceneGraph.h"
#include "Support/TestSerialization.h"

namespace
{
	// Shared by all runtimes of the test kind, which is what lets a test check the order of calls
	// across them. Tests clear it before a step to see that step alone.
	std::vector<std::string> g_asVfxLog;

	// A kind that writes down the calls it gets and keeps the base activity.
	class oCTestVfx : public oIVisualEffect
	{
		oREFLECTED_VIRTUAL_CLASS(oCTestVfx, oIVisualEffect, 0x7C310741)
	public:
		// Defined further down, because it needs the complete type of the setting.
		std::string Name() const;
		void Attach(oI3dGraphNode&) override
		{
			m_bAttached = true;
			g_asVfxLog.push_back("attach " + Name());
		}
		void Detach() override
		{
			m_bAttached = false;
			g_asVfxLog.push_back("detach " + Name());
		}
		// Not logged, so the exact log comparisons hold attachment and visits only.
		void SetContextScene(oIGameScene* scene) override { m_pScene = scene; }
		bool TraverseRuntimes(oIRsRuntimeTraverser& t) override
		{
			// Logged before the base asks the traverser, so a runtime that gets refused still
			// leaves its visit in the log.
			g_asVfxLog.push_back("visit " + Name());
			return oIVisualEffect::TraverseRuntimes(t);
		}
		bool m_bAttached = false;
		oIGameScene* m_pScene = nullptr;
	};

	class oCTestVfxSetting : public oIVisualEffectSetting
	{
		// The last hex number is the class id: in decimal it is 2083587906, the id that the stored
		// text in SettingStoredAtMinorZeroHasNoName gives for this class. The two must stay equal.
		oREFLECTED_VIRTUAL_CLASS(oCTestVfxSetting, oIVisualEffectSetting, 0x7C310742)
	public:
		// Names the kind of runtime that a pool gets for this setting; the tests' casts to
		// oCTestVfx rely on it.
		oIMetaClass const* GetRuntimeClass() const override { return oCTRegisterClass<oCTestVfx>::MetaClass(); }
		void DebugDrawAt(oCMatrix4 const&, oCImRenderer const&, oCDebugDrawInfo const&) const override {}
		void ComputeWorldBoxAt(oCMatrix4 const& m, oCOBox3& box) const override
		{
			// The box stays in local space and the transform is passed on beside it; turning both
			// into an axis-aligned box is left to the group.
			box.m_m4Transform = m;
			box.m_b3Box = m_b3Box;
		}
		oCBox3 m_b3Box{oCVec3(-1.f, -1.f, -1.f), oCVec3(1.f, 1.f, 1.f)};
	};

	// The name comes from the bound setting, so a runtime without one logs a question mark.
	std::string oCTestVfx::Name() const { return GetSettings() ? static_cast<oCTestVfxSetting const*>(GetSettings())->m_sName.GetPtr() : "?"; }

	// Returns the setting after adding it to the group, so that a caller can still change it, as
	// the world box test does with its second box.
	oCTestVfxSetting& NewSetting(oCVisualEffectSettings& group, char const* name)
	{
		oCTestVfxSetting& s = oTestNewRecord<oCTestVfxSetting>();
		s.m_sName = name;
		group.AddSetting(s);
		return s;
	}
} // namespace

void oCTestVfx::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestVfx)
void oCTestVfxSetting::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestVfxSetting)

class VisualEffect : public oCParticleTest
{
protected:
	void SetUp() override { g_asVfxLog.clear(); }
};

TEST_F(VisualEffect, RuntimesMadeWhileAttachedAreAttachedAndGetTheScene)
{
	oCBasic3dGraphNode node;
	int sceneStandIn = 0;
	oIGameScene* const scene = reinterpret_cast<oIGameScene*>(&sceneStandIn); // only compared
	oCVisualEffectSettings group;
	NewSetting(group, "a");
	oCVisualEffectRtPool pool;
	ASSERT_TRUE(group.SynchronizeRuntimePool(pool));
	EXPECT_FALSE(static_cast<oCTestVfx*>(pool.GetRuntime(0))->m_bAttached) << "made detached: not attached";
	EXPECT_TRUE(g_asVfxLog.empty());

	pool.Attach(node);
	pool.SetContextScene(scene);
	EXPECT_TRUE(static_cast<oCTestVfx*>(pool.GetRuntime(0))->m_bAttached);
	NewSetting(group, "b"); // the count changes: the pool is rebuilt
	// Drops the entry from the attachment above, leaving only what the rebuild logs.
	g_asVfxLog.clear();
	ASSERT_TRUE(group.SynchronizeRuntimePool(pool));
	// Setting a appears twice because the rebuild replaces its runtime too, instead of keeping it
	// and adding one for b.
	EXPECT_EQ(g_asVfxLog, (std::vector<std::string>{"detach a", "attach a", "attach b"}))
		<< "the old runtime leaves detached; new ones join attached";
	for (unsigned i = 0; i < 2; ++i)
	{
		oCTestVfx const& r = *static_cast<oCTestVfx*>(pool.GetRuntime(i));
		EXPECT_TRUE(r.m_bAttached);
		// The scene was handed over before these runtimes existed, so the pool has to remember it
		// and pass it on to new ones.
		EXPECT_EQ(r.m_pScene, scene);
	}
	EXPECT_EQ(pool.GetAttachNode(), &node);

	// Detached before the runtimes leave, and the log cleared in between, so any detach entry at
	// the end would be a second one for the same runtime.
	pool.Detach();
	EXPECT_EQ(pool.GetAttachNode(), nullptr);
	g_asVfxLog.clear();
	group.StopSynchronizeRuntimePool(pool);
	EXPECT_TRUE(g_asVfxLog.empty()) << "a detached pool detaches nothing when runtimes leave";
}

TEST_F(VisualEffect, TraversalStopsAtTheFirstRefusalAndBaseKindsAreNeverActive)
{
	oCVisualEffectSettings group;
	for (char const* name : {"a", "b", "c"})
		NewSetting(group, name);
	oCVisualEffectRtPool pool;
	ASSERT_TRUE(group.SynchronizeRuntimePool(pool));
	// Built with null this traverser refuses nothing; built with a runtime it refuses that one.
	oCRefusingTraverser all(nullptr);
	EXPECT_TRUE(pool.TraverseRuntimes(all));
	EXPECT_EQ(all.m_apOffered.size(), 3u);
	g_asVfxLog.clear();
	oCRefusingTraverser second(pool.GetRuntime(1));
	EXPECT_FALSE(pool.TraverseRuntimes(second));
	// The refused runtime is in the log because it is visited before the answer is known.
	EXPECT_EQ(g_asVfxLog, (std::vector<std::string>{"visit a", "visit b"})) << "c is never visited";

	pool.Start(oSTime());
	EXPECT_FALSE(pool.IsActive()) << "kinds keeping the base activity never count as playing";
	oCVisualEffectRtPool empty;
	EXPECT_FALSE(empty.IsActive());
	// With nothing to offer, nothing can refuse, so the walk counts as completed.
	EXPECT_TRUE(empty.TraverseRuntimes(all));
}

TEST_F(VisualEffect, WorldBoxOfOneTwoAndNoSettings)
{
	oCMatrix4 at;
	at.SetRotation(oCVec3(0.f, 0.f, 0.7853982f)); // 45 degrees about Z
	// Set after the rotation and not turned by it: the boxes are centred on or start from x = 10.
	at.SetTranslation(oCVec3(10.f, 0.f, 0.f));
	oCVisualEffectSettings group;
	oCOBox3 box;
	group.ComputeWorldBoxAt(at, box);
	EXPECT_EQ(box.m_b3Box, oCBox3::Empty) << "none: the empty box";
	EXPECT_EQ(box.m_m4Transform, oCMatrix4::Identity);

	NewSetting(group, "one");
	group.ComputeWorldBoxAt(at, box);
	EXPECT_EQ(box.m_m4Transform, at) << "one setting keeps its orientation";
	EXPECT_EQ(box.m_b3Box.m_v3Max, oCVec3(1.f, 1.f, 1.f));

	// A flat box, in effect a segment 3 long on the x axis. Rotated by 45 degrees it ends at (10 +
	// 2.121, 2.121, 0).
	NewSetting(group, "two").m_b3Box = oCBox3{oCVec3(0.f, 0.f, 0.f), oCVec3(3.f, 0.f, 0.f)};
	group.ComputeWorldBoxAt(at, box);
	EXPECT_EQ(box.m_m4Transform, oCMatrix4::Identity) << "two: axis-aligned";
	// A corner at (1, 1) turned by 45 degrees lies at distance cos 45 + sin 45 = 1.414 along an
	// axis.
	float const d = 1.4142135f; // the rotated unit cube's half width
	// The lower x comes from the first box: 10 - 1.414 = 8.586. The upper x comes from the second,
	// as 12.121 is beyond the first one's 11.414.
	EXPECT_NEAR(box.m_b3Box.m_v3Min.m_fX, 10.f - d, 1e-4f);
	EXPECT_NEAR(box.m_b3Box.m_v3Max.m_fX, 10.f + 3.f * 0.7071068f, 1e-4f) << "the second box, rotated, reaches furthest";
	EXPECT_NEAR(box.m_b3Box.m_v3Max.m_fY, 3.f * 0.7071068f, 1e-4f);
	// The second box has no height, so the upper z of 1 comes from the first; the union takes each
	// side from whichever box reaches furthest.
	EXPECT_NEAR(box.m_b3Box.m_v3Max.m_fZ, 1.f, 1e-4f);
}

TEST_F(VisualEffect, SettingStoredAtMinorZeroHasNoName)
{
	// Only the minor of the class that stores the name varies. The name line is passed separately,
	// so a text can claim a minor that its contents do not match.
	auto text = [](unsigned minor, char const* nameLine) {
		return std::string("//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=4\n"
						   "*Class0=oISerializable[1941868](1.0)\n"
						   "*Class1=oIRsSettings[79609644](1.0)<[1941868]\n"
						   "*Class2=oIVisualEffectSetting[136134186](1.") +
			   std::to_string(minor) + ")<[79609644]\n*Class3=oCTestVfxSetting[2083587906](1.0)<[136134186]\n*Objects=0\nObject=C3\n{\n" +
			   nameLine + "}\n";
	};
	oCTestVfxSetting old;
	ASSERT_TRUE(oTestLoadObject(old, text(0, ""), false));
	EXPECT_TRUE(old.m_sName.IsEmpty()) << "minor 0 stores no name";
	oCTestVfxSetting s;
	ASSERT_TRUE(oTestLoadObject(s, text(1, "s|(null)=Flame\n"), false));
	EXPECT_EQ(std::string(s.m_sName.GetPtr()), "Flame");
	// Captured and dropped, to keep the expected load error out of the test output.
	testing::internal::CaptureStderr();
	EXPECT_FALSE(oTestLoadObject(s, text(1, ""), false)) << "minor 1 without its name is cut short";
	testing::internal::GetCapturedStderr();
}

namespace
{
	constexpr float c_fVfxFrame = 1.f / 60.f;

	// One particle kind (a point emitter at 60 per second, a counting
	// renderer) in a pool attached to a node of a graph of its own.
	struct oSVfxRig
	{
		// The graph is declared first and so destroyed last, after the pool and the group.
		oCSceneGraph m_oGraph;
		oCBasic3dGraphNode* m_pNode = oNew<oCBasic3dGraphNode>();
		oCVisualEffectSettings m_oGroup;
		oCVisualEffectRtPool m_oPool;
		oSTime m_oTime;

		oSVfxRig()
		{
			m_oGraph.SetEditorMode();
			m_oGraph.AttachToRootNode(*m_pNode);
			oCVisualEffectParticleSetting& s = oTestNewRecord<oCVisualEffectParticleSetting>();
			s.m_sName = "Flame";
			oC3dParticleEmitterSettings& e = oTestNewRecord<oC3dParticleEmitterSettings>();
			e.m_eShape = oSShapeType::Point;
			// One particle per frame at the 1/60 s step, so even a few frames change the count
			// when emission runs.
			e.m_fRate = 60.f;
			e.m_oLife = oCFloatInterval(0.5f, 0.5f);
			s.m_oEffectSetting.m_oEmitters.AddSetting(e);
			s.m_oEffectSetting.m_oRenderers.AddSetting(oTestNewRecord<oCTestRendererSettings>());
			m_oGroup.AddSetting(s);
			// Attached before the pool is filled, so the runtime is attached as soon as it is made
			// and Start finds it on a node.
			m_oPool.Attach(*m_pNode);
			EXPECT_TRUE(m_oGroup.SynchronizeRuntimePool(m_oPool));
		}
		~oSVfxRig()
		{
			// The runtimes leave while their node still exists; only then is the node deleted.
			m_oGroup.StopSynchronizeRuntimePool(m_oPool);
			oDelete(m_pNode);
		}
		// Valid while the pool is filled, and the cast holds because the group's only setting is
		// of the particle kind.
		oCVisualEffectParticle& Vfx() { return *static_cast<oCVisualEffectParticle*>(m_oPool.GetRuntime(0)); }
		oC3dParticleEffect& Effect() { return Vfx().GrabEffect(); }
		// The clock carries on from one call to the next, and running the graph's scheduler is all
		// that moves the effect forward.
		void Frames(unsigned n)
		{
			for (unsigned i = 0; i < n; ++i)
			{
				m_oTime.Increment(c_fVfxFrame);
				m_oGraph.GrabScheduler()->Run(m_oTime);
			}
		}
	};
} // namespace

TEST_F(VisualEffect, ParticleKindPausesResumesAndRestarts)
{
	oSVfxRig rig;
	// Being synchronized and attached is not enough to count as playing: that takes a start.
	EXPECT_FALSE(rig.Vfx().IsActive());
	rig.m_oPool.Start(rig.m_oTime);
	rig.Frames(3);
	EXPECT_TRUE(rig.Effect().GetAllowAutoEmit());
	EXPECT_TRUE(rig.m_oPool.IsActive());

	struct oSCase
	{
		char const* m_szWhy;
		bool m_bStopFirst;
		bool m_bEmitsAfterResume;
	};
	for (oSCase const& c : {oSCase{"an emitting effect resumes emitting", false, true},
			 oSCase{"a stopped one stays stopped after resuming", true, false}})
	{
		SCOPED_TRACE(c.m_szWhy);
		// The cases share one rig, so each starts the effect again; the second would otherwise
		// depend on how the first ended.
		rig.m_oPool.Start(rig.m_oTime);
		if (c.m_bStopFirst)
			rig.m_oPool.Stop(false);
		rig.m_oPool.Pause(true);
		EXPECT_FALSE(rig.Effect().GetAllowAutoEmit()) << "a pause holds emission";
		// Taken after the pause. In the emitting case two running frames would add about two
		// particles, so an equal count shows that time stands still for the effect.
		unsigned const held = rig.Effect().GetHolder().GetTank().GetParticleCount();
		rig.Frames(2);
		EXPECT_EQ(rig.Effect().GetHolder().GetTank().GetParticleCount(), held) << "nothing ages or is emitted while paused";
		rig.m_oPool.Pause(false);
		// Resuming restores the emission state from before the pause instead of switching emission
		// on.
		EXPECT_EQ(rig.Effect().GetAllowAutoEmit(), c.m_bEmitsAfterResume);
	}

	rig.m_oPool.Stop(false);
	rig.Frames(40); // the 0.5 s particles die out
	EXPECT_FALSE(rig.m_oPool.IsActive()) << "inactive once the last particle is gone";
	rig.m_oPool.Start(rig.m_oTime);
	EXPECT_TRUE(rig.Effect().GetAllowAutoEmit()) << "a start switches emission back on";
	EXPECT_TRUE(rig.m_oPool.IsActive());
	rig.Frames(2);
	EXPECT_GT(rig.Effect().GetHolder().GetTank().GetParticleCount(), 0u);
	// Called while particles from the two frames are alive, so the zero below is the work of the
	// stop and not of age.
	rig.m_oPool.Stop(true);
	EXPECT_EQ(rig.Effect().GetHolder().GetTank().GetParticleCount(), 0u) << "an immediate stop kills the particles";
}

TEST_F(VisualEffect, ParticleKindTraversalReachesTheEffectsRuntimesOnlyWhenItGoesOn)
{
	oSVfxRig rig;
	oCRefusingTraverser all(nullptr);
	EXPECT_TRUE(rig.m_oPool.TraverseRuntimes(all));
	// The order matters as well: the checks below take index 0 as the visual effect and index 1 as
	// its emitter.
	ASSERT_EQ(all.m_apOffered.size(), 3u) << "the visual effect, its emitter, its renderer";
	EXPECT_EQ(all.m_apOffered[0], &rig.Vfx());
	oCRefusingTraverser refuseVfx(&rig.Vfx());
	EXPECT_FALSE(rig.m_oPool.TraverseRuntimes(refuseVfx));
	EXPECT_EQ(refuseVfx.m_apOffered.size(), 1u) << "refused: the effect's runtimes are never offered";
	// The emitter's address from the first walk is still good, as the pool is not rebuilt in
	// between.
	oCRefusingTraverser refuseEmitter(all.m_apOffered[1]);
	EXPECT_FALSE(rig.m_oPool.TraverseRuntimes(refuseEmitter));
	// The refused runtime is counted as offered, so the walk ends with the visual effect and the
	// emitter, before the renderer.
	EXPECT_EQ(refuseEmitter.m_apOffered.size(), 2u);
}
