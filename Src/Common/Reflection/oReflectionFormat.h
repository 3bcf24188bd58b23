#pragma once
// Text forms of reflection values for the engine's typed formatting.

#include "Kernel/Strings/oFormat.h"
#include "Reflection/oSubject.h"

// Walks the code: 'i' id, 'l' label, 'n' name, 'x' address; "l(i)" by default.
template <class C>
struct oSTStringFormat<oIMetaItem, C>
{
	static void Format(oIMetaItem const& item, oCTString<C>& out, oITypeFormatParam& p)
	{
		char code[16];
		p.GetCodeSz(code, sizeof(code));
		oCTString<char> text;
		item.FormatTo(text, code[0] ? oCTStr<char>(code) : oCTStr<char>(oCTStrLiteral<char>("l(i)")));
		out += text;
	}
};

template <class C>
struct oSTStringFormat<oCMetaTypeFullId, C>
{
	static void Format(oCMetaTypeFullId const& id, oCTString<C>& out, oITypeFormatParam&)
	{
		oCTString<char> text;
		id.FormatTo(text);
		out += text;
	}
};

template <class C>
struct oSTStringFormat<oCVariant, C>
{
	static void Format(oCVariant const& value, oCTString<C>& out, oITypeFormatParam&) { value.FormatTo(out); }
};

template <class C>
struct oSTStringFormat<oCRecSubject, C>
{
	static void Format(oCRecSubject const& subject, oCTString<C>& out, oITypeFormatParam&) { subject.FormatTo(out); }
};

template <class C>
struct oSTStringFormat<oCTypedPtr, C>
{
	static void Format(oCTypedPtr const& pointer, oCTString<C>& out, oITypeFormatParam&)
	{
		oCTString<char> text;
		pointer.FormatTo(text);
		out += text;
	}
};

// A metaclass of a registered class writes nothing.
template <class C>
struct oSTStringFormat<oCMetaClass, C>
{
	static void Format(oCMetaClass const&, oCTString<C>&, oITypeFormatParam&) {}
};
