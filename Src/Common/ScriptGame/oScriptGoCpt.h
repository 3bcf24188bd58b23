#pragma once
// oCScriptGoCpt: the component that attaches a script file (".gm", served as
// a text stream) to a game object. It loads the script into its context,
// publishes "game", "scene", "level" and "go", pushes the designer's set
// parameters, and calls named script functions: "GameStart", "GameUpdate"
// once a frame (with "time_dt" and "time_current" of the scene's clock),
// "GameStop", "Terminate", "Event<name>" and any function a designer names.
//
//     oCScriptGoCpt* script = oNew<oCScriptGoCpt>();
//     script->m_rScript.Set("Game", "Scripts/Door.gm");
//     door->_AddOwnedComponent(*script, "");   // runs from registration on
//
// Every call into the context waits for a loaded script: with the empty
// engine (Script/oScriptContext.h) the component stays inert while its data
// (reference, flags, parameters) loads and saves as usual. Paths from data
// are only read, never run. A "GameUpdate" that fails is not called again
// before the next game start. Main thread only; the per-frame step is
// single-threaded.

#include "Engine/Objects/oGoComponent.h"
#include "Resource/oLibrary.h"
#include "Resource/oTextStream.h"
#include "Script/oScriptContext.h"

class oIScriptParameter;

class oCScriptGoCpt : public oCGoComponent
{
	oREFLECTED_VIRTUAL_CLASS(oCScriptGoCpt, oCGoComponent, 22016539)
public:
	static constexpr unsigned c_uExecuteMethodId = 41446129;
	static constexpr unsigned c_uInitiallyEnabledAttributeId = 43170637;
	// The per-frame step of every script component of a scene.
	static constexpr int c_iUpdateStepPriority = 55;
	// Names the component sets itself, never turned into parameters.
	static char const* const c_sGameScriptContextMemberVar;  // "game"
	static char const* const c_sSceneScriptContextMemberVar; // "scene"
	static char const* const c_sLevelScriptContextMemberVar; // "level"
	static char const* const c_sGoScriptContextMemberVar;    // "go"

	oCScriptGoCpt() = default;
	// Terminates a running script, destroys the parameters.
	~oCScriptGoCpt() override;

	// The component's part, the script reference, then by the stored minor:
	// the enabled flag (1), the parameters (2), the context option (3). A read
	// takes only script parameters; one that fails keeps no parameter.
	bool Serialize(oISerializer& s) override;
	// Also reads data stored under the former name "oCGoCptScript".
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	void OnGameRegister() override;
	// In the editor (the scene's edit mode), brings the parameters in line
	// with the script's variables.
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	void GameStart() override;
	void GameStop() override;

	// Starts (false to true) or terminates (true to false) the script.
	void SetEnabled(bool enable);
	bool IsRunning() const { return m_bRunning; }
	bool IsUpdateActive() const { return m_bUpdateActive; }
	bool AreParamsPending() const { return m_bParamsPending; }
	// The context's answer, loaded or not.
	bool ExecuteMemberFunction(oCTStr<char> const& name, bool flag);
	void Sc_ExecuteMethod(char const* name);
	// Calls "Event<eventName>" on a loaded script that is not blocked.
	void NotifyEvent(oCTStr<char> const& eventName, bool flag);

	oIScriptParameter* FindParam(oCTStr<char> const& name) const;
	void ClearParams();
	oCTVector<oIScriptParameter*> const& GetParams() const { return m_apParams; }
	// Takes the parameter (owned from now on) as the last one.
	void AddParam(oIScriptParameter& parameter) { m_apParams.AddCopy(&parameter); }
	// Brings the parameter list in line with the loaded script's variables;
	// whether it changed.
	bool CreateScripParam();
	// Creates or refreshes the parameter of one variable; whether it changed.
	bool CreateParamIfNeeded(oCScriptVar const& variable);
	// Pushes every set parameter to the script's variable of its name.
	void ApplyScripParams();

	oCScriptContext const& GetContext() const { return m_oContext; }
	oCScriptContext& GrabContext() { return m_oContext; }

	// The per-frame call of the scene's step.
	void _GameUpdate(oSTime const& time);

	oCTResourceRef<oCTextStream> m_rScript;
	bool m_bInitiallyEnabled = true;
	// Handed to the context when the script starts; its meaning is the
	// engine's.
	bool m_bContextOption = false;

private:
	void _InitScript();
	void _TerminateScript();
	bool _HasUsableScript() const;
	bool _CanCall() const { return m_oContext.IsLoaded() && !m_oContext.IsBlocked(); }
	void _ReplaceParam(unsigned index, oIScriptParameter& by);
	void _RemoveParam(unsigned index);

	oCScriptContext m_oContext;
	bool m_bRunning = false;
	bool m_bUpdateActive = false;
	bool m_bParamsPending = false;
	oCTVector<oIScriptParameter*> m_apParams; // owned, in order
};
