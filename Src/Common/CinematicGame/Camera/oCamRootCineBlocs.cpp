/*
 * Finds the camera objects that cinematic blocks act on, and plays two blocks: a camera root that
 * other blocks' modifiers can hang under, and one that forces a light's camera setting. The lookup
 * functions go from a block to its scene and on to the camera context, game camera or host
 * modifier, and their result may be null. The root block keeps the context's root modifier from
 * LoadData to UnloadData, and starts and stops its own modifier under it as the span begins and
 * ends. The light block resolves its pointer on loading and writes to the light on both entering
 * and exiting.
 */
#include "CinematicGame/Camera/oCamRootCineBlocs.h"

#include <cmath>

#include "Cinematic/oCinematic.h"
#include "Engine/App/oGame.h"
#include "Engine/Pointers/oGoPtrMetaClass.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Cameras/oCameraGo.h"
#include "Game/Cameras/oCameraSceneContext.h"
#include "Game/Lights/oLightGo.h"
#include "Basis/oGameReport.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oValueTypeSerialize.h"

oCCameraSceneContext* oCineCameraContextOf(oICineBloc const& bloc) { return oCCameraSceneContext::FindInScene(bloc.GetCinematicScene()); }

oCCamera* oCineGameCameraOf(oICineBloc const& bloc)
{
	// Every scene of this program is a game scene.
	oCGameScene* scene = static_cast<oCGameScene*>(bloc.GetCinematicScene());
	oIGame* game = scene ? scene->GetGame() : nullptr;
	return game ? &game->GrabGameCamera() : nullptr;
}

// Without a camera context the result is null even when the cinematic has a root block. A modifier
// found in a root block belongs to that block, so the pointer must not outlive it.
oCCameraModifier* oCineCameraHostOf(oICineBloc const& bloc)
{
	oCCameraSceneContext* context = oCineCameraContextOf(bloc);
	if (!context)
		return nullptr;
	if (oCCinematic* cine = bloc.GetCinematic())
	{
		oIMetaClass const& rootClass = *oCTRegisterClass<oCCamRootCineBloc>::MetaClass();
		// The first root block in the list wins, whether or not it is entered at the moment.
		// IsKindOf also accepts derived classes and is what makes the static_cast valid.
		for (oICineBloc* other : cine->GetBlocs())
			if (other->GetMetaClass()->IsKindOf(rootClass))
				return &static_cast<oCCamRootCineBloc*>(other)->GrabModifier();
	}
	return &context->GrabRootModifier();
}

// --- camera root ------------------------------------------------------------------------------

void oCCamRootCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Camera Root");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::Camera);
}
oREGISTER_CLASS(oCCamRootCineBloc)

bool oCCamRootCineBloc::Serialize(oISerializer& s)
{
	if (!oIDurationCineBloc::Serialize(s))
		return false;
	// Reading into locals leaves the members untouched when the stream fails. The mode stays a
	// signed int until its range is checked, so a stored -1 is caught and reported as -1.
	int mode = int(m_eTransitionMode);
	float time = m_fTransitionTime;
	if (!s.Serialize(mode, nullptr) || !s.Serialize(time, nullptr))
		return false;
	if (s.IsSaving())
		return true;
	// A blend the block cannot play cuts instead: the cinematic keeps its
	// camera and its other blocks.
	if (mode < 0 || mode >= int(oECameraTransitionMode::Count) || !std::isfinite(time))
	{
		oCTStr<char> const source = s.GetDebugDataSourceName();
		oReportError("Cinematic", "%.*s: camera root transition (%d, %g) out of range: it cuts", int(source.GetLength()), source.GetPtr(), mode, double(time));
		mode = int(oECameraTransitionMode::None);
		time = 0.f;
	}
	m_eTransitionMode = unsigned(mode);
	m_fTransitionTime = time;
	return true;
}

void oCCamRootCineBloc::LoadData()
{
	oIDurationCineBloc::LoadData();
	oCCameraSceneContext* context = oCineCameraContextOf(*this);
	m_pParent = context ? &context->GrabRootModifier() : nullptr;
}

void oCCamRootCineBloc::UnloadData()
{
	// Asks the parent instead of keeping a flag, because after Exiting the modifier may still be
	// fading out or may already be gone.
	if (m_pParent && m_pParent->HasModifier(m_oModifier))
		m_pParent->RemoveModifier(m_oModifier);
	m_pParent = nullptr;
	oIDurationCineBloc::UnloadData();
}

void oCCamRootCineBloc::Entering(oSTime const& time)
{
	oIDurationCineBloc::Entering(time);
	if (!m_pParent)
		return;
	// Copied at each entry and ahead of Start, so a mode or time changed between two runs applies
	// from the next one.
	m_oModifier.m_eTransitionMode = oECameraTransitionMode::EType(m_eTransitionMode);
	m_oModifier.m_fDuration = m_fTransitionTime;
	// Re-entered while still fading out: it is a child already.
	if (m_pParent->HasModifier(m_oModifier))
		m_pParent->RemoveModifier(m_oModifier);
	m_oModifier.Start(*m_pParent, false);
}

void oCCamRootCineBloc::Exiting(oSTime const& time)
{
	// The modifier can remain a child of the parent after this call while its transition runs,
	// which is why Entering and UnloadData both check for it.
	if (m_pParent)
		m_oModifier.StopAndRemove(false);
	oIDurationCineBloc::Exiting(time);
}

// --- light activation -------------------------------------------------------------------------

void oCCameraActiveLightCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Force light activation");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::Camera);
	// The result is dropped: the call is made for its effect, ahead of registering the m_pLight
	// field of this pointer type.
	oSTMetaTypeOf<oCTGoPtrImpl<oCBaseLightGo>>::Get();
	oREGISTER_ATTRIBUTE(meta, oCCameraActiveLightCineBloc, m_pLight, 141391090);
	oREGISTER_ATTRIBUTE(meta, oCCameraActiveLightCineBloc, m_bEnable, 141391142);
}
oREGISTER_CLASS(oCCameraActiveLightCineBloc)

oCCameraActiveLightCineBloc::oCCameraActiveLightCineBloc() : oIDurationCineBloc(1.f), m_pLight(*this, oSGoPtrContext::Default) {}

// The order of the chain is the stored layout, and the first part that fails ends the read.
bool oCCameraActiveLightCineBloc::Serialize(oISerializer& s)
{
	return oIDurationCineBloc::Serialize(s) && m_pLight.Serialize(s, nullptr) && oSTSerialize<oCTriBool>::Serialize(s, m_bEnable, nullptr);
}

void oCCameraActiveLightCineBloc::BuildShortName(oCTString<char>& out) const { out += m_pLight.GetTargetName(); }

void oCCameraActiveLightCineBloc::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const
{
	if (type != oSGameCheck::EType(0))
		return;
	m_pLight.GameCheck(0, report, atom, 0);
	// An empty pointer is accepted as no light chosen. Only a pointer that names a light and does
	// not resolve to one is warned about.
	if (!m_pLight.IsEmpty() && !m_pLight.Get())
		report.AddEntry(oSGameReportLevel::Warn, oCTStrLiteral<char>("CameraActiveLightCineBloc : Light"), 0, atom);
}

void oCCameraActiveLightCineBloc::LoadData()
{
	oIDurationCineBloc::LoadData();
	m_pLight._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCCameraActiveLightCineBloc::OnPostGameRegister() { m_pLight.SceneChanged(); }

void oCCameraActiveLightCineBloc::UnloadData()
{
	m_pLight.Unresolve();
	oIDurationCineBloc::UnloadData();
}

void oCCameraActiveLightCineBloc::Entering(oSTime const& time)
{
	oIDurationCineBloc::Entering(time);
	// An undefined m_bEnable leaves the light alone, as does a pointer with no light behind it.
	if (oCBaseLightGo* light = m_pLight.Get(); light && !m_bEnable.IsUndefined())
		light->SetCameraEnabled(m_bEnable.IsTrue());
}

// Does not return the light to an earlier state. It writes the same value again, then has the
// current camera apply its own light settings, provided that camera is an oCCameraGameObject. With
// m_bEnable undefined neither step runs, matching Entering.
void oCCameraActiveLightCineBloc::Exiting(oSTime const& time)
{
	if (oCBaseLightGo* light = m_pLight.Get(); light && !m_bEnable.IsUndefined())
	{
		light->SetCameraEnabled(m_bEnable.IsTrue());
		if (oCCameraSceneContext* context = oCineCameraContextOf(*this))
			if (oCCameraGameObject* camera = dynamic_cast<oCCameraGameObject*>(context->GetCurrentCamera()))
				camera->_ApplyLightSettings();
	}
	oIDurationCineBloc::Exiting(time);
}
