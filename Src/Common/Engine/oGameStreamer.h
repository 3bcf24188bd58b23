#pragma once
// oCGameStreamer: the scene's holder of streamed levels. Each streamed level
// has a short name (the context name game-object pointers use for it), the
// reference of its level file and one embedded level; the master list names
// the levels that make up the current world, the last one being the level
// the game is in.
//
// This form keeps the streamed levels and the master list and answers the
// look-ups; it loads nothing by itself: ReplaceMasterLevels answers false.
//
//     oCGameStreamedLevel& crypt = streamer.AddStreamedLevel("crypt", ref);
//     crypt.GrabLevel().LoadFromTextFile(path);
//     scene.AddLevel(crypt.GrabLevel(), true);
//
// Main thread only.

#include "Engine/oGameLevel.h"
#include "Resource/oResourceRef.h"

class oCGameScene;

class oCGameStreamedLevel
{
public:
	oCGameStreamedLevel(oCTStr<char> const& shortName, oCResourceRef const& ref) : m_sShortName(shortName), m_oRef(ref) {}
	oCGameStreamedLevel(oCGameStreamedLevel const&) = delete;
	oCGameStreamedLevel& operator=(oCGameStreamedLevel const&) = delete;

	oCTString<char> const& GetShortName() const { return m_sShortName; }
	oCResourceRef const& GetResourceRef() const { return m_oRef; }
	oCGameLevel& GrabLevel() { return m_oLevel; }
	oCGameLevel const& GetLevel() const { return m_oLevel; }

	unsigned m_uSiblingRefCount = 0;
	unsigned m_uDependencyRefCount = 0;

private:
	oCTString<char> m_sShortName;
	oCResourceRef m_oRef;
	oCGameLevel m_oLevel;
};

class oCGameStreamer
{
public:
	oCGameStreamer() = default;
	oCGameStreamer(oCGameStreamer const&) = delete;
	oCGameStreamer& operator=(oCGameStreamer const&) = delete;
	// Destroys the streamed levels; their levels must be out of the scene.
	~oCGameStreamer();

	void SetScene(oCGameScene* scene) { m_pScene = scene; }
	oCGameScene* GetScene() const { return m_pScene; }

	// Appends a streamed level (owned) with an empty level.
	oCGameStreamedLevel& AddStreamedLevel(oCTStr<char> const& shortName, oCResourceRef const& ref);
	// Destroys it; its level must be out of the scene.
	void DestroyStreamedLevel(oCGameStreamedLevel& streamed);
	oCTVector<oCGameStreamedLevel*> const& GetStreamedLevels() const { return m_vpLevels; }

	// The streamed level whose embedded level is this one, or null.
	oCGameStreamedLevel* FindLevel(oCGameLevel const& level) const;
	// False when no streamed level holds the level or its short name is empty.
	bool TryGetShortNameFromLevel(oCGameLevel const& level, oCTString<char>& out) const;
	// The file name of the holding streamed level's reference.
	bool TryGetNameFromLevel(oCGameLevel const& level, oCTString<char>& out) const;
	// The first, in streamer order, with that short name (an empty name never matches).
	oCGameStreamedLevel* FindLevelFromShortName(oCTStr<char> const& shortName) const;

	oCTVector<oCResourceRef> const& GetMasterLevels() const { return m_aMasterLevels; }
	// Sets the list without loading (the world is loaded by its owner).
	void SetMasterLevels(oCTBuffer<oCResourceRef const> const& refs);
	// Loading and unloading streamed levels is not done by this streamer:
	// the list is left alone and the answer is false.
	bool ReplaceMasterLevels(oCTBuffer<oCResourceRef const> const& refs) { return false; }

private:
	oCGameScene* m_pScene = nullptr;
	oCTVector<oCGameStreamedLevel*> m_vpLevels;
	oCTVector<oCResourceRef> m_aMasterLevels;
};
