#pragma once
// The engine's face of a script interpreter. A script component loads a
// script file into its context, passes variables to it and calls named
// functions on start, stop, update and named events.
//
// The context forwards to a script engine (oIScriptEngine), which makes one
// loaded script (oIScript) of a file. This system ships none: without an
// installed engine every answer is that of an empty script, so a scripted
// object behaves as one whose script does nothing, and nothing is ever
// loaded. Script files come from level data: they are only read (to tell an
// empty one from one that would need running), never run.
//
//     oCScriptContext context;
//     context.LoadScriptFile("Scripts/Door.gm", "");   // loaded only with an engine
//     if (!context.ExecuteMemberFunction("OnStart", false))
//         ...;                         // the no-script path, always taken without one
//
// Tests install an engine of their own (oSetScriptEngine) that loads, lists
// the variables they give it and records every call. Main thread only.

#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"
#include "Reflection/oVariant.h"
#include "Serialization/oSerializer.h"

struct oSTime;
class oCTypedPtr;

// One member variable as a script lists it: its name and its value, whose
// type is the metaclass of int, float or oCTString<char> (or another type a
// script may hold). The value is the context's own copy.
struct oCScriptVar
{
	oCTString<char> m_sName;
	oCVariant m_oValue;

	oIMetaType const* GetType() const { return m_oValue.GetType(); }
	// The value of such a type, or null.
	int const* GetInt() const;
	float const* GetFloat() const;
	oCTString<char> const* GetString() const;

	static oCScriptVar MakeInt(oCTStr<char> const& name, int value);
	static oCScriptVar MakeFloat(oCTStr<char> const& name, float value);
	static oCScriptVar MakeString(oCTStr<char> const& name, oCTStr<char> const& value);
};

// A script an engine loaded: what a context forwards to until it terminates.
// The flag of a function call and the option belong to the engine.
class oIScript
{
public:
	virtual ~oIScript() = default;
	// A blocked script is loaded but takes no call for now.
	virtual bool IsBlocked() const { return false; }
	virtual void SetMemberVar(oCTStr<char> const& name, oISerializable& value) = 0;
	virtual void SetMemberVar(oCTStr<char> const& name, oCTypedPtr const& value) = 0;
	virtual void SetMemberVar(oCTStr<char> const& name, float value) = 0;
	virtual void SetMemberVar(oCTStr<char> const& name, oCTStr<char> const& value) = 0;
	virtual void SetMemberVar(oCTStr<char> const& name, int value) = 0;
	// Appends the member variables with their types and values.
	virtual void ListMembers(oCTVector<oCScriptVar>& out) const = 0;
	// 0 for a variable that is not an int.
	virtual int GetIntMemberVar(oCTStr<char> const& name) const = 0;
	// Whether the function ran.
	virtual bool ExecuteMemberFunction(oCTStr<char> const& name, bool flag) = 0;
};

class oIScriptEngine
{
public:
	virtual ~oIScriptEngine() = default;
	// The script of a file (a path inside the resource root, checked), made
	// with oNew and destroyed by the context with oDelete; null when it does
	// not load.
	virtual oIScript* LoadScriptFile(oCTStr<char> const& path, oCTStr<char> const& prefix, bool option) = 0;
};

// The engine every context loads with from now on; null for none (the empty
// engine). Not owned. Main thread only.
void oSetScriptEngine(oIScriptEngine* engine);
oIScriptEngine* oGetScriptEngine();

class oCScriptContext : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCScriptContext, oISerializable, 5905)
public:
	oCScriptContext() = default;
	oCScriptContext(oCScriptContext const&) = delete;
	oCScriptContext& operator=(oCScriptContext const&) = delete;
	// Terminates.
	~oCScriptContext() override;

	void Initialize() { m_bRunning = true; }
	// Drops the loaded script: not loaded afterwards.
	void Terminate();
	void Update(oSTime const& time) {}

	// path is relative to the resource root; one that is absolute or has a
	// ".." part is refused with an error report. Drops a script loaded
	// before. With an engine: whether it made a script, loaded then. Without
	// one: never loaded; false for a missing or unreadable file and for a
	// non-empty one (nothing could run it), true for an empty file, which is
	// what an empty script does.
	bool LoadScriptFile(oCTStr<char> const& path, oCTStr<char> const& prefix);
	// Not loaded; false.
	bool LoadScriptText(oCTStr<char> const& name, oCTStr<char> const& text);

	// Forwarded to the loaded script; nothing without one.
	void SetMemberVar(oCTStr<char> const& name, oISerializable& value);
	void SetMemberVar(oCTStr<char> const& name, oCTypedPtr const& value);
	void SetMemberVar(oCTStr<char> const& name, float value);
	void SetMemberVar(oCTStr<char> const& name, oCTStr<char> const& value);
	void SetMemberVar(oCTStr<char> const& name, int value);
	// Globals have nowhere to go.
	void SetGlobalVar(oCTStr<char> const& name, oISerializable& value) {}
	void SetGlobalVar(oCTStr<char> const& name, oCTypedPtr const& value) {}
	void SetGlobalVar(oCTStr<char> const& name, float value) {}
	void SetGlobalVar(oCTStr<char> const& name, oCTStr<char> const& value) {}
	void SetGlobalVar(oCTStr<char> const& name, int value) {}
	// Appends the loaded script's variables; leaves the vector as it is
	// without one.
	void ListMembers(oCTVector<oCScriptVar>& out) const;
	void ListGlobals(oCTVector<oCScriptVar>& out) const {}
	// 0 without a loaded script.
	int GetIntMemberVar(oCTStr<char> const& name) const;
	// False without a loaded script: callers take their no-script path.
	bool ExecuteMemberFunction(oCTStr<char> const& name, bool flag);

	oCTString<char> const& GetScriptName() const { return m_sScriptName; }
	bool IsRunning() const { return m_bRunning; }
	bool IsLoaded() const { return m_pScript != nullptr; }
	// Loaded, but taking no call for now.
	bool IsBlocked() const { return m_pScript && m_pScript->IsBlocked(); }
	// Handed to the engine with the next load.
	void SetOption(bool option) { m_bOption = option; }
	bool GetOption() const { return m_bOption; }

private:
	oCTString<char> m_sScriptName;
	oIScript* m_pScript = nullptr; // owned
	bool m_bRunning = false;
	bool m_bOption = false;
};
