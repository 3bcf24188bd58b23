/*
 * Ties one occluder tree to a scene: joining the scene adds a scheduler step that reshapes the
 * tree, and leaving it removes that step. The two lookup functions let other components reach the
 * tree, and their callers have to handle null.
 */
#include "GameEntity/Sight/oLosSceneContext.h"

#include "Basis/oDebugDrawFlagsMgr.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Kernel/Editor/oTester.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"

void oCLosSceneContext::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCLosSceneContext)

oCLosSceneContext::oCLosSceneContext() : m_oUpdateStep(c_iUpdatePriority, oCTStrLiteral<char>("Call schedule step"))
{
	m_oTree.SetRootBounding(m_b2RootBox);
}

oCLosSceneContext::~oCLosSceneContext()
{
	// A context deleted while still listed takes itself out, so the scene is not left with a
	// dangling entry.
	if (GetScene() && GetList())
		GetScene()->RemoveSceneContext(*this);
}

void oCLosSceneContext::AddToScene(oIGameScene& scene)
{
	oIGameSceneContext::AddToScene(scene);
	// The flag manager is a singleton, so a second scene's context finds the flag already
	// registered and skips it.
	if (oCDebugDrawFlagsMgr* flags = oCDebugDrawFlagsMgr::GetSingleton(); flags && !flags->IsFlagRegistered(c_iDebugFlag))
		flags->RegisterFlag(c_iDebugFlag, oCTStrLiteral<char>("Line Of Sight"), oIcons::Eye);
	m_oUpdateStep.SetPriority(c_iUpdatePriority);
	m_oUpdateStep.m_oCall = oCTCall1<oSTime const&>(this, &oCLosSceneContext::_LosTreeUpdate);
	scene.GrabScheduler().AddStep(m_oUpdateStep);
}

void oCLosSceneContext::RemoveFromScene(oIGameScene& scene)
{
	if (m_oUpdateStep.GetScheduler())
		scene.GrabScheduler().RemoveStep(m_oUpdateStep);
	oIGameSceneContext::RemoveFromScene(scene);
}

void oCLosSceneContext::SetLosOccluderRootBox(oCBox2 const& box)
{
	m_b2RootBox = box;
	m_oTree.SetRootBounding(box);
}

void oCLosSceneContext::_LosTreeUpdate(oSTime const&) { m_oTree.UpdateTreeForm(); }

oCLosSceneContext* oFindLosSceneContext(oIGameScene const& scene)
{
	return static_cast<oCLosSceneContext*>(scene.FindSceneContext(oCTKindTester<oIGameSceneContext, oCLosSceneContext>()));
}

oCLosSceneContext* oEntityLosSceneContext(oCEntity const& entity)
{
	// An entity without a context, or whose context has no scene, gives null just like a scene
	// without this service.
	oCEntitySceneContext* context = entity.GetEntityContext();
	return context && context->GetScene() ? oFindLosSceneContext(*context->GetScene()) : nullptr;
}
