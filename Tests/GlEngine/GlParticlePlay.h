#pragma once
// A particle effect of some settings played on a new node of a graph, for
// the Mesa tests of particle effects: the effect joins the test's list
// (which destroys it), the node hangs under the graph's root at `at`.

#include <memory>
#include <vector>

#include "Render/Particles/oParticleEffect.h"
#include "Render/Scene/oSceneGraph.h"

inline oC3dParticleEffect& oTestPlayEffect(oCSceneGraph& graph, oC3dParticleEffectSetting& settings, oCVec3 const& at, oSTime const& time,
	std::vector<std::unique_ptr<oC3dParticleEffect>>& effects)
{
	oCBasic3dGraphNode* node = oNew<oCBasic3dGraphNode>();
	graph.AttachToRootNode(*node);
	node->SetTranslation(at);
	effects.push_back(std::make_unique<oC3dParticleEffect>());
	oC3dParticleEffect& effect = *effects.back();
	settings.SynchronizeRuntime(effect);
	effect.Attach(*node);
	effect.SetAllowAutoEmit(true);
	effect.StartEmit(time);
	return effect;
}
