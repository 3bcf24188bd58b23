#pragma once
// Text forms of values for tools: a type offers an oIStringFormatAccess as
// an adapter; the native types float, unsigned and signed 32-bit, bool,
// untyped pointer and C string get theirs at start-up.
//
//     oIStringFormatAccess const* access = static_cast<oIStringFormatAccess const*>(
//         subject.FindApi(*oCTRegisterClass<oIStringFormatAccess>::MetaClass(), true));
//     oCTString<char> text;
//     oCTStr<char> code("s");  // byte size: 1536 -> "1.0512KB"
//     oCTTextTypeFormatParam<char> format(code);
//     if (access)
//         access->Format(subject, text, format);

#include "Kernel/Strings/oFormat.h"
#include "Reflection/oAccess.h"

class oIStringFormatAccess : public oIAccess
{
	oREFLECTED_VIRTUAL_CLASS(oIStringFormatAccess, oIAccess, 56093)
public:
	// Appends the subject's value; false, appending nothing, when the value
	// is empty or not of the access's type.
	virtual bool Format(oCSubject const& subject, oCTString<char>& out, oITypeFormatParam& format) const = 0;
};
