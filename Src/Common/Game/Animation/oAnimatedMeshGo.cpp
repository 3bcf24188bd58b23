/*
 * Drives one animation on a skinned mesh through the blend node of its graphic object, and saves
 * and restores what plays. Each play, pose, speed or save call first asks _GetAnimObject for that
 * object and does nothing to the animation when it gets null. GameStart and _SetAnimPose feed the
 * blend node directly, while the script methods, PlayAnim and LoadGoState go through _PlayAnim.
 * m_fCurSpeed links them: GameStart resets it, SetCurAnimSpeed changes it and the two script play
 * methods start with it.
 */
#include "Game/Animation/oAnimatedMeshGo.h"

#include <cfloat>
#include <cmath>

#include "Engine/Objects/oGoCategory.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "Engine/Pointers/oGoPtrMetaClass.h"
#include "Kernel/Numbers/oColor.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Animation/oAnimGraphic3dObject.h"
#include "Render/Meshes/oSkeleton.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oSerializer.h"

namespace
{
	oCTStr<char> const c_sAnimationIcon("Editor/Icon/icon_animation.png", true, true);
} // namespace

// --- oCAnimatedMeshGoState ------------------------------------------------------------

void oCAnimatedMeshGoState::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Animated mesh state");
	meta.SetVersion(oCVersion(1, c_uMinor));
	oREGISTER_ATTRIBUTE(meta, oCAnimatedMeshGoState, m_rrAnim, 137238908);
	oREGISTER_ATTRIBUTE(meta, oCAnimatedMeshGoState, m_fCurAnimTime, 137238909);
	// Its own id: under the time's, a look-up by id found only one of them.
	oREGISTER_ATTRIBUTE(meta, oCAnimatedMeshGoState, m_fCurAnimSpeed, 137238911);
	oREGISTER_ATTRIBUTE(meta, oCAnimatedMeshGoState, m_bHilightActive, 137238910);
	oREGISTER_ATTRIBUTE(meta, oCAnimatedMeshGoState, m_bCurAnimLoop, 137238912);
}
oREGISTER_CLASS(oCAnimatedMeshGoState)

bool oCAnimatedMeshGoState::Serialize(oISerializer& s)
{
	// Fields go out and come in by this order, which is not the order of declaration: the speed
	// and loop flag were appended behind the highlight flag, so the common part reads alike for
	// every minor.
	if (!oCGoStateStaticMesh::Serialize(s) || !oSTSerialize<oCTResourceRef<oCAnimation>>::Serialize(s, m_rrAnim, "m_rrAnim") ||
		!s.Serialize(m_fCurAnimTime, "m_fCurAnimTime") || !s.Serialize(m_bHilightActive, "m_bHilightActive"))
		return false;
	// Saving writes as c_uMinor, the number registered in StaticConstructor; loading follows the
	// minor found in the data. A minor 1 state therefore reads the speed but leaves the loop flag
	// at its present value, false in a fresh state.
	unsigned const m = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if ((m >= 1 && !s.Serialize(m_fCurAnimSpeed, "m_fCurAnimSpeed")) || (m >= 2 && !s.Serialize(m_bCurAnimLoop, "m_bCurAnimLoop")))
		return false;
	// Checked on loading only, after the members were assigned: a refused state still holds the
	// bad values and must not be applied.
	if (!s.IsSaving() && (!std::isfinite(m_fCurAnimTime) || !std::isfinite(m_fCurAnimSpeed)))
	{
		oReportError("Game", "Animated mesh state: animation time or speed is not finite");
		return false;
	}
	return true;
}

// --- oCAnimatedMeshGo -----------------------------------------------------------------

void oCAnimatedMeshGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Animated mesh");
	meta.SetVersion(oCVersion(1, 0));
	oSGoClassIcon::Set(meta, c_sAnimationIcon);
	oREGISTER_METHOD(meta, oCAnimatedMeshGo, Sc_PlayAnimationOnce, 64149927);
	oREGISTER_METHOD(meta, oCAnimatedMeshGo, Sc_PlayAnimationLoop, 64149928);
	oREGISTER_METHOD(meta, oCAnimatedMeshGo, Sc_SetCurAnimSpeed, 64149929, "Speed");
	// The cinematic controller block points at animated meshes.
	oSTMetaTypeOf<oCTGoPtrImpl<oCAnimatedMeshGo>>::Get();
}
oREGISTER_CLASS(oCAnimatedMeshGo)

oCAnimatedMeshGo::oCAnimatedMeshGo() { SetGameUpdatable(false); }

oCAnimatedMeshGo::~oCAnimatedMeshGo() = default;

bool oCAnimatedMeshGo::Serialize(oISerializer& s)
{
	if (!oCStaticMeshGO::Serialize(s) || !oSTSerialize<oCTResourceRef<oCAnimation>>::Serialize(s, m_rAnimation, "m_rAnimation") ||
		!s.Serialize(m_fStartSpeed, "m_fStartSpeed") || !s.Serialize(m_bPlayOnStart, "m_bPlayOnStart"))
		return false;
	if (!s.IsSaving() && !std::isfinite(m_fStartSpeed))
	{
		oReportError("Game", "Animated mesh: start speed is not finite");
		return false;
	}
	return true;
}

void oCAnimatedMeshGo::OnGameRegister()
{
	oCStaticMeshGO::OnGameRegister();
	if (!m_rAnimation.IsEmpty())
		oLoadTypedResourceRef(m_rAnimation);
}

void oCAnimatedMeshGo::OnGameUnregister()
{
	// Reverse order of OnGameRegister: the animation goes while the base is still registered.
	m_rAnimation.Unload();
	oCStaticMeshGO::OnGameUnregister();
}

void oCAnimatedMeshGo::GameStart()
{
	oCStaticMeshGO::GameStart();
	// Set before the early return, so script plays start at this speed even without play on start.
	// With a start speed of 2, a script's 0.5 from the last run becomes 2 again.
	m_fCurSpeed = m_fStartSpeed;
	if (!m_bPlayOnStart || m_rAnimation.IsEmpty())
		return;
	if (oCAnimGraphic3dObject* object = _GetAnimObject())
	{
		object->GrabBlendNode().BlendAnimation(
			oCAnimationPlay(m_rAnimation.m_pResource, true, oSRootMotion::None, 0.f, m_fStartSpeed, -FLT_MAX), 0.f);
		object->ShowCurrentPlay();
	}
}

void oCAnimatedMeshGo::GameStop()
{
	oCStaticMeshGO::GameStop();
	_ClearAnim();
}

void oCAnimatedMeshGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	if (!info.m_bSelected || !m_rAnimation.Get())
		return;
	oCAnimGraphic3dObject const* const object = _GetAnimObject();
	// Skeleton and node are both dereferenced below, and either may be null.
	if (!object || !object->GetSkeleton() || !Ui_GetGeoCpt().GetNode())
		return;
	object->GetSkeleton()->ImRDrawAnimOnion(renderer, Ui_GetGeoCpt().GetNode()->GetWorldTransform(), m_rAnimation.m_pResource, 0.f,
		m_rAnimation.Get()->GetDuration(), oColors::Purple);
}

void oCAnimatedMeshGo::UiResetObjectToInitState()
{
	oCStaticMeshGO::UiResetObjectToInitState();
	if (oCAnimGraphic3dObject* object = _GetAnimObject())
		object->SetAnimation(oCAnimation::NullPtr, false, oSRootMotion::None);
}

// SaveGoState and LoadGoState cast to this type unchecked, so the three must change together.
oIMetaType const* oCAnimatedMeshGo::GetGoStateType() const { return oCTRegisterClass<oCAnimatedMeshGoState>::MetaClass(); }

void oCAnimatedMeshGo::SaveGoState(oIGoState& state) const
{
	oCStaticMeshGO::SaveGoState(state);
	oCAnimGraphic3dObject const* const object = _GetAnimObject();
	if (!object)
		return;
	oCAnimBlendNode const& node = object->GetBlendNode();
	// What the blend node plays now, which can differ from m_rAnimation because PlayAnim accepts
	// any animation. Each early return leaves the state's reference untouched; empty in a fresh
	// state, it makes LoadGoState skip the animation.
	oCAnimation const* const animation = node.GetCurrentAnimation().Get();
	if (!animation)
		return;
	// A dynamic animation could not be found again by its reference.
	oCResourceRef const ref = animation->ComputeResourceRef();
	if (ref.IsDynamic())
		return;
	oCAnimatedMeshGoState& st = static_cast<oCAnimatedMeshGoState&>(state);
	st.m_rrAnim = ref;
	st.m_fCurAnimTime = node.GetAnimationTime(animation);
	// Taken from the node, not from m_fCurSpeed: a pose frozen by _SetAnimPose has speed 0 here
	// while m_fCurSpeed keeps its value.
	st.m_fCurAnimSpeed = node.GetCurrentParam().m_fSpeed;
	st.m_bCurAnimLoop = node.GetCurrentParam().m_bLoop;
}

void oCAnimatedMeshGo::LoadGoState(oIGoState const& state)
{
	oCStaticMeshGO::LoadGoState(state);
	oCAnimatedMeshGoState const& st = static_cast<oCAnimatedMeshGoState const&>(state);
	oCAnimGraphic3dObject* const object = _GetAnimObject();
	if (st.m_rrAnim.IsEmpty() || !object)
		return;
	// The speed is set only if _PlayAnim succeeds; otherwise it would land on whatever the node
	// was already playing.
	oCTResourcePtr<oCAnimation> const animation = oCAnimation::Request(st.m_rrAnim, oCRscRequest(oCRscRequest::Default));
	// Played at speed 0, then given its speed: the saved time is shown as it stood.
	if (_PlayAnim(oCAnimationPlay(animation, st.m_bCurAnimLoop, oSRootMotion::None, st.m_fCurAnimTime, 0.f, -FLT_MAX), 0.f))
		object->GrabBlendNode().SetAnimationSpeed(st.m_fCurAnimSpeed);
}

void oCAnimatedMeshGo::Sc_PlayAnimationOnce()
{
	_PlayAnim(m_rAnimation, oCAnimPlayParam(false, oSRootMotion::None, 0.f, m_fCurSpeed, -FLT_MAX), 0.f);
}

void oCAnimatedMeshGo::Sc_PlayAnimationLoop()
{
	_PlayAnim(m_rAnimation, oCAnimPlayParam(true, oSRootMotion::None, 0.f, m_fCurSpeed, -FLT_MAX), 0.f);
}

void oCAnimatedMeshGo::SetCurAnimSpeed(float speed)
{
	// Kept even without an animated object, so the next script play uses it.
	m_fCurSpeed = speed;
	if (oCAnimGraphic3dObject* object = _GetAnimObject())
		object->GrabBlendNode().SetAnimationSpeed(speed);
}

void oCAnimatedMeshGo::PlayAnim(oCTResourcePtr<oCAnimation> const& anim, float time, float, bool loop, float speed)
{
	if (!anim)
		return;
	// For a 3 s animation and time 1, speed 1 starts at 1 s and speed -1 at 2 s. Speed 0 takes the
	// second branch too and would freeze at 2 s; _SetAnimPose passes its time unchanged.
	float const start = speed > 0.f ? time : anim->GetDuration() - time;
	_PlayAnim(oCAnimationPlay(anim, loop, oSRootMotion::None, start, speed, -FLT_MAX), 0.f);
}

void oCAnimatedMeshGo::_SetAnimPose(oCTResourcePtr<oCAnimation> const& anim, float time, bool loop)
{
	if (oCAnimGraphic3dObject* object = _GetAnimObject())
	{
		object->GrabBlendNode().BlendAnimation(oCAnimationPlay(anim, loop, oSRootMotion::None, time, 0.f, -FLT_MAX), 0.f);
		object->ShowCurrentPlay();
	}
}

void oCAnimatedMeshGo::SetControllerActive(oISerializable* controller, bool active)
{
	// If A is active and B takes over, a late call from A with false changes nothing. The pointer
	// is only stored and compared here, so a controller should deactivate itself before it is
	// destroyed.
	if (active)
		m_pActiveController = controller;
	else if (m_pActiveController == controller)
		m_pActiveController = nullptr;
}

oCAnimGraphic3dObject* oCAnimatedMeshGo::_GetAnimObject() const
{
	oCGoCptGeometry const& geometry = Ui_GetGeoCpt();
	// IsAnimated is what justifies the unchecked cast. Callers fetch the object on each call
	// instead of keeping it, so a replaced graphic object is picked up.
	return geometry.IsAnimated() ? static_cast<oCAnimGraphic3dObject*>(geometry.GetGraphicObject()) : nullptr;
}
