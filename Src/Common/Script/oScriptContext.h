#pragma once
// The engine's face of a script interpreter. A script component loads a
// script file into its context, passes variables to it and calls named
// functions on start, stop, update and named events.
//
// This system ships no interpreter: every answer is that of an empty script,
// so a scripted object behaves as one whose script does nothing. Script files
// come from level data: they are only read (to tell an empty one from one
// that would need running), never run.
//
//     oCScriptContext context;
//     if (!context.ExecuteMemberFunction("OnStart", false))
//         ...;                         // the no-script path, always taken

#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"
#include "Serialization/oSerializer.h"

struct oSTime;
class oCTypedPtr;

// One variable as an interpreter lists it.
struct oCScriptVar
{
	oCTString<char> m_sName;
	oCTString<char> m_sValue;
};

class oCScriptContext : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCScriptContext, oISerializable, 5905)
public:
	oCScriptContext() = default;
	oCScriptContext(oCScriptContext const&) = delete;
	oCScriptContext& operator=(oCScriptContext const&) = delete;
	~oCScriptContext() override = default;

	void Initialize() {}
	void Terminate() { m_bRunning = false; }
	void Update(oSTime const& time) {}

	// path is relative to the resource root; one that is absolute or has a
	// ".." part is refused with an error report. Not loaded afterwards either
	// way. False for a missing or unreadable file and for a non-empty one
	// (nothing could run it); true for an empty file, which is what an empty
	// script does.
	bool LoadScriptFile(oCTStr<char> const& path, oCTStr<char> const& prefix);
	// Not loaded; false.
	bool LoadScriptText(oCTStr<char> const& name, oCTStr<char> const& text);

	// Variables have nowhere to go.
	void SetMemberVar(oCTStr<char> const& name, oISerializable& value) {}
	void SetMemberVar(oCTStr<char> const& name, oCTypedPtr const& value) {}
	void SetMemberVar(oCTStr<char> const& name, float value) {}
	void SetMemberVar(oCTStr<char> const& name, oCTStr<char> const& value) {}
	void SetMemberVar(oCTStr<char> const& name, int value) {}
	void SetGlobalVar(oCTStr<char> const& name, oISerializable& value) {}
	void SetGlobalVar(oCTStr<char> const& name, oCTypedPtr const& value) {}
	void SetGlobalVar(oCTStr<char> const& name, float value) {}
	void SetGlobalVar(oCTStr<char> const& name, oCTStr<char> const& value) {}
	void SetGlobalVar(oCTStr<char> const& name, int value) {}
	// Leave the vector as it is.
	void ListMembers(oCTVector<oCScriptVar>& out) const {}
	void ListGlobals(oCTVector<oCScriptVar>& out) const {}
	int GetIntMemberVar(oCTStr<char> const& name) const { return 0; }
	// Nothing was executed: callers take their no-script path.
	bool ExecuteMemberFunction(oCTStr<char> const& name, bool mustExist) { return false; }

	oCTString<char> const& GetScriptName() const { return m_sScriptName; }
	bool IsRunning() const { return m_bRunning; }
	bool IsLoaded() const { return m_bLoaded; }

private:
	oCTString<char> m_sScriptName;
	bool m_bRunning = false;
	bool m_bLoaded = false;
	// Where an interpreter would keep its state.
	void* m_apReserved[4] = {};
};
