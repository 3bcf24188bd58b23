#pragma once
// The reflection clipboard: one copied value with a readable label and its
// units, pasted into one or many record subjects. A float pasted between
// fields of two different units of one dimension is converted (once, for the
// first subject's units).
//
//     clipboard.Copy(lengthInMetres);       // label "Object / Length"
//     clipboard.Paste(targets);             // a field in centimetres gets x 100
//
// The store is in-process: values are typed reflection values, not text.

#include "Kernel/Numbers/oUnit.h"
#include "Reflection/oSubject.h"

class oCReflectionClipboard
{
public:
	void Clear();
	bool IsEmpty() const { return m_oValue.IsEmpty(); }

	// The subject's labels from the root joined with " / ", an owned copy of
	// its value, its field's units. False (clipboard cleared) when the
	// subject has no value or the value cannot be copied.
	bool Copy(oCRecSubject const& subject);
	bool Copy(oCTStr<char> const& label, oCVariant const& value, oCUnit const* unit);
	bool Copy(oCTStr<char> const& label, oCVariant const& value, oCUnitConvert const& units);

	// The number of subjects that took the value; 0, writing nothing, when
	// the clipboard is empty.
	unsigned Paste(oCRecSubject& subject) { return Paste(&subject, 1); }
	unsigned Paste(oCRecSubject* subjects, unsigned count);
	unsigned Paste(oCTBuffer<oCRecSubject> const& subjects) { return Paste(subjects.GetData(), subjects.GetLength()); }

	oCTString<char> const& GetLabel() const { return m_sLabel; }
	oCVariant const& GetValue() const { return m_oValue; }
	oCUnitConvert const& GetUnits() const { return m_oUnits; }

private:
	oCTString<char> m_sLabel;
	oCVariant m_oValue;
	oCUnitConvert m_oUnits;
};
