#pragma once
// Occlusion by placed rectangles. Each quad occluder stands for an opaque
// surface; at every set-up of a view that uses the scene's culler, the
// context turns the rectangles in front of the eye into occlusion volumes
// (the space behind each rectangle as seen from the eye), keeps only those
// no other volume already hides, and the culler rejects whatever lies
// entirely inside one of them, on top of the frustum test.
//
//     oCOcclusionSceneContext* occlusion = oNew(oCOcclusionSceneContext);
//     scene.AddSceneContext(*occlusion);
//     baseView.SetCuller(&occlusion->GrabCuller());   // only then do occluders cull
//     ...
//     baseView.SetCuller(nullptr);
//     scene.DestroySceneContext(*occlusion);
//
// Occluders register with the context of their scene (none: no effect),
// from registration on when active in edition, else only between game start
// and stop; each is registered once however often it asks. Main thread
// only; the set-up runs during the view layer's update.

#include "Basis/oGameScene.h"
#include "Game/Objects/oMatrixGo.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Geometry/oBox.h"
#include "Math/Vectors/oVec.h"
#include "Render/Scene/oRenderCuller.h"

class oCQuadOccluderGo;

class oCOcclusionSceneContext : public oIGameSceneContext
{
	oREFLECTED_VIRTUAL_CLASS(oCOcclusionSceneContext, oIGameSceneContext, 0xBE736D0)
public:
	oCOcclusionSceneContext();
	oCOcclusionSceneContext(oCOcclusionSceneContext const&) = delete;
	oCOcclusionSceneContext& operator=(oCOcclusionSceneContext const&) = delete;
	// Occluders still registered forget it.
	~oCOcclusionSceneContext() override;

	// Appended once; a second registration of the same occluder changes nothing.
	void RegisterQuadOccluderGo(oCQuadOccluderGo& occluder);
	// Its entry goes, keeping the order of the others; nothing when absent.
	void UnregisterQuadOccluderGo(oCQuadOccluderGo& occluder);
	// Occluders are read afresh at every set-up.
	void NotifyQuadOccluderGoTransformChanged(oCQuadOccluderGo&) {}

	oCPlanesetsRenderCuller& GrabCuller() { return m_oCuller; }
	oCPlanesetsRenderCuller const& GetCuller() const { return m_oCuller; }
	oCTVector<oCQuadOccluderGo*> const& GetOccluders() const { return m_apOccluders; }

	// The culler's set-up: the volumes of the occluders in the frustum, none
	// inside another.
	void _CullerSetup(oSRenderCullerSetup const& setup);

private:
	oCTVector<oCQuadOccluderGo*> m_apOccluders; // registration order; not owned
	oCTVector<oCBox3> m_aKeptBoxes;             // beside the culler's volumes; storage kept
	oCPlanesetsRenderCuller m_oCuller;
};

class oCQuadOccluderGo : public oCMatrixGo
{
	oREFLECTED_VIRTUAL_CLASS(oCQuadOccluderGo, oCMatrixGo, 0xBE73868)
public:
	oCQuadOccluderGo() = default;
	// Out of its context first.
	~oCQuadOccluderGo() override { _UnregisterFromContext(); }

	// The matrix part, the half size, then (from minor 1) active in edition.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	void GameStart() override;
	void GameStop() override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	// The editor's picking box: the rectangle 1.02 m thick.
	void GetWorldOBox(oCOBox3& box) const override;
	oCAxisFreedom GetRotFreedom() const override;
	void SetInitialPos(oCVec3 const& pos) override;
	void SetInitialRot(oCQuaternion const& rot) override;

	// (-hx, -hy, -0.01) to (hx, hy, 0.01).
	void ComputeLocalBounding(oCBox3& box) const;
	void _ComputeWorldBounding();
	oCBox3 const& GetWorldBox() const { return m_b3WorldBox; }
	oCMatrix4 const& GetWorldMatrix() const { return GetInitialMatrix(); }

	void _UiSetActiveInEdition(bool active);
	bool _UiGetActiveInEdition() const { return m_bActiveInEdition; }
	bool _RegisterToContext();
	void _UnregisterFromContext();
	oCOcclusionSceneContext* GetContext() const { return m_pContext; }

	oCVec2 m_v2HalfSize = oCVec2(4.f, 2.f); // metres, local X and Y

private:
	oCBox3 m_b3WorldBox = oCBox3::Empty;
	bool m_bActiveInEdition = true;
	oCOcclusionSceneContext* m_pContext = nullptr; // not owned
	friend class oCOcclusionSceneContext;
};
