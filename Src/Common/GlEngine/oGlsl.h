#pragma once
// The GLSL side of shader variants: how a variant (a shader resource plus a
// permutation word) becomes a linked GL program, and the local cache of
// program binaries that short-cuts that on later runs.
//
// oCGlslShaderBuilder is what the GLSL render module does for variants; the
// module holds one, sets its cache up once a context exists and forwards
// InstallShaderVariant / UninstallShaderVariant to it:
//
//     oCGlslShaderBuilder builder;
//     builder.InitializeCache(useLocalBinaryCache);   // key "UseLocalBinaryCache"
//     if (builder.InstallShaderVariant(variant))       // sources, cooked files or cache
//         oGlslShaderInfo* info = oGlslShaderInfo::Of(variant);   // program, locations
//
// Sources: with cooked variants on, the per-variant cooked pair
// "_Cooking/<shaders folder><name>.px~UID<word>.ShaderVariant.gls" (used as
// they stand) or the whole-shader pair "_Cooking/@shaders/<name>.px.ot.Shader.gls"
// (preprocessed); with them off, "<name>.gl.vx", ".gl.px" (and ".gl.gs" for
// "_GS" shaders) beside the description, the vertex stage falling back to
// "_default_vx.gl.vx". A text without its own "#version" line gets
// "#version 330 core" and one "#define" per define of the word, then
// "#define O_GLSL 1".
//
// Cache: "<resource root>_LocalData/" when writable, else
// $XDG_CACHE_HOME/Tarn/ (or ~/.cache/Tarn/), one folder
// "Glsl_<renderer>_<build label>/" with "<name>~UID<word>.bin" files of a
// 4-byte little-endian binary format and the program binary. A file older
// than the executable, of a format the driver does not list, shorter than 5
// bytes or refused by the driver is removed and the variant built again.
// Files are written whole (a temporary file renamed), so a crash leaves no
// cut file. Each start removes the other "Glsl*" folders there, real folders
// only, never through a link.
//
// Failures are false with a line on the error channel; nothing is left
// half-made. Main thread only, with the render window's context current.

#include <cstdint>

#include "GlEngine/oGlFunctions.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"

class oCShaderVariant;
class oCShaderParamSet;

// The vertex attributes whose locations a program is asked for: ten static,
// then three instanced.
inline constexpr unsigned c_uGlslAttributeCount = 13;
extern char const* const c_aszGlslAttributeNames[c_uGlslAttributeCount];

// The GL objects of one installed variant, held in its object slot.
struct oGlslShaderInfo
{
	GLuint m_uFragmentShader = 0;
	GLuint m_uVertexShader = 0;
	GLuint m_uGeometryShader = 0;
	GLuint m_uProgram = 0;
	bool m_bLinkFailed = false;
	// -1 when the program does not use the attribute.
	GLint m_aiLocations[c_uGlslAttributeCount] = {};
	// Of the "boneMatrix" array, read with the attributes; -1 when the
	// program does not skin.
	GLint m_iBoneMatrixLocation = -1;
	// The link serial (oGlNewProgramSerial): the binding stamp of the
	// program's uniforms, never reused as GL reuses names.
	unsigned m_uSerial = 0;

	static oGlslShaderInfo* Of(oCShaderVariant const& variant);
	// One parameter per active uniform, binding slot location + 1 and stamp
	// the link serial; program 0 current at the end.
	void ReadUniformsFromProgram(oCShaderParamSet& params) const;
	void ReadLocationsFromProgram();
};

class oCGlslShaderBuilder
{
public:
	static constexpr char const* c_szGlCompileHeader = "#version 330 core\n";

	oCGlslShaderBuilder() = default;
	~oCGlslShaderBuilder() = default;
	oCGlslShaderBuilder(oCGlslShaderBuilder const&) = delete;
	oCGlslShaderBuilder& operator=(oCGlslShaderBuilder const&) = delete;

	// Renderer id, executable stamp and, with the cache on, its folder (made,
	// the other Glsl* folders removed).
	void InitializeCache(bool useLocalBinaryCache);
	bool InstallShaderVariant(oCShaderVariant& variant);
	// Deletes the variant's GL objects (unless its context was lost) and frees
	// its info.
	bool UninstallShaderVariant(oCShaderVariant& variant);
	// Compiles one file as a vertex or fragment stage; nothing is kept.
	bool EdTryCompileShader(oCTStr<char> const& path, oCTVector<oCTString<char>> const& includes, char const* const* defines,
		bool vertex);
	static oCTStr<char> GetShaderExtension() { return oCTStrLiteral<char>(".gl"); }

	bool _CreateShaderProgram(oCShaderVariant& variant, oCTStr<char> const& pixelPath, oCTStr<char> const& vertexPath,
		oCTVector<oCTString<char>> const& includes, char const* const* defines, bool preprocess);
	bool _CompileShader(GLuint shader, oCTStr<char> const& path, oCTVector<oCTString<char>> const& includes,
		char const* const* defines, bool preprocess);
	bool LinkProgram(oCShaderVariant& variant);
	void BuildAvailableBinaryFormatCache();
	void BuildLocalCacheFileName(oCShaderVariant const& variant, oCTString<char>& out) const;
	bool LoadCompiledShaderFromLocalCache(oCShaderVariant& variant);
	bool SaveCompiledShaderToLocalCacheIfNotExist(oCShaderVariant& variant);
	void RemoveCompiledShaderFromLocalCache(oCShaderVariant const& variant);

	bool UsesLocalBinaryCache() const { return m_bUseLocalBinaryCache; }
	oCTString<char> const& GetRendererId() const { return m_sRendererId; }
	oCTString<char> const& GetCacheFolder() const { return m_sCacheFolder; }
	oCTVector<GLint> const& GetBinaryFormats() const { return m_aiBinaryFormats; }
	int64_t GetExecutableStamp() const { return m_iExecutableStamp; }

private:
	// The sources of a variant built from files (not the cache).
	bool _InstallFromFiles(oCShaderVariant& variant, char const* const* defines);

	oCTVector<GLint> m_aiBinaryFormats;
	oCTString<char> m_sRendererId;
	bool m_bUseLocalBinaryCache = false;
	oCTString<char> m_sCacheFolder;
	int64_t m_iExecutableStamp = 0;
};

// The info logs, up to 2048 bytes (a shader's only from 2 bytes on).
void oGetShaderLog(GLuint shader, oCTString<char>& out);
void oGetProgramLog(GLuint program, oCTString<char>& out);
