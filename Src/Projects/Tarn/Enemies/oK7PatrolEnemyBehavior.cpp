/*
 * Supplies the stored settings of a patrolling enemy and draws its listed level objects; the
 * walking itself is left to the behaviour base. Much of the code keeps older files loadable:
 * Serialize picks the layout from the stored minor version, and OnLoadingChangedClassHierarchy
 * maps the former class name and base chain to the present ones. The object list is tied to its
 * settings in the constructor, resolved at registration, told of the scene change after it and
 * unresolved before the base unregisters.
 */
#include "Tarn/Enemies/oK7PatrolEnemyBehavior.h"

#include "Engine/Objects/oGameObject.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

// Compared with the class name found in old files, so the text must stay as it is.
char const* const oCK7EntityCpntPatrolEnemyBehaviorSettings::c_szOldClassName = "oCK7EntityCpntPatrolSettings";

void oCK7EntityCpntPatrolEnemyBehaviorSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Patrol Enemy Behavior");
	meta.SetVersion(oCVersion(1, c_uMinor));
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::IA());
}
oREGISTER_CLASS(oCK7EntityCpntPatrolEnemyBehaviorSettings)

oCK7EntityCpntPatrolEnemyBehaviorSettings::oCK7EntityCpntPatrolEnemyBehaviorSettings() { m_oPatrolGoList.Initialize(*this); }

oIMetaClass const* oCK7EntityCpntPatrolEnemyBehaviorSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntPatrolEnemyBehavior>::MetaClass();
}

bool oCK7EntityCpntPatrolEnemyBehaviorSettings::Serialize(oISerializer& s)
{
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// The conditional covers the whole test: saving or minor 1 and up goes through the behaviour
	// base, a minor 0 file through the component settings alone, as it holds no data for the class
	// between.
	if (!(saving || minor >= 1 ? oIK7EntityCpntEnemyBehaviorSettings::Serialize(s) : oIEntityCpntSettings::Serialize(s)))
		return false;
	if (!saving && minor <= 2)
	{
		// Read only to move the stream past the points.
		oCTVector<oCVec3> dropped;
		if (!oSTSerialize<oCTVector<oCVec3>>::Serialize(s, dropped, nullptr))
			return false;
	}
	if ((saving || minor >= 2) && !(s.Serialize(m_fPatrolParamA, nullptr) && s.Serialize(m_fPatrolParamB, nullptr)))
		return false;
	if (saving || minor >= 4)
		return s.Serialize(m_oPatrolGoList, nullptr);
	if (minor == 3)
	{
		// Minor 3 stored a bare count followed by that many references, so each is read singly and
		// added to the list. Files of minor 0 to 2 hold no objects and leave the list as it was.
		unsigned count = 0;
		if (!s.Serialize(count, "Vector.Length"))
			return false;
		for (unsigned i = 0; i < count; ++i)
		{
			oCTGoPtr<oCGameObject> reference;
			if (!reference.Serialize(s))
				return false;
			m_oPatrolGoList.AddGo(reference);
		}
	}
	return true;
}

bool oCK7EntityCpntPatrolEnemyBehaviorSettings::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	// The old class derived from the component settings: the behaviour base
	// is inserted between them, at its first version (no fields).
	if (info.HandleClassNameChange(c_szOldClassName, ClassName()) ||
		info.HandleNewIntermediateClass(oIEntityCpntSettings::ClassName(), oIK7EntityCpntEnemyBehaviorSettings::ClassName(), false, 1, 0))
		return true;
	return oIK7EntityCpntEnemyBehaviorSettings::OnLoadingChangedClassHierarchy(info);
}

void oCK7EntityCpntPatrolEnemyBehaviorSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIK7EntityCpntEnemyBehaviorSettings::OnGameRegister(owner);
	m_oPatrolGoList.ResolveAllGo();
}

void oCK7EntityCpntPatrolEnemyBehaviorSettings::OnPostGameRegister(oCEntitySettings& owner)
{
	oIK7EntityCpntEnemyBehaviorSettings::OnPostGameRegister(owner);
	m_oPatrolGoList.SceneChange();
}

void oCK7EntityCpntPatrolEnemyBehaviorSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oPatrolGoList.UnresolveAllGo();
	oIK7EntityCpntEnemyBehaviorSettings::OnGameUnregister(owner);
}

oCVec3 oCK7EntityCpntPatrolEnemyBehaviorSettings::GetPatrolGoPosition(unsigned i) const
{
	// The world origin is also a valid position, so ask IsSpecificPatrolGoResolved to tell it from
	// an unresolved or out-of-range index.
	return IsSpecificPatrolGoResolved(i) ? m_oPatrolGoList[i].Get()->GetPos() : oCVec3(0.f, 0.f, 0.f);
}

oCVec3 oCK7EntityCpntPatrolEnemyBehaviorSettings::GetPatrolGoAt(unsigned i) const
{
	return IsSpecificPatrolGoResolved(i) ? m_oPatrolGoList[i].Get()->GetRot().ComputeAt() : oCVec3(0.f, 0.f, 0.f);
}

// --- component -----------------------------------------------------------------------------------

void oCK7EntityCpntPatrolEnemyBehavior::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntPatrolEnemyBehavior)

void oCK7EntityCpntPatrolEnemyBehavior::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oIK7EntityCpntEnemyBehavior::DebugDraw(renderer, info);
	if (!IsDebugDrawRequested())
		return;
	oCK7EntityCpntPatrolEnemyBehaviorSettings const& s = Settings();
	for (unsigned i = 0; i < s.m_oPatrolGoList.GetLength(); ++i)
		if (s.IsSpecificPatrolGoResolved(i))
			renderer.DrawSphere(s.GetPatrolGoPosition(i), 0.25f, oCImDrawOpt(IsActivated() ? oColors::Green : oColors::Gray));
}
