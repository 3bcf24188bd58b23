/*
 * Loads the sound banks named by a bank set file into the event system, looks up events in them
 * and pools play instances. A load reads the file line by line, records banks and buses, then
 * fires the shared loaded signal. An unload fires the unloading signal first, while banks and
 * buses are still on record, then stops the pools, then lets the banks go. A language change comes
 * in through _OnBankReload, which reads the file again and then binds the event references anew.
 * Name and id look-ups need m_pStudio, which is set when a bank loads, and exchange the set's
 * language symbol for the current one. The group list at the end refers to a bank set and names
 * groups for it.
 */
#include "AudioFMod/oFModEventProject.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "Audio/oAudioBankFile.h"
#include "AudioFMod/oFModEvent.h"
#include "AudioFMod/oFModInternal.h"
#include "AudioFMod/oFModModule.h"
#include "Files/oFile.h"
#include "Kernel/Platform/oPath.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaCollection.h"
#include "Reflection/oRegisterMember.h"
#include "Resource/oArchive.h"
#include "Resource/oResourceRefSerialize.h"

// The shared signals come before the library in this file, so that they are
// destroyed after it: the library's last unloads still fire them.
namespace
{
	oCFModEventProject::oTProjectSignal g_oFModEventProjectLoadedSignal;
	oCFModEventProject::oTProjectSignal g_oFModEventProjectUnloadingSignal;

	oCTStrLiteral<char> const c_sBankSetHeader("[BANKSET]");
	oCTStrLiteral<char> const c_sBankLine("B=");
	oCTStrLiteral<char> const c_sLocSymbolLine("LOCSYMBOL=");
	oCTStrLiteral<char> const c_sLocPlaceholder("[LOC]");
	oCTStrLiteral<char> const c_sPlatformPlaceholder("[PLATFORM]");
	// A bank set is a few lines; anything this large is not one.
	constexpr uint64_t c_u64MaxBankSetBytes = 1u << 20;
	// The longest line the format knows (its reader's buffer less the terminator).
	constexpr uint32_t c_uMaxLineLength = 1023;

	// Answers the module only when it also has an event system, so a non-null result can be asked
	// for GetEventSystem() without a further test. _LoadBank relies on this.
	oCFModModule* oFModEventModule()
	{
		oCFModModule* module = oCFModModule::GetCurrent();
		return module && module->GetEventSystem() ? module : nullptr;
	}

	oCTStr<char> oFModCurrentSymbol()
	{
		oCFModModule* module = oCFModModule::GetCurrent();
		return module ? oSLanguage::GetSymbol(module->GetCurrentLanguage()) : oCTStr<char>();
	}

	// The banks the system has loaded.
	std::unordered_set<oCAudioBank*> oFModLoadedBanks(oCAudioEventSystem* system)
	{
		std::vector<oCAudioBank*> banks(size_t(system->GetBankCount()));
		// The list may come back shorter than the count asked for, so only the entries really
		// written are used; a negative answer gives an empty set.
		int const count = std::min<int>(system->GetBankList(banks.data(), int(banks.size())), int(banks.size()));
		return std::unordered_set<oCAudioBank*>(banks.begin(), banks.begin() + std::max(count, 0));
	}
}

oCTLibrary<oCFModEventProject> g_oFModEventProjectLibrary;

// --- ids and the running index ----------------------------------------------------

oSAudioId oFMod::ToAudioId(oCUniqueId const& id)
{
	// The copy is byte for byte, so the two forms must have the same size; the compiler checks it
	// here for both directions.
	static_assert(sizeof(oCUniqueId) == sizeof(oSAudioId::m_au), "an id is 16 bytes in both forms");
	oSAudioId out;
	std::memcpy(out.m_au, &id, sizeof out.m_au);
	return out;
}

oCUniqueId oFMod::ToUniqueId(oSAudioId const& id)
{
	oCUniqueId out;
	std::memcpy(&out, id.m_au, sizeof id.m_au);
	return out;
}

namespace
{
	template <class F>
	void oFModIterate(oCAudioEventSystem* system, F&& f)
	{
		if (!system || system->GetBankCount() < 1)
			return;
		std::vector<oCAudioBank*> banks(size_t(system->GetBankCount()));
		banks.resize(size_t(std::min<int>(system->GetBankList(banks.data(), int(banks.size())), int(banks.size()))));
		std::vector<oCAudioEventDesc*> events;
		// The index runs on across the banks and is not reset: with banks of 3 and 2 events, the
		// second bank's first event has index 3. It counts all banks of the system, not one set's,
		// so it shifts when banks come or go. The visitor returns false to end the walk.
		int index = 0;
		for (oCAudioBank* bank : banks)
		{
			events.resize(size_t(bank->GetEventCount()));
			int const count = std::min<int>(bank->GetEventList(events.data(), int(events.size())), int(events.size()));
			for (int i = 0; i < count; ++i, ++index)
				if (!f(events[size_t(i)], index))
					return;
		}
	}
}

void oFMod::IterateProject(oCAudioEventSystem* system, oTProjectIterateCall const& call)
{
	if (call.IsValid())
		oFModIterate(system, [&](oCAudioEventDesc* description, int index) { return call.Call(description, index); });
}

// --- the bank set ----------------------------------------------------------------

void oCFModEventProject::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("FMod Studio Bank set"));
	RegisterResourceFileExtensions(meta, oCTStrLiteral<char>("*.bankset"));
}
oREGISTER_CLASS(oCFModEventProject)

oCFModEventProject::oCFModEventProject() { m_oEvents.Add(this, &oCFModEventProject::_OnResourceEvent); }

oCFModEventProject::~oCFModEventProject()
{
	m_oEvents.Remove(this, &oCFModEventProject::_OnResourceEvent);
	if (m_pReloadModule)
		m_pReloadModule->GrabBankReloadCalls().Remove(this, &oCFModEventProject::_OnBankReload);
	// References still bound (a library cleared while they held it) forget it.
	while (oCFModEvent* event = m_oBoundEvents.GetFirst())
	{
		// The reference is told first and unlinked after, so that none keeps a pointer to this
		// set. Removing it also moves the loop on.
		event->ProjectUnloaded();
		m_oBoundEvents.Remove(event);
	}
}

oCFModEventProject::oTProjectSignal& oCFModEventProject::GrabProjectLoadedSignal() { return g_oFModEventProjectLoadedSignal; }
oCFModEventProject::oTProjectSignal& oCFModEventProject::GrabProjectUnloadingSignal() { return g_oFModEventProjectUnloadingSignal; }

oCTResourcePtr<oCFModEventProject> oCFModEventProject::Request(oCResourceRef const& ref)
{
	oCResourceRef asked(ref.GetArchiveId(), ref.GetPath(), oCTRegisterClass<oCFModEventProject>::MetaClass());
	// References saved with the old project extension are turned to the bank set beside it, so old
	// and new references ask the library for the same resource. BuildFileName makes the same
	// exchange for the path on disk.
	if (asked.GetPath().EndsWithInsensitive(c_sFModOldProjectExtension))
	{
		oCTString<char> path(asked.GetPath());
		path.ReplaceEnd(c_sFModOldProjectExtension.GetLength(), c_sFModBankSetExtension);
		asked.Set(ref.GetArchiveId(), path);
	}
	return g_oFModEventProjectLibrary.Request(asked, g_oFModEventProjectLibrary.GetDefaultRscRequest());
}

void oCFModEventProject::BuildFileName(oCTString<char>& out) const
{
	// Without an archive entry the name stays empty, and _LoadFrom then reports a file that does
	// not exist.
	out.Clear();
	oCArchiveEntry const* entry = GetArchiveEntryPtr();
	if (!entry)
		return;
	if (entry->GetArchive())
		out = entry->GetArchive()->GetMainDirectory();
	out += entry->GetPath();
	if (out.EndsWithInsensitive(c_sFModOldProjectExtension))
		out.ReplaceEnd(c_sFModOldProjectExtension.GetLength(), c_sFModBankSetExtension);
}

bool oCFModEventProject::LoadFromEntry()
{
	oCTString<char> file;
	BuildFileName(file);
	return _LoadFrom(file);
}

void oCFModEventProject::_SetLocSymbol(oCTStr<char> const& symbol)
{
	// Takes the symbol apart so that another language can be put in its place. "_EN" gives the
	// bare symbol "EN", prefix "_" and no suffix; for "FR" the look-up then builds "_FR". The bare
	// form is what gets compared with the current language's symbol.
	m_sLocSymbol = symbol;
	m_sBareSymbol = symbol;
	m_sBareSymbol.RemoveAny('_');
	m_sSymbolPrefix = symbol.StartsWith(oCTStrLiteral<char>("_")) ? oCTStrLiteral<char>("_") : oCTStr<char>();
	m_sSymbolSuffix = symbol.EndsWith('_') ? oCTStrLiteral<char>("_") : oCTStr<char>();
}

bool oCFModEventProject::_LoadFrom(oCTStr<char> const& path)
{
	// Becomes true as soon as one bank is in: a set with some banks missing still counts as
	// loaded, and each failure is reported on its own.
	bool loaded = false;
	oCFModModule* module = oFModEventModule();
	oCTVector<oCTString<char>> lines;
	uint64_t size = 0;
	oCTString<char> text;
	if (!module)
		oReportError("Audio", "bank set '%s': no event system to load its banks into", path.GetPtr());
	else if (!oFile::GetFileExists(path))
		oReportError("Audio", "bank set '%s' does not exist", path.GetPtr());
	else if (!oFile::GetFileSize(path, size) || size > c_u64MaxBankSetBytes)
		oReportError("Audio", "bank set '%s' cannot be read or is larger than %llu bytes", path.GetPtr(), (unsigned long long)c_u64MaxBankSetBytes);
	else if (!oGetTextFileContent(path, text))
		oReportError("Audio", "bank set '%s' cannot be read", path.GetPtr());
	else
	{
		// A line ends at its first carriage return or line feed.
		oCTStr<char> rest(text);
		// Lets an empty file enter the loop once, so that its missing header is noticed and
		// reported.
		bool first = true;
		bool header = false;
		oCTString<char> const language(oFModCurrentSymbol());
		oCTString<char> const folder(oFilePath::GetDirectory(path));
		unsigned lineNumber = 0;
		while (!rest.IsEmpty() || first)
		{
			// For "[BANKSET]\r\nB=a.bank" the line feed is at 10: the line takes 10 characters,
			// rest moves on by 11, and the carriage return at 9 cuts the line to the 9 characters
			// of the header. Without a line feed the rest of the text is the line.
			uint32_t const end = rest.FindFirstIndex('\n');
			uint32_t const length = end == c_uStrNotFound ? rest.GetLength() : end;
			oCTStr<char> line(rest.GetPtr(), length);
			rest += end == c_uStrNotFound ? rest.GetLength() : end + 1;
			uint32_t const cr = line.FindFirstIndex('\r');
			if (cr != c_uStrNotFound)
				line = oCTStr<char>(line.GetPtr(), cr);
			++lineNumber;
			if (first)
			{
				first = false;
				header = line.Equals(c_sBankSetHeader);
				if (!header)
					break;
				continue;
			}
			// Measured after the line end is cut off: 1023 characters pass, 1024 are skipped. The
			// header line is not measured.
			if (line.GetLength() > c_uMaxLineLength)
			{
				oReportError("Audio", "bank set '%s', line %u: longer than %u characters, skipped", path.GetPtr(), lineNumber, c_uMaxLineLength);
				continue;
			}
			// Lines that start with neither key are passed over without a report. When the symbol
			// line occurs more than once, the last one counts.
			if (line.StartsWith(c_sBankLine))
			{
				if (_LoadBank(folder, line + c_sBankLine.GetLength(), language))
					loaded = true;
			}
			else if (line.StartsWith(c_sLocSymbolLine))
				_SetLocSymbol(line + c_sLocSymbolLine.GetLength());
		}
		if (!header)
			oReportError("Audio", "bank set '%s' does not start with the line %s", path.GetPtr(), c_sBankSetHeader.GetPtr());
		else if (!loaded)
			oReportError("Audio", "bank set '%s' loaded no bank", path.GetPtr());
	}
	// Must run before the signal below: HasBus searches m_apBuses by halves, and a listener that
	// asks it needs the buses sorted.
	_KeepEachOnce();
	// A reload after a language change comes through here again with m_pReloadModule already set,
	// so the call is not added twice. A set that loaded no bank is not registered.
	if (loaded && !m_pReloadModule)
	{
		m_pReloadModule = module;
		module->GrabBankReloadCalls().Add(this, &oCFModEventProject::_OnBankReload);
	}
	// Fired after a failed load as well, so a listener cannot take it as proof that banks are
	// there.
	g_oFModEventProjectLoadedSignal.Call(*this);
	return loaded;
}

bool oCFModEventProject::_LoadBank(oCTStr<char> const& folder, oCTStr<char> const& name, oCTStr<char> const& language)
{
	oCTString<char> bankPath(folder);
	bankPath += name;
	oFilePath::RectifySeparators(bankPath);
	oFilePath::SimplifyPath(bankPath);
	// The placeholders are filled before the root test below, so that the test sees the path that
	// will really be opened. With symbol "FR", "vo_[LOC].bank" becomes "vo_FR.bank".
	bankPath.Replace(c_sLocPlaceholder, language);
	bankPath.Replace(c_sPlatformPlaceholder, c_sFModPlatformName);
	// A bank set is outside input: its banks stay inside the resource root.
	oCTString<char> root(g_oArchiveManager.GetRootDirectory());
	oFilePath::SimplifyPath(root);
	if (!bankPath.StartsWith(root) || !oResourceIsSafeRelativePath(bankPath + root.GetLength()))
	{
		oReportError("Audio", "bank '%s' lies outside the resource folder '%s': refused", bankPath.GetPtr(), root.GetPtr());
		return false;
	}
	oCTString<char> file;
	if (!oCAudioBankFile::FindCooked(bankPath, file))
	{
		oReportError("Audio", "bank '%s': no cooked bank and no bank file, skipped", bankPath.GetPtr());
		return false;
	}
	// A bank named twice (a fixed language's beside the current one's, when
	// they are the same) is in already: the event system would refuse it.
	for (oCAudioBank const* loaded : m_apBanks)
		if (file.Equals(oCTStr<char>(loaded->GetPath())))
			return true;
	// The module is not tested here: _LoadFrom has already made sure that it has an event system.
	// Call this method only from there or after the same test.
	oCAudioEventSystem* system = oFModEventModule()->GetEventSystem();
	oCAudioBank* bank = nullptr;
	oEAudioResult const result = system->LoadBankFile(file.GetPtr(), bank);
	if (result != oEAudioResult::Ok || !bank)
	{
		// The system's own message says more than the result code, so the general text is used
		// only when that message is empty.
		oReportError("Audio", "bank '%s' refused: %s", file.GetPtr(),
			system->GetLastError().empty() ? oAudioResultText(result) : system->GetLastError().c_str());
		return false;
	}
	// Set only once a bank is in. A set without banks keeps null here, and its look-ups by name or
	// id answer null.
	m_pStudio = system;
	// Repeats go once the whole file is read (_KeepEachOnce).
	m_apBanks.AddCopy(bank);
	std::vector<oCAudioBus*> buses(size_t(bank->GetBusCount()));
	int const count = std::min<int>(bank->GetBusList(buses.data(), int(buses.size())), int(buses.size()));
	for (int i = 0; i < count; ++i)
		m_apBuses.AddCopy(buses[size_t(i)]);
	return true;
}

void oCFModEventProject::_KeepEachOnce()
{
	// Banks keep the file's order, first mention first; buses are sorted.
	std::unordered_set<oCAudioBank*> seen;
	// Compacts in place: kept never runs ahead of the read position, so no unread bank is
	// overwritten. Banks A, B, A leave A, B.
	unsigned kept = 0;
	for (oCAudioBank* bank : m_apBanks)
		if (seen.insert(bank).second)
			m_apBanks[kept++] = bank;
	m_apBanks.Truncate(kept);
	// std::unique drops only neighbours that are equal, so the sort has to come first. The order
	// is that of the pointers and means nothing beyond the search in HasBus.
	std::sort(m_apBuses.begin(), m_apBuses.end());
	m_apBuses.Truncate(unsigned(std::unique(m_apBuses.begin(), m_apBuses.end()) - m_apBuses.begin()));
}

// Compares pointers only and does not use the bus, so a handle that is no longer valid can be
// asked about too. It holds only after _KeepEachOnce has sorted the list.
bool oCFModEventProject::HasBus(oCAudioBus const* bus) const { return std::binary_search(m_apBuses.begin(), m_apBuses.end(), bus); }

void oCFModEventProject::_StopPools()
{
	// Every pooled instance is cut and its owners told before the banks go;
	// the wrappers stay in place while the walk runs.
	m_bStoppingPools = true;
	// TryStop ends in the wrapper's finished call, which would take the wrapper out of the pool
	// and pull the entry from under the iterator. While m_bStoppingPools is set, that call leaves
	// the pool alone.
	for (auto it = m_o2dPool.begin(); !it.IsEnd(); ++it)
		it->TryStop(true);
	for (auto it = m_o3dPool.begin(); !it.IsEnd(); ++it)
		it->TryStop(true);
	m_bStoppingPools = false;
	m_o2dPool.Clear();
	m_o3dPool.Clear();
}

// With unload false the handles are only forgotten, for the cases where the system has dropped the
// banks or will do so itself; asking such a bank to unload would use a dead handle.
void oCFModEventProject::_ReleaseBanks(bool unload)
{
	if (unload && m_pStudio)
	{
		// Only this set's own banks: the other sets' events play on.
		std::unordered_set<oCAudioBank*> const loaded = oFModLoadedBanks(m_pStudio);
		for (oCAudioBank* bank : m_apBanks)
			if (loaded.count(bank))
				bank->Unload();
	}
	m_apBanks.Clear();
	m_apBuses.Clear();
	// GetNext is read after the call, so ProjectUnloaded must leave the reference in this list.
	// The references stay bound to the set and can be told of a later load.
	for (oCFModEvent* event = m_oBoundEvents.GetFirst(); event; event = event->GetNext())
		event->ProjectUnloaded();
	m_pStudio = nullptr;
}

void oCFModEventProject::Unload()
{
	// Comes first because listeners may ask HasBus, which answers false once _ReleaseBanks has
	// cleared the buses. The pools follow while the banks are still loaded, since stopping an
	// instance needs its handle.
	g_oFModEventProjectUnloadingSignal.Call(*this);
	_StopPools();
	_ReleaseBanks(true);
	if (m_pReloadModule)
		m_pReloadModule->GrabBankReloadCalls().Remove(this, &oCFModEventProject::_OnBankReload);
	m_pReloadModule = nullptr;
	m_sLocSymbol.Clear();
	m_sBareSymbol.Clear();
	m_sSymbolPrefix.Clear();
	m_sSymbolSuffix.Clear();
	oIResource::Unload();
}

// Cuts the set off from an event system that is going away. Unlike Unload it keeps the language
// symbol and does not call the base class, so the resource itself is not unloaded.
void oCFModEventProject::_ForgetStudioSystem()
{
	g_oFModEventProjectUnloadingSignal.Call(*this);
	_StopPools();
	// The system releases the banks itself.
	_ReleaseBanks(false);
	if (m_pReloadModule)
		m_pReloadModule->GrabBankReloadCalls().Remove(this, &oCFModEventProject::_OnBankReload);
	m_pReloadModule = nullptr;
}

void oFModForgetEventSystem(oCAudioEventSystem* system)
{
	// Taken first: the signals may let resources move between the lists.
	std::vector<oCFModEventProject*> projects;
	for (oSResourceList const* list : {&g_oFModEventProjectLibrary.GetFileResources(), &g_oFModEventProjectLibrary.GetDynamicResources(),
			 &g_oFModEventProjectLibrary.GetPendingResources()})
		for (oIResource* resource = list->m_pHead; resource; resource = resource->m_pNext)
			projects.push_back(static_cast<oCFModEventProject*>(resource));
	// Sets without a system are included: they have no banks to forget, but their unloading signal
	// is fired and a reload call still registered is taken back.
	for (oCFModEventProject* project : projects)
		if (project->GetStudioSystem() == system || project->GetStudioSystem() == nullptr)
			project->_ForgetStudioSystem();
	// Comes last: the sets above stop their pooled instances through live handles, and what other
	// wrappers still hold is then forgotten without a call to the runtime.
	oSFModHeldInstance::_ForgetAll();
}

void oCFModEventProject::_OnBankReload()
{
	// The banks come first, because the references look up their events in them when they are
	// initialised again.
	_ReloadStudioBanksAfterLangChange();
	ReinitializeAllEvents();
}

void oCFModEventProject::_ReloadStudioBanksAfterLangChange()
{
	// Listeners let go of their buses here, and the loaded signal at the end of _LoadFrom lets
	// them find the new ones.
	g_oFModEventProjectUnloadingSignal.Call(*this);
	// The module unloaded every bank: these handles are gone already.
	_ReleaseBanks(false);
	oCTString<char> file;
	BuildFileName(file);
	_LoadFrom(file);
}

void oCFModEventProject::ReinitializeAllEvents()
{
	// The references let go of this set one by one: it is held meanwhile, so
	// that the library keeps it and they find it again.
	oCTResourcePtr<oCFModEventProject> const keep(this);
	oCTVector<oCFModEvent*> moved;
	moved.Reserve(m_oBoundEvents.GetLength());
	while (oCFModEvent* event = m_oBoundEvents.GetFirst())
	{
		// Noted before Terminate, which may take the reference out of the list. The test below
		// removes one that is still linked, so the loop gets to its end either way.
		moved.AddCopy(event);
		event->Terminate();
		if (event->IsInList())
			m_oBoundEvents.Remove(event);
	}
	// Backwards, because _BindEvent inserts at the front: with A, B, C in the list, initialising
	// C, B, A gives A, B, C again when all of them bind to this set.
	for (unsigned i = moved.GetLength(); i-- > 0;)
		moved[i]->Initialize();
}

void oCFModEventProject::_OnResourceEvent(oCRscEvent& event)
{
	if (event.m_uKind != oCRscEvent::Reloaded)
		return;
	for (oCFModEvent* bound = m_oBoundEvents.GetFirst(); bound; bound = bound->GetNext())
		bound->ProjectLoaded(event);
}

void oCFModEventProject::_BindEvent(oCFModEvent& event)
{
	// A reference that is in a list already, even another set's, stays there; it has to be unbound
	// from the old set before it can join this one.
	if (!event.IsInList())
		m_oBoundEvents.InsertFirst(&event);
}

void oCFModEventProject::_UnbindEvent(oCFModEvent& event)
{
	// Asks for this very list, so that unbinding from the wrong set cannot unlink a reference that
	// belongs to another.
	if (event.GetList() == &m_oBoundEvents)
		m_oBoundEvents.Remove(&event);
}

// --- look-ups --------------------------------------------------------------------

oCAudioEventDesc* oCFModEventProject::_FindAsIs(oCTStr<char> const& name) const
{
	oCAudioEventDesc* description = nullptr;
	// A name with a colon is taken as a full path; otherwise the prefix is put in front, so
	// "ui/click" is looked up as "event:/ui/click". The callers have tested m_pStudio before.
	if (name.Contains(':'))
		m_pStudio->GetEvent(oCFModSz(name).Get(), description);
	else
		m_pStudio->GetEvent(oCTString<char>(c_sFModEventPrefix, name).GetPtr(), description);
	return description;
}

oCAudioEventDesc* oCFModEventProject::FindEventByFullNameForLanguage(oCTStr<char> const& name, bool verbose, oCTStr<char> const& symbol) const
{
	if (!m_pStudio)
		return nullptr;
	oCTString<char> swapped;
	if (!m_sLocSymbol.IsEmpty())
	{
		// Builds the symbol in the form the set uses. With the set's symbol "_EN" and "FR" asked
		// for, "vo_EN/hello" becomes "vo_FR/hello". Without a set symbol the name is used
		// unchanged.
		oCTString<char> token(m_sSymbolPrefix);
		token += symbol;
		token += m_sSymbolSuffix;
		name.Replace(m_sLocSymbol, token, swapped);
	}
	else
		swapped = name;
	oCAudioEventDesc* description = _FindAsIs(swapped);
	if (!description && verbose)
		oReportError("Audio", "no event '%s' in the loaded banks", swapped.GetPtr());
	return description;
}

oCAudioEventDesc* oCFModEventProject::FindEventByFullName(oCTStr<char> const& name, bool verbose) const
{
	if (!m_pStudio)
		return nullptr;
	// Only a name that contains the set's symbol goes through the languages: the current one
	// first, then English, then the name as written. With set symbol "_FR" and German current, the
	// German name is tried, then the English, then the "_FR" name itself.
	if (!m_sLocSymbol.IsEmpty() && !m_sBareSymbol.IsEmpty() && name.FindFirstIndex(m_sLocSymbol) != c_uStrNotFound)
	{
		oCTStr<char> const current = oFModCurrentSymbol();
		if (!current.Equals(m_sBareSymbol))
		{
			// Asked without verbose, since a miss here is no error yet; only the last attempt
			// below reports.
			if (oCAudioEventDesc* description = FindEventByFullNameForLanguage(name, false, current))
				return description;
			oCFModModule* module = oCFModModule::GetCurrent();
			oCTStr<char> const first = oSLanguage::GetSymbol(oSLanguage::EN);
			// English is left out when it has just been tried as the current language, or when it
			// is the set's own symbol, which the name as written covers.
			if (module && module->GetCurrentLanguage() != oSLanguage::EN && !first.Equals(m_sBareSymbol))
				if (oCAudioEventDesc* description = FindEventByFullNameForLanguage(name, false, first))
					return description;
		}
	}
	oCAudioEventDesc* description = _FindAsIs(name);
	if (!description && verbose)
		oReportError("Audio", "no event '%s' in the loaded banks", oCFModSz(name).Get());
	return description;
}

oCAudioEventDesc* oCFModEventProject::_FindEventByUniqueIdAsIs(oCUniqueId const& id) const
{
	oCAudioEventDesc* description = nullptr;
	if (m_pStudio)
		m_pStudio->GetEventById(oFMod::ToAudioId(id), description);
	return description;
}

oCAudioEventDesc* oCFModEventProject::FindEventByUniqueId(oCUniqueId const& id, bool verbose) const
{
	if (!m_pStudio)
		return nullptr;
	oCAudioEventDesc* description = _FindEventByUniqueIdAsIs(id);
	if (!description)
	{
		if (verbose)
		{
			oCTString<char> text;
			id.Format(text);
			oReportError("Audio", "no event of id %s in the loaded banks", text.GetPtr());
		}
		return nullptr;
	}
	// An id stands for the event of one language. When the set's symbol is not the current one and
	// the event's path contains it, the event is looked up again by path, which can lead to the
	// current language's event.
	if (m_sLocSymbol.IsEmpty() || oFModCurrentSymbol().Equals(m_sBareSymbol))
		return description;
	oCTStr<char> const path(description->GetPath());
	if (path.FindFirstIndex(m_sLocSymbol) == c_uStrNotFound)
		return description;
	return FindEventByFullName(path, verbose);
}

int oCFModEventProject::FindEventProjectId(oCAudioEventDesc const* description) const
{
	// -1 stands for a set that is not loaded or has no system, as well as for an event that is in
	// no loaded bank.
	if (GetResourceState() != ELoadState::Loaded || !m_pStudio)
		return -1;
	int found = -1;
	oFModIterate(m_pStudio, [&](oCAudioEventDesc* d, int index) {
		if (d != description)
			return true;
		found = index;
		return false;
	});
	return found;
}

oCAudioEventDesc* oCFModEventProject::FindEventByProjectId(int index, bool verbose) const
{
	oCAudioEventDesc* found = nullptr;
	// A negative index skips the walk, and one past the last event runs through it without a
	// match; both leave found null. The index must come from the same state of loaded banks, since
	// it shifts with them.
	if (index >= 0)
		oFModIterate(m_pStudio, [&](oCAudioEventDesc* d, int i) {
			if (i != index)
				return true;
			found = d;
			return false;
		});
	if (!found && verbose)
		oReportError("Audio", "no event of running index %d in the loaded banks", index);
	return found;
}

// --- pools -----------------------------------------------------------------------

oCFModEvent2dInstance* oCFModEventProject::Add2dInstance()
{
	oCFModEvent2dInstance& instance = m_o2dPool.InsertLast();
	// The finished call removes the wrapper from the pool, so the returned pointer is good only
	// until its instance ends. Whoever replaces this call takes over the removal.
	instance.GrabFinishedCall() = oCFModEventInstance::oTFinishedCall(this, &oCFModEventProject::_On2dInstanceFinished);
	return &instance;
}

oCFModEvent3dInstance* oCFModEventProject::Add3dInstance()
{
	oCFModEvent3dInstance& instance = m_o3dPool.InsertLast();
	instance.GrabFinishedCall() = oCFModEventInstance::oTFinishedCall(this, &oCFModEventProject::_On3dInstanceFinished);
	return &instance;
}

void oCFModEventProject::_On2dInstanceFinished(oCFModEventInstance& instance, bool)
{
	// Removing the wrapper destroys it, so the caller, _Finished, touches nothing after this call.
	// During _StopPools the wrapper stays, and Clear destroys it later.
	if (!m_bStoppingPools)
		m_o2dPool.Remove(static_cast<oCFModEvent2dInstance*>(&instance));
}

void oCFModEventProject::_On3dInstanceFinished(oCFModEventInstance& instance, bool)
{
	// Same rule as for the 2D pool. The cast holds because Add3dInstance gives this call to 3D
	// wrappers only.
	if (!m_bStoppingPools)
		m_o3dPool.Remove(static_cast<oCFModEvent3dInstance*>(&instance));
}

// --- event groups ------------------------------------------------------------------

void oCFModEventGroupsListGroup::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Group")); }
oREGISTER_CLASS(oCFModEventGroupsListGroup)

bool oCFModEventGroupsListGroup::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	unsigned version = 0;
	// Loading accepts version 0 alone; with another version the chain stops there and the name is
	// not read.
	return s.Serialize(version, "Version") && (s.IsSaving() || version == 0) && s.Serialize(m_sName, "m_sName");
}

void oCFModEventGroupsList::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("FMod event groups list")); }
oREGISTER_CLASS(oCFModEventGroupsList)

oCFModEventGroupsList::oCFModEventGroupsList(oCFModEventGroupsList const& other) : oISerializable(other)
{
	m_oProject = other.m_oProject;
	m_vGroups = other.m_vGroups;
	// Copied groups have to point to this list and not to the one they came from. The loaded
	// project and the state flags are not copied: the copy needs its own Initialize.
	_LinkGroups();
}

oCFModEventGroupsList& oCFModEventGroupsList::operator=(oCFModEventGroupsList const& other)
{
	if (this != &other)
	{
		// The project that is already held stays until Terminate or the next Initialize, even if
		// the reference now names another one.
		m_oProject = other.m_oProject;
		m_vGroups = other.m_vGroups;
		_LinkGroups();
	}
	return *this;
}

oCFModEventGroupsList::~oCFModEventGroupsList() { Terminate(); }

void oCFModEventGroupsList::_LinkGroups()
{
	for (oCFModEventGroupsListGroup& group : m_vGroups)
		group.m_pList = this;
}

bool oCFModEventGroupsList::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	// Writes version 1 and reads 0 and 1 in the same way; a higher one is refused before any
	// member is changed.
	unsigned version = 1;
	if (!s.Serialize(version, "Version") || (!s.IsSaving() && version > 1))
		return false;
	if (!oSTSerialize<oCTResourceRef<oCFModEventProject>>::Serialize(s, m_oProject, "m_oProject") ||
		!oSTSerialize<oCTVector<oCFModEventGroupsListGroup>>::Serialize(s, m_vGroups, "m_vGroups"))
		return false;
	// Loading fills the vector anew, so the groups get their pointer back to this list here.
	_LinkGroups();
	return true;
}

void oCFModEventGroupsList::Initialize()
{
	m_bInitialized = true;
	// With an empty reference the list still counts as initialised, but holds no project, and
	// LoadData then stops after noting the request.
	if (!m_oProject.IsEmpty())
		m_pLoadedProject = oCFModEventProject::Request(m_oProject);
}

void oCFModEventGroupsList::Terminate()
{
	m_pLoadedProject.Clear();
	m_bInitialized = false;
}

void oCFModEventGroupsList::LoadData()
{
	m_bDataRequested = true;
	// While the project is absent or not really loaded, only the request stays on record in
	// m_bDataRequested.
	if (!m_pLoadedProject || !m_pLoadedProject->IsReallyLoaded())
		return;
	// Banks hold their events whole: only the names are gathered.
	oCTVector<oCTStr<char>> names;
	for (oCFModEventGroupsListGroup const& group : m_vGroups)
		if (!group.m_sName.IsEmpty())
			names.AddCopy(group.m_sName);
	// A list without any named group does not count as loaded, even when its project is.
	if (!names.IsEmpty())
		m_bGroupsLoaded = true;
}

void oCFModEventGroupsList::UnloadData()
{
	if (m_bGroupsLoaded)
		for (oCFModEventGroupsListGroup const& group : m_vGroups)
			if (!group.m_sName.IsEmpty())
			{
				m_bGroupsLoaded = false;
				break;
			}
	m_bDataRequested = false;
}
