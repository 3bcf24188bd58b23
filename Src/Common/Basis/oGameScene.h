#pragma once
// The abstract scene and its per-scene services.
//
// oIGameScene keeps one list of oIGameSceneContext (not owned, except through
// DestroySceneContext), the scene scheduler (steps run every frame with the
// scene's own time) and the pre-update scheduler (run with the raw frame time
// before the scene's own update). Contexts are appended and visited from the
// newest to the oldest:
//
//     oCMyContext context;
//     scene.AddSceneContext(context);   // context.AddToScene(scene)
//     oCMyContext* found = static_cast<oCMyContext*>(
//         scene.FindSceneContext(oCTKindTester<oIGameSceneContext, oCMyContext>()));
//     scene.RemoveSceneContext(context); // context.RemoveFromScene(scene) first
//
// Scene lists and contexts are used on the main thread only.

#include "Kernel/Containers/oList.h"
#include "Threading/oScheduler.h"
#include "Kernel/Editor/oTester.h"
#include "Basis/oGameAtom.h"
#include "Basis/oMessenger.h"

class oCCamera;
class oCImRenderer;
class oCDebugDrawInfo;
class oCGpnSceneContext;
class oIGameScene;
class oIPhysicSceneContext;
class oIPhysicWorld;

class oIGameSceneContext : public oCTNodeListNode<oIGameSceneContext>
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oIGameSceneContext, 56891785)
	oREFLECTED_ABSTRACT
public:
	oIGameSceneContext() = default;
	oIGameSceneContext(oIGameSceneContext const&) = delete;
	oIGameSceneContext& operator=(oIGameSceneContext const&) = delete;
	// A context still in a scene leaves it first.
	virtual ~oIGameSceneContext();

	virtual void GameCheck(oSGameCheck::EType type, oCGameReport& report) const {}
	virtual void AddToScene(oIGameScene& scene) { m_pScene = &scene; }
	virtual void RemoveFromScene(oIGameScene& scene) { m_pScene = nullptr; }
	virtual void PreGameStart() {}
	virtual void PostGameStart() {}
	virtual void PreGameStop() {}
	virtual void PostGameStop() {}
	virtual void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const {}

	oIGameScene* GetScene() const { return m_pScene; }

private:
	oIGameScene* m_pScene = nullptr;
};

class oIGameScene
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oIGameScene, 21429585)
public:
	static constexpr unsigned c_uNoLayer = 0x80000000u;

	oIGameScene() = default;
	oIGameScene(oIGameScene const&) = delete;
	oIGameScene& operator=(oIGameScene const&) = delete;
	// The context list should be empty; contexts still in it are told they
	// leave, so none keeps a dangling scene.
	virtual ~oIGameScene();

	// Appends, counts, then ctx.AddToScene(*this).
	virtual void AddSceneContext(oIGameSceneContext& ctx);
	// ctx.RemoveFromScene(*this) while still linked, then unlinks. A context
	// of another scene (or of none) is left alone.
	virtual void RemoveSceneContext(oIGameSceneContext& ctx);
	virtual void RegisterDebugObjects() {}
	virtual void UnregisterDebugObjects() {}
	virtual unsigned GetFaidingLayer() const { return c_uNoLayer; }
	virtual unsigned GetBlackBarLayer() const { return c_uNoLayer; }
	// The camera that views the game (not the free camera); null without a game.
	virtual oCCamera const* GetGameCamera() const { return nullptr; }

	// The newest context the tester accepts, or null.
	oIGameSceneContext* FindSceneContext(oITTester<oIGameSceneContext> const& tester) const;
	// RemoveSceneContext, then destroys the context (made with oNew).
	void DestroySceneContext(oIGameSceneContext& ctx);

	// Oldest first; visit from GetLast() through GetPrev() for newest first.
	oCTNodeList<oIGameSceneContext> const& GetSceneContexts() const { return m_oContexts; }
	unsigned GetSceneContextCount() const { return m_oContexts.GetLength(); }

	// Filled by the physics context while it is in the scene, null otherwise.
	oIPhysicSceneContext* GetPhysicContext() const { return m_pPhysicContext; }
	oIPhysicWorld* GetPhysicWorld() const { return m_pPhysicWorld; }
	void _SetPhysicContext(oIPhysicSceneContext* context, oIPhysicWorld* world)
	{
		m_pPhysicContext = context;
		m_pPhysicWorld = world;
	}

	// Filled by the positioning-node context while it is in the scene, null
	// otherwise.
	oCGpnSceneContext* GetGpnSceneContext() const { return m_pGpnContext; }
	void _SetGpnSceneContext(oCGpnSceneContext* context) { m_pGpnContext = context; }

	oCScheduler& GrabScheduler() { return m_oScheduler; }
	oCScheduler& GrabPreUpdateScheduler() { return m_oPreUpdateScheduler; }
	// The scene's deferred calls; the scene clears it when it stops.
	oCMessenger& GrabMessenger() { return m_oMessenger; }

private:
	oCTNodeList<oIGameSceneContext> m_oContexts;
	oCScheduler m_oScheduler;
	oCScheduler m_oPreUpdateScheduler;
	oCMessenger m_oMessenger;
	oIPhysicSceneContext* m_pPhysicContext = nullptr;
	oIPhysicWorld* m_pPhysicWorld = nullptr;
	oCGpnSceneContext* m_pGpnContext = nullptr;
};
