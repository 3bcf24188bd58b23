/*
 * Turns shader variants into linked GL programs and keeps program binaries on disk, so that later
 * runs can skip compiling. InstallShaderVariant tries the cached binary first; failing that, it
 * picks the source files, compiles the stages, links them and stores the new binary. Both routes
 * end by hanging an oGlslShaderInfo on the variant's m_pApiData and reading the program's uniforms
 * and attribute locations into place. InitializeCache sets the folder, format list and executable
 * stamp that the cache methods share, so it has to run, with a context current, before the cache
 * can serve anything.
 */
#include "GlEngine/oGlsl.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "Files/oFile.h"
#include "Files/oSourcePreprocessor.h"
#include "GlEngine/oGlMeshBuffer.h"
#include "GlEngine/oGlVertexBind.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Platform/oPath.h"
#include "Kernel/Platform/oPlatform.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Shaders/oShader.h"
#include "Resource/oArchive.h"
#include "Resource/oResourceRef.h"

// The bind tables in their order: the static attributes, then the instanced.
char const* const c_aszGlslAttributeNames[c_uGlslAttributeCount] = {c_aGlStaticBindParams[0].m_szName,
	c_aGlStaticBindParams[1].m_szName, c_aGlStaticBindParams[2].m_szName, c_aGlStaticBindParams[3].m_szName,
	c_aGlStaticBindParams[4].m_szName, c_aGlStaticBindParams[5].m_szName, c_aGlStaticBindParams[6].m_szName,
	c_aGlStaticBindParams[7].m_szName, c_aGlStaticBindParams[8].m_szName, c_aGlStaticBindParams[9].m_szName,
	c_aGlInstancedBindParams[0].m_szName, c_aGlInstancedBindParams[1].m_szName, c_aGlInstancedBindParams[2].m_szName};

namespace
{
	constexpr oCTStrLiteral<char> c_sShadersArchive("shaders");
	// Size of the stack buffer both log getters use; GL cuts a longer log to fit.
	constexpr unsigned c_uMaxLog = 2048;

	// Follows links, and answers false for a folder or for anything else that is not a regular
	// file.
	bool FileExists(oCTStr<char> const& path)
	{
		struct stat st;
		return stat(oCTString<char>(path).GetPtr(), &st) == 0 && S_ISREG(st.st_mode);
	}

	void AppendWord(oCTString<char>& out, uint64_t word)
	{
		// The largest 64-bit word, 18446744073709551615, has 20 digits, so 24 bytes hold it with
		// its terminator.
		char digits[24];
		std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(word));
		out += digits;
	}

	// The stream id of the variant's shader without any extension.
	oCTString<char> ShaderName(oCShaderVariant const& variant)
	{
		oCShader const* shader = variant.GetShader();
		return shader ? oFilePath::GetFileNameWithoutAllExtensions(shader->GetStreamId()) : oCTString<char>();
	}

	// The bracketed label spells out the variant's permutation, since several variants can share
	// one shader name.
	void ReportShader(oCShaderVariant const& variant, char const* what, oCTStr<char> const& log)
	{
		oCTString<char> label;
		variant.GetCompileParam().BuildParamsDebugString(label);
		oCTString<char> const name = ShaderName(variant);
		oReportError("Glsl", "%s '%s' [%s]: %s", what, name.GetPtr(), label.GetPtr(), oCTString<char>(log).GetPtr());
	}

	// Zero names are skipped, so this works on a half-built info and on one loaded from the cache,
	// which has a program but no stages. The names are zeroed afterwards, so a second call deletes
	// nothing twice.
	void DeleteInfoObjects(oGlslShaderInfo& info)
	{
		if (info.m_uProgram)
			oGlDeleteProgram(info.m_uProgram);
		if (info.m_uFragmentShader)
			g_oGl.DeleteShader(info.m_uFragmentShader);
		if (info.m_uVertexShader)
			g_oGl.DeleteShader(info.m_uVertexShader);
		if (info.m_uGeometryShader)
			g_oGl.DeleteShader(info.m_uGeometryShader);
		info.m_uProgram = info.m_uFragmentShader = info.m_uVertexShader = info.m_uGeometryShader = 0;
	}

	// Where the cache lives: the resource root's "_LocalData/" when it can be
	// written, else the user's cache folder.
	oCTString<char> CacheBase()
	{
		oCTString<char> root(GetArchiveManagerResourceRootDirectory());
		// Write access is tested on the root itself, because "_LocalData/" may not have been made
		// yet.
		if (root.IsNotEmpty() && access(root.GetPtr(), W_OK) == 0)
		{
			oCTString<char> base(root);
			base += "_LocalData/";
			return base;
		}
		oCTString<char> base;
		// A relative XDG_CACHE_HOME is ignored and HOME is tried instead. With neither usable the
		// result is empty, which the caller takes as no cache.
		if (char const* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
			base = xdg;
		else if (char const* home = std::getenv("HOME"); home && home[0])
		{
			base = home;
			base += "/.cache";
		}
		else
			return base;
		oFilePath::AddEndingSeparatorIfNone(base);
		base += "Tarn/";
		return base;
	}
} // namespace

void oGetShaderLog(GLuint shader, oCTString<char>& out)
{
	out.Clear();
	GLint length = 0;
	g_oGl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
	// GL counts the terminator in the length, so a length of 1 is an empty log.
	if (length < 2)
		return;
	char log[c_uMaxLog];
	GLsizei written = 0;
	g_oGl.GetShaderInfoLog(shader, GLsizei(sizeof log), &written, log);
	out = oCTStr<char>(log, uint32_t(written));
}

void oGetProgramLog(GLuint program, oCTString<char>& out)
{
	out.Clear();
	GLint length = 0;
	g_oGl.GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
	if (length <= 0)
		return;
	char log[c_uMaxLog];
	GLsizei written = 0;
	g_oGl.GetProgramInfoLog(program, GLsizei(sizeof log), &written, log);
	out = oCTStr<char>(log, uint32_t(written));
}

// --- shader info ---------------------------------------------------------------------------

oGlslShaderInfo* oGlslShaderInfo::Of(oCShaderVariant const& variant) { return static_cast<oGlslShaderInfo*>(variant.m_pApiData); }

// Expects m_uSerial to be set already, because each parameter is stamped with it. Without a
// program the set is just left empty.
void oGlslShaderInfo::ReadUniformsFromProgram(oCShaderParamSet& params) const
{
	params.Clear();
	if (!m_uProgram)
		return;
	oGlUseProgram(m_uProgram);
	GLint count = 0;
	g_oGl.GetProgramiv(m_uProgram, GL_ACTIVE_UNIFORMS, &count);
	for (GLint i = 0; i < count; ++i)
	{
		char name[512];
		GLsizei length = 0;
		GLint size = 0;
		GLenum type = 0;
		g_oGl.GetActiveUniform(m_uProgram, GLuint(i), GLsizei(sizeof name), &length, &size, &type, name);
		// GL names every array "name[0]", also one of a single element (or
		// one the linker trimmed to it): those take array values too.
		char* bracket = std::strchr(name, '[');
		// For "lights[0]" with size 8 the parameter is an array named "lights" of 8 elements. For
		// "weights[0]" with size 1 it is still an array, with n = 1. A plain "tint" has no bracket
		// and size 1, so it becomes a single value.
		bool const array = bracket != nullptr || size > 1;
		if (bracket)
			*bracket = 0;
		oCGfxId const id{oCTStr<char>(name)};
		oIShaderParam* param = nullptr;
		unsigned const n = unsigned(size > 1 ? size : 1);
		switch (type)
		{
		case GL_INT: param = array ? static_cast<oIShaderParam*>(params.AddParamIntArray(id, n)) : params.AddParamInt(id); break;
		case GL_FLOAT: param = array ? static_cast<oIShaderParam*>(params.AddParamFloatArray(id, n)) : params.AddParamFloat(id); break;
		case GL_FLOAT_VEC2: param = array ? static_cast<oIShaderParam*>(params.AddParamVec2Array(id, n)) : params.AddParamVec2(id); break;
		case GL_FLOAT_VEC3: param = array ? static_cast<oIShaderParam*>(params.AddParamVec3Array(id, n)) : params.AddParamVec3(id); break;
		case GL_FLOAT_VEC4: param = array ? static_cast<oIShaderParam*>(params.AddParamVec4Array(id, n)) : params.AddParamVec4(id); break;
		case GL_FLOAT_MAT4:
			param = array ? static_cast<oIShaderParam*>(params.AddParamMatrix4Array(id, n)) : params.AddParamMatrix4(id);
			break;
		case GL_SAMPLER_2D:
			param = array ? static_cast<oIShaderParam*>(params.AddParamTextureArray(id, n)) : params.AddParamTexture(id);
			break;
		// An array of cube maps gets no parameter and is skipped below.
		case GL_SAMPLER_CUBE: param = array ? nullptr : params.AddParamCubeMapTexture(id); break;
		// Types without a case of their own land here, GL_BOOL among them: a single one becomes a
		// bool parameter, an array an int array.
		default: param = array ? static_cast<oIShaderParam*>(params.AddParamIntArray(id, n)) : params.AddParamBool(id); break;
		}
		if (!param)
			continue;
		// Slot 0 means no location: GL's -1, as for a uniform inside a block, becomes 0, location
		// 0 becomes 1 and location 7 becomes 8.
		param->m_u64BindingSlot = uint64_t(int64_t(g_oGl.GetUniformLocation(m_uProgram, name)) + 1);
		param->m_u64BindingStamp = m_uSerial;
	}
	oGlUseProgram(0);
}

void oGlslShaderInfo::ReadLocationsFromProgram()
{
	if (!m_uProgram || m_bLinkFailed)
		return;
	// Entry i belongs to name i of the attribute table. Draw code indexes m_aiLocations by that
	// same order (the particle draw takes entry 6 for the colour), so reordering the table means
	// changing those indices too.
	for (unsigned i = 0; i < c_uGlslAttributeCount; ++i)
		m_aiLocations[i] = g_oGl.GetAttribLocation(m_uProgram, c_aszGlslAttributeNames[i]);
	// Asking for an array by its bare name gives the location of its first element.
	m_iBoneMatrixLocation = g_oGl.GetUniformLocation(m_uProgram, "boneMatrix");
}

// --- cache set-up ----------------------------------------------------------------------------

void oCGlslShaderBuilder::InitializeCache(bool useLocalBinaryCache)
{
	struct stat st;
	// Cache files older than this are not loaded. If the executable cannot be examined the stamp
	// is 0, and the age test then turns no ordinary file away.
	m_iExecutableStamp = stat("/proc/self/exe", &st) == 0 ? int64_t(st.st_mtime) : 0;
	m_sRendererId = "CI-";
	// GetString may give null, for instance without a current context; the id then simply lacks
	// that part.
	if (char const* version = reinterpret_cast<char const*>(g_oGl.GetString(GL_VERSION)))
	{
		m_sRendererId += version;
		m_sRendererId += '-';
	}
	if (char const* renderer = reinterpret_cast<char const*>(g_oGl.GetString(GL_RENDERER)))
		m_sRendererId += renderer;
	// The id becomes part of a folder name, so separators, blanks and wildcard characters are
	// dropped: "4.6.0 Foo/Bar" turns into "4.6.0FooBar".
	oCTString<char> clean;
	for (uint32_t i = 0; i < m_sRendererId.GetLength(); ++i)
		if (!std::strchr(" /\\@?<>|*", m_sRendererId[i]))
			clean += m_sRendererId[i];
	m_sRendererId = clean;

	m_bUseLocalBinaryCache = useLocalBinaryCache;
	// Cleared before the early return, so a second call with the cache off leaves no old folder or
	// formats behind.
	m_sCacheFolder.Clear();
	m_aiBinaryFormats.Clear();
	if (!m_bUseLocalBinaryCache)
		return;
	BuildAvailableBinaryFormatCache();
	oCTString<char> const base = CacheBase();
	if (base.IsEmpty())
	{
		m_bUseLocalBinaryCache = false;
		return;
	}
	// The GL version, renderer and build label are all in the name, so a change in one of them
	// leads to a new folder and the old one is removed below.
	oCTString<char> folder("Glsl_");
	folder += m_sRendererId;
	folder += '_';
	folder += oBuild::GetLabel();
	if (oDirectoryExists(base))
	{
		// Only real folders are listed (a link to a folder is not one), so
		// nothing outside the cache is ever removed through a link.
		oCDirectoryContent subFolders;
		oGetDirectorySubDirectories(base, subFolders, oCTStrLiteral<char>("Glsl*"), false);
		for (oSDirectoryContentEntry const& sub : subFolders)
		{
			oCTStr<char> const name = oFilePath::GetFileName(sub.m_sName);
			// The folder for this driver and build is kept, with the binaries earlier runs left in
			// it.
			if (name == folder)
				continue;
			oCTString<char> full(base);
			full += name;
			struct stat link;
			if (lstat(full.GetPtr(), &link) == 0 && S_ISDIR(link.st_mode))
			{
				full += '/';
				if (!oDeleteDirectory(full))
					oReportError("Glsl", "the old program cache '%s' cannot be removed", full.GetPtr());
			}
		}
	}
	m_sCacheFolder = base;
	m_sCacheFolder += folder;
	m_sCacheFolder += '/';
	// With the folder cleared and the flag off, variants are still installed, only from their
	// sources.
	if (!oCreateDirectory(m_sCacheFolder, oSDirectoryCreate::AcceptExisting, true))
	{
		oReportError("Glsl", "the program cache folder '%s' cannot be made; the cache is off", m_sCacheFolder.GetPtr());
		m_bUseLocalBinaryCache = false;
		m_sCacheFolder.Clear();
	}
}

void oCGlslShaderBuilder::BuildAvailableBinaryFormatCache()
{
	m_aiBinaryFormats.Clear();
	// GL keeps errors until they are read. Draining them first makes the checks below speak of
	// these queries alone.
	while (g_oGl.GetError() != GL_NO_ERROR) {}
	GLint count = 0;
	g_oGl.GetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &count);
	// The list stays empty here, so no cached file can match a format and each variant is built
	// from its sources.
	if (g_oGl.GetError() != GL_NO_ERROR || count <= 0)
		return;
	// GL writes count values through the bare pointer, so the room has to be there first.
	m_aiBinaryFormats.SetLength(unsigned(count));
	g_oGl.GetIntegerv(GL_PROGRAM_BINARY_FORMATS, m_aiBinaryFormats.GetData());
	if (g_oGl.GetError() != GL_NO_ERROR)
		m_aiBinaryFormats.Clear();
}

// --- install ----------------------------------------------------------------------------------

bool oCGlslShaderBuilder::InstallShaderVariant(oCShaderVariant& variant)
{
	oPlatform::NotifyProcessUpdate(1.0f);
	// Both install routes overwrite m_pApiData, so an earlier info must be released first or its
	// GL objects would be lost.
	if (oGlslShaderInfo::Of(variant))
		UninstallShaderVariant(variant);
	oCShaderCompileParamOut defines;
	variant.GetCompileParam().BuildCompileParams(defines);
	// Written in compiler-option form like the other defines; _CompileShader turns it into
	// "#define O_GLSL 1".
	defines.Add("-DO_GLSL=1");
	if (m_bUseLocalBinaryCache)
	{
		if (LoadCompiledShaderFromLocalCache(variant))
			return true;
		// The file could not be used. It has to go before the rebuild, because saving leaves an
		// existing file alone and the bad one would be met again on each run.
		RemoveCompiledShaderFromLocalCache(variant);
	}
	return _InstallFromFiles(variant, defines.m_apDefines);
}

// Only chooses paths, include folders and whether to preprocess; the building is left to
// _CreateShaderProgram. The defines list ends with a null pointer.
bool oCGlslShaderBuilder::_InstallFromFiles(oCShaderVariant& variant, char const* const* defines)
{
	oCShader const* shader = variant.GetShader();
	if (!shader)
		return false;
	oCTString<char> const root(GetArchiveManagerResourceRootDirectory());
	oCTString<char> const name = ShaderName(variant);
	oCArchive* archive = g_oArchiveManager.FindArchive(c_sShadersArchive, true);
	oCTVector<oCTString<char>> includes;
	if (archive)
		includes = archive->GetDirectories();
	// Cooked mode does not fall back to the plain sources: if neither cooked pair is complete, the
	// install fails with a report.
	if (oCRenderSettings::Get().m_bCookedVariants)
	{
		if (archive)
		{
			oCTString<char> pixel(root);
			pixel += "_Cooking/";
			pixel += archive->GetFolderName();
			oFilePath::AddEndingSeparatorIfNone(pixel);
			pixel += name;
			oCTString<char> vertex(pixel);
			pixel += ".px~UID";
			vertex += ".vx~UID";
			AppendWord(pixel, variant.GetCompileParam().m_u64Word);
			AppendWord(vertex, variant.GetCompileParam().m_u64Word);
			pixel += ".ShaderVariant.gls";
			vertex += ".ShaderVariant.gls";
			// Both files must be there, as a pair is not mixed with the whole-shader one. For a
			// shader "blur" and word 5 the pixel file is "blur.px~UID5.ShaderVariant.gls". These
			// files skip the preprocessor, hence the false.
			if (FileExists(pixel) && FileExists(vertex))
				return _CreateShaderProgram(variant, pixel, vertex, includes, defines, false);
		}
		// The whole-shader pair serves all permutations of the shader, so it still needs
		// preprocessing with this variant's defines.
		oCTString<char> pixel(root);
		pixel += "_Cooking/@shaders/";
		pixel += name;
		oCTString<char> vertex(pixel);
		pixel += ".px.ot.Shader.gls";
		vertex += ".vx.ot.Shader.gls";
		if (FileExists(pixel) && FileExists(vertex))
			return _CreateShaderProgram(variant, pixel, vertex, includes, defines, true);
		oReportError("Glsl", "no cooked sources for '%s' ('%s')", name.GetPtr(), pixel.GetPtr());
		return false;
	}
	oCTString<char> path;
	if (shader->GetArchiveEntryPtr() && shader->GetArchiveEntryPtr()->GetSourcePath().IsNotEmpty())
		path = shader->GetArchiveEntryPtr()->GetSourcePath();
	else
	{
		path = root;
		path += "@shaders/";
		path += shader->GetStreamId();
	}
	oCTString<char> base;
	// A description "blur.px.ot" gives the base "blur.gl", from which "blur.gl.vx" and
	// "blur.gl.px" are made.
	oCTStr<char>(path).Replace(oCTStrLiteral<char>(".px.ot"), oCTStrLiteral<char>(".gl"), base);
	// The shader's own folder first, so a source finds the includes beside it.
	includes.InsertCopy(0, oFilePath::GetDirectory(base));
	oCTString<char> vertex(base);
	vertex += ".vx";
	if (!FileExists(vertex))
	{
		oCResourceRef const fallback(c_sShadersArchive, oCTStrLiteral<char>("_default_vx.gl.vx"));
		vertex.Clear();
		fallback.GetSourceFilePath(vertex);
		// The resource system gave no source path, so the default is taken from its fixed place
		// under the root.
		if (vertex.IsEmpty())
		{
			vertex = root;
			vertex += "@shaders/_default_vx.gl.vx";
		}
	}
	oCTString<char> pixel(base);
	pixel += ".px";
	return _CreateShaderProgram(variant, pixel, vertex, includes, defines, true);
}

bool oCGlslShaderBuilder::UninstallShaderVariant(oCShaderVariant& variant)
{
	oGlslShaderInfo* info = oGlslShaderInfo::Of(variant);
	if (!info)
		return true;
	// After a context loss the names mean nothing, and in a new context the same numbers may
	// belong to other objects, so only the info is freed.
	if (!variant.IsUninstalledByContextLoss())
		DeleteInfoObjects(*info);
	delete info;
	variant.m_pApiData = nullptr;
	return true;
}

bool oCGlslShaderBuilder::_CreateShaderProgram(oCShaderVariant& variant, oCTStr<char> const& pixelPath, oCTStr<char> const& vertexPath,
	oCTVector<oCTString<char>> const& includes, char const* const* defines, bool preprocess)
{
	oCTString<char> geometryPath;
	// "blur.gl.px" becomes "blur.gl.gs", and a cooked "blur.px~UID5.ShaderVariant.gls" becomes
	// "blur.gs~UID5.ShaderVariant.gls".
	pixelPath.Replace(oCTStrLiteral<char>(".px"), oCTStrLiteral<char>(".gs"), geometryPath);
	oGlslShaderInfo building;
	// The shader name is stored in building before compiling, so the clean-up below also finds the
	// stage that failed.
	auto compileStage = [&](GLuint& shader, GLenum type, oCTStr<char> const& path) {
		shader = g_oGl.CreateShader(type);
		return _CompileShader(shader, path, includes, defines, preprocess);
	};
	bool const geometry = variant.GetShader() && variant.GetShader()->UseGeometryShader();
	if (geometry && !FileExists(geometryPath))
		oReportError("Glsl", "the geometry stage '%s' is missing", geometryPath.GetPtr());
	// Stages made so far are deleted at the first that fails.
	if (!compileStage(building.m_uVertexShader, GL_VERTEX_SHADER, vertexPath) ||
		!compileStage(building.m_uFragmentShader, GL_FRAGMENT_SHADER, pixelPath) ||
		(geometry && (!FileExists(geometryPath) || !compileStage(building.m_uGeometryShader, GL_GEOMETRY_SHADER, geometryPath))))
	{
		DeleteInfoObjects(building);
		return false;
	}
	// The info has no destructor that touches GL, so copying the plain names hands them over and
	// building can simply go out of scope.
	oGlslShaderInfo* info = new oGlslShaderInfo(building);
	// LinkProgram finds the info through the variant, so it has to be attached before the call and
	// detached again if linking fails.
	variant.m_pApiData = info;
	if (!LinkProgram(variant) || !info->m_uProgram)
	{
		variant.m_pApiData = nullptr;
		delete info;
		return false;
	}
	// Runs after linking, which sets the program and the serial that the parameters are stamped
	// with.
	info->ReadUniformsFromProgram(variant.GrabParams());
	info->ReadLocationsFromProgram();
	return true;
}

bool oCGlslShaderBuilder::_CompileShader(GLuint shader, oCTStr<char> const& path, oCTVector<oCTString<char>> const& includes,
	char const* const* defines, bool preprocess)
{
	// CreateShader gives 0 when it fails.
	if (!shader)
		return false;
	oCTString<char> text;
	bool read = false;
	if (preprocess)
	{
		oCSourcePreprocessor preprocessor;
		// The compiler's log then names lines of the file itself.
		preprocessor.SetLineDirectives(true);
		oCTVector<oCTString<char>> folders;
		// The file's own folder is searched ahead of the given include folders.
		folders.AddCopy(oFilePath::GetDirectory(path));
		for (oCTString<char> const& folder : includes)
			folders.AddCopy(folder);
		read = preprocessor.OpenShaderFile(oFilePath::GetFileName(path), text, folders, defines, true);
		if (!read)
			oReportError("Glsl", "'%s' cannot be read: %s", oCTString<char>(path).GetPtr(), preprocessor.GetErrors().GetPtr());
	}
	else
	{
		read = oGetTextFileContent(path, text);
		if (!read)
			oReportError("Glsl", "'%s' cannot be read", oCTString<char>(path).GetPtr());
	}
	if (!read)
		return false;
	oCTString<char> block;
	// GLSL wants the version directive ahead of other code, so a text that begins with one can
	// have nothing put before it. Such a text gets neither the header nor the defines. Only a
	// directive at the very first character counts.
	bool const ownVersion = text.StartsWith(oCTStrLiteral<char>("#version"));
	if (!ownVersion)
		for (char const* const* d = defines; d && *d; ++d)
		{
			block += "#define ";
			// Skips the two characters of "-D", so each entry must start with them.
			block += oCTStr<char>(*d) + 2u;
			block += '\n';
		}
	// Turns "O_GLSL=1" into "O_GLSL 1". This is done while the block holds only the defines, so no
	// '=' in the shader text is touched.
	block.Replace('=', ' ');
	// At most three parts, in this order: version header, defines, text. GL compiles them as if
	// joined, so the order in the array is the order in the source.
	char const* sources[3];
	GLint lengths[3];
	GLsizei count = 0;
	if (!ownVersion)
	{
		sources[count] = c_szGlCompileHeader;
		lengths[count++] = GLint(std::strlen(c_szGlCompileHeader));
		if (block.IsNotEmpty())
		{
			sources[count] = block.GetPtr();
			lengths[count++] = GLint(block.GetLength());
		}
	}
	sources[count] = text.GetPtr();
	lengths[count++] = GLint(text.GetLength());
	g_oGl.ShaderSource(shader, count, sources, lengths);
	g_oGl.CompileShader(shader);
	GLint status = 0;
	g_oGl.GetShaderiv(shader, GL_COMPILE_STATUS, &status);
	if (!status)
	{
		oCTString<char> log;
		oGetShaderLog(shader, log);
		oReportError("Glsl", "'%s' does not compile: %s", oCTString<char>(path).GetPtr(), log.GetPtr());
		return false;
	}
	return true;
}

// Takes the compiled stages from the variant's info and, on success, puts the program and a new
// serial into it. On failure the info stays with the variant for the caller to free, but its GL
// objects are gone.
bool oCGlslShaderBuilder::LinkProgram(oCShaderVariant& variant)
{
	oGlslShaderInfo* info = oGlslShaderInfo::Of(variant);
	if (!info)
		return false;
	GLuint const program = g_oGl.CreateProgram();
	if (!program)
		return false;
	// This hint only takes effect at the next link, so it is set before LinkProgram; it asks the
	// driver to keep the binary ready for saving.
	if (m_bUseLocalBinaryCache && g_oGl.Has(oCGlFunctions::eProgramParameteri))
		g_oGl.ProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
	// Output i feeds colour target i. The bindings count from the next link on, so they too come
	// before it; names the shader does not declare do no harm.
	char const* const outputs[4] = {"fragOutColor", "fragOutColor2", "fragOutColor3", "fragOutColor4"};
	for (GLuint i = 0; i < 4; ++i)
		g_oGl.BindFragDataLocation(program, i, outputs[i]);
	g_oGl.AttachShader(program, info->m_uVertexShader);
	g_oGl.AttachShader(program, info->m_uFragmentShader);
	if (info->m_uGeometryShader)
		g_oGl.AttachShader(program, info->m_uGeometryShader);
	g_oGl.LinkProgram(program);
	GLint status = 0;
	g_oGl.GetProgramiv(program, GL_LINK_STATUS, &status);
	if (status == GL_TRUE)
	{
		// Must be set before the cache save below, which reads the program back through the
		// variant.
		info->m_uProgram = program;
		info->m_bLinkFailed = false;
		// A fresh serial for each link: GL may hand out an old program name again, and what was
		// stored under the old serial must not match the new program.
		info->m_uSerial = oGlNewProgramSerial();
		// The linked program no longer needs its stages. Once detached, they are really freed when
		// DeleteShader is called at uninstall.
		g_oGl.DetachShader(program, info->m_uVertexShader);
		g_oGl.DetachShader(program, info->m_uFragmentShader);
		if (info->m_uGeometryShader)
			g_oGl.DetachShader(program, info->m_uGeometryShader);
		if (m_bUseLocalBinaryCache)
			SaveCompiledShaderToLocalCacheIfNotExist(variant);
		return true;
	}
	oCTString<char> log;
	oGetProgramLog(program, log);
	ReportShader(variant, "link failed", log);
	if (m_bUseLocalBinaryCache)
		RemoveCompiledShaderFromLocalCache(variant);
	// Stored only so that DeleteInfoObjects removes the failed program together with the stages.
	// The log has to be read before this.
	info->m_uProgram = program;
	DeleteInfoObjects(*info);
	info->m_bLinkFailed = true;
	return false;
}

// Needs no variant and links nothing, so the answer covers only whether the one file can be read
// and compiled.
bool oCGlslShaderBuilder::EdTryCompileShader(oCTStr<char> const& path, oCTVector<oCTString<char>> const& includes,
	char const* const* defines, bool vertex)
{
	GLuint const shader = g_oGl.CreateShader(vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
	bool const ok = _CompileShader(shader, path, includes, defines, true);
	if (shader)
		g_oGl.DeleteShader(shader);
	return ok;
}

// --- program-binary cache -------------------------------------------------------------------

void oCGlslShaderBuilder::BuildLocalCacheFileName(oCShaderVariant const& variant, oCTString<char>& out) const
{
	out = m_sCacheFolder;
	out += ShaderName(variant);
	out += "~UID";
	AppendWord(out, variant.GetCompileParam().m_u64Word);
	out += ".bin";
}

// False means only that the cache has nothing usable, and the variant is left without an info. The
// cheap checks on the file come before the driver is asked.
bool oCGlslShaderBuilder::LoadCompiledShaderFromLocalCache(oCShaderVariant& variant)
{
	if (!g_oGl.Has(oCGlFunctions::eProgramBinary) || m_sCacheFolder.IsEmpty())
		return false;
	oCTString<char> path;
	BuildLocalCacheFileName(variant, path);
	// Strictly older: a file with the same time as the executable is accepted.
	if (!FileExists(path) || oGetFileLastModifTime(path) < m_iExecutableStamp)
		return false;
	oCTVector<uint8_t> bytes;
	// Four format bytes and at least one byte of program.
	if (!oGetBinaryFileContent(path, bytes) || bytes.GetLength() < 5)
		return false;
	// Lowest byte first, as the save writes it: bytes 34 12 00 00 in hex give the format 0x1234.
	GLint const format =
		GLint(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
	bool known = false;
	for (GLint f : m_aiBinaryFormats)
		known = known || f == format;
	if (!known)
		return false;
	// Errors left over from earlier calls would otherwise be taken for a refusal of this binary.
	while (g_oGl.GetError() != GL_NO_ERROR) {}
	GLuint const program = g_oGl.CreateProgram();
	if (!program)
		return false;
	g_oGl.ProgramBinary(program, GLenum(format), bytes.GetData() + 4, GLsizei(bytes.GetLength() - 4));
	// Drivers refuse a binary through the link status, not always an error.
	GLint status = 0;
	bool const error = g_oGl.GetError() != GL_NO_ERROR;
	g_oGl.GetProgramiv(program, GL_LINK_STATUS, &status);
	if (error || status != GL_TRUE)
	{
		oGlDeleteProgram(program);
		return false;
	}
	// The shader names stay 0, as a binary comes without separate stages. The serial has to be set
	// before the uniforms are read.
	oGlslShaderInfo* info = new oGlslShaderInfo();
	info->m_uProgram = program;
	info->m_uSerial = oGlNewProgramSerial();
	variant.m_pApiData = info;
	info->ReadUniformsFromProgram(variant.GrabParams());
	info->ReadLocationsFromProgram();
	return true;
}

// Its result does not affect the install: LinkProgram ignores it, and a failed save only means
// compiling again next time.
bool oCGlslShaderBuilder::SaveCompiledShaderToLocalCacheIfNotExist(oCShaderVariant& variant)
{
	oGlslShaderInfo const* info = oGlslShaderInfo::Of(variant);
	if (!info || !info->m_uProgram || m_sCacheFolder.IsEmpty() || !g_oGl.Has(oCGlFunctions::eGetProgramBinary))
		return false;
	oCTString<char> path;
	BuildLocalCacheFileName(variant, path);
	// A file already there is taken as good, which is why InstallShaderVariant removes one it
	// could not load.
	if (FileExists(path))
		return true;
	GLint length = 0;
	g_oGl.GetProgramiv(info->m_uProgram, GL_PROGRAM_BINARY_LENGTH, &length);
	if (length <= 0)
		return false;
	oCTVector<uint8_t> bytes;
	// The first 4 bytes are kept for the format; GL writes the binary after them.
	bytes.SetLength(unsigned(length) + 4);
	GLenum format = 0;
	GLsizei written = 0;
	g_oGl.GetProgramBinary(info->m_uProgram, length, &written, &format, bytes.GetData() + 4);
	// The driver may write fewer bytes than it announced, so the file's size follows written and
	// not length.
	if (written <= 0)
		return false;
	// Byte by byte, so the file does not depend on the machine's byte order: 0x1234 is stored as
	// 34 12 00 00.
	for (unsigned k = 0; k < 4; ++k)
		bytes[k] = uint8_t(uint32_t(format) >> (8 * k));
	// Written whole to a temporary file, then renamed into place.
	return oWriteBinaryFile(path, bytes.GetData(), uint64_t(written) + 4);
}

void oCGlslShaderBuilder::RemoveCompiledShaderFromLocalCache(oCShaderVariant const& variant)
{
	if (m_sCacheFolder.IsEmpty())
		return;
	oCTString<char> path;
	BuildLocalCacheFileName(variant, path);
	// The result is ignored, as there is often no such file, for instance on a variant's first
	// install.
	unlink(path.GetPtr());
}
