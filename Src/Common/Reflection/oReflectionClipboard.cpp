#include "Reflection/oReflectionClipboard.h"

#include "Reflection/oMetaMember.h"
#include "Reflection/oRegisterClass.h"

void oCReflectionClipboard::Clear()
{
	m_sLabel.Clear();
	m_oValue.Destruct();
	m_oUnits = oCUnitConvert();
}

bool oCReflectionClipboard::Copy(oCRecSubject const& subject)
{
	oCTString<char> label;
	subject.ComputeLabelRec(label, oCTStrLiteral<char>(" / "));
	return Copy(label, subject.GetValue(), subject.GetField() ? subject.GetField()->GetUnit() : oCUnitConvert());
}

bool oCReflectionClipboard::Copy(oCTStr<char> const& label, oCVariant const& value, oCUnit const* unit)
{
	oCUnitConvert units;
	if (unit)
		units.Set(*unit);
	return Copy(label, value, units);
}

bool oCReflectionClipboard::Copy(oCTStr<char> const& label, oCVariant const& value, oCUnitConvert const& units)
{
	Clear();
	if (value.IsEmpty() || !m_oValue.ConstructCopy(value))
		return false;
	m_sLabel = label;
	m_oUnits = units;
	return true;
}

unsigned oCReflectionClipboard::Paste(oCRecSubject* subjects, unsigned count)
{
	// An empty clipboard pastes nothing rather than handing setters a missing value.
	if (m_oValue.IsEmpty() || !subjects || count == 0)
		return 0;
	oIMetaType const* floatType = oSTMetaTypeOf<float>::Get();
	float converted = 0.f;
	oCVariant convertedValue;
	oCVariant const* pasted = &m_oValue;
	oCRecSubject const& first = subjects[0];
	if (floatType && m_oValue.GetType() == floatType && !first.GetValue().IsEmpty() && first.GetValue().GetType() == floatType)
	{
		oCUnitConvert const& target = first.FindFieldUnits();
		if (m_oUnits.Match(target) == 1)
		{
			converted = target.GetComputeUnit()->Convert(*m_oUnits.GetComputeUnit(), m_oValue.GetRef<float>());
			convertedValue.Construct(&converted, *floatType, false);
			pasted = &convertedValue;
		}
	}
	unsigned taken = 0;
	for (unsigned i = 0; i < count; ++i)
		if (subjects[i].TrySetValue(*pasted))
			++taken;
	return taken;
}
