/*
 * Tests on each scheduled update whether target objects lie inside a placed volume, and fires
 * calls when they enter, stay and leave. Turning detection on or off joins or leaves the scheduler
 * step that runs _GameUpdate. That method compares the new answer of Detect with the remembered
 * one, which is also saved, to tell an entry from a stay. The targets must be resolved before
 * anything is detected.
 */
#include "Game/Objects/oDetectorGo.h"

#include "Engine/Objects/oGoCategory.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oBox.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Threading/oScheduler.h"

namespace
{
	typedef oCTGameAtomArrayScheduleStep<oCDetectorGo, &oCDetectorGo::_GameUpdate, oCDetectorGo::c_iStepPriority, oCDetectorGo::c_uClassId, false>
		oTDetectorStep;
} // namespace

void oCGoStateDetectorGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Detector state");
	meta.SetVersion(oCVersion(1, c_uMinor));
	oREGISTER_ATTRIBUTE(meta, oCGoStateDetectorGo, m_bActive, 115760512);
}
oREGISTER_CLASS(oCGoStateDetectorGo)

bool oCGoStateDetectorGo::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s) || !s.Serialize(m_bActive, nullptr))
		return false;
	// Minor 0 ends after the active flag; the inside flag then keeps its value and the load
	// succeeds.
	unsigned const m = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	return m < 1 || s.Serialize(m_bTargetInside, nullptr);
}

void oCDetectorGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Detector");
	meta.SetVersion(oCVersion(1, c_uMinor));
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Code());
	oSGoClassIcon::Set(meta, oIcons::Radar);
	oREGISTER_METHOD(meta, oCDetectorGo, Sc_EnableDetection, 105296033)
	->SetIcon(oIcons::Enable);
	oREGISTER_METHOD(meta, oCDetectorGo, Sc_DisableDetection, 105296035)
	->SetIcon(oIcons::Disable);
	oREGISTER_METHOD(meta, oCDetectorGo, Sc_ContainsTarget, 105296036);
	oREGISTER_METHOD(meta, oCDetectorGo, Sc_GetFirstTarget, 105296037);
}
oREGISTER_CLASS(oCDetectorGo)

oCDetectorGo::oCDetectorGo()
{
	m_oTargets.Initialize(*this);
}

oCDetectorGo::~oCDetectorGo()
{
	// Leaves the step so that it does not go on updating a destroyed detector.
	m_oSeat.Leave<oTDetectorStep>(*this);
}

bool oCDetectorGo::Serialize(oISerializer& s)
{
	if (!oCPosRotGo::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const m = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!s.Serialize(m_bDetectOnStart, nullptr))
		return false;
	// Minor 0 stored a box here; it is read and dropped so that the values after it are read from
	// the right place.
	if (!saving && m == 0)
	{
		oCBox3 dropped;
		if (!oSTSerialize<oCBox3>::Serialize(s, dropped, nullptr))
			return false;
	}
	// Up to minor 2 the data holds a single target, which becomes an entry of the list. An empty
	// one is left out, because an entry that resolves to nothing counts as a miss and would block
	// detection when all targets are required.
	if (!saving && m <= 2)
	{
		oCTGoPtr<oCGameObject> target(*this, oSGoPtrContext::Default);
		if (!target.Serialize(s, nullptr))
			return false;
		if (!target.IsEmpty())
			m_oTargets.AddGo(target);
	}
	if (!m_oCallTargetEnters.Serialize(s, nullptr) || !m_oCallTargetIsIn.Serialize(s, nullptr) || !m_oCallTargetLeaves.Serialize(s, nullptr))
		return false;
	if ((saving || m >= 1) && !oSTSerialize<oCExtentUnion>::Serialize(s, m_oExtent, nullptr))
		return false;
	if ((saving || m >= 2) && !s.Serialize(m_bStopOnFirstDetection, nullptr))
		return false;
	if ((saving || m >= 3) && (!s.Serialize(static_cast<oISerializable&>(m_oTargets), nullptr) || !s.Serialize(m_bAllTargetsRequired, nullptr)))
		return false;
	if (saving)
		return true;
	// The per-frame test trusts the kind and the sizes.
	if (!m_oExtent.IsValid())
	{
		oReportError("Game", "Detector %s: its volume has an unknown kind or sizes that are not finite", GetGoName().GetPtr());
		return false;
	}
	_ResetCurrentTransform();
	return true;
}

void oCDetectorGo::OnGameRegister()
{
	oCPosRotGo::OnGameRegister();
	m_oCallTargetEnters.OnGameRegister(*GetScene());
	m_oCallTargetIsIn.OnGameRegister(*GetScene());
	m_oCallTargetLeaves.OnGameRegister(*GetScene());
	_ResetCurrentTransform();
	m_oTargets.ResolveAllGo();
}

void oCDetectorGo::OnPostGameRegister()
{
	oCPosRotGo::OnPostGameRegister();
	m_oCallTargetEnters.OnPostGameRegister();
	m_oCallTargetIsIn.OnPostGameRegister();
	m_oCallTargetLeaves.OnPostGameRegister();
	m_oTargets.SceneChange();
}

void oCDetectorGo::OnGameUnregister()
{
	m_oSeat.Leave<oTDetectorStep>(*this); // the step belongs to the scene we leave
	oCPosRotGo::OnGameUnregister();
	m_oCallTargetEnters.OnGameUnregister();
	m_oCallTargetIsIn.OnGameUnregister();
	m_oCallTargetLeaves.OnGameUnregister();
	m_oTargets.UnresolveAllGo();
}

void oCDetectorGo::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	oCPosRotGo::GameCheck(type, report);
	m_oCallTargetEnters.GameCheck(type, report, this);
	m_oCallTargetLeaves.GameCheck(type, report, this);
	m_oCallTargetIsIn.GameCheck(type, report, this);
}

void oCDetectorGo::GameStart()
{
	oCPosRotGo::GameStart();
	// The getter is an optional hook that picks a condition for this detector; without a
	// condition, lying inside the volume is enough. GameStop clears the condition.
	if (ms_pfConditionGetter)
		m_pfCondition = ms_pfConditionGetter(*this);
	_TurnOff();
	_ResetCurrentTransform();
	if (m_bDetectOnStart)
		_TurnOn();
	// A target named but not found in the level never counts as inside.
	for (unsigned i = 0; i < m_oTargets.GetLength(); ++i)
		if (!m_oTargets[i].GetTargetName().IsEmpty() && m_oTargets[i].GetResolved() == nullptr)
			oReportError("Game", "Detector %s: its target #%u '%s' resolves to nothing and is never detected", GetGoName().GetPtr(), i,
				m_oTargets[i].GetTargetName().GetPtr());
}

void oCDetectorGo::GameStop()
{
	_TurnOff();
	m_pfCondition = nullptr;
	oCPosRotGo::GameStop();
}

oIMetaType const* oCDetectorGo::GetGoStateType() const { return oCTRegisterClass<oCGoStateDetectorGo>::MetaClass(); }

void oCDetectorGo::SaveGoState(oIGoState& state) const
{
	oCGoStateDetectorGo& out = static_cast<oCGoStateDetectorGo&>(state);
	out.m_bActive = m_bDetectionEnabled;
	out.m_bTargetInside = m_bTargetInside;
}

void oCDetectorGo::LoadGoState(oIGoState const& state)
{
	oCGoStateDetectorGo const& in = static_cast<oCGoStateDetectorGo const&>(state);
	if (in.m_bActive)
		_TurnOn();
	else
		_TurnOff();
	// Without it a target inside at the save would enter again after the load.
	m_bTargetInside = in.m_bTargetInside;
}

void oCDetectorGo::GetWorldOBox(oCOBox3& box) const
{
	m_oExtent.ComputeBounding(box.m_b3Box);
	box.m_m4Transform = ComputeLocalMatrix();
}

void oCDetectorGo::SetInitialPos(oCVec3 const& pos)
{
	oCPosRotGo::SetInitialPos(pos);
	m_v3CurPos = pos;
}

void oCDetectorGo::SetInitialRot(oCQuaternion const& rot)
{
	oCPosRotGo::SetInitialRot(rot);
	SetRot(rot);
}

// Keeps the three axes in step with the rotation, so _Counts needs only dot products. Writing
// m_qCurRot directly would leave the test using the old axes.
void oCDetectorGo::SetRot(oCQuaternion const& rot)
{
	m_qCurRot = rot;
	m_qCurRot.ComputeBase(m_v3AxisX, m_v3AxisY, m_v3AxisZ);
}

void oCDetectorGo::_ResetCurrentTransform()
{
	m_v3CurPos = m_v3InitialPos;
	SetRot(m_qInitialRot);
}

oCMatrix4 oCDetectorGo::ComputeLocalMatrix() const
{
	oCMatrix4 m = oCMatrix4::Identity;
	m.SetOrientation(m_qCurRot);
	m.SetTranslation(m_v3CurPos);
	return m;
}

void oCDetectorGo::Sc_EnableDetection()
{
	if (!m_bDetectionEnabled)
		_TurnOn();
}

void oCDetectorGo::Sc_DisableDetection()
{
	if (m_bDetectionEnabled)
		_TurnOff();
}

// Gives entry 0 of the list whether or not it is inside the volume, and an empty pointer when the
// list is unresolved or empty or that entry resolves to nothing.
oCTypedPtr oCDetectorGo::Sc_GetFirstTarget() const
{
	if (!m_oTargets.IsResolved() || m_oTargets.GetLength() == 0)
		return oCTypedPtr();
	oCGameObject* first = m_oTargets[0].GetResolved();
	return first ? oCTypedPtr(first, *first->GetMetaClass()) : oCTypedPtr();
}

void oCDetectorGo::_TurnOn()
{
	m_bDetectionEnabled = true;
	m_oSeat.Join<oTDetectorStep>(GetScene(), *this);
}

void oCDetectorGo::_TurnOff()
{
	m_bDetectionEnabled = false;
	m_oSeat.Leave<oTDetectorStep>(*this);
}

bool oCDetectorGo::_SceneDrawsMore() const { return GetScene() && GetScene()->GetOptions().m_uMode >= 2; }

// Turns the offset to the target into the detector's own frame by projecting it on the three axes.
// For a detector at (10, 0, 0) with axes X (0, 0, 1), Y (0, 1, 0) and Z (-1, 0, 0), a target at
// (10, 0, 3) has the offset (0, 0, 3) and the local point (3, 0, 0). Only the object's position is
// tested, not its size, and the condition is asked only for a target inside.
bool oCDetectorGo::_Counts(oIGoPtr const& target) const
{
	oCGameObject const* object = target.GetResolved();
	if (!object)
		return false;
	oCVec3 const d = object->GetPos() - m_v3CurPos;
	if (!m_oExtent.ContainsPoint(oCVec3(d.Dot(m_v3AxisX), d.Dot(m_v3AxisY), d.Dot(m_v3AxisZ))))
		return false;
	return !m_pfCondition || m_pfCondition(*this, *object);
}

// One loop serves both modes: it stops at the first target whose result differs from the flag.
// When all are required, a hit then a miss returns false at the second; when one is enough, a miss
// then a hit returns true there. An empty list gives true when all are required and false
// otherwise.
bool oCDetectorGo::Detect() const
{
	if (!m_oTargets.IsResolved())
		return false;
	unsigned const n = m_oTargets.GetLength();
	if (n == 0)
		return m_bAllTargetsRequired;
	for (unsigned i = 0; i < n; ++i)
		if (_Counts(m_oTargets[i]) != m_bAllTargetsRequired)
			return !m_bAllTargetsRequired; // the first miss of all, the first hit of any
	return m_bAllTargetsRequired;
}

void oCDetectorGo::_GameUpdate(oSTime const&)
{
	if (!m_bDetectionEnabled)
		return;
	bool const detected = Detect();
	if (detected && !m_bTargetInside)
	{
		_TargetEnters();
		_TargetIsIn();
		// The inside flag is set even after turning off. If detection is enabled again with the
		// target still inside, no new entry is fired; if the target has left meanwhile, the first
		// update fires the leave call.
		if (m_bStopOnFirstDetection)
			_TurnOff();
		m_bTargetInside = true;
	}
	else if (detected)
		_TargetIsIn();
	else if (m_bTargetInside)
	{
		_TargetLeaves();
		m_bTargetInside = false;
	}
}
