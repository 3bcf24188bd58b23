/*
 * Turns the shader descriptions of the "shaders" archive into files an install can read: stage
 * sources with their includes inlined, and a binary list of variant words. oCookShaderArchive
 * walks the archive and hands each description that has a source file to the pair cook and then to
 * the variant list cook. Both compare the new content with what is on disk and write only on a
 * difference. The caller's written counter runs through all of them, is never reset here and
 * counts real writes.
 */
#include "Render/Shaders/oShaderCooking.h"

#include <cstring>

#include "Files/oFile.h"
#include "Files/oSourcePreprocessor.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Platform/oPath.h"
#include "Render/Shaders/oShader.h"
#include "Resource/oArchive.h"
#include "Resource/oCooking.h"

namespace
{
	// The source with its includes inlined, conditionals kept.
	bool InlineIncludes(oCTStr<char> const& path, oCTVector<oCTString<char>> const& includes, oCTString<char>& out)
	{
		// The source's own folder goes in ahead of the caller's include folders.
		oCTVector<oCTString<char>> folders;
		folders.AddCopy(oFilePath::GetDirectory(path));
		for (oCTString<char> const& folder : includes)
			folders.AddCopy(folder);
		// C++ has no zero-length arrays, so a single null pointer stands for an empty list of
		// defines.
		char const* const noDefines[1] = {nullptr};
		oCSourcePreprocessor preprocessor;
		if (preprocessor.OpenShaderFile(oFilePath::GetFileName(path), out, folders, noDefines, false))
			return true;
		oReportError("ShaderCook", "'%s' cannot be cooked: %s", oCTString<char>(path).GetPtr(), preprocessor.GetErrors().GetPtr());
		return false;
	}

	// An old file that is missing, unreadable or different falls through to the write. Only a
	// successful write raises written.
	bool WriteIfChanged(oCTStr<char> const& path, oCTStr<char> const& text, unsigned& written)
	{
		oCTString<char> old;
		// Left alone, but still this cook's output: told as if written.
		if (oFile::GetFileExists(path) && oGetTextFileContent(path, old) && old == text)
		{
			oFile::NotifyWrite(oCTString<char>(path).GetPtr());
			return true;
		}
		if (!oWriteTextFile(path, text))
		{
			oReportError("ShaderCook", "cannot write '%s'", oCTString<char>(path).GetPtr());
			return false;
		}
		++written;
		return true;
	}
} // namespace

bool oCookWholeShaderPair(oCTStr<char> const& descriptionPath, oCTStr<char> const& defaultVertexPath,
	oCTVector<oCTString<char>> const& includes, oCTStr<char> const& cookedFolder, unsigned& written)
{
	// For "a/fog.px.ot" the base is "a/fog.gl", which gives "a/fog.gl.px", "a/fog.gl.vx" and,
	// further down, "a/fog.gl.gs".
	oCTString<char> base;
	descriptionPath.Replace(oCTStrLiteral<char>(".px.ot"), oCTStrLiteral<char>(".gl"), base);
	oCTString<char> pixel(base), vertex(base);
	pixel += ".px";
	vertex += ".vx";
	if (!oFile::GetFileExists(vertex))
		vertex = defaultVertexPath;
	oCTString<char> pixelText, vertexText;
	// Both stages are inlined before anything is written, so a missing source or a failed include
	// leaves the cooked pair on disk as it was.
	if (!InlineIncludes(pixel, includes, pixelText) || !InlineIncludes(vertex, includes, vertexText))
		return false;
	if (!oCreateDirectory(cookedFolder, oSDirectoryCreate::AcceptExisting, true))
		return false;
	// Drops ".px.ot" as a whole, since each output name adds its own stage suffix: "fog" becomes
	// "fog.vx.ot.Shader.gls".
	oCTString<char> const name = oFilePath::GetFileNameWithoutAllExtensions(descriptionPath);
	oCTString<char> pixelOut(cookedFolder), vertexOut(cookedFolder);
	oFilePath::AddEndingSeparatorIfNone(pixelOut);
	oFilePath::AddEndingSeparatorIfNone(vertexOut);
	pixelOut += name;
	pixelOut += ".px.ot.Shader.gls";
	vertexOut += name;
	vertexOut += ".vx.ot.Shader.gls";
	if (!WriteIfChanged(pixelOut, pixelText, written) || !WriteIfChanged(vertexOut, vertexText, written))
		return false;
	// A geometry stage, when there is one, goes beside the pair (the build
	// reads "<name>.gs.ot.Shader.gls").
	oCTString<char> geometry(base);
	geometry += ".gs";
	// The geometry stage is optional, so its absence is a success.
	if (!oFile::GetFileExists(geometry))
		return true;
	oCTString<char> geometryText;
	if (!InlineIncludes(geometry, includes, geometryText))
		return false;
	oCTString<char> geometryOut(cookedFolder);
	oFilePath::AddEndingSeparatorIfNone(geometryOut);
	geometryOut += name;
	geometryOut += ".gs.ot.Shader.gls";
	return WriteIfChanged(geometryOut, geometryText, written);
}

bool oCookShaderVariantList(oCTStr<char> const& descriptionPath, oCTStr<char> const& platform, oCTStr<char> const& cookedFolder, unsigned& written)
{
	oCTVector<unsigned long long> words;
	if (!oCShaderVariant::GetShaderUseVariantsForCooking(descriptionPath, words, platform))
		return false;
	oCTString<char> path(cookedFolder);
	oFilePath::AddEndingSeparatorIfNone(path);
	path += oFilePath::GetFileNameWithoutAllExtensions(descriptionPath);
	path += ".VariantList";
	// No words, no list: a list left from an earlier profile would build
	// variants no longer asked for.
	if (words.IsEmpty())
		return !oFile::GetFileExists(path) || oFile::DeleteFile(path);
	oCTVector<std::uint8_t> bytes;
	// Lowest byte first by shifting, whatever the byte order of the host: 0x0102 is stored as 02
	// 01 followed by six zero bytes.
	for (unsigned long long word : words)
		for (unsigned b = 0; b < 8; ++b)
			bytes.AddCopy(std::uint8_t(word >> (8 * b)));
	oCTVector<std::uint8_t> old;
	// The lengths are compared first, so memcmp reads no further than either buffer holds.
	if (oFile::GetFileExists(path) && oGetBinaryFileContent(path, old) && old.GetLength() == bytes.GetLength() &&
		std::memcmp(old.GetData(), bytes.GetData(), bytes.GetLength()) == 0)
	{
		oFile::NotifyWrite(path.GetPtr());
		return true;
	}
	if (!oWriteBinaryFile(path, bytes.GetData(), bytes.GetLength()))
	{
		oReportError("ShaderCook", "cannot write '%s'", path.GetPtr());
		return false;
	}
	++written;
	return true;
}

bool oCookShaderArchive(unsigned& written, oCTCall1<oCArchiveEntry const&> const& onDescription)
{
	oCArchive* archive = g_oArchiveManager.FindArchive(oCTStrLiteral<char>("shaders"), true);
	if (!archive)
		return true;
	oCTString<char> cooked(g_oArchiveManager.GetRootDirectory());
	cooked += "_Cooking/@shaders/";
	oCTString<char> defaultVertex(archive->GetMainDirectory());
	defaultVertex += "_default_vx.gl.vx";
	// Stays false once a description has failed, while the loop goes on to the others.
	bool ok = true;
	oCTVector<oCArchiveEntry*> const entries = archive->GrabResourcesList();
	// An entry a request for a missing description left behind has no file.
	for (oCArchiveEntry const* entry : entries)
		if (entry->GetPath().EndsWith(oCTStrLiteral<char>(".px.ot")) && entry->GetSourcePath().IsNotEmpty() &&
			oFile::GetFileExists(entry->GetSourcePath()))
		{
			if (!onDescription.IsEmpty())
				onDescription.Call(*entry);
			// The call stands left of "&& ok" on purpose: the other way round, one failure would
			// short-circuit the cooking of everything after it.
			ok = oCookWholeShaderPair(entry->GetSourcePath(), defaultVertex, archive->GetDirectories(), cooked, written) && ok;
			ok = oCookShaderVariantList(entry->GetSourcePath(), oCCookingPlatform::PfmEditor.GetName(), cooked, written) && ok;
		}
	return ok;
}
