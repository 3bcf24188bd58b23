/*
 * Builds a level of entity models and records what spawner components make from them. The
 * constructor supplies the "Child" model, which AddSpawner's entries target by name. Spawn creates
 * the spawning entity, Watch hooks its component, and each spawn signal then opens a record that
 * later impulse signals fill.
 */
#include "Spawning/SpawningTypes.h"

oSSpawningLevel::oSSpawningLevel()
{
	m_pChild = &AddModel("Child");
	m_pChild->GrabEntitySettings().AddEntityCpntSettings(*oCTRegisterClass<oCTestCpntSettings>::MetaClass()->CreateObjectPtrT<oCTestCpntSettings>());
}

oSSpawningLevel::~oSSpawningLevel()
{
	// Entities go first, while the level holding their models is still in the scene.
	m_oWorld.m_oContext.GrabOwnSpawner().DespawnAll();
	if (m_bAdded)
		m_oWorld.m_oRun.RemoveLevel(m_oLevel);
}

oCEntitySettingsGo& oSSpawningLevel::AddModel(char const* name)
{
	oCEntitySettingsGo* go = oNew<oCEntitySettingsGo>();
	go->SetGoName(oCTStr<char>(name));
	m_oLevel.AddGameObject(*go);
	return *go;
}

oCEntityCpntEntitySpawnerSettings& oSSpawningLevel::AddSpawner(oCEntitySettingsGo& model, char const* name)
{
	auto* s = oCTRegisterClass<oCEntityCpntEntitySpawnerSettings>::MetaClass()->CreateObjectPtrT<oCEntityCpntEntitySpawnerSettings>();
	s->SetName(oCTStr<char>(name));
	s->m_oEntitySettingsGo.SetTargetName(oCTStrLiteral<char>("Child"));
	model.GrabEntitySettings().AddEntityCpntSettings(*s);
	return *s;
}

oCEntity& oSSpawningLevel::Spawn(oCEntitySettingsGo& model, oCVec3 const& position, oCQuaternion const& orientation)
{
	// The level joins the scene once, at the first spawn; the destructor reads the same flag.
	if (!m_bAdded)
	{
		m_oWorld.m_oRun.AddLevel(m_oLevel);
		m_bAdded = true;
	}
	oCEntity* entity = m_oWorld.m_oContext.CreateNewEntity(model.GetEntitySettings());
	oCEntitySpawnData data;
	data.m_v3Position = position;
	data.m_qOrientation = orientation;
	m_oWorld.m_oContext.GrabOwnSpawner().AddSpawnableObject(*entity, data);
	return *entity;
}

void oSSpawningLevel::Watch(oCEntity& entity, char const* spawner)
{
	// The cast is unchecked, so the name must be that of an entity-spawner entry.
	static_cast<oCEntityCpntEntitySpawner*>(oLogicCpnt(entity, spawner))->m_oSpawnedSignal.Add(this, &oSSpawningLevel::_OnSpawned);
}

void oSSpawningLevel::_OnSpawned(oCEntity& entity)
{
	oSSpawnRecord& record = m_aSpawned.emplace_back();
	record.m_pEntity = &entity;
	record.m_v3Position = entity.GetPosition();
	record.m_qOrientation = entity.GetOrientation();
	// Connected after the record exists, so _OnImpulse finds one to fill.
	entity.m_oImpulseSignal.Add(this, &oSSpawningLevel::_OnImpulse);
}

void oSSpawningLevel::_OnImpulse(oCVec3 const& force, oCVec3 const& point)
{
	// Credits the newest record, so an entity's impulse must arrive before the next entity is
	// recorded.
	m_aSpawned.back().m_av3Forces.push_back(force);
	m_aSpawned.back().m_av3Points.push_back(point);
}
