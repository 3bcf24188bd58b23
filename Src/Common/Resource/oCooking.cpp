/*
 * Cooks one archive entry into a file under the cooking folder. oCookArchiveEntry drives the work:
 * it gathers the configuration files around the source, lets the cooker choose a variant from
 * them, then builds the cooking info, whose cooked path depends on that variant. The cooker then
 * cooks, unless the cooked file is already recent enough. The global archive manager supplies the
 * resource root and the platforms file used along the way.
 */
#include "Resource/oCooking.h"

#include "Files/oFile.h"
#include "Kernel/Platform/oPath.h"
#include "Reflection/oMetaClass.h"
#include "Resource/oArchive.h"

oCCookingPlatform const oCCookingPlatform::PfmEditor(oCTStrLiteral<char>("Editor"));

oCTStr<char> oSCookingPlatform::GetLabel(EType value)
{
	// Indexed by the enumeration value, so the order must follow EType; GetLabel answers an empty
	// string for Count and above.
	static char const* const s_aszLabels[Count] = {"Win", "Mac", "Linux", "XOne", "Ps4", "Switch", "Ios", "Android"};
	return value < Count ? oCTStr<char>(s_aszLabels[value]) : oCTStr<char>();
}

void oEnumStaticConstructor(oCEnumMetaClass& meta, oSCookingPlatform::EType*)
{
	static char const* const s_aszCookingPlatformNames[oSCookingPlatform::Count] = {"oSCookingPlatform::Win", "oSCookingPlatform::Mac",
		"oSCookingPlatform::Linux", "oSCookingPlatform::XOne", "oSCookingPlatform::Ps4", "oSCookingPlatform::Switch", "oSCookingPlatform::Ios",
		"oSCookingPlatform::Android"};
	meta.SetName(oCTStrLiteral<char>("oSCookingPlatform::EType"));
	meta.SetLabel(oCTStrLiteral<char>("Cooking platform"));
	// Ids follow the values without gaps: Win gets 0x0C00C101 and Android, value 7, gets
	// 0x0C00C108.
	for (unsigned v = 0; v < oSCookingPlatform::Count; ++v)
		meta.AddEnumValue(oSCookingPlatform::c_uFirstValueId + v, int(v), oCTStr<char>(s_aszCookingPlatformNames[v]),
			oSCookingPlatform::GetLabel(oSCookingPlatform::EType(v)));
}
oREGISTER_ENUM(oSCookingPlatform::EType)

oCResourceCookingInfo::oCResourceCookingInfo(oIMetaClass const& resourceClass, oCArchiveEntry const& entry, oCTStr<char> const& variant,
	oCTStr<char> const& cookingFolder, oCConfigFileSet* configuration, oCCookingPlatform const* platform)
	: m_pEntry(&entry), m_pConfiguration(configuration), m_pPlatform(platform)
{
	// Without a cooking folder the cooked path and temporary folder stay empty, but the source
	// path can still be read through the entry.
	if (cookingFolder.IsEmpty())
		return;
	m_sCookingFolder = cookingFolder;
	entry.BuildCookedFileName(resourceClass, variant, cookingFolder, m_sCookedPath);
	// The folder becomes a single path element, so "_Cooking" gives "_Temp/_Cooking/" under the
	// root. The root is joined as it is and must already end with a separator.
	oCTString<char> flat(cookingFolder);
	flat.Replace(oCTStrLiteral<char>("../"), oCTStr<char>());
	flat.RemoveAny('/');
	m_sTmpFolder = GetArchiveManagerResourceRootDirectory();
	m_sTmpFolder += "_Temp/";
	m_sTmpFolder += flat;
	m_sTmpFolder += '/';
}

oCTString<char> const& oCResourceCookingInfo::GetSourceFilePath() const { return m_pEntry->GetSourcePath(); }

oCTString<char> oCResourceCookingInfo::GetTmpFileFromEntry(oCTStr<char> const& suffix, unsigned n) const
{
	oCreateDirectory(m_sTmpFolder, oSDirectoryCreate::AcceptExisting, true);
	oCTString<char> name;
	oCArchive const* archive = m_pEntry->GetArchive();
	name += archive ? oCTStr<char>(archive->GetArchiveId()) : oCTStr<char>();
	name += '_';
	name += m_pEntry->GetPath();
	name.AddPrint("_%u", n);
	// Done before the folder and suffix are joined, so the folder keeps its separators: archive
	// "Textures", path "ui/a.png", n 2 and suffix ".tmp" give "Textures_ui_a.png_2.tmp".
	name.Replace('/', '_');
	oCTString<char> out(m_sTmpFolder);
	out += name;
	out += suffix;
	return out;
}

bool oCResourceCookingInfo::CopySourceToCooking(oCTStr<char> const& from, oCTStr<char> const& to)
{
	if (from.IsEmpty() || !oFile::GetFileExists(from))
		return false;
	// A read-only target from an earlier cook has to be made writable before it can be
	// overwritten.
	if (oFile::GetFileExists(to) && oFileIsReadOnly(to) && !oSetFileReadOnly(to, false))
		return false;
	oCreateDirectory(oFilePath::GetDirectory(to), oSDirectoryCreate::AcceptExisting, true);
	if (!oFile::CopyFile(from, to))
		return false;
	// IsCookUpToDate compares modification times, so the copy must be stamped as new; a failed
	// touch fails the whole copy.
	return oFile::TouchFile(to);
}

void oCResourceCookingInfo::ConfigureConfigFileSet(oCTStr<char> const& sourcePath, oCConfigFileSet& set, oCCookingPlatform const* platform)
{
	// The platform's whole chain goes in before the general one.
	if (platform)
		_ConfigureConfigFileSet(sourcePath, set, platform->GetName());
	_ConfigureConfigFileSet(sourcePath, set, oCTStr<char>());
}

void oCResourceCookingInfo::_ConfigureConfigFileSet(oCTStr<char> const& sourcePath, oCConfigFileSet& set, oCTStr<char> const& platformName)
{
	// For "Textures/ui/a.png" and Linux this adds "a.png_Linux.ini" beside the source, then
	// "oImportLinux.ini" from "ui", from "Textures" and so on upwards.
	oCTString<char> own(sourcePath);
	if (platformName.IsNotEmpty())
	{
		own += '_';
		own += platformName;
	}
	own += ".ini";
	set.AddCfgFile(own);
	oCTString<char> name("oImport");
	name += platformName;
	name += ".ini";
	oCTString<char> const& root = GetArchiveManagerResourceRootDirectory();
	oCTString<char> folder = oFilePath::GetDirectory(sourcePath);
	// Walks up to the root (at most as many steps as the path has elements).
	for (unsigned guard = 0; folder.IsNotEmpty() && guard < 256; ++guard)
	{
		oCTString<char> file(folder);
		file += name;
		set.AddCfgFile(file);
		// Tested after the folder's file was added, so the root's own file is part of the chain.
		if (folder.Equals(root))
			break;
		// Without its last separator, "Textures/ui" yields the parent "Textures/" from
		// GetDirectory; with it the walk would stay in place.
		folder.ReduceLength(folder.GetLength() - 1);
		if (folder.EndsWith(g_sCommonResources) || folder.IsEmpty())
			break;
		folder = oFilePath::GetDirectory(folder);
	}
}

void oCResourceCookingInfo::AddExtraResourceToCook(oCResourceRef const& ref, oIMetaClass const& resourceClass)
{
	// Without a list from SetExtraResources the request is dropped silently.
	if (m_pExtraResources)
	{
		oCResourceRefClass& item = m_pExtraResources->Add();
		item.m_oRef = ref;
		item.m_pClass = &resourceClass;
	}
}

bool oIResourceCooker::GetVariantForPlatform(oCCookingPlatform const& platform, oCResourceRef const& ref, oCConfigFileSet const& configuration,
	oCCookingVariant& variant)
{
	variant = c_sGenCookExtension;
	oCTStr<char> const className = GetResourceClass().GetName();
	oCTStrLiteral<char> const defaultSection("Default");
	// The files that apply to this resource come first: any of them naming the
	// class for the platform, then any of them naming it by default.
	oCTString<char> value;
	if (configuration.ReadString(platform.GetName(), className, value) || configuration.ReadString(defaultSection, className, value))
		variant = value;
	else
	{
		oCTString<char> path;
		g_oArchiveManager.GetCookingPlatformsFileName(path);
		oCConfigFile platforms;
		// With no readable platforms file the ".gen" variant set at the top stands, and
		// IsVariantValid is not asked.
		if (!oFile::GetFileExists(path) || !platforms.Open(path))
			return true;
		oCTString<char> key(className), list;
		key += "_gen";
		if (platforms.ReadString(platform.GetName(), key, list))
		{
			oCTString<char> wanted(ref.GetArchiveId());
			wanted += '\\';
			wanted += ref.GetPath();
			oCTVector<oCTString<char>> items;
			list.Split(',', items);
			for (oCTString<char> const& item : items)
				if (item.Equals(wanted))
				{
					variant = c_sGenCookExtension;
					return true;
				}
		}
		if (platforms.ReadString(platform.GetName(), className, value) || platforms.ReadString(defaultSection, className, value))
			variant = value;
	}
	// The variant is already filled in here, so a caller can report the one that was refused.
	if (!variant.Contains('.'))
		return false;
	return IsVariantValid(variant);
}

bool oIResourceCooker::IsCookUpToDate(oCCookingVariant const&, oCResourceCookingInfo& info)
{
	oCTString<char> const& source = info.GetSourceFilePath();
	if (source.IsEmpty() || !oFile::GetFileExists(source) || !oFile::GetFileExists(info.GetCookedPath()))
		return false;
	// Equal times count as up to date.
	return oGetFileLastModifTime(info.GetCookedPath()) >= oGetFileLastModifTime(source);
}

oSCookResult::EType oCookArchiveEntry(oIResourceCooker& cooker, oCArchiveEntry const& entry, oCCookingPlatform const& platform, bool force,
	oCCookingVariant& variant)
{
	oCArchive const* archive = entry.GetArchive();
	if (!archive)
		return oSCookResult::Failed;
	oCConfigFileSet configuration;
	oCResourceCookingInfo::ConfigureConfigFileSet(entry.GetSourcePath(), configuration, &platform);
	oCResourceRef const ref(archive->GetArchiveId(), entry.GetPath(), &cooker.GetResourceClass());
	if (!cooker.GetVariantForPlatform(platform, ref, configuration, variant))
		return oSCookResult::InvalidVariant;
	// The cooked path is fixed here from the chosen variant; a later change by PatchVariant does
	// not move it.
	oCResourceCookingInfo info(cooker.GetResourceClass(), entry, variant, c_sCookingFolderName, &configuration, &platform);
	if (!force && cooker.IsCookUpToDate(variant, info))
		return oSCookResult::UpToDate;
	cooker.OnNotifyPreCook(oCGlobalCookingInfos());
	// A refused patch skips Cook, yet the post-cook notification still runs, so the two
	// notifications stay paired.
	bool const ok = cooker.PatchVariant(info, variant) && cooker.Cook(variant, info);
	cooker.OnNotifyPostCook(oCGlobalCookingInfos());
	return ok ? oSCookResult::Cooked : oSCookResult::Failed;
}
