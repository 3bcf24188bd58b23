// Animation node trees over a 60-bone skeleton (a spine with limbs) and
// animations of 60 tracks of 31 keys in bone order, every tree at its own
// time, looping.
//
//   BM_FlatSampling      each track sampled into a flat array of keys in bone
//                        order (oCAnimationTrack::ComputeValueAtTime)
//   BM_EvalNode          oCAnimEvalNode::Compute for every tree
//   BM_FlatFade          two animations sampled as above, then a slerp and a
//                        lerp per bone into a third array
//   BM_BlendNodeFade     oCAnimBlendNode::Update mid-fade for every tree (both
//                        animations advanced and sampled, then the pose lerp)
//
//   BM_FlatFadeToWorld   the flat fade, then each blended key as a matrix
//                        times its parent's world matrix, parents first, and
//                        the box of the bone positions
//   BM_AnimObjectsStep   the shared step of that many animated graphic
//                        objects mid-fade (blend-node update, local to world,
//                        bounds), run by the graph's scheduler
//
// Each takes the tree count as argument (100, and 1,000 to report).
//
// Measured (CPU time, medians of 5 on one pinned core, load average 24-28):
// BM_AnimObjectsStep/100 1.13-1.29 ms against BM_FlatFadeToWorld/100
// 0.99-1.16 ms (1.1-1.2x); at 1,000, 12.5-13.6 ms against 10.2-11.9 ms
// (1.2x). Beyond the loop's work the step keeps the blend node's state, bounds
// the pose and checks every matrix is finite (not timed apart).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Render/Animation/oAnimBlendNode.h"
#include "Render/Animation/oAnimGraphic3dObject.h"
#include "Render/Animation/oAnimation.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Meshes/oSkeleton.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Scene/oSceneGraph.h"
#include "Spatial/oTriangleMesh.h"
#include "Threading/oScheduler.h"

namespace
{
	constexpr unsigned c_uBones = 60, c_uKeys = 31;
	constexpr float c_fDuration = 1.2f;

	unsigned BenchParent(unsigned b) { return b == 0 ? c_uNoBone : (b % 4 ? b - 1 : 0); }

	float BenchTime(unsigned k)
	{
		float const u = float(k) / float(c_uKeys - 1);
		return c_fDuration * (u + (k && k + 1 < c_uKeys ? 0.3f * u * (1.f - u) : 0.f));
	}
	oCAnimKeyTr BenchKey(unsigned variant, unsigned track, unsigned k)
	{
		float const a = 0.21f * float(track) + 0.4f * float(k) + 1.3f * float(variant);
		oCQuaternion q;
		q.SetFromAxisAngle(oCVec3(std::sin(a), 0.6f, std::cos(a)).GetNormalized(), 0.3f + std::sin(1.7f * a));
		return oCAnimKeyTr(q, oCVec3(std::sin(a), 0.1f * float(track), std::cos(0.5f * a)));
	}
	float TreeTime(unsigned tree, unsigned trees) { return c_fDuration * (float(tree) + 0.37f) / float(trees); }

	std::string BoneName(unsigned b) { return "Rig:Bone" + std::to_string(b); }

	oCTResourcePtr<oCSkeleton> BenchSkeleton()
	{
		oCTResourcePtr<oCSkeleton> skeleton = g_oSkeletonLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
		skeleton->BeginModification();
		for (unsigned b = 0; b < c_uBones; ++b)
			skeleton->_AddBone(oCTStr<char>(BoneName(b).c_str())).m_uParent = BenchParent(b);
		skeleton->EndModification();
		return skeleton;
	}

	oCTResourcePtr<oCAnimation> BenchAnimation(unsigned variant)
	{
		oCTResourcePtr<oCAnimation> animation = g_oAnimationLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
		for (unsigned t = 0; t < c_uBones; ++t)
		{
			oCAnimationTrack& track = animation->_AddTrack(oCTStr<char>(("Anim:Bone" + std::to_string(t)).c_str()));
			for (unsigned k = 0; k < c_uKeys; ++k)
				track.AddEndKey(BenchTime(k), BenchKey(variant, t, k), false);
		}
		animation->SetDuration(c_fDuration);
		return animation;
	}

	void SampleFlat(oCAnimation const& animation, float time, oCAnimKeyTr* keys)
	{
		for (unsigned b = 0; b < c_uBones; ++b)
			animation.GetTrack(b).ComputeValueAtTime(time, keys[b], true);
	}

	void BM_FlatSampling(benchmark::State& state)
	{
		unsigned const trees = unsigned(state.range(0));
		oCTResourcePtr<oCAnimation> const animation = BenchAnimation(0);
		std::vector<oCAnimKeyTr> keys(size_t(trees) * c_uBones);
		for (auto _ : state)
		{
			for (unsigned tree = 0; tree < trees; ++tree)
				SampleFlat(*animation, TreeTime(tree, trees), keys.data() + size_t(tree) * c_uBones);
			benchmark::DoNotOptimize(keys.data());
		}
		state.SetItemsProcessed(int64_t(state.iterations()) * trees * c_uBones);
	}

	void BM_EvalNode(benchmark::State& state)
	{
		unsigned const trees = unsigned(state.range(0));
		oCTResourcePtr<oCSkeleton> const skeleton = BenchSkeleton();
		oCTResourcePtr<oCAnimation> const animation = BenchAnimation(0);
		std::vector<oCAnimEvalNode> nodes(trees);
		std::vector<oCLocalAnimPose> poses(trees);
		for (unsigned tree = 0; tree < trees; ++tree)
		{
			nodes[tree].SetSkeleton(skeleton);
			nodes[tree].SetAnimation(animation);
			nodes[tree].m_fCurTime = TreeTime(tree, trees);
			nodes[tree].Compute(poses[tree]);
		}
		for (auto _ : state)
		{
			for (unsigned tree = 0; tree < trees; ++tree)
				nodes[tree].Compute(poses[tree]);
			benchmark::DoNotOptimize(poses.data());
		}
		state.SetItemsProcessed(int64_t(state.iterations()) * trees * c_uBones);
	}

	void BM_FlatFade(benchmark::State& state)
	{
		unsigned const trees = unsigned(state.range(0));
		oCTResourcePtr<oCAnimation> const from = BenchAnimation(0), to = BenchAnimation(1);
		std::vector<oCAnimKeyTr> a(c_uBones), b(c_uBones), blended(size_t(trees) * c_uBones);
		for (auto _ : state)
		{
			for (unsigned tree = 0; tree < trees; ++tree)
			{
				float const time = TreeTime(tree, trees);
				SampleFlat(*from, time, a.data());
				SampleFlat(*to, time * 0.5f, b.data());
				oCAnimKeyTr* out = blended.data() + size_t(tree) * c_uBones;
				for (unsigned k = 0; k < c_uBones; ++k)
					out[k].SetLerp(a[k], b[k], 0.4f);
			}
			benchmark::DoNotOptimize(blended.data());
		}
		state.SetItemsProcessed(int64_t(state.iterations()) * trees * c_uBones);
	}

	void BM_BlendNodeFade(benchmark::State& state)
	{
		unsigned const trees = unsigned(state.range(0));
		oCTResourcePtr<oCSkeleton> const skeleton = BenchSkeleton();
		oCTResourcePtr<oCAnimation> const from = BenchAnimation(0), to = BenchAnimation(1);
		std::vector<std::unique_ptr<oCAnimBlendNode>> nodes(trees);
		oSTime step;
		step.m_fDelta = 1.f / 60.f;
		for (unsigned tree = 0; tree < trees; ++tree)
		{
			nodes[tree] = std::make_unique<oCAnimBlendNode>();
			oCAnimBlendNode& node = *nodes[tree];
			node.SetSkeleton(skeleton);
			node.BlendAnimation(oCAnimationPlay(from, true, oSRootMotion::None, TreeTime(tree, trees)), 0.f);
			node.Update(step);
			// A fade that outlasts the run: always mid-fade.
			node.BlendAnimation(oCAnimationPlay(to, true, oSRootMotion::None, 0.f, 0.5f), 1e9f);
			node.Update(step);
		}
		int wraps = 0;
		for (auto _ : state)
		{
			for (unsigned tree = 0; tree < trees; ++tree)
				benchmark::DoNotOptimize(nodes[tree]->Update(step, wraps));
		}
		state.SetItemsProcessed(int64_t(state.iterations()) * trees * c_uBones);
	}
	void BM_FlatFadeToWorld(benchmark::State& state)
	{
		unsigned const trees = unsigned(state.range(0));
		oCTResourcePtr<oCAnimation> const from = BenchAnimation(0), to = BenchAnimation(1);
		std::vector<oCAnimKeyTr> a(c_uBones), b(c_uBones);
		std::vector<oCMatrix4> world(size_t(trees) * c_uBones);
		std::vector<oCBox3> boxes(trees);
		for (auto _ : state)
		{
			for (unsigned tree = 0; tree < trees; ++tree)
			{
				float const time = TreeTime(tree, trees);
				SampleFlat(*from, time, a.data());
				SampleFlat(*to, time * 0.5f, b.data());
				oCMatrix4* out = world.data() + size_t(tree) * c_uBones;
				oCBox3 box = oCBox3::Empty;
				// Bone order is parent-first here.
				for (unsigned k = 0; k < c_uBones; ++k)
				{
					oCAnimKeyTr key;
					key.SetLerp(a[k], b[k], 0.4f);
					oCMatrix4 local;
					key.ToMatrix(local);
					unsigned const parent = BenchParent(k);
					if (parent == c_uNoBone)
						out[k] = local;
					else
						out[k].Mul(out[parent], local);
					box.Extend(out[k].GetTranslation());
				}
				boxes[tree] = box;
			}
			benchmark::DoNotOptimize(world.data());
			benchmark::DoNotOptimize(boxes.data());
		}
		state.SetItemsProcessed(int64_t(state.iterations()) * trees * c_uBones);
	}

	void BM_AnimObjectsStep(benchmark::State& state)
	{
		unsigned const trees = unsigned(state.range(0));
		oCTResourcePtr<oCSkeleton> const skeleton = BenchSkeleton();
		oCTResourcePtr<oCAnimation> const from = BenchAnimation(0), to = BenchAnimation(1);
		// One mesh listing every bone.
		oCTResourcePtr<oCGeometry> geometry = g_oGeometryLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
		oCTResourcePtr<oCMeshBuffer> buffer = g_oMeshBufferLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
		oSTriangleMesh& mesh = buffer->GrabMeshes().GrabSingle();
		mesh.AddTriangleAndVertices(oCVec3(0.f, 0.f, 0.f), oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f));
		for (unsigned bone = 0; bone < c_uBones; ++bone)
			mesh.m_asBoneNames.AddCopy(oCTString<char>(BoneName(bone).c_str()));
		buffer->RecomputeBBox();
		buffer->SetMaxDistanceBoneToVx(0.3f);
		oCTResourcePtr<oCMesh> part = g_oMeshLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
		part->SetMeshBuffer(buffer);
		geometry->_AddMesh(part);
		geometry->SetSkeleton(skeleton);
		geometry->RecomputeBBox();

		oCScheduler scheduler;
		std::unique_ptr<oCSceneGraph> graph = std::make_unique<oCSceneGraph>();
		graph->SetScheduler(&scheduler);
		oSTime step;
		step.m_fDelta = 1.f / 60.f;
		std::vector<oCAnimGraphic3dObject*> objects(trees);
		for (unsigned tree = 0; tree < trees; ++tree)
		{
			oCBasic3dGraphNode* node = oNew<oCBasic3dGraphNode>();
			graph->AttachToRootNode(*node);
			oCAnimGraphic3dObject* object = objects[tree] = oNew<oCAnimGraphic3dObject>();
			object->SetGeometry(geometry);
			node->AttachObject(*object);
			oCAnimBlendNode& blend = object->GrabBlendNode();
			blend.BlendAnimation(oCAnimationPlay(from, true, oSRootMotion::None, TreeTime(tree, trees)), 0.f);
			blend.Update(step);
			// A fade that outlasts the run: always mid-fade.
			blend.BlendAnimation(oCAnimationPlay(to, true, oSRootMotion::None, 0.f, 0.5f), 1e9f);
		}
		graph->_UpdateSceneGraph();
		for (auto _ : state)
		{
			scheduler.Run(step);
			benchmark::DoNotOptimize(objects[0]->GetPoseInUse().m_amMatrices.GetData());
		}
		state.SetItemsProcessed(int64_t(state.iterations()) * trees * c_uBones);
		graph->GrabRootNode().DestroyAllChildren();
	}
} // namespace

BENCHMARK(BM_FlatSampling)->Arg(100)->Arg(1000);
BENCHMARK(BM_EvalNode)->Arg(100)->Arg(1000);
BENCHMARK(BM_FlatFade)->Arg(100)->Arg(1000);
BENCHMARK(BM_BlendNodeFade)->Arg(100)->Arg(1000);
BENCHMARK(BM_FlatFadeToWorld)->Arg(100)->Arg(1000);
BENCHMARK(BM_AnimObjectsStep)->Arg(100)->Arg(1000);
