#include "Detour/oDetourWorld.h"

#include "Kernel/Editor/oTester.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"

void oCDetourSceneContext::StaticConstructor(oCMetaClass& meta) { meta.SetIcon(oIcons::PathFinding); }
oREGISTER_CLASS(oCDetourSceneContext)

oCDetourSceneContext* oFindDetourContext(oIGameScene const& scene)
{
	return static_cast<oCDetourSceneContext*>(scene.FindSceneContext(oCTKindTester<oIGameSceneContext, oCDetourSceneContext>()));
}
