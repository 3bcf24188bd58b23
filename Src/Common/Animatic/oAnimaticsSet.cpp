/*
 * Holds animatic groups of two kinds: internal ones, which it creates and destroys, and external
 * ones, which it only lists. It gives their cinematics a shared context of scene, level, host and
 * a view of one flat list of cinematics. Load builds that list, then writes the contexts, then
 * loads the internal groups; Unload empties the list and writes the contexts again before the
 * groups unload. The view is a raw pointer and a count, so a change to the list has to be followed
 * by a new write of the contexts. Lookups go through the internal groups first.
 */
#include "Animatic/oAnimatic.h"
#include "Engine/Objects/oGameObject.h"
#include "Kernel/Numbers/oUnit.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaCollection.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oMetaMember.h"
#include "Reflection/oRegisterMember.h"

void oCAnimaticsSet::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Animatic set");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/icon_animatic.png"));
	oREGISTER_ATTRIBUTE(meta, oCAnimaticsSet, m_vpInternalGroups, 119901566)
	->SetLabel(oCTStrLiteral<char>("Internal groups"));
}
oREGISTER_CLASS(oCAnimaticsSet)

oCAnimaticsSet::~oCAnimaticsSet()
{
	_LetGoExternalGroups();
	_ClearInternalGroups();
}

// The group comes back linked to this set and with one alternate, so it can be drawn from at once.
// The caller takes ownership by putting it into m_vpInternalGroups.
oCAnimaticsGroup* oCAnimaticsSet::_NewGroup()
{
	oCAnimaticsGroup* group = oNew<oCAnimaticsGroup>();
	group->_SetSet(this);
	group->AddAlternate();
	return group;
}

// Unloads while the group is still linked to its set, then cuts the link and destroys it. The
// pointer stays in the caller's vector, so the caller has to remove it there.
void oCAnimaticsSet::_DestroyGroup(oCAnimaticsGroup* group)
{
	if (!group)
		return;
	if (group->IsLoaded())
		group->Unload();
	group->_SetSet(nullptr);
	oISerializable::DestroyObject(group);
}

void oCAnimaticsSet::_ClearInternalGroups()
{
	for (oCAnimaticsGroup* group : m_vpInternalGroups)
		_DestroyGroup(group);
	m_vpInternalGroups.Clear();
}

void oCAnimaticsSet::_LetGoExternalGroups()
{
	// Their cinematics' contexts must not keep views of this set's list.
	for (oCAnimaticsGroup* group : m_vpExternalGroups)
	{
		for (oCAlternateAnimatic* alternate : group->GetAlternates())
		{
			oCCinematicContext& context = alternate->GrabCinematic().GrabContext();
			context.m_ppCinematics = nullptr;
			context.m_uCinematicCount = 0;
			// Only a host pointer that still names this set is cleared; one that names another
			// host stays.
			if (context.m_pHost == this)
				context.m_pHost = nullptr;
		}
		// Likewise, a group that has since been linked to another set keeps that link.
		if (group->GetSet() == this)
			group->_SetSet(nullptr);
	}
	m_vpExternalGroups.Clear();
	m_auExternalIds.Clear();
}

bool oCAnimaticsSet::Serialize(oISerializer& s)
{
	if (!s.IsSaving())
	{
		// A read replaces the content, so both kinds of group go first; otherwise the old internal
		// groups would leak or mix with the read ones.
		_LetGoExternalGroups();
		_ClearInternalGroups();
	}
	if (!oISerializable::Serialize(s) || !oSerializeOwnedPtrVector(s, m_vpInternalGroups, nullptr))
		return false;
	// A refused group (or one an aborted read took back) leaves no gap.
	for (unsigned i = m_vpInternalGroups.GetLength(); i > 0; --i)
		if (!m_vpInternalGroups[i - 1])
			m_vpInternalGroups.Remove(i - 1);
	if (!s.IsSaving())
	{
		// Linked at once too: a set read in place may see no post-load pass.
		for (oCAnimaticsGroup* group : m_vpInternalGroups)
			group->_SetSet(this);
	}
	return true;
}

void oCAnimaticsSet::OnPostLoad(oISerializerPostLoad& postLoad)
{
	oISerializable::OnPostLoad(postLoad);
	// The same link that Serialize sets, given again when the post-load pass does run.
	for (oCAnimaticsGroup* group : m_vpInternalGroups)
		group->_SetSet(this);
}

void oCAnimaticsSet::OnGameNamedEvent(oCGameNamedEvent const& event)
{
	// Without a forward set by the host the event is dropped.
	if (m_cNamedEventForward.IsValid())
		m_cNamedEventForward.Call(event);
}

// --- internal groups ------------------------------------------------------------------------

void oCAnimaticsSet::SetInternalGroupsCount(unsigned count)
{
	// Groups leave and join at the end, so the ids of those that stay do not move: going from 4 to
	// 2 destroys index 3, then 2, and leaves 0 and 1 as they were.
	unsigned const before = m_vpInternalGroups.GetLength();
	while (m_vpInternalGroups.GetLength() > count)
	{
		_DestroyGroup(m_vpInternalGroups[m_vpInternalGroups.GetLength() - 1]);
		m_vpInternalGroups.RemoveLast();
	}
	while (m_vpInternalGroups.GetLength() < count)
		m_vpInternalGroups.AddCopy(_NewGroup());
	// After shrinking there is no new group that needs a context, and without a scene there is
	// none to give yet.
	if (count > before && m_pScene)
		_SetAllCinematicContexts();
}

oCAnimaticsGroup* oCAnimaticsSet::InsertInternalGroup(unsigned index)
{
	// An index past the end appends: with 2 groups, index 5 becomes 2. Groups at or behind the
	// index move up by one, and so do their ids.
	if (index > m_vpInternalGroups.GetLength())
		index = m_vpInternalGroups.GetLength();
	oCAnimaticsGroup* group = _NewGroup();
	m_vpInternalGroups.InsertCopy(index, group);
	if (m_pScene)
		_SetAllCinematicContexts();
	return group;
}

bool oCAnimaticsSet::RemoveInternalGroup(unsigned index)
{
	if (index >= m_vpInternalGroups.GetLength())
		return false;
	// Destroyed while its slot can still be read, then the slot goes. Later groups move down:
	// removing 1 turns id 2 into 1, so internal ids kept elsewhere may then name another group.
	_DestroyGroup(m_vpInternalGroups[index]);
	m_vpInternalGroups.Remove(index);
	return true;
}

bool oCAnimaticsSet::RemoveInternalGroup(oCAnimaticsGroup& group)
{
	unsigned index = 0;
	return m_vpInternalGroups.Find(&group, &index) && RemoveInternalGroup(index);
}

oCAnimaticsGroup* oCAnimaticsSet::GetInternalGroup(unsigned index) const
{
	return index < m_vpInternalGroups.GetLength() ? m_vpInternalGroups[index] : nullptr;
}

// --- external groups ------------------------------------------------------------------------

unsigned oCAnimaticsSet::AddExternalGroup(oCAnimaticsGroup& group)
{
	// Ids count down and a removed one is not handed out again here, so a stale id does not find a
	// later group. The cast keeps the bits: -5 is stored as 4294967291, and GetGroup sees its sign
	// again through int(id).
	unsigned const id = unsigned(m_iNextExternalId--);
	m_vpExternalGroups.AddCopy(&group);
	m_auExternalIds.AddCopy(id);
	for (oCAlternateAnimatic* alternate : group.GetAlternates())
		m_vpContextCinematics.AddCopy(&alternate->GrabCinematic());
	group._SetSet(this);
	// Adding may have moved the list's storage and has changed its length, so all contexts are
	// written again, not just those of the new group.
	_SetAllCinematicContexts();
	return id;
}

void oCAnimaticsSet::RemoveExternalGroup(oCAnimaticsGroup& group)
{
	unsigned index = 0;
	if (!m_vpExternalGroups.Find(&group, &index))
		return;
	// The group and id vectors run in parallel: the same index must leave both, or
	// GetExternalGroup would answer the wrong group.
	m_vpExternalGroups.Remove(index);
	m_auExternalIds.Remove(index);
	for (oCAlternateAnimatic* alternate : group.GetAlternates())
	{
		m_vpContextCinematics.FindAndRemove(&alternate->GrabCinematic());
		// No longer one of this set's: its context forgets the set.
		oCCinematicContext& context = alternate->GrabCinematic().GrabContext();
		context.m_ppCinematics = nullptr;
		context.m_uCinematicCount = 0;
		if (context.m_pHost == this)
			context.m_pHost = nullptr;
	}
	// The remaining contexts need the new count. The removed group is already out of
	// m_vpExternalGroups, so its cleared contexts are not filled again.
	_SetAllCinematicContexts();
	if (group.GetSet() == this)
		group._SetSet(nullptr);
}

oCAnimaticsGroup* oCAnimaticsSet::GetExternalGroup(unsigned id) const
{
	unsigned index = 0;
	return m_auExternalIds.Find(id, &index) ? m_vpExternalGroups[index] : nullptr;
}

oCAnimaticsGroup* oCAnimaticsSet::GetGroup(unsigned id) const
{
	// The sign picks the kind: from 0 up the id is an index into the internal groups, below that
	// it is searched among the external ids. An id that matches nothing answers null.
	if (int(id) >= 0)
		return GetInternalGroup(id);
	return GetExternalGroup(id);
}

unsigned oCAnimaticsSet::GetGroupId(oCAnimaticsGroup const* group) const
{
	for (unsigned i = 0; i < m_vpInternalGroups.GetLength(); ++i)
		if (m_vpInternalGroups[i] == group)
			return i;
	for (unsigned i = 0; i < m_vpExternalGroups.GetLength(); ++i)
		if (m_vpExternalGroups[i] == group)
			return m_auExternalIds[i];
	return c_uNoAnimaticsIndex;
}

// Calls find on one group after another and stops at the first non-null answer, so an internal
// match hides an external one.
template <class F>
oCAlternateAnimatic* oCAnimaticsSet::_FindInGroups(F const& find) const
{
	for (oCAnimaticsGroup const* group : m_vpInternalGroups)
		if (oCAlternateAnimatic* found = find(*group))
			return found;
	for (oCAnimaticsGroup const* group : m_vpExternalGroups)
		if (oCAlternateAnimatic* found = find(*group))
			return found;
	return nullptr;
}

oCAnimaticsGroup* oCAnimaticsSet::FindGroup(oCAlternateAnimatic const* alternate) const
{
	for (oCAnimaticsGroup* group : m_vpInternalGroups)
		if (group->Contains(alternate))
			return group;
	for (oCAnimaticsGroup* group : m_vpExternalGroups)
		if (group->Contains(alternate))
			return group;
	return nullptr;
}

bool oCAnimaticsSet::Contains(oCAlternateAnimatic const* alternate, unsigned* id) const
{
	oCAnimaticsGroup const* group = FindGroup(alternate);
	// The id is written only on success; otherwise the caller's value stays as it was.
	if (group && id)
		*id = GetGroupId(group);
	return group != nullptr;
}

oCAlternateAnimatic* oCAnimaticsSet::FindAnimatic(oCAnimation const* animation) const
{
	return _FindInGroups([&](oCAnimaticsGroup const& g) { return g.FindAnimaticFromAnimation(animation); });
}

oCAlternateAnimatic* oCAnimaticsSet::FindAnimaticFromAnimation(oCResourceRef const& ref) const
{
	return _FindInGroups([&](oCAnimaticsGroup const& g) { return g.FindAnimaticFromAnimation(ref); });
}

oCAlternateAnimatic* oCAnimaticsSet::FindAnimaticFromCinematic(oCCinematic const* cinematic) const
{
	return _FindInGroups([&](oCAnimaticsGroup const& g) { return g.FindAnimaticFromCinematic(cinematic); });
}

// A group answering 1 ends the walk and the 1 is passed on; 0 means it ran to the end. External
// groups are not visited.
unsigned oCAnimaticsSet::IterateInternalCinematics(oCTCall1<oCCinematic&, unsigned> const& call)
{
	for (oCAnimaticsGroup* group : m_vpInternalGroups)
		if (group->IterateCinematics(call) == 1)
			return 1;
	return 0;
}

// --- contexts -------------------------------------------------------------------------------

void oCAnimaticsSet::SetCinematicContext(oIGameScene* scene, oCGameLevel* level)
{
	m_pScene = scene;
	m_pLevel = level;
	// Before Load the two pointers are only kept; Load writes them into the contexts itself.
	if (m_bLoaded)
		_SetAllCinematicContexts();
}

void oCAnimaticsSet::UpdateCinematicContext(oCMatrix4 const& matrix)
{
	// Reaches just the cinematics in the flat list, so after Unload has emptied it this does
	// nothing.
	for (oCCinematic* cinematic : m_vpContextCinematics)
		cinematic->GrabContext().m_m4Transform = matrix;
}

void oCAnimaticsSet::_SetAllCinematicContexts()
{
	auto set = [&](oCAnimaticsGroup& group) {
		for (oCAlternateAnimatic* alternate : group.GetAlternates())
		{
			oCCinematicContext& context = alternate->GrabCinematic().GrabContext();
			context.m_pScene = m_pScene;
			context.m_pLevel = m_pLevel;
			context.m_ppCinematics = m_vpContextCinematics.GetData();
			context.m_uCinematicCount = m_vpContextCinematics.GetLength();
			context.m_pHost = this;
		}
	};
	for (oCAnimaticsGroup* group : m_vpInternalGroups)
		set(*group);
	for (oCAnimaticsGroup* group : m_vpExternalGroups)
		set(*group);
}

void oCAnimaticsSet::_BuildContextCinematics()
{
	// Built from empty, so loading twice does not list a cinematic twice.
	m_vpContextCinematics.Clear();
	for (oCAnimaticsGroup* group : m_vpInternalGroups)
		for (oCAlternateAnimatic* alternate : group->GetAlternates())
			m_vpContextCinematics.AddCopy(&alternate->GrabCinematic());
	for (oCAnimaticsGroup* group : m_vpExternalGroups)
		for (oCAlternateAnimatic* alternate : group->GetAlternates())
			m_vpContextCinematics.AddCopy(&alternate->GrabCinematic());
}

void oCAnimaticsSet::Load(oCRscRequest const& request)
{
	m_bLoaded = true;
	// The list must be complete before the contexts take its address and length. External groups
	// get a context here, but their resources are not loaded.
	_BuildContextCinematics();
	_SetAllCinematicContexts();
	for (oCAnimaticsGroup* group : m_vpInternalGroups)
		group->Load(request);
}

void oCAnimaticsSet::Unload()
{
	m_vpContextCinematics.Clear();
	_SetAllCinematicContexts();
	m_bLoaded = false;
	for (oCAnimaticsGroup* group : m_vpInternalGroups)
		group->Unload();
}
