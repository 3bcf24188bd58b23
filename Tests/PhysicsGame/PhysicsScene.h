#pragma once
// A headless scene whose physics world is Bullet's, with one level for the
// test's objects:
//
//     oCPhysicsScene scene;
//     scene.Add(hero);          // objects the test owns
//     scene.Register();         // the level joins the scene
//     scene.Start();
//     scene.Steps(10, 1.f / 60.f);
//     scene.World().GetDynamicsWorld().getNumCollisionObjects();
//
// Teardown stops the scene, takes the level out (so objects give their
// bodies back while the world exists), then the context. Main thread only.

#include <vector>

#include "Bullet/oBulletPhysicModule.h"
#include "Bullet/oBulletSceneContext.h"
#include "Engine/Objects/oGameObject.h"
#include "Support/SceneRunner.h"

class oCPhysicsScene
{
public:
	oCPhysicsScene() : m_pContext(g_oBulletPhysicModule.CreateSceneContext()) { m_oRun.GrabScene().AddSceneContext(*m_pContext); }
	~oCPhysicsScene()
	{
		if (m_oRun.GrabScene().IsStarted())
			m_oRun.Stop();
		if (m_bRegistered)
			m_oRun.RemoveLevel(m_oLevel);
		for (oCGameObject* go : m_apObjects)
			m_oLevel.RemoveGameObject(*go);
		m_oRun.GrabScene().RemoveSceneContext(*m_pContext);
		g_oBulletPhysicModule.DestroySceneContext(*m_pContext);
	}
	oCPhysicsScene(oCPhysicsScene const&) = delete;
	oCPhysicsScene& operator=(oCPhysicsScene const&) = delete;

	void Add(oCGameObject& go)
	{
		m_oLevel.AddGameObject(go);
		m_apObjects.push_back(&go);
	}
	void Register()
	{
		m_oRun.AddLevel(m_oLevel);
		m_bRegistered = true;
	}
	void Unregister()
	{
		m_oRun.RemoveLevel(m_oLevel);
		m_bRegistered = false;
	}
	void Start() { m_oRun.Start(); }
	void Stop() { m_oRun.Stop(); }
	void Steps(unsigned count, float delta) { m_oRun.Steps(count, delta); }

	oCBulletWorld& World() { return static_cast<oCBulletSceneContext*>(m_pContext)->GrabWorld(); }
	oCGameScene& Scene() { return m_oRun.GrabScene(); }
	oCSceneRunner& Run() { return m_oRun; }

private:
	oCSceneRunner m_oRun;
	oCGameLevel m_oLevel;
	oIPhysicSceneContext* m_pContext;
	std::vector<oCGameObject*> m_apObjects;
	bool m_bRegistered = false;
};
