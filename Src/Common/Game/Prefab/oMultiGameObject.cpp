/*
 * Fills a level owned by the prefab from a level file, places its objects relative to the prefab
 * and moves the whole group in and out of the running scene. Registration requests the stream,
 * then LoadLevel copies the objects in, records their file placements, applies the prefab
 * transform and, by default, adds the level to the scene. Stream events later run the same load
 * and unload steps. Three flags carry the state between calls: level loaded, level in scene,
 * handler subscribed. Children and their recorded placements are paired by index, so the two lists
 * are filled and emptied together.
 */
#include "Game/Prefab/oMultiGameObject.h"

#include <cmath>

#include "Engine/Objects/oGoCategory.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "Engine/Scene/oGameScene.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oBox.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaCollection.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Resource/oResourceRef.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	// Both parts compare without case, so "Gate.level.ot" and "gate.LEVEL.ot" in one archive count
	// as the same level.
	bool _SameLevel(oCResourceRef const& a, oCResourceRef const& b)
	{
		return a.GetArchiveId().EqualsInsensitive(b.GetArchiveId()) && a.GetPath().EqualsInsensitive(b.GetPath());
	}
} // namespace

// --- oCMultiGameObjectState -----------------------------------------------------------

void oCMultiGameObjectState::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Prefab state");
	meta.SetVersion(oCVersion(1, 1));
	oREGISTER_ATTRIBUTE(meta, oCMultiGameObjectState, m_bAddedToScene, 137628001);
	oREGISTER_ATTRIBUTE(meta, oCMultiGameObjectState, m_vNames, 137628002);
}
oREGISTER_CLASS(oCMultiGameObjectState)

bool oCMultiGameObjectState::Serialize(oISerializer& s)
{
	// The loaded lists replace the old ones, so the owned states are destroyed first; the vector
	// alone would not delete them.
	if (!s.IsSaving())
		ClearStates();
	if (!oISerializable::Serialize(s))
		return false;
	// A file of minor 0 holds no flag: nothing is read for it and the member keeps its value,
	// false on a new object.
	if ((s.IsSaving() || s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() >= 1) && !s.Serialize(m_bAddedToScene, nullptr))
		return false;
	if (!oSerializeOwnedPtrVector(s, m_vpStates, nullptr) || !oSTSerialize<oCTVector<oCTString<char>>>::Serialize(s, m_vNames, nullptr))
		return false;
	// Names and states go by index: a file with more of one than the other
	// would hand a child another's state.
	if (!s.IsSaving() && m_vNames.GetLength() != m_vpStates.GetLength())
	{
		oReportError("Prefab", "a prefab state holds %u names for %u states", m_vNames.GetLength(), m_vpStates.GetLength());
		ClearStates();
		return false;
	}
	return true;
}

void oCMultiGameObjectState::ClearStates()
{
	// The vector holds plain pointers, so each state is destroyed before the list is emptied.
	for (oIGoState* state : m_vpStates)
		oIGoState::Destroy(state);
	m_vpStates.Clear();
	m_vNames.Clear();
}

// --- oCMultiGameObject ----------------------------------------------------------------

void oCMultiGameObject::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Prefab");
	// Serialize writes minor 7 by a literal of its own; a new stored field has to raise both
	// numbers and get its own gate.
	meta.SetVersion(oCVersion(1, 7));
	meta.AddFlags(4u);
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Build());
	oSGoClassIcon::Set(meta, "Editor/Icon/icon_prefab_16.png");
	oIMetaAttribute* ignoreMerge = oREGISTER_ATTRIBUTE(meta, oCMultiGameObject, m_bIgnoreMerge, 5724);
	ignoreMerge->SetCategory(oCTStrLiteral<char>("Cooking"));
	ignoreMerge->SetHelp(oCTStrLiteral<char>("Ignore merge during cooking"));
	oREGISTER_METHOD(meta, oCMultiGameObject, Sc_FindGo, c_uScFindGoId, "Name");
	oREGISTER_METHOD(meta, oCMultiGameObject, Sc_AddToScene, c_uScAddToSceneId);
	oREGISTER_METHOD(meta, oCMultiGameObject, Sc_RemoveFromScene, c_uScRemoveFromSceneId);
}
oREGISTER_CLASS(oCMultiGameObject)

oCMultiGameObject::oCMultiGameObject()
{
	SetGameUpdatable(false);
	// This link lets _IsInCycle climb from a child's level to the prefab around it.
	m_oLevel.SetParentGo(this);
}

oCMultiGameObject::~oCMultiGameObject()
{
	// The stream's signal holds a pointer to this object, so the handler comes off before the
	// object goes. Without a subscription the call only resets the two fields.
	_Subscribe(false);
	// The scene lets go of the level while its objects still exist; the level is emptied after
	// that.
	if (oCGameScene* scene = m_oLevel.GetScene(); scene && m_bInScene)
		scene->RemoveLevel(m_oLevel);
	m_oLevel.Clear();
}

bool oCMultiGameObject::Serialize(oISerializer& s)
{
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? 7 : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor >= 4 && !oCGameObject::Serialize(s))
		return false;
	if (!saving && minor <= 2)
	{
		// For these minors a bare name stands for the reference: "Gate" becomes the path
		// "Gate.level.ot" in c_sOldArchive. An empty name ends as an empty reference, without the
		// archive.
		oCTString<char> name;
		if (!s.Serialize(name, nullptr))
			return false;
		oCTString<char> path(name);
		path += oCGameLevel::c_sTextFileExtension;
		// The name becomes a path inside the archive: it must stay there.
		if (!oResourceIsSafeRelativePath(path))
		{
			oReportError("Prefab", "the level name '%s' leaves the prefab archive", name.GetPtr());
			return false;
		}
		m_rLevel = oCResourceRef(oCTStr<char>(c_sOldArchive), name.IsEmpty() ? oCTStr<char>() : oCTStr<char>(path));
		if (name.IsEmpty())
			m_rLevel = oCResourceRef();
	}
	if (!oSTSerialize<oCVec3>::Serialize(s, m_v3Pos, nullptr) || !oSTSerialize<oCQuaternion>::Serialize(s, m_qRot, nullptr))
		return false;
	// MoveGO combines this transform with every placement, so one bad number here would spread to
	// the children.
	if (!saving && !oIsFinitePlacement(m_v3Pos, m_qRot))
	{
		oReportError("Prefab", "the prefab '%s' has a transform that is not finite", GetGoName().GetPtr());
		return false;
	}
	if (!saving && minor == 1)
	{
		// Read only to step over the vector that minor 1 stores here; without it any later data
		// would be read from the wrong position.
		oCVec3 dropped;
		if (!oSTSerialize<oCVec3>::Serialize(s, dropped, nullptr))
			return false;
	}
	if (minor >= 3)
	{
		if (!m_rLevel.Serialize(s, nullptr))
			return false;
		if (!saving)
			m_rLevel = oCResourceRef(m_rLevel);
	}
	// A file older than a gate leaves the member alone, so a new object keeps its default: load on
	// register true, add on start true, ignore merge false.
	if (minor >= 5 && !s.Serialize(m_bLoadOnRegister, nullptr))
		return false;
	if (minor >= 6 && !s.Serialize(m_bAddToLevelOnStart, nullptr))
		return false;
	if (minor >= 7 && !s.Serialize(m_bIgnoreMerge, nullptr))
		return false;
	return true;
}

void oCMultiGameObject::BuildShortName(oCTString<char>& out) const
{
	if (m_rLevel.IsEmpty())
		oCGameObject::BuildShortName(out);
	else
		out = m_rLevel.GetPath();
}

void oCMultiGameObject::OnGameRegister()
{
	oCGameObject::OnGameRegister();
	m_v3LastPos = oCVec3::Null;
	m_qLastRot = oCQuaternion::Identity;
	// Requested even when the level is not to be loaded yet, so that a later LoadLevel finds
	// m_pStream set.
	LoadGameStream();
	if (m_bLoadOnRegister)
		LoadLevel();
}

void oCMultiGameObject::OnPostGameRegister() { oCGameObject::OnPostGameRegister(); }

void oCMultiGameObject::OnGameUnregister()
{
	if (m_bLevelLoaded)
		UnloadLevel(true);
	oCGameObject::OnGameUnregister();
}

bool oCMultiGameObject::LoadGameStream()
{
	// With an empty reference m_pStream is left as it was.
	if (m_rLevel.IsEmpty())
		return false;
	oCTResourcePtr<oIResource> loaded;
	_oLoadResourceByType(m_rLevel, *oCTRegisterClass<oCGameStream>::MetaClass(), loaded, nullptr);
	m_pStream = static_cast<oCGameStream*>(loaded.Get());
	return true;
}

// Climbs from the level holding this prefab to the object owning that level, and so on up to a
// level without a parent. Example: prefab A shows Gate, and Gate contains prefab B that also names
// Gate. From B the first parent is A, the levels match, and B stays empty.
bool oCMultiGameObject::_IsInCycle() const
{
	for (oCGameObject const* at = this; at;)
	{
		// Qualified to mean the level that holds the object; the prefab's own GetLevel returns the
		// level it fills.
		oCGameLevel const* level = at->oIGameObject::GetLevel();
		oCGameObject const* parent = level ? level->GetParentGo() : nullptr;
		if (!parent)
			return false;
		if (parent->GetClassId() == c_uClassId && _SameLevel(static_cast<oCMultiGameObject const*>(parent)->m_rLevel, m_rLevel))
			return true;
		at = parent;
	}
	return false;
}

// Marks the level loaded even when nothing was filled: empty reference, cycle, or stream not
// ready. The LoadingDone event relies on this, as it fills only a level that is marked loaded and
// has no objects.
void oCMultiGameObject::LoadLevel()
{
	if (!m_rLevel.IsEmpty())
	{
		if (_IsInCycle())
			oReportError("Prefab", "the prefab '%s' holds itself through '%s/%s': left empty", GetGoName().GetPtr(),
				m_rLevel.GetArchiveId().GetPtr(), m_rLevel.GetPath().GetPtr());
		else if (m_oLevel.LoadFromGameStream(m_pStream, nullptr, nullptr))
		{
			// Has to come before MoveGO, which overwrites the initial transforms that are recorded
			// here.
			_BuildGoParams();
			// Forced: after a reload the fresh children stand where the file
			// puts them, whatever transform the prefab applied last.
			MoveGO(m_v3Pos, m_qRot, true);
		}
	}
	// A reload keeps its subscription, and the flag stops the handler from being added a second
	// time.
	if (m_pStream && !m_bSubscribed)
		_Subscribe(true);
	if (oIGame* game = oIGameObject::GetGame())
		m_oLevel._SetGame(*game);
	m_bLevelLoaded = true;
	// Adding does not run _PostRegisterAllGo; Sc_AddToScene, LoadGoState and the stream handler
	// call it themselves afterwards.
	if (m_bAddToLevelOnStart)
		AddLevelToScene();
}

// Pass false when a reload will follow: the handler stays on the stream, and the Reloaded event
// can still arrive.
void oCMultiGameObject::UnloadLevel(bool unsubscribe)
{
	if (m_bSubscribed && unsubscribe)
		_Subscribe(false);
	if (m_bLevelLoaded)
	{
		// Out of the scene first, then emptied, so the scene never holds a level whose objects are
		// gone.
		if (m_bInScene)
		{
			if (oCGameScene* scene = m_oLevel.GetScene())
				scene->RemoveLevel(m_oLevel);
			m_bInScene = false;
		}
		m_oLevel.Clear();
		m_vGoParams.Clear();
	}
	m_bLevelLoaded = false;
}

void oCMultiGameObject::ReloadLevel()
{
	// Keeps the subscription. Whether the level then enters the scene is decided by
	// m_bAddToLevelOnStart in LoadLevel.
	UnloadLevel(false);
	LoadLevel();
}

void oCMultiGameObject::_Subscribe(bool on)
{
	if (on)
	{
		// Needs a stream and no current subscription; LoadLevel checks both before it calls.
		m_pStream->m_oEvents.Add(this, &oCMultiGameObject::_OnStreamEvent);
		m_pSubscribedTo = m_pStream.Get();
		m_bSubscribed = true;
		return;
	}
	if (m_pSubscribedTo)
		m_pSubscribedTo->m_oEvents.Remove(this, &oCMultiGameObject::_OnStreamEvent);
	m_pSubscribedTo = nullptr;
	m_bSubscribed = false;
}

void oCMultiGameObject::_OnStreamEvent(oCRscEvent& event)
{
	oCGameScene* scene = oIGameObject::GetScene();
	// A stream still loading when the level was filled left it empty: fill
	// it now that the objects are there, in a running game too (the level
	// had nothing the run could have changed).
	if (event.m_uKind == oCRscEvent::LoadingDone)
	{
		// A level that already has objects is left alone, so a late event does not replace them.
		if (m_bLevelLoaded && m_oLevel.GetGameObjects().IsEmpty())
		{
			ReloadLevel();
			if (scene && m_bInScene)
				scene->_PostRegisterAllGo();
		}
		return;
	}
	// Reloads of the file follow the editor, not a run.
	if (IsGameStarted())
		return;
	switch (event.m_uKind)
	{
	// Unloading gives up the subscription, and a later LoadLevel takes it again. Reloading keeps
	// it, because Reloaded comes through the same handler and refills the level.
	case oCRscEvent::Unloading:
		UnloadLevel(true);
		break;
	case oCRscEvent::Reloading:
		UnloadLevel(false);
		break;
	case oCRscEvent::Reloaded:
		LoadLevel();
		if (scene)
			scene->_PostRegisterAllGo();
		break;
	default:
		break;
	}
}

// Entry i belongs to child i. Call it on children fresh from the file; after MoveGO their initial
// transforms already include the prefab's.
void oCMultiGameObject::_BuildGoParams()
{
	oCTVector<oCGameObject*> const& children = m_oLevel.GetGameObjects();
	m_vGoParams.SetLength(children.GetLength());
	for (unsigned i = 0; i < children.GetLength(); ++i)
	{
		m_vGoParams[i].m_qRot = children[i]->GetInitialRot();
		m_vGoParams[i].m_v3Pos = children[i]->GetInitialPos();
	}
}

void oCMultiGameObject::AddLevelToScene()
{
	oCGameScene* scene = oIGameObject::GetScene();
	// Without a scene nothing changes and m_bInScene stays false, so callers test the flag rather
	// than assume success.
	if (!scene)
		return;
	scene->AddLevel(m_oLevel, false);
	// A hidden prefab brings its children in hidden; a visible one leaves each child's own
	// setting.
	if (!IsVisible())
		for (oCGameObject* child : m_oLevel.GetGameObjects())
			child->SetVisible(false);
	m_bInScene = true;
}

// Unlike UnloadLevel this keeps the children and their placements, so the level can be added again
// without the file.
void oCMultiGameObject::RemoveLevelFromScene()
{
	if (oCGameScene* scene = m_oLevel.GetScene())
		scene->RemoveLevel(m_oLevel);
	m_bInScene = false;
}

void oCMultiGameObject::Sc_AddToScene()
{
	if (m_bInScene)
		return;
	AddLevelToScene();
	if (oCGameScene* scene = oIGameObject::GetScene())
		scene->_PostRegisterAllGo();
}

void oCMultiGameObject::Sc_RemoveFromScene()
{
	if (m_bInScene)
		RemoveLevelFromScene();
}

void oCMultiGameObject::SetInScene(bool in)
{
	if (in == m_bInScene)
		return;
	if (in)
		AddLevelToScene();
	else
		RemoveLevelFromScene();
}

void oCMultiGameObject::SetAddToLevelOnStart(bool add)
{
	if (add == m_bAddToLevelOnStart)
		return;
	m_bAddToLevelOnStart = add;
	// Before the level is loaded the flag is only stored, and LoadLevel acts on it.
	if (!m_bLevelLoaded)
		return;
	if (add && !m_bInScene)
		AddLevelToScene();
	else if (!add && m_bInScene)
		RemoveLevelFromScene();
}

oCGameObject* oCMultiGameObject::Sc_FindGo(oCTString<char> const& name) const { return m_oLevel.Sc_FindGo(name); }

// Each position is worked out from the recorded placement, never from the child's present one, so
// repeated moves do not add up. A child placed at (1,0,2) under an unrotated prefab at (10,0,0)
// goes to (11,0,2); with the prefab at (12,0,0) it goes to (13,0,2).
void oCMultiGameObject::MoveGO(oCVec3 const& pos, oCQuaternion const& rot, bool force)
{
	// The test reads the members, not the arguments, so a caller stores the new transform before
	// calling.
	bool const rotChanged = force || m_qRot != m_qLastRot;
	if (!force && m_v3Pos == m_v3LastPos && !rotChanged)
		return;
	m_v3LastPos = m_v3Pos;
	m_qLastRot = m_qRot;
	oCTVector<oCGameObject*> const& children = m_oLevel.GetGameObjects();
	// The shorter list bounds the loop: with 4 children and 3 placements the fourth is not moved.
	unsigned const count = children.GetLength() < m_vGoParams.GetLength() ? children.GetLength() : m_vGoParams.GetLength();
	for (unsigned i = 0; i < count; ++i)
	{
		oCGameObject& child = *children[i];
		if (child.IsExcludedFromPrefab())
			continue;
		SGoParams const& placement = m_vGoParams[i];
		// A rotation alone also moves children, as their offsets turn with the prefab; a move
		// alone leaves their rotations untouched.
		child.SetInitPos(pos + rot.TransformVector(placement.m_v3Pos));
		if (rotChanged)
			child.SetInitRot(rot * placement.m_qRot);
	}
}

void oCMultiGameObject::SetInitialPos(oCVec3 const& pos)
{
	m_v3Pos = pos;
	MoveGO(m_v3Pos, m_qRot, false);
}

void oCMultiGameObject::SetInitialRot(oCQuaternion const& rot)
{
	m_qRot = rot;
	MoveGO(m_v3Pos, m_qRot, false);
}

void oCMultiGameObject::ForceInitialPos(oCVec3 const& pos)
{
	// Places the children even when the position is unchanged, and applies the rotation again too.
	m_v3Pos = pos;
	MoveGO(m_v3Pos, m_qRot, true);
}

void oCMultiGameObject::CallPostGameRegisterOnAllChildren()
{
	for (oCGameObject* child : m_oLevel.GetGameObjects())
	{
		child->OnPostGameRegister();
		// Goes down into nested prefabs, whose children sit in levels of their own.
		if (child->GetClassId() == c_uClassId)
			static_cast<oCMultiGameObject*>(child)->CallPostGameRegisterOnAllChildren();
	}
}

void oCMultiGameObject::OffsetEnginePos(oCVec3 const& offset, bool children)
{
	if (!children)
		return;
	// A nested prefab gets false here and returns at once, so its children are not reached by this
	// call.
	for (oCGameObject* child : m_oLevel.GetGameObjects())
		child->OffsetEnginePos(offset, false);
}

void oCMultiGameObject::SetVisible(bool visible)
{
	oCGameObject::SetVisible(visible);
	if (!m_bInScene)
		return;
	for (oCGameObject* child : m_oLevel.GetGameObjects())
		child->SetVisible(IsVisible());
}

void oCMultiGameObject::GetWorldOBox(oCOBox3& box) const
{
	oCGameObject const* only = nullptr;
	unsigned counted = 0;
	for (oCGameObject const* child : m_oLevel.GetGameObjects())
		if (child->IsVisibleInEdition() && !child->IsExcludedFromPrefab())
		{
			only = child;
			++counted;
		}
	// A single counted child lends its own box, keeping that child's orientation instead of the
	// prefab's.
	if (counted == 1)
	{
		only->GetWorldOBox(box);
		return;
	}
	// With nothing to count the box is empty and its transform is left as the caller passed it.
	box.m_b3Box = oCBox3::Empty;
	if (counted == 0)
		return;
	box.m_m4Transform = oCMatrix4::Identity;
	box.m_m4Transform.SetOrientation(m_qRot);
	box.m_m4Transform.SetTranslation(m_v3Pos);
	for (oCGameObject const* child : m_oLevel.GetGameObjects())
	{
		if (!child->IsVisibleInEdition() || child->IsExcludedFromPrefab())
			continue;
		oCOBox3 childBox;
		child->GetWorldOBox(childBox);
		oCVec3 const& lo = childBox.m_b3Box.m_v3Min;
		oCVec3 const& hi = childBox.m_b3Box.m_v3Max;
		// Skips boxes flat on any axis; written as a negation, it also skips those with a NaN
		// bound.
		if (!(hi.m_fX > lo.m_fX && hi.m_fY > lo.m_fY && hi.m_fZ > lo.m_fZ))
			continue;
		oCVec3 corners[8];
		childBox.GetWorldCorners(corners);
		// World corners are brought into the prefab's frame: with an unrotated prefab at (10,0,0),
		// the corner (11,2,3) extends the box to (1,2,3). The matrix holds only rotation and
		// translation, as this inverse requires.
		for (oCVec3 const& corner : corners)
			box.m_b3Box.Extend(box.m_m4Transform.OrthoNormInvTransformPoint(corner));
	}
}

oIMetaType const* oCMultiGameObject::GetGoStateType() const { return oCTRegisterClass<oCMultiGameObjectState>::MetaClass(); }

void oCMultiGameObject::SaveGoState(oIGoState& state) const
{
	// The state has to be of the type GetGoStateType returns; the cast does not check it.
	oCMultiGameObjectState& out = static_cast<oCMultiGameObjectState&>(state);
	out.ClearStates();
	out.m_bAddedToScene = m_bInScene;
	if (!m_bInScene)
		return;
	for (oCGameObject const* child : m_oLevel.GetGameObjects())
	{
		oIMetaType const* type = oIGoState::StateTypeOf(*child);
		// States are found again by name, so a child without one cannot be saved.
		if (!type || child->GetGoName().IsEmpty())
			continue;
		oIGoState* saved = oIGoState::Create(*type);
		if (!saved)
			continue;
		// State and name are added as a pair to keep the indexes equal. From here the list owns
		// the state.
		out.m_vpStates.AddCopy(saved);
		out.m_vNames.AddCopy(child->GetGoName());
		child->SaveGoState(*saved);
	}
}

void oCMultiGameObject::LoadGoState(oIGoState const& state)
{
	oCMultiGameObjectState const& in = static_cast<oCMultiGameObjectState const&>(state);
	// The level joins the scene before any child state is applied. A state saved outside the scene
	// holds no child states, so that case ends after the removal.
	if (in.m_bAddedToScene != m_bInScene)
	{
		if (!in.m_bAddedToScene)
		{
			RemoveLevelFromScene();
			return;
		}
		AddLevelToScene();
		if (oCGameScene* scene = oIGameObject::GetScene())
			scene->_PostRegisterAllGo();
	}
	if (!m_bInScene)
		return;
	unsigned const count = in.m_vNames.GetLength() < in.m_vpStates.GetLength() ? in.m_vNames.GetLength() : in.m_vpStates.GetLength();
	for (oCGameObject* child : m_oLevel.GetGameObjects())
	{
		oIMetaType const* type = oIGoState::StateTypeOf(*child);
		if (!type || child->GetGoName().IsEmpty())
			continue;
		for (unsigned i = 0; i < count; ++i)
		{
			// The first entry with the child's name decides, and the search stops there even if
			// its type does not fit; the child then keeps its present state.
			if (!in.m_vNames[i].Equals(child->GetGoName()))
				continue;
			if (in.m_vpStates[i] && in.m_vpStates[i]->GetMetaClass() == type)
				child->LoadGoState(*in.m_vpStates[i]);
			break;
		}
	}
}
