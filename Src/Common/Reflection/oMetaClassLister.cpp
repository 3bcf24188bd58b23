/*
 * Keeps the process-wide list of registered metaclasses and finds them by class id, full id or
 * name. A class's position in the list is its key everywhere: the static-constructor list and the
 * hash indexes use the same number, so registration must append to all of them in step. Look-ups
 * first bring the indexes up to date, since ids and names can change after registration. The hook
 * functions near the end drive the life cycle: initialise the classes, run their static
 * constructors, fill in labels and final names, and delete it all at shut-down.
 */
#include <cstdio>
#include <strings.h>

#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Reflection/oMetaMember.h"
#include "Reflection/oRegisterClass.h"

// The registry's state: created by the first GrabInstance.
static oCTVector<oIMetaClass const*>* g_pvpMetaClasses = nullptr;
// Functions queued by RegisterMetaClassInit and run by InitializeRegisteredMetaClasses. Once the
// lists exist this stays non-null, because both dereference it untested.
static oCTVector<void (*)()>* g_pvpInitMetaClasses = nullptr;
// Entry i belongs to class i of g_pvpMetaClasses and is null if that class has nothing to run. The
// pointer itself goes back to null once the constructors have run.
static oCTVector<void (*)(oIMetaClass&)>* g_pvpStaticConstructors = nullptr;
static bool g_bMetaClassListerInitialized = false;
// Emptied before each static constructor and after the last, so a category set by one class does
// not leak into the next.
oCTStr<char> g_sCurrentCategory;

static oCMetaClassLister g_oMetaClassLister;
// Made on demand and never put in the list, so termination deletes it separately.
static oCMetaClass* g_pNullMetaClass = nullptr;
// Classes refused at registration: kept alive, unlisted, until termination.
static oCTVector<oIMetaClass*>* g_pvpRefusedMetaClasses = nullptr;
// Set by the check after initialisation, then combined with a second check once final names are
// built. That second check is the left operand of the &&, so it runs and prints its messages even
// if the first one failed.
static bool g_bMetaClassStartUpCheck = true;

// --- look-up indexes ---------------------------------------------------------------
//
// Open-addressing tables from a key to the index of a registered metaclass.
// Entries of one key are met in probe order, which is registration order
// (tables are only ever appended to, or rebuilt in registration order), so
// the first match found is the first registered, as a linear scan would find.

struct oSMetaClassIndexEntry
{
	uint64_t m_uKey;
	unsigned m_uIndex; // 0xFFFFFFFF: empty slot
};

// The capacity is zero or a power of two, so "& mask" can replace a modulo. At most half of the
// slots are filled, so a probe is sure to meet the empty slot that ends it. Single entries cannot
// be removed; Clear drops the whole table.
class oCMetaClassIndexTable
{
public:
	~oCMetaClassIndexTable() { oCBasicAllocator::Deallocate(m_pEntries); }

	void Clear()
	{
		oCBasicAllocator::Deallocate(m_pEntries);
		m_pEntries = nullptr;
		m_uCapacity = 0;
		m_uCount = 0;
	}

	void Insert(uint64_t key, unsigned index)
	{
		// With 256 slots the 128th entry still fits (128 * 2 = 256), while the 129th doubles the
		// table first. A table without storage grows here too, so the mask is never made from a
		// zero capacity.
		if ((m_uCount + 1) * 2 > m_uCapacity)
			_Grow();
		unsigned const mask = m_uCapacity - 1;
		unsigned slot = unsigned(_Mix(key)) & mask;
		// Entries with an equal key are stepped over like any other, so duplicates are kept, the
		// later one further along the probe.
		while (m_pEntries[slot].m_uIndex != 0xFFFFFFFFu)
			slot = (slot + 1) & mask;
		m_pEntries[slot] = {key, index};
		++m_uCount;
	}

	// Calls match(index) for each entry of the key in probe order until it answers true.
	template <class F>
	unsigned Find(uint64_t key, F&& match) const
	{
		// Needed before the mask is made: an empty table may have no array to read.
		if (!m_uCount)
			return 0xFFFFFFFFu;
		unsigned const mask = m_uCapacity - 1;
		for (unsigned slot = unsigned(_Mix(key)) & mask; m_pEntries[slot].m_uIndex != 0xFFFFFFFFu; slot = (slot + 1) & mask)
			if (m_pEntries[slot].m_uKey == key && match(m_pEntries[slot].m_uIndex))
				return m_pEntries[slot].m_uIndex;
		return 0xFFFFFFFFu;
	}

private:
	// Folds the high bits into the low ones, as the mask keeps just the low bits. Without it, keys
	// that differ only high up would crowd into the same slots.
	static uint64_t _Mix(uint64_t k)
	{
		k ^= k >> 33;
		k *= 0xff51afd7ed558ccdull;
		k ^= k >> 33;
		return k;
	}
	// Doubles the table and puts the entries back through Insert. Insert does not call back into
	// here while doing so, because the old entries fill at most a quarter of the new table.
	void _Grow()
	{
		oSMetaClassIndexEntry* old = m_pEntries;
		unsigned const oldCapacity = m_uCapacity;
		m_uCapacity = m_uCapacity ? m_uCapacity * 2 : 256;
		m_pEntries = static_cast<oSMetaClassIndexEntry*>(
			oCBasicAllocator::Allocate(sizeof(oSMetaClassIndexEntry) * m_uCapacity, alignof(oSMetaClassIndexEntry)));
		if (!m_pEntries)
			oOutOfMemory(sizeof(oSMetaClassIndexEntry) * m_uCapacity);
		for (unsigned i = 0; i < m_uCapacity; ++i)
			m_pEntries[i].m_uIndex = 0xFFFFFFFFu;
		// Insert counts the entries again as they go back in.
		m_uCount = 0;
		// Reinsert in index order so that probe order stays registration order.
		oCTVector<oSMetaClassIndexEntry> entries;
		// Slot order would not do: a key's first entry can sit in slot 255 and its second, wrapped
		// round, in slot 0, so this walk would meet the second one first. Hence the sort below.
		for (unsigned i = 0; i < oldCapacity; ++i)
			if (old[i].m_uIndex != 0xFFFFFFFFu)
				entries.AddCopy(old[i]);
		oCBasicAllocator::Deallocate(old);
		for (unsigned i = 1; i < entries.GetLength(); ++i) // insertion sort on the index; nearly sorted already
		{
			oSMetaClassIndexEntry e = entries[i];
			unsigned j = i;
			for (; j > 0 && entries[j - 1].m_uIndex > e.m_uIndex; --j)
				entries[j] = entries[j - 1];
			entries[j] = e;
		}
		for (oSMetaClassIndexEntry const& e : entries)
			Insert(e.m_uKey, e.m_uIndex);
	}

	oSMetaClassIndexEntry* m_pEntries = nullptr;
	unsigned m_uCapacity = 0;
	unsigned m_uCount = 0;
};

// Folds ASCII capitals to lower case before hashing, so "oInt" and "OINT" share a key and one
// table serves both kinds of name look-up. Other bytes count as they are, and the multiplication
// is meant to wrap. The text must not be null.
static uint64_t oMetaClassNameHash(char const* s)
{
	uint64_t h = 1469598103934665603ull;
	for (; *s; ++s)
	{
		// Unsigned, so that a byte above 127 is not sign-extended into the upper bits of the hash.
		unsigned char c = static_cast<unsigned char>(*s);
		if (c >= 'A' && c <= 'Z')
			c = static_cast<unsigned char>(c - 'A' + 'a');
		h ^= c;
		h *= 1099511628211ull;
	}
	return h;
}

// The tables store list positions, not pointers. Changes to registered classes only set a flag
// here; the next Refresh does the work, so a run of changes costs one rebuild.
struct oSMetaClassIndex
{
	oCMetaClassIndexTable m_oById;     // every class id
	oCMetaClassIndexTable m_oByFullId; // hash of the full id
	oCMetaClassIndexTable m_oByName;   // case-insensitive hash of the name
	// Full id of the class at the same list position. Two different ids can have equal hashes, so
	// a hit in m_oByFullId is confirmed against this.
	oCTVector<oCMetaTypeFullId> m_voFullIds;
	// Position the next Add will use; equal to the list length while m_bDirty is false.
	unsigned m_uIndexed = 0;
	bool m_bDirty = false;      // ids changed: every table is rebuilt
	bool m_bNamesDirty = false; // names changed: the name table is rebuilt

	void Clear()
	{
		m_oById.Clear();
		m_oByFullId.Clear();
		m_oByName.Clear();
		m_voFullIds.Clear();
		m_uIndexed = 0;
		m_bDirty = false;
		m_bNamesDirty = false;
	}
	// Takes no position from the caller, so classes must be added in list order.
	void Add(oIMetaClass const& meta, oCMetaTypeFullId const& fullId)
	{
		unsigned const index = m_uIndexed++;
		m_voFullIds.AddCopy(fullId);
		m_oById.Insert(meta.GetId(), index);
		m_oByFullId.Insert(fullId.ComputeHash(), index);
		m_oByName.Insert(oMetaClassNameHash(meta.GetName().Sz()), index);
	}
	void Refresh()
	{
		if (!g_pvpMetaClasses)
			return;
		if (m_bDirty)
		{
			// Clear resets both flags, so this rebuild covers pending name changes as well.
			Clear();
			for (oIMetaClass const* meta : *g_pvpMetaClasses)
			{
				oCMetaTypeFullId fullId;
				meta->AppendId(fullId);
				Add(*meta, fullId);
			}
		}
		else if (m_bNamesDirty)
		{
			// List positions have not moved, so the id tables stay valid and only the names are
			// hashed again.
			m_oByName.Clear();
			for (unsigned i = 0; i < g_pvpMetaClasses->GetLength(); ++i)
				m_oByName.Insert(oMetaClassNameHash((*g_pvpMetaClasses)[i]->GetName().Sz()), i);
			m_bNamesDirty = false;
		}
	}
};
static oSMetaClassIndex g_oMetaClassIndex;

void oCMetaClassLister::_OnRegisteredTypeChanged(bool idChanged)
{
	if (idChanged)
		g_oMetaClassIndex.m_bDirty = true;
	else
		g_oMetaClassIndex.m_bNamesDirty = true;
}

// --- registry -----------------------------------------------------------------------

oCMetaClassLister* oCMetaClassLister::GrabInstance()
{
	// The flag and the list pointers are constant-initialised, so this test holds even when a
	// static object in another file registers something before this file's own statics are
	// constructed.
	if (!g_bMetaClassListerInitialized)
	{
		g_pvpMetaClasses = oNew<oCTVector<oIMetaClass const*>>();
		g_pvpInitMetaClasses = oNew<oCTVector<void (*)()>>();
		g_pvpStaticConstructors = oNew<oCTVector<void (*)(oIMetaClass&)>>();
		g_pvpRefusedMetaClasses = oNew<oCTVector<oIMetaClass*>>();
		g_bMetaClassListerInitialized = true;
	}
	return &g_oMetaClassLister;
}

void oCMetaClassLister::RegisterMetaClassInit(void (*init)())
{
	GrabInstance();
	g_pvpInitMetaClasses->AddCopy(init);
}

static oCTStr<char> oMetaClassPrintableName(oIMetaClass const& meta)
{
	return meta.GetName().IsEmpty() ? oCTStr<char>("<unnamed>") : oCTStr<char>(meta.GetName());
}

// Takes ownership of meta whether it answers true or false: termination deletes listed and refused
// classes alike, so the caller must not. The id has to be complete before the call. On false the
// class cannot be found by any look-up, but the pointer stays usable.
bool oCMetaClassLister::RegisterMetaClass(oIMetaClass& meta, void (*staticConstructor)(oIMetaClass&))
{
	GrabInstance();
	oSMetaClassIndex& index = g_oMetaClassIndex;
	// An id changed since the last look-up would otherwise be compared in its old form.
	index.Refresh();
	oCMetaTypeFullId fullId;
	meta.AppendId(fullId);
	bool const oneId = fullId.GetCount() <= 1;
	unsigned clash = index.m_oByFullId.Find(fullId.ComputeHash(), [&](unsigned i) { return index.m_voFullIds[i] == fullId; });
	if (clash == 0xFFFFFFFFu)
	{
		// One-id classes own their class id; template instances may share
		// the template's id among themselves only.
		unsigned const first = index.m_oById.Find(meta.GetId(), [](unsigned) { return true; });
		// Two buffers of different element types share the Buffer id, and both are accepted
		// because their full ids hold more than one id. A one-id class with that same id is
		// refused, whichever of them came first. Looking at the first holder is enough, since this
		// rule was applied to the others when they registered.
		if (first != 0xFFFFFFFFu && (oneId || index.m_voFullIds[first].GetCount() <= 1))
			clash = first;
	}
	if (clash != 0xFFFFFFFFu || fullId.IsOverflowed())
	{
		oCTString<char> text;
		fullId.FormatTo(text);
		fprintf(stderr, "Reflection: class '%s' (id %s) refused: ", oMetaClassPrintableName(meta).Sz(), text.Sz());
		if (clash != 0xFFFFFFFFu)
			fprintf(stderr, "id already taken by '%s'\n", oMetaClassPrintableName(*(*g_pvpMetaClasses)[clash]).Sz());
		else
			fprintf(stderr, "full id longer than eight ids\n");
		// A refused class also makes CheckUniqueClassIds answer false.
		g_pvpRefusedMetaClasses->AddCopy(&meta);
		return false;
	}
	// Kept in step with the metaclass list: static constructors of classes
	// registered after hook 4000 are dropped with the list.
	g_pvpMetaClasses->AddCopy(&meta);
	// An entry is added even when there is nothing to run, as null, because skipping it would
	// shift the constructors of all later classes.
	if (g_pvpStaticConstructors)
		g_pvpStaticConstructors->AddCopy(staticConstructor == &StaticConstructor ? nullptr : staticConstructor);
	meta._SetRegistered(true);
	if (!index.m_bDirty)
		index.Add(meta, fullId);
	return true;
}

// Handed out while no list exists, so callers can loop without a null test.
static oCTVector<oIMetaClass const*> const g_vpNoRegisteredMetaClasses;

oCTVector<oIMetaClass const*> const& oCMetaClassLister::GetMetaClasses() const
{
	return g_pvpMetaClasses ? *g_pvpMetaClasses : g_vpNoRegisteredMetaClasses;
}

bool oCMetaClassLister::HasMetaClass(oIMetaClass const& meta) const { return GetMetaClasses().Find(&meta); }

// Container instances share a class id, and this gives the first one registered. Use
// TryFindMetaClassByFullId to get a particular instance.
oIMetaClass* oCMetaClassLister::TryFindMetaClass(unsigned classId) const
{
	if (!g_pvpMetaClasses)
		return nullptr;
	g_oMetaClassIndex.Refresh();
	unsigned const i = g_oMetaClassIndex.m_oById.Find(classId, [](unsigned) { return true; });
	return i == 0xFFFFFFFFu ? nullptr : const_cast<oIMetaClass*>((*g_pvpMetaClasses)[i]);
}

// The hash ignores case, so the comparison in the callback decides: "oint" finds "oInt" only when
// caseSensitive is false. A null name gives null.
oIMetaClass* oCMetaClassLister::TryFindMetaClassByName(char const* name, bool caseSensitive) const
{
	if (!g_pvpMetaClasses || !name)
		return nullptr;
	g_oMetaClassIndex.Refresh();
	oCTVector<oIMetaClass const*> const& list = *g_pvpMetaClasses;
	unsigned const i = g_oMetaClassIndex.m_oByName.Find(oMetaClassNameHash(name), [&](unsigned k) {
		char const* candidate = list[k]->GetName().Sz();
		return caseSensitive ? strcmp(candidate, name) == 0 : strcasecmp(candidate, name) == 0;
	});
	return i == 0xFFFFFFFFu ? nullptr : const_cast<oIMetaClass*>(list[i]);
}

oIMetaClass* oCMetaClassLister::TryFindMetaClassByFullId(oCMetaTypeFullId const& fullId) const
{
	if (!g_pvpMetaClasses)
		return nullptr;
	oSMetaClassIndex& index = g_oMetaClassIndex;
	index.Refresh();
	unsigned const i = index.m_oByFullId.Find(fullId.ComputeHash(), [&](unsigned k) { return index.m_voFullIds[k] == fullId; });
	return i == 0xFFFFFFFFu ? nullptr : const_cast<oIMetaClass*>((*g_pvpMetaClasses)[i]);
}

void oCMetaClassLister::ComputeInheritedClasses(oIMetaClass const& base, oCTVector<oIMetaClass const*>& out) const
{
	for (oIMetaClass const* meta : GetMetaClasses())
		if (meta->GetSuperClass() == &base)
			out.AddCopy(meta);
}

// Adds descendants at any depth, without base itself. Each class is tested on its own, so leaving
// out an abstract class does not leave out the concrete ones below it. The out list is not cleared
// first.
void oCMetaClassLister::ComputeAllInheritedClasses(oIMetaClass const& base, oCTVector<oIMetaClass const*>& out, bool includeAbstract) const
{
	for (oIMetaClass const* meta : GetMetaClasses())
		if (meta != &base && meta->IsKindOf(base) && (includeAbstract || !meta->IsAbstract()))
			out.AddCopy(meta);
}

// The marks go first so that the comparisons see the bare name: "oInt&" turns into "oInt" and then
// "int". A name without a match just loses its marks.
void oCMetaClassLister::SimplifyTypeName(oCTString<char>& name)
{
	name.RemoveAny('&');
	name.RemoveAny('*');
	if (name.Equals("oSz"))
		name = oCTStrLiteral<char>("string");
	else if (name.Equals("oInt") || name.Equals("oUInt"))
		name = oCTStrLiteral<char>("int");
	else if (name.Equals("oFloat"))
		name = oCTStrLiteral<char>("float");
	else if (name.Equals("oBool"))
		name = oCTStrLiteral<char>("bool");
}

oIMetaClass* oCMetaClassLister::_GrabNullMetaClass()
{
	if (!g_pNullMetaClass)
		g_pNullMetaClass = oNew<oCMetaClass>();
	return g_pNullMetaClass;
}

// GrabInstance must have run, as the lists are used without a null test. Both counts are taken
// before their loops, and entries are fetched by index, because the calls may register more
// classes and so move the vector's storage.
void oCMetaClassLister::InitializeRegisteredMetaClasses()
{
	unsigned const inits = g_pvpInitMetaClasses->GetLength();
	for (unsigned i = 0; i < inits; ++i)
		(*g_pvpInitMetaClasses)[i]();
	unsigned const count = g_pvpMetaClasses->GetLength();
	for (unsigned i = 0; i < count; ++i)
	{
		oIMetaClass* meta = const_cast<oIMetaClass*>((*g_pvpMetaClasses)[i]);
		if (!meta->HasFlags(oSMetaFlags::Initialized))
			meta->Initialize();
	}
	// Refused classes are initialised too, since code such as _oGrabBufferMetaClass still hands
	// them to its callers.
	for (oIMetaClass* meta : *g_pvpRefusedMetaClasses)
		if (!meta->HasFlags(oSMetaFlags::Initialized))
			meta->Initialize();
}

// Works once: the list is deleted at the end, and its null pointer makes a second call return at
// once and tells RegisterMetaClass to stop storing constructors.
void oCMetaClassLister::InvokeStaticConstructors()
{
	if (!g_pvpStaticConstructors)
		return;
	// Classes registered by a running constructor are beyond this count and their entries are
	// dropped. Containers lose nothing by that, as they register with a null constructor.
	unsigned const n = g_pvpMetaClasses->GetLength();
	for (unsigned i = 0; i < n; ++i)
		if (void (*ctor)(oIMetaClass&) = (*g_pvpStaticConstructors)[i])
		{
			g_sCurrentCategory = c_sEmpty;
			ctor(*const_cast<oIMetaClass*>((*g_pvpMetaClasses)[i]));
		}
	g_sCurrentCategory = c_sEmpty;
	oDelete(g_pvpInitMetaClasses);
	g_pvpInitMetaClasses = oNew<oCTVector<void (*)()>>(); // later registrations still queue harmlessly
	oDelete(g_pvpStaticConstructors);
	g_pvpStaticConstructors = nullptr;
}

// Reached from the shut-down hook and again from the exit guard; the flag turns the second call
// into a no-op. A later GrabInstance would start with fresh lists.
void oCMetaClassLister::TerminateRegisteredMetaClasses()
{
	if (!g_bMetaClassListerInitialized)
		return;
	// Registered classes must therefore come from oNew.
	for (oIMetaClass const* meta : *g_pvpMetaClasses)
		oDelete(const_cast<oIMetaClass*>(meta));
	for (oIMetaClass* meta : *g_pvpRefusedMetaClasses)
		oDelete(meta);
	oDelete(g_pvpMetaClasses);
	oDelete(g_pvpInitMetaClasses);
	oDelete(g_pvpStaticConstructors);
	oDelete(g_pvpRefusedMetaClasses);
	g_pvpMetaClasses = nullptr;
	g_pvpInitMetaClasses = nullptr;
	g_pvpStaticConstructors = nullptr;
	g_pvpRefusedMetaClasses = nullptr;
	g_bMetaClassListerInitialized = false;
	// The stored positions mean nothing once the list is gone.
	g_oMetaClassIndex.Clear();
	oDelete(g_pNullMetaClass);
	g_pNullMetaClass = nullptr;
}

unsigned oCMetaClassLister::GetRefusedCount() const { return g_pvpRefusedMetaClasses ? g_pvpRefusedMetaClasses->GetLength() : 0; }

bool oCMetaClassLister::CheckUniqueClassIds() const
{
	// An independent pass over the list (not through the registration
	// index): every full id once, every one-id class's id once.
	bool ok = GetRefusedCount() == 0;
	oCTVector<oIMetaClass const*> const& list = GetMetaClasses();
	oCMetaClassIndexTable byFullId, byId;
	oCTVector<oCMetaTypeFullId> fullIds;
	for (unsigned i = 0; i < list.GetLength(); ++i)
	{
		oCMetaTypeFullId fullId;
		list[i]->AppendId(fullId);
		fullIds.AddCopy(fullId);
		// Searched before class i is inserted, so a class is never reported as clashing with
		// itself.
		unsigned const same = byFullId.Find(fullId.ComputeHash(), [&](unsigned k) { return fullIds[k] == fullId; });
		// Accepts an earlier holder of the id only if one of the two is a one-id class; two
		// vectors with different elements pass.
		unsigned const sameId = byId.Find(list[i]->GetId(), [&](unsigned k) { return fullId.GetCount() <= 1 || fullIds[k].GetCount() <= 1; });
		unsigned const other = same != 0xFFFFFFFFu ? same : sameId;
		if (other != 0xFFFFFFFFu)
		{
			fprintf(stderr, "Reflection: classes '%s' and '%s' share the class id %u\n", oMetaClassPrintableName(*list[other]).Sz(),
				oMetaClassPrintableName(*list[i]).Sz(), list[i]->GetId());
			ok = false;
		}
		byFullId.Insert(fullId.ComputeHash(), i);
		byId.Insert(list[i]->GetId(), i);
	}
	if (GetRefusedCount())
		fprintf(stderr, "Reflection: %u class registration(s) refused for ids already taken\n", GetRefusedCount());
	return ok;
}

bool oCMetaClassLister::GetStartUpCheckResult() { return g_bMetaClassStartUpCheck; }

// --- start-up and shut-down hooks ---------------------------------------------------

static void _oCMetaClassListerInitializeRegisteredMetaClasses(bool start)
{
	if (start)
	{
		oCMetaClassLister* lister = oCMetaClassLister::GrabInstance();
		lister->InitializeRegisteredMetaClasses();
		g_bMetaClassStartUpCheck = lister->CheckUniqueClassIds();
	}
	else
		g_oMetaClassLister.TerminateRegisteredMetaClasses();
}

static void _oCMetaClassListerInvokeStaticConstructors(bool start)
{
	if (start)
		oCMetaClassLister::GrabInstance()->InvokeStaticConstructors();
}

// Labels for the members registered without one.
static void _oGenerateDummyLabels(bool start)
{
	if (!start)
		return;
	for (oIMetaClass const* meta : g_oMetaClassLister.GetMetaClasses())
	{
		for (oIMetaMethod* method : meta->GetMethods())
			if (!method->HasLabel())
				oIMetaItem::BuildDummyLabel(method->GetCleanName(), method->GrabLabel());
		for (oIMetaAttribute* attribute : meta->GetAttributes())
		{
			if (attribute->HasLabel())
				continue;
			oCTStr<char> name = attribute->GetName();
			// Skips to the first capital, so "m_uCount" gives "Count". A name without capitals
			// ends up empty and gets no label.
			while (name.IsNotEmpty() && !(name[0] >= 'A' && name[0] <= 'Z'))
				++name;
			if (name.IsNotEmpty())
				oIMetaItem::BuildDummyLabel(name, attribute->GrabLabel());
		}
		for (oIMetaProperty* property : meta->GetProperties())
		{
			if (property->HasLabel())
				continue;
			oCTStr<char> name = property->GetName();
			if (property->HasGetter() && property->HasSetter())
			{
				// For a name such as "GetWidth/SetWidth" this keeps "SetWidth". The not-found test
				// matters because slash + 1 would otherwise be a meaningless offset.
				uint32_t const slash = name.FindFirstIndex('/');
				if (slash != c_uStrNotFound)
					name += slash + 1;
			}
			name = oIMetaItem::GetCleanName(name);
			static char const* const s_aszAccessorPrefixes[] = {"Is", "Get", "Set"};
			// The prefixes are tried once each, in this order and without stopping at a hit:
			// "IsGetReady" loses both and gives "Ready", while "GetIsOpen" gives "IsOpen".
			for (char const* prefix : s_aszAccessorPrefixes)
			{
				oCTStr<char> const p(prefix);
				// The capital after the prefix keeps words like "Settings" whole. The strict
				// length test keeps the index inside the name and leaves a bare "Get" alone.
				if (name.GetLength() > p.GetLength() && name.StartsWith(p) && name[p.GetLength()] >= 'A' && name[p.GetLength()] <= 'Z')
					name += p.GetLength();
			}
			oIMetaItem::BuildDummyLabel(name, property->GrabLabel());
		}
	}
}

static void _oCMetaClassListerPassToChildren(bool start)
{
	if (!start)
		return;
	for (oIMetaClass const* meta : g_oMetaClassLister.GetMetaClasses())
		if (!meta->GetSuperClass())
			const_cast<oIMetaClass*>(meta)->PassToChildren();
}

static void _oBuildFinalNames(bool start)
{
	oCTVector<oIMetaClass const*> const& list = g_oMetaClassLister.GetMetaClasses();
	for (unsigned i = 0; i < list.GetLength(); ++i)
	{
		oIMetaClass* meta = const_cast<oIMetaClass*>(list[i]);
		if (start)
			meta->BuildFinalName();
		else
			meta->CleanFinalName();
	}
	// Checked again once every class exists (containers are made while the
	// static constructors run), with final names in the messages.
	if (start)
		g_bMetaClassStartUpCheck = g_oMetaClassLister.CheckUniqueClassIds() && g_bMetaClassStartUpCheck;
}

// No render side installs an icon-image provider in this program; a plain
// one is installed so that callers always find a provider.
static void _oSetDefaultIconMetaItemUserDataApi(bool start)
{
	// Static because SetIconApi receives its address, which must stay valid after this function
	// returns.
	static oIIconMetaItemUserDataApi s_oDefaultIconApi;
	if (start && !oIMetaItem::GetIconApi())
		oIMetaItem::SetIconApi(&s_oDefaultIconApi);
}

static oCGlobalFunction g_oMetaIconApiHook(&_oSetDefaultIconMetaItemUserDataApi, oStartup::c_uMetaIcons, "_oSetIconMetaItemUserDataApi");
static oCGlobalFunction g_oMetaClassInitHook(&_oCMetaClassListerInitializeRegisteredMetaClasses, oStartup::c_uMetaClassInit,
	"_oCMetaClassListerInitializeRegisteredMetaClasses");
static oCGlobalFunction g_oMetaClassStaticCtorsHook(&_oCMetaClassListerInvokeStaticConstructors, oStartup::c_uMetaClassStatics,
	"_oCMetaClassListerInvokeStaticConstructors");
static oCGlobalFunction g_oMetaDummyLabelsHook(&_oGenerateDummyLabels, oStartup::c_uDummyLabels, "_oGenerateDummyLabels");
static oCGlobalFunction g_oMetaPassToChildrenHook(&_oCMetaClassListerPassToChildren, oStartup::c_uPassToChildren, "_oCMetaClassListerPassToChildren");
static oCGlobalFunction g_oMetaFinalNamesHook(&_oBuildFinalNames, oStartup::c_uFinalNames, "_oBuildFinalNames");

// The registry's own destructor frees whatever the shut-down hook left.
struct oSMetaClassListerExitGuard
{
	~oSMetaClassListerExitGuard() { g_oMetaClassLister.TerminateRegisteredMetaClasses(); }
};
// Declared last so that it is destroyed before the file's other namespace-scope statics:
// termination still needs the index and the lister.
static oSMetaClassListerExitGuard g_oMetaClassListerExitGuard;
