/*
 * Keeps a set of levels loaded by counting who needs each one: master requests, sibling links and
 * dependency links. Loading walks the links of a level depth first, raises a count on each level
 * reached and queues the fresh ones in a load context. Removal walks the same links, lowers the
 * counts and takes out a level that nothing holds any more. Additions to the scene and deletions
 * wait in the context until _ProcessPendingActions runs them, so a walk can still read a level it
 * has just taken out. Contexts register with the streamer, which lets nested operations correct
 * each other's queues.
 */
#include "Engine/Scene/oGameStreamer.h"

#include "Engine/Scene/oGameScene.h"
#include "Engine/Scene/oGameStream.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Strings/oFormat.h"
#include "Kernel/Platform/oPlatform.h"
#include "Resource/oLibrary.h"

namespace
{
	// No known total: the progress report of one master level.
	constexpr float c_fUnknownProgressTotal = -3.4028235e38f;

	// Everything of the text from its first '.' on is cut.
	oCTString<char> oBeforeFirstDot(oCTStr<char> const& text)
	{
		// "town.level.ot" gives "town"; a text without a dot comes back whole.
		for (unsigned i = 0; i < text.GetLength(); ++i)
			if (text.GetPtr()[i] == '.')
				return oCTString<char>(oCTStr<char>(text.GetPtr(), i));
		return oCTString<char>(text);
	}

	oCTString<char> oRefText(oCResourceRef const& ref)
	{
		oCTString<char> text;
		ref.Format(text);
		return text;
	}

	bool oContains(oCTBuffer<oCResourceRef const> const& refs, oCResourceRef const& ref)
	{
		for (oCResourceRef const& r : refs)
			if (r == ref)
				return true;
		return false;
	}

	bool oContains(oCTVector<oCStreamedGameLevel*> const& levels, oCStreamedGameLevel const* level)
	{
		for (oCStreamedGameLevel const* l : levels)
			if (l == level)
				return true;
		return false;
	}
} // namespace

// --- streamed level -------------------------------------------------------------------------

void oCStreamedGameLevel::BuildText(oCTString<char>& out) const
{
	// A level "town.level.ot" with one master reference and two dependency references prints as
	// 'town',M1/S0/D2.
	out += oCTFormat<char>("'{0}',M{1}/S{2}/D{3}", oBeforeFirstDot(m_oRef.GetFileName()), m_uMasterCount, m_uSiblingCount, m_uDependencyCount);
}

// --- load context ---------------------------------------------------------------------------

oCStreamerLoadContext::oCStreamerLoadContext(oCGameStreamer& streamer) : m_oStreamer(streamer)
{
	// Registered by address, so that _RemoveAndDelete and _ProcessPendingActions can strike a
	// level from the add queue of any active context. The context must therefore stay where it was
	// built until its destructor runs.
	m_oStreamer.m_vpContexts.AddCopy(this);
}

oCStreamerLoadContext::~oCStreamerLoadContext()
{
	// Every operation processes or discards its lists; a leftover is still
	// owned here and must not leak.
	if (!m_vpToAdd.IsEmpty() || !m_vpToDelete.IsEmpty())
		m_oStreamer._DiscardPendingActions(*this);
	// Comes after the discard, since that step can add levels and call handlers, and their
	// removals must still find this context's queue.
	m_oStreamer.m_vpContexts.FindAndRemove(this);
	m_vpLoading.Clear();
	m_vpReleasing.Clear();
}

// --- streamer -------------------------------------------------------------------------------

oCGameStreamer::~oCGameStreamer()
{
	// The streamer owns the listed levels but does not take them out of the scene here, so they
	// must have left it before.
	for (oCStreamedGameLevel* streamed : m_vpLevels)
	{
		oASSERT(!streamed->GetLevel().GetScene());
		oDelete(streamed);
	}
	m_vpLevels.Clear();
	_LevelsChanged();
}

oCStreamedGameLevel* oCGameStreamer::_FindStreamed(oCResourceRef const& ref) const
{
	// Searches from the newest entry back. Several entries can share a reference, as with
	// AddManualLevel, which reads a level again even when it is streamed; the one added last is
	// then found.
	for (unsigned i = m_vpLevels.GetLength(); i-- > 0;)
		if (m_vpLevels[i]->m_oRef == ref)
			return m_vpLevels[i];
	return nullptr;
}

oCStreamedGameLevel* oCGameStreamer::FindLevel(oCResourceRef const& ref) const
{
	return _FindStreamed(ref);
}

oCStreamedGameLevel* oCGameStreamer::FindLevel(oCGameLevel const& level) const
{
	// Compares addresses, so entries that share a reference are still told apart.
	for (unsigned i = m_vpLevels.GetLength(); i-- > 0;)
		if (&m_vpLevels[i]->m_oLevel == &level)
			return m_vpLevels[i];
	return nullptr;
}

oCStreamedGameLevel* oCGameStreamer::FindLevelFromShortName(oCTStr<char> const& shortName) const
{
	// An empty name would otherwise match a level that has no short name.
	if (shortName.IsEmpty())
		return nullptr;
	for (unsigned i = m_vpLevels.GetLength(); i-- > 0;)
		if (m_vpLevels[i]->GetShortName().Equals(shortName))
			return m_vpLevels[i];
	return nullptr;
}

bool oCGameStreamer::TryGetShortNameFromLevel(oCGameLevel const& level, oCTString<char>& out) const
{
	oCStreamedGameLevel const* streamed = FindLevel(level);
	if (!streamed || streamed->GetShortName().IsEmpty())
		return false;
	out = streamed->GetShortName();
	return true;
}

bool oCGameStreamer::TryGetNameFromLevel(oCGameLevel const& level, oCTString<char>& out) const
{
	oCStreamedGameLevel const* streamed = FindLevel(level);
	if (!streamed)
		return false;
	// This name is the resource path up to its first dot, not the short name of the identifier.
	out = oBeforeFirstDot(streamed->GetResourceRef().GetPath());
	return true;
}

bool oCGameStreamer::_FindAllLevelsInScene() const
{
	// An empty list counts as all in the scene, even when no scene is set; a single level without
	// a scene gives false. The result is stored together with a flag that says it is known.
	m_bAllInScene = true;
	for (oCStreamedGameLevel const* streamed : m_vpLevels)
		m_bAllInScene = m_bAllInScene && m_pScene && streamed->GetLevel().GetScene() == m_pScene;
	m_bAllInSceneKnown = true;
	return m_bAllInScene;
}

void oCGameStreamer::BuildText(oCTString<char>& out) const
{
	for (oCStreamedGameLevel const* streamed : m_vpLevels)
	{
		streamed->BuildText(out);
		out += "\n";
	}
}

oCStreamedGameLevel& oCGameStreamer::AddStreamedLevel(oCTStr<char> const& shortName, oCResourceRef const& ref)
{
	// The new level only joins the list: no count is raised, no link is loaded and nothing enters
	// the scene.
	oCStreamedGameLevel* streamed = oNew<oCStreamedGameLevel>(ref);
	streamed->m_oIdentifier.UiSetShortId(oCTString<char>(shortName));
	m_vpLevels.AddCopy(streamed);
	_LevelsChanged();
	return *streamed;
}

void oCGameStreamer::DestroyStreamedLevel(oCStreamedGameLevel& streamed)
{
	// A level that is not listed is left untouched. A listed one must be out of the scene already,
	// and references it holds on linked levels are not given back here.
	unsigned index = 0;
	if (!m_vpLevels.Find(&streamed, index))
		return;
	oASSERT(!streamed.GetLevel().GetScene());
	m_vpLevels.Remove(index);
	_LevelsChanged();
	oDelete(&streamed);
}

void oCGameStreamer::SetMasterLevels(oCTBuffer<oCResourceRef const> const& refs)
{
	// Only the list of references changes; streamed levels and their counts stay as they are. The
	// argument must not be a view of this same list, which is emptied before the argument is read.
	m_aMasterLevels.Clear();
	for (oCResourceRef const& ref : refs)
		m_aMasterLevels.AddCopy(ref);
}

void oCGameStreamer::_Unlink(oCStreamedGameLevel& level)
{
	// Takes the level off the list without deleting it, so the streamer's destructor no longer
	// frees it.
	m_vpLevels.FindAndRemove(&level);
	_LevelsChanged();
}

bool oCGameStreamer::_IsInProgress(oCStreamedGameLevel const& level, oCStreamerLoadContext const& context) const
{
	return oContains(context.m_vpLoading, &level) || oContains(context.m_vpReleasing, &level);
}

void oCGameStreamer::_AddMasterReference(oCStreamedGameLevel& level)
{
	// The level is marked as master on the step from 0 to 1 only; _RemoveInternalLevel clears the
	// mark on the step from 1 to 0.
	if (level.m_uMasterCount++ == 0)
		level.m_oLevel.SetMaster(true);
}

// --- loading --------------------------------------------------------------------------------

oCStreamedGameLevel* oCGameStreamer::_ReadLevel(oCResourceRef const& ref, oCRscRequest const& request)
{
	// The level returned is on no list and in no queue yet, so the caller owns it. On failure it
	// is deleted here and null is returned.
	oCStreamedGameLevel* level = oNew<oCStreamedGameLevel>(ref);
	bool read = false;
	{
		// The file is held only while the level is read.
		oCTResourcePtr<oCGameStream> stream = oCGameStream::Request(ref, request);
		read = stream && level->m_oLevel.LoadFromGameStream(stream, &level->m_oIdentifier, &level->m_oLinks);
	}
	if (read)
		return level;
	oCTString<char> const name = oRefText(ref);
	oReportError("Streamer", "the level %s could not be loaded", name.GetPtr());
	oDelete(level);
	return nullptr;
}

// Finds or reads the level and takes its links, but leaves the count of the level itself to the
// caller, who knows whether it is a master, sibling or dependency reference. A level streamed
// before has its links taken again, so each reference carries its own references further down. If
// A and B both depend on C, and C depends on D, loading A and B leaves both C and D with a
// dependency count of 2.
bool oCGameStreamer::_LoadLevel(oCResourceRef const& ref, oCStreamedGameLevel*& out, bool withSiblings, oCRscRequest const& request,
	oCStreamerLoadContext& context)
{
	out = nullptr;
	oCStreamedGameLevel* level = _FindStreamed(ref);
	// A cycle of links through a level streamed before is cut here, without
	// taking its references again.
	if (level && oContains(context.m_vpLoading, level))
	{
		out = level;
		return true;
	}
	bool const created = !level;
	if (created)
	{
		// Fresh levels join the streamed list only once loaded: a link back to
		// one of them would read it again without end.
		for (unsigned i = 0; i < context.m_vpLoading.GetLength(); ++i)
			if (context.m_vpLoading[i]->m_oRef == ref)
			{
				oCTString<char> cycle;
				for (unsigned k = i; k < context.m_vpLoading.GetLength(); ++k)
				{
					cycle += oRefText(context.m_vpLoading[k]->m_oRef);
					cycle += " -> ";
				}
				cycle += oRefText(ref);
				oReportError("Streamer", "the levels link in a cycle: %s", cycle.GetPtr());
				return false;
			}
		level = _ReadLevel(ref, request);
		if (!level)
			return false;
	}
	// While its links load, the level stands on this stack, which both cycle checks above search.
	// It has to come off on success and on failure alike.
	context.m_vpLoading.AddCopy(level);
	bool const linked = _LoadLinks(*level, withSiblings, context);
	context.m_vpLoading.RemoveLast();
	if (!linked)
	{
		// Only a level read by this call is deleted; one streamed before still belongs to the
		// list. _LoadLinks has already given back the links it took.
		if (created)
			oDelete(level);
		return false;
	}
	if (created)
	{
		// Queued after its links, so linked levels enter the scene first: if A depends on B and
		// both are fresh, the queue holds B, then A.
		context.m_vpToAdd.AddCopy(level);
		m_vpLevels.AddCopy(level);
		_LevelsChanged();
	}
	out = level;
	return true;
}

bool oCGameStreamer::_LoadLinks(oCStreamedGameLevel& level, bool withSiblings, oCStreamerLoadContext& context)
{
	// Takes all links or none: these two lists record which references were raised, so a failure
	// gives back exactly those.
	oCTVector<oCStreamedGameLevel*> siblings;
	oCTVector<oCStreamedGameLevel*> dependencies;
	if (withSiblings && !_LoadSiblings(level, context, siblings))
	{
		_GiveBackSiblings(siblings.GetBuffer(), context);
		return false;
	}
	if (!_LoadDependencies(level, context, dependencies))
	{
		_GiveBackDependencies(dependencies.GetBuffer(), context);
		_GiveBackSiblings(siblings.GetBuffer(), context);
		return false;
	}
	return true;
}

// Two levels may therefore name each other as siblings. Loading A reads B without following B's
// link back to A, which would end in the cycle error while A is fresh and not yet listed.
bool oCGameStreamer::_LoadSiblings(oCStreamedGameLevel& level, oCStreamerLoadContext& context, oCTVector<oCStreamedGameLevel*>& taken)
{
	// Siblings are loaded without their own siblings.
	return _LoadList(level.m_oLinks.m_aSiblings, &oCStreamedGameLevel::m_uSiblingCount, false, context, taken);
}

bool oCGameStreamer::_LoadDependencies(oCStreamedGameLevel& level, oCStreamerLoadContext& context, oCTVector<oCStreamedGameLevel*>& taken)
{
	return _LoadList(level.m_oLinks.m_aDependencies, &oCStreamedGameLevel::m_uDependencyCount, true, context, taken);
}

bool oCGameStreamer::_LoadList(oCTVector<oCResourceUniqueId> const& links, unsigned oCStreamedGameLevel::*count, bool withSiblings,
	oCStreamerLoadContext& context, oCTVector<oCStreamedGameLevel*>& taken)
{
	// A failure fails the list only once every link was tried.
	unsigned failed = 0;
	// Trying the remaining links after a failure gets each broken one reported in a single
	// attempt. With three links of which the second fails, taken holds the first and the third,
	// and the caller gives those two back.
	for (oCResourceUniqueId const& link : links)
	{
		oCStreamedGameLevel* loaded = nullptr;
		if (!_LoadLevel(link.m_oRef, loaded, withSiblings, m_oRequest, context))
		{
			++failed;
			continue;
		}
		// Raised only after a successful load, so a failed link leaves nothing to undo. The member
		// pointer selects the sibling or the dependency count.
		++(loaded->*count);
		taken.AddCopy(loaded);
	}
	return failed == 0;
}

// --- giving back ----------------------------------------------------------------------------

// A level whose own links are being taken or given back further up is a cut
// cycle: its count moves, its links do not (as when it was loaded).

void oCGameStreamer::_GiveBackSiblings(oCTBuffer<oCStreamedGameLevel* const> const& siblings, oCStreamerLoadContext& context)
{
	// Siblings were loaded without their own siblings.
	_GiveBack(siblings, &oCStreamedGameLevel::m_uSiblingCount, false, context);
}

void oCGameStreamer::_GiveBackDependencies(oCTBuffer<oCStreamedGameLevel* const> const& dependencies, oCStreamerLoadContext& context)
{
	_GiveBack(dependencies, &oCStreamedGameLevel::m_uDependencyCount, true, context);
}

// The mirror of _LoadList: each reference given back also gives back the links taken with it, even
// when the level stays held. If A and B both depend on C, and C on D, removing A lowers C and D
// from 2 to 1; removing B brings both to 0 and takes them out.
void oCGameStreamer::_GiveBack(oCTBuffer<oCStreamedGameLevel* const> const& levels, unsigned oCStreamedGameLevel::*count,
	bool withSiblings, oCStreamerLoadContext& context)
{
	for (oCStreamedGameLevel* level : levels)
	{
		oASSERT(level->*count > 0);
		// Keeps the unsigned count from wrapping around to a huge value where the assert does not
		// stop the program.
		if (level->*count > 0)
			--(level->*count);
		// This only takes the level out and queues its deletion, which is why its links can still
		// be read just below.
		if (!level->IsHeld())
			_RemoveAndDelete(*level, context);
		if (!_IsInProgress(*level, context))
			_GiveBackLinks(*level, withSiblings, context);
	}
}

void oCGameStreamer::_GiveBackLinks(oCStreamedGameLevel& level, bool withSiblings, oCStreamerLoadContext& context)
{
	// The links that name a streamed level now: a level taken out already
	// gave its references back.
	context.m_vpReleasing.AddCopy(&level);
	// Each link is looked up right before it is given back, because giving back one link can take
	// out the level that a later link names.
	oCTVector<oCStreamedGameLevel*> found;
	if (withSiblings)
	{
		for (oCResourceUniqueId const& link : level.m_oLinks.m_aSiblings)
			if (oCStreamedGameLevel* sibling = _FindStreamed(link.m_oRef))
			{
				found.Clear();
				found.AddCopy(sibling);
				_GiveBackSiblings(found.GetBuffer(), context);
			}
	}
	for (oCResourceUniqueId const& link : level.m_oLinks.m_aDependencies)
		if (oCStreamedGameLevel* dependency = _FindStreamed(link.m_oRef))
		{
			found.Clear();
			found.AddCopy(dependency);
			_GiveBackDependencies(found.GetBuffer(), context);
		}
	context.m_vpReleasing.RemoveLast();
}

void oCGameStreamer::_RemoveAndDelete(oCStreamedGameLevel& level, oCStreamerLoadContext& context)
{
	// A level no longer listed was taken out before; returning here keeps it from being queued for
	// deletion twice.
	unsigned index = 0;
	if (!m_vpLevels.Find(&level, index))
		return;
	// While this is above 0, operations started by a handler do not flush or post-register the
	// scene, which would otherwise happen with this level half removed.
	++m_uRemovalDepth;
	// A fresh level that never reached the scene was never announced.
	bool announced = true;
	for (oCStreamerLoadContext* active : m_vpContexts)
		if (active->m_vpToAdd.FindAndRemove(&level))
			announced = false;
	// Called while the level is still listed and not yet taken out of its scene, so that handlers
	// can look it up.
	if (announced)
		m_oLevelRemoving.Call(level);
	m_vpLevels.Remove(index);
	_LevelsChanged();
	// The deletion waits for the context, but the level leaves its scene at once.
	context.m_vpToDelete.AddCopy(&level);
	if (oCGameScene* scene = level.m_oLevel.GetScene())
		scene->RemoveLevel(level.m_oLevel);
	--m_uRemovalDepth;
}

void oCGameStreamer::_RemoveInternalLevel(oCStreamedGameLevel& level)
{
	// Drops one master reference and gives back one set of links, the amount that one add took.
	// Other references may keep the level streamed.
	if (level.m_uMasterCount > 0 && --level.m_uMasterCount == 0)
		level.m_oLevel.SetMaster(false);
	oCStreamerLoadContext context(*this);
	if (!level.IsHeld())
		_RemoveAndDelete(level, context);
	_GiveBackLinks(level, true, context);
	// May delete the level, so neither this method nor its caller can use the reference
	// afterwards.
	_ProcessPendingActions(context);
}

// --- scene actions --------------------------------------------------------------------------

void oCGameStreamer::_FlushAndPostRegister()
{
	// Pending resources are flushed on both sides of the post-registration, since that step can
	// itself ask for more. Without a scene only the flushes run.
	g_oLibraryManager.FlushPendingResources(true);
	if (m_pScene)
		m_pScene->_PostRegisterAllGo();
	g_oLibraryManager.FlushPendingResources(true);
}

void oCGameStreamer::_ProcessPendingActions(oCStreamerLoadContext& context)
{
	// With both queues empty the scene is not post-registered either; AddMasterLevel relies on
	// this when only counts have moved.
	if (context.m_vpToAdd.IsEmpty() && context.m_vpToDelete.IsEmpty())
		return;
	++m_uProcessingDepth;
	// Registration may start nested operations that change the list.
	while (!context.m_vpToAdd.IsEmpty())
	{
		oCStreamedGameLevel* level = context.m_vpToAdd[0];
		// Taken off the queue before the scene sees the level, so that a nested operation cannot
		// add it a second time.
		context.m_vpToAdd.Remove(0);
		for (oCStreamerLoadContext* other : m_vpContexts)
			if (other != &context)
				other->m_vpToAdd.FindAndRemove(level);
		if (m_pScene)
		{
			// The game is set first, so that the level already has it when it enters the scene.
			if (oIGame* game = m_pScene->GetGame())
				level->m_oLevel._SetGame(*game);
			m_pScene->AddLevel(level->m_oLevel, false);
		}
		m_oLevelAdded.Call(*level);
	}
	// Deletions run after the additions, newest entry first. An entry leaves the queue before its
	// level is freed, so the queue holds no dead pointer.
	while (!context.m_vpToDelete.IsEmpty())
	{
		oCStreamedGameLevel* level = context.m_vpToDelete[context.m_vpToDelete.GetLength() - 1];
		context.m_vpToDelete.RemoveLast();
		oDelete(level);
	}
	--m_uProcessingDepth;
	// Only the outermost operation flushes, which gives one post-registration for a whole group of
	// nested changes.
	if (m_uProcessingDepth == 0 && m_uRemovalDepth == 0)
		_FlushAndPostRegister();
}

void oCGameStreamer::_DiscardPendingActions(oCStreamerLoadContext& context)
{
	// Levels of a failed attempt were given back (and so taken out); one
	// still held by a level of the scene is handed over like any other.
	oCTVector<oCStreamedGameLevel*> const toDelete = context.m_vpToDelete;
	// Emptied before the additions are processed, so the copy alone decides what is deleted below
	// and nothing is freed twice. With nothing to add, the levels go without a flush.
	context.m_vpToDelete.Clear();
	if (!context.m_vpToAdd.IsEmpty())
		_ProcessPendingActions(context);
	for (oCStreamedGameLevel* level : toDelete)
		oDelete(level);
}

// --- master levels --------------------------------------------------------------------------

bool oCGameStreamer::AddMasterLevel(oCResourceRef const& ref, oCStreamedGameLevel*& out, bool postRegister)
{
	out = nullptr;
	// Paired with the end notice below on success and failure. The inner block closes the context,
	// and with it the last discards, before that notice.
	oPlatform::NotifyProcessBegin(c_fUnknownProgressTotal);
	bool loaded = false;
	{
		oCStreamerLoadContext context(*this);
		oCStreamedGameLevel* level = nullptr;
		loaded = _LoadLevel(ref, level, true, m_oRequest, context);
		if (loaded)
		{
			m_aMasterLevels.AddCopy(ref);
			_AddMasterReference(*level);
			// Worked out before the processing, which empties the queue. If the level and its
			// links were streamed already, the queue is empty, the processing returns at once, and
			// the post-registration asked for has to be done here.
			bool const postRegistered = m_uProcessingDepth == 0 && m_uRemovalDepth == 0 && !context.m_vpToAdd.IsEmpty();
			_ProcessPendingActions(context);
			// The processing above post-registered the scene already.
			if (postRegister && !postRegistered && m_pScene)
				m_pScene->_PostRegisterAllGo();
			out = level;
		}
		else
			_DiscardPendingActions(context);
	}
	oPlatform::NotifyProcessEnd();
	return loaded;
}

// Takes ownership of a level read by the caller: it ends on the streamed list or is deleted here,
// so the caller must not touch it after a false result.
bool oCGameStreamer::_AddReadLevel(oCStreamedGameLevel& level, bool appendToMasters, oCStreamedGameLevel*& out)
{
	out = nullptr;
	oCStreamerLoadContext context(*this);
	// _LoadLevel was not used for this level, so it is put on the loading stack by hand; without
	// that, a link back to it would not be seen as a cycle.
	context.m_vpLoading.AddCopy(&level);
	bool const linked = _LoadLinks(level, true, context);
	context.m_vpLoading.RemoveLast();
	if (!linked)
	{
		_DiscardPendingActions(context);
		oDelete(&level);
		return false;
	}
	m_vpLevels.AddCopy(&level);
	_LevelsChanged();
	context.m_vpToAdd.AddCopy(&level);
	// A manual level gets a master count but no entry in this list, which is why it is given back
	// through RemoveManualLevel.
	if (appendToMasters)
		m_aMasterLevels.AddCopy(level.m_oRef);
	_AddMasterReference(level);
	_ProcessPendingActions(context);
	out = &level;
	return true;
}

bool oCGameStreamer::AddInternalMasterLevel(oCResourceRef const& ref, oIReadBinaryStream& stream, oCStreamedGameLevel*& out)
{
	out = nullptr;
	oPlatform::NotifyProcessBegin(c_fUnknownProgressTotal);
	oCStreamedGameLevel* level = oNew<oCStreamedGameLevel>(ref);
	bool added = false;
	// Reads from the caller's stream instead of the library. On success the level passes to
	// _AddReadLevel, and only a failed read is cleaned up here.
	if (level->m_oLevel.LoadFromBinaryStream(stream, &level->m_oIdentifier, &level->m_oLinks))
		added = _AddReadLevel(*level, true, out);
	else
	{
		oCTString<char> const name = oRefText(ref);
		oReportError("Streamer", "the level %s could not be read from its stream", name.GetPtr());
		oDelete(level);
	}
	oPlatform::NotifyProcessEnd();
	return added;
}

oCStreamedGameLevel& oCGameStreamer::AddEditionMasterLevel()
{
	// This level has an empty reference and no file, so there are no links to load and no context
	// is needed. It goes straight into the scene.
	oCStreamedGameLevel* level = oNew<oCStreamedGameLevel>(oCResourceRef());
	m_vpLevels.AddCopy(level);
	_LevelsChanged();
	m_aMasterLevels.AddCopy(oCResourceRef());
	_AddMasterReference(*level);
	if (m_pScene)
	{
		if (oIGame* game = m_pScene->GetGame())
			level->m_oLevel._SetGame(*game);
		m_pScene->AddLevel(level->m_oLevel, true);
	}
	m_oLevelAdded.Call(*level);
	return *level;
}

void oCGameStreamer::RemoveMasterLevel(oCResourceRef const& ref, bool)
{
	oCStreamedGameLevel* level = FindLevel(ref);
	if (!level)
		return;
	unsigned index = 0;
	// A master reference it does not hold must not take another holder's.
	if (!m_aMasterLevels.Find(ref, index))
		return;
	// One entry goes per call: a reference added twice as master has two entries and a count of 2,
	// and needs two removals.
	m_aMasterLevels.Remove(index);
	_RemoveInternalLevel(*level);
}

void oCGameStreamer::RemoveMasterLevel(oCStreamedGameLevel& level, bool)
{
	unsigned index = 0;
	// The level is chosen by address and the entry by reference, so among levels that share a
	// reference the given one is removed.
	if (!m_vpLevels.Find(&level, index) || !m_aMasterLevels.Find(level.m_oRef, index))
		return;
	m_aMasterLevels.Remove(index);
	_RemoveInternalLevel(level);
}

void oCGameStreamer::RemoveLastMasterLevel(bool)
{
	if (m_aMasterLevels.IsEmpty())
	{
		oReportError("Streamer", "there is no master level to remove");
		return;
	}
	// Copied, because the removal takes the entry out of the list while the reference is still in
	// use.
	oCResourceRef const last = m_aMasterLevels[m_aMasterLevels.GetLength() - 1];
	RemoveMasterLevel(last);
}

void oCGameStreamer::RemoveAllMasterLevels()
{
	while (!m_aMasterLevels.IsEmpty())
	{
		// Copied for the same reason. Either branch below removes an entry, which brings the loop
		// to its end.
		oCResourceRef const first = m_aMasterLevels[0];
		// An entry set by hand may name no streamed level.
		if (!FindLevel(first))
		{
			m_aMasterLevels.Remove(0);
			continue;
		}
		RemoveMasterLevel(first);
	}
}

bool oCGameStreamer::ReplaceMasterLevels(oCTBuffer<oCResourceRef const> const& refs)
{
	// Raised for the whole exchange, so the nested adds and removals leave the flush and
	// post-registration to the single call at the end.
	++m_uProcessingDepth;
	oCTVector<oCResourceRef> const former = m_aMasterLevels;
	// New levels are added before old ones go, so whatever both sets share stays loaded. Going
	// from A, B to C, B adds C, removes A and leaves B, C, which is then put in the order asked.
	for (oCResourceRef const& ref : refs)
	{
		if (oContains(former.GetBuffer(), ref))
			continue;
		oCStreamedGameLevel* level = nullptr;
		if (!AddMasterLevel(ref, level, false))
		{
			// The masters added so far stay: they are post-registered too.
			_FlushAndPostRegister();
			--m_uProcessingDepth;
			return false;
		}
	}
	for (oCResourceRef const& ref : former)
		if (!oContains(refs, ref))
			RemoveMasterLevel(ref);
	_FlushAndPostRegister();
	--m_uProcessingDepth;
	// The same entries in the order asked (the last is the level played).
	if (m_aMasterLevels.GetLength() == refs.GetLength())
	{
		// Entries are struck from a copy one by one, so repeated references must match in number
		// too. If the lists differ, the present order stays.
		oCTVector<oCResourceRef> left = m_aMasterLevels;
		bool same = true;
		for (oCResourceRef const& ref : refs)
			same = same && left.FindAndRemove(ref);
		if (same)
			SetMasterLevels(refs);
	}
	return true;
}

// --- manual levels --------------------------------------------------------------------------

bool oCGameStreamer::AddManualLevel(oCResourceRef const& ref, oCStreamedGameLevel*& out, bool)
{
	out = nullptr;
	// Reads a new copy even if the reference is streamed already. This level uses the default
	// request, while its links still load with m_oRequest.
	oCStreamedGameLevel* level = _ReadLevel(ref, oCRscRequest(oCRscRequest::Default));
	return level && _AddReadLevel(*level, false, out);
}

bool oCGameStreamer::AddManualLevelIfNotExist(oCResourceRef const& ref, oCStreamedGameLevel*& out, bool unused)
{
	out = nullptr;
	oCStreamedGameLevel* level = FindLevel(ref);
	if (!level)
		return AddManualLevel(ref, out, unused);
	// The level exists, so only references are taken: one set of links and one master count, just
	// what _RemoveInternalLevel gives back later.
	oCStreamerLoadContext context(*this);
	context.m_vpLoading.AddCopy(level);
	oCTVector<oCStreamedGameLevel*> dependencies;
	oCTVector<oCStreamedGameLevel*> siblings;
	// If the dependencies fail, the siblings are not tried and their list stays empty, so giving
	// both lists back is right in either case.
	bool const linked = _LoadDependencies(*level, context, dependencies) && _LoadSiblings(*level, context, siblings);
	context.m_vpLoading.RemoveLast();
	if (!linked)
	{
		_GiveBackSiblings(siblings.GetBuffer(), context);
		_GiveBackDependencies(dependencies.GetBuffer(), context);
		_DiscardPendingActions(context);
		return false;
	}
	_AddMasterReference(*level);
	_ProcessPendingActions(context);
	out = level;
	return true;
}

void oCGameStreamer::RemoveManualLevel(oCStreamedGameLevel& level, bool)
{
	// Without a master reference to drop, the removal would still give back links that belong to
	// other holders.
	if (!oContains(m_vpLevels, &level) || level.m_uMasterCount == 0)
	{
		oReportError("Streamer", "the manual level to remove is not held");
		return;
	}
	_RemoveInternalLevel(level);
}

// --- editor ---------------------------------------------------------------------------------

void oCGameStreamer::AddToGameSceneWithDependencies(oCStreamedGameLevel& level, oCGameScene& scene, bool asMaster)
{
	oCTVector<oCStreamedGameLevel*> path;
	_AddToSceneWithDependencies(level, scene, asMaster, path);
}

void oCGameStreamer::_AddToSceneWithDependencies(
	oCStreamedGameLevel& level, oCGameScene& scene, bool asMaster, oCTVector<oCStreamedGameLevel*>& path)
{
	// The path holds only the levels on the way down to this one. It stops a cycle, yet a level
	// reached along two separate ways is visited and counted twice.
	path.AddCopy(&level);
	// Only dependencies that are already streamed are followed; nothing is read from a file, and
	// siblings are not considered.
	for (oCResourceUniqueId const& link : level.m_oLinks.m_aDependencies)
		if (oCStreamedGameLevel* dependency = _FindStreamed(link.m_oRef); dependency && !oContains(path, dependency))
		{
			++dependency->m_uDependencyCount;
			_AddToSceneWithDependencies(*dependency, scene, false, path);
		}
	path.RemoveLast();
	// Dependencies have been added by now, so they precede the level. The test keeps a level
	// reached twice from being added again.
	if (!level.m_oLevel.GetScene())
		scene.AddLevel(level.m_oLevel, false);
	// The recursion passes false, so the scene is post-registered once, after the whole tree is
	// in.
	if (asMaster)
	{
		_AddMasterReference(level);
		scene._PostRegisterAllGo();
	}
}

void oCGameStreamer::RemoveFromGameSceneWithDependencies(oCStreamedGameLevel& level, oCGameScene& scene)
{
	oCTVector<oCStreamedGameLevel*> path;
	_RemoveFromSceneWithDependencies(level, scene, path);
}

void oCGameStreamer::_RemoveFromSceneWithDependencies(oCStreamedGameLevel& level, oCGameScene& scene, oCTVector<oCStreamedGameLevel*>& path)
{
	// The level leaves the scene when this call drops its last dependency reference and no master
	// holds it. It stays on the streamed list and is not deleted.
	if (level.m_uDependencyCount > 0 && --level.m_uDependencyCount == 0 && level.m_uMasterCount == 0)
		scene.RemoveLevel(level.m_oLevel);
	path.AddCopy(&level);
	// Follows the same links with the same path rule as the adding walk, so a level counted twice
	// there is visited twice here.
	for (oCResourceUniqueId const& link : level.m_oLinks.m_aDependencies)
		if (oCStreamedGameLevel* dependency = _FindStreamed(link.m_oRef); dependency && !oContains(path, dependency))
			_RemoveFromSceneWithDependencies(*dependency, scene, path);
	path.RemoveLast();
}

// --- text -----------------------------------------------------------------------------------

void oCGameStreamerAppendLvl(oCTString<char>& out, void const* ref)
{
	// The pointer must name an oCResourceRef. "harbour.level.ot" has 16 characters and the
	// extension 9, so the first 7, "harbour", are appended; a name with another ending is appended
	// whole.
	static constexpr oCTStrLiteral<char> c_sExtension(".level.ot");
	oCTStr<char> const name = static_cast<oCResourceRef const*>(ref)->GetFileName();
	if (name.EndsWith(c_sExtension))
		out += oCTString<char>(oCTStr<char>(name.GetPtr(), name.GetLength() - c_sExtension.GetLength()));
	else
		out += name;
}
