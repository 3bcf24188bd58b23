#pragma once
// A game scene without a window that gathers navigation tiles as the game
// does: a physics world (the levels' collision objects), a navigation world
// with the game's triangle builder (the world's marks, the physics objects
// flagged "Path-finding" or "Path-finding Hole", the terrains' navigation
// generators). TarnCook bakes levels' navigation meshes in one; benchmarks
// gather tiles in one.
//
//     oCK7NavigationScene scene;
//     if (!scene.IsReady()) ... no physics module
//     scene.AddLevel(level);      // registered: collision, generators, meshes
//     multi.BuildAllTiles();
//     scene.RemoveLevel(level);   // before the scene goes
//
// Main thread only.

#include "Detour/oDetourWorld.h"
#include "Engine/App/oGame.h"
#include "Engine/Scene/oGameScene.h"
#include "Tarn/Scene/oK7GameScene.h"

class oIPhysicSceneContext;

class oCK7NavigationScene
{
public:
	oCK7NavigationScene();
	// The levels still in it leave first.
	~oCK7NavigationScene();
	oCK7NavigationScene(oCK7NavigationScene const&) = delete;
	oCK7NavigationScene& operator=(oCK7NavigationScene const&) = delete;

	// False without a physics module or world: nothing would be gathered.
	bool IsReady() const { return m_pPhysicsContext != nullptr; }
	void AddLevel(oCGameLevel& level);
	void RemoveLevel(oCGameLevel& level);

	oCGameScene& GrabScene() { return m_oScene; }
	oCDetourWorld& GrabWorld() { return m_oNavigation.GrabWorld(); }
	oCK7DetourMeshTileTriangleBuilder& GrabBuilder() { return m_oBuilder; }

private:
	// The scene needs a game to register levels; this one plays nothing.
	class oCGame : public oIGame
	{
	public:
		oCTStr<char> GetShortName() const override { return oCTStrLiteral<char>("Navigation"); }
	};

	oCGame m_oGame;
	oCGameScene m_oScene;
	oIPhysicSceneContext* m_pPhysicsContext = nullptr;
	oCDetourSceneContext m_oNavigation;
	oCK7DetourMeshTileTriangleBuilder m_oBuilder;
	oCTVector<oCGameLevel*> m_apLevels;
};
