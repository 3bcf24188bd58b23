/*
 * Spawns a batch of entities from one model each time the component activates, spread at random
 * over an extent around a locator. Link prepares the locator, the value listeners and the attach
 * node that _Spawn and ComputeEjection read; Unlink takes them down after the spawned entities.
 * Entities go either to the component's own spawner, which can despawn them later, or to that of
 * the entity context. Attached entities hang under the attach node, which PostUpdate keeps at the
 * locator's placement; the others can get an impulse.
 */
#include "GameEntity/Spawning/oEntityCpntEntitySpawner.h"

#include <cmath>

#include "Engine/Scene/oGameLevel.h"
#include "GameEntity/oEntityDefinitions.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Kernel/Numbers/oRandom.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oValueTypeSerialize.h"

// --- ejection mode ---------------------------------------------------------------------------

oCTStr<char> oSEntitySpawnerEjection::GetLabel(int value)
{
	switch (value)
	{
	case None: return oCTStrLiteral<char>("None");
	case WorldDirection: return oCTStrLiteral<char>("World Direction");
	case WorldImpactPos: return oCTStrLiteral<char>("World Impact Pos");
	default: return oCTStr<char>();
	}
}

void oEnumStaticConstructor(oCEnumMetaClass& meta, oSEntitySpawnerEjection::EType*)
{
	meta.SetName(oCTStrLiteral<char>("oSEntitySpawnerEjection"));
	meta.SetLabel(oCTStrLiteral<char>("Entity Spawner Ejection"));
	for (int value = 0; value < oSEntitySpawnerEjection::Count; ++value)
		meta.AddEnumValue(oSEntitySpawnerEjection::c_uFirstValueId + unsigned(value), value, oSEntitySpawnerEjection::GetLabel(value),
			oSEntitySpawnerEjection::GetLabel(value));
}
oREGISTER_ENUM(oSEntitySpawnerEjection::EType)

// --- settings ----------------------------------------------------------------------------------

void oCEntityCpntEntitySpawnerSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Entity Spawner");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::EntityCpntEntitySpawner);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Basic());
}
oREGISTER_CLASS(oCEntityCpntEntitySpawnerSettings)

oCEntityCpntEntitySpawnerSettings::oCEntityCpntEntitySpawnerSettings()
	: m_oEntitySettingsGo(*this, static_cast<oCEntitySettingsGo*>(nullptr), oSGoPtrContext::Default)
{
	m_oLocator.SetOwner(*this);
	m_oEjectionForce.SetOwnerAndDefaultValue(*this, 0.f);
	m_oImpactPos.SetOwnerAndDefaultValue(*this, oCVec3(0.f, 0.f, 0.f));
	m_oEjectionDir.SetOwnerAndDefaultValue(*this, oCVec3(0.f, 0.f, 1.f));
	m_oImpactRadius.SetOwnerAndDefaultValue(*this, 1.f);
}

oIMetaClass const* oCEntityCpntEntitySpawnerSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntEntitySpawner>::MetaClass();
}

bool oCEntityCpntEntitySpawnerSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s) || !m_oEntitySettingsGo.Serialize(s, "m_oEntitySettingsGo"))
		return false;
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// After the model reference the old layouts go on with the locator, not the count, and they
	// carry no extent or ejection fields, which keep their present values. Minor 2, for example,
	// reads locator, flag, vector, two floats, count, one more float and the two booleans; minor 3
	// goes from the locator straight to the two floats.
	if (minor < 5)
	{
		// Older layouts: what later versions dropped is read and discarded.
		if (!s.Serialize(m_oLocator, "m_oLocator"))
			return false;
		if (minor == 2)
		{
			bool droppedFlag = false;
			oCVec3 droppedVector;
			if (!s.Serialize(droppedFlag, nullptr) || !oSTSerialize<oCVec3>::Serialize(s, droppedVector, nullptr))
				return false;
		}
		float dropped = 0.f;
		if (!s.Serialize(dropped, nullptr) || !s.Serialize(dropped, nullptr) || !s.Serialize(m_uCount, "m_uCount"))
			return false;
		if ((minor == 1 || minor == 2) && !s.Serialize(dropped, nullptr))
			return false;
		return s.Serialize(m_bAttachToSpawner, "m_bAttachToSpawner") && s.Serialize(m_bDespawnOnDeactivate, "m_bDespawnOnDeactivate");
	}
	int ejection = int(m_eEjection);
	if (!s.Serialize(m_uCount, "m_uCount") || !s.Serialize(m_oLocator, "m_oLocator") ||
		!oSTSerialize<oCExtentUnion>::Serialize(s, m_oSpawnExtent, "m_oSpawnExtent") || !s.Serialize(m_bAttachToSpawner, "m_bAttachToSpawner") ||
		!s.Serialize(m_bDespawnOnDeactivate, "m_bDespawnOnDeactivate") ||
		!(s.IsSaving() ? _oSaveEnumValue(s, ejection, "m_eEjection", 0, oSEntitySpawnerEjection::Count)
					   : _oLoadEnumValue(s, ejection, "m_eEjection", 0, oSEntitySpawnerEjection::Count)))
		return false;
	// The mode goes through an int, and the member changes only once the whole group above has
	// been read.
	m_eEjection = oSEntitySpawnerEjection::EType(ejection);
	return s.Serialize(m_oEjectionForce, "m_oEjectionForce") && s.Serialize(m_oImpactPos, "m_oImpactPos") &&
		   s.Serialize(m_oEjectionDir, "m_oEjectionDir") && s.Serialize(m_oImpactRadius, "m_oImpactRadius") &&
		   s.Serialize(m_fDirectionalFactor, "m_fDirectionalFactor") && s.Serialize(m_fRadialFactor, "m_fRadialFactor");
}

void oCEntityCpntEntitySpawnerSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oLocator.OnGameRegister();
	m_oEjectionForce.OnGameRegister();
	m_oImpactPos.OnGameRegister();
	m_oEjectionDir.OnGameRegister();
	m_oImpactRadius.OnGameRegister();
	m_oEntitySettingsGo._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCEntityCpntEntitySpawnerSettings::OnPostGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnPostGameRegister(owner);
	m_oEntitySettingsGo.SceneChanged();
}

void oCEntityCpntEntitySpawnerSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oEntitySettingsGo.Unresolve();
	m_oLocator.OnGameUnregister();
	m_oEjectionForce.OnGameUnregister();
	m_oImpactPos.OnGameUnregister();
	m_oEjectionDir.OnGameUnregister();
	m_oImpactRadius.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

bool oCEntityCpntEntitySpawnerSettings::IsAllResolved() const
{
	// A reference that points to nothing counts as resolved; only a model that is found but not
	// yet registered gives false.
	return !m_oEntitySettingsGo.IsResolved() || m_oEntitySettingsGo.Get()->IsGameRegistered();
}

// --- component ---------------------------------------------------------------------------------

void oCEntityCpntEntitySpawner::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntEntitySpawner)

oCRandom& oCEntityCpntEntitySpawner::GrabRandom()
{
	// All spawners share this generator and its fixed seed, so the points a batch gets depend on
	// what was drawn before it.
	static oCRandom s_oRandom(1);
	return s_oRandom;
}

void oCEntityCpntEntitySpawner::Link()
{
	oIEntityCpnt::Link();
	oCEntityCpntEntitySpawnerSettings const& settings = _Settings();
	settings.m_oLocator.SetupLocator(GrabEntity(), m_oLocator);
	if (oI3dGraphNode* node = m_oLocator.GetNode())
		node->AttachChild(m_oAttachNode);
	m_oForce.Init(GrabEntity(), settings.m_oEjectionForce);
	m_oImpactPos.Init(GrabEntity(), settings.m_oImpactPos);
	m_oDirection.Init(GrabEntity(), settings.m_oEjectionDir);
	m_oRadius.Init(GrabEntity(), settings.m_oImpactRadius);
	oCEntitySceneContext* context = GrabEntity().GetEntityContext();
	// Only a component that keeps its entities registers a spawner; otherwise _Spawn hands them to
	// the context's own one, and m_bRegistered stays false for Unlink.
	if (_KeepsEntities() && context)
	{
		m_oSpawner.SetSpawnContext(context);
		context->RegisterSpawner(m_oSpawner);
		m_bRegistered = true;
	}
}

void oCEntityCpntEntitySpawner::Unlink()
{
	// The batch first: attached entities hang under the attach node, which
	// must leave the locator's node before that node or its object can go.
	m_oSpawner.DespawnAll();
	if (m_bRegistered)
	{
		// The context is taken from the spawner, where Link stored it, so it must be read before
		// SetSpawnContext clears it.
		if (oCEntitySceneContext* context = static_cast<oCEntitySceneContext*>(m_oSpawner.GetSpawnContext()))
			context->UnregisterSpawner(m_oSpawner);
		m_oSpawner.SetSpawnContext(nullptr);
		m_bRegistered = false;
	}
	_LeavePostUpdate();
	m_oForce.Destroy();
	m_oImpactPos.Destroy();
	m_oDirection.Destroy();
	m_oRadius.Destroy();
	m_oAttachNode.DetachFromParent();
	m_oLocator.Destroy();
	oIEntityCpnt::Unlink();
}

void oCEntityCpntEntitySpawner::Destroy()
{
	_LeavePostUpdate();
	oIEntityCpnt::Destroy();
}

void oCEntityCpntEntitySpawner::_LeavePostUpdate()
{
	// The flag lets Unlink, Destroy and PostUpdate each call this in any order, with at most one
	// disconnect per connection.
	if (!m_bInPostUpdate)
		return;
	DisconnectToPostUpdate(c_iPostUpdatePriority);
	m_bInPostUpdate = false;
}

void oCEntityCpntEntitySpawner::InternActivate()
{
	_Spawn();
	// Without despawning on deactivation there is nothing to hold active, so the component
	// switches itself off at once and a later activation can spawn the next batch.
	if (!_Settings().m_bDespawnOnDeactivate)
		AutoDeactivate();
}

void oCEntityCpntEntitySpawner::InternDeactivate()
{
	if (_Settings().m_bDespawnOnDeactivate)
		m_oSpawner.DespawnAll();
}

void oCEntityCpntEntitySpawner::PostUpdate(oSTime const&)
{
	// The update does not stop at deactivation: it goes on while the component's own spawner holds
	// entities, so that attached ones keep following the locator. The next attached batch connects
	// it again.
	if (m_oSpawner.IsEmpty())
		_LeavePostUpdate();
	else
		_UpdateAttachNode();
}

void oCEntityCpntEntitySpawner::_UpdateAttachNode()
{
	oCMatrix4 local;
	m_oLocator.ComputeLocalMatrix(local);
	oCVec3 const translation = local.GetTranslation();
	if (!(translation == m_oAttachNode.GetTranslation()))
		m_oAttachNode.SetTranslation(translation);
	oCQuaternion rotation;
	rotation.SetFromMatrix(local);
	if (!(rotation == m_oAttachNode.GetRotation()))
		m_oAttachNode.SetRotation(rotation);
}

// Returns the impulse for one entity and, through point, where it applies. A positive force pushes
// against the picked direction: with direction (0, 0, 1), force 10 and factors of 1,
// WorldDirection gives (0, 0, -10). WorldImpactPos adds a radial part: with the impact at the
// origin, radius 2 and an entity at (0, 0, -1), the directional 10 and the radial 10 × (1 - 1/2) =
// 5 both point along -Z, so the result is (0, 0, -15).
oCVec3 oCEntityCpntEntitySpawner::ComputeEjection(oCVec3 const& spawnPos, oCVec3 const& spawnPoint, oCVec3& point) const
{
	oCEntityCpntEntitySpawnerSettings const& settings = _Settings();
	float const force = m_oForce.GetValue().GetFloat();
	oCVec3 const direction = m_oDirection.GetValue().GetVec3();
	if (settings.m_eEjection == oSEntitySpawnerEjection::WorldDirection)
	{
		point = spawnPoint;
		return direction * (-force * settings.m_fDirectionalFactor);
	}
	if (settings.m_eEjection != oSEntitySpawnerEjection::WorldImpactPos)
	{
		point = spawnPoint;
		return oCVec3(0.f, 0.f, 0.f);
	}
	oCVec3 const impact = m_oImpactPos.GetValue().GetVec3();
	point = impact;
	oCVec3 const away = spawnPos - impact;
	float const distanceSq = away.GetSquareNorm();
	// This normal stands in when the entity is practically at the impact point, where normalising
	// would divide by about zero. With distance 0 the radial part then has its full strength.
	oCVec3 normal = direction * -1.f;
	float distance = 0.f;
	if (distanceSq > c_fMinImpactDistanceSq)
	{
		distance = std::sqrt(distanceSq);
		normal = away * (1.f / distance);
	}
	// The maximum drops the directional part for entities on the side the direction points to:
	// with the same direction and an entity at (0, 0, 1) from the impact, the dot product is -1,
	// so only the radial part is left.
	oCVec3 const directional = direction * (-std::fmax(0.f, normal.Dot(direction * -1.f)) * force * settings.m_fDirectionalFactor);
	// The fall-off divides by the radius: none (or NaN) gives no radial part.
	float const radius = m_oRadius.GetValue().GetFloat();
	if (!(radius > 0.f))
		return directional;
	oCVec3 const radial = normal * ((1.f - std::fmin(1.f, distance / radius)) * force * settings.m_fRadialFactor);
	return directional + radial;
}

void oCEntityCpntEntitySpawner::_Spawn()
{
	oCEntityCpntEntitySpawnerSettings const& settings = _Settings();
	oCEntitySettingsGo* model = settings.m_oEntitySettingsGo.Get();
	oCEntitySceneContext* context = GrabEntity().GetEntityContext();
	if (!model || !context)
		return;
	// A model whose level is leaving the scene (its objects stop one by one,
	// an owner's despawn among them) would be freed under the entity: a
	// fire-and-forget one outlives it in the context's own spawner.
	if (oCGameLevel const* level = model->GetLevel(); level && !level->IsInList())
		return;
	bool const keep = _KeepsEntities();
	oCSpawner& owner = keep ? m_oSpawner : context->GrabOwnSpawner();
	oCMatrix4 frame;
	// An attached batch leaves frame as constructed, because the attach node above the entities
	// already carries the locator's placement; the random points are then relative to that node.
	if (settings.m_bAttachToSpawner)
	{
		if (!m_bInPostUpdate)
		{
			ConnectToPostUpdate(c_iPostUpdatePriority);
			m_bInPostUpdate = true;
			// While disconnected, PostUpdate has not kept the node up to date, so it is placed
			// now, before entities are hung under it.
			_UpdateAttachNode();
		}
	}
	else
		m_oLocator.ComputeWorldMatrix(frame);
	oCQuaternion orientation;
	orientation.SetFromMatrix(frame);
	oCEntitySpawnData data;
	data.m_qOrientation = orientation;

	unsigned count = settings.m_uCount;
	if (count > oCEntityCpntEntitySpawnerSettings::c_uMaxBatch)
	{
		oReportError("Entity", "%.*s: %u entities asked in one batch; %u spawned", int(GetFullName().GetLength()), GetFullName().GetPtr(), count,
			oCEntityCpntEntitySpawnerSettings::c_uMaxBatch);
		count = oCEntityCpntEntitySpawnerSettings::c_uMaxBatch;
	}
	for (unsigned i = 0; i < count; ++i)
	{
		oCVec3 local;
		settings.m_oSpawnExtent.ComputeRandomPoint(local, GrabRandom());
		data.m_v3Position = frame.TransformPoint(local);
		oCEntity* entity = context->CreateNewEntity(model->GetEntitySettings());
		// A failed creation is skipped and not made up for, so a batch can end up smaller than
		// count.
		if (!entity)
			continue;
		owner.AddSpawnableObject(*entity, data);
		if (settings.m_bAttachToSpawner)
		{
			entity->GrabNode().DetachFromParent();
			m_oAttachNode.AttachChild(entity->GrabNode());
		}
		// Listeners get the entity already spawned and, where asked, attached, but before its
		// impulse.
		m_oSpawnedSignal.Call(*entity);
		// Attached entities get no impulse; for the others frame is the locator's world matrix, so
		// both positions passed to ComputeEjection are in world space.
		if (!settings.m_bAttachToSpawner && settings.m_eEjection != oSEntitySpawnerEjection::None)
		{
			oCVec3 point;
			oCVec3 const force = ComputeEjection(data.m_v3Position, frame.GetTranslation(), point);
			entity->OnImpulse(force, point);
		}
	}
}
