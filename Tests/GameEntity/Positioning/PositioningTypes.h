#pragma once
// A scene with an entity context, a positioning-node context and, on
// request, a line-of-sight context; targets (entities with one node) placed
// by their spawn data, and detector entries built in code.

#include <memory>
#include <string>
#include <vector>

#include "GameEntity/Positioning/oEntityCpntGpnDetector.h"
#include "GameEntity/Sight/oLosSceneContext.h"
#include "Logic/LogicTestTypes.h"

struct oSGpnWorld
{
	explicit oSGpnWorld(bool lineOfSight = false)
	{
		Scene().AddSceneContext(m_oGpn);
		if (lineOfSight)
			Scene().AddSceneContext(m_oLos);
	}
	~oSGpnWorld()
	{
		m_oEntities.m_oContext.GrabOwnSpawner().DespawnAll();
		if (m_oLos.GetScene())
			Scene().RemoveSceneContext(m_oLos);
		Scene().RemoveSceneContext(m_oGpn);
	}
	oSGpnWorld(oSGpnWorld const&) = delete;
	oSGpnWorld& operator=(oSGpnWorld const&) = delete;

	oIGameScene& Scene() { return m_oEntities.m_oRun.GrabScene(); }
	// Spawned at the position, facing +Z turned by heading (radians about +Y).
	oCEntity& Spawn(oCEntitySettings const& settings, oCVec3 const& at, float heading = 0.f)
	{
		oCEntity* entity = m_oEntities.m_oContext.CreateNewEntity(settings);
		oCEntitySpawnData data;
		data.m_v3Position = at;
		data.m_qOrientation.SetFromAxisAngle(oCVec3(0.f, 1.f, 0.f), heading);
		m_oEntities.m_oContext.GrabOwnSpawner().AddSpawnableObject(*entity, data);
		return *entity;
	}
	// A template of its own with one active node component "Gpn".
	oCEntity& Target(oCVec3 const& at, float radius = 0.5f, int id = 0)
	{
		oSTestTemplate& t = NewTemplate();
		auto& gpn = oAddLogicEntry<oCEntityCpntGpnSettings>(t, "Gpn", true);
		gpn.m_oRadius.GrabDefaultValue().SetValue(radius);
		gpn.m_iGpnId = id;
		return Spawn(t.Register(), at);
	}
	oSTestTemplate& NewTemplate()
	{
		m_apTemplates.push_back(std::make_unique<oSTestTemplate>());
		return *m_apTemplates.back();
	}
	void Frame(float delta = 0.02f) { m_oEntities.Frame(delta); }

	oSEntityWorld m_oEntities;
	oCGpnSceneContext m_oGpn;
	oCLosSceneContext m_oLos;
	std::vector<std::unique_ptr<oSTestTemplate>> m_apTemplates;
};

inline std::string oGpnText(oCTStr<char> const& s) { return std::string(s.GetPtr(), s.GetLength()); }

inline oCEntityCpntGpn& oGpnOf(oCEntity const& entity) { return *static_cast<oCEntityCpntGpn*>(oLogicCpnt(entity, "Gpn")); }

// A traverser settings of class T added to the detector settings.
template <class T>
T& oAddTraverser(oCEntityCpntGpnDetectorSettings& detector)
{
	T* t = oCTRegisterClass<T>::MetaClass()->template CreateObjectPtrT<T>();
	detector.AddTraverser(*t);
	return *t;
}

// The entities owning the found nodes, in order.
inline std::vector<oCEntity*> oFoundEntities(oCTVector<oCGlobalPositioningNode const*> const& found)
{
	std::vector<oCEntity*> out;
	for (oCGlobalPositioningNode const* node : found)
	{
		oCEntityCpntGpn const* owner = oCEntityCpntGpn::FromNode(*node);
		out.push_back(owner ? owner->GetEntity() : nullptr);
	}
	return out;
}
