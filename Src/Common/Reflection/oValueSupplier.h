#pragma once
// Typed value suppliers: one value of type T for a record subject, from a
// sibling field of the subject's object, a function, or a constant. Tools
// use them for editor conditions and defaults over one subject or a whole
// selection.
//
//     oCBoolMetaValueSupplier shown;                       // "show when Enabled is true"
//     shown.SetField(*meta.FindField(c_uEnabledId, false), oCRecSubject::c_uWholeField, 0);
//     if (shown.AreAllTrue(selection)) ...

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Numbers/oUnit.h"
#include "Reflection/oMetaMember.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oSubject.h"

template <class T>
class oCTMetaValueSupplier : public oIMetaValueSupplier
{
public:
	typedef T (*oTCollector)(oCTMetaValueSupplier const&, oCTBuffer<oCRecSubject const* const> const&);
	typedef void (*oTSourceWithOutput)(oCRecSubject const&, T&);
	typedef T (*oTSource)(oCRecSubject const&);

	enum ESource : unsigned
	{
		None = 0,
		Field = 1,
		Function = 2,
		FunctionWithOutput = 3,
		Constant = 4
	};

	explicit oCTMetaValueSupplier(T const& defaultValue) : m_oConstant(defaultValue), m_oDefault(defaultValue) {}
	oCTMetaValueSupplier(T const& defaultValue, T const& constant) : m_oConstant(constant), m_oDefault(defaultValue), m_uSource(Constant) {}

	// A sibling member of the subject, read at index with the aspect word.
	void SetField(oIMetaField const& field, unsigned index, unsigned aspectWord)
	{
		_SetField(field, index, aspectWord);
		m_uSource = Field;
	}
	void SetFunction(oTSource function)
	{
		m_pSource = function;
		m_uSource = Function;
	}
	void SetFunction(oTSourceWithOutput function)
	{
		m_pSourceWithOutput = function;
		m_uSource = FunctionWithOutput;
	}
	void SetConstant(T const& value)
	{
		m_oConstant = value;
		m_uSource = Constant;
	}
	void SetCollector(oTCollector collector) { m_pCollector = collector ? collector : &FirstValueCollector; }
	unsigned GetSource() const { return m_uSource; }
	bool CanGetValue() const { return m_uSource != None; }

	virtual T GetValue(oCRecSubject const& subject) const
	{
		switch (m_uSource)
		{
		case Function:
			return m_pSource ? m_pSource(subject) : m_oDefault;
		case FunctionWithOutput:
		{
			T value = m_oDefault;
			if (m_pSourceWithOutput)
				m_pSourceWithOutput(subject, value);
			return value;
		}
		case Constant:
			return m_oConstant;
		default:
			return _GetValueFromField(subject);
		}
	}
	// The value for a whole selection, by the supplier's collector.
	T GetValue(oCTBuffer<oCRecSubject const* const> const& subjects) const { return m_pCollector(*this, subjects); }

	// The first subject's value; the default for an empty selection.
	static T FirstValueCollector(oCTMetaValueSupplier const& supplier, oCTBuffer<oCRecSubject const* const> const& subjects)
	{
		return subjects.IsEmpty() || !subjects[0] ? supplier.m_oDefault : supplier.GetValue(*subjects[0]);
	}

protected:
	// The field read from the subject's parent object; the default when the
	// parent is missing or not of the field's class, or the value is not a T.
	T _GetValueFromField(oCRecSubject const& subject) const
	{
		oIMetaField const* field = GetField();
		oCRecSubject const* parent = subject.GetParent();
		if (!field || !parent || parent->GetValue().IsEmpty() || !parent->GetValue().GetType() || !field->GetClass() ||
			!parent->GetValue().GetType()->IsKindOf(*field->GetClass()))
			return m_oDefault;
		oCVariant value;
		if (!field->_GetValue(parent->GetValue().GetData(), value, GetIndex(), GetSecondIndex()))
			return m_oDefault;
		T const* typed = value.GetPtrAs<T>(oSTMetaTypeOf<T>::Get());
		return typed ? *typed : m_oDefault;
	}

private:
	oTCollector m_pCollector = &FirstValueCollector;
	oTSourceWithOutput m_pSourceWithOutput = nullptr;
	oTSource m_pSource = nullptr;
	T m_oConstant;
	T m_oDefault;
	unsigned m_uSource = None;
};

class oCStringMetaValueSupplier : public oCTMetaValueSupplier<oCTString<char>>
{
public:
	oCStringMetaValueSupplier() : oCTMetaValueSupplier(oCTString<char>()) {}
	explicit oCStringMetaValueSupplier(oCTStr<char> const& text) : oCTMetaValueSupplier(oCTString<char>(), oCTString<char>(text)) {}
};

class oCBoolMetaValueSupplier : public oCTMetaValueSupplier<bool>
{
public:
	explicit oCBoolMetaValueSupplier(bool expected = true) : oCTMetaValueSupplier(false), m_bExpected(expected) {}

	// True when the source's value equals the expected value.
	bool GetValue(oCRecSubject const& subject) const override { return oCTMetaValueSupplier::GetValue(subject) == m_bExpected; }
	using oCTMetaValueSupplier::GetValue;
	// Both true for an empty selection.
	bool AreAllTrue(oCTBuffer<oCRecSubject const* const> const& subjects) const;
	bool AreAllFalse(oCTBuffer<oCRecSubject const* const> const& subjects) const;

private:
	bool m_bExpected;
};

class oCColorMetaValueSupplier : public oCTMetaValueSupplier<oCColor>
{
public:
	oCColorMetaValueSupplier() : oCTMetaValueSupplier(oCColor()) {}
	explicit oCColorMetaValueSupplier(oCColor const& color) : oCTMetaValueSupplier(oCColor(), color) {}
};

class oCUnitConvertMetaValueSupplier : public oCTMetaValueSupplier<oCUnitConvert>
{
public:
	oCUnitConvertMetaValueSupplier() : oCTMetaValueSupplier(oCUnitConvert()) {}
	explicit oCUnitConvertMetaValueSupplier(oCUnitConvert const& units) : oCTMetaValueSupplier(oCUnitConvert(), units) {}
};
