#pragma once
// oCSourcePreprocessor: turns a shader source and the files it includes into
// the one text the shader compiler receives. It resolves #include (inside the
// include folders only), records #define values, keeps only the active lines
// of #if/#ifdef/#ifndef/#elif/#else/#endif, drops "//" comments, leading
// white space and blank lines, and passes every other directive through.
//
// The condition language is small: integers, names, sums with '+', the
// comparisons == != >= <= < >, "||" and "&&"; defined(), parentheses and
// other operators are refused with an error line. Errors are collected as
// "Error : <message> at <text>" lines; a run with errors fails.
//
// With line directives on, every code line the output does not already
// number as its own is preceded by "#line <line> <source>": source 0 is the
// file opened, each included file gets the next number, so a compiler's
// "0:110" is line 110 of the file opened.

#include "Kernel/Containers/oMap.h"
#include "Kernel/Strings/oStr.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"

class oCSourcePreprocessor
{
public:
	class oCIfDefInfo
	{
	public:
		bool m_bFromElif;
		bool m_bActive;
	};

	// Deeper nesting of includes is an error (it is an include cycle).
	static constexpr unsigned c_uMaxIncludeDepth = 32;

	// The include folder is the path's folder, the file its name.
	bool OpenShaderFile(oCTStr<char> const& path, oCTString<char>& output, char const* const* arguments, bool fullProcessing);
	// Arguments end with a null entry; "-DNAME=value" and "-DNAME" define.
	// The processed text is appended to output. Include folders end with '/'.
	bool OpenShaderFile(oCTStr<char> const& fileName, oCTString<char>& output, oCTVector<oCTString<char>> const& includeDirectories,
		char const* const* arguments, bool fullProcessing);

	void ScanCmdLineDefine(oCTStr<char> const& text);
	void ScanCodeDefine(oCTStr<char> const& text);
	bool TestIfCondition(oCTStr<char> const& condition);
	oCTString<char> DecodeValue(oCTStr<char> const& text);
	// The line without leading blanks and tabs, cut before its first "//".
	static void TrimComment(oCTStr<char> const& line, oCTStr<char>& out);
	static oCTStr<char> SkipWhite(oCTStr<char> const& text);
	void LogErrorAtCurrentLine(oCTStr<char> const& message, oCTStr<char> const& text);
	bool IsCurrentCodeActive() const;

	void SetLineDirectives(bool on) { m_bLineDirectives = on; }
	oCTString<char> const& GetErrors() const { return m_sErrors; }
	unsigned GetConditionalDepth() const { return m_aIfDefStack.GetLength(); }
	oCTString<char> const* FindDefine(oCTStr<char> const& name) const { return m_oDefines.Find(name); }

private:
	bool ParseShaderFile(oCTStr<char> const& fileName, oCTString<char>& output, bool fromInclude);
	bool _FindFile(oCTStr<char> const& fileName, oCTString<char>& path) const;
	bool _ProcessDirective(oCTStr<char> const& directive, oCTString<char>& output, bool& failed);
	bool _PopConditional(oCTStr<char> const& directive, char const* name);

	char const* const* m_ppArguments = nullptr;
	oCTVector<oCTString<char>> m_asIncludeDirectories;
	oCTVector<oCIfDefInfo> m_aIfDefStack;
	oCTMap<oCTString<char>, oCTString<char>> m_oDefines;
	oCTString<char> m_sErrors;
	bool m_bFullProcessing = false;
	bool m_bLineDirectives = false;
	unsigned m_uIncludeDepth = 0;
	unsigned m_uSourceCount = 0;
	// The source and line the next output line has for the compiler (line 0:
	// unknown, after a directive was passed through).
	unsigned m_uOutSource = 0;
	unsigned m_uOutLine = 0;
};
