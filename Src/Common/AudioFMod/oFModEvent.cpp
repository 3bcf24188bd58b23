/*
 * Resolves stored references to FMod events and makes playing instances from them. A reference
 * keeps a bank set, an event id and the last known name; Initialize requests the set, binds to it
 * and looks the description up, and Terminate undoes this. Making an instance checks the
 * description again, applies the pitch and radius overrides, hands the instance over and then
 * applies the parameters. The data-driven kind adds a volume and a parameter list matched to the
 * loaded event, followed by the audio module's global values. The simple event stands apart: it
 * finds its event by full name, holds one instance and reports its end through a callback.
 */
#include "AudioFMod/oFModEvent.h"

#include <algorithm>

#include "Audio/oAudioModule.h"
#include "AudioFMod/oFModInternal.h"
#include "Kernel/Numbers/oUnit.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaCollection.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oValueTypeSerialize.h"

// The pitch draws of all event references come from this one generator, not only those of
// data-driven events.
oCRandom g_oFModDataDrivenEventRandom(1);

namespace
{

	// The description a reference names in a bank set: its id's event (in the
	// current language), else, when that event is not loaded, the path the
	// id was last seen with. own receives the id's event itself.
	oCAudioEventDesc* oFModLookUp(oCFModEventProject const& project, oCUniqueId const& id, oCTStr<char> const& name, oCAudioEventDesc*& own)
	{
		own = project._FindEventByUniqueIdAsIs(id);
		if (own)
			return project.FindEventByUniqueId(id, false);
		// own stays null on this path, which tells _Resolve that the name found the event and the
		// stored name needs no refresh.
		return name.IsEmpty() ? nullptr : project.FindEventByFullName(name, false);
	}

	bool oFModReadInterval(oISerializer& s, oCFloatInterval& interval, char const* name)
	{
		return oSTSerialize<oCFloatInterval>::Serialize(s, interval, name);
	}
}

// --- the reference ---------------------------------------------------------------

void oCFModEvent::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("FMod event")); }
oREGISTER_CLASS(oCFModEvent)

oCFModEvent::oCFModEvent(oCFModEvent const& other) : oISerializable(other), oCTNodeListNode<oCFModEvent, 0u>(other) { oCFModEvent::Copy(other); }

oCFModEvent& oCFModEvent::operator=(oCFModEvent const& other)
{
	if (this == &other)
		return *this;
	// The binding and the description belong to the old bank set, so they are released before Copy
	// replaces the project reference, and Initialize then resolves the new one.
	if (m_bInitialized)
	{
		Terminate();
		Copy(other);
		Initialize();
	}
	else
		Copy(other);
	return *this;
}

oCFModEvent::~oCFModEvent()
{
	// The call is qualified because derived parts are already destroyed at this point; only the
	// base's binding is left to undo.
	if (m_bInitialized)
		oCFModEvent::Terminate();
}

// Takes the stored fields only. The loaded set, the description and the initialized state are left
// out, since they come from Initialize on this object.
void oCFModEvent::Copy(oCFModEvent const& other)
{
	m_bLegacy = other.m_bLegacy;
	m_bOverridePitch = other.m_bOverridePitch;
	m_bOverrideRadius = other.m_bOverrideRadius;
	m_oPitch = other.m_oPitch;
	m_oRadius = other.m_oRadius;
	m_oProject = static_cast<oCResourceRef const&>(other.m_oProject);
	m_oEventId = other.m_oEventId;
	m_sEventName = other.m_sEventName;
}

bool oCFModEvent::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// Apart from m_oProject, which is read in place, values go through locals and are stored at
	// the end, so a read that fails midway leaves the other fields as they were.
	unsigned version = c_uVersion;
	if (!s.Serialize(version, "Version"))
		return false;
	if (!saving && version > c_uVersion)
	{
		oReportError("Audio", "an event reference of version %u is newer than this program reads (%u)", version, c_uVersion);
		return false;
	}
	if (!oSTSerialize<oCTResourceRef<oCFModEventProject>>::Serialize(s, m_oProject, "m_oProject"))
		return false;
	oCTString<char> name;
	// The remembered name is preferred, since it is there even when the bank is not loaded; the
	// live description only fills in for an empty one.
	if (saving)
		name = !m_sEventName.IsEmpty() ? m_sEventName : (GetDescription() ? oFMod::GetEventName(GetDescription()) : oCTString<char>());
	if (!s.Serialize(name, "EventName"))
		return false;
	oCUniqueId id = m_oEventId;
	// The id was added last but sits before the older fields. A version 2 stream therefore holds
	// project, name, legacy flag and overrides, with no id and no unused vector, while a version 4
	// stream has the id right after the name.
	if (version > 3 && !oSTSerialize<oCUniqueId>::Serialize(s, id, "m_oEventId"))
		return false;
	bool legacy = m_bLegacy, overridePitch = m_bOverridePitch, overrideRadius = m_bOverrideRadius;
	oCFloatInterval pitch = m_oPitch, radius = m_oRadius;
	if (version >= 1 && !s.Serialize(legacy, "m_bLegacy"))
		return false;
	if (version >= 2 && (!s.Serialize(overridePitch, "m_bOverridePitch") || !s.Serialize(overrideRadius, "m_bOverrideRadius") ||
							!oFModReadInterval(s, pitch, "m_oPitch") || !oFModReadInterval(s, radius, "m_oRadius")))
		return false;
	// Nothing uses the value, but it takes up space in streams from version 3 on, so it must be
	// read and written to keep what follows in step.
	oCVec3 unused(0.0f, 0.0f, 0.0f);
	if (version >= 3 && !oSTSerialize<oCVec3>::Serialize(s, unused, "Unused"))
		return false;
	if (saving)
		return true;
	// Stored before ids were: the reference names nothing until given a name.
	if (version <= 3)
		id.SetNull();
	m_sEventName = name;
	m_oEventId = id;
	m_bLegacy = legacy;
	m_bOverridePitch = overridePitch;
	m_bOverrideRadius = overrideRadius;
	m_oPitch = pitch;
	m_oRadius = radius;
	return true;
}

oCAudioEventSystem* oCFModEvent::_GetSystem() const { return m_pLoadedProject ? m_pLoadedProject->GetStudioSystem() : nullptr; }

// Returns the stored description only while the system still gives the same pointer for its id.
// The pointer is compared and not followed, because its bank may have been unloaded since; callers
// must expect null even after a successful Initialize.
oCAudioEventDesc* oCFModEvent::GetDescription() const
{
	if (!m_pDescription)
		return nullptr;
	oCAudioEventSystem* system = _GetSystem();
	oCAudioEventDesc* now = nullptr;
	if (!system || system->GetEventById(m_oDescriptionId, now) != oEAudioResult::Ok || now != m_pDescription)
		return nullptr;
	return m_pDescription;
}

void oCFModEvent::Initialize()
{
	// Set before the early returns, so that a reference without a usable project still goes
	// through Terminate on assignment and destruction.
	m_bInitialized = true;
	if (m_oProject.IsEmpty())
		return;
	m_pLoadedProject = oCFModEventProject::Request(m_oProject);
	if (!m_pLoadedProject)
		return;
	m_pLoadedProject->_BindEvent(*this);
	if (!m_oEventId.IsNull())
		_Resolve();
}

void oCFModEvent::_Resolve()
{
	// Cleared first, so a lookup that finds nothing leaves the reference unresolved instead of
	// keeping an old pointer.
	m_pDescription = nullptr;
	if (!m_pLoadedProject || m_oEventId.IsNull())
		return;
	oCAudioEventDesc* own = nullptr;
	oCAudioEventDesc* found = oFModLookUp(*m_pLoadedProject, m_oEventId, m_sEventName, own);
	// The name is taken from the id's own event, not from found, which may be the variant for the
	// current language. A renamed event thus updates the name used as fallback when its id is not
	// loaded.
	if (own)
		m_sEventName = oFMod::GetEventName(own);
	if (!found)
		return;
	m_pDescription = found;
	// This can differ from m_oEventId when a language variant or the name fallback was chosen.
	// GetDescription has to ask for this id, or its pointer comparison would fail.
	m_oDescriptionId = found->GetId();
}

void oCFModEvent::Terminate()
{
	if (m_pLoadedProject)
	{
		// Unbinding needs the set, so it comes before the pointer to it is cleared.
		m_pLoadedProject->_UnbindEvent(*this);
		m_pLoadedProject.Clear();
	}
	m_pDescription = nullptr;
	m_bInitialized = false;
}

void oCFModEvent::ProjectLoaded(oCRscEvent& event)
{
	// A reload can replace the descriptions, so the stored pointer is looked up again. Other kinds
	// of event, and a reference without an id, change nothing.
	if (!m_oEventId.IsNull() && event.m_uKind == oCRscEvent::Reloaded)
		_Resolve();
}

bool oCFModEvent::IsFMod2d() const
{
	oCAudioEventDesc const* description = GetDescription();
	return description && !description->Is3d();
}

bool oCFModEvent::IsFMod3d() const
{
	oCAudioEventDesc const* description = GetDescription();
	return description && description->Is3d();
}

float oCFModEvent::GetFMod3dRadiusMin() const
{
	oCAudioEventDesc const* description = GetDescription();
	return description ? description->GetMinDistance() : 0.0f;
}

float oCFModEvent::GetFMod3dRadiusMax() const
{
	oCAudioEventDesc const* description = GetDescription();
	return description ? description->GetMaxDistance() : 0.0f;
}

float oCFModEvent::GetRadiusMin() const
{
	// The override counts even when no event is resolved or the event is 2D; without it both of
	// those give 0.
	if (m_bOverrideRadius)
		return m_oRadius.m_fMin;
	return IsFMod3d() ? GetFMod3dRadiusMin() : 0.0f;
}

float oCFModEvent::GetRadiusMax() const
{
	if (m_bOverrideRadius)
		return m_oRadius.m_fMax;
	return IsFMod3d() ? GetFMod3dRadiusMax() : 0.0f;
}

float oCFModEvent::GetInformativeDuration() const
{
	oCAudioEventDesc const* description = GetDescription();
	// Milliseconds to seconds: a length of 2500 gives 2.5. An unresolved event gives 0.
	return description ? float(description->GetLengthMs()) * 0.001f : 0.0f;
}

// Appends to out and does not clear it, so a caller can put its own text in front.
void oCFModEvent::GetEventFullName(oCTString<char>& out) const
{
	oCAudioEventDesc const* description = GetDescription();
	if (m_pLoadedProject && m_pLoadedProject->IsReallyLoaded() && description)
	{
		out += oFMod::GetEventName(description);
		return;
	}
	out += "ID-";
	m_oEventId.Format(out, true);
	out += " (Project not loaded)";
}

void oCFModEvent::SetEventGuidUsingFullName(oCTStr<char> const& name)
{
	// The old id and description go before the lookup. If the name is not found, the reference
	// keeps the new name with a null id and cannot make instances.
	m_oEventId.SetNull();
	m_pDescription = nullptr;
	oCTStr<char> bare = name;
	// Moves the start of the view past the prefix, so m_sEventName is stored without it.
	if (bare.StartsWith(c_sFModEventPrefix))
		bare += c_sFModEventPrefix.GetLength();
	m_sEventName = bare;
	// Before Initialize the set is requested just for this lookup. The id is what lasts:
	// GetDescription returns null until m_pLoadedProject is set.
	oCTResourcePtr<oCFModEventProject> project = m_pLoadedProject;
	if (!project && !m_oProject.IsEmpty())
		project = oCFModEventProject::Request(m_oProject);
	if (!project)
		return;
	oCAudioEventDesc* found = project->FindEventByFullName(name, false);
	if (!found)
		return;
	m_pDescription = found;
	m_oDescriptionId = found->GetId();
	m_oEventId = oFMod::ToUniqueId(found->GetId());
}

bool oCFModEvent::_CreateInstance(oCAudioEventInstance*& out) const
{
	// Null on every failing path, so the caller never sees a leftover pointer.
	out = nullptr;
	if (m_oEventId.IsNull() || !m_pLoadedProject)
		return false;
	// Checked against the system first: a description whose bank went is gone.
	oCAudioEventDesc* description = GetDescription();
	if (!description || description->CreateInstance(out) != oEAudioResult::Ok || !out)
		return false;
	if (m_bOverridePitch)
	{
		// A pitch is a multiplier: draws at or below zero would not play.
		float const pitch = g_oFModDataDrivenEventRandom.GetFloat(m_oPitch.m_fMin, m_oPitch.m_fMax);
		// The comparison is written so that a NaN draw also ends up at c_fMinPitch.
		out->SetPitch(pitch >= c_fMinPitch ? pitch : c_fMinPitch);
	}
	// Distances mean nothing to a 2D event, so the override is passed on only for a 3D one.
	if (m_bOverrideRadius && description->Is3d())
	{
		out->SetProperty(oEAudioEventProperty::MinDistance, m_oRadius.m_fMin);
		out->SetProperty(oEAudioEventProperty::MaxDistance, m_oRadius.m_fMax);
	}
	return true;
}

bool oCFModEvent::_GetInstance(oCFModEventInstance& instance) const
{
	oCAudioEventInstance* made = nullptr;
	if (!_CreateInstance(made))
		return false;
	// The instance must own the new event before ApplyParameters, which sets volume and parameters
	// through it.
	instance._Init(made, this);
	ApplyParameters(instance);
	return true;
}

bool oCFModEvent::Get2dInstance(oCFModEvent2dInstance& instance) const { return _GetInstance(instance); }
bool oCFModEvent::Get3dInstance(oCFModEvent3dInstance& instance) const { return _GetInstance(instance); }

bool oCFModEvent::GetXdInstance(oCFModEventXdInstance& instance, oSFModXdMode::EType mode) const
{
	oCAudioEventInstance* made = nullptr;
	if (!_CreateInstance(made))
		return false;
	instance._InitXd(made, this, mode);
	ApplyParameters(instance);
	return true;
}

bool oCFModEvent::TryStart2dInstance(oCFModEvent2dInstance& instance) const
{
	if (!Get2dInstance(instance))
		return false;
	instance.Start();
	return true;
}

bool oCFModEvent::TryStart3dInstance(oCFModEvent3dInstance& instance, oCVec3 const& position) const
{
	if (!Get3dInstance(instance))
		return false;
	instance.Start(position);
	return true;
}

bool oCFModEvent::TryStartXdInstance(oCFModEventXdInstance& instance, oCVec3 const& position) const
{
	if (!GetXdInstance(instance, oSFModXdMode::FromDescription))
		return false;
	instance.Start(position);
	return true;
}

void oCFModEvent::DebugDraw(oCVec3 const& position, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	oCAudioEventDesc const* description = GetDescription();
	if (!description || !description->Is3d())
		return;
	oCImDrawOpt options = info.m_oOptions;
	options.m_oColor = info.m_oColor;
	renderer.DrawSphereCircle(position, description->GetMinDistance(), options);
	renderer.DrawSphereCircle(position, description->GetMaxDistance(), options);
}

bool oCFModEvent::GameCheck()
{
	if (m_oProject.IsEmpty())
		return true;
	// Requests the set itself, so the check also works on a reference that was never initialized.
	// A reference without a project passes, while one with a project needs the set really loaded
	// and an event found by id or by name.
	oCTResourcePtr<oCFModEventProject> project = oCFModEventProject::Request(m_oProject);
	if (!project || !project->IsReallyLoaded())
		return false;
	oCAudioEventDesc* own = nullptr;
	return !m_oEventId.IsNull() && oFModLookUp(*project, m_oEventId, m_sEventName, own) != nullptr;
}

void oCFModEvent::_SetOverridePitch(bool on, oCFloatInterval const& pitch)
{
	m_bOverridePitch = on;
	m_oPitch = pitch;
}

void oCFModEvent::_SetOverrideRadius(bool on, oCFloatInterval const& radius)
{
	m_bOverrideRadius = on;
	m_oRadius = radius;
}

// --- data-driven -----------------------------------------------------------------

void oCFModDataDrivenEventParameter::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCFModDataDrivenEventParameter)

bool oCFModDataDrivenEventParameter::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	unsigned version = 0;
	float value = m_fValue;
	if (!s.Serialize(version, "Version") || (!s.IsSaving() && version != 0) || !s.Serialize(m_sName, "m_sName") || !s.Serialize(value, "m_fValue"))
		return false;
	// Only NaN differs from itself, so this refuses a stored NaN.
	if (!s.IsSaving() && !(value == value))
		return false;
	m_fValue = value;
	return true;
}

void oCFModDataDrivenEvent::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("FMod data driven event"));
	meta.SetVersion(oCVersion(1, c_uMinor));
	oIMetaAttribute* volume = oREGISTER_ATTRIBUTE(meta, oCFModDataDrivenEvent, m_fVolume, 8872);
	volume->SetUnit(oCUnit::Ratio);
	volume->AddConstraint(*oNew<oCTClampMetaConstraint<float>>(0.0f, 1.0f));
	oREGISTER_ATTRIBUTE(meta, oCFModDataDrivenEvent, m_vParameters, 8871);
}
oREGISTER_CLASS(oCFModDataDrivenEvent)

bool oCFModDataDrivenEvent::Serialize(oISerializer& s)
{
	if (!oCFModEvent::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	// Loading follows the minor version the data was written with, while saving writes the current
	// layout.
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	float volume = m_fVolume;
	// NaN is refused here because the clamp below would let it through; a finite 1.5 is simply
	// stored as 1.0.
	if (!s.Serialize(volume, "m_fVolume") || !(volume == volume))
		return false;
	m_fVolume = std::clamp(volume, 0.0f, 1.0f);
	// Data below minor 2 keeps its pitch override here, between the volume and the parameters. It
	// must be read at this point to stay in step, and it replaces what the base reference has just
	// read.
	if (!saving && minor < 2)
	{
		oCFloatInterval pitch;
		bool on = false;
		if (!oFModReadInterval(s, pitch, "Pitch") || !s.Serialize(on, "OverridePitch"))
			return false;
		_SetOverridePitch(on, pitch);
	}
	if (!oSTSerialize<oCTVector<oCFModDataDrivenEventParameter>>::Serialize(s, m_vParameters, "m_vParameters"))
		return false;
	// Only minor 1 has a radius after the parameters: minor 0 has none, and from minor 2 on this
	// class stores neither override itself.
	if (!saving && minor == 1)
	{
		oCFloatInterval radius;
		bool on = false;
		if (!oFModReadInterval(s, radius, "Radius") || !s.Serialize(on, "OverrideRadius"))
			return false;
		_SetOverrideRadius(on, radius);
	}
	return true;
}

oCFModDataDrivenEventParameter* oCFModDataDrivenEvent::FindParameter(oCTStr<char> const& name)
{
	for (oCFModDataDrivenEventParameter& parameter : m_vParameters)
		if (parameter.m_sName.Equals(name))
			return &parameter;
	return nullptr;
}

// Matches the stored list to the loaded event. With A = 0.5 and B = 1 stored and an event that has
// B and C, A is removed, B keeps 1 and C is added at 0.
void oCFModDataDrivenEvent::Initialize()
{
	oCFModEvent::Initialize();
	oCAudioEventDesc* description = GetDescription();
	// Without a description the list is left untouched, so a bank that is not loaded does not cost
	// the stored values.
	if (!description)
		return;
	int const count = description->GetParameterCount();
	oCTVector<oCTStr<char>> names;
	names.Reserve(unsigned(count));
	for (int i = 0; i < count; ++i)
	{
		oSAudioParameterInfo info;
		if (description->GetParameter(i, info) == oEAudioResult::Ok)
			names.AddCopy(oCTStr<char>(info.m_pName));
	}
	// Entries whose parameter the event no longer has go, from the last.
	for (unsigned i = m_vParameters.GetLength(); i-- > 0;)
	{
		bool known = false;
		for (oCTStr<char> const& name : names)
			known = known || m_vParameters[i].m_sName.Equals(name);
		if (!known)
			m_vParameters.Remove(i);
	}
	// The event's new parameters are appended at 0, in its order.
	for (oCTStr<char> const& name : names)
		if (!FindParameter(name))
			m_vParameters.Add() = oCFModDataDrivenEventParameter(name, 0.0f);
	// Runs after the removals and additions, so that kept and new entries alike get the name and
	// description they are applied with.
	for (unsigned i = m_vParameters.GetLength(); i-- > 0;)
	{
		m_vParameters[i].m_oFMod.m_sName = m_vParameters[i].m_sName;
		m_vParameters[i].m_oFMod.m_pDescription = description;
	}
}

void oCFModDataDrivenEvent::Terminate()
{
	// The descriptions belong to the bank set that the base call lets go, so the entries drop them
	// first.
	for (oCFModDataDrivenEventParameter& parameter : m_vParameters)
		parameter.m_oFMod.m_pDescription = nullptr;
	oCFModEvent::Terminate();
}

void oCFModDataDrivenEvent::ApplyParameters(oCFModEventInstance& instance) const
{
	instance.TrySetVolume(m_fVolume);
	for (oCFModDataDrivenEventParameter const& parameter : m_vParameters)
		parameter.TryApply(instance);
	// Global values are applied after the event's own entries, so a global one replaces an entry
	// of the same name.
	if (oIAudioModule* audio = oCTSingleton<oIAudioModule>::GetSingleton())
	{
		oCAudioModuleParamSet const& global = audio->GrabGlobalEventParams();
		for (unsigned i = 0; i < global.GetCount(); ++i)
			instance.TryApplyParameter(global.m_asNames[i], global.m_afValues[i]);
	}
}

void oCFModDataDrivenEvent::Copy(oCFModEvent const& other)
{
	oCFModEvent::Copy(other);
	// Copying from a reference of another kind changes only the base fields; the volume and
	// parameters here stay as they are.
	if (oCFModDataDrivenEvent const* data = dynamic_cast<oCFModDataDrivenEvent const*>(&other))
	{
		m_fVolume = data->m_fVolume;
		m_vParameters = data->m_vParameters;
	}
}

// --- code-driven -------------------------------------------------------------------

void oCFModCodeDrivenEvent::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("FMod code driven event")); }
oREGISTER_CLASS(oCFModCodeDrivenEvent)

void oCFModCodeDrivenEventParameter::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	oREGISTER_ATTRIBUTE(meta, oCFModCodeDrivenEventParameter, m_sName, 8859);
	oREGISTER_ATTRIBUTE(meta, oCFModCodeDrivenEventParameter, m_oRange, 8858)
	->AddFlags(oSMetaFlags::ReadOnly);
}
oREGISTER_CLASS(oCFModCodeDrivenEventParameter)

bool oCFModCodeDrivenEventParameter::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	unsigned version = 0;
	return s.Serialize(version, "Version") && (s.IsSaving() || version == 0) && s.Serialize(m_sName, "m_sName");
}

bool oCFModCodeDrivenEventParameterInstance::Initialize(oCFModEventInstance& instance, oCTStr<char> const& name)
{
	oCFModEventParameter parameter(instance.GetFModDescFromInstance(), name);
	float min = 0.0f, max = 0.0f;
	// Nothing is stored unless the instance is live and the range is known, so a failed call keeps
	// any earlier binding.
	if (!instance.HasInstance() || !parameter.GetFModRange(min, max))
		return false;
	m_sName = name;
	// Only the address is kept, so the instance has to outlive this object's use of it.
	m_pInstance = &instance;
	m_oRange = oCFloatInterval(min, max);
	return true;
}

void oCFModCodeDrivenEventParameterInstance::ApplyValue(float value)
{
	if (m_pInstance)
		m_pInstance->ApplyParameter(m_sName, value);
}

bool oCFModCodeDrivenEventParameterInstance::TryApplyValue(float value) { return m_pInstance && m_pInstance->TryApplyParameter(m_sName, value); }

// --- cue ---------------------------------------------------------------------------

void oCFModCue::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCFModCue)

bool oCFModCue::Serialize(oISerializer& s)
{
	unsigned version = 0;
	return oISerializable::Serialize(s) && s.Serialize(version, "Version") && (s.IsSaving() || version == 0);
}

// --- simple event ------------------------------------------------------------------

void oCFModSimpleEvent::Load(oCResourceRef const& project, oCTStr<char> const& fullName)
{
	// Cuts what the previous event was playing and drops its bank set. The new set is not
	// requested until the first TryStart.
	Unload();
	m_oProject = project;
	m_sFullName = fullName;
}

// The bank set is requested on the first start and kept for later ones until Unload. False means
// that nothing new was started, though an earlier instance may already have been cut.
bool oCFModSimpleEvent::TryStart()
{
	if (!m_pLoadedProject)
	{
		if (m_oProject.IsEmpty())
			return false;
		m_pLoadedProject = oCFModEventProject::Request(m_oProject);
		if (!m_pLoadedProject)
			return false;
	}
	if (m_pLoadedProject->IsDefaultLoaded())
		return false;
	oCAudioEventDesc* description = m_pLoadedProject->FindEventByFullName(m_sFullName, false);
	if (!description)
		return false;
	// One instance at a time: an earlier one still held is cut first.
	m_oHeld.Cut();
	oCAudioEventInstance* instance = oFMod::StartEventFromDesc(description);
	if (!instance)
		return false;
	// Held before the callback is set, because _OnEvent ignores an instance that is not the held
	// one and its end would go unreported. The user data is this object's address, so the object
	// must not move while it holds an instance.
	m_oHeld.Hold(instance);
	instance->SetUserData(this);
	instance->SetCallback(&oCFModSimpleEvent::_OnEvent, 0xFFFFFFFFu);
	return true;
}

// The instance is not released here; that happens in _End, once _OnEvent gets the stopped event.
// With nothing held the result is false.
bool oCFModSimpleEvent::TryStop(bool immediate) { return m_oHeld.m_pInstance && oFMod::StopEvent(m_oHeld.m_pInstance, immediate); }

void oCFModSimpleEvent::Unload()
{
	// Cut before the bank set goes, and also when none was loaded.
	m_oHeld.Cut();
	m_pLoadedProject.Clear();
}

void oCFModSimpleEvent::_End(bool stolen)
{
	// Nothing left to release means this play was already ended or cut, so the finished call is
	// made at most once for each play.
	if (!m_oHeld.ReleaseSilently())
		return;
	if (m_oFinishedCall.IsValid())
	{
		// A copy is called because the receiver may replace m_oFinishedCall while it runs. The
		// instance is already released by then, so the receiver can also start the event again.
		oTFinishedCall const call = m_oFinishedCall;
		call.Call(*this, stolen);
	}
}

void oCFModSimpleEvent::_Stolen() { _End(true); }

void oCFModSimpleEvent::_OnEvent(uint32_t kind, oCAudioEventInstance* instance, void* self)
{
	// The callback is registered for every kind of event, but only a stop or a failed start ends
	// the play.
	if ((kind & (oAudioEventKind::c_uStopped | oAudioEventKind::c_uStartFailed)) == 0 || !self)
		return;
	oCFModSimpleEvent& event = *static_cast<oCFModSimpleEvent*>(self);
	// A late report from an instance that a newer start has replaced must not end the new one.
	if (event.m_oHeld.m_pInstance == instance)
		event._End(false);
}
