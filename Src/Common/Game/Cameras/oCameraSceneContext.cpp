/*
 * Picks the camera that drives a scene's view each frame and cuts or blends to it. Requests gather
 * in m_pWantedCamera; _FinalCameraUpdate lets the active staging volume replace them, compares the
 * result with m_pCurrentCamera and, on a change, has _ChooseTransition set up the blend that
 * _WriteOutput then advances. _ClearCurrentCamera must run before the next round, since it alone
 * moves the wanted camera into the current slot. m_fTransitionDuration is the shared switch: above
 * 0 a blend runs, at 0 the wanted camera is applied directly.
 */
#include "Game/Cameras/oCameraSceneContext.h"

#include <algorithm>
#include <cmath>

#include "Engine/App/oGame.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Cameras/oCameraGo.h"
#include "Game/Cameras/oCameraStagingGo.h"
#include "Kernel/Editor/oTester.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"

namespace
{
	constexpr float c_fHalfTurn = 3.14159265358979f;

	oCQuaternion oViewRotation(oCCamera const& camera)
	{
		return oCQuaternion::FromAtAndUp(camera.GetTarget() - camera.GetPosition(), camera.GetRequiredUp());
	}

	// a/b clamped to [0, 1]; 1 when only the numerator is above 0.
	float oWayLeft(float frozen, float old)
	{
		if (old > 0.f)
			return std::clamp(frozen / old, 0.f, 1.f);
		return frozen > 0.f ? 1.f : 0.f;
	}

	void oLerpLens(oCCamera const& a, oCCamera const& b, float w, oCCamera& out)
	{
		auto lerp = [w](float x, float y) { return x + (y - x) * w; };
		out.SetNear(lerp(a.GetNear(), b.GetNear()));
		out.SetFar(lerp(a.GetFar(), b.GetFar()));
		out.SetHeightFovInDegree(lerp(a.GetHeightFovInDegree(), b.GetHeightFovInDegree()));
	}
} // namespace

// --- oCCameraSceneContextDebugObject -------------------------------------------------------

void oCCameraSceneContextDebugObject::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Camera context debug");
	oREGISTER_READ_ONLY_PROPERTY(meta, oCCameraSceneContextDebugObject, Ui_GetCamera, 239197781)
	->SetLabel("Current camera");
	oREGISTER_READ_ONLY_PROPERTY(meta, oCCameraSceneContextDebugObject, Ui_GetStaging, 134830118)
	->SetLabel("Current staging");
}
oREGISTER_CLASS(oCCameraSceneContextDebugObject)

oCTString<char> oCCameraSceneContextDebugObject::Ui_GetCamera() const
{
	oCTString<char> out;
	// Reads the wanted camera, not the current one, so the placeholder also shows between the
	// clear step and a frame's first request.
	if (oICameraInterfaceGo const* camera = m_pContext ? m_pContext->GetWantedCamera() : nullptr)
		camera->BuildShortName(out);
	else
		out = "<no camera>";
	return out;
}

oCTString<char> oCCameraSceneContextDebugObject::Ui_GetStaging() const
{
	oCTString<char> out;
	if (oCCameraStagingGO const* staging = m_pContext ? m_pContext->GetActiveStaging() : nullptr)
		staging->BuildShortName(out);
	else
		out = "<no staging>";
	return out;
}

// --- oCCameraSceneContext ------------------------------------------------------------------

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
	while (oCCameraStagingGO* staging = m_lStagings.GetFirst())
		m_lStagings.Remove(staging);
	oDelete(m_pDebugObject);
}

void oCCameraSceneContext::AddToScene(oIGameScene& scene)
{
	oIGameSceneContext::AddToScene(scene);
	if (!m_pDebugObject)
		m_pDebugObject = oNew<oCCameraSceneContextDebugObject>(this);
	scene.GrabScheduler().AddStep(m_oClearStep);
	scene.GrabScheduler().AddStep(m_oFinalStep);
}

void oCCameraSceneContext::RemoveFromScene(oIGameScene& scene)
{
	scene.GrabScheduler().RemoveStep(m_oClearStep);
	scene.GrabScheduler().RemoveStep(m_oFinalStep);
	oDelete(m_pDebugObject);
	// The destructor deletes the same pointer, and AddToScene creates a debug object only when it
	// finds null.
	m_pDebugObject = nullptr;
	m_pCurrentCamera = m_pWantedCamera = m_pBlendFromCamera = nullptr;
	m_pActiveStaging = m_pPreviousStaging = nullptr;
	oIGameSceneContext::RemoveFromScene(scene);
}

void oCCameraSceneContext::PreGameStart()
{
	m_fTransitionTime = m_fTransitionDuration = 0.f;
	m_bFirstUpdate = true;
	m_pCurrentCamera = m_pBlendFromCamera = m_pWantedCamera = nullptr;
	m_pActiveStaging = m_pPreviousStaging = nullptr;
	m_bForceCut = true;
	m_uForceCutFrames = 0;
}

void oCCameraSceneContext::SetActiveCamera(oICameraInterfaceGo& camera)
{
	m_pWantedCamera = &camera;
	camera.OnSetActiveCb();
}

void oCCameraSceneContext::SetStagingActive(oCCameraStagingGO& staging)
{
	if (staging.oCTNodeListNode<oCCameraStagingGO, 0>::IsInList())
		return;
	// Compared with the active volume only; a volume that loses here still joins the list and can
	// be elected later by NofyStagingRemoved.
	if (!m_pActiveStaging || staging.Overrides(*m_pActiveStaging))
		m_pActiveStaging = &staging;
	m_lStagings._Insert(&staging);
}

void oCCameraSceneContext::NofyStagingRemoved(oCCameraStagingGO& staging)
{
	if (staging.oCTNodeListNode<oCCameraStagingGO, 0>::GetList() == &m_lStagings)
		m_lStagings.Remove(&staging);
	if (m_pPreviousStaging == &staging)
		m_pPreviousStaging = nullptr;
	if (m_pActiveStaging != &staging)
		return;
	// Starts from the newest volume, and an older one takes over only if it overrides the best so
	// far. With an empty list best is null, the loop does not run and no staging is active.
	oCCameraStagingGO* best = m_lStagings.GetLast();
	for (oCCameraStagingGO* older = best ? m_lStagings.GetPrev(best) : nullptr; older; older = m_lStagings.GetPrev(older))
		if (older->Overrides(*best))
			best = older;
	m_pActiveStaging = best;
}

void oCCameraSceneContext::NofyCameraRemoved(oICameraInterfaceGo& camera)
{
	if (m_pCurrentCamera == &camera)
		m_pCurrentCamera = nullptr;
	if (m_pWantedCamera == &camera)
		m_pWantedCamera = nullptr;
	// A blend that loses its start camera runs on from m_oBlendFromSnapshot, on the curve
	// _WriteOutput uses for frozen starts.
	if (m_pBlendFromCamera == &camera)
		m_pBlendFromCamera = nullptr;
}

void oCCameraSceneContext::RequestCameraCut()
{
	m_bForceCut = true;
	m_uForceCutFrames = 0;
	m_fTransitionDuration = 0.f;
	m_pBlendFromCamera = nullptr;
}

void oCCameraSceneContext::_ClearCurrentCamera(oSTime const&)
{
	m_pCurrentCamera = m_pWantedCamera;
	m_pWantedCamera = nullptr;
	m_pPreviousStaging = m_pActiveStaging;
}

float oCCameraSceneContext::_ComputeTotalTransitionTimeWhenAlreadyInTransition(oCCamera const& oldCam,
	oCCamera const& frozen, oCCamera const& newCam, float duration)
{
	oCQuaternion const qOld = oViewRotation(oldCam);
	oCQuaternion const qFrozen = oViewRotation(frozen);
	oCQuaternion const qNew = oViewRotation(newCam);
	float const ratioAngle = oWayLeft(qFrozen.ComputeAngleWith(qNew), qOld.ComputeAngleWith(qNew));
	float const dOld = oldCam.GetPosition().GetSquareDistance(newCam.GetPosition());
	float const dFrozen = frozen.GetPosition().GetSquareDistance(newCam.GetPosition());
	// The squared distances are divided first, so one root gives the plain ratio. With a duration
	// of 2 s, 45 of 90 degrees left (0.5) and 2.5 of 10 m left (6.25 / 100, root 0.25), the larger
	// fraction 0.5 gives 1 s.
	float const ratioDistance = dOld > 0.f ? std::clamp(std::sqrt(dFrozen / dOld), 0.f, 1.f) : (dFrozen > 0.f ? 1.f : 0.f);
	return std::max(ratioAngle, ratioDistance) * duration;
}

void oCCameraSceneContext::_ChooseTransition(float previousDuration)
{
	if (!m_pActiveStaging)
	{
		// Camera changes without a staging volume are always cuts.
		m_fTransitionDuration = 0.f;
		m_pBlendFromCamera = nullptr;
		return;
	}
	oCCameraStagingGO const* special = m_pActiveStaging->GetTransitionSpecificStaging();
	// The specific duration applies only when the volume active at the end of the previous frame
	// is the special one. The null test keeps two null pointers from counting as a match.
	float const duration = m_pPreviousStaging && m_pPreviousStaging == special ? m_pActiveStaging->m_fTransitionSpecificDuration
																			   : m_pActiveStaging->m_fTransitionDuration;
	// A NaN or infinite duration would never let the blend reach its end, so it becomes 0, a cut.
	m_fTransitionDuration = std::isfinite(duration) ? duration : 0.f;
	if (m_fTransitionDuration <= 0.f)
	{
		m_fTransitionDuration = 0.f;
		m_pBlendFromCamera = nullptr;
		return;
	}
	m_fTransitionTime = 0.f;
	if (previousDuration > 0.f)
	{
		// Re-targeted: from the frozen view, for the part of the way left.
		m_pBlendFromCamera = nullptr;
		if (m_pWantedCamera && m_pCurrentCamera)
		{
			// Both samples start from the last output, so whatever a camera does not write
			// compares as equal. Without both cameras the full duration stands; a result of 0
			// makes _WriteOutput cut.
			oCCamera oldView = m_oLastOutput, newView = m_oLastOutput;
			m_pCurrentCamera->SampleView(oldView);
			m_pWantedCamera->SampleView(newView);
			m_fTransitionDuration =
				_ComputeTotalTransitionTimeWhenAlreadyInTransition(oldView, m_oBlendFromSnapshot, newView, m_fTransitionDuration);
		}
	}
	else
		m_pBlendFromCamera = m_pCurrentCamera;
}

void oCCameraSceneContext::_WriteOutput(oSTime const& time, oCCamera& output)
{
	if (m_fTransitionDuration <= 0.f)
	{
		m_pWantedCamera->ApplyToCamera(output);
		m_v3LookAt = output.GetTarget();
		return;
	}
	// Time advances before it is used, so a blend already moves in its first frame: a 0.1 s step
	// into 0.5 s gives t = 0.2.
	m_fTransitionTime += time.m_fDelta;
	float const t = std::clamp(m_fTransitionTime / m_fTransitionDuration, 0.f, 1.f);
	oCCamera from = m_oBlendFromSnapshot;
	if (m_pBlendFromCamera)
		m_pBlendFromCamera->SampleView(from);
	oCCamera to = output;
	m_pWantedCamera->ApplyToCamera(to);
	float w;
	// Slow at both ends: t = 0.25 gives w of about 0.15, t = 0.5 gives 0.5.
	if (m_pBlendFromCamera)
		w = std::clamp((1.f - std::cos(c_fHalfTurn * t)) * 0.5f, 0.f, 1.f);
	else
	{
		// Quick at the start: t = 0.25 gives w of about 0.21, t = 0.5 about 0.46. The clamp keeps
		// the value under the root below from going negative.
		float const s = std::clamp(std::sin(c_fHalfTurn * t * 0.5f), 0.f, 1.f);
		w = 1.f - std::sqrt(1.f - s);
	}
	if (m_pActiveStaging)
	{
		m_pActiveStaging->CameraLerp(from, to, w, output);
		m_v3LookAt = from.GetTarget() * (1.f - w) + to.GetTarget() * w;
	}
	else
	{
		// Reached when the volume goes away mid-blend while the wanted camera stays the same: a
		// blend starts only with an active volume, and a camera change without one is a cut.
		output.SetPos(from.GetPosition() * (1.f - w) + to.GetPosition() * w);
		output.SetRequiredUp(from.GetRequiredUp() * (1.f - w) + to.GetRequiredUp() * w);
		output.SetLookAt(from.GetTarget() * (1.f - w) + to.GetTarget() * w, true);
		oLerpLens(from, to, w, output);
		m_v3LookAt = output.GetTarget();
	}
	if (w >= 1.f)
	{
		m_pBlendFromCamera = nullptr;
		m_fTransitionDuration = 0.f;
	}
}

void oCCameraSceneContext::_FinalCameraUpdate(oSTime const& time)
{
	// The count rises before the change is looked at. A request made ahead of the final step of
	// frame 1 counts 1 there and 2 in frame 2, both still cutting; in frame 3 it reaches 3 and the
	// flag drops first.
	if (m_bForceCut && ++m_uForceCutFrames >= c_uForceCutFrames)
	{
		m_bForceCut = false;
		m_uForceCutFrames = 0;
	}
	// The volume's camera replaces whatever was requested. A volume without a camera leaves the
	// request in place but still supplies the blend duration and CameraLerp.
	if (m_pActiveStaging)
		if (oICameraInterfaceGo* staged = m_pActiveStaging->GetCamera())
		{
			m_pWantedCamera = staged;
			staged->OnSetActiveCb();
		}
	if (m_pWantedCamera != m_pCurrentCamera)
	{
		float const previousDuration = m_fTransitionDuration;
		// The last output is copied before the root modifier runs, so a shake is not frozen into
		// the start of a blend. Listeners called next still find the old camera in
		// m_pCurrentCamera.
		m_oBlendFromSnapshot = m_oLastOutput;
		m_oCameraChangedSignal.Call(m_pWantedCamera);
		if (m_pCurrentCamera)
			m_pCurrentCamera->SetCameraStageActive(false);
		if (m_pWantedCamera)
		{
			m_pWantedCamera->SetCameraStageActive(true);
			// Skipping the choice gives a cut because the duration is still 0, as PreGameStart and
			// RequestCameraCut leave it.
			if (!m_bFirstUpdate && !m_bForceCut)
				_ChooseTransition(previousDuration);
		}
		else if (m_pCurrentCamera)
			m_pCurrentCamera->SampleView(m_oLastOutput);
		m_bFirstUpdate = false;
		m_bForceCut = false;
		m_uForceCutFrames = 0;
	}
	if (m_pWantedCamera)
	{
		_WriteOutput(time, m_oFinalCamera);
		m_oLastOutput = m_oFinalCamera;
	}
	m_oRootModifier.Update(time, m_oFinalCamera, 1.f);
	// Every scene of this program is a game scene.
	if (oIGame* game = GetScene() ? static_cast<oCGameScene*>(GetScene())->GetGame() : nullptr)
		game->GrabGameCamera() = m_oFinalCamera;
}

void oCCameraSceneContext::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	if (!m_pActiveStaging)
		return;
	// A copy, so the volume keeps its size: each face moves out by 0.1 in the box's own space, and
	// a side of 2 is drawn as 2.2.
	oCOBox3 box = m_pActiveStaging->m_oBox;
	box.m_b3Box.m_v3Min = box.m_b3Box.m_v3Min - oCVec3(0.1f, 0.1f, 0.1f);
	box.m_b3Box.m_v3Max = box.m_b3Box.m_v3Max + oCVec3(0.1f, 0.1f, 0.1f);
	renderer.DrawOBox(box.m_b3Box.m_v3Min, box.m_b3Box.m_v3Max, box.m_m4Transform, oCImDrawOpt::DefaultValues);
}

oCCameraSceneContext* oCCameraSceneContext::FindInScene(oIGameScene const* scene)
{
	if (!scene)
		return nullptr;
	return static_cast<oCCameraSceneContext*>(scene->FindSceneContext(oCTKindTester<oIGameSceneContext, oCCameraSceneContext>()));
}
