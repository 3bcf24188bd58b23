#pragma once
// The first level seen through the game pipeline, shared by its end-to-end
// test and its benchmark: the level's camera (its "Camera" object and
// "Courtyard.view.ini"), its render settings (the files beside it, until
// levels carry settings objects) pushed on the main view's pipeline, and the
// per-frame camera updates that the game object makes. Each function works
// on the main window's view of the running engine, whose pipeline the game
// set up (oK7SetupRenderPipeline).
//
//     oCFirstLevelSettings settings;                 // lives with the level
//     oFirstLevelAttachView(*scene, camera, settings);
//     ...                                            // every frame, before the scene's update:
//     oFirstLevelUpdateView(camera);
//     ...
//     oFirstLevelDetachView(settings);               // before the scene goes

#include <initializer_list>

#include "Basis/oCamera.h"
#include "Engine/App/oIEngine.h"
#include "Engine/Objects/oGameObject.h"
#include "Engine/Scene/oGameScene.h"
#include "Files/oConfigFile.h"
#include "Kernel/Runtime/oConsole.h"
#include "Render/Module/oGfxView.h"
#include "Render/Module/oRenderWindow.h"
#include "Render/PostFx/oBloomRenderBloc.h"
#include "Render/PostFx/oColorGradingSettings.h"
#include "Render/PostFx/oDof2RenderBloc.h"
#include "Render/PostFx/oGammaRenderSettings.h"
#include "Render/PostFx/oSsaoRenderBloc.h"
#include "Render/PostFx/oSsgiRenderBloc.h"
#include "Resource/oArchive.h"
#include "Tarn/Render/oK7RenderPipeline.h"
#include "Tarn/Render/oK7RenderSettings.h"
#include "Support/CourtyardView.h"

constexpr unsigned c_uFirstLevelWidth = 1280;
constexpr unsigned c_uFirstLevelHeight = 720;

// The game pipeline of the main view (null without one).
inline oCK7RenderPipeline* oFirstLevelPipeline()
{
	oIRenderWindow* window = oIEngine::GetSingleton() ? oIEngine::GetSingleton()->GetMainRenderWindow() : nullptr;
	oCGfxView* view = window ? window->GetGfxView() : nullptr;
	return view ? dynamic_cast<oCK7RenderPipeline*>(&view->GrabPipeline()) : nullptr;
}

// The courtyard's render settings: Courtyard.Bloom.ot, .Grading.ot,
// .Gamma.ot, .Fog.ot, .Ssao.ot, .Ssgi.ot and .Dof.ot beside the level (a
// file that does not load is reported and its settings keep their
// defaults), or neutral post settings (the identity table, no glow,
// exponent 1) with the level's fog, occlusion, indirect light and depth of
// field.
class oCFirstLevelSettings : public oIRenderPipelineSettingsOwner
{
public:
	oCFirstLevelSettings()
	{
		for (oIRenderPipelineSettings* settings :
			std::initializer_list<oIRenderPipelineSettings*>{&m_oBloom, &m_oGrading, &m_oGamma, &m_oFog, &m_oSsao, &m_oSsgi, &m_oDof})
			m_apSettings.AddCopy(settings);
		m_oUser.SetSource(this);
	}
	oCTVector<oIRenderPipelineSettings*> const& GetSettings() const override { return m_apSettings; }

	static constexpr unsigned c_uFiles = 7;

	void Load(oCTStr<char> const& levelFolder, bool neutral)
	{
		char const* const files[c_uFiles] = {"Courtyard.Bloom.ot", "Courtyard.Grading.ot", "Courtyard.Gamma.ot", "Courtyard.Fog.ot",
			"Courtyard.Ssao.ot", "Courtyard.Ssgi.ot", "Courtyard.Dof.ot"};
		// The post settings come first: neutral leaves them at their defaults.
		for (unsigned i = neutral ? 3 : 0; i < c_uFiles; ++i)
		{
			oCTString<char> path(levelFolder);
			path += files[i];
			if (!oISerializable::LoadContentFromFile(*m_apSettings[i], path, false))
			{
				oReportError("First level", "'%s' does not load: its settings keep their defaults", path.GetPtr());
				m_apSettings[i]->ResetToDefault();
			}
		}
		if (neutral)
			m_oGamma.m_fGamma = 1.f;
	}

	oCBloomRenderBlocSettings m_oBloom;
	oCColorGradingSettings m_oGrading;
	oCGammaRenderSettings m_oGamma;
	oCK7FogSettings m_oFog;
	oCSsaoRenderBlocSettings m_oSsao;
	oCSsgiRenderBlocSettings m_oSsgi;
	oCDof2RenderBlocSettings m_oDof;
	oCTVector<oIRenderPipelineSettings*> m_apSettings;
	oCRenderPipelineSettingsUser m_oUser;
};

// The level's "Camera" object gives the pose (it looks along its +z axis);
// lens, clear colour and the forward surfaces' fog come from
// "Courtyard.view.ini" beside the level. The pipeline takes the scene's
// graph and the settings, pushed at full intensity.
inline void oFirstLevelAttachView(oCGameScene& scene, oCCamera& camera, oCFirstLevelSettings& settings, bool neutral = false)
{
	if (oCGameObject* pose = scene.FindGameObjectByName(oCTStrLiteral<char>("Camera")))
	{
		camera.SetPosition(pose->GetPos());
		camera.SetLookAt(pose->GetPos() + pose->GetRot().TransformVector(oCVec3(0.f, 0.f, 1.f)));
	}
	oTestApplyCourtyardView(camera);
	oCTString<char> folder(g_oArchiveManager.GetRootDirectory());
	folder += "Levels/First/";

	oCK7RenderPipeline* pipeline = oFirstLevelPipeline();
	if (pipeline == nullptr)
		return;
	pipeline->SetDefaultSceneGraph(&scene.GrabSceneGraph());
	settings.Load(folder, neutral);
	settings.m_oGrading.OnGameRegister();
	settings.m_oUser.ApplyToPipeline(*pipeline, true);
	settings.m_oUser.SetIntensity(1.f);
}

// What the game object does every frame before the scene's update.
inline void oFirstLevelUpdateView(oCCamera& camera)
{
	if (oCK7RenderPipeline* pipeline = oFirstLevelPipeline())
	{
		pipeline->SetMainCullingCamera(&camera);
		pipeline->UpdateRenderCam(camera);
	}
}

// The pipeline forgets the graph, the camera and the level's settings before
// the scene goes.
inline void oFirstLevelDetachView(oCFirstLevelSettings& settings)
{
	oCK7RenderPipeline* pipeline = oFirstLevelPipeline();
	if (pipeline == nullptr)
		return;
	pipeline->SetDefaultSceneGraph(nullptr);
	pipeline->SetMainRenderCamera(nullptr);
	pipeline->SetMainCullingCamera(nullptr);
	pipeline->SetTopViewCameraToLayer(nullptr);
	settings.m_oUser.ApplyToPipeline(*pipeline, false);
	settings.m_oGrading.OnGameUnregister();
}
