/*
 * Gives the damage elements and hittable filters their labels, registers the element enumeration
 * and the damage classes, and edits the filter a damage record carries. Labels come from tables
 * indexed by the enumeration values. The record keeps a flag beside its filter entries, so
 * carrying a filter and having defined entries are separate facts.
 */
#include "Tarn/Heroes/Combat/oK7Damage.h"

#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaEnum.h"
#include "Reflection/oRegisterClass.h"

namespace
{
	// The order must follow oSK7Element, as the value is the index; a label left out would leave a
	// null at the end.
	char const* const c_aszElements[oSK7Element::Count] = {"Rock", "Ice", "Magnetic", "Fire", "None", "Alert", "Gorvald Dash", "Uppercut",
		"Uppercut Loading", "Brannic Combo Power Charge", "Brannic Combo Hammer Kick", "Brannic Combo Hook", "Brannic Combo 360",
		"Gorvald Combo Power Charge", "Gorvald Combo Swing", "Gorvald Combo Body Slam", "Gorvald Combo 360", "Enemy Attack", "ExplosiveBarrel"};
	char const* const c_aszFilter[oSK7EntityCpntHittableFilter::Count] = {
		"Hero", "Enemy", "Activable", "Destructible", "Tent", "Metalic (Magnetic)", "Solid Destructible", "Arrow"};
}

oCTStr<char> oSK7Element::GetLabel(int value) { return IsValid(value) ? oCTStr<char>(c_aszElements[value]) : oCTStr<char>(""); }

oCTStr<char> oSK7EntityCpntHittableFilter::GetLabel(unsigned index)
{
	return index < Count ? oCTStr<char>(c_aszFilter[index]) : oCTStr<char>("");
}

// Each value under its fixed id, as "i" with its label.
void oEnumStaticConstructor(oCEnumMetaClass& meta, oSK7Element::EType*)
{
	meta.SetName(oCTStrLiteral<char>("oSK7Element"));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Element"));
	// Ids run in step with the values: Fire, value 3, gets 274193826. Renumbering an element
	// therefore changes its id too.
	for (int value = 0; value < oSK7Element::Count; ++value)
		meta.AddEnumValue(oSK7Element::c_uFirstValueId + unsigned(value), value, oCTStrLiteral<char>("i"), oCTStr<char>(c_aszElements[value]));
}
oREGISTER_ENUM(oSK7Element::EType)

void oCK7Damage::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("oCK7Damage"); }
oREGISTER_CLASS(oCK7Damage)

void oCK7DamageFeedback::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("oCK7DamageFeedback"); }
oREGISTER_CLASS(oCK7DamageFeedback)

void oCK7Damage::ClearFilter()
{
	m_bHasFilter = false;
	for (oCTriBool& e : m_aFilter)
		e = oCTriBool();
}

void oCK7Damage::SetFilter(unsigned index, oCTriBool value)
{
	if (index >= oSK7EntityCpntHittableFilter::Count)
		return;
	m_aFilter[index] = value;
	m_bHasFilter = true;
}

void oCK7Damage::CopyFilter(oCTVector<oCTriBool> const& filter)
{
	ClearFilter();
	// Set even for an empty list. With five entries given, indices 5 to 7 stay undefined; entries
	// past the eighth are dropped.
	m_bHasFilter = true;
	for (unsigned i = 0; i < filter.GetLength() && i < oSK7EntityCpntHittableFilter::Count; ++i)
		m_aFilter[i] = filter[i];
}
