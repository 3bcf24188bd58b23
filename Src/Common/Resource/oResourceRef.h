#pragma once
// Resource references: a resource named by the archive it lives in (a
// top-level folder of the resource root) and its path inside that archive.
// Archive ids and paths compare exactly in equality and without regard to
// case in every look-up.

#include <cstdint>

#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"

class oIMetaClass;
class oISerializer;
class oITypeFormatParam;
template <class T, class C>
struct oSTStringFormat;

inline constexpr oCTStrLiteral<char> g_DynamicArchiveId(">DYN");
inline constexpr oCTStrLiteral<char> g_DefaultArchiveId(">DEFARCHIVE");
inline constexpr oCTStrLiteral<char> g_DefaultResourceId(">DEFRSC");
inline constexpr oCTStrLiteral<char> g_EdDataArchiveId("_EdData");
inline constexpr oCTStrLiteral<char> g_sCommonResources("CommonResources");

class oCResourceRef
{
public:
	static constexpr unsigned c_uClassId = 6744155;

	oCResourceRef() = default;
	explicit oCResourceRef(oIMetaClass const* resourceClass) : m_pResourceClass(resourceClass) {}
	oCResourceRef(oCTStr<char> const& archiveId, oCTStr<char> const& path, oIMetaClass const* resourceClass = nullptr)
		: m_sArchiveId(archiveId), m_sPath(path), m_pResourceClass(resourceClass), m_bEmpty(ComputeEmptyFlag(archiveId, path))
	{
	}
	oCResourceRef(oCTStr<char> const& archiveId, oCTStr<char> const& path, oIMetaClass const* resourceClass, bool empty)
		: m_sArchiveId(archiveId), m_sPath(path), m_pResourceClass(resourceClass), m_bEmpty(empty)
	{
	}

	void Set(oCTStr<char> const& archiveId, oCTStr<char> const& path);
	void Set(oCTStr<char> const& archiveId, oCTStr<char> const& path, oIMetaClass const* resourceClass);
	void Clear();
	static bool ComputeEmptyFlag(oCTStr<char> const& archiveId, oCTStr<char> const& path) { return archiveId.IsEmpty() && path.IsEmpty(); }
	void _ComputeEmptyFlag() { m_bEmpty = ComputeEmptyFlag(m_sArchiveId, m_sPath); }

	oCTString<char> const& GetArchiveId() const { return m_sArchiveId; }
	oCTString<char> const& GetPath() const { return m_sPath; }
	oIMetaClass const* GetResourceClass() const { return m_pResourceClass; }
	void SetResourceClass(oIMetaClass const* resourceClass) { m_pResourceClass = resourceClass; }
	bool IsEmpty() const { return m_bEmpty; }

	// Exact comparison of both texts; the class is not compared.
	bool operator==(oCResourceRef const& o) const;
	bool operator!=(oCResourceRef const& o) const { return !(*this == o); }

	bool IsDefault() const { return m_sArchiveId.Equals(g_DefaultArchiveId); }
	bool IsDynamic() const { return m_sArchiveId.Equals(g_DynamicArchiveId); }
	static bool IsResourceRefDynamic(oCTStr<char> const& archiveId, oCTStr<char> const&) { return archiveId.Equals(g_DynamicArchiveId); }
	bool IsVisibleForUser() const;

	// "[" archive id "/" path "]".
	void Format(oCTString<char>& out) const;
	void Format(oCTString<wchar_t>& out) const;
	// After the last '/' of the path, or the whole path.
	oCTStr<char> GetFileName() const;

	// The file on disk: the entry's source path when the archive lists the
	// path (whatever case was asked), else the archive's folder + path, else
	// root + archive id + "/" + path. Empty when the id or the path would leave
	// the resource root.
	void GetSourceFilePath(oCTString<char>& out, bool unused = true) const;
	bool GetSourcePathExists() const;
	// From a full or root-relative file path; false when no reference could be
	// made (a path without separator leaves the reference unchanged).
	bool SetFromFilePath(oCTStr<char> const& path);
	// False with "<class>Ref '<path>' not found" when the source file is missing.
	bool GameCheck(oCTString<char>& message) const;
	// Starts this program again, without waiting, with "-ed=<source path>"
	// (an argument vector: no shell reads the path).
	bool EditInNewProcess() const;
	// Two unnamed strings, archive id then path, with back-slashes in place of
	// '/'; the class is not stored.
	bool Serialize(oISerializer& serializer, char const* name = nullptr);
	bool SelfCheck() const { return m_sArchiveId.SelfCheck() && m_sPath.SelfCheck(); }

	oCTString<char> m_sArchiveId;
	oCTString<char> m_sPath;
	oIMetaClass const* m_pResourceClass = nullptr;
	bool m_bEmpty = true;

	static oCResourceRef const Empty;
};

extern oCResourceRef const c_rrDynamicResourceRef;
extern oCResourceRef const c_rrDefaultResourceRef;

// A reference with the class it is to be loaded as.
struct oCResourceRefClass
{
	oCResourceRef m_oRef;
	oIMetaClass const* m_pClass = nullptr;
	bool operator==(oCResourceRefClass const& o) const { return m_oRef == o.m_oRef && m_pClass == o.m_pClass; }
};

class oCResourceRefClassList : public oCTVector<oCResourceRefClass>
{
public:
	void Add(oCResourceRefClass const& item);
	void Merge(oCResourceRefClassList const& other);
	// One line per non-empty reference: archive id|path|class name (NONE).
	bool SaveToCache(oCTStr<char> const& path) const;
	bool ReadFromCache(oCTStr<char> const& path);
};

// --- path checks shared by the resource layer ---------------------------------

// A path is safe to append to a folder of the resource root when it is not
// absolute (no leading separator, no drive colon) and none of its components,
// split at '/' or back-slash, is "..".
bool oResourceIsSafeRelativePath(oCTStr<char> const& path);
// The largest text file (resource cache, reference cache) the layer reads.
inline constexpr uint64_t c_u64ResourceTextFileMaxBytes = 64u << 20;

// Text form: "[archive id/path]" whatever the format code.
template <class C>
struct oSTStringFormat<oCResourceRef, C>
{
	static void Format(oCResourceRef const& ref, oCTString<C>& out, oITypeFormatParam&) { ref.Format(out); }
};
