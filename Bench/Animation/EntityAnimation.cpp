// Walkers animated by their entity components, beside the same blend nodes
// built and stepped by hand, in the same process:
//
//   BM_EntityWalkers/N   N entities, each a skinned graphic object (15
//                        bones) whose player plays a layer node over two
//                        looping animatics (5 keys a track, an empty
//                        cinematic each); one 1/60 s frame of the scene:
//                        the graphic objects' post-update (the tree updated
//                        and computed, the world pose, handed to the mesh)
//                        and the player updates down the tree (the two
//                        cinematics on the animation's clock).
//   BM_DirectWalkers/N   per walker a multi-blend node over an auto-lerp
//                        node over two play nodes of the same animations,
//                        updated, computed, turned into a world pose and
//                        handed to the same kind of mesh.
//
// 30 is the figure compared (target: at most 1.7 x the direct tree); 100 is
// reported only.
//
// Measured (medians of 3 runs of 3-5 repetitions, load average 12-19 on the
// shared 15 cores): 30 walkers 58-64 us against 56-69 us direct, 0.85-1.14 x
// (the direct figure's own spread is 14 %); 100 walkers 211-237 us against
// 184-246 us. Both are dominated by sampling 4 tracks of 15 bones and the
// world pose; the components add the phase dispatch, the player's
// multi-blend entry and two empty cinematics a walker. No allocation in a
// steady frame.
//
// Run: cmake -DTARN_BENCH=ON ..., then build/.../Bench/BenchEntityAnimation.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "EntityBenchSupport.h"
#include "Engine/App/oGame.h"
#include "Engine/Scene/oGameScene.h"
#include "GameEntity/Anim/oEntityCpntAnimPlayer.h"
#include "GameEntity/Anim/oEntityCpntAnimatics.h"
#include "GameEntity/Look/oEntityCpnt3dGraphicObject.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Reflection/oMetaClass.h"
#include "Render/Animation/oAnimGraphic3dObject.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"

namespace
{
	// The walker's bones: name, parent, bind translation.
	struct oSBenchBone
	{
		char const* m_szName;
		int m_iParent;
		float m_afT[3];
	};
	oSBenchBone const c_aBones[] = {
		{"Hips", -1, {0.f, 0.95f, 0.f}},
		{"Spine", 0, {0.f, 0.15f, 0.f}},
		{"Chest", 1, {0.f, 0.2f, 0.f}},
		{"Neck", 2, {0.f, 0.2f, 0.f}},
		{"Head", 3, {0.f, 0.1f, 0.f}},
		{"UpperArm_L", 2, {0.2f, 0.15f, 0.f}},
		{"LowerArm_L", 5, {0.f, -0.3f, 0.f}},
		{"UpperArm_R", 2, {-0.2f, 0.15f, 0.f}},
		{"LowerArm_R", 7, {0.f, -0.3f, 0.f}},
		{"UpperLeg_L", 0, {0.1f, -0.05f, 0.f}},
		{"LowerLeg_L", 9, {0.f, -0.45f, 0.f}},
		{"Foot_L", 10, {0.f, -0.42f, 0.f}},
		{"UpperLeg_R", 0, {-0.1f, -0.05f, 0.f}},
		{"LowerLeg_R", 12, {0.f, -0.45f, 0.f}},
		{"Foot_R", 13, {0.f, -0.42f, 0.f}},
	};
	constexpr unsigned c_uBones = sizeof(c_aBones) / sizeof(c_aBones[0]);

	oCTResourcePtr<oCSkeleton> oBenchSkeleton()
	{
		oCTResourcePtr<oCSkeleton> skeleton = g_oSkeletonLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
		skeleton->BeginModification();
		oCMatrix4 world[c_uBones];
		for (unsigned i = 0; i < c_uBones; ++i)
		{
			oCBone& bone = skeleton->_AddBone(oCTStr<char>(c_aBones[i].m_szName));
			oCMatrix4 local = oCMatrix4::Identity;
			local.SetTranslation(oCVec3(c_aBones[i].m_afT[0], c_aBones[i].m_afT[1], c_aBones[i].m_afT[2]));
			bone._SetLocalBindPoseMatrix(local);
			if (c_aBones[i].m_iParent >= 0)
			{
				bone._SetParentId(unsigned(c_aBones[i].m_iParent));
				world[i].Mul(world[c_aBones[i].m_iParent], local);
			}
			else
				world[i] = local;
			bone._SetWorldBindPoseMatrix(world[i]);
		}
		skeleton->EndModification();
		return skeleton;
	}

	// A looping cycle: every bone swings about x over 5 keys.
	oCTResourcePtr<oCAnimation> oBenchCycle(float duration, float amplitude)
	{
		oCTResourcePtr<oCAnimation> a = g_oAnimationLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
		a->SetDuration(duration);
		for (unsigned b = 0; b < c_uBones; ++b)
		{
			oCAnimationTrack& track = a->_AddTrack(oCTStr<char>(c_aBones[b].m_szName));
			for (unsigned k = 0; k < 5; ++k)
			{
				oCQuaternion q;
				q.SetFromAxisAngle(oCVec3(1.f, 0.f, 0.f), amplitude * std::sin(float(k) * 1.5707964f + float(b)));
				oCVec3 const t(c_aBones[b].m_afT[0], c_aBones[b].m_afT[1], c_aBones[b].m_afT[2]);
				track.AddEndKey(duration * float(k) * 0.25f, oCAnimKeyTr(q, t), false);
			}
		}
		a->SetResourceState(oIResource::ELoadState::Loaded);
		return a;
	}

	oCTResourcePtr<oCGeometry> oBenchGeometry(oCTResourcePtr<oCSkeleton> const& skeleton)
	{
		oCTResourcePtr<oCGeometry> g = g_oGeometryLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
		oCTResourcePtr<oCMeshBuffer> buffer = g_oMeshBufferLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
		buffer->GrabMeshes().GrabSingle().AddTriangleAndVertices(oCVec3(0.f, 0.f, 0.f), oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f));
		buffer->RecomputeBBox();
		oCTResourcePtr<oCMesh> mesh = g_oMeshLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
		mesh->SetMeshBuffer(buffer);
		g->_AddMesh(mesh);
		g->RecomputeBBox();
		g->SetSkeleton(skeleton);
		return g;
	}

	template <class T>
	T& oAddBenchEntry(oCEntitySettings& settings, char const* name, bool onStart)
	{
		T* s = oCTRegisterClass<T>::MetaClass()->template CreateObjectPtrT<T>();
		s->SetName(name);
		s->SetActivateOnStart(onStart);
		settings.AddEntityCpntSettings(*s);
		return *s;
	}

	class oCBenchGame : public oIGame
	{
	};

	struct oSBenchAssets
	{
		oSBenchAssets() : m_pSkeleton(oBenchSkeleton()), m_pWalk(oBenchCycle(1.f, 0.4f)), m_pWave(oBenchCycle(2.f, 0.2f)) {}
		oCTResourcePtr<oCSkeleton> m_pSkeleton;
		oCTResourcePtr<oCAnimation> m_pWalk;
		oCTResourcePtr<oCAnimation> m_pWave;
	};

	struct oSEntityWalkers
	{
		oCBenchGame m_oGame;
		oCGameScene m_oScene;
		oCEntitySceneContext m_oContext;
		oCEntitySettings m_oSettings;
		oSTime m_oRaw;
		oCEntity* m_pFirst = nullptr;

		oSEntityWalkers(unsigned count, oSBenchAssets const& assets)
		{
			oEntityBenchStart();
			m_oScene._SetGame(m_oGame);
			m_oScene.AddSceneContext(m_oContext);
			m_oScene.GameStart();
			auto& look = oAddBenchEntry<oCEntityCpnt3dGraphicObjectSettings>(m_oSettings, "Look", true);
			look.SetGivenGeometry(oBenchGeometry(assets.m_pSkeleton));
			look.m_oAnimNode.SetCpntName("Player");
			oAddBenchEntry<oCEntityCpntAnimPlayerSettings>(m_oSettings, "Player", false);
			auto& layer = oAddBenchEntry<oCEntityCpntAnimLayerNodeSettings>(m_oSettings, "Layer", true);
			layer.m_oAnimaticPlayer.SetCpntName("Player");
			layer.m_oBaseLayer.SetCpntName("Legs");
			layer.m_oTopLayer.SetCpntName("Arms");
			layer.m_bAutoLerp = false;
			layer.m_oLerp.GrabDefaultValue().SetValue(0.5f);
			for (char const* name : {"Legs", "Arms"})
			{
				auto& a = oAddBenchEntry<oCEntityCpntAnimaticSettings>(m_oSettings, name, false);
				a.m_rAnimation.m_pResource = *name == 'L' ? assets.m_pWalk : assets.m_pWave;
				a.m_oCinematic.SetDuration(a.m_rAnimation.m_pResource->GetDuration());
			}
			m_oSettings.OnGameRegister();
			for (unsigned i = 0; i < count; ++i)
			{
				oCEntity* entity = m_oContext.CreateNewEntity(m_oSettings);
				oCEntitySpawnData data;
				data.m_v3Position = oCVec3(float(i % 10), 0.f, float(i / 10));
				m_oContext.GrabOwnSpawner().AddSpawnableObject(*entity, data);
				if (!m_pFirst)
					m_pFirst = entity;
			}
		}
		~oSEntityWalkers()
		{
			m_oScene.GameStop();
			m_oSettings.OnGameUnregister();
			m_oScene.RemoveSceneContext(m_oContext);
			m_oScene._ClearGame();
		}
		void Frame()
		{
			m_oRaw.Increment(1.f / 60.f);
			m_oScene._GameUpdate(m_oRaw, oSUpdateOptions());
		}
	};

	void BM_EntityWalkers(benchmark::State& state)
	{
		oSBenchAssets assets;
		oSEntityWalkers world(unsigned(state.range(0)), assets);
		world.Frame(); // warm-up: buffers take their sizes
		// Every walker plays its layer, or the figure measures nothing.
		oCEntity const* first = world.m_pFirst;
		auto const* player = first ? static_cast<oCEntityCpntAnimPlayer const*>(
										 first->FindFirstEntityCpnt(*oCTRegisterClass<oCEntityCpntAnimPlayer>::MetaClass(), oCHashId("Player"), false))
								   : nullptr;
		if (!player || !player->GetCurBlendable() || !player->IsPlayerStarted())
		{
			state.SkipWithError("the walkers' players play nothing");
			return;
		}
		g_uBenchAllocations = 0;
		g_bBenchCounting = true;
		for (auto _ : state)
			world.Frame();
		g_bBenchCounting = false;
		state.counters["allocs/frame"] = benchmark::Counter(double(g_uBenchAllocations) / double(state.iterations()));
		state.SetItemsProcessed(state.iterations() * state.range(0));
	}
	BENCHMARK(BM_EntityWalkers)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

	// The same nodes, owned and stepped by hand.
	struct oSDirectWalker
	{
		oCAnimPlayNode m_oLegs, m_oArms;
		oCAnimAutoLerpNode m_oLayer;
		oCAnimMultiBlendNode m_oPlayer;
		oCLocalAnimPose m_oLocal;
		oCWorldAnimPose m_oWorld;
		oCAnimGraphic3dObject m_oMesh;

		oSDirectWalker(oSBenchAssets const& assets, oCTResourcePtr<oCGeometry> const& geometry)
		{
			for (oCAnimPlayNode* n : {&m_oLegs, &m_oArms})
				n->SetSkeleton(assets.m_pSkeleton);
			m_oLegs.SetAnimation(assets.m_pWalk);
			m_oArms.SetAnimation(assets.m_pWave);
			m_oLayer.SetInputs(&m_oLegs, &m_oArms);
			m_oLayer.SetTargetRatio(0.5f);
			m_oLayer.m_oRatio.m_fCurrent = 0.5f;
			m_oPlayer.BlendTo(&m_oLayer, 0.f);
			m_oMesh.SetGeometry(geometry);
		}
		void Frame(oSTime const& t)
		{
			m_oPlayer.Update(t);
			m_oPlayer.Compute(m_oLocal);
			m_oLocal.ComputeWorldPose(m_oWorld, m_oMesh.GetSkeleton());
			m_oMesh.UpdateManualWorldPose(m_oWorld);
		}
	};

	void BM_DirectWalkers(benchmark::State& state)
	{
		oEntityBenchStart();
		oSBenchAssets assets;
		oCTResourcePtr<oCGeometry> geometry = oBenchGeometry(assets.m_pSkeleton);
		std::vector<std::unique_ptr<oSDirectWalker>> walkers;
		for (int i = 0; i < state.range(0); ++i)
			walkers.push_back(std::make_unique<oSDirectWalker>(assets, geometry));
		oSTime t;
		t.Increment(1.f / 60.f);
		for (auto& w : walkers)
			w->Frame(t);
		for (auto _ : state)
		{
			t.Increment(1.f / 60.f);
			for (auto& w : walkers)
				w->Frame(t);
		}
		state.SetItemsProcessed(state.iterations() * state.range(0));
	}
	BENCHMARK(BM_DirectWalkers)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);
} // namespace
