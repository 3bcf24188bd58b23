/*
 * Turns a text font and the language files beside it into binary fonts. Cook converts the main
 * font, checks that its page exists in the same archive, then converts each language file found;
 * the first failure ends the cook with its reason. IsCookUpToDate walks the language files through
 * the same helper, so both agree on which files count and where their cooked copies lie.
 */
#include "oFontCooker.h"

#include "oCookedObject.h"

#include "Files/oFile.h"
#include "Kernel/Platform/oPath.h"
#include "Render/2d/oFont.h"
#include "Resource/oArchive.h"

oCFontCooker::oCFontCooker() : oIResourceCooker(*oCTRegisterClass<oCFont>::MetaClass()) {}

namespace
{
	// Calls f(source, cooked) for every language file beside the font.
	template <class F>
	bool ForEachLanguageFile(oCResourceCookingInfo const& info, F&& f)
	{
		oCTString<char> cooked(info.GetCookedPath());
		cooked.RemoveEndIfIs(c_sGenCookExtension);
		cooked += ".fnt"; // stands for the extension the font's own lookup takes off
		for (unsigned i = 0; i < oSLanguage::Count; ++i)
		{
			oSLanguage::EType const language = oSLanguage::EType(i);
			oCTString<char> const source = oCFont::BuildLanguageFileName(info.GetSourceFilePath(), language, false);
			// A language without a file is skipped, so a font with none at all still succeeds;
			// only a false from f ends the walk early.
			if (source.IsEmpty() || !oFile::GetFileExists(source))
				continue;
			if (!f(source, oCFont::BuildLanguageFileName(cooked, language, true)))
				return false;
		}
		return true;
	}

	// The text font read, given its UVs on the page size it declares, and
	// written in binary; false with the reason.
	bool CookFile(oCTStr<char> const& source, oCTStr<char> const& cooked, oCBmFont& font, oCTString<char>& reason)
	{
		if (!font.LoadFromText(source) || !font.m_uScaleWidth || !font.m_uScaleHeight)
			reason.AddPrint("%s: is not a readable text font with a page size", oCTString<char>(source).GetPtr());
		if (reason.IsNotEmpty())
			return false;
		// A page of 256 by 128 gives 0.00390625 by 0.0078125. The zero test above keeps both
		// divisions finite.
		oCVec2 const inverse(1.f / float(font.m_uScaleWidth), 1.f / float(font.m_uScaleHeight));
		for (oCBmFontChar& glyph : font.m_aChars)
			glyph.ComputeUv(inverse);
		if (!oIResource::_CreateCookingFolderIfNeeded(cooked) || !font.SaveToBinary(cooked))
			reason.AddPrint("cannot write %s", oCTString<char>(cooked).GetPtr());
		return reason.IsEmpty();
	}
}

bool oCFontCooker::IsCookUpToDate(oCCookingVariant const& variant, oCResourceCookingInfo& info)
{
	if (!oIResourceCooker::IsCookUpToDate(variant, info))
		return false;
	// Equal times count as up to date.
	return ForEachLanguageFile(info, [](oCTStr<char> const& source, oCTStr<char> const& cooked) {
		return oFile::GetFileExists(cooked) && oGetFileLastModifTime(cooked) >= oGetFileLastModifTime(source);
	});
}

bool oCFontCooker::Cook(oCCookingVariant const&, oCResourceCookingInfo& info)
{
	oCTString<char> reason;
	oCBmFont font;
	if (!CookFile(info.GetSourceFilePath(), info.GetCookedPath(), font, reason))
		return oTarnCookFail(info, reason.GetPtr());
	// The page must be there for the font to draw.
	oCArchiveEntry const& entry = *info.GetEntry();
	oCTString<char> page = oFilePath::GetDirectory(entry.GetPath());
	page += font.m_sPageFile;
	oCArchive const* archive = entry.GetArchive();
	oCArchiveEntry const* found = archive ? g_oArchiveManager.FindArchiveEntry(oCResourceRef(archive->GetArchiveId(), page)) : nullptr;
	// Finding an entry does not prove that its file exists, so the disk is asked as well.
	if (!found || !oFile::GetFileExists(found->GetSourcePath()))
	{
		reason.AddPrint("%s: its page %s is not in its archive", info.GetSourceFilePath().GetPtr(), page.GetPtr());
		return oTarnCookFail(info, reason.GetPtr());
	}
	bool const languages = ForEachLanguageFile(info, [&](oCTStr<char> const& source, oCTStr<char> const& cooked) {
		oCBmFont language;
		return CookFile(source, cooked, language, reason);
	});
	// The reason was filled by the CookFile call that failed. The main font's cooked file is
	// already written by then, and oTarnCookFail removes it, so the next run cooks the font again.
	return languages || oTarnCookFail(info, reason.GetPtr());
}
