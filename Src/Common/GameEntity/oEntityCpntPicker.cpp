/*
 * Turns names stored in component settings into live sibling components, template entries or value
 * signals. GetHashId settles which of a picker's two names counts, and both the entity and the
 * template lookups go through it, while GameCheck reads the two names directly to report what is
 * unset or not found. A value picker only stores its choice; the listener's Init resolves it,
 * connects to the signal and from then on keeps a local copy of the value until Destroy.
 */
#include "GameEntity/oEntityCpntPicker.h"

#include "Basis/oGameReport.h"
#include "Engine/Objects/oGameObject.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Kernel/Strings/oFormat.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oValueTypeSerialize.h"

// --- oCEntityCpntPicker ---------------------------------------------------------------------

void oCEntityCpntPicker::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Entity Cpnt Picker");
	meta.SetIcon(oIcons::Script);
}
oREGISTER_CLASS(oCEntityCpntPicker)

bool oCEntityCpntPicker::Serialize(oISerializer& s)
{
	// Only the two names are stored. The owner, the filter and the first-found flag have to be set
	// again by code on each new picker.
	return oISerializable::Serialize(s) && oSTSerialize<oCHashId>::Serialize(s, m_oSelected, "m_oSelected") &&
		   oSTSerialize<oCHashId>::Serialize(s, m_oManual, "m_oManual");
}

void oCEntityCpntPicker::BuildShortName(oCTString<char>& out) const
{
	oISerializable::BuildShortName(out);
	if (m_pClassFilter)
	{
		out += " (";
		out += m_pClassFilter->GetLabel();
		out += ")";
	}
}

void oCEntityCpntPicker::SetMetaClassFilter(oIMetaClass const& filter, bool emptyIsFirstFound)
{
	// The filter is a settings class, not a component class. Only its address is kept, so it must
	// outlive the picker.
	oASSERT(filter.IsKindOf(*oCTRegisterClass<oIEntityCpntSettings>::MetaClass()));
	m_pClassFilter = &filter;
	m_bEmptyIsFirstFound = emptyIsFirstFound;
}

void oCEntityCpntPicker::SetCpntName(oCTStr<char> const& text)
{
	// Both entries store the same empty selection; m_bEmptyIsFirstFound alone decides later
	// whether that means the first match or nothing.
	if (text.Equals(c_oFirstFoundId.GetName()) || text.Equals(c_sNone))
		m_oSelected.Clear();
	else
		m_oSelected.SetName(text);
	// Typing "Head" sets both names. Choosing "(Manual Name)" afterwards changes only the
	// selection, so GetHashId still gives "Head".
	if (!text.Equals(c_oManualNameId.GetName()))
		m_oManual.SetName(text);
}

oCHashId const& oCEntityCpntPicker::GetHashId() const
{
	// With an empty manual name the result is the "(Manual Name)" id itself. That is not an empty
	// name, so the lookups do not fall into their first-found branch.
	if (m_oSelected.GetId() == c_oManualNameId.GetId() && !m_oManual.IsEmpty())
		return m_oManual;
	return m_oSelected;
}

oIEntityCpnt* oCEntityCpntPicker::GetCpnt(oCEntity const& entity) const
{
	return GetCpnt(entity, *oCTRegisterClass<oIEntityCpnt>::MetaClass());
}

oIEntityCpnt* oCEntityCpntPicker::GetCpnt(oCEntity const& entity, oIMetaClass const& cpntClass) const
{
	oCHashId const& name = GetHashId();
	if (!m_bEmptyIsFirstFound && name.IsEmpty())
		return nullptr;
	// A name decides alone: the class filter is not consulted here, only cpntClass is passed on.
	if (!name.IsEmpty() || !m_pClassFilter)
		return entity.FindFirstEntityCpnt(cpntClass, name, false);
	// First found under a filter: the first component whose settings are of
	// the filter's kind, never merely the entity's first component.
	auto const kindOf = [](oIMetaClass const* meta, oIMetaClass const& cls) { return meta && (meta == &cls || meta->IsKindOf(cls)); };
	// Two separate tests: cpntClass applies to the component, the filter to its settings. A
	// component without settings cannot match.
	for (oIEntityCpnt* cpnt : entity.GetComponents())
		if (kindOf(cpnt->GetMetaClass(), cpntClass) && cpnt->GetSettings() && kindOf(cpnt->GetSettings()->GetMetaClass(), *m_pClassFilter))
			return cpnt;
	return nullptr;
}

oIEntityCpntSettings const* oCEntityCpntPicker::GetCpntSettings(oCEntitySettings const& settings) const
{
	return GetCpntSettings(settings, m_pClassFilter ? *m_pClassFilter : *oCTRegisterClass<oIEntityCpntSettings>::MetaClass());
}

oIEntityCpntSettings const* oCEntityCpntPicker::GetCpntSettings(oCEntitySettings const& settings, oIMetaClass const& settingsClass) const
{
	oCHashId const& name = GetHashId();
	if (!m_bEmptyIsFirstFound && name.IsEmpty())
		return nullptr;
	// Unlike GetCpnt, a named lookup here is also given the settings class, which is the filter
	// when the caller passes none.
	return settings.FindFirstEntityCpntSettings(name, settingsClass, true);
}

void oCEntityCpntPicker::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& settings) const
{
	if (type != oSGameCheck::PreStart)
		return;
	oIGameAtom const* atom = settings.GetGoOwner();
	oCTString<char> full;
	if (m_pOwner)
		m_pOwner->ComputeFullName(full, false, true, true);
	oIMetaClass const& cls = m_pClassFilter ? *m_pClassFilter : *oCTRegisterClass<oIEntityCpntSettings>::MetaClass();
	oCTStr<char> const className = cls.GetLabel();
	// Searches by name under the base settings class rather than cls, in line with GetCpnt, which
	// ignores the filter once there is a name.
	auto const missing = [&](oCHashId const& name) {
		oCTVector<oIEntityCpntSettings const*> found;
		settings.FindEntityCpntSettings(found, name, *oCTRegisterClass<oIEntityCpntSettings>::MetaClass(), true);
		if (found.IsEmpty())
			report.AddEntry(oSGameReportLevel::Warn,
				oCTFormat<char>(oCTStrLiteral<char>("{} is unable to find a cpnt with name '{}'"), full, name.GetName()), 0, atom);
	};
	// An empty selection is a valid "none" unless first-found is on. In that case exactly one
	// candidate gives a warning naming it, while zero or several give an error, since the choice
	// is then impossible or depends on order.
	if (m_oSelected.IsEmpty())
	{
		if (!m_bEmptyIsFirstFound)
			return;
		oCTVector<oIEntityCpntSettings const*> found;
		settings.FindEntityCpntSettings(found, c_oEmptyHashId, cls, true);
		oCTStr<char> const what = oCTStrLiteral<char>("Mandatory component not set in picker");
		if (found.GetLength() == 1)
			report.AddEntry(oSGameReportLevel::Warn,
				oCTFormat<char>(oCTStrLiteral<char>("{} : {} have automatically found a component of type {} ({})."), what, full, className,
					found[0]->GetCpntId().GetName()),
				0, atom);
		else if (found.IsEmpty())
			report.AddEntry(oSGameReportLevel::Error,
				oCTFormat<char>(oCTStrLiteral<char>("{} : {} need a component of type {} ({} found)"), what, full, className, 0u), 0, atom);
		else
			report.AddEntry(oSGameReportLevel::Error,
				oCTFormat<char>(
					oCTStrLiteral<char>("{} : {} has found many components of type {} ({} found)"), what, full, className, found.GetLength()),
				0, atom);
		return;
	}
	// Tests the raw selection, not GetHashId, so that a manual choice left blank gets its own
	// message instead of a failed search for "(Manual Name)".
	if (m_oSelected.GetId() == c_oManualNameId.GetId())
	{
		if (m_oManual.IsEmpty())
		{
			report.AddEntry(oSGameReportLevel::Warn, oCTFormat<char>(oCTStrLiteral<char>("{} Manual Name is set but is empty."), full), 0, atom);
			return;
		}
		// A model's names may refer to the entries of the templates that
		// inherit it.
		if (dynamic_cast<oCEntitySettingsGo const*>(settings.GetGoOwner()))
			return;
		missing(m_oManual);
		return;
	}
	if (m_oSelected.GetName().IsNotEmpty())
		missing(m_oSelected);
}

void oRegisterCpntPickers(oIEntityCpntSettings& owner, oCTVector<oCEntityCpntPicker>& pickers)
{
	for (oCEntityCpntPicker& picker : pickers)
	{
		// The owner is set first, so it is already known when the picker registers.
		picker.SetOwner(owner);
		picker.OnGameRegister();
	}
}

void oUnregisterCpntPickers(oCTVector<oCEntityCpntPicker>& pickers)
{
	for (oCEntityCpntPicker& picker : pickers)
		picker.OnGameUnregister();
}

void oResolveCpntPickers(oCEntity const& entity, oCTVector<oCEntityCpntPicker> const& pickers, oCTVector<oIEntityCpnt*>& out, bool keepNulls)
{
	// Results are appended, so entries already in the list count towards the reserved size.
	out.Reserve(out.GetLength() + pickers.GetLength());
	for (oCEntityCpntPicker const& picker : pickers)
	{
		oIEntityCpnt* cpnt = picker.GetCpnt(entity);
		// With three pickers of which the second finds nothing, keepNulls appends a, null, c, so
		// positions still match the pickers; without it the list gets a, c.
		if (cpnt || keepNulls)
			out.AddCopy(cpnt);
	}
}

// --- oCEntityCpntValuePicker ---------------------------------------------------------------

void oCEntityCpntValuePicker::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Entity Value Picker");
	// Minor 1 marks data that contains m_oDefault; Serialize relies on this number.
	meta.SetVersion(oCVersion(1, 1));
	meta.SetIcon(oIcons::Script);
}
oREGISTER_CLASS(oCEntityCpntValuePicker)

bool oCEntityCpntValuePicker::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s) || !oSTSerialize<oCHashId>::Serialize(s, m_oCpntName, "m_oCpntName") ||
		!s.Serialize(m_iSignalId, "m_iSignalId"))
		return false;
	// Saving writes the default unconditionally. Loading data of minor 0 succeeds without reading
	// it, so m_oDefault keeps what it held before.
	unsigned const minor = s.IsSaving() ? 1u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	return minor < 1 || s.Serialize(m_oDefault, "m_oDefault");
}

void oCEntityCpntValuePicker::SetOwnerAndValueType(oIEntityCpntSettings& owner, oCEntityValueUnion::EType kind)
{
	m_pOwner = &owner;
	m_oDefault.SetType(kind);
}

void oCEntityCpntValuePicker::ClearValue()
{
	// The default value is kept, so a listener initialised from a cleared picker still has a
	// value.
	m_oCpntName.Clear();
	m_iSignalId = -1;
}

// --- oCEntityCpntValueListener -------------------------------------------------------------

void oCEntityCpntValueListener::Init(oCEntity& entity, oCEntityCpntValuePicker const& picker)
{
	// Leaves any earlier signal first; otherwise a second Init would lose the pointer needed to
	// disconnect from it.
	Destroy();
	// Set before connecting, so the listener has a value even if no publisher or signal is found.
	// The callback is not called for it.
	m_oValue = picker.GetDefaultValue();
	if (!picker.GetCpntName().IsEmpty() && picker.GetSignalId() != -1)
		if (oIEntityCpnt* publisher = entity.FindFirstEntityCpnt(picker.GetCpntName(), false))
			m_pSignal = publisher->GrabValueSignal(picker.GetSignalId());
	if (m_pSignal)
	{
		m_bConnected = true;
		// The signal is given this object's address, which is why the listener cannot be copied
		// and must disconnect before it dies.
		m_pSignal->Add(this, &oCEntityCpntValueListener::OnValueChange);
	}
}

void oCEntityCpntValueListener::Destroy()
{
	m_bConnected = false;
	if (m_pSignal)
	{
		// Clearing the pointer afterwards makes a repeated Destroy harmless, as when the
		// destructor follows an explicit call.
		m_pSignal->Remove(this, &oCEntityCpntValueListener::OnValueChange);
		m_pSignal = nullptr;
	}
}

void oCEntityCpntValueListener::OnValueChange(oCEntityValueUnion const& value)
{
	if (!m_oValue.CopyValue(value))
		return;
	// Raised only around the callback, so code running inside it can ask IsNotifying. m_oValue is
	// already updated by then.
	m_bNotifying = true;
	if (m_oCallback.IsValid())
		m_oCallback.Call(m_oValue);
	m_bNotifying = false;
}
