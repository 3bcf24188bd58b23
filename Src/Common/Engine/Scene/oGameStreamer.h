#pragma once
// oCGameStreamer: the scene's loader of level files. It reads "*.level.ot"
// files (or their cooked binary form) into streamed levels, follows each
// level's links to its siblings and dependencies, counts its holders so that
// a level shared by several others is loaded once and unloaded with the last
// holder, and hands new levels to the scene and takes them back out.
//
//     oCStreamedGameLevel* root = nullptr;
//     if (!streamer.AddMasterLevel(rootRef, root, true))
//         return false;                          // nothing of it in the scene
//     oCResourceRef const world[2] = {rootRef, chapter2Ref};
//     streamer.ReplaceMasterLevels(oCTBuffer<oCResourceRef const>(world, 2));
//     ...
//     streamer.RemoveAllMasterLevels();          // before the scene goes away
//
// Three counts keep a streamed level loaded: the master count (holders that
// asked for it as a master or a manual level), the sibling count (levels
// that list it as a sibling and were loaded with their siblings) and the
// dependency count (levels that list it as a dependency). A level taken by a
// holder takes one more reference on its dependencies and, when loaded with
// them, on its siblings; giving it back gives those back. Siblings are loaded
// without their own siblings.
//
// Each public operation runs in a load context: fresh levels are handed to
// the scene (registered, started when the scene runs) after the whole
// operation loaded, levels taken out are destroyed at that moment, and once
// the outermost operation is done the pending resources are flushed and
// every object of the scene is post-registered. A failed request leaves
// nothing of its attempt in the scene and gives back every reference it
// took; a link cycle among levels loaded fresh in one operation fails the
// request with an error naming the cycle.
//
// Levels are compared by the reference they were requested with; searches
// visit the streamed levels from the most recently added to the oldest.
// Main thread only.

#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oLevelId.h"
#include "Kernel/Runtime/oSignal.h"
#include "Resource/oResource.h"
#include "Resource/oResourceRef.h"

class oCGameScene;
class oCGameStreamer;
class oIReadBinaryStream;

class oCStreamedGameLevel
{
public:
	explicit oCStreamedGameLevel(oCResourceRef const& ref) : m_oRef(ref) {}
	oCStreamedGameLevel(oCStreamedGameLevel const&) = delete;
	oCStreamedGameLevel& operator=(oCStreamedGameLevel const&) = delete;

	// The identifier's short id: the context name pointers use for the level.
	oCTString<char> const& GetShortName() const { return m_oIdentifier.UiGetShortId(); }
	oCResourceRef const& GetResourceRef() const { return m_oRef; }
	oCGameLevel& GrabLevel() { return m_oLevel; }
	oCGameLevel const& GetLevel() const { return m_oLevel; }
	oCGameLevelIdentifier& GrabIdentifier() { return m_oIdentifier; }
	oCGameLevelIdentifier const& GetIdentifier() const { return m_oIdentifier; }
	oCGameLevelLinks& GrabLinks() { return m_oLinks; }
	oCGameLevelLinks const& GetLinks() const { return m_oLinks; }

	unsigned GetMasterCount() const { return m_uMasterCount; }
	unsigned GetSiblingCount() const { return m_uSiblingCount; }
	unsigned GetDependencyCount() const { return m_uDependencyCount; }
	bool IsHeld() const { return m_uMasterCount || m_uSiblingCount || m_uDependencyCount; }

	// "'<file name without extensions>',M<master>/S<sibling>/D<dependency>".
	void BuildText(oCTString<char>& out) const;

private:
	friend class oCGameStreamer;

	oCGameLevel m_oLevel;
	oCGameLevelIdentifier m_oIdentifier;
	oCGameLevelLinks m_oLinks;
	oCResourceRef m_oRef;
	unsigned m_uMasterCount = 0;
	unsigned m_uSiblingCount = 0;
	unsigned m_uDependencyCount = 0;
};

// The name callers of the first streamer knew the class by.
using oCGameStreamedLevel = oCStreamedGameLevel;

// One public loading or unloading operation, on that operation's stack.
class oCStreamerLoadContext
{
public:
	explicit oCStreamerLoadContext(oCGameStreamer& streamer);
	// Out of the streamer's active contexts; lists emptied.
	~oCStreamerLoadContext();
	oCStreamerLoadContext(oCStreamerLoadContext const&) = delete;
	oCStreamerLoadContext& operator=(oCStreamerLoadContext const&) = delete;

	oCGameStreamer& m_oStreamer;
	oCTVector<oCStreamedGameLevel*> m_vpLoading;   // levels whose loading is in progress
	oCTVector<oCStreamedGameLevel*> m_vpReleasing; // levels whose references are being given back
	oCTVector<oCStreamedGameLevel*> m_vpToAdd;     // loaded, not yet in the scene
	oCTVector<oCStreamedGameLevel*> m_vpToDelete;  // taken out, waiting to be destroyed
};

class oCGameStreamer
{
public:
	oCGameStreamer() = default;
	oCGameStreamer(oCGameStreamer const&) = delete;
	oCGameStreamer& operator=(oCGameStreamer const&) = delete;
	// Destroys the streamed levels still there; their levels must be out of
	// the scene (owners remove every master level first).
	~oCGameStreamer();

	void SetScene(oCGameScene* scene)
	{
		m_pScene = scene;
		m_bAllInSceneKnown = false;
	}
	oCGameScene* GetScene() const { return m_pScene; }
	oCRscRequest const& GetRequest() const { return m_oRequest; }
	void SetRequest(oCRscRequest const& request) { m_oRequest = request; }

	// --- master levels ------------------------------------------------------------
	// Loads the level with its siblings and dependencies, appends ref to the
	// master list, counts one master reference and hands the fresh levels to
	// the scene; postRegister post-registers every object of the scene. One
	// progress report. False (out null) when any level of it fails to load.
	bool AddMasterLevel(oCResourceRef const& ref, oCStreamedGameLevel*& out, bool postRegister);
	// The first equal entry leaves the master list and one master reference
	// is given back; a reference that names no streamed level, or a level not
	// in the master list, changes nothing.
	void RemoveMasterLevel(oCResourceRef const& ref, bool unused = false);
	void RemoveMasterLevel(oCStreamedGameLevel& level, bool unused = false);
	void RemoveEditionMasterLevel(oCStreamedGameLevel& level) { RemoveMasterLevel(level); }
	// The last entry of the master list; refused (nothing) when it is empty.
	void RemoveLastMasterLevel(bool unused = false);
	void RemoveAllMasterLevels();
	// Makes the master list hold exactly refs: new masters are loaded before
	// the old ones are released, so levels both share stay loaded throughout.
	// False when a new master does not load: the masters added before it stay
	// (post-registered), none is released.
	bool ReplaceMasterLevels(oCTBuffer<oCResourceRef const> const& refs);
	bool ReplaceMasterLevel(oCResourceRef const& ref) { return ReplaceMasterLevels(oCTBuffer<oCResourceRef const>(&ref, 1)); }
	// As AddMasterLevel, the master level itself read from an open binary
	// stream (its siblings and dependencies from their files).
	bool AddInternalMasterLevel(oCResourceRef const& ref, oIReadBinaryStream& stream, oCStreamedGameLevel*& out);
	// An empty level without file, master count 1, in the scene at once.
	oCStreamedGameLevel& AddEditionMasterLevel();
	// In request order.
	oCTVector<oCResourceRef> const& GetMasterLevels() const { return m_aMasterLevels; }
	// Sets the list without loading anything (a world built by hand).
	void SetMasterLevels(oCTBuffer<oCResourceRef const> const& refs);

	// --- manual levels ------------------------------------------------------------
	// A new streamed level for ref (read with the default request) with its
	// siblings and dependencies, one master reference, the master list
	// untouched. False with out null on failure.
	bool AddManualLevel(oCResourceRef const& ref, oCStreamedGameLevel*& out, bool unused = false);
	// The streamed level of ref takes one more master reference (and its
	// links one more each); else AddManualLevel.
	bool AddManualLevelIfNotExist(oCResourceRef const& ref, oCStreamedGameLevel*& out, bool unused = false);
	// Gives back one master reference; refused for a level that is not
	// streamed or holds none.
	void RemoveManualLevel(oCStreamedGameLevel& level, bool unused = false);

	// --- look-ups ---------------------------------------------------------------------
	oCStreamedGameLevel* FindLevel(oCResourceRef const& ref) const;
	oCStreamedGameLevel* FindLevel(oCGameLevel const& level) const;
	// The streamed level whose short name is that text (an empty one never
	// matches), or null.
	oCStreamedGameLevel* FindLevelFromShortName(oCTStr<char> const& shortName) const;
	// False when the level is not streamed or its short name is empty.
	bool TryGetShortNameFromLevel(oCGameLevel const& level, oCTString<char>& out) const;
	// The path of the level's file without everything from its first ".".
	bool TryGetNameFromLevel(oCGameLevel const& level, oCTString<char>& out) const;
	// In order of addition (searches walk it backwards).
	oCTVector<oCStreamedGameLevel*> const& GetStreamedLevels() const { return m_vpLevels; }
	// One line per streamed level, oldest first: BuildText.
	void BuildText(oCTString<char>& out) const;
	// Whether the level of every streamed level is in the streamer's scene.
	// Kept until a streamed level comes or goes or a level joins or leaves
	// the scene, so that asking it every capture costs nothing.
	bool AreAllLevelsInScene() const { return m_bAllInSceneKnown ? m_bAllInScene : _FindAllLevelsInScene(); }
	// The scene tells it as a level joins or leaves.
	void _LevelsChanged() { m_bAllInSceneKnown = false; }

	// --- hand-built levels (tests and the editor) ---------------------------------------
	// A streamed level (owned) with an empty level and that short name, held
	// by nobody; nothing loads or counts it.
	oCStreamedGameLevel& AddStreamedLevel(oCTStr<char> const& shortName, oCResourceRef const& ref);
	// Destroys it; its level must be out of the scene.
	void DestroyStreamedLevel(oCStreamedGameLevel& streamed);
	// Each streamed dependency takes one dependency reference and this
	// operation; then the level joins the scene if it is in none; asMaster
	// counts a master reference and post-registers the scene.
	void AddToGameSceneWithDependencies(oCStreamedGameLevel& level, oCGameScene& scene, bool asMaster);
	// The reverse: a dependency count reaching 0 without master takes the
	// level out of the scene, then each streamed dependency follows.
	void RemoveFromGameSceneWithDependencies(oCStreamedGameLevel& level, oCGameScene& scene);

	// Called with each level right after the scene took it, and with each
	// level about to be taken out.
	oCTCallSignal1<oCStreamedGameLevel&> m_oLevelAdded;
	oCTCallSignal1<oCStreamedGameLevel&> m_oLevelRemoving;

	unsigned GetProcessingDepth() const { return m_uProcessingDepth; }
	unsigned GetRemovalDepth() const { return m_uRemovalDepth; }

private:
	friend class oCStreamerLoadContext;

	bool _LoadLevel(oCResourceRef const& ref, oCStreamedGameLevel*& out, bool withSiblings, oCRscRequest const& request,
		oCStreamerLoadContext& context);
	// Steps 3 to 5 of a load for a level already read or found: its links
	// take their references. False: the references taken are given back.
	bool _LoadLinks(oCStreamedGameLevel& level, bool withSiblings, oCStreamerLoadContext& context);
	bool _LoadSiblings(oCStreamedGameLevel& level, oCStreamerLoadContext& context, oCTVector<oCStreamedGameLevel*>& taken);
	bool _LoadDependencies(oCStreamedGameLevel& level, oCStreamerLoadContext& context, oCTVector<oCStreamedGameLevel*>& taken);
	// Each link loaded, counted in that count of the level it names.
	bool _LoadList(oCTVector<oCResourceUniqueId> const& links, unsigned oCStreamedGameLevel::*count, bool withSiblings,
		oCStreamerLoadContext& context, oCTVector<oCStreamedGameLevel*>& taken);
	// A level already read joins as a master (internal) or manual level.
	bool _AddReadLevel(oCStreamedGameLevel& level, bool appendToMasters, oCStreamedGameLevel*& out);
	// Reads ref's file into a new level; null on failure.
	oCStreamedGameLevel* _ReadLevel(oCResourceRef const& ref, oCRscRequest const& request);
	// A sibling (withSiblings false) or dependency reference each, given back.
	void _GiveBackSiblings(oCTBuffer<oCStreamedGameLevel* const> const& siblings, oCStreamerLoadContext& context);
	void _GiveBackDependencies(oCTBuffer<oCStreamedGameLevel* const> const& dependencies, oCStreamerLoadContext& context);
	// One reference of that count each; their links given back in turn.
	void _GiveBack(oCTBuffer<oCStreamedGameLevel* const> const& levels, unsigned oCStreamedGameLevel::*count, bool withSiblings,
		oCStreamerLoadContext& context);
	// What holding level took on its links.
	void _GiveBackLinks(oCStreamedGameLevel& level, bool withSiblings, oCStreamerLoadContext& context);
	void _RemoveInternalLevel(oCStreamedGameLevel& level);
	// The editor operations, a level met again on the way (a cycle) skipped.
	void _AddToSceneWithDependencies(oCStreamedGameLevel& level, oCGameScene& scene, bool asMaster, oCTVector<oCStreamedGameLevel*>& path);
	void _RemoveFromSceneWithDependencies(oCStreamedGameLevel& level, oCGameScene& scene, oCTVector<oCStreamedGameLevel*>& path);
	void _RemoveAndDelete(oCStreamedGameLevel& level, oCStreamerLoadContext& context);
	void _ProcessPendingActions(oCStreamerLoadContext& context);
	// A failed attempt: levels taken out are destroyed, none reaches the scene.
	void _DiscardPendingActions(oCStreamerLoadContext& context);
	void _FlushAndPostRegister();
	void _AddMasterReference(oCStreamedGameLevel& level);
	bool _IsInProgress(oCStreamedGameLevel const& level, oCStreamerLoadContext const& context) const;
	oCStreamedGameLevel* _FindStreamed(oCResourceRef const& ref) const;
	void _Unlink(oCStreamedGameLevel& level);
	bool _FindAllLevelsInScene() const;

	oCGameScene* m_pScene = nullptr;
	oCTVector<oCStreamedGameLevel*> m_vpLevels; // order of addition
	oCTVector<oCResourceRef> m_aMasterLevels;
	oCRscRequest m_oRequest{oCRscRequest::Default};
	oCTVector<oCStreamerLoadContext*> m_vpContexts;
	unsigned m_uProcessingDepth = 0;
	unsigned m_uRemovalDepth = 0;
	mutable bool m_bAllInSceneKnown = false;
	mutable bool m_bAllInScene = false;
};

// The level's file name less ".level.ot" (a name that is shorter or ends
// otherwise is appended whole); ref is an oCResourceRef.
void oCGameStreamerAppendLvl(oCTString<char>& out, void const* ref);
