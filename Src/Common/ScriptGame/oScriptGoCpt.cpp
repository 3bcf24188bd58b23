/*
 * Ties a game object to one script context: enabling the component loads the script, and the
 * game's start, frame and stop events become calls to script functions by name. Registration goes
 * through SetEnabled to _InitScript, which loads the script, publishes the engine objects and then
 * pushes the designer's parameters, at once in a started scene and otherwise in GameStart. The
 * running flag records that the component is enabled, not that a script loaded, so the frame,
 * start and event calls ask _CanCall first. The parameter list is owned here; CreateScripParam
 * rebuilds it from the script's variables, and ApplyScripParams sends the values the other way.
 */
#include "ScriptGame/oScriptGoCpt.h"

#include "Engine/App/oGame.h"
#include "Engine/Objects/oGameObject.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Objects/oScriptParameter.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaTypes.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Resource/oArchive.h"
#include "Resource/oResourceRefSerialize.h"
#include "Threading/oScheduler.h"

namespace
{
	typedef oCTGameAtomArrayScheduleStep<oCScriptGoCpt, &oCScriptGoCpt::_GameUpdate, oCScriptGoCpt::c_iUpdateStepPriority,
		oCScriptGoCpt::c_uClassId, false>
		oTScriptUpdateStep;

	// A script has no literal for an object pointer, so a string variable with this prefix stands
	// for one: "<GOPTR>:scene:Door" names the target "scene:Door".
	constexpr oCTStrLiteral<char> c_sGoPtrMark("<GOPTR>");
	constexpr oCTStrLiteral<char> c_sGoPtrMarkColon("<GOPTR>:");

	bool _oIsReservedScriptVar(oCTStr<char> const& name)
	{
		return name.Equals(oCTStr<char>(oCScriptGoCpt::c_sGameScriptContextMemberVar)) ||
			   name.Equals(oCTStr<char>(oCScriptGoCpt::c_sSceneScriptContextMemberVar)) ||
			   name.Equals(oCTStr<char>(oCScriptGoCpt::c_sLevelScriptContextMemberVar)) ||
			   name.Equals(oCTStr<char>(oCScriptGoCpt::c_sGoScriptContextMemberVar));
	}

	// The kinds of script variable a parameter can stand for.
	enum class EScriptVarKind
	{
		Int,
		Float,
		String,
		GoPtr,
		Other,
	};

	// Relies on each getter giving null for a variable of another type. For strings the content
	// decides: a text starting with "<GOPTR>" is a pointer even without the colon and a target.
	EScriptVarKind _oKindOf(oCScriptVar const& variable)
	{
		if (variable.GetInt())
			return EScriptVarKind::Int;
		if (variable.GetFloat())
			return EScriptVarKind::Float;
		if (oCTString<char> const* text = variable.GetString())
			return text->StartsWith(c_sGoPtrMark) ? EScriptVarKind::GoPtr : EScriptVarKind::String;
		return EScriptVarKind::Other;
	}

	EScriptVarKind _oKindOf(oIScriptParameter const& parameter)
	{
		switch (parameter.GetClassId())
		{
		case oCScriptParameterInt::c_uClassId: return EScriptVarKind::Int;
		case oCScriptParameterFloat::c_uClassId: return EScriptVarKind::Float;
		case oCScriptParameterString::c_uClassId: return EScriptVarKind::String;
		case oCScriptParameterGoPtr::c_uClassId: return EScriptVarKind::GoPtr;
		default: return EScriptVarKind::Other;
		}
	}

	// The caller owns the result. It is null only for Other, which returns before SetName would
	// dereference it.
	oIScriptParameter* _oNewParam(EScriptVarKind kind, oCTStr<char> const& name)
	{
		oIScriptParameter* parameter = nullptr;
		switch (kind)
		{
		case EScriptVarKind::Int: parameter = oNew<oCScriptParameterInt>(); break;
		case EScriptVarKind::Float: parameter = oNew<oCScriptParameterFloat>(); break;
		case EScriptVarKind::String: parameter = oNew<oCScriptParameterString>(); break;
		case EScriptVarKind::GoPtr: parameter = oNew<oCScriptParameterGoPtr>(); break;
		case EScriptVarKind::Other: return nullptr;
		}
		parameter->SetName(name);
		return parameter;
	}

	// The script's path inside the resource root: text streams give the
	// source file's full path. One outside the root is handed on as it is,
	// for the context to refuse.
	oCTStr<char> _oScriptPathInRoot(oCTStr<char> const& source)
	{
		// With the root "D:/Data/", the source "D:/Data/Scripts/Door.gm" gives "Scripts/Door.gm".
		// An empty root strips nothing.
		oCTStr<char> const root(GetArchiveManagerResourceRootDirectory());
		if (!root.IsEmpty() && source.StartsWith(root))
			return source + root.GetLength();
		return source;
	}
} // namespace

char const* const oCScriptGoCpt::c_sGameScriptContextMemberVar = "game";
char const* const oCScriptGoCpt::c_sSceneScriptContextMemberVar = "scene";
char const* const oCScriptGoCpt::c_sLevelScriptContextMemberVar = "level";
char const* const oCScriptGoCpt::c_sGoScriptContextMemberVar = "go";

void oCScriptGoCpt::StaticConstructor(oCMetaClass& meta)
{
	// Serialize chooses the fields to read by this minor version, so a new stored field needs a
	// higher minor here and a matching test there.
	meta.SetVersion(oCVersion(1, 3));
	meta.SetLabel("Script component");
	meta.SetIcon(oIcons::Text);
	meta.AddFlags(oSMetaFlags::Kind2);
	oREGISTER_METHOD(meta, oCScriptGoCpt, Sc_ExecuteMethod, c_uExecuteMethodId, "name");
	oREGISTER_ATTRIBUTE(meta, oCScriptGoCpt, m_bInitiallyEnabled, c_uInitiallyEnabledAttributeId)
	->SetLabel(oCTStrLiteral<char>("Initially enabled"));
}
oREGISTER_CLASS(oCScriptGoCpt)

oCScriptGoCpt::~oCScriptGoCpt()
{
	// The script's "Terminate" function still runs here, before the parameters are destroyed.
	if (m_bRunning)
		_TerminateScript();
	ClearParams();
}

// --- stored form ---------------------------------------------------------------------

bool oCScriptGoCpt::Serialize(oISerializer& s)
{
	if (!oCGoComponent::Serialize(s) || !oSTSerialize<oCTResourceRef<oCTextStream>>::Serialize(s, m_rScript, "m_rScript"))
		return false;
	// Saving writes every field in the order in which loading reads them; the two lists must stay
	// in step.
	if (s.IsSaving())
		return s.Serialize(m_bInitiallyEnabled, "m_bInitiallyEnabled") && oSerializeOwnedPtrVector(s, m_apParams, "m_apParams") &&
			   s.Serialize(m_bContextOption, "m_bContextOption");
	// Fields the data is too old for keep the defaults below. Minor 1, for example, reads the
	// enabled flag alone and ends with no parameters and the context option false.
	unsigned const minor = s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// The values go to locals first, so a failed read leaves both flags of the component as they
	// were.
	bool enabled = true;
	bool option = false;
	oCTVector<oIScriptParameter*> parameters;
	// A failed read leaves what it made to the reader, which destroys it.
	if ((minor >= 1 && !s.Serialize(enabled, "m_bInitiallyEnabled")) || (minor >= 2 && !oSerializeOwnedPtrVector(s, parameters, "m_apParams")) ||
		(minor >= 3 && !s.Serialize(option, "m_bContextOption")))
	{
		oReportError("ScriptGame", "a script component does not read: it keeps no parameter");
		ClearParams();
		return false;
	}
	// The old parameters are destroyed only once the new ones are read. Null entries are dropped,
	// because the other loops over the list dereference each entry without a test.
	ClearParams();
	for (oIScriptParameter* parameter : parameters)
		if (parameter)
			m_apParams.AddCopy(parameter);
	m_bInitiallyEnabled = enabled;
	m_bContextOption = option;
	return true;
}

bool oCScriptGoCpt::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	if (info.HandleClassNameChange("oCGoCptScript", ClassName()))
		return true;
	return oCGoComponent::OnLoadingChangedClassHierarchy(info);
}

// --- life cycle ----------------------------------------------------------------------

void oCScriptGoCpt::OnGameRegister()
{
	oCGoComponent::OnGameRegister();
	// SetEnabled acts only on a change of this flag, so it must be false for an initially enabled
	// script to load.
	m_bRunning = false;
	SetEnabled(m_bInitiallyEnabled);
}

void oCScriptGoCpt::OnPostGameRegister()
{
	oCGoComponent::OnPostGameRegister();
	// CreateScripParam needs the context loaded by OnGameRegister; with none loaded, the
	// parameters stay as they are.
	if (GetScene() && GetScene()->IsEditMode())
		CreateScripParam();
}

void oCScriptGoCpt::OnGameUnregister()
{
	if (m_bRunning)
		_TerminateScript();
	oCGoComponent::OnGameUnregister();
}

void oCScriptGoCpt::GameStart()
{
	oCGoComponent::GameStart();
	// The step is registered even when no script can be called yet: _GameUpdate tests that each
	// frame, so a script enabled later in the game still gets its updates.
	if (oCGameScene* scene = GetScene())
		oTScriptUpdateStep::Register(scene->GrabScheduler(), *this);
	m_bUpdateActive = true;
	if (!_CanCall())
		return;
	// Set by _InitScript when the script loaded before the scene started. The values are pushed
	// before the call below, so the script's "GameStart" already sees them.
	if (m_bParamsPending)
	{
		ApplyScripParams();
		m_bParamsPending = false;
	}
	m_oContext.ExecuteMemberFunction(oCTStrLiteral<char>("GameStart"), false);
}

void oCScriptGoCpt::_GameUpdate(oSTime const&)
{
	if (!m_bUpdateActive || !_CanCall())
		return;
	// The step's own time argument is ignored; the script gets the scene's clock.
	oSTime const clock = GetScene() ? GetScene()->GetTime() : oSTime();
	m_oContext.SetMemberVar(oCTStrLiteral<char>("time_dt"), clock.m_fDelta);
	m_oContext.SetMemberVar(oCTStrLiteral<char>("time_current"), clock.m_fCurrent);
	// One failed call stops the updates of this component; GameStart turns them on again.
	if (!m_oContext.ExecuteMemberFunction(oCTStrLiteral<char>("GameUpdate"), false))
		m_bUpdateActive = false;
}

void oCScriptGoCpt::GameStop()
{
	oCGoComponent::GameStop();
	if (oCGameScene* scene = GetScene())
		oTScriptUpdateStep::Unregister(scene->GrabScheduler(), *this);
	if (_CanCall())
		m_oContext.ExecuteMemberFunction(oCTStrLiteral<char>("GameStop"), false);
}

// Asking for the current state does nothing, so a second enable does not reload the script. After
// a failed load the component still counts as running, and only disabling and enabling it again
// retries.
void oCScriptGoCpt::SetEnabled(bool enable)
{
	if (!m_bRunning && enable)
		_InitScript();
	else if (m_bRunning && !enable)
		_TerminateScript();
}

// A stream that reports itself as default loaded counts as no script, even though the reference is
// set and a resource is there.
bool oCScriptGoCpt::_HasUsableScript() const
{
	oCTextStream const* stream = m_rScript.Get();
	return !m_rScript.IsEmpty() && stream && !stream->IsDefaultLoaded();
}

void oCScriptGoCpt::_InitScript()
{
	// Set before anything can fail, so that _TerminateScript later releases the stream requested
	// below even when no script was loaded.
	m_bRunning = true;
	m_bParamsPending = false;
	m_oContext.SetOption(m_bContextOption);
	// The stream is held only while the component runs: requested here, released in
	// _TerminateScript.
	if (!m_rScript.IsEmpty())
		m_rScript.m_pResource = oCTextStream::Request(m_rScript, oCRscRequest(oCRscRequest::Default));
	if (!_HasUsableScript())
		return;
	m_oContext.Initialize();
	if (!m_oContext.LoadScriptFile(_oScriptPathInRoot(m_rScript.Get()->GetText()), oCTStr<char>()))
	{
		// Undone here because _TerminateScript ends the context only when a script is loaded.
		m_oContext.Terminate();
		return;
	}
	// The engine objects are published after the load and before any parameter. One that does not
	// exist, such as the level of an object outside any, leaves its variable unset.
	if (oIGame* game = GetGame())
		m_oContext.SetMemberVar(oCTStr<char>(c_sGameScriptContextMemberVar), *game);
	// Typed with the metaclass of the actual scene object, not that of the base class.
	if (oCGameScene* scene = GetScene())
		m_oContext.SetMemberVar(oCTStr<char>(c_sSceneScriptContextMemberVar), oCTypedPtr(scene, *scene->GetMetaClass()));
	if (oCGameObject* owner = GetOwnerGo())
	{
		if (oCGameLevel* level = owner->GetLevel())
			m_oContext.SetMemberVar(oCTStr<char>(c_sLevelScriptContextMemberVar), *level);
		m_oContext.SetMemberVar(oCTStr<char>(c_sGoScriptContextMemberVar), *owner);
	}
	if (GetScene() && GetScene()->IsStarted())
		ApplyScripParams();
	else
		m_bParamsPending = true;
}

void oCScriptGoCpt::_TerminateScript()
{
	m_bRunning = false;
	// Only the load is tested, not _CanCall, so a blocked script is asked to terminate too. The
	// call must come before the context ends.
	if (m_oContext.IsLoaded())
	{
		m_oContext.ExecuteMemberFunction(oCTStrLiteral<char>("Terminate"), false);
		m_oContext.Terminate();
	}
	m_rScript.m_pResource.Clear();
}

bool oCScriptGoCpt::ExecuteMemberFunction(oCTStr<char> const& name, bool flag)
{
	return m_oContext.ExecuteMemberFunction(name, flag);
}

void oCScriptGoCpt::Sc_ExecuteMethod(char const* name)
{
	// A null name is passed on as an empty one, and the context's answer is dropped.
	m_oContext.ExecuteMemberFunction(name ? oCTStr<char>(name) : oCTStr<char>(c_sEmpty), false);
}

void oCScriptGoCpt::NotifyEvent(oCTStr<char> const& eventName, bool flag)
{
	if (!_CanCall())
		return;
	// The event "Open" calls the script function "EventOpen".
	oCTString<char> function("Event");
	function += eventName;
	m_oContext.ExecuteMemberFunction(function, flag);
}

// --- parameters ----------------------------------------------------------------------

oIScriptParameter* oCScriptGoCpt::FindParam(oCTStr<char> const& name) const
{
	// Names are not kept unique by AddParam; among equal ones the first is returned.
	for (oIScriptParameter* parameter : m_apParams)
		if (parameter->GetName().Equals(name))
			return parameter;
	return nullptr;
}

void oCScriptGoCpt::ClearParams()
{
	for (oIScriptParameter* parameter : m_apParams)
		if (parameter)
			oDelete(parameter);
	m_apParams.Clear();
}

// The next parameter takes this index, so a loop that removes must not advance.
void oCScriptGoCpt::_RemoveParam(unsigned index)
{
	oDelete(m_apParams[index]);
	m_apParams.Remove(index);
}

// Takes ownership of the new parameter. The old one is destroyed here, so its name and value must
// have been copied before the call.
void oCScriptGoCpt::_ReplaceParam(unsigned index, oIScriptParameter& by)
{
	oDelete(m_apParams[index]);
	m_apParams[index] = &by;
}

// Works in two passes: the first drops or converts parameters that no longer match a variable, the
// second creates the missing ones and refreshes those not set by the designer.
bool oCScriptGoCpt::CreateScripParam()
{
	if (!m_oContext.IsLoaded() || !_HasUsableScript())
		return false;
	oCTVector<oCScriptVar> variables;
	m_oContext.ListMembers(variables);
	bool changed = false;
	for (unsigned i = 0; i < m_apParams.GetLength();)
	{
		oIScriptParameter& parameter = *m_apParams[i];
		oCScriptVar const* variable = nullptr;
		for (oCScriptVar const& v : variables)
			if (v.m_sName.Equals(parameter.GetName()))
			{
				variable = &v;
				break;
			}
		EScriptVarKind const want = variable ? _oKindOf(*variable) : EScriptVarKind::Other;
		EScriptVarKind const have = _oKindOf(parameter);
		// A parameter stays when its variable has the same kind, or exists with a kind no
		// parameter can hold. Without a variable it falls through and is removed.
		if (variable && (want == EScriptVarKind::Other || want == have))
		{
			++i;
			continue;
		}
		changed = true;
		// An int parameter becomes a float one and the reverse, keeping the
		// value (truncated toward zero) and the place, not the flag.
		if (want == EScriptVarKind::Int && have == EScriptVarKind::Float)
		{
			oCScriptParameterInt* replacement = static_cast<oCScriptParameterInt*>(_oNewParam(want, parameter.GetName()));
			replacement->m_iValue = int(static_cast<oCScriptParameterFloat&>(parameter).m_fValue);
			_ReplaceParam(i++, *replacement);
		}
		else if (want == EScriptVarKind::Float && have == EScriptVarKind::Int)
		{
			oCScriptParameterFloat* replacement = static_cast<oCScriptParameterFloat*>(_oNewParam(want, parameter.GetName()));
			replacement->m_fValue = float(static_cast<oCScriptParameterInt&>(parameter).m_iValue);
			_ReplaceParam(i++, *replacement);
		}
		else
			_RemoveParam(i);
	}
	// A parameter removed above for its kind, such as a string whose variable is now an int, is
	// made anew here at the end of the list.
	for (oCScriptVar const& variable : variables)
		if (!_oIsReservedScriptVar(variable.m_sName) && CreateParamIfNeeded(variable))
			changed = true;
	return changed;
}

bool oCScriptGoCpt::CreateParamIfNeeded(oCScriptVar const& variable)
{
	EScriptVarKind const kind = _oKindOf(variable);
	if (kind == EScriptVarKind::Other)
		return false;
	// The list length doubles as "not found", which makes a new parameter go to the end.
	unsigned index = m_apParams.GetLength();
	for (unsigned i = 0; i < m_apParams.GetLength(); ++i)
		if (m_apParams[i]->GetName().Equals(variable.m_sName))
		{
			index = i;
			break;
		}
	oIScriptParameter* parameter = index < m_apParams.GetLength() ? m_apParams[index] : nullptr;
	// A parameter of another kind gives way to one of the variable's kind at
	// its place (its value is not read as another type).
	if (parameter && _oKindOf(*parameter) != kind)
	{
		_RemoveParam(index);
		parameter = nullptr;
	}
	// A value set by the designer wins over the script's. Only the pointer's owner is renewed,
	// since its target resolves through that object.
	if (parameter && parameter->m_bOverride)
	{
		if (kind == EScriptVarKind::GoPtr)
			static_cast<oCScriptParameterGoPtr*>(parameter)->SetOwnerGo(GetOwnerGo());
		return false;
	}
	if (!parameter)
	{
		parameter = _oNewParam(kind, variable.m_sName);
		// After a removal the index still marks the old place. Removing the last of three leaves
		// index 2 and length 2, so appending puts the new one at the same place.
		if (index < m_apParams.GetLength())
			m_apParams.InsertCopy(index, parameter);
		else
			m_apParams.AddCopy(parameter);
	}
	// The kind came from this same variable, so the matching getter cannot give null here.
	switch (kind)
	{
	case EScriptVarKind::Int: static_cast<oCScriptParameterInt*>(parameter)->m_iValue = *variable.GetInt(); break;
	case EScriptVarKind::Float: static_cast<oCScriptParameterFloat*>(parameter)->m_fValue = *variable.GetFloat(); break;
	case EScriptVarKind::String: static_cast<oCScriptParameterString*>(parameter)->m_sValue = *variable.GetString(); break;
	case EScriptVarKind::GoPtr:
	{
		oCScriptParameterGoPtr& pointer = static_cast<oCScriptParameterGoPtr&>(*parameter);
		pointer.SetOwnerGo(GetOwnerGo());
		oCTString<char> const& text = *variable.GetString();
		uint32_t const at = text.FindFirstIndex(c_sGoPtrMarkColon);
		// The mark with its colon is 8 characters long, so a longer text has a target after it:
		// "<GOPTR>:scene:Door" gives "scene:Door". "<GOPTR>" or "<GOPTR>:" alone clears the
		// target.
		if (at != c_uStrNotFound && text.GetLength() > 8)
			pointer.m_pValue.SetTargetName(text + (at + c_sGoPtrMarkColon.GetLength()));
		else
			pointer.m_pValue.SetTargetName(oCTStr<char>());
		break;
	}
	case EScriptVarKind::Other: break;
	}
	// Also true when an existing parameter was rewritten with an equal value.
	return true;
}

void oCScriptGoCpt::ApplyScripParams()
{
	for (oIScriptParameter* parameter : m_apParams)
	{
		// A parameter the designer did not set is not pushed, so the script keeps its own initial
		// value.
		if (!parameter->m_bOverride)
			continue;
		oCTStr<char> const& name = parameter->GetName();
		switch (parameter->GetClassId())
		{
		case oCScriptParameterFloat::c_uClassId:
			m_oContext.SetMemberVar(name, static_cast<oCScriptParameterFloat*>(parameter)->m_fValue);
			break;
		case oCScriptParameterString::c_uClassId:
			m_oContext.SetMemberVar(name, oCTStr<char>(static_cast<oCScriptParameterString*>(parameter)->m_sValue));
			break;
		case oCScriptParameterGoPtr::c_uClassId:
		{
			oCScriptParameterGoPtr& pointer = static_cast<oCScriptParameterGoPtr&>(*parameter);
			pointer.SetOwnerGo(GetOwnerGo());
			oCGameObject* target = pointer.m_pValue.TestResolve();
			// A target that does not resolve is still pushed, as a null object pointer; otherwise
			// the script would go on seeing its "<GOPTR>" text.
			m_oContext.SetMemberVar(name, target ? oCTypedPtr(target, *target->GetMetaClass())
												 : oCTypedPtr(nullptr, *oCTRegisterClass<oCGameObject>::MetaClass()));
			break;
		}
		// Int parameters have no case of their own, so a new parameter class needs one above or it
		// would be cast to an int parameter.
		default: m_oContext.SetMemberVar(name, static_cast<oCScriptParameterInt*>(parameter)->m_iValue); break;
		}
	}
}
