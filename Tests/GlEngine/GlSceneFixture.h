#pragma once
// A scene graph drawn through a render pipeline on Mesa: GlSceneTest gives
// the graph, a camera, a view of the size the test asks, a white 2 x 2
// texture and helpers that place meshes and lights. The pipeline's layers
// come from the test.
//
//     class MyScene : public GlSceneTest {};
//     TEST_F(MyScene, X) {
//         oCShader& shader = *Build("u_ForwardLit").m_pShader;
//         Place(Quad(4.f, false), Material(shader, oCColor(1, 1, 1, 1), oCMaterial::AlphaMode::Opaque), oCVec3(0, 0, 0));
//         ... layers into m_oPipeline, then m_oPipeline.Render(m_oView) ...
//     }
//
// The deferred path: GBufferMaterial gives a "u_GBufferSurface" material,
// RenderDeferredFrame draws the graph into a geometry buffer ("Base Layer",
// three RGBA16F targets and depth) and lights it with a deferred PBR lights
// layer (two RGBA16F targets, the base layer's depth linked); LitImage
// reads diffuse + specular back as an RGBA8 frame.
//
// TearDown empties the pipeline and the graph and flushes the geometries and
// meshes (they hold the materials) before the module goes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "Basis/oCamera.h"
#include "GlEngine/oGlBuffer.h"
#include "GlslModuleFixture.h"
#include "Render/Views/oDeferredPbrLightsLayer.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Module/oGfxView.h"
#include "Render/Scene/oGraphic3dObject.h"
#include "Render/Scene/oLight.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Scene/oSceneGraph.h"
#include "Render/Materials/oTexture.h"
#include "Render/Views/oViewRenderLayer.h"

class GlSceneTest : public GlslModuleTest
{
protected:
	void SetUpScene(oCUInt2 const& viewSize)
	{
		m_oSaved = oCRenderSettings::Get();
		m_pWhite = oCTexture::Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::InstallNow));
		m_pWhite->Lock();
		m_pWhite->SetDimensions(oCUInt2(2, 2));
		uint8_t* pixels = static_cast<uint8_t*>(m_pWhite->GetOrAllocPixelsRaw(4, 4));
		ASSERT_NE(pixels, nullptr);
		for (unsigned i = 0; i < 16; ++i)
			pixels[i] = 255;
		m_pWhite->Unlock();
		m_oView.SetSize(viewSize);
		m_bScene = true;
	}
	void TearDown() override
	{
		if (m_pModule && m_bScene)
		{
			m_oPipeline.ClearLayers();
			m_oPipeline.GrabShadowLayerCache().Dealloc();
			m_oGraph.GrabRootNode().DestroyAllChildren();
			m_apMaterials.clear();
			m_pWhite.Clear();
			g_oGeometryLibrary.FlushPendingResources();
			g_oMeshLibrary.FlushPendingResources();
			oCRenderSettings::Grab() = m_oSaved;
		}
		GlslModuleTest::TearDown();
	}

	// A material of that shader, colour ("u_color") and alpha mode, the white
	// texture as "u_DiffuseMap"; kept until TearDown.
	oCMaterial* Material(oCShader& shader, oCColor const& colour, unsigned alphaMode)
	{
		oCTResourcePtr<oCMaterial> m = g_oMaterialLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
		m->m_pShader = &shader;
		m->SetAlphaMode(alphaMode);
		m->m_oUnlit = oCTriBool(false);
		m->m_bUsesVertexColor = false;
		m->GrabParams().AddParamVec4(oCGfxId("u_color"))->SetValueColor(colour);
		m->GrabParams().AddParamTexture(oCGfxId("u_DiffuseMap"))->SetValue(oTTexturePtr(m_pWhite.Get()));
		m_apMaterials.push_back(m);
		return m.Get();
	}
	// A geometry-buffer surface of that albedo, roughness and metalness.
	oCMaterial* GBufferMaterial(oCColor const& albedo, float roughness, float metalness)
	{
		if (!m_pGBufferShader)
			m_pGBufferShader = Build("u_GBufferSurface").m_pShader;
		oCMaterial* m = Material(*m_pGBufferShader, albedo, oCMaterial::AlphaMode::Opaque);
		m->GrabParams().AddParamFloat(oCGfxId("u_Roughness"))->SetValue(roughness);
		m->GrabParams().AddParamFloat(oCGfxId("u_Metalness"))->SetValue(metalness);
		return m;
	}

	// The geometry buffer and the lights layer drawn once through the
	// pipeline (built at the first call, drawn again at the next ones).
	oCDeferredPbrLightsRenderLayer& RenderDeferredFrame()
	{
		if (!m_pLights)
		{
			m_oCamera.SetClearColor(oCColor(0.f, 0.f, 0.f, 0.f));
			m_pBase = new oCViewRenderLayer;
			m_pBase->SetName(oCTStrLiteral<char>("Base Layer"));
			m_pBase->AddDefaultOpaquePass();
			m_pBase->SetCamera(&m_oCamera);
			m_pBase->SetSceneGraph(m_pFrameGraph);
			oSTexturePixelFormat::Type const formats[3] = {oSTexturePixelFormat::RGBA16F, oSTexturePixelFormat::RGBA16F, oSTexturePixelFormat::RGBA16F};
			EXPECT_NE(m_pBase->CreateColorsAndDepthRt(m_oView, formats, 3), nullptr);
			m_pLights = new oCDeferredPbrLightsRenderLayer;
			m_pLights->SetName(oCTStrLiteral<char>("Deferred Light Layer"));
			EXPECT_NE(m_pLights->CreateColorAndLinkedDepthRt(m_oView, m_pBase->GetRenderTarget()->GetDepth().Get(), oSTexturePixelFormat::RGBA16F, 2), nullptr);
			EXPECT_TRUE(m_pLights->BindGeometryBuffers(*m_pBase));
			m_pLights->AddInputDependency(*m_pBase);
			m_pLights->SetSceneGraph(m_pFrameGraph);
			m_pLights->SetCamera(&m_oCamera);
			m_pLights->SetOutput(true);
			m_oPipeline.AddLayer(*m_pBase);
			m_oPipeline.AddLayer(*m_pLights);
			m_oPipeline._ComputeLayersOrdering();
		}
		m_pFrameGraph->_UpdateSceneGraph();
		m_oPipeline.Render(m_oView);
		return *m_pLights;
	}

	// RGBA floats of a colour texture, bottom row first (empty when unreadable).
	std::vector<float> ReadFloats(oCTexture* texture) const
	{
		oCGlTexture const* gl = texture ? static_cast<oCGlTexture const*>(texture->m_pApiData) : nullptr;
		if (!gl)
			return {};
		std::vector<float> values(size_t(gl->m_uWidth) * gl->m_uHeight * 4, -1.f);
		gl->Bind();
		g_oGl.GetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, values.data());
		g_oGl.BindTexture(GL_TEXTURE_2D, 0);
		return values;
	}
	std::vector<float> ReadLight(unsigned target) const { return ReadFloats(m_pLights->GetRenderTarget()->GetColor(target).Get()); }

	// Diffuse plus specular, clamped to 0..1 and scaled to 255, opaque.
	std::vector<uint8_t> LitImage() const
	{
		std::vector<float> const diffuse = ReadLight(0), specular = ReadLight(1);
		std::vector<uint8_t> rgba(diffuse.size());
		if (diffuse.size() != specular.size())
			return {};
		for (size_t i = 0; i < rgba.size(); ++i)
		{
			float const v = (i & 3) == 3 ? 1.f : diffuse[i] + specular[i];
			rgba[i] = uint8_t(std::lround((v < 0.f ? 0.f : v > 1.f ? 1.f
																   : v) *
										  255.f));
		}
		return rgba;
	}

	// A geometry of one mesh of that buffer and material.
	oCTResourcePtr<oCGeometry> Geometry(oCMeshBuffer& buffer, oCMaterial* material)
	{
		buffer.RecomputeBBox();
		oCTResourcePtr<oCMesh> mesh = g_oMeshLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
		mesh->SetMeshBuffer(oCTResourcePtr<oCMeshBuffer>(&buffer));
		mesh->SetMaterial(oCTResourcePtr<oCMaterial>(material));
		oCTResourcePtr<oCGeometry> geometry = g_oGeometryLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
		geometry->_AddMesh(mesh);
		geometry->RecomputeBBox();
		return geometry;
	}
	// A graphic object of one mesh on a new primary node at `at`.
	oCBasic3dGraphNode& Place(oCMeshBuffer& buffer, oCMaterial* material, oCVec3 const& at)
	{
		oCTResourcePtr<oCGeometry> geometry = Geometry(buffer, material);
		oCBasic3dGraphNode* node = oNew<oCBasic3dGraphNode>();
		m_oGraph.AttachToRootNode(*node);
		oCGraphic3dObject* object = oNew<oCGraphic3dObject>();
		object->SetGeometry(geometry);
		node->AttachObject(*object);
		node->SetTranslation(at);
		return *node;
	}
	// A quad facing +y (flat) or +z (upright), centred on the origin.
	oCMeshBuffer& Quad(float half, bool upright)
	{
		return Mesh([&](oSTriangleMesh& mesh) {
			oCTVector<oSVertex>& v = mesh.SetVertexCount(4);
			float const c[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
			for (unsigned i = 0; i < 4; ++i)
			{
				v[i].m_v3Position = upright ? oCVec3(c[i][0], c[i][1], 0.f) : oCVec3(c[i][0], 0.f, -c[i][1]);
				v[i].m_v3Normal = upright ? oCVec3(0.f, 0.f, 1.f) : oCVec3(0.f, 1.f, 0.f);
				v[i].m_v2TexCoord = oCVec2(c[i][0] > 0.f ? 1.f : 0.f, c[i][1] > 0.f ? 1.f : 0.f);
			}
			oCTVector<oSTriangle>& t = mesh.SetTriangleCount(2);
			t[0] = oSTriangle(0, 1, 2);
			t[1] = oSTriangle(2, 3, 0);
		});
	}
	template <class T>
	T& Light(oCVec3 const& at, oCColor const& colour)
	{
		T* light = oNew<T>();
		m_oGraph.AttachToRootNode(*light);
		light->SetTranslation(at);
		light->m_cColor = colour;
		return *light;
	}

	oCRenderSettings m_oSaved;
	oCRenderPipeline m_oPipeline;
	oCGfxView m_oView;
	oCCamera m_oCamera;
	oCSceneGraph m_oGraph;
	oCTResourcePtr<oCTexture> m_pWhite;
	std::vector<oCTResourcePtr<oCMaterial>> m_apMaterials;
	oCShader* m_pGBufferShader = nullptr;
	// What RenderDeferredFrame draws: the fixture's graph unless a test
	// gives another (a scene's) before the first frame.
	oCSceneGraph* m_pFrameGraph = &m_oGraph;
	oCViewRenderLayer* m_pBase = nullptr;                // owned by the pipeline
	oCDeferredPbrLightsRenderLayer* m_pLights = nullptr; // owned by the pipeline

private:
	bool m_bScene = false;
};
