/*
 * Hangs a zoom and a pan on the camera context's root while the block runs and rewrites their
 * weights on each update. LoadData must find the context before Entering can attach anything;
 * Exiting detaches, and UnloadData does so if the block is still attached. m_bAttached keeps
 * adding and removing paired across these paths.
 */
#include "Tarn/Cinematics/oK7CameraControlCineBloc.h"

#include "Cinematic/oCinematic.h"
#include "CinematicGame/Camera/oCamRootCineBlocs.h"
#include "Engine/Objects/oGameObject.h"
#include "Engine/Pointers/oGoPtrMetaClass.h"
#include "Game/Cameras/oCameraSceneContext.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	// Fades no longer than this count as none, which also keeps ComputeWeight from dividing by
	// zero.
	constexpr float c_fNoFade = 1e-7f;
}

void oCK7CameraControlCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("K7 Camera Control");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::Camera);
	oSTMetaTypeOf<oCTGoPtrImpl<oCGameObject>>::Get();
}
oREGISTER_CLASS(oCK7CameraControlCineBloc)

oCK7CameraControlCineBloc::oCK7CameraControlCineBloc() : oIDurationCineBloc(1.f), m_oTargetGo(*this, oSGoPtrContext::Default) {}

bool oCK7CameraControlCineBloc::Serialize(oISerializer& s)
{
	if (!oIDurationCineBloc::Serialize(s))
		return false;
	// Each later minor appended one field, so the reads below must stay in this order; older data
	// leaves the missing fields at their current values.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!s.Serialize(m_fFadeOut, nullptr) || !s.Serialize(m_fZoom, nullptr))
		return false;
	if (minor >= 1 && !m_oTargetGo.Serialize(s, nullptr))
		return false;
	if (minor >= 2 && !oSTSerialize<oCVec3>::Serialize(s, m_v3TargetOffset, nullptr))
		return false;
	return minor < 3 || s.Serialize(m_fFadeIn, nullptr);
}

// With a duration of 4, a fade-in of 1 and a fade-out of 2, t = 0.25 gives 0.25, t = 1.5 gives 1
// and t = 3 gives (4 - 3) / 2 = 0.5. The fade-in is tested first, so it wins where the two
// overlap.
float oCK7CameraControlCineBloc::ComputeWeight(float t) const
{
	if (m_fFadeIn > c_fNoFade && t < m_fFadeIn)
		return t / m_fFadeIn;
	float const D = GetDuration();
	if (m_fFadeOut > c_fNoFade && t > D - m_fFadeOut)
		return (D - t) / m_fFadeOut;
	return 1.f;
}

void oCK7CameraControlCineBloc::LoadData()
{
	oIDurationCineBloc::LoadData();
	if (GetCinematicScene())
		m_pContext = oCineCameraContextOf(*this);
	m_oTargetGo._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCK7CameraControlCineBloc::OnPostGameRegister() { m_oTargetGo.SceneChanged(); }

void oCK7CameraControlCineBloc::UnloadData()
{
	// Covers unloading in mid-span. The modifiers are members of this block, so they come off the
	// root before the context pointer is dropped.
	if (m_bAttached && m_pContext)
	{
		m_pContext->GrabRootModifier().RemoveModifier(m_oZoom);
		m_pContext->GrabRootModifier().RemoveModifier(m_oPan);
	}
	m_bAttached = false;
	m_pContext = nullptr;
	m_oTargetGo.Unresolve();
	oIDurationCineBloc::UnloadData();
}

void oCK7CameraControlCineBloc::Entering(oSTime const& time)
{
	oIDurationCineBloc::Entering(time);
	if (!m_pContext || m_bAttached)
		return;
	// The factor is taken once here: a change to m_fZoom during the span shows only at the next
	// entry.
	m_oZoom.m_fFactor = m_fZoom;
	// Both start without effect, so attaching them does not move the camera before the first
	// Update.
	m_oZoom.m_fWeight = m_oPan.m_fWeight = 0.f;
	m_pContext->GrabRootModifier().AddModifier(m_oZoom);
	m_pContext->GrabRootModifier().AddModifier(m_oPan);
	m_bAttached = true;
}

void oCK7CameraControlCineBloc::Exiting(oSTime const& time)
{
	if (m_bAttached && m_pContext)
	{
		m_pContext->GrabRootModifier().RemoveModifier(m_oZoom);
		m_pContext->GrabRootModifier().RemoveModifier(m_oPan);
	}
	m_bAttached = false;
	oIDurationCineBloc::Exiting(time);
}

void oCK7CameraControlCineBloc::Update(oSTime const& time)
{
	float const w = ComputeWeight(time.m_fCurrent);
	m_oZoom.m_fWeight = w;
	// The target is looked up on every update, so the pan follows a moving object and drops to no
	// weight if the object goes away.
	if (oCGameObject const* target = m_oTargetGo.Get())
	{
		m_oPan.m_v3Target = target->GetPos() + m_v3TargetOffset;
		m_oPan.m_fWeight = w;
	}
	else
		m_oPan.m_fWeight = 0.f;
}
