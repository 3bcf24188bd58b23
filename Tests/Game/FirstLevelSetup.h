#pragma once
// The first level's view, shared by its end-to-end test and its benchmark:
// the deferred pipeline a game builds on the main view with its post chain,
// the level's camera, lens and post settings wired into its layers, and a
// resource root copied from the cooked TarnResources/ tree. Each function
// works on the main window's view of the running engine.
//
//     void SetupRenderPipeline(oCGfxView& view, unsigned) override { oFirstLevelBuildPipeline(view); }
//     ...                                            // the level loaded into the scene
//     oFirstLevelAttachView(*scene, camera);         // camera, fog, graph and settings
//     ...                                            // frames
//     oFirstLevelDetachView();                       // before the scene goes

#include <filesystem>
#include <fstream>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include <unistd.h>

#include "Basis/oCamera.h"
#include "Engine/Objects/oGameObject.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/App/oIEngine.h"
#include "Files/oConfigFile.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oConsole.h"
#include "Render/Views/oDeferredPbrLightsLayer.h"
#include "Render/Module/oGfxView.h"
#include "Render/Shaders/oGraphicsId.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/Pipeline/oQueryRenderLayer.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/Module/oRenderWindow.h"
#include "Render/Scene/oLensFlare.h"
#include "Render/Shaders/oShaderParam.h"
#include "Render/Views/oViewRenderLayer.h"
#include "Resource/oArchive.h"
#include "Support/TestPostChain.h"
#include "Support/CourtyardView.h"

constexpr unsigned c_uFirstLevelWidth = 1280;
constexpr unsigned c_uFirstLevelHeight = 720;

// What follows the lit frame: the post chain with the level's own settings
// (Courtyard.Bloom.ot, Courtyard.Grading.ot and Courtyard.Gamma.ot beside the
// level), the same chain with neutral settings (the identity table, no glow,
// exponent 1), or a plain copy of the frame.
enum class oEFirstLevelPost
{
	Shipped,
	Neutral,
	None,
};

// The first level's pipeline: the post chain, and the settings its one
// user pushes through the stack.
class oCFirstLevelPipeline : public oCTestPostChainPipeline, public oIRenderPipelineSettingsOwner
{
public:
	explicit oCFirstLevelPipeline(oEFirstLevelPost post) : m_ePost(post)
	{
		for (oIRenderPipelineSettings* settings :
			std::initializer_list<oIRenderPipelineSettings*>{&m_oBloomSettings, &m_oGradingSettings, &m_oGammaSettings})
			m_apSettings.AddCopy(settings);
		m_oUser.SetSource(this);
	}
	oCTVector<oIRenderPipelineSettings*> const& GetSettings() const override { return m_apSettings; }
	// Keeps what the engine allocator handed out while the frame drew.
	void Render(oCGfxView const& view) override
	{
		uint64_t const before = oCBasicAllocator::GetTotalAlloc();
		oCTestPostChainPipeline::Render(view);
		m_u64LastFrameAllocatedBytes = oCBasicAllocator::GetTotalAlloc() - before;
	}
	uint64_t m_u64LastFrameAllocatedBytes = 0;

	oEFirstLevelPost const m_ePost;
	oCBloomRenderBlocSettings m_oBloomSettings;
	oCColorGradingSettings m_oGradingSettings;
	oCGammaRenderSettings m_oGammaSettings;
	oCTVector<oIRenderPipelineSettings*> m_apSettings;
	oCRenderPipelineSettingsUser m_oUser;
};

// The main view's pipeline (null without a main window with a view).
inline oCRenderPipeline* oFirstLevelPipeline()
{
	oIRenderWindow* window = oIEngine::GetSingleton() ? oIEngine::GetSingleton()->GetMainRenderWindow() : nullptr;
	oCGfxView* gfx = window ? window->GetGfxView() : nullptr;
	return gfx ? &gfx->GrabPipeline() : nullptr;
}

// The deferred path: the opaque surfaces into a geometry buffer ("gbuffer"),
// every placed light accumulated over it ("lights"), the lit and fogged
// frame, not clamped at 1, into a half-float target ("compose"), the blended
// and additive surfaces lit forward over it against the geometry's depth
// ("scene"), the lens flares' occlusion queries against that depth ("query")
// and the flares added over the lit frame ("lens"); then the post chain into
// the view's output, or a plain copy ("copy").
inline void oFirstLevelBuildPipeline(oCGfxView& view, oEFirstLevelPost post = oEFirstLevelPost::Shipped)
{
	oCFirstLevelPipeline* first = new oCFirstLevelPipeline(post);
	view.SetPipeline(first);
	oCRenderPipeline& pipeline = *first;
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
	compose->m_eColorFormat = oSTexturePixelFormat::RGBA16F;
	compose->Create(view, 1.f, oCResourceRef(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("DeferredComposeFx.px.ot")), false);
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
	scene->m_bNoDepthClear = true;
	scene->CreateLinkedColorAndDepth(view, compose->GetRenderTarget() ? compose->GetRenderTarget()->GetColor(0).Get() : nullptr, depth);
	scene->AddInputDependency(*compose);
	oCQueryRenderLayer* query = new oCQueryRenderLayer;
	query->SetName(oCTStrLiteral<char>("query"));
	query->CreateColorAndLinkedDepthRt(view, depth, oSTexturePixelFormat::RGBA8, 1);
	oCLensRenderLayer* lens = new oCLensRenderLayer;
	lens->SetName(oCTStrLiteral<char>("lens"));
	lens->CreateLinkedColorsAndDepthFromRL(view, *scene);
	lens->SetDepthBuffer(oCTResourcePtr<oCRenderTarget>(scene->GetRenderTarget()));
	// In this order: the scene, its queries, then the flares that read them.
	lens->AddInputDependency(*scene);
	lens->AddInputDependency(*query);
	for (oIRenderLayer* layer : std::initializer_list<oIRenderLayer*>{gbuffer, lights, compose, scene, query, lens})
		pipeline.AddLayer(*layer);
	if (post == oEFirstLevelPost::None)
	{
		oCPostFxRenderLayer* copy = new oCPostFxRenderLayer;
		copy->SetName(oCTStrLiteral<char>("copy"));
		copy->CreateMixer(view, 1.f, oCResourceRef(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("DirectCopy.px.ot")));
		copy->AddInputDependency(*lens);
		copy->SetOutput(true);
		pipeline.AddLayer(*copy);
		return;
	}
	first->CreatePostChain(view, *lens);
	first->InitPostChain();
}

// The level's post settings into the pipeline's settings, pushed at full
// intensity: the shipped files (a file that does not load is reported and
// its settings keep their defaults) or the neutral values.
inline void oFirstLevelPushSettings(oCFirstLevelPipeline& pipeline, oCTStr<char> const& levelFolder)
{
	if (pipeline.m_ePost == oEFirstLevelPost::None)
		return;
	if (pipeline.m_ePost == oEFirstLevelPost::Shipped)
	{
		char const* const files[3] = {"Courtyard.Bloom.ot", "Courtyard.Grading.ot", "Courtyard.Gamma.ot"};
		for (unsigned i = 0; i < 3; ++i)
		{
			oCTString<char> path(levelFolder);
			path += files[i];
			if (!oISerializable::LoadContentFromFile(*pipeline.m_apSettings[i], path, false))
			{
				oReportError("First level", "'%s' does not load: its settings keep their defaults", path.GetPtr());
				pipeline.m_apSettings[i]->ResetToDefault();
			}
		}
	}
	else
		pipeline.m_oGammaSettings.m_fGamma = 1.f;
	pipeline.m_oGradingSettings.OnGameRegister();
	pipeline.m_oUser.ApplyToPipeline(pipeline, true);
	pipeline.m_oUser.SetIntensity(1.f);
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
	if (oCQueryRenderLayer* query = static_cast<oCQueryRenderLayer*>(pipeline.FindLayerByName(oCTStrLiteral<char>("query"))))
		query->SetCamera(camera);
	if (oCLensRenderLayer* lens = static_cast<oCLensRenderLayer*>(pipeline.FindLayerByName(oCTStrLiteral<char>("lens"))))
		lens->m_pCamera = camera;
}

// The level's "Camera" object gives the pose (it looks along its +z axis);
// lens, fog and clear colour come from "Courtyard.view.ini" beside the level.
// The pipeline is the main view's unless given (a view without a window).
inline void oFirstLevelAttachView(oCGameScene& scene, oCCamera& camera, oCRenderPipeline* pipeline = oFirstLevelPipeline())
{
	if (oCGameObject* pose = scene.FindGameObjectByName(oCTStrLiteral<char>("Camera")))
	{
		camera.SetPosition(pose->GetPos());
		camera.SetLookAt(pose->GetPos() + pose->GetRot().TransformVector(oCVec3(0.f, 0.f, 1.f)));
	}
	oSTestCourtyardView const v = oTestApplyCourtyardView(camera);

	if (pipeline == nullptr)
		return;
	oFirstLevelSetLayersScene(*pipeline, &camera, &scene.GrabSceneGraph());
	if (oCFirstLevelPipeline* first = dynamic_cast<oCFirstLevelPipeline*>(pipeline))
	{
		oCTString<char> folder(g_oArchiveManager.GetRootDirectory());
		folder += "Levels/First/";
		oFirstLevelPushSettings(*first, folder);
		first->SetPostChainCamera(&camera);
	}
	if (oCPostFxRenderLayer* compose = static_cast<oCPostFxRenderLayer*>(pipeline->FindLayerByName(oCTStrLiteral<char>("compose"))))
	{
		compose->m_aPixelParams.SetLength(3);
		compose->m_aPixelParams[0] = oCVec4(v.m_fNear, v.m_fFar, v.m_fFogStart, v.m_fFogEnd);
		compose->m_aPixelParams[1] = oCVec4(v.m_afFog[0], v.m_afFog[1], v.m_afFog[2], v.m_fFogEnd > v.m_fFogStart ? 1.f : 0.f);
		compose->m_aPixelParams[2] = oCVec4(v.m_afClear[0], v.m_afClear[1], v.m_afClear[2], 1.f);
	}
}

// The pipeline forgets the graph, the camera and the level's settings before
// the scene goes.
inline void oFirstLevelDetachView(oCRenderPipeline* pipeline = oFirstLevelPipeline())
{
	if (pipeline == nullptr)
		return;
	oFirstLevelSetLayersScene(*pipeline, nullptr, nullptr);
	if (oCFirstLevelPipeline* first = dynamic_cast<oCFirstLevelPipeline*>(pipeline))
	{
		first->SetPostChainCamera(nullptr);
		first->m_oUser.ApplyToPipeline(*first, false);
		first->m_oGradingSettings.OnGameUnregister();
	}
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

// Folders of the cooked TarnResources/ tree, their sources and cooked forms,
// into a resource root of the caller's (a path ending in '/').
inline void oFirstLevelCopyCooked(std::string const& root, std::initializer_list<char const*> folders)
{
	std::filesystem::path const from(TARN_RESOURCES);
	std::filesystem::create_directories(root + "_Cooking");
	for (char const* folder : folders)
	{
		std::filesystem::copy(from / folder, root + folder, std::filesystem::copy_options::recursive);
		std::filesystem::copy(from / "_Cooking" / folder, root + "_Cooking/" + folder, std::filesystem::copy_options::recursive);
	}
}

// The cooked tree's folders, with the shaders' cooked variant lists beside
// the shader sources a GL fixture copies.
inline void oFirstLevelCopyCookedWithVariantLists(std::string const& root, std::initializer_list<char const*> folders)
{
	oFirstLevelCopyCooked(root, folders);
	std::filesystem::create_directories(root + "_Cooking/@shaders");
	for (auto const& entry : std::filesystem::directory_iterator(std::string(TARN_RESOURCES) + "/_Cooking/@shaders"))
		if (entry.path().extension() == ".VariantList")
			std::filesystem::copy_file(entry.path(), root + "_Cooking/@shaders/" + entry.path().filename().string());
}

// A frame read back as floats (RGBA, as a half-float target holds it) in
// 8-bit RGBA, each colour clamped to [0, 1], opaque.
inline std::vector<uint8_t> oFirstLevelToRgba8(std::vector<float> const& rgba)
{
	std::vector<uint8_t> out(rgba.size());
	for (size_t i = 0; i < out.size(); ++i)
	{
		float const v = (i & 3) == 3 ? 1.f : rgba[i];
		out[i] = uint8_t(std::lround((v < 0.f ? 0.f : v > 1.f ? 1.f
															  : v) *
									 255.f));
	}
	return out;
}
