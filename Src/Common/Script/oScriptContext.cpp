/*
 * Passes script loads, variables and function calls on to one script object made by the installed
 * engine. The engine pointer is shared by all contexts but used only while loading, so changing it
 * leaves scripts already loaded in place. After that m_pScript alone decides: while it is null,
 * setters do nothing and queries give 0 or false. A new load, Terminate and the destructor each
 * delete the script held.
 */
#include "Script/oScriptContext.h"

#include "Files/oFile.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaTypes.h"
#include "Reflection/oMetaValueTypes.h"
#include "Resource/oArchive.h"
#include "Resource/oResourceRef.h"

namespace
{
	// The interpreter's pad bindings would start here; there is none.
	void _oInitTermScriptPadBindings(bool) {}
	oCGlobalFunction s_oScriptPadBindings(&_oInitTermScriptPadBindings, oStartup::c_uServices, "ScriptPadBindings");

	oIScriptEngine* s_pScriptEngine = nullptr;

	// The variant passed to ConstructCopy points at a local that dies on return, so the variable
	// has to hold a value of its own.
	template <class T>
	oCScriptVar _oMakeScriptVar(oCTStr<char> const& name, T const& value)
	{
		oCScriptVar var;
		var.m_sName = name;
		T copy(value);
		var.m_oValue.ConstructCopy(oCVariant(&copy, *oSTMetaTypeOf<T>::Get(), false));
		return var;
	}
} // namespace

void oSetScriptEngine(oIScriptEngine* engine)
{
	s_pScriptEngine = engine;
}

oIScriptEngine* oGetScriptEngine()
{
	return s_pScriptEngine;
}

// --- oCScriptVar --------------------------------------------------------------------

int const* oCScriptVar::GetInt() const
{
	return m_oValue.GetPtrAs<int>(oSTMetaTypeOf<int>::Get());
}

float const* oCScriptVar::GetFloat() const
{
	return m_oValue.GetPtrAs<float>(oSTMetaTypeOf<float>::Get());
}

oCTString<char> const* oCScriptVar::GetString() const
{
	return m_oValue.GetPtrAs<oCTString<char>>(oSTMetaTypeOf<oCTString<char>>::Get());
}

oCScriptVar oCScriptVar::MakeInt(oCTStr<char> const& name, int value)
{
	return _oMakeScriptVar(name, value);
}

oCScriptVar oCScriptVar::MakeFloat(oCTStr<char> const& name, float value)
{
	return _oMakeScriptVar(name, value);
}

oCScriptVar oCScriptVar::MakeString(oCTStr<char> const& name, oCTStr<char> const& value)
{
	// Converted to oCTString<char> first, because T picks the stored metatype and GetString asks
	// for exactly that one.
	return _oMakeScriptVar(name, oCTString<char>(value));
}

// --- oCScriptContext ----------------------------------------------------------------

void oCScriptContext::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCScriptContext)

oCScriptContext::~oCScriptContext()
{
	Terminate();
}

// May be called again, as the destructor does after an explicit call: the pointer is null by then,
// so nothing is deleted twice.
void oCScriptContext::Terminate()
{
	if (m_pScript)
		oDelete(m_pScript);
	m_pScript = nullptr;
	m_bRunning = false;
}

bool oCScriptContext::LoadScriptFile(oCTStr<char> const& path, oCTStr<char> const& prefix)
{
	// The old script goes before the path is checked, so a load that fails for whatever reason
	// leaves the context with no script. The running flag is not touched.
	if (m_pScript)
		oDelete(m_pScript);
	m_pScript = nullptr;
	// Script paths come from level data: like every data path they stay
	// inside the resource root.
	if (path.IsEmpty() || !oResourceIsSafeRelativePath(path))
	{
		// Paths such as "", "../Door.gm" and "C:/Door.gm" end here, while "Scripts/Door.gm" goes
		// on. The text is printed by length, so it needs no terminator.
		oReportError("Script", "'%.*s' is not a path inside the resource root: the script is not read", int(path.GetLength()), path.GetPtr());
		return false;
	}
	// Set before the load is tried, so the name stays even when the load then fails.
	m_sScriptName = path;
	if (s_pScriptEngine)
	{
		m_pScript = s_pScriptEngine->LoadScriptFile(path, prefix, m_bOption);
		return m_pScript != nullptr;
	}
	// Root and path are joined without a separator, so the root directory has to end in one.
	oCTString<char> full(GetArchiveManagerResourceRootDirectory());
	full += path;
	// Read only: the text is looked at, never run.
	oCTString<char> text;
	if (!oFile::GetFileExists(full) || !oGetTextFileContent(full, text))
		return false;
	// True here does not mean loaded: m_pScript is still null and IsLoaded answers false.
	return text.IsEmpty();
}

bool oCScriptContext::LoadScriptText(oCTStr<char> const& name, oCTStr<char> const& text)
{
	// Neither text is used, and a script loaded earlier stays in place.
	return false;
}

// Values are not queued: one set before a script is loaded is lost, so callers load first and set
// variables afterwards. The overloads below follow the same rule.
void oCScriptContext::SetMemberVar(oCTStr<char> const& name, oISerializable& value)
{
	if (m_pScript)
		m_pScript->SetMemberVar(name, value);
}

void oCScriptContext::SetMemberVar(oCTStr<char> const& name, oCTypedPtr const& value)
{
	if (m_pScript)
		m_pScript->SetMemberVar(name, value);
}

void oCScriptContext::SetMemberVar(oCTStr<char> const& name, float value)
{
	if (m_pScript)
		m_pScript->SetMemberVar(name, value);
}

void oCScriptContext::SetMemberVar(oCTStr<char> const& name, oCTStr<char> const& value)
{
	if (m_pScript)
		m_pScript->SetMemberVar(name, value);
}

void oCScriptContext::SetMemberVar(oCTStr<char> const& name, int value)
{
	if (m_pScript)
		m_pScript->SetMemberVar(name, value);
}

void oCScriptContext::ListMembers(oCTVector<oCScriptVar>& out) const
{
	if (m_pScript)
		m_pScript->ListMembers(out);
}

int oCScriptContext::GetIntMemberVar(oCTStr<char> const& name) const
{
	// A caller cannot tell a variable that holds 0 from a missing script.
	return m_pScript ? m_pScript->GetIntMemberVar(name) : 0;
}

bool oCScriptContext::ExecuteMemberFunction(oCTStr<char> const& name, bool flag)
{
	// False covers both a missing script and a function that the script did not run.
	return m_pScript && m_pScript->ExecuteMemberFunction(name, flag);
}
