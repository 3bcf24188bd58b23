#pragma once
// A scene with an entity context and a Bullet physics context, static boxes
// for level geometry, and entries of the body components added to test
// templates.

#include <vector>

#include "Bullet/oBulletSceneContext.h"
#include "GameEntity/Body/oEntityCpntCollisionVolume.h"
#include "Logic/LogicTestTypes.h"

// Level geometry and entity volumes meet; entity ghosts gather both.
constexpr uint16_t c_u16LevelGroup = 1;
constexpr uint16_t c_u16BodyGroup = 2;

struct oSBodyWorld
{
	oSBodyWorld() { m_oEntities.m_oRun.GrabScene().AddSceneContext(m_oPhysics); }
	~oSBodyWorld()
	{
		m_oEntities.m_oContext.GrabOwnSpawner().DespawnAll();
		for (oIStaticBox* box : m_apBoxes)
			World().DestroyStaticBox(*box);
		m_oEntities.m_oRun.GrabScene().RemoveSceneContext(m_oPhysics);
	}
	oSBodyWorld(oSBodyWorld const&) = delete;
	oSBodyWorld& operator=(oSBodyWorld const&) = delete;

	oCBulletWorld& World() { return m_oPhysics.GrabWorld(); }
	// An active static box of the level group, owned by no component.
	oIStaticBox& AddBox(oCVec3 const& centre, oCVec3 const& half)
	{
		oIStaticBox* box = World().CreateStaticBox(oCPhysicFilter(c_u16LevelGroup, 0xFFFF), half, {});
		box->SetPosition(centre);
		box->Activate(true);
		m_apBoxes.push_back(box);
		return *box;
	}
	oCEntity& Spawn(oCEntitySettings const& settings) { return m_oEntities.Spawn(settings); }
	void Frame(float delta) { m_oEntities.Frame(delta); }

	oSEntityWorld m_oEntities;
	oCBulletSceneContext m_oPhysics;
	std::vector<oIStaticBox*> m_apBoxes;
};

// A ghost box volume of the body group meeting both groups.
inline oCEntityCpntCollisionVolumeSettings& oAddGhostBox(oSTestTemplate& t, char const* name, oCVec3 const& half, bool ghost = true)
{
	auto& s = oAddLogicEntry<oCEntityCpntCollisionVolumeSettings>(t, name, true);
	s.m_oExtent.SetBox(half);
	s.m_bGhost = ghost;
	s.m_oFilter = oCPhysicFilter(c_u16BodyGroup, c_u16LevelGroup | c_u16BodyGroup);
	return s;
}

template <class T>
T& oBodyCpnt(oCEntity const& entity, char const* name)
{
	return *static_cast<T*>(oLogicCpnt(entity, name));
}
