#pragma once
// oCFModEventProject: a bank set, the resource of a ".bankset" file. Loading
// it loads the banks it lists into the audio module's event system, each
// from the file oCAudioBankFile::FindCooked gives for its "B=" path;
// unloading it unloads those banks (and only those). It finds events by id
// or by path with its localisation token swapped for the current voice
// language, keeps the event references bound to it, and owns two pools of
// instance wrappers that free themselves when their event ends.
//
// Bank set (text; a line ends at its first carriage return or line feed, so
// LF and CRLF files read alike; lines of more than 1,023 characters are
// skipped with a message):
//
//     [BANKSET]                  the whole first line, exactly; else refused
//     LOCSYMBOL=_EN              the token localized event paths hold; the last one wins
//     B=Master.bank              a bank, relative to the bank set's folder;
//     B=Voices_[LOC].bank        '\' may separate; "[LOC]" is the voice
//                                language's symbol ("EN", "FR"), "[PLATFORM]"
//                                c_sFModPlatformName; a path that leaves the
//                                resource root is refused
//     anything else              ignored
//
// A load that loads no bank fails (a refused bank is skipped and said; the
// others load). The loaded signal fires after every attempt, the unloading
// signal before banks go. A request for an old project "Sounds/Game.fev"
// loads "Sounds/Game.bankset".
//
//     oCTResourcePtr<oCFModEventProject> set = oCFModEventProject::Request(ref);
//     oCAudioEventDesc* hello = set->FindEventByFullName(oCTStrLiteral<char>("VO/hello_EN"), false);
//     // German current: "event:/VO/hello_DE", else "event:/VO/hello_EN"
//
// Handles into the event system (banks, buses, descriptions) are checked
// against it before use: a bank set forgets its own when they go. Main thread only.

#include "AudioFMod/oFModEventInstance.h"
#include "Kernel/Containers/oList.h"
#include "Kernel/Hashes/oUniqueId.h"
#include "Resource/oLibrary.h"
#include "Serialization/oSerializer.h"

class oCFModEvent;
class oCFModModule;

// What "[PLATFORM]" stands for in a bank path.
inline constexpr oCTStrLiteral<char> c_sFModPlatformName("Linux x86-64");
inline constexpr oCTStrLiteral<char> c_sFModBankSetExtension(".bankset");
inline constexpr oCTStrLiteral<char> c_sFModOldProjectExtension(".fev");

namespace oFMod
{
	// The id's bytes as the runtime keeps them, and back.
	oSAudioId ToAudioId(oCUniqueId const& id);
	oCUniqueId ToUniqueId(oSAudioId const& id);

	typedef oCTCall2<oCAudioEventDesc*, int, bool> oTProjectIterateCall;
	// (description, running index) for every event of every loaded bank, in
	// bank order then each bank's order, until the call answers false.
	void IterateProject(oCAudioEventSystem* system, oTProjectIterateCall const& call);
}

class oCFModEventProject : public oIResource
{
	oREFLECTED_VIRTUAL_CLASS(oCFModEventProject, oIResource, 8820)
public:
	typedef oCTCallSafeSignal1<oCFModEventProject&> oTProjectSignal;

	oCFModEventProject();
	~oCFModEventProject() override;

	// Through the library; a path ending in ".fev" asks for ".bankset".
	static oCTResourcePtr<oCFModEventProject> Request(oCResourceRef const& ref);
	static oTProjectSignal& GrabProjectLoadedSignal();
	static oTProjectSignal& GrabProjectUnloadingSignal();

	bool LoadFromEntry() override;
	// Bank sets are never cooked.
	bool LoadFromCooking(oCTStr<char> const&) override { return false; }
	void Unload() override;
	bool _LoadFrom(oCTStr<char> const& path);
	bool IsReallyLoaded() const { return GetResourceState() == ELoadState::Loaded && !IsDefaultLoaded(); }

	// Null when nothing matches or no bank is loaded; verbose says why.
	oCAudioEventDesc* FindEventByUniqueId(oCUniqueId const& id, bool verbose) const;
	oCAudioEventDesc* FindEventByFullName(oCTStr<char> const& name, bool verbose) const;
	oCAudioEventDesc* FindEventByFullNameForLanguage(oCTStr<char> const& name, bool verbose, oCTStr<char> const& symbol) const;
	// The running index over every loaded bank; -1 when not loaded.
	int FindEventProjectId(oCAudioEventDesc const* description) const;
	oCAudioEventDesc* FindEventByProjectId(int index, bool verbose) const;
	// The event of that id itself, with no language swapped in.
	oCAudioEventDesc* _FindEventByUniqueIdAsIs(oCUniqueId const& id) const;

	// Empty wrappers from the pools; each goes back when its event ends.
	oCFModEvent2dInstance* Add2dInstance();
	oCFModEvent3dInstance* Add3dInstance();
	unsigned _GetPooledCount() const { return m_o2dPool.GetLength() + m_o3dPool.GetLength(); }

	// The audio module's language change, after it unloaded every bank.
	void _ReloadStudioBanksAfterLangChange();
	void ReinitializeAllEvents();
	// Banks hold their events whole: nothing to flush.
	static void FlushAllEventDataFromAllProjects(oCTVector<oCTString<char>> const&) {}
	void FlushAllEventData(oCTVector<oCTString<char>> const&) {}

	// Bound references (oCFModEvent::Initialize links them).
	void _BindEvent(oCFModEvent& event);
	void _UnbindEvent(oCFModEvent& event);
	unsigned GetBoundEventsCount() const { return m_oBoundEvents.GetLength(); }

	oCTVector<oCAudioBank*> const& GetBanks() const { return m_apBanks; }
	// Each bus of the set's banks once, sorted by handle.
	oCTVector<oCAudioBus*> const& GetBuses() const { return m_apBuses; }
	bool HasBus(oCAudioBus const* bus) const;
	oCAudioEventSystem* GetStudioSystem() const { return m_pStudio; }
	oCTString<char> const& GetLocSymbol() const { return m_sLocSymbol; }
	oCTString<char> const& GetBareSymbol() const { return m_sBareSymbol; }
	// The bank-set file a load of this resource reads.
	void BuildFileName(oCTString<char>& out) const;
	// Drops every handle into the system without asking it anything more
	// than to stop the pools' instances (the system is being released).
	void _ForgetStudioSystem();

private:
	void _SetLocSymbol(oCTStr<char> const& symbol);
	bool _LoadBank(oCTStr<char> const& folder, oCTStr<char> const& line, oCTStr<char> const& language);
	void _KeepEachOnce();
	void _StopPools();
	void _ReleaseBanks(bool unload);
	void _On2dInstanceFinished(oCFModEventInstance& instance, bool);
	void _On3dInstanceFinished(oCFModEventInstance& instance, bool);
	void _OnBankReload();
	void _OnResourceEvent(oCRscEvent& event);
	oCAudioEventDesc* _FindAsIs(oCTStr<char> const& name) const;

	oCTVector<oCAudioBank*> m_apBanks;
	oCTVector<oCAudioBus*> m_apBuses;
	oCTFreeList<oCFModEvent2dInstance> m_o2dPool;
	oCTFreeList<oCFModEvent3dInstance> m_o3dPool;
	oCTString<char> m_sLocSymbol;
	oCTString<char> m_sBareSymbol;
	oCTString<char> m_sSymbolPrefix;
	oCTString<char> m_sSymbolSuffix;
	oCAudioEventSystem* m_pStudio = nullptr;
	oCTNodeList<oCFModEvent, 0u> m_oBoundEvents;
	// The module whose language changes reload this bank set.
	oCFModModule* m_pReloadModule = nullptr;
	// While the pools are stopped, finished wrappers stay until cleared.
	bool m_bStoppingPools = false;
};

extern oCTLibrary<oCFModEventProject> g_oFModEventProjectLibrary;

class oCFModEventGroupsList;

class oCFModEventGroupsListGroup : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCFModEventGroupsListGroup, oISerializable, 8887)
public:
	bool Serialize(oISerializer& s) override;

	oCTString<char> m_sName;
	oCFModEventGroupsList* m_pList = nullptr;
};

// Names of event groups a level object asks to have loaded with its bank set.
class oCFModEventGroupsList : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCFModEventGroupsList, oISerializable, 8884)
public:
	oCFModEventGroupsList() = default;
	// The copy takes the reference and the names; its groups point to it.
	oCFModEventGroupsList(oCFModEventGroupsList const& other);
	oCFModEventGroupsList& operator=(oCFModEventGroupsList const& other);
	~oCFModEventGroupsList() override;

	bool Serialize(oISerializer& s) override;
	void Initialize();
	void Terminate();
	void LoadData();
	void UnloadData();
	bool GameCheck() const { return true; }
	void ProjectLoaded(oCFModEventProject&) {}
	void ProjectUnloaded(oCFModEventProject&) {}

	bool IsInitialized() const { return m_bInitialized; }
	bool IsDataRequested() const { return m_bDataRequested; }
	bool AreGroupsLoaded() const { return m_bGroupsLoaded; }

	oCTResourceRef<oCFModEventProject> m_oProject;
	oCTResourcePtr<oCFModEventProject> m_pLoadedProject;
	bool m_bInitialized = false;
	bool m_bDataRequested = false;
	bool m_bGroupsLoaded = false;
	oCTVector<oCFModEventGroupsListGroup> m_vGroups;

private:
	void _LinkGroups();
};
