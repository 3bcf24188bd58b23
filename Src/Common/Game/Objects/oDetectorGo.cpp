#include "Game/Objects/oDetectorGo.h"

#include "Engine/Objects/oGoCategory.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "Math/Geometry/oBox.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Threading/oScheduler.h"

void oCDetectorGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Detector");
	meta.SetVersion(oCVersion(1, c_uMinor));
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Code());
	oSGoClassIcon::Set(meta, oIcons::Radar);
	oREGISTER_METHOD(meta, oCDetectorGo, Sc_EnableDetection, 105296033);
	oREGISTER_METHOD(meta, oCDetectorGo, Sc_DisableDetection, 105296035);
	oREGISTER_METHOD(meta, oCDetectorGo, Sc_ContainsTarget, 105296036);
}
oREGISTER_CLASS(oCDetectorGo)

namespace
{
	typedef oCTGameAtomArrayScheduleStep<oCDetectorGo, &oCDetectorGo::_GameUpdate, oCDetectorGo::c_iStepPriority, oCDetectorGo::c_uClassId, false>
		oTDetectorStep;
}

oCDetectorGo::oCDetectorGo()
{
	m_oTargets.Initialize(*this);
}

oCDetectorGo::~oCDetectorGo() { Sc_DisableDetection(); }

void oCDetectorGo::Sc_EnableDetection()
{
	m_bDetectionEnabled = true;
	oCGameScene* scene = GetScene();
	if (m_pStepScene || !scene)
		return;
	oTDetectorStep::Register(scene->GrabScheduler(), *this);
	m_pStepScene = scene;
}

void oCDetectorGo::Sc_DisableDetection()
{
	m_bDetectionEnabled = false;
	if (!m_pStepScene)
		return;
	oTDetectorStep::Unregister(m_pStepScene->GrabScheduler(), *this);
	m_pStepScene = nullptr;
}

bool oCDetectorGo::Detect() const
{
	if (!m_oTargets.IsResolved())
		return false;
	oCMatrix4 const frame = ComputeLocalMatrix();
	for (unsigned i = 0; i < m_oTargets.GetLength(); ++i)
	{
		oCGameObject const* target = m_oTargets[i].Get();
		bool const inside = target && m_oExtent.ContainsPoint(target->GetPos(), frame);
		if (inside != m_bAllTargetsRequired)
			return inside; // the first that counts (any), or that does not (all)
	}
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
		if (m_bStopOnFirstDetection)
			Sc_DisableDetection();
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

bool oCDetectorGo::Serialize(oISerializer& s)
{
	if (!oCPosRotGo::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const m = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!s.Serialize(m_bDetectOnStart, nullptr))
		return false;
	if (!saving && m == 0)
	{
		oCBox3 dropped;
		if (!oSTSerialize<oCBox3>::Serialize(s, dropped, nullptr))
			return false;
	}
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
	if (!saving)
	{
		m_v3CurPos = m_v3InitialPos;
		m_qCurRot = m_qInitialRot;
	}
	return true;
}

void oCDetectorGo::OnGameRegister()
{
	oCPosRotGo::OnGameRegister();
	m_oCallTargetEnters.OnGameRegister(*GetScene());
	m_oCallTargetIsIn.OnGameRegister(*GetScene());
	m_oCallTargetLeaves.OnGameRegister(*GetScene());
	m_v3CurPos = m_v3InitialPos;
	m_qCurRot = m_qInitialRot;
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
	m_oCallTargetEnters.OnGameUnregister();
	m_oCallTargetIsIn.OnGameUnregister();
	m_oCallTargetLeaves.OnGameUnregister();
	m_oTargets.UnresolveAllGo();
	oCPosRotGo::OnGameUnregister();
}

void oCDetectorGo::GameStart()
{
	oCPosRotGo::GameStart();
	Sc_DisableDetection();
	m_v3CurPos = m_v3InitialPos;
	m_qCurRot = m_qInitialRot;
	if (m_bDetectOnStart)
		Sc_EnableDetection();
}

void oCDetectorGo::GameStop()
{
	Sc_DisableDetection();
	oCPosRotGo::GameStop();
}

void oCDetectorGo::SetInitialPos(oCVec3 const& pos)
{
	oCPosRotGo::SetInitialPos(pos);
	m_v3CurPos = pos;
}

void oCDetectorGo::SetInitialRot(oCQuaternion const& rot)
{
	oCPosRotGo::SetInitialRot(rot);
	m_qCurRot = rot;
}

oCMatrix4 oCDetectorGo::ComputeLocalMatrix() const
{
	oCMatrix4 m = oCMatrix4::Identity;
	m.SetOrientation(m_qCurRot);
	m.SetTranslation(m_v3CurPos);
	return m;
}
