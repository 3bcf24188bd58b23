#pragma once
// Cooking: the platforms cooked for, the cooking information of one resource
// (its cooked file, temporary files and the chain of configuration files that
// apply to it), the cooker interface with the variant choice driven by
// "oCookingPlatforms.ini", and the two cookers every build has.

#include "Files/oConfigFile.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"
#include "Reflection/oMetaEnum.h"
#include "Resource/oResourceRef.h"

class oCArchiveEntry;
class oIMetaClass;

struct oSCookingPlatform
{
	// The enumeration's class id; its values have the ids c_uFirstValueId + value.
	static constexpr unsigned c_uClassId = 0x0C00C100;
	static constexpr unsigned c_uFirstValueId = 0x0C00C101;
	enum EType : unsigned int
	{
		Win = 0,
		Mac,
		Linux,
		XOne,
		Ps4,
		Switch,
		Ios,
		Android,
		Count,
	};
	static oCTStr<char> GetLabel(EType value);
	static bool IsPc(EType value) { return value < XOne; }
	static bool IsTablet(EType value) { return value == Ios || value == Android; }
};
oDECLARE_ENUM(oSCookingPlatform::EType, oSCookingPlatform::c_uClassId)

class oCCookingPlatform
{
public:
	explicit oCCookingPlatform(oCTStr<char> const& name) : m_sName(name) {}
	oCTString<char> const& GetName() const { return m_sName; }
	oCTString<char> m_sName;
	static oCCookingPlatform const PfmEditor;
};

inline constexpr oCTStrLiteral<char> c_sGenCookExtension(".gen");
typedef oCTString<char> oCCookingVariant;

class oCResourceCookingInfo
{
public:
	oCResourceCookingInfo(oIMetaClass const& resourceClass, oCArchiveEntry const& entry, oCTStr<char> const& variant,
		oCTStr<char> const& cookingFolder, oCConfigFileSet* configuration, oCCookingPlatform const* platform);

	oCTString<char> const& GetSourceFilePath() const;
	oCTString<char> const& GetCookedPath() const { return m_sCookedPath; }
	oCTString<char> const& GetTmpFolder() const { return m_sTmpFolder; }
	oCArchiveEntry const* GetEntry() const { return m_pEntry; }
	oCConfigFileSet* GetConfiguration() const { return m_pConfiguration; }
	oCCookingPlatform const* GetPlatform() const { return m_pPlatform; }
	// Temporary folder + "<archive id>_<path>_<n>" ('/' as '_') + suffix.
	oCTString<char> GetTmpFileFromEntry(oCTStr<char> const& suffix, unsigned n) const;
	bool CopySourceToCooking() const { return CopySourceToCooking(GetSourceFilePath(), m_sCookedPath); }
	static bool CopySourceToCooking(oCTStr<char> const& from, oCTStr<char> const& to);
	static void ConfigureConfigFileSet(oCTStr<char> const& sourcePath, oCConfigFileSet& set, oCCookingPlatform const* platform);
	static void _ConfigureConfigFileSet(oCTStr<char> const& sourcePath, oCConfigFileSet& set, oCTStr<char> const& platformName);
	void AddExtraResourceToCook(oCResourceRef const& ref, oIMetaClass const& resourceClass);
	void SetExtraResources(oCTVector<oCResourceRefClass>* list) { m_pExtraResources = list; }

	oCArchiveEntry const* m_pEntry;
	oCTString<char> m_sCookedPath;
	oCTString<char> m_sCookingFolder;
	oCTString<char> m_sTmpFolder;
	oCConfigFileSet* m_pConfiguration;
	oCTVector<oCResourceRefClass>* m_pExtraResources = nullptr;
	oCCookingPlatform const* m_pPlatform;
};

class oCGlobalCookingInfos
{
};

class oIResourceCooker
{
public:
	explicit oIResourceCooker(oIMetaClass const& resourceClass) : m_pResourceClass(&resourceClass) {}
	virtual ~oIResourceCooker() = default;
	virtual oIMetaClass const& GetResourceClass() const { return *m_pResourceClass; }
	// False when the chosen variant has no '.' or is not valid for the cooker.
	virtual bool GetVariantForPlatform(oCCookingPlatform const& platform, oCResourceRef const& ref, oCConfigFileSet const& configuration,
		oCCookingVariant& variant);
	virtual bool PatchVariant(oCResourceCookingInfo&, oCCookingVariant&) { return true; }
	virtual bool IsVariantValid(oCCookingVariant const& variant) { return variant.Equals(c_sGenCookExtension); }
	virtual bool IsCookUpToDate(oCCookingVariant const& variant, oCResourceCookingInfo& info);
	virtual bool Cook(oCCookingVariant const& variant, oCResourceCookingInfo& info) = 0;
	virtual void OnNotifyPreCook(oCGlobalCookingInfos const&) {}
	virtual void OnNotifyPostCook(oCGlobalCookingInfos const&) {}
	virtual bool CanBeThreaded() const { return false; }

private:
	oIMetaClass const* m_pResourceClass;
};

class oCCopyResourceCooker : public oIResourceCooker
{
public:
	using oIResourceCooker::oIResourceCooker;
	bool Cook(oCCookingVariant const&, oCResourceCookingInfo& info) override { return info.CopySourceToCooking(); }
};

class oCNullResourceCooker : public oIResourceCooker
{
public:
	using oIResourceCooker::oIResourceCooker;
	bool IsCookUpToDate(oCCookingVariant const&, oCResourceCookingInfo&) override { return true; }
	bool Cook(oCCookingVariant const&, oCResourceCookingInfo&) override { return true; }
};

// --- cooking one entry -------------------------------------------------------------

struct oSCookResult
{
	enum EType : unsigned int
	{
		Cooked = 0,
		UpToDate,
		InvalidVariant, // the configuration chose a variant the cooker refuses
		Failed,
	};
};

// Cooks one archive entry into the cooking folder for the platform: the
// variant comes from the entry's configuration files and the platforms file
// (given back in variant, also when refused), and a cook that is up to date is
// skipped unless forced. The cooker is told before and after the cook.
oSCookResult::EType oCookArchiveEntry(oIResourceCooker& cooker, oCArchiveEntry const& entry, oCCookingPlatform const& platform, bool force,
	oCCookingVariant& variant);
