/*
 * Turns an activator's position into the choice of a scene camera, by way of an oriented box.
 * _RefreshUpdating is the hub: whatever changes a condition (detection, a forced mode, the master
 * level, game start, a loaded state) sets its flag and calls it, and it adds the volume to the
 * scheduler step or takes it off. While registered, _GameUpdate compares the activator's sphere
 * with the box and calls _Activate or _Deactivate, which pass the result to the camera context.
 * The context pointer is held from OnGameRegister to OnGameUnregister.
 */
#include "Game/Cameras/oCameraStagingGo.h"

#include <algorithm>
#include <cmath>

#include "Basis/oGameReport.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Threading/oScheduler.h"

namespace
{
	// The scheduler step that runs _GameUpdate. A volume is in it exactly while _RefreshUpdating
	// has put it there, so idle volumes cost no box test.
	typedef oCTGameAtomArrayScheduleStep<oCCameraStagingGO, &oCCameraStagingGO::_GameUpdate, oCCameraStagingGO::c_iStepPriority,
		oCCameraStagingGO::c_uClassId, false>
		oTStagingStep;

	bool oFiniteVec(oCVec3 const& v) { return std::isfinite(v.m_fX) && std::isfinite(v.m_fY) && std::isfinite(v.m_fZ); }
} // namespace

// --- oCCameraStagingGoState ------------------------------------------------------------------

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

// --- oCCameraStagingGO -----------------------------------------------------------------------

void oCCameraStagingGO::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Camera staging");
	meta.SetVersion(oCVersion(1, c_uMinor));
	oDescribe(oREGISTER_METHOD(meta, oCCameraStagingGO, Sc_ForceActivated, 47314139), "Forces activation");
	oDescribe(oREGISTER_METHOD(meta, oCCameraStagingGO, Sc_ForceDeactivated, 47314140), "Forces deactivation");
	oDescribe(oREGISTER_METHOD(meta, oCCameraStagingGO, Sc_NoForcedActivation, 47314141),
		"Remove any forced activation or deactivation");
	oDescribe(oREGISTER_METHOD(meta, oCCameraStagingGO, Sc_EnableDetection, 105286685), "Enables context to be activated if needed");
	oDescribe(oREGISTER_METHOD(meta, oCCameraStagingGO, Sc_DisableDetection, 105286711), "Prevent context from being activated");
}
oREGISTER_CLASS(oCCameraStagingGO)

oCCameraStagingGO::oCCameraStagingGO()
{
	// The default box is 60 wide, 10 high and 60 deep, standing on the object's origin rather than
	// centred on it.
	m_oBox.m_m4Transform = oCMatrix4::Identity;
	m_oBox.m_b3Box.m_v3Min = oCVec3(-30.f, 0.f, -30.f);
	m_oBox.m_b3Box.m_v3Max = oCVec3(30.f, 10.f, 30.f);
}

oCCameraStagingGO::~oCCameraStagingGO()
{
	// The context must not keep a link to a destroyed volume. The list test skips the call for one
	// that has already left.
	if (m_pContext && oCTNodeListNode<oCCameraStagingGO, 0>::IsInList())
		m_pContext->NofyStagingRemoved(*this);
}

bool oCCameraStagingGO::Serialize(oISerializer& s)
{
	if (!oCGameObject::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const m = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Saving writes every current field; loading takes a field only if the stored minor already
	// had it. A minor 5 volume thus reads the old box and everything up to m_bDetectionOnStart,
	// then skips the last three groups, which keep their defaults. The order of the reads is the
	// stored order and must not change.
	auto from = [&](unsigned minor) { return saving || m >= minor; };
	if (!saving && m <= 5)
	{
		// Old volumes were axis-aligned: their box is the oriented box's local box.
		if (!oSTSerialize<oCBox3>::Serialize(s, m_oBox.m_b3Box, "m_oDetectionBox"))
			return false;
	}
	if (!m_oActivator.Serialize(s, "m_oActivator") || !m_oCamera.Serialize(s, "m_oCamera"))
		return false;
	if (!saving && m == 0)
	{
		// The value is of no use, but it must be read for the following fields to line up.
		int dropped = 0;
		if (!s.Serialize(dropped, "m_iObsolete"))
			return false;
	}
	if (from(1) && !m_oParentStaging.Serialize(s, "m_oParentStaging"))
		return false;
	if (from(2) && !s.Serialize(m_fActivatorRadius, "m_fActivatorRadius"))
		return false;
	if (from(3) && !s.Serialize(m_fTransitionDuration, "m_fTransitionDuration"))
		return false;
	if (from(4) && !s.Serialize(m_iPriority, "m_iPriority"))
		return false;
	if (from(5) && !s.Serialize(m_bDetectionOnStart, "m_bDetectionOnStart"))
		return false;
	if (from(6) && !oSTSerialize<oCOBox3>::Serialize(s, m_oBox, "m_oBox"))
		return false;
	if (from(7) && !s.Serialize(m_bOnlyWhenMasterLevelActive, "m_bOnlyWhenMasterLevelActive"))
		return false;
	if (from(8) && (!m_oTransitionSpecificStaging.Serialize(s, "m_oTransitionSpecificStaging") ||
					   !s.Serialize(m_fTransitionSpecificDuration, "m_fTransitionSpecificDuration")))
		return false;
	if (!saving)
	{
		// Tested on loading only. The finite test is needed beside the sign test, because a NaN
		// radius compares false with < 0 and would pass it.
		bool const finite = std::isfinite(m_fActivatorRadius) && std::isfinite(m_fTransitionDuration) &&
							std::isfinite(m_fTransitionSpecificDuration) && oFiniteVec(m_oBox.m_b3Box.m_v3Min) &&
							oFiniteVec(m_oBox.m_b3Box.m_v3Max) && oFiniteVec(m_oBox.m_m4Transform.GetTranslation()) &&
							oFiniteVec(m_oBox.m_m4Transform.GetRight()) && oFiniteVec(m_oBox.m_m4Transform.GetUp()) &&
							oFiniteVec(m_oBox.m_m4Transform.GetAt());
		if (!finite || m_fActivatorRadius < 0.f)
		{
			oCTStr<char> const source = s.GetDebugDataSourceName();
			oReportError("Camera", "%.*s: camera staging with a value that is not a finite number or a negative radius",
				int(source.GetLength()), source.GetPtr());
			// Failing here makes the whole load of the object fail, after the source has been
			// named in the report.
			return false;
		}
	}
	return true;
}

oCQuaternion oCCameraStagingGO::GetInitialRot() const
{
	oCQuaternion q;
	oCMatrix4 const& m = m_oBox.m_m4Transform;
	// The axes may carry a scale, so they are brought to unit length before they are turned into a
	// rotation.
	q.SetFromBase(m.GetRight().GetNormalized(), m.GetUp().GetNormalized(), m.GetAt().GetNormalized());
	return q;
}

void oCCameraStagingGO::SetInitialRot(oCQuaternion const& rot)
{
	oCMatrix4& m = m_oBox.m_m4Transform;
	// The lengths are taken before the axes are overwritten: an axis of length 2 still has length
	// 2 after the turn.
	float const sx = m.GetRight().GetNorm(), sy = m.GetUp().GetNorm(), sz = m.GetAt().GetNorm();
	oCVec3 right, up, at;
	rot.ComputeBase(right, up, at);
	m.SetRight(right * sx);
	m.SetUp(up * sy);
	m.SetAt(at * sz);
}

// Half extents of the local box, without the lengths of the transform's axes: the default box
// gives (30, 5, 30).
oCVec3 oCCameraStagingGO::GetInitialScale() const { return (m_oBox.m_b3Box.m_v3Max - m_oBox.m_b3Box.m_v3Min) * 0.5f; }

void oCCameraStagingGO::SetInitialScale(oCVec3 const& scale)
{
	oCVec3 const centre = m_oBox.m_b3Box.GetCenter();
	// On the default box, whose centre is (0, 5, 0), a scale of (0, 5, 20000) becomes (0.1, 5,
	// 10000), so y still runs from 0 to 10. The lower bound keeps the box from losing its volume.
	oCVec3 const half(std::clamp(scale.m_fX, 0.1f, 10000.f), std::clamp(scale.m_fY, 0.1f, 10000.f), std::clamp(scale.m_fZ, 0.1f, 10000.f));
	m_oBox.m_b3Box.m_v3Min = centre - half;
	m_oBox.m_b3Box.m_v3Max = centre + half;
}

bool oCCameraStagingGO::IsStagingParentRec(oCCameraStagingGO const& other) const
{
	// Looks upwards from the direct parent and compares addresses. An ancestor beyond the 21st
	// link is not found, which is the price of ending on a cycle.
	oCCameraStagingGO const* parent = m_oParentStaging.Get();
	for (unsigned i = 0; parent && i < c_uMaxAncestors; ++i, parent = parent->m_oParentStaging.Get())
		if (parent == &other)
			return true;
	return false;
}

bool oCCameraStagingGO::Overrides(oCCameraStagingGO const& other) const
{
	// Ancestry is tested before priority: a parent of priority 5 does not override its child of
	// priority 0. The child does not override that parent either, since 5 is not below 0. Equal
	// priorities give false both ways.
	if (other.IsStagingParentRec(*this))
		return false;
	return other.m_iPriority < m_iPriority;
}

void oCCameraStagingGO::CameraLerp(oCCamera const& from, oCCamera const& to, float w, oCCamera& out) const
{
	auto lerp = [w](float a, float b) { return a + (b - a) * w; };
	// A weight of 0 gives from and 1 gives to; w is not clamped here.
	oCVec3 const position = from.GetPosition() * (1.f - w) + to.GetPosition() * w;
	oCVec3 const up = from.GetRequiredUp() * (1.f - w) + to.GetRequiredUp() * w;
	oCVec3 const lookA = from.GetTarget() - from.GetPosition();
	oCVec3 const lookB = to.GetTarget() - to.GetPosition();
	oCQuaternion const qA = oCQuaternion::FromAtAndUp(lookA, from.GetRequiredUp());
	oCQuaternion const qB = oCQuaternion::FromAtAndUp(lookB, to.GetRequiredUp());
	// Direction and distance are blended apart so that the focus does not come closer halfway. For
	// two cameras in one place looking 90 degrees apart at targets 10 m away, the halfway target
	// is still 10 m off, where a straight blend of the targets would give about 7.1 m.
	oCVec3 const dir = oCQuaternion::Slerp(qA, qB, w).ComputeAt();
	float const distance = lerp(lookA.GetNorm(), lookB.GetNorm());
	out.SetPos(position);
	out.SetRequiredUp(up);
	out.SetLookAt(position + dir * distance, true);
	out.SetNear(lerp(from.GetNear(), to.GetNear()));
	out.SetFar(lerp(from.GetFar(), to.GetFar()));
	out.SetHeightFovInDegree(lerp(from.GetHeightFovInDegree(), to.GetHeightFovInDegree()));
}

void oCCameraStagingGO::_Activate()
{
	// Set before the context is told, so IsActivated already answers true during that call.
	// _Deactivate does the reverse and clears it after the context has been told.
	m_bActivated = true;
	if (m_pContext)
		m_pContext->SetStagingActive(*this);
}

void oCCameraStagingGO::_Deactivate()
{
	if (m_pContext)
		m_pContext->NofyStagingRemoved(*this);
	m_bActivated = false;
}

void oCCameraStagingGO::SetActivationForced(oSForcedActivation::EType mode)
{
	if (mode == m_eForcedActivation)
		return;
	m_eForcedActivation = mode;
	_RefreshUpdating();
}

void oCCameraStagingGO::_SetDetection(bool on)
{
	if (on == m_bDetection)
		return;
	m_bDetection = on;
	_RefreshUpdating();
}

bool oCCameraStagingGO::_ShouldUpdate() const
{
	// These hold for every mode, a forced one included: without a context, a camera or a started
	// game the volume does not update.
	if (!m_pContext || !m_oCamera.Get() || !IsGameStarted())
		return false;
	// A forced mode is decided before detection, master level and activator are looked at, so it
	// outweighs all three.
	if (m_eForcedActivation == oSForcedActivation::Activated)
		return true;
	if (m_eForcedActivation == oSForcedActivation::Deactivated)
		return false;
	return m_bDetection && (!m_bOnlyWhenMasterLevelActive || m_bMasterLevelActive) && m_oActivator.Get();
}

void oCCameraStagingGO::_RefreshUpdating()
{
	bool const should = _ShouldUpdate();
	// Acting only on a change keeps Register and Unregister in pairs, however often this is
	// called.
	if (should == m_bUpdating)
		return;
	m_bUpdating = should;
	if (oCGameScene* scene = GetScene())
	{
		if (should)
			oTStagingStep::Register(scene->GrabScheduler(), *this);
		else
			oTStagingStep::Unregister(scene->GrabScheduler(), *this);
	}
	// Once off the step, the volume would no longer notice the activator leaving, so it gives up
	// the camera now.
	if (!should && m_bActivated)
		_Deactivate();
}

void oCCameraStagingGO::_GameUpdate(oSTime const&)
{
	oCGameObject const* activator = m_oActivator.Get();
	if (!activator)
		return;
	oCVec3 const p = activator->GetPos();
	// Two different tests, so that an activator on the edge does not make the camera flicker. With
	// the default box and radius 0.5, a sphere moving along x enters once its centre is within
	// 29.5 of the middle and leaves only beyond 30.5. In between, the state stays as it was.
	if (!m_bActivated)
	{
		if (m_oBox.ContainsSphere(p, m_fActivatorRadius))
			_Activate();
	}
	else if (!m_oBox.GetProximity(p, m_fActivatorRadius))
		_Deactivate();
}

void oCCameraStagingGO::_MasterLevelStateChange(bool master)
{
	m_bMasterLevelActive = master;
	_RefreshUpdating();
}

void oCCameraStagingGO::_ResolveReferences(oSGoPtrResolvingChangeReason::EType reason)
{
	m_oActivator._TryToResolve(reason);
	m_oParentStaging._TryToResolve(reason);
	m_oCamera._TryToResolve(reason);
	m_oTransitionSpecificStaging._TryToResolve(reason);
}

void oCCameraStagingGO::OnGameRegister()
{
	oCGameObject::OnGameRegister();
	_ResolveReferences(oSGoPtrResolvingChangeReason::OwnerRegistration);
	m_pContext = oCCameraSceneContext::FindInScene(GetScene());
	if (oCGameLevel* level = GetLevel())
	{
		// A level that is already master is read here; later changes arrive through the signal.
		if (level->IsMaster())
		{
			m_bMasterLevelActive = true;
			_RefreshUpdating();
		}
		level->m_oMasterSignal.Add(this, &oCCameraStagingGO::_MasterLevelStateChange);
		// Kept so that OnGameUnregister removes the handler from the very level it was added to.
		m_pSignalLevel = level;
	}
}

void oCCameraStagingGO::OnPostGameRegister()
{
	oCGameObject::OnPostGameRegister();
	m_oActivator.SceneChanged();
	m_oParentStaging.SceneChanged();
	m_oCamera.SceneChanged();
	m_oTransitionSpecificStaging.SceneChanged();
	// Has to follow the pointer updates, as _ShouldUpdate asks for the camera and the activator.
	_RefreshUpdating();
}

void oCCameraStagingGO::OnGameUnregister()
{
	// The handler goes first, so no master change can reach the volume while it is being taken
	// down.
	if (m_pSignalLevel)
	{
		m_pSignalLevel->m_oMasterSignal.Remove(this, &oCCameraStagingGO::_MasterLevelStateChange);
		m_pSignalLevel = nullptr;
	}
	if (m_bMasterLevelActive)
	{
		m_bMasterLevelActive = false;
		_RefreshUpdating();
	}
	// Must run while m_pContext is still set, since _Deactivate reaches the context through it.
	if (m_bActivated)
		_Deactivate();
	oCGameObject::OnGameUnregister();
	m_pContext = nullptr;
	m_oActivator.Unresolve();
	m_oParentStaging.Unresolve();
	m_oCamera.Unresolve();
	m_oTransitionSpecificStaging.Unresolve();
}

void oCCameraStagingGO::GameStart()
{
	oCGameObject::GameStart();
	// Detection stays off until this point and then takes the stored choice. Script calls and a
	// loaded state change only the running flag, not m_bDetectionOnStart.
	m_bDetection = m_bDetectionOnStart;
	_RefreshUpdating();
}

void oCCameraStagingGO::GameStop()
{
	// The step is taken off directly, without asking _ShouldUpdate, whose conditions may still
	// hold at this point.
	if (m_bUpdating)
	{
		m_bUpdating = false;
		if (oCGameScene* scene = GetScene())
			oTStagingStep::Unregister(scene->GrabScheduler(), *this);
	}
	if (m_bActivated)
		_Deactivate();
	// Detection and forced mode are reset so that nothing set by script carries over into the next
	// start.
	m_bDetection = false;
	m_eForcedActivation = oSForcedActivation::None;
	oCGameObject::GameStop();
}

oIMetaType const* oCCameraStagingGO::GetGoStateType() const { return oCTRegisterClass<oCCameraStagingGoState>::MetaClass(); }

void oCCameraStagingGO::SaveGoState(oIGoState& state) const
{
	// Only the detection flag is saved. Whether the volume is active is not, nor is a forced mode;
	// activation follows from the box test once the volume updates again.
	static_cast<oCCameraStagingGoState&>(state).m_bDetectionEnabled = m_bDetection;
}

void oCCameraStagingGO::LoadGoState(oIGoState const& state)
{
	m_bDetection = static_cast<oCCameraStagingGoState const&>(state).m_bDetectionEnabled;
	// A state with detection off also deactivates a volume that was active, unless it is forced
	// on.
	_RefreshUpdating();
}

void oCCameraStagingGO::BuildShortName(oCTString<char>& out) const
{
	oCTString<char> const& camera = m_oCamera.GetTargetName();
	// With a camera target "level:Cam" a volume named "Door" adds "Door-level:Cam", and one
	// without a name "Staging-level:Cam". Without a camera target the base class names it.
	if (camera.IsEmpty())
	{
		oCGameObject::BuildShortName(out);
		return;
	}
	if (GetGoName().IsEmpty())
		out += "Staging";
	else
		out += GetGoName();
	out += "-";
	out += camera;
}

void oCCameraStagingGO::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	oCGameObject::GameCheck(type, report);
	oWarnIfGoPtrNotFound(report, m_oActivator, oCTStrLiteral<char>("Activator"), 0, this);
	oWarnIfGoPtrNotFound(report, m_oParentStaging, oCTStrLiteral<char>("Parent staging"), 0, this);
	oWarnIfGoPtrNotFound(report, m_oCamera, oCTStrLiteral<char>("Camera"), 0, this);
	oWarnIfGoPtrNotFound(report, m_oTransitionSpecificStaging, oCTStrLiteral<char>("Transition specific staging"), 0, this);
	// A parent chain that does not end within the walk is most likely a cycle.
	oCCameraStagingGO const* parent = m_oParentStaging.Get();
	// The first parent is already one link, so 21 steps lead to the 22nd ancestor. A chain of
	// exactly 21 ends on null and gives no warning.
	unsigned links = 0;
	for (; parent && links < c_uMaxAncestors; ++links)
		parent = parent->m_oParentStaging.Get();
	if (parent)
		report.AddEntry(oSGameReportLevel::Warn, oCTStrLiteral<char>("Camera staging parent chain longer than 21 links or cyclic"), 0,
			this);
	// A box without volume never holds the activator's sphere.
	oCVec3 const size = m_oBox.m_b3Box.m_v3Max - m_oBox.m_b3Box.m_v3Min;
	// Written as a negated test so that a NaN size is reported too, along with flat boxes and
	// boxes whose minimum lies above their maximum.
	if (!(size.m_fX > 0.f && size.m_fY > 0.f && size.m_fZ > 0.f))
		report.AddEntry(oSGameReportLevel::Warn, oCTStrLiteral<char>("Camera staging box has no volume: it never activates"), 0, this);
}

void oCCameraStagingGO::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	bool const shown = info.m_bSelected || info.m_bPreSelected;
	if (!shown && !info.HasFlag(c_iDebugDrawFlagId))
		return;
	// Outside the game the colour shows the stored choice: bright green when detection starts on,
	// dark green when it starts off.
	oCColor colour = m_bDetectionOnStart ? oColors::Green : oCColor(0.f, 0.4f, 0.f, 1.f);
	if (info.m_bInGame)
	{
		// The first match wins, so a volume with detection off is gray even if its camera is
		// missing. Red means a missing camera or activator, yellow a volume waiting for its
		// activator, green an active one.
		if (!m_bDetection)
			colour = oColors::Gray;
		else if (!m_oCamera.Get() || !m_oActivator.Get())
			colour = oColors::Red;
		else if (!m_bActivated)
			colour = oColors::Yellow;
		else
			colour = m_bUpdating ? oColors::Green : oColors::Red;
	}
	renderer.DrawOBox(m_oBox.m_b3Box.m_v3Min, m_oBox.m_b3Box.m_v3Max, m_oBox.m_m4Transform, oCImDrawOpt(colour));
	// The debug flag alone shows just the box; the links to camera, activator and parent are drawn
	// for a selected or preselected volume.
	if (!shown)
		return;
	oCVec3 const centre = m_oBox.ComputeWorldCenter();
	if (oICameraInterfaceGo const* camera = m_oCamera.Get())
	{
		renderer.DrawLine(centre, camera->GetPos(), oCImDrawOpt(oColors::Red));
		renderer.DrawAABox(camera->GetPos() - oCVec3(0.2f, 0.2f, 0.2f), camera->GetPos() + oCVec3(0.2f, 0.2f, 0.2f), oCImDrawOpt(oColors::Red));
	}
	if (oCGameObject const* activator = m_oActivator.Get())
		renderer.DrawLine(centre, activator->GetPos(), oCImDrawOpt(oColors::Blue));
	if (oCCameraStagingGO const* parent = m_oParentStaging.Get())
		renderer.DrawLine(centre, parent->m_oBox.ComputeWorldCenter(), oCImDrawOpt(oColors::Green));
}
