#include "Script/oScriptContext.h"

#include "Files/oFile.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Reflection/oMetaClass.h"
#include "Resource/oArchive.h"
#include "Resource/oResourceRef.h"

namespace
{
	// The interpreter's pad bindings would start here; there is none.
	void _oInitTermScriptPadBindings(bool) {}
	oCGlobalFunction s_oScriptPadBindings(&_oInitTermScriptPadBindings, 3000, "ScriptPadBindings");
} // namespace

void oCScriptContext::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCScriptContext)

bool oCScriptContext::LoadScriptFile(oCTStr<char> const& path, oCTStr<char> const& prefix)
{
	m_bLoaded = false;
	// Script paths come from level data: like every data path they stay
	// inside the resource root.
	if (path.IsEmpty() || !oResourceIsSafeRelativePath(path))
	{
		oReportError("Script", "'%.*s' is not a path inside the resource root: the script is not read", int(path.GetLength()), path.GetPtr());
		return false;
	}
	oCTString<char> full(GetArchiveManagerResourceRootDirectory());
	full += path;
	// Read only: the text is looked at, never run.
	oCTString<char> text;
	if (!oFile::GetFileExists(full) || !oGetTextFileContent(full, text))
		return false;
	return text.IsEmpty();
}

bool oCScriptContext::LoadScriptText(oCTStr<char> const& name, oCTStr<char> const& text)
{
	m_bLoaded = false;
	return false;
}
