// Skinned characters on Mesa llvmpipe (SDL's offscreen driver) at 320 x 240:
// 100 animated graphic objects of 60 bones (one box per bone, one mesh
// listing every bone, shader "u_SkinnedColor"), each showing a pose of its
// own, in a 10 x 10 grid.
//
//   BM_ViewLayerCharacters   a frame of the view layer's opaque pass over the
//                            scene graph (insertion, routing, binding, the 60
//                            skinning matrices and the draw), glFinish
//   BM_HandWrittenCharacters the same program, buffers and target driven by
//                            hand: per character the 60 inverse-bind x pose
//                            products, the matrices, the colour and the draw
//
// Counters: GL calls, look-ups and objects made per steady frame (0 expected).
//
// Measured (medians of 3 and 5 runs, load average 24-28 on the shared 15
// cores, llvmpipe's threads unpinned then on one core): the view layer 11.0
// and 15.6 ms, by hand 10.8 and 11.8 ms (spread 0.4-2 ms): 1.0-1.3x. Both
// frames are llvmpipe skinning 144,000 vertices with 60 matrices each; the
// layer sends 508 GL calls a frame against 314, makes no object and looks
// nothing up.
//
//   SDL_VIDEODRIVER=offscreen taskset -c <cpu> BenchSkinnedCharacters --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "Basis/oCamera.h"
#include "GlBenchContext.h"
#include "GlEngine/oGlFunctions.h"
#include "GlEngine/oGlMeshBuffer.h"
#include "GlEngine/oGlsl.h"
#include "GlEngine/oGlslRenderModule.h"
#include "Render/Animation/oAnimGraphic3dObject.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Meshes/oSkeleton.h"
#include "Render/Module/oGfxView.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Scene/oSceneGraph.h"
#include "Render/Shaders/oGraphicsId.h"
#include "Render/Shaders/oShader.h"
#include "Render/Shaders/oShaderParam.h"
#include "Render/Views/oViewRenderLayer.h"
#include "Spatial/oTriangleMesh.h"
#include "Spatial/oVertexLayer.h"

namespace
{
	constexpr unsigned c_uCharacters = 100, c_uBones = 60;
	constexpr unsigned c_uWidth = 320, c_uHeight = 240;

	unsigned BenchParent(unsigned b) { return b == 0 ? c_uNoBone : (b % 4 ? b - 1 : 0); }

	oCMatrix4 Turn(float radians, oCVec3 const& t)
	{
		oCQuaternion q;
		q.SetFromAxisAngle(oCVec3(0.f, 0.f, 1.f), radians);
		oCMatrix4 m;
		oCAnimKeyTr(q, t).ToMatrix(m);
		return m;
	}

	struct oSCharactersWorld
	{
		oSCharactersWorld()
		{
			m_bReady = m_oGl.Open();
			if (!m_bReady)
				return;
			m_pModule = m_oGl.m_pModule;
			m_oView.SetSize(oCUInt2(c_uWidth, c_uHeight));
			_BuildCharacters();
			_BuildLayer();
			m_oGraph._UpdateSceneGraph();
			// The first frame builds the variant, the vertex array and the locations.
			m_oPipeline.Render(m_oView);
			g_oGl.Finish();
			oCShader* shader = m_pMaterial->m_pShader.Get();
			for (oCShader::oSVariantEntry const& entry : shader ? shader->GetVariants() : oCTVector<oCShader::oSVariantEntry>())
				if (entry.m_pVariant && oGlslShaderInfo::Of(*entry.m_pVariant))
					m_pVariant = entry.m_pVariant;
			m_bReady = m_pVariant.Get() != nullptr;
		}
		~oSCharactersWorld()
		{
			if (m_pModule)
			{
				m_oPipeline.ClearLayers();
				m_oGraph.GrabRootNode().DestroyAllChildren();
				m_pVariant.Clear();
				m_pMaterial.Clear();
				m_pBuffer.Clear();
				m_pSkeleton.Clear();
				g_oGeometryLibrary.FlushPendingResources();
				g_oMeshLibrary.FlushPendingResources();
			}
			m_oGl.Close();
		}

		// A chain of bones 0.1 apart, every fourth back on the root; one box
		// of 0.06 per bone, rigid on it.
		void _BuildCharacters()
		{
			m_pSkeleton = g_oSkeletonLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
			m_pSkeleton->BeginModification();
			for (unsigned b = 0; b < c_uBones; ++b)
			{
				oCBone& bone = m_pSkeleton->_AddBone(oCTStr<char>(("Bone" + std::to_string(b)).c_str()));
				bone._SetSkinningName(bone.GetName());
				bone._SetParentId(BenchParent(b));
				bone._SetLocalBindPoseMatrix(Turn(0.f, oCVec3(b % 4 ? 0.f : 0.02f * float(b % 7), b ? 0.1f : 0.f, 0.f)));
			}
			for (unsigned b = 0; b < c_uBones; ++b)
			{
				m_pSkeleton->GrabBone(b)._CalcWorldBindPoseMatrixFromLocal();
				m_pSkeleton->GrabBone(b)._CalcInverseBindPoseMatrix();
			}
			m_pSkeleton->EndModification();

			m_pBuffer = oCMeshBuffer::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::InstallNow | oCMeshBuffer::c_uRequestKeepRamData));
			m_pBuffer->Lock();
			oSTriangleMesh& mesh = m_pBuffer->GrabMeshes().GrabSingle();
			for (unsigned b = 0; b < c_uBones; ++b)
			{
				unsigned const first = mesh.GetNbVertices();
				mesh.AddCenteredBox(oCVec3(0.06f, 0.06f, 0.06f), oCColor(1.f, 1.f, 1.f, 1.f), false);
				oCVec3 const at = m_pSkeleton->GetBone(b).GetWorldBindPoseMatrix().GetTranslation();
				for (unsigned v = first; v < mesh.GetNbVertices(); ++v)
					mesh.m_aVertices[v].m_v3Position += at;
				mesh.m_asBoneNames.AddCopy(m_pSkeleton->GetBone(b).GetName());
			}
			oCSkinningVertexLayer* skin = mesh.FindOrAddVertexLayerT<oCSkinningVertexLayer>(oIVertexLayer::c_sNameSkinning);
			for (unsigned v = 0; v < mesh.GetNbVertices(); ++v)
				skin->m_aData[v].SetRigidX(uint8_t(v / 24));
			m_pBuffer->AddLockFlags(oCMeshBuffer::c_uLockVertices);
			m_pBuffer->Unlock();
			m_pBuffer->RecomputeBBox();
			m_pBuffer->SetMaxDistanceBoneToVx(0.06f);

			m_pMaterial = g_oMaterialLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
			m_pMaterial->Lock();
			m_pMaterial->SetShaderName(oCTStrLiteral<char>("u_SkinnedColor"));
			m_pMaterial->Unlock();
			m_pMaterial->m_bUsesVertexColor = false;
			m_pMaterial->m_oUnlit = oCTriBool(true);
			m_pMaterial->GrabParams().AddParamVec4(oCGfxId("u_color"))->SetValueColor(oCColor(0.9f, 0.5f, 0.2f, 1.f));
			oCTResourcePtr<oCMesh> part = g_oMeshLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
			part->SetMeshBuffer(m_pBuffer);
			part->SetMaterial(m_pMaterial);
			oCTResourcePtr<oCGeometry> geometry = g_oGeometryLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
			geometry->_AddMesh(part);
			geometry->SetSkeleton(m_pSkeleton);
			geometry->RecomputeBBox();

			m_aPoses.resize(c_uCharacters);
			for (unsigned c = 0; c < c_uCharacters; ++c)
			{
				// Each character bends its chain by an angle of its own.
				oCLocalAnimPose local;
				local.m_aKeys.SetLength(c_uBones);
				for (unsigned b = 0; b < c_uBones; ++b)
				{
					local.m_aKeys[b].SetFromMatrix(m_pSkeleton->GetBone(b).GetLocalBindPoseMatrix());
					local.m_aKeys[b].m_qRotation.SetFromAxisAngle(oCVec3(0.f, 0.f, 1.f), 0.02f * float((c + b) % 9));
				}
				local.ComputeWorldPose(m_aPoses[c], *m_pSkeleton);
				oCBasic3dGraphNode* node = oNew<oCBasic3dGraphNode>();
				m_oGraph.AttachToRootNode(*node);
				node->SetTranslation(oCVec3(0.6f * (float(c % 10) - 4.5f), 0.f, -0.6f * float(c / 10)));
				oCAnimGraphic3dObject* object = oNew<oCAnimGraphic3dObject>();
				object->SetGeometry(geometry);
				node->AttachObject(*object);
				object->UpdateManualWorldPose(m_aPoses[c]);
				m_apObjects.push_back(object);
			}
		}

		void _BuildLayer()
		{
			m_oCamera.SetPosition(oCVec3(0.f, 4.f, 4.f));
			m_oCamera.SetLookAt(oCVec3(0.f, 1.f, -3.f));
			m_oCamera.SetHeightFovInDegree(60.f);
			m_oCamera.SetNear(0.5f);
			m_oCamera.SetFar(50.f);
			m_oCamera.SetClearColor(oCColor(0.f, 0.f, 0.f, 1.f));
			m_pLayer = new oCViewRenderLayer;
			m_pLayer->SetName(oCTStrLiteral<char>("Characters"));
			m_pLayer->AddDefaultOpaquePass();
			m_pLayer->SetCamera(&m_oCamera);
			m_pLayer->SetSceneGraph(&m_oGraph);
			m_pLayer->CreateColorAndDepthRt(m_oView, oSTexturePixelFormat::RGBA8, 1);
			m_pLayer->SetOutput(true);
			m_oPipeline.AddLayer(*m_pLayer);
			m_oPipeline._ComputeLayersOrdering();
		}

		oCGlBenchContext m_oGl;
		bool m_bReady = false;
		oCGlslRenderModule* m_pModule = nullptr;
		oCGfxView m_oView;
		oCRenderPipeline m_oPipeline;
		oCSceneGraph m_oGraph;
		oCCamera m_oCamera;
		oCViewRenderLayer* m_pLayer = nullptr; // owned by the pipeline
		oCTResourcePtr<oCSkeleton> m_pSkeleton;
		oCTResourcePtr<oCMeshBuffer> m_pBuffer;
		oCTResourcePtr<oCMaterial> m_pMaterial;
		oCTResourcePtr<oCShaderVariant> m_pVariant; // what the pass bound
		std::vector<oCWorldAnimPose> m_aPoses;
		std::vector<oCAnimGraphic3dObject*> m_apObjects;
	};

	oSCharactersWorld& World()
	{
		static oSCharactersWorld s_oWorld;
		return s_oWorld;
	}
} // namespace

static void BM_ViewLayerCharacters(benchmark::State& state)
{
	oSCharactersWorld& world = World();
	if (!world.m_bReady)
		return state.SkipWithError("no GL context or the variant does not build");
	oGlBenchTimeSteadyFrames(state, [&] { world.m_oPipeline.Render(world.m_oView); });
}
BENCHMARK(BM_ViewLayerCharacters)->Unit(benchmark::kMillisecond);

// The same characters with GL called directly: the layer's target, the
// program the pass bound, one vertex array over the mesh buffer's streams,
// then per character its skinning matrices, colour, matrix and draw.
static void BM_HandWrittenCharacters(benchmark::State& state)
{
	oSCharactersWorld& world = World();
	if (!world.m_bReady)
		return state.SkipWithError("no GL context or the variant does not build");
	GLuint const program = oGlslShaderInfo::Of(*world.m_pVariant)->m_uProgram;
	GLint const mvp = g_oGl.GetUniformLocation(program, "modelViewProj");
	GLint const bones = g_oGl.GetUniformLocation(program, "boneMatrix");
	GLint const colour = g_oGl.GetUniformLocation(program, "u_color");
	GLint const position = g_oGl.GetAttribLocation(program, "position");
	GLint const weights = g_oGl.GetAttribLocation(program, "inSkinWeights");
	GLint const indices = g_oGl.GetAttribLocation(program, "inSkinIndices");
	oCGlMeshBuffer& gl = *static_cast<oCGlMeshBuffer*>(world.m_pBuffer->m_pApiData);
	unsigned const indexCount = 3 * world.m_pBuffer->GetMeshes().GetSingle().GetNbTriangles();
	GLuint vao = 0;
	g_oGl.GenVertexArrays(1, &vao);
	g_oGl.BindVertexArray(vao);
	g_oGl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.m_oIndices16.GetName());
	g_oGl.BindBuffer(GL_ARRAY_BUFFER, gl.m_oBase.GetName());
	g_oGl.VertexAttribPointer(GLuint(position), 3, GL_FLOAT, GL_FALSE, sizeof(oCGlMeshBuffer::VertexBase), nullptr);
	g_oGl.EnableVertexAttribArray(GLuint(position));
	g_oGl.BindBuffer(GL_ARRAY_BUFFER, gl.m_oSkin.GetName());
	g_oGl.VertexAttribPointer(GLuint(weights), 4, GL_FLOAT, GL_FALSE, sizeof(oCGlMeshBuffer::VertexSkin), nullptr);
	g_oGl.EnableVertexAttribArray(GLuint(weights));
	g_oGl.VertexAttribPointer(GLuint(indices), 4, GL_FLOAT, GL_FALSE, sizeof(oCGlMeshBuffer::VertexSkin), reinterpret_cast<void const*>(uintptr_t(16)));
	g_oGl.EnableVertexAttribArray(GLuint(indices));
	g_oGl.BindVertexArray(0);
	g_oGl.BindBuffer(GL_ARRAY_BUFFER, 0);
	oCSkeleton const& skeleton = *world.m_pSkeleton;
	oCMatrix4 viewProjection;
	world.m_oCamera.ComputeViewProjectionMatrix(oCUInt2(c_uWidth, c_uHeight), viewProjection, false, false);
	std::vector<oCMatrix4> skinning(c_uBones);
	auto frame = [&] {
		world.m_pModule->SetRenderTarget(world.m_pLayer->GetRenderTarget());
		world.m_pModule->Clear(oCColor(0.f, 0.f, 0.f, 1.f), true, true, false);
		g_oGl.Enable(GL_DEPTH_TEST);
		g_oGl.UseProgram(program);
		float const rgba[4] = {0.9f, 0.5f, 0.2f, 1.f};
		g_oGl.Uniform4fv(colour, 1, rgba);
		g_oGl.BindVertexArray(vao);
		for (unsigned c = 0; c < c_uCharacters; ++c)
		{
			oCWorldAnimPose const& pose = world.m_aPoses[c];
			for (unsigned b = 0; b < c_uBones; ++b)
				skinning[b].Mul(pose.m_amMatrices[b], skeleton.GetBone(b).GetInverseBindPoseMatrix());
			g_oGl.UniformMatrix4fv(bones, GLsizei(c_uBones), GL_FALSE, &skinning[0].m_af[0][0]);
			oCMatrix4 m;
			m.Mul(viewProjection, world.m_apObjects[c]->GetNode()->GetWorldTransform());
			g_oGl.UniformMatrix4fv(mvp, 1, GL_FALSE, &m.m_af[0][0]);
			g_oGl.DrawElements(GL_TRIANGLES, GLsizei(indexCount), GL_UNSIGNED_SHORT, nullptr);
		}
		g_oGl.BindVertexArray(0);
		g_oGl.UseProgram(0);
		g_oGl.Disable(GL_DEPTH_TEST);
		world.m_pModule->SetRenderTarget(nullptr);
	};
	oGlBenchTimeSteadyFrames(state, frame);
	g_oGl.DeleteVertexArrays(1, &vao);
}
BENCHMARK(BM_HandWrittenCharacters)->Unit(benchmark::kMillisecond);
