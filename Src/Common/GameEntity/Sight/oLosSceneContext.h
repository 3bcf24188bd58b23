#pragma once
// The scene's line-of-sight service: one quad tree of occluder segments over
// world X and Z, reshaped once per frame by a scene step at priority 9900
// (after the positioning-node step, before the entity phases). Occluder
// components put their outlines into it, detectors cast single rays against
// it, and line-of-sight components gather the segments around an eye.
//
//     oCLosSceneContext* los = oNew<oCLosSceneContext>();
//     scene.AddSceneContext(*los);            // the debug flag, the step
//     ...
//     oCLosSceneContext* found = oFindLosSceneContext(scene);  // by kind
//
// A scene holds at most one; nothing adds one by itself (the game's scene
// set-up adds none). A context cannot be copied. Main thread only.

#include "Basis/oGameScene.h"
#include "Math/Geometry/oBox.h"
#include "Spatial/oLineOfSight.h"

class oCEntity;

class oCLosSceneContext : public oIGameSceneContext
{
	oREFLECTED_VIRTUAL_CLASS(oCLosSceneContext, oIGameSceneContext, 263644522)
public:
	static constexpr int c_iUpdatePriority = 9900;
	static constexpr int c_iDebugFlag = 263644522;

	// The tree with the default root box (-1000, -1000)-(1000, 1000).
	oCLosSceneContext();
	oCLosSceneContext(oCLosSceneContext const&) = delete;
	oCLosSceneContext& operator=(oCLosSceneContext const&) = delete;
	~oCLosSceneContext() override;

	// The base, the "Line Of Sight" debug-draw flag when missing, the step.
	void AddToScene(oIGameScene& scene) override;
	// The step, then the base.
	void RemoveFromScene(oIGameScene& scene) override;
	// Stored and set as the tree's root bounds.
	void SetLosOccluderRootBox(oCBox2 const& box);
	oCBox2 const& GetLosOccluderRootBox() const { return m_b2RootBox; }
	// Reshapes the tree from its root cell.
	void _LosTreeUpdate(oSTime const& time);

	oCLineOfSightOccluderNodeTree& GrabOccluderTree() { return m_oTree; }
	oCCallScheduleStep const& GetUpdateStep() const { return m_oUpdateStep; }

private:
	oCLineOfSightOccluderNodeTree m_oTree;
	oCBox2 m_b2RootBox{oCVec2(-1000.f, -1000.f), oCVec2(1000.f, 1000.f)};
	oCCallScheduleStep m_oUpdateStep;
};

// The scene's context, found by kind; null when there is none.
oCLosSceneContext* oFindLosSceneContext(oIGameScene const& scene);
// The same for the scene an entity lives in.
oCLosSceneContext* oEntityLosSceneContext(oCEntity const& entity);
