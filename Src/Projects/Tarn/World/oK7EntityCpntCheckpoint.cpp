/*
 * Connects a checkpoint entity to the game scene's current checkpoint. Activation either offers
 * the checkpoint to the scene at once or, when its level is absent, switches the component off and
 * leaves a short wait open. That wait ends through the settings' post-registration signal, which
 * retries, or through PostUpdate, which gives up. Link and Unlink must stay paired, because the
 * signal belongs to the settings and holds a pointer to the component.
 */
#include "Tarn/World/oK7EntityCpntCheckpoint.h"

#include "Basis/oGameReport.h"
#include "Engine/Scene/oGameStreamer.h"
#include "GameEntity/oEntity.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/Scene/oK7GameScene.h"

void oCK7EntityCpntCheckpointSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Checkpoint"));
}
oREGISTER_CLASS(oCK7EntityCpntCheckpointSettings)

oCK7EntityCpntCheckpointSettings::oCK7EntityCpntCheckpointSettings() { m_oSpawnLocator.SetOwner(*this); }

oIMetaClass const* oCK7EntityCpntCheckpointSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCK7EntityCpntCheckpoint>::MetaClass(); }

bool oCK7EntityCpntCheckpointSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor >= 1 && !s.Serialize(m_oSpawnLocator, nullptr))
		return false;
	// Data below minor 2 leaves the level as it was, which is empty on new settings. GameCheck
	// then reports it, and IsLevelPresent accepts it.
	return minor < 2 || m_oLevel.Serialize(s, nullptr);
}

void oCK7EntityCpntCheckpointSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oSpawnLocator.OnGameRegister();
}

void oCK7EntityCpntCheckpointSettings::OnPostGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnPostGameRegister(owner);
	m_oPostRegisterSignal.Call(owner);
}

void oCK7EntityCpntCheckpointSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oSpawnLocator.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCK7EntityCpntCheckpointSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	oIEntityCpntSettings::GameCheck(type, report, owner);
	if (type == oSGameCheck::PreStart && m_oLevel.IsEmpty())
		report.AddEntry(oSGameReportLevel::Error,
			oCTFormat<char>(oCTStrLiteral<char>("{}: the checkpoint names no level; Continue keeps the level the save was written in"),
				GetCpntId().GetName()),
			0, owner.GetGoOwner());
}

// --- component ---------------------------------------------------------------------------

void oCK7EntityCpntCheckpoint::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntCheckpoint)

void oCK7EntityCpntCheckpoint::Link()
{
	oIEntityCpnt::Link();
	Settings().m_oSpawnLocator.SetupLocator(GrabEntity(), m_oSpawnWorldLocator);
	// Settings() is const, but subscribing changes the signal, hence the cast.
	auto& settings = const_cast<oCK7EntityCpntCheckpointSettings&>(Settings());
	settings.m_oPostRegisterSignal.Add(this, &oCK7EntityCpntCheckpoint::_OnPostGameRegister);
	m_bSubscribed = true;
}

void oCK7EntityCpntCheckpoint::Unlink()
{
	m_oSpawnWorldLocator.Destroy();
	// The flag limits removal to a subscription that Link really made.
	if (m_bSubscribed)
		const_cast<oCK7EntityCpntCheckpointSettings&>(Settings()).m_oPostRegisterSignal.Remove(this, &oCK7EntityCpntCheckpoint::_OnPostGameRegister);
	m_bSubscribed = false;
	// Also drops the PostUpdate connection if the component is unlinked in the middle of a wait.
	_StopWaiting();
	oIEntityCpnt::Unlink();
}

void oCK7EntityCpntCheckpoint::Destroy()
{
	// Done before the base tears the component down, so the scene does not keep it as its current
	// checkpoint.
	if (oCK7GameScene* scene = oK7GetScene(*this))
		scene->UnsetCurrentCheckpoint(*this);
	oIEntityCpnt::Destroy();
}

void oCK7EntityCpntCheckpoint::ComputeCheckPointSpawnPos(oCMatrix4& matrix) const
{
	if (!IsLinked() || !GetEntity())
		return;
	// Computed in a local, so the caller's matrix is written only once the checks above have
	// passed.
	oCMatrix4 world = oCMatrix4::Identity;
	m_oSpawnWorldLocator.ComputeWorldMatrix(world);
	matrix = world;
}

bool oCK7EntityCpntCheckpoint::IsLevelPresent(oCK7GameScene const& scene, oCResourceRef const& level)
{
	if (level.IsEmpty())
		return true;
	if (const_cast<oCK7GameScene&>(scene).GrabStreamer().FindLevel(level))
		return true;
	// During a level change the streamer may not hold the target yet. The target counts only while
	// the loading screen is active, so a leftover target level is not mistaken for a present one.
	return const_cast<oCK7GameScene&>(scene).GrabLoadingScreen().IsActive() && level == scene.GetTargetLevel();
}

bool oCK7EntityCpntCheckpoint::IsLevelPresent() const
{
	oCK7GameScene const* scene = oK7GetScene(*this);
	return scene && GetSettings() && IsLevelPresent(*scene, Settings().m_oLevel);
}

void oCK7EntityCpntCheckpoint::InternActivate()
{
	oCK7GameScene* scene = oK7GetScene(*this);
	// Recorded before the null test, so an activation without a scene resets it to false.
	m_bRestoringSave = scene && scene->m_bSaveRestoring;
	if (!scene)
		return;
	oCEntityCpntPersistentData const* record = GetPersistentData();
	// A checkpoint that the save recorded as active is accepted even if its level is absent. All
	// the conditions are needed: outside a restore, or for an entity not restored from the save,
	// the level test alone decides.
	bool const restored = scene->m_bSaveRestoring && GetEntity() && GetEntity()->IsRestoredFromSave() && record && record->IsActivated();
	if (IsLevelPresent() || restored)
	{
		if (!scene->SetCurrentCheckpoint(*this))
			AutoDeactivate();
		return;
	}
	// Too early: its level registers later in this frame, or never.
	m_bWaitingForLevel = true;
	// Both flags are set before AutoDeactivate, because InternDeactivate reads m_bOwnDeactivation
	// to tell this deactivation from an outside one. Set later, the wait could be cancelled by its
	// own switch-off.
	m_bOwnDeactivation = true;
	ConnectToPostUpdate(c_iPostPriority);
	AutoDeactivate();
}

void oCK7EntityCpntCheckpoint::InternDeactivate()
{
	if (oCK7GameScene* scene = oK7GetScene(*this))
		scene->UnsetCurrentCheckpoint(*this);
	// The deactivation a waiting activation asked for itself keeps the
	// wait; any other one ends it.
	if (m_bOwnDeactivation)
		m_bOwnDeactivation = false;
	else
		_StopWaiting();
}

// Reaching PostUpdate means that no post-registration signal ended the wait in time, so the
// activation is given up.
void oCK7EntityCpntCheckpoint::PostUpdate(oSTime const&) { _StopWaiting(); }

void oCK7EntityCpntCheckpoint::_StopWaiting()
{
	m_bWaitingForLevel = false;
	m_bOwnDeactivation = false;
	// The test lets this run when nothing is pending, as happens on an ordinary deactivation or in
	// Unlink.
	if (IsConnectedToPostUpdate())
		DisconnectToPostUpdate(c_iPostPriority);
}

void oCK7EntityCpntCheckpoint::_OnPostGameRegister(oCEntitySettings&)
{
	// The signal reaches every subscribed component, waiting or not; only one with a pending
	// activation reacts.
	if (!m_bWaitingForLevel)
		return;
	// The wait is closed before the retry, so its flags and connection cannot leak into the new
	// activation. If the level is still absent or the scene refuses, the checkpoint stays off.
	_StopWaiting();
	oCK7GameScene* scene = oK7GetScene(*this);
	if (scene && IsLevelPresent() && scene->SetCurrentCheckpoint(*this))
		SafeActivate(this);
}

oCK7EntityCpntCheckpoint* oCK7EntityCpntCheckpoint::TryFindOn(oCEntitySpawnerGo const* spawner)
{
	// A null spawner and a spawner without a live entity both end in null.
	oCEntity* entity = spawner ? spawner->GetEntity() : nullptr;
	if (!entity)
		return nullptr;
	for (oIEntityCpnt* cpnt : entity->GetComponents())
		if (oCK7EntityCpntCheckpoint* checkpoint = oK7KindCast<oCK7EntityCpntCheckpoint>(cpnt))
			return checkpoint;
	return nullptr;
}
