#pragma once
// The positioning-node service of a scene: one root of positioning nodes per
// positioning world (the GPN id, 0 being "Default"), the registered custom ids
// with their names and flag labels, and a scene step (priority 10000, right
// after the camera reset and before line of sight and the entity phases)
// that reshapes every root's quad tree once per frame. Nodes move during the
// frame without reshaping.
//
//     oCGpnSceneContext context;                        // id 0 and its root
//     static oCTStr<char> const labels[] = {...};
//     context.AddGpnRootCustomId(1, "Body", 2, labels); // right after creation
//     scene.AddSceneContext(context);                   // the step, the pointer
//     context.AddGpn(1, node);                          // into root 1
//     oCGlobalPositioningNodeRoot* root = scene.GetGpnSceneContext()->GetGpnRoot(1);
//
// Names and labels are views the caller keeps alive (static texts). Roots
// are created on demand (an id nobody registered gets one too, bounded by the
// current root bounding) and live as long as the context; a root whose
// bounds are empty (a maximum not above its minimum) is never reshaped. A
// context cannot be copied. Main thread only.

#include "Basis/oGameScene.h"
#include "Kernel/Containers/oMap.h"
#include "Spatial/Positioning/oGlobalPositioningNode.h"

// One registered custom GPN id.
struct oCGpnRootCustomElement
{
	oCTStr<char> m_sName;                         // not owned
	unsigned m_uFlagsNumber = 0;                  // flag bits the nodes of this id carry
	oCTStr<char> const* m_psFlagLabels = nullptr; // m_uFlagsNumber labels, not owned
};

class oCGpnSceneContext : public oIGameSceneContext
{
	oREFLECTED_VIRTUAL_CLASS(oCGpnSceneContext, oIGameSceneContext, 263640329)
public:
	static constexpr int c_iUpdatePriority = 10000;
	static constexpr int c_iQuadTreeDebugFlag = 267455053;
	static constexpr int c_iDefaultId = 0;

	// Registers the "GPN Quad-tree" debug-draw flag when missing, the custom id
	// 0 "Default" (so root 0 always exists), then the default root bounding
	// (-1000, -1000)-(1000, 1000).
	oCGpnSceneContext();
	oCGpnSceneContext(oCGpnSceneContext const&) = delete;
	oCGpnSceneContext& operator=(oCGpnSceneContext const&) = delete;
	// Leaves its scene; nodes still in its roots are detached.
	~oCGpnSceneContext() override;

	// Appends the id (an id already there gets a second element; lookups find
	// the first), registers the debug-draw flag of that number labelled
	// "GPN - <name>" when none is registered, and creates the root when
	// missing.
	void AddGpnRootCustomId(int id, oCTStr<char> const& name, unsigned flagsNumber, oCTStr<char> const* flagLabels);
	// Stored, and set on every existing root.
	void SetGpnRootBounding(oCBox2 const& box);
	oCBox2 const& GetGpnRootBounding() const { return m_b2RootBounding; }

	// Into the root of the id, created when missing.
	void AddGpn(unsigned id, oCGlobalPositioningNode& node);
	// Nothing without such a root (or when the node is not in it).
	void RemoveGpn(unsigned id, oCGlobalPositioningNode& node);
	// Never creates one.
	oCGlobalPositioningNodeRoot* GetGpnRoot(unsigned id) const;
	unsigned GetGpnRootCount() const { return m_oRoots.GetLength(); }

	// The first element of the id; "(None)", an empty element, 0 or null when
	// there is none. A flag index at or past the flags number is "(None)".
	oCTStr<char> const& GetGpnRootIdName(int id) const;
	oCGpnRootCustomElement const& GetGpnRootElement(int id) const;
	unsigned GetGpnRootElementFlagsNumber(int id) const { return GetGpnRootElement(id).m_uFlagsNumber; }
	oCTStr<char> const* GetGpnRootElementFlagsLabel(int id) const { return GetGpnRootElement(id).m_psFlagLabels; }
	oCTStr<char> const& GetGpnRootElementOneFlagLabel(int id, unsigned index) const;
	typedef oCTPair<int, oCGpnRootCustomElement> oTCustomId;
	oCTVector<oTCustomId> const& GetGpnRootCustomIds() const { return m_aCustomIds; }

	// The base, the scene's positioning-node pointer, then the step.
	void AddToScene(oIGameScene& scene) override;
	// The reverse.
	void RemoveFromScene(oIGameScene& scene) override;
	// Every root with non-empty bounds, in id order, from the root cell.
	void UpdateAllGpnRoot(oSTime const& time);

	oCCallScheduleStep const& GetUpdateStep() const { return m_oUpdateStep; }

private:
	oCGlobalPositioningNodeRoot& _GrabRoot(int id);

	oCCallScheduleStep m_oUpdateStep;
	oCTMap<int, oCGlobalPositioningNodeRoot> m_oRoots;
	oCBox2 m_b2RootBounding{oCVec2(-1000.f, -1000.f), oCVec2(1000.f, 1000.f)};
	oCTVector<oTCustomId> m_aCustomIds;
};
