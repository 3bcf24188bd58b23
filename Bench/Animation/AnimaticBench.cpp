// Animatic geometry components against blend nodes driven directly: 200
// level objects on a 60-bone skeleton (a spine with limbs), each playing a
// looping group of two alternates of 1.2 s (60 tracks of 31 keys, blend-in
// 0.2 s), every one at its own time, a frame of 1/60 s.
//
//   BM_AnimaticComponents  each component's frame as its step runs it: the
//                          cinematic's frame at the object, the blend node's
//                          update (with the chain's draws and fades), the
//                          cinematic's step (one block), local to world and
//                          the pose handed to the graphic object
//   BM_BlendNodesDirect    the same 200 oCAnimBlendNode updates, chained by
//                          their own notification to the other animation
//                          with the same fade, then local to world
//
// Measured (Release, CPU time, medians of 5, load average about 70 on 15
// cores): BM_AnimaticComponents 1.33 ms against BM_BlendNodesDirect 1.07 ms
// (1.24x; at most 2 is the aim). Beyond the reference's work a component
// builds its object's matrix, steps its animatic's cinematic and hands the
// pose to its graphic object.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "AnimaticGame/oAnimaticGeometryGoCpt.h"
#include "Cinematic/oCineBloc.h"
#include "Engine/App/oGame.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Objects/oPosRotGo.h"
#include "Kernel/Numbers/oRandom.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Render/Animation/oAnimBlendNode.h"
#include "Render/Animation/oAnimGraphic3dObject.h"
#include "Render/Animation/oAnimation.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Meshes/oSkeleton.h"
#include "Spatial/oTriangleMesh.h"

namespace
{
	constexpr unsigned c_uObjects = 200, c_uBones = 60, c_uKeys = 31;
	constexpr float c_fDuration = 1.2f, c_fBlendIn = 0.2f, c_fStep = 1.f / 60.f;

	unsigned BenchParent(unsigned b) { return b == 0 ? c_uNoBone : (b % 4 ? b - 1 : 0); }
	std::string BoneName(unsigned b) { return "Rig:Bone" + std::to_string(b); }

	oCAnimKeyTr BenchKey(unsigned variant, unsigned track, unsigned k)
	{
		float const a = 0.21f * float(track) + 0.4f * float(k) + 1.3f * float(variant);
		oCQuaternion q;
		q.SetFromAxisAngle(oCVec3(std::sin(a), 0.6f, std::cos(a)).GetNormalized(), 0.3f + std::sin(1.7f * a));
		return oCAnimKeyTr(q, oCVec3(std::sin(a), 0.1f * float(track), std::cos(0.5f * a)));
	}

	oCTResourcePtr<oCAnimation> BenchAnimation(unsigned variant)
	{
		oCTResourcePtr<oCAnimation> animation = g_oAnimationLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
		animation->SetName(oCTStr<char>(variant ? "B" : "A"));
		for (unsigned t = 0; t < c_uBones; ++t)
		{
			oCAnimationTrack& track = animation->_AddTrack(oCTStr<char>(("Anim:Bone" + std::to_string(t)).c_str()));
			for (unsigned k = 0; k < c_uKeys; ++k)
				track.AddEndKey(c_fDuration * float(k) / float(c_uKeys - 1), BenchKey(variant, t, k), false);
		}
		animation->SetDuration(c_fDuration);
		animation->SetResourceState(oIResource::ELoadState::Loaded);
		return animation;
	}

	// One triangle skinned to the 60 bones.
	oCTResourcePtr<oCGeometry> BenchGeometry()
	{
		oCTResourcePtr<oCSkeleton> skeleton = g_oSkeletonLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
		skeleton->BeginModification();
		for (unsigned b = 0; b < c_uBones; ++b)
			skeleton->_AddBone(oCTStr<char>(BoneName(b).c_str())).m_uParent = BenchParent(b);
		skeleton->EndModification();
		oCTResourcePtr<oCGeometry> geometry = g_oGeometryLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
		oCTResourcePtr<oCMeshBuffer> buffer = g_oMeshBufferLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
		buffer->GrabMeshes().GrabSingle().AddTriangleAndVertices(oCVec3(0.f, 0.f, 0.f), oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f));
		buffer->RecomputeBBox();
		oCTResourcePtr<oCMesh> mesh = g_oMeshLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
		mesh->SetMeshBuffer(buffer);
		geometry->_AddMesh(mesh);
		geometry->RecomputeBBox();
		geometry->SetSkeleton(skeleton);
		return geometry;
	}

	int s_iDraw = 0;
	int BenchDraw() { return (s_iDraw += 617) % 1000; }
} // namespace

// A block that does what a light one does: notes the time it was given.
class oCBenchAnimaticBloc : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCBenchAnimaticBloc, oIDurationCineBloc, 95631)
public:
	oCBenchAnimaticBloc() : oIDurationCineBloc(c_fDuration) {}
	void Update(oSTime const& t) override { m_fLast = t.m_fCurrent; }
	float m_fLast = 0.f;
};
void oCBenchAnimaticBloc::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCBenchAnimaticBloc)

namespace
{
	class oCBenchGame : public oIGame
	{
	public:
		oCTStr<char> GetShortName() const override { return oCTStrLiteral<char>("AnimaticBench"); }
	};

	// The class registry before any member is built.
	struct oSBenchHooks
	{
		oSBenchHooks() { oCGlobalFunction::StartOnce(3700, 7001); }
	};

	struct oSBenchAnimatics : oSBenchHooks
	{
		oSBenchAnimatics()
		{
			m_pPrevious = oSetRandHook(&BenchDraw);
			m_pGeometry = BenchGeometry();
			m_pA = BenchAnimation(0);
			m_pB = BenchAnimation(1);
			m_oScene._SetGame(m_oGame);
			for (unsigned i = 0; i < c_uObjects; ++i)
			{
				m_apGos.push_back(std::make_unique<oCDummyGo>());
				m_apCpts.push_back(std::make_unique<oCAnimaticGeometryGoCpt>());
				oCAnimaticGeometryGoCpt& cpt = *m_apCpts.back();
				cpt.SetGeometry(m_pGeometry);
				cpt.GrabPlayer().SetInternalGroupsCount(1);
				oCAnimaticsGroup& group = *cpt.GrabPlayer().GrabSet().GetInternalGroup(0);
				group.SetBlendInDuration(c_fBlendIn);
				group.AddAlternate();
				for (unsigned a = 0; a < 2; ++a)
				{
					oCAlternateAnimatic& alternate = *group.GetAlternate(a);
					alternate.m_rAnimation = oCTResourceRef<oCAnimation>(oCTStrLiteral<char>("Animations"), oCTStr<char>(a ? "B" : "A"));
					alternate.m_rAnimation.m_pResource = a ? m_pB : m_pA;
					alternate.GrabCinematic().SetDuration(c_fDuration);
					alternate.GrabCinematic().AddBloc(*oNew<oCBenchAnimaticBloc>());
				}
				m_apGos.back()->AddExistingComponent(cpt, oCTStr<char>());
				m_apGos.back()->SetInitialPos(oCVec3(float(i), 0.f, 0.f));
				m_oLevel.AddGameObject(*m_apGos.back());
			}
			m_oScene.AddLevel(m_oLevel, true);
			m_oScene.GameStart();
			oCAnimaticPlayParam params;
			for (unsigned i = 0; i < c_uObjects; ++i)
			{
				params.m_fStartTime = c_fDuration * (float(i) + 0.37f) / float(c_uObjects);
				m_apCpts[i]->GrabPlayer().BlendAnimatic(0u, params, c_fAnimaticDefaultBlend);
			}
		}
		~oSBenchAnimatics()
		{
			m_oScene.GameStop();
			m_oScene.RemoveLevel(m_oLevel);
			for (unsigned i = 0; i < c_uObjects; ++i)
			{
				m_oLevel.RemoveGameObject(*m_apGos[i]);
				m_apGos[i]->RemoveComponent(*m_apCpts[i]);
			}
			m_oScene._ClearGame();
			oSetRandHook(m_pPrevious);
		}

		oCBenchGame m_oGame;
		oCGameScene m_oScene;
		oCGameLevel m_oLevel;
		std::vector<std::unique_ptr<oCDummyGo>> m_apGos;
		std::vector<std::unique_ptr<oCAnimaticGeometryGoCpt>> m_apCpts;
		oCTResourcePtr<oCGeometry> m_pGeometry;
		oCTResourcePtr<oCAnimation> m_pA, m_pB;
		oTRandHook m_pPrevious = nullptr;
	};

	void BM_AnimaticComponents(benchmark::State& state)
	{
		oSBenchAnimatics bench;
		oSTime time;
		for (auto _ : state)
		{
			time.Increment(c_fStep);
			for (auto& cpt : bench.m_apCpts)
				cpt->_GameUpdate(time);
			benchmark::DoNotOptimize(bench.m_apCpts.back()->GetWorldPose().m_amMatrices.GetData());
		}
		state.SetItemsProcessed(int64_t(state.iterations()) * c_uObjects);
	}
	BENCHMARK(BM_AnimaticComponents)->Unit(benchmark::kMicrosecond);

	// One blend node chained by its own notification, as the player chains.
	struct oSDirectNode
	{
		void OnNotify(oCAnimation const&, float)
		{
			m_bOther = !m_bOther;
			m_oNode.BlendAnimation(oCAnimationPlay(m_bOther ? *m_pB : *m_pA, true, oSRootMotion::None, 0.f, 1.f, -c_fBlendIn), c_fBlendIn);
		}
		oCAnimBlendNode m_oNode;
		oCWorldAnimPose m_oWorld;
		oCTResourcePtr<oCAnimation> const* m_pA = nullptr;
		oCTResourcePtr<oCAnimation> const* m_pB = nullptr;
		bool m_bOther = false;
	};

	void BM_BlendNodesDirect(benchmark::State& state)
	{
		oCGlobalFunction::StartOnce(3700, 7001);
		oCTResourcePtr<oCGeometry> const geometry = BenchGeometry();
		oCTResourcePtr<oCSkeleton> const& skeleton = geometry->GetSkeleton();
		oCTResourcePtr<oCAnimation> const a = BenchAnimation(0), b = BenchAnimation(1);
		std::vector<std::unique_ptr<oSDirectNode>> nodes;
		for (unsigned i = 0; i < c_uObjects; ++i)
		{
			nodes.push_back(std::make_unique<oSDirectNode>());
			oSDirectNode& n = *nodes.back();
			n.m_pA = &a;
			n.m_pB = &b;
			n.m_oNode.SetSkeleton(skeleton);
			n.m_oNode.SetNotificationCallback(oCAnimBlendNode::oTNotificationCall(&n, &oSDirectNode::OnNotify));
			n.m_oNode.BlendAnimation(
				oCAnimationPlay(a, true, oSRootMotion::None, c_fDuration * (float(i) + 0.37f) / float(c_uObjects), 1.f, -c_fBlendIn), c_fBlendIn);
		}
		oSTime time;
		int wraps = 0;
		for (auto _ : state)
		{
			time.Increment(c_fStep);
			for (auto& n : nodes)
			{
				n->m_oNode.Update(time, wraps);
				n->m_oNode.GetResultPose().ComputeWorldPose(n->m_oWorld, *skeleton);
			}
			benchmark::DoNotOptimize(nodes.back()->m_oWorld.m_amMatrices.GetData());
		}
		state.SetItemsProcessed(int64_t(state.iterations()) * c_uObjects);
	}
	BENCHMARK(BM_BlendNodesDirect)->Unit(benchmark::kMicrosecond);
} // namespace
