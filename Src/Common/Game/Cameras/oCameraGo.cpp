#include "Game/Cameras/oCameraGo.h"

#include "Engine/App/oGame.h"
#include "Engine/Scene/oGameScene.h"
#include "Kernel/Editor/oTester.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oSerializer.h"

void oICameraInterfaceGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Camera Interface");
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oICameraInterfaceGo)

void oCCameraGameObject::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Camera");
	// Written 1.0 until the camera's own fields are stored.
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCCameraGameObject)

bool oCCameraGameObject::Serialize(oISerializer& s)
{
	return oCGameObject::Serialize(s);
}

void oCCameraGameObject::GameStart()
{
	oICameraInterfaceGo::GameStart();
	m_v3CurPos = m_v3Pos;
}

void oCCameraGameObject::OnGameUnregister()
{
	if (oCCameraSceneContext* context = oCCameraSceneContext::FindInScene(GetScene()))
		context->NofyCameraRemoved(*this);
	m_bStageActive = false;
	oCGameObject::OnGameUnregister();
}

// The camera icon is editor data; no frustum is drawn while no view exists.
void oCCameraGameObject::DebugDraw(oCImRenderer const&, oCDebugDrawInfo const&) const {}

void oCCameraSceneContext::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCCameraSceneContext)

oCCameraSceneContext::oCCameraSceneContext()
	: m_oClearStep(c_iClearPriority, oCTStrLiteral<char>("ClearCurrentCamera")),
	  m_oFinalStep(c_iFinalPriority, oCTStrLiteral<char>("FinalCameraUpdate"))
{
	m_oClearStep.m_oCall = oCTCall1<oSTime const&>(this, &oCCameraSceneContext::_ClearCurrentCamera);
	m_oFinalStep.m_oCall = oCTCall1<oSTime const&>(this, &oCCameraSceneContext::_FinalCameraUpdate);
}

oCCameraSceneContext::~oCCameraSceneContext()
{
	if (oIGameScene* scene = GetScene())
		scene->RemoveSceneContext(*this);
}

void oCCameraSceneContext::AddToScene(oIGameScene& scene)
{
	oIGameSceneContext::AddToScene(scene);
	scene.GrabScheduler().AddStep(m_oClearStep);
	scene.GrabScheduler().AddStep(m_oFinalStep);
}

void oCCameraSceneContext::RemoveFromScene(oIGameScene& scene)
{
	scene.GrabScheduler().RemoveStep(m_oClearStep);
	scene.GrabScheduler().RemoveStep(m_oFinalStep);
	m_pCurrentCamera = m_pWantedCamera = nullptr;
	oIGameSceneContext::RemoveFromScene(scene);
}

void oCCameraSceneContext::PreGameStart()
{
	m_pCurrentCamera = nullptr;
	m_pWantedCamera = nullptr;
}

void oCCameraSceneContext::SetActiveCamera(oICameraInterfaceGo& camera)
{
	m_pWantedCamera = &camera;
	camera.OnSetActiveCb();
}

void oCCameraSceneContext::NofyCameraRemoved(oICameraInterfaceGo& camera)
{
	if (m_pCurrentCamera == &camera)
		m_pCurrentCamera = nullptr;
	if (m_pWantedCamera == &camera)
		m_pWantedCamera = nullptr;
}

void oCCameraSceneContext::_ClearCurrentCamera(oSTime const&)
{
	m_pCurrentCamera = m_pWantedCamera;
	m_pWantedCamera = nullptr;
}

void oCCameraSceneContext::_FinalCameraUpdate(oSTime const& time)
{
	if (m_pWantedCamera != m_pCurrentCamera)
	{
		oICameraInterfaceGo* const wanted = m_pWantedCamera;
		m_oCameraChangedSignal.Call(wanted);
		if (m_pCurrentCamera)
			m_pCurrentCamera->SetCameraStageActive(false);
		if (wanted)
			wanted->SetCameraStageActive(true);
	}
	if (m_pWantedCamera)
		m_pWantedCamera->ApplyToCamera(m_oFinalCamera);
	m_oRootModifier.Update(time, m_oFinalCamera, 1.f);
	// Every scene of this program is a game scene.
	if (oIGame* game = GetScene() ? static_cast<oCGameScene*>(GetScene())->GetGame() : nullptr)
		game->GrabGameCamera() = m_oFinalCamera;
}

oCCameraSceneContext* oCCameraSceneContext::FindInScene(oIGameScene const* scene)
{
	if (!scene)
		return nullptr;
	return static_cast<oCCameraSceneContext*>(scene->FindSceneContext(oCTKindTester<oIGameSceneContext, oCCameraSceneContext>()));
}

void oCCameraStagingGoState::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Camera staging state");
	oREGISTER_ATTRIBUTE(meta, oCCameraStagingGoState, m_bDetectionEnabled, 5639);
}
oREGISTER_CLASS(oCCameraStagingGoState)

bool oCCameraStagingGoState::Serialize(oISerializer& s)
{
	return oIGoState::Serialize(s) && s.Serialize(m_bDetectionEnabled, "m_bDetectionEnabled");
}
