#pragma once
// The first level's view, shared by its end-to-end test and its benchmark:
// the deferred pipeline a game builds on the main view, the level's camera
// and lens wired into its layers, and a resource root copied from the cooked
// TarnResources/ tree. Each function works on the main window's view of the
// running engine.
//
//     void SetupRenderPipeline(oCGfxView& view, unsigned) override { oFirstLevelBuildPipeline(view); }
//     ...                                            // the level loaded into the scene
//     oFirstLevelAttachView(*scene, camera);         // camera, fog and graph in the layers
//     ...                                            // frames
//     oFirstLevelDetachView();                       // before the scene goes

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include <unistd.h>

#include "Basis/oCamera.h"
#include "Engine/Objects/oGameObject.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/App/oIEngine.h"
#include "Files/oConfigFile.h"
#include "Render/Views/oDeferredPbrLightsLayer.h"
#include "Render/Module/oGfxView.h"
#include "Render/Shaders/oGraphicsId.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/Module/oRenderWindow.h"
#include "Render/Shaders/oShaderParam.h"
#include "Render/Views/oViewRenderLayer.h"
#include "Resource/oArchive.h"

constexpr unsigned c_uFirstLevelWidth = 1280;
constexpr unsigned c_uFirstLevelHeight = 720;

// The main view's pipeline (null without a main window with a view).
inline oCRenderPipeline* oFirstLevelPipeline()
{
	oIRenderWindow* window = oIEngine::GetSingleton() ? oIEngine::GetSingleton()->GetMainRenderWindow() : nullptr;
	oCGfxView* gfx = window ? window->GetGfxView() : nullptr;
	return gfx ? &gfx->GrabPipeline() : nullptr;
}

// The deferred path: the opaque surfaces into a geometry buffer ("gbuffer"),
// every placed light accumulated over it ("lights"), the lit and fogged image
// on screen ("compose"), then the blended and additive surfaces lit forward
// over it ("scene").
inline void oFirstLevelBuildPipeline(oCGfxView& view)
{
	oCRenderPipeline& pipeline = view.GrabPipeline();
	oCViewRenderLayer* gbuffer = new oCViewRenderLayer;
	gbuffer->SetName(oCTStrLiteral<char>("gbuffer"));
	gbuffer->AddDefaultOpaquePass();
	oSTexturePixelFormat::Type const formats[3] = {oSTexturePixelFormat::RGBA16F, oSTexturePixelFormat::RGBA16F, oSTexturePixelFormat::RGBA16F};
	gbuffer->CreateColorsAndDepthRt(view, formats, 3);
	gbuffer->SetOwnClearColor(true, oCColor(0.f, 0.f, 0.f, 0.f));
	oCDeferredPbrLightsRenderLayer* lights = new oCDeferredPbrLightsRenderLayer;
	lights->SetName(oCTStrLiteral<char>("lights"));
	oCTexture* depth = gbuffer->GetRenderTarget() ? gbuffer->GetRenderTarget()->GetDepth().Get() : nullptr;
	lights->CreateColorAndLinkedDepthRt(view, depth, oSTexturePixelFormat::RGBA16F, 2);
	lights->BindGeometryBuffers(*gbuffer);
	lights->AddInputDependency(*gbuffer);
	oCPostFxRenderLayer* compose = new oCPostFxRenderLayer;
	compose->SetName(oCTStrLiteral<char>("compose"));
	compose->CreateMixer(view, 1.f, oCResourceRef(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("DeferredComposeFx.px.ot")));
	compose->AddInputDependency(*lights);
	if (lights->GetRenderTarget())
		compose->m_oParams.AddParamTexture(oCGfxId("u_LightSpecular"))->SetValue(lights->GetRenderTarget()->GetColor(1));
	compose->m_oParams.AddParamTexture(oCGfxId("u_RawDepth"))->SetValue(oTTexturePtr(depth));
	compose->m_aPixelParams.SetLength(3);
	oCViewRenderLayer* scene = new oCViewRenderLayer;
	scene->SetName(oCTStrLiteral<char>("scene"));
	scene->AddDefaultTransparentPass();
	scene->AddDefaultAdditivePass();
	scene->m_bNoColorClear = true;
	scene->AddInputDependency(*compose);
	scene->SetOutput(true);
	for (oIRenderLayer* layer : std::initializer_list<oIRenderLayer*>{gbuffer, lights, compose, scene})
		pipeline.AddLayer(*layer);
}

// The camera and graph of the layers that draw the scene (null: forgotten).
inline void oFirstLevelSetLayersScene(oCRenderPipeline& pipeline, oCCamera* camera, oCSceneGraph* graph)
{
	for (char const* name : {"gbuffer", "scene"})
		if (oCViewRenderLayer* layer = static_cast<oCViewRenderLayer*>(pipeline.FindLayerByName(oCTStr<char>(name))))
		{
			layer->SetCamera(camera);
			layer->SetSceneGraph(graph);
		}
	if (oCDeferredPbrLightsRenderLayer* lights = static_cast<oCDeferredPbrLightsRenderLayer*>(pipeline.FindLayerByName(oCTStrLiteral<char>("lights"))))
	{
		lights->SetCamera(camera);
		lights->SetSceneGraph(graph);
	}
}

// The level's "Camera" object gives the pose (it looks along its +z axis);
// lens, fog and clear colour come from "Courtyard.view.ini" beside the level.
inline void oFirstLevelAttachView(oCGameScene& scene, oCCamera& camera)
{
	if (oCGameObject* pose = scene.FindGameObjectByName(oCTStrLiteral<char>("Camera")))
	{
		camera.SetPosition(pose->GetPos());
		camera.SetLookAt(pose->GetPos() + pose->GetRot().TransformVector(oCVec3(0.f, 0.f, 1.f)));
	}
	oCConfigFile view;
	oCTString<char> path(g_oArchiveManager.GetRootDirectory());
	path += "Levels/First/Courtyard.view.ini";
	float fov = 50.f, nearZ = 0.3f, farZ = 80.f, fogStart = 0.f, fogEnd = 0.f;
	float fog[3] = {1.f, 1.f, 1.f}, clear[3] = {0.f, 0.f, 0.f};
	if (view.Open(path))
	{
		oCTStrLiteral<char> const cameraSection("Camera"), fogSection("Fog");
		view.ReadFloat(cameraSection, oCTStrLiteral<char>("FovY"), fov);
		view.ReadFloat(cameraSection, oCTStrLiteral<char>("Near"), nearZ);
		view.ReadFloat(cameraSection, oCTStrLiteral<char>("Far"), farZ);
		view.ReadFloat(cameraSection, oCTStrLiteral<char>("ClearR"), clear[0]);
		view.ReadFloat(cameraSection, oCTStrLiteral<char>("ClearG"), clear[1]);
		view.ReadFloat(cameraSection, oCTStrLiteral<char>("ClearB"), clear[2]);
		view.ReadFloat(fogSection, oCTStrLiteral<char>("Start"), fogStart);
		view.ReadFloat(fogSection, oCTStrLiteral<char>("End"), fogEnd);
		view.ReadFloat(fogSection, oCTStrLiteral<char>("R"), fog[0]);
		view.ReadFloat(fogSection, oCTStrLiteral<char>("G"), fog[1]);
		view.ReadFloat(fogSection, oCTStrLiteral<char>("B"), fog[2]);
	}
	camera.SetHeightFovInDegree(fov);
	camera.SetNear(nearZ);
	camera.SetFar(farZ);
	camera.SetClearColor(oCColor(clear[0], clear[1], clear[2], 1.f));
	camera.SetFog(fogEnd > fogStart, fogStart, fogEnd);
	camera.SetFogColor(oCColor(fog[0], fog[1], fog[2], 1.f));

	oCRenderPipeline* pipeline = oFirstLevelPipeline();
	if (pipeline == nullptr)
		return;
	oFirstLevelSetLayersScene(*pipeline, &camera, &scene.GrabSceneGraph());
	if (oCPostFxRenderLayer* compose = static_cast<oCPostFxRenderLayer*>(pipeline->FindLayerByName(oCTStrLiteral<char>("compose"))))
	{
		compose->m_aPixelParams.SetLength(3);
		compose->m_aPixelParams[0] = oCVec4(nearZ, farZ, fogStart, fogEnd);
		compose->m_aPixelParams[1] = oCVec4(fog[0], fog[1], fog[2], fogEnd > fogStart ? 1.f : 0.f);
		compose->m_aPixelParams[2] = oCVec4(clear[0], clear[1], clear[2], 1.f);
	}
}

// The pipeline forgets the graph and camera before the scene goes.
inline void oFirstLevelDetachView()
{
	if (oCRenderPipeline* pipeline = oFirstLevelPipeline())
		oFirstLevelSetLayersScene(*pipeline, nullptr, nullptr);
}

// A resource root of the caller's own: the cooked TarnResources/ tree under
// the temporary folder, with the linked programs kept in its "_LocalData/"
// (empty at first).
inline std::string oFirstLevelRoot(std::string const& prefix, char const* name)
{
	std::filesystem::path const root = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(getpid())) / name;
	std::filesystem::remove_all(root);
	std::filesystem::create_directories(root);
	std::filesystem::copy(TARN_RESOURCES, root, std::filesystem::copy_options::recursive);
	std::filesystem::remove_all(root / "_LocalData");
	std::ifstream in(root / "EngineSettings.ini");
	std::string settings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	settings.replace(settings.find("[Render]\n"), 9, "[Render]\nUseLocalBinaryCache = 1\n");
	std::ofstream(root / "EngineSettings.ini", std::ios::trunc) << settings;
	return root.string() + "/";
}
