/*
 * Keeps one tree of positioning nodes per integer id and reshapes the trees from a step in the
 * scene's scheduler. Registering an id and adding a node both go through _GrabRoot, the one place
 * a root is made, so a new root starts with the current bounding. Lookups that miss answer with
 * shared constants or null and create nothing. AddToScene hooks up the step that runs
 * UpdateAllGpnRoot, and RemoveFromScene unhooks it.
 */
#include "GameEntity/oGpnSceneContext.h"

#include "Basis/oDebugDrawFlagsMgr.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Kernel/Strings/oFormat.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"

void oCGpnSceneContext::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCGpnSceneContext)

namespace
{
	// Returned by reference for unknown ids, so it has to outlive the call.
	oCGpnRootCustomElement const c_oNoElement;
} // namespace

oCGpnSceneContext::oCGpnSceneContext() : m_oUpdateStep(c_iUpdatePriority, oCTStrLiteral<char>("Call schedule step"))
{
	if (oCDebugDrawFlagsMgr* flags = oCDebugDrawFlagsMgr::GetSingleton(); flags && !flags->IsFlagRegistered(c_iQuadTreeDebugFlag))
		flags->RegisterFlag(c_iQuadTreeDebugFlag, oCTStrLiteral<char>("GPN Quad-tree"), oIcons::EntityCpntGpn);
	AddGpnRootCustomId(c_iDefaultId, oCTStrLiteral<char>("Default"), 0, nullptr);
	SetGpnRootBounding(m_b2RootBounding);
}

oCGpnSceneContext::~oCGpnSceneContext()
{
	// The step and the roots are members, destroyed after this body, so they still exist while the
	// context leaves its scene.
	if (GetScene() && GetList())
		GetScene()->RemoveSceneContext(*this);
}

oCGlobalPositioningNodeRoot& oCGpnSceneContext::_GrabRoot(int id)
{
	if (oCGlobalPositioningNodeRoot* root = m_oRoots.Find(id))
		return *root;
	oCGlobalPositioningNodeRoot& root = m_oRoots._Add(id);
	root.SetRootBounding(m_b2RootBounding);
	return root;
}

void oCGpnSceneContext::AddGpnRootCustomId(int id, oCTStr<char> const& name, unsigned flagsNumber,
	oCTStr<char> const* flagLabels)
{
	oTCustomId& entry = m_aCustomIds.Add();
	entry.first = id;
	entry.second.m_sName = name;
	entry.second.m_uFlagsNumber = flagsNumber;
	entry.second.m_psFlagLabels = flagLabels;
	if (oCDebugDrawFlagsMgr* flags = oCDebugDrawFlagsMgr::GetSingleton(); flags && !flags->IsFlagRegistered(id))
		flags->RegisterFlag(id, oCTFormat<char>("GPN - {0}", name), oIcons::EntityCpntGpn);
	_GrabRoot(id);
}

void oCGpnSceneContext::SetGpnRootBounding(oCBox2 const& box)
{
	// Stored before the loop, so roots that _GrabRoot makes later get the same box.
	m_b2RootBounding = box;
	for (auto it = m_oRoots.begin(); !it.IsEnd(); ++it)
		it->second.SetRootBounding(box);
}

// GetGpnRoot converts the id the same way, so ids above the int range still meet: 4294967295
// becomes key -1 in both.
void oCGpnSceneContext::AddGpn(unsigned id, oCGlobalPositioningNode& node) { _GrabRoot(int(id)).AddGpn(node); }

void oCGpnSceneContext::RemoveGpn(unsigned id, oCGlobalPositioningNode& node)
{
	if (oCGlobalPositioningNodeRoot* root = GetGpnRoot(id))
		root->RemoveGpn(node);
}

oCGlobalPositioningNodeRoot* oCGpnSceneContext::GetGpnRoot(unsigned id) const { return m_oRoots.Find(int(id)); }

oCGpnRootCustomElement const& oCGpnSceneContext::GetGpnRootElement(int id) const
{
	for (oTCustomId const& entry : m_aCustomIds)
		if (entry.first == id)
			return entry.second;
	return c_oNoElement;
}

oCTStr<char> const& oCGpnSceneContext::GetGpnRootIdName(int id) const
{
	for (oTCustomId const& entry : m_aCustomIds)
		if (entry.first == id)
			return entry.second.m_sName;
	return c_sNone;
}

oCTStr<char> const& oCGpnSceneContext::GetGpnRootElementOneFlagLabel(int id, unsigned index) const
{
	// An unknown id yields the empty element with 0 flags, so even index 0 ends at "(None)".
	oCGpnRootCustomElement const& element = GetGpnRootElement(id);
	// A count without labels answers as a missing label rather than reading null.
	if (index >= element.m_uFlagsNumber || !element.m_psFlagLabels)
		return c_sNone;
	return element.m_psFlagLabels[index];
}

void oCGpnSceneContext::AddToScene(oIGameScene& scene)
{
	oIGameSceneContext::AddToScene(scene);
	scene._SetGpnSceneContext(this);
	m_oUpdateStep.SetPriority(c_iUpdatePriority);
	// The call holds a raw pointer to this context, so the step must leave the scheduler before
	// the context dies.
	m_oUpdateStep.m_oCall = oCTCall1<oSTime const&>(this, &oCGpnSceneContext::UpdateAllGpnRoot);
	scene.GrabScheduler().AddStep(m_oUpdateStep);
}

void oCGpnSceneContext::RemoveFromScene(oIGameScene& scene)
{
	if (m_oUpdateStep.GetScheduler())
		scene.GrabScheduler().RemoveStep(m_oUpdateStep);
	// A second context may have taken the slot since.
	if (scene.GetGpnSceneContext() == this)
		scene._SetGpnSceneContext(nullptr);
	oIGameSceneContext::RemoveFromScene(scene);
}

void oCGpnSceneContext::UpdateAllGpnRoot(oSTime const&)
{
	for (auto it = m_oRoots.begin(); !it.IsEnd(); ++it)
	{
		oCGlobalPositioningNodeRoot& root = it->second;
		oCBox2 const& b = root.GetRootBounding();
		// Both axes must have extent: (0, 0)-(10, 0) is skipped for its height. A NaN bound fails
		// the comparison too.
		if (b.m_v2Max.m_fX > b.m_v2Min.m_fX && b.m_v2Max.m_fY > b.m_v2Min.m_fY)
			root.UpdateTreeForm();
	}
}
