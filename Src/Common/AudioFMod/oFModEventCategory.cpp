/*
 * Binds a category name to an audio bus and reads or changes that bus's volume, mute and pause.
 * Initialize subscribes to the bank sets' loaded and unloading signals and looks the name up, so a
 * category made before its banks binds once they arrive; Terminate undoes both. The bus pointer
 * and its path are set and cleared together. The controls reach the bus through GetBus, which
 * checks it on every use; without a bus they do nothing or return a default. A setup groups
 * several such changes, is stored through reflection and is sent to the bus by ApplySetup.
 */
#include "AudioFMod/oFModEventCategory.h"

#include <algorithm>

#include "AudioFMod/oFModEventProject.h"
#include "AudioFMod/oFModModule.h"
#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaAdapter.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Reflection/oSubject.h"
#include "Reflection/oVariant.h"
#include "Serialization/oReflectionSerialization.h"

// The dimension comes before the unit because the unit's constructor takes it, and objects in one
// source file are constructed in the order of their definitions.
oCUnitDimension c_oFModPitchDimension(oCTStrLiteral<char>("Pitch"));
oCUnit c_oFModTonePitchUnit(c_oFModPitchDimension, oCTStrLiteral<char>("t"), oCTStrLiteral<char>("tones"));
oCUnit const& oFMod::DefaultPitchUnit = c_oFModTonePitchUnit;

namespace
{
	oCTStrLiteral<char> const c_sBusPrefix("bus:/");

	oCTStr<char> const c_asSpeakerModeLabels[] = {
		oCTStrLiteral<char>("FMOD_SPEAKERMODE_DEFAULT"),
		oCTStrLiteral<char>("FMOD_SPEAKERMODE_RAW"),
		oCTStrLiteral<char>("FMOD_SPEAKERMODE_MONO"),
		oCTStrLiteral<char>("FMOD_SPEAKERMODE_STEREO"),
		oCTStrLiteral<char>("FMOD_SPEAKERMODE_QUAD"),
		oCTStrLiteral<char>("FMOD_SPEAKERMODE_SURROUND"),
		oCTStrLiteral<char>("FMOD_SPEAKERMODE_5POINT1"),
		oCTStrLiteral<char>("FMOD_SPEAKERMODE_7POINT1"),
		oCTStrLiteral<char>("FMOD_SPEAKERMODE_7POINT1POINT4"),
	};

	// Stores a setup held as an attribute of another class.
	class oCFModSetupFieldsAccess : public oITextSerializationAccess
	{
	public:
		// Writes the same fields as the setup's own Serialize, but from a reflection subject, so a
		// setup nested in another object needs no call on the setup itself.
		bool Serialize(oISerializer& s, oCSubject const& subject, char const*) const override
		{
			return oReflectionSerialization::SerializeFields(s, subject);
		}
	};

	// The bus path a category name asks for.
	void oFModBusPath(oCTStr<char> const& name, oCTString<char>& out)
	{
		// The master name becomes the bare prefix "bus:/", "Music" becomes "bus:/Music", and
		// "bus:/Music" stays as it is. The name is not validated here; _LookUp checks it before
		// calling.
		if (name.Equals(oFMod::MasterEventCategoryName))
			out = c_sBusPrefix;
		else if (name.StartsWith(c_sBusPrefix))
			out = name;
		else
			out = oCTString<char>(c_sBusPrefix, name);
	}
}

oCTStr<char> oFMod::GetRolloffModeLabel(unsigned mode)
{
	// The whole value is compared, not single bits: 0x200000 gives "Linear", but 0x200000 combined
	// with another flag falls through to "Inverse", as does 0.
	switch (mode)
	{
	case 0x200000:
		return oCTStrLiteral<char>("Linear");
	case 0x400000:
		return oCTStrLiteral<char>("Linear-square");
	case 0x4000000:
		return oCTStrLiteral<char>("Custom");
	default:
		return oCTStrLiteral<char>("Inverse");
	}
}

oCTStr<char> oFMod::GetSpeakerModeLabel(unsigned index)
{
	// The table has nine labels, so index 8 gives the last one and 9 or more gives an empty
	// string.
	return index < sizeof c_asSpeakerModeLabels / sizeof c_asSpeakerModeLabels[0] ? c_asSpeakerModeLabels[index] : oCTStr<char>();
}

// --- setup -----------------------------------------------------------------------

void oCFModEventCategorySetup::StaticConstructor(oCMetaClass& meta)
{
	oREGISTER_ATTRIBUTE(meta, oCFModEventCategorySetup, m_bStopAllEvents, 8953);
	// Each "Use" flag gates the value registered after it: with the flag off, the value is still
	// stored but ApplySetup leaves that property of the bus alone.
	oREGISTER_ATTRIBUTE(meta, oCFModEventCategorySetup, m_bApplyMute, 8958)
	->SetLabel(oCTStrLiteral<char>("Use mute"));
	oREGISTER_ATTRIBUTE(meta, oCFModEventCategorySetup, m_bMute, 8954)
	->SetHelp(oCTStrLiteral<char>("Mute all events"));
	oREGISTER_ATTRIBUTE(meta, oCFModEventCategorySetup, m_bApplyPause, 8959)
	->SetLabel(oCTStrLiteral<char>("Use pause"));
	oREGISTER_ATTRIBUTE(meta, oCFModEventCategorySetup, m_bPause, 8955)
	->SetHelp(oCTStrLiteral<char>("Pause all events"));
	oREGISTER_ATTRIBUTE(meta, oCFModEventCategorySetup, m_bApplyPitch, 8949)
	->SetLabel(oCTStrLiteral<char>("Use pitch (FMOD4 only)"));
	oIMetaAttribute* pitch = oREGISTER_ATTRIBUTE(meta, oCFModEventCategorySetup, m_fPitch, 8956);
	pitch->SetUnit(c_oFModTonePitchUnit);
	pitch->SetHelp(oFMod::DefaultEventPitchUnitHelp);
	oREGISTER_ATTRIBUTE(meta, oCFModEventCategorySetup, m_bApplyVolume, 8948)
	->SetLabel(oCTStrLiteral<char>("Use volume"));
	oIMetaAttribute* volume = oREGISTER_ATTRIBUTE(meta, oCFModEventCategorySetup, m_fVolume, 8957);
	volume->SetUnit(oCUnit::Ratio);
	volume->AddConstraint(*oNew<oCTClampMetaConstraint<float>>(0.0f, 1.0f));
	meta.AddMetaAdapter(*oNew<oCTMetaAdapterImpl<oITextSerializationAccess, oCFModSetupFieldsAccess>>(), nullptr, oIMetaItem::GetNewDynamicId(),
		oCTStr<char>());
}
oREGISTER_CLASS(oCFModEventCategorySetup)

oCFModEventCategorySetup::oCFModEventCategorySetup(float volume) : m_fVolume(std::clamp(volume, 0.0f, 1.0f)) {}

bool oCFModEventCategorySetup::Serialize(oISerializer& s)
{
	oIMetaClass const* meta = oCTRegisterClass<oCFModEventCategorySetup>::MetaClass();
	// Fields are found through the registered class, so without its registration nothing is read
	// or written and the call fails.
	if (!meta)
		return false;
	oCVariant const value(this, *meta, false);
	if (!oReflectionSerialization::SerializeFields(s, oCSubject(value, meta->GetDefaultAspect(), 0)))
		return false;
	// A volume the file holds outside the range is brought back into it.
	m_fVolume = m_fVolume == m_fVolume ? std::clamp(m_fVolume, 0.0f, 1.0f) : 1.0f;
	return true;
}

// --- category --------------------------------------------------------------------

void oCFModEventCategory::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("FMod event category"));
	oREGISTER_ATTRIBUTE(meta, oCFModEventCategory, m_sName, 8961);
}
oREGISTER_CLASS(oCFModEventCategory)

oCFModEventCategory& oCFModEventCategory::operator=(oCFModEventCategory const& other)
{
	// Only the name is copied. The target keeps its own initialised state and signal
	// subscriptions, and looks up its own bus if it is initialised.
	if (this != &other)
		SetName(other.m_sName);
	return *this;
}

bool oCFModEventCategory::IsValidName(oCTStr<char> const& name)
{
	// A trailing slash is refused, so "bus:/" is not a valid way to ask for the master bus; the
	// master name is.
	if (name.IsEmpty() || name.EndsWith('/'))
		return false;
	oCTStr<char> const& master = oFMod::MasterEventCategoryName;
	// Refuses a path below the master name, since oFModBusPath maps only the exact name to the
	// root. A longer name that merely begins with the same letters passes, because the next
	// character must be a slash to be refused.
	return !(name.GetLength() > master.GetLength() && name.StartsWith(master) && name[master.GetLength()] == '/');
}

bool oCFModEventCategory::Initialize()
{
	// The flag keeps a second call from subscribing twice, while the lookup below runs on every
	// call. A false result means only that no bus was found yet: the category stays subscribed and
	// can still bind later.
	if (!m_bInitialized)
	{
		m_bInitialized = true;
		oCFModEventProject::GrabProjectLoadedSignal().Add(this, &oCFModEventCategory::_OnProjectLoaded);
		oCFModEventProject::GrabProjectUnloadingSignal().Add(this, &oCFModEventCategory::_OnProjectUnloading);
	}
	_LookUp();
	return m_pBus != nullptr;
}

void oCFModEventCategory::Terminate()
{
	if (m_bInitialized)
	{
		oCFModEventProject::GrabProjectLoadedSignal().Remove(this, &oCFModEventCategory::_OnProjectLoaded);
		oCFModEventProject::GrabProjectUnloadingSignal().Remove(this, &oCFModEventCategory::_OnProjectUnloading);
	}
	m_pBus = nullptr;
	m_sBusPath.Clear();
	m_bInitialized = false;
}

void oCFModEventCategory::SetName(oCTStr<char> const& name)
{
	m_sName = name;
	if (m_bInitialized)
		_LookUp();
}

void oCFModEventCategory::_LookUp()
{
	// The old binding is dropped first, so a missing module, an invalid name or a failed search
	// leaves the category unbound and not tied to the bus of its former name.
	m_pBus = nullptr;
	m_sBusPath.Clear();
	oCFModModule* module = oCFModModule::GetCurrent();
	if (!module || !HasValidName())
		return;
	oFModBusPath(m_sName, m_sBusPath);
	m_pBus = module->FindEventCategory(m_sBusPath);
	if (!m_pBus)
		m_sBusPath.Clear();
}

oCAudioBus* oCFModEventCategory::GetBus() const
{
	if (!m_pBus)
		return nullptr;
	// Its bank may have gone without a signal (the system released): checked.
	oCFModModule* module = oCFModModule::GetCurrent();
	oCAudioEventSystem* system = module ? module->GetEventSystem() : nullptr;
	oCAudioBus* now = nullptr;
	// The stored pointer is only compared with what the path finds now, never dereferenced,
	// because it may dangle. A different bus under the same path also counts as gone.
	if (!system || system->GetBus(m_sBusPath.GetPtr(), now) != oEAudioResult::Ok || now != m_pBus)
		return nullptr;
	return m_pBus;
}

void oCFModEventCategory::_OnProjectLoaded(oCFModEventProject&)
{
	// A category that already holds a bus ignores further bank sets; one still unbound tries its
	// name again with each set that loads.
	if (m_bInitialized && !m_pBus && HasValidName())
		_LookUp();
}

void oCFModEventCategory::_OnProjectUnloading(oCFModEventProject& project)
{
	// Its bus goes with that set's banks: unbound until a set brings it back.
	if (m_pBus && project.HasBus(m_pBus))
	{
		m_pBus = nullptr;
		m_sBusPath.Clear();
	}
}

void oCFModEventCategory::ApplySetup(oCFModEventCategorySetup const& setup)
{
	oCAudioBus* bus = GetBus();
	if (!bus)
		return;
	// Stopping comes first and cuts events off without a fade. The pitch fields are not sent to
	// the bus.
	if (setup.m_bStopAllEvents)
		bus->StopAllEvents(oEAudioStopMode::Immediate);
	if (setup.m_bApplyMute)
		bus->SetMute(setup.m_bMute);
	if (setup.m_bApplyPause)
		bus->SetPaused(setup.m_bPause);
	if (setup.m_bApplyVolume)
		bus->SetVolume(setup.m_fVolume);
}

// Without a bus the arguments keep the caller's values, so they must be set beforehand. The last
// argument is never written.
void oCFModEventCategory::CollectSetup(bool& mute, bool& paused, float& volume, float&) const
{
	if (oCAudioBus const* bus = GetBus())
	{
		mute = bus->GetMute();
		paused = bus->GetPaused();
		volume = bus->GetVolume();
	}
}

void oCFModEventCategory::SetVolume(float volume)
{
	// The value is passed on unclamped, unlike a setup's volume, which its constructor and
	// Serialize hold within 0 to 1.
	if (oCAudioBus* bus = GetBus())
		bus->SetVolume(volume);
}

float oCFModEventCategory::GetVolume() const
{
	oCAudioBus const* bus = GetBus();
	return bus ? bus->GetVolume() : 1.0f;
}

void oCFModEventCategory::SetMuted(bool muted)
{
	if (oCAudioBus* bus = GetBus())
		bus->SetMute(muted);
}

bool oCFModEventCategory::GetMuted() const
{
	oCAudioBus const* bus = GetBus();
	return bus && bus->GetMute();
}

void oCFModEventCategory::SetPaused(bool paused)
{
	if (oCAudioBus* bus = GetBus())
		bus->SetPaused(paused);
}

bool oCFModEventCategory::GetPause() const
{
	oCAudioBus const* bus = GetBus();
	return bus && bus->GetPaused();
}

void oCFModEventCategory::StopAllEvents(bool immediate)
{
	if (oCAudioBus* bus = GetBus())
		bus->StopAllEvents(immediate ? oEAudioStopMode::Immediate : oEAudioStopMode::FadeOut);
}

bool oCFModEventCategory::Serialize(oISerializer& s, char const*)
{
	unsigned version = 0;
	// Reading goes into a copy, so a failed read or a version other than 0 leaves the current name
	// and binding untouched. On success SetName also looks the bus up again if the category is
	// initialised.
	oCTString<char> name = m_sName;
	if (!s.Serialize(version, "Version") || (!s.IsSaving() && version != 0) || !s.Serialize(name, "m_sName"))
		return false;
	if (!s.IsSaving())
		SetName(name);
	return true;
}

oCColor _oCFModEventCategoryGetNameColor(oCFModEventCategory const& category)
{
	// The order decides the colour: the master name is blue whether or not its bus exists, and an
	// invalid name is red before any search is made.
	if (category.GetName().Equals(oFMod::MasterEventCategoryName))
		return oColors::Blue;
	if (!category.HasValidName())
		return oColors::Red;
	if (category.GetBus())
		return oColors::DarkGreen;
	// A category that was never initialised holds no bus, so its path is searched for directly.
	// Orange then means a valid name whose bus is not found at present, for instance because its
	// bank is not loaded.
	oCFModModule* module = oCFModModule::GetCurrent();
	oCTString<char> path;
	oFModBusPath(category.GetName(), path);
	return module && module->FindEventCategory(path) ? oColors::DarkGreen : oColors::Orange;
}

// --- reverb preset ---------------------------------------------------------------

void oCFModEventReverbPreset::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Reverb preset")); }
oREGISTER_CLASS(oCFModEventReverbPreset)

bool oCFModEventReverbPreset::Serialize(oISerializer& s) { return oISerializable::Serialize(s) && s.Serialize(m_sName, "m_sName"); }
