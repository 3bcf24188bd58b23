// What a game object asks of its level and scene: pointer look-ups, its
// level's visibility and name, the scene's time and state stores.
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Objects/oGameObject.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Engine/Saves/oStateStores.h"
#include "Kernel/Editor/oEditorControl.h"
#include "Reflection/oMetaTypes.h"

bool _oIsVisibleFromParentGo(oCGameObject const& object)
{
	oCGameLevel const* level = object.GetLevel();
	return !level || level->IsVisibleFromParentGo();
}

void _oRefreshEditorIfSelected(oCGameObject const& object)
{
	oCUiEditorControl* editor = oCUiEditorControl::Get();
	if (editor && editor->IsObjectSelected(object))
		editor->RefreshPropGrid(false);
}

void oIGameObject::_SetScene(oCGameScene* scene)
{
	if (scene == m_pScene)
		return;
	// Every game object is an oCGameObject: the index holds them as such.
	oCGameObject& self = static_cast<oCGameObject&>(*this);
	if (m_pScene)
		m_pScene->_GrabNameIndex().Remove(self);
	m_pScene = scene;
	if (scene)
		scene->_GrabNameIndex().Add(self);
}

void oCGameObject::SetGoName(oCTStr<char> const& name)
{
	// Renaming keeps the filed object's name hash; out of an index the
	// object keeps it itself.
	oCGameScene* const scene = GetScene();
	bool const filed = scene && scene->GetNameIndex().Contains(*this);
	if (filed)
		scene->_GrabNameIndex().Renaming(*this, name);
	// The level's renamings look names up in an index of their own.
	oCGameLevel* const level = GetLevel();
	oCTString<char> old;
	if (level)
		old = m_sName;
	m_sName = name;
	if (!filed)
		oCGoNameIndex::NameStored(*this);
	if (level)
		level->_OnGoRenamed(*this, old);
}

namespace
{
	// The first object of that name in that level: through the scene's index
	// while the level is in the scene, else by the level's own walk.
	oCGameObject* _FindInLevel(oCGameScene const& scene, oCGameLevel const& level, oCTStr<char> const& name)
	{
		if (level.GetScene() != &scene)
			return level._ResolveLevelGo(name);
		return scene.GetNameIndex().FindInLevel(name, level);
	}
} // namespace

oCGameObjectBuffer const& oCGameObject::GetSelectableGoList(oCTStr<char> const& context) const
{
	oCGameScene const* scene = GetScene();
	oCGameLevel const* level = GetLevel();
	if (context == oIGoPtrOwner::ContextLevel)
		return level ? level->GetGameObjects() : c_vpEmptyGameObjectBuffer;
	if (!scene)
		return c_vpEmptyGameObjectBuffer;
	// The scene offers no sibling list.
	if (context == oIGoPtrOwner::ContextSibling)
		return c_vpEmptyGameObjectBuffer;
	if (context == oIGoPtrOwner::ContextScene)
		return scene->GetGameObjectsForGoPtr();
	if (oCGameStreamedLevel const* streamed = scene->GetStreamer().FindLevelFromShortName(context))
		return streamed->GetLevel().GetGameObjects();
	return c_vpEmptyGameObjectBuffer;
}

oCGameObject* oCGameObject::ResolveGo(oCTStr<char> const& name, oCTStr<char> const& context) const
{
	oCGameScene const* scene = GetScene();
	oCGameLevel const* level = GetLevel();
	// Resolution needs both links.
	if (!scene || !level)
		return nullptr;
	if (context == oIGoPtrOwner::ContextLevel)
		return _FindInLevel(*scene, *level, name);
	if (context == oIGoPtrOwner::ContextSibling)
		return scene->_ResolveSiblingGo(*level, name);
	if (context == oIGoPtrOwner::ContextScene)
		return scene->_ResolveSceneGo(name);
	// Another context: the streamed level of that short name.
	oCGameStreamedLevel const* streamed = scene->GetStreamer().FindLevelFromShortName(context);
	return streamed ? _FindInLevel(*scene, streamed->GetLevel(), name) : nullptr;
}

void oCGameObject::GetAvaliableContexts(oIGoPtrOwnerContextLister& lister) const
{
	if (oCGameScene const* scene = GetScene())
		scene->_GetAvaliableContexts(lister);
}

void oCGameObject::BuildLevelName(oCTString<char>& out) const
{
	oCGameScene const* scene = GetScene();
	oCGameLevel const* level = GetLevel();
	if (!scene || !level)
		return;
	oCTString<char> name;
	scene->GetStreamer().TryGetNameFromLevel(*level, name);
	out += name;
	out += ":";
}

oCMonoStateStoreGo* oCGameObject::TryGetStateStore() const
{
	if (oCGameScene const* scene = GetScene())
		for (oCMonoStateStoreGo* store : scene->GetMonoStateStores())
			if (store->ContainsGo(*this))
				return store;
	return nullptr;
}

float oCGameObject::_GetSceneDelta() const
{
	oCGameScene const* scene = GetScene();
	return scene ? scene->GetTime().m_fDelta : 0.f;
}

oCTypedPtr oCGameObject::Sc_GetLevel() const
{
	oCGameLevel* level = GetLevel();
	return level ? oCTypedPtr(level, *oCTRegisterClass<oCGameLevel>::MetaClass()) : oCTypedPtr();
}

void oIGoPtr::SetTargetName(oCGameObject const& object, oSGoPtrContext::EType context)
{
	ClearTargetName();
	oCTString<char> name;
	switch (context)
	{
	case oSGoPtrContext::Level:
		name = oIGoPtrOwner::ContextLevelColon;
		break;
	case oSGoPtrContext::Sibling:
		name = oIGoPtrOwner::ContextSiblingColon;
		break;
	case oSGoPtrContext::Default:
		name = g_sGoPtrDefaultContextColon;
		break;
	case oSGoPtrContext::TargetLevel:
	{
		oCGameScene const* scene = object.GetScene();
		oCGameLevel const* level = object.GetLevel();
		if (scene && level && scene->GetStreamer().TryGetShortNameFromLevel(*level, name) && name.IsNotEmpty())
			name += ":";
		else
			name = g_sGoPtrDefaultContextColon;
		break;
	}
	default:
		name = oIGoPtrOwner::ContextSceneColon;
		break;
	}
	name += object.GetGoName();
	m_sTargetName = name;
}
