/*
 * Turns C++ members, accessor pairs and member functions into runtime objects that can be read,
 * written or called through a void pointer and variants. Each macro deduces the C++ types from its
 * arguments and calls a oRegister...T template, which creates the typed member with oNew, passes
 * it with id, name and category to a __oRegister... helper, and returns it for further set-up. The
 * category comes from the global g_sCurrentCategory at that moment, so it must be set before the
 * registrations it should cover. Later calls cast the void pointer back to the registered class
 * without checking it, so callers must pass an object of that class.
 */
#pragma once
// Member registration, used by static constructors:
//
//     void oCFoo::StaticConstructor(oCMetaClass& meta)
//     {
//         meta.SetLabel("Foo");
//         g_sCurrentCategory = "Motion";
//         oREGISTER_ATTRIBUTE(meta, oCFoo, m_fSpeed, 1001)->SetLabel("Speed");
//         oREGISTER_PROPERTY(meta, oCFoo, GetMaxSpeed, SetMaxSpeed, 1002);
//         oREGISTER_METHOD(meta, oCFoo, Sc_Jump, 1003, "Height");
//     }
//
// The typed member templates hold only the accessors; everything else is
// done by the non-template member classes.

#include <utility>

#include "Reflection/oMetaMember.h"
#include "Reflection/oRegisterClass.h"
#include "Reflection/oVariant.h"

// --- registration helpers (the first parameter is ignored, always 0) -------------

void __oRegisterMember(unsigned long, oIMetaMember& member, unsigned id, oCTStr<char> const& name);
void __oRegisterField(unsigned long, oIMetaField& field, unsigned id, oCTStr<char> const& name, oCTStr<char> const& category);
void __oRegisterAttribute(unsigned long, oCMetaClass& meta, oIMetaAttribute& attribute, unsigned id, oCTStr<char> const& name,
	oCTStr<char> const& category, size_t offset);
void __oRegisterProperty(unsigned long, oCMetaClass& meta, oIMetaProperty& property, unsigned id, oCTStr<char> const& name,
	oCTStr<char> const& category);
// Takes no oCMetaClass, unlike the attribute and property helpers, so oRegisterMethodT adds the
// method to its class itself with meta.RegisterMethod.
void __oRegisterMethod(unsigned long, oIMetaMethod& method, unsigned id, oCTStr<char> const& name, oCTStr<char> const& argument1,
	oCTStr<char> const& argument2, oCTStr<char> const& argument3, oCTStr<char> const& argument4, unsigned argumentCount);
void __oRegisterFunction(unsigned long, oIMetaFunction& function, unsigned id, oCTStr<char> const& name,
	oCTStr<char> const& argument1, oCTStr<char> const& argument2, oCTStr<char> const& argument3,
	oCTStr<char> const& argument4, unsigned argumentCount);

// --- attributes --------------------------------------------------------------------

template <class T>
class oCTMetaAttribute : public oIMetaAttribute
{
public:
	oCTMetaAttribute() { SetType(oSTMetaTypeOf<T>::Get()); }

	// Assigns the variant's content to the member inside object; an empty variant returns false
	// and leaves the member as it was. The data is read as a T with no type check here, so the
	// variant must already hold a T.
	bool _SetValue(void* object, oCVariant const& value, unsigned index, unsigned extra) const override
	{
		if (value.IsEmpty())
			return false;
		// Has to be if constexpr: T is the declared member type, and for a const member or an
		// array such as int[3] the assignment would not compile. Those types go to the base class
		// version instead.
		if constexpr (std::is_copy_assignable_v<T>)
		{
			*static_cast<T*>(GetAddress(object, index)) = *static_cast<T const*>(value.GetData());
			return true;
		}
		else
			return oIMetaAttribute::_SetValue(object, value, index, extra);
	}
};

// Creates the attribute for one data member. T can't be deduced from the arguments, so the macro
// supplies it; it must be the type found at offset, because _SetValue writes a T there.
template <class T>
oIMetaAttribute* oRegisterAttributeT(oCMetaClass& meta, unsigned id, oCTStr<char> const& name, size_t offset)
{
	oIMetaAttribute* attribute = oNew<oCTMetaAttribute<T>>();
	__oRegisterAttribute(0, meta, *attribute, id, name, g_sCurrentCategory, offset);
	return attribute;
}

// The member's own name becomes the registered name: m_fSpeed in oCFoo gives T = float, if
// declared so, and the name "m_fSpeed".
#define oREGISTER_ATTRIBUTE(meta, Class, member, id) \
	oRegisterAttributeT<decltype(Class::member)>(meta, id, #member, oMEMBER_OFFSET(Class, member))

// --- properties ----------------------------------------------------------------------

// Reads the value into an owned copy typed by the value's best meta type.
bool _oSetOwnedPropertyValue(oCVariant& out, oIMetaType const* type, void* built);

// Declared without a body, so that just the accessor shapes matched by the specialization below
// can be instantiated: a const getter without arguments and a void setter with one.
template <class Class, class Getter, class Setter>
class oCTMetaProperty;

template <class Class, class GetR, class SetA>
class oCTMetaProperty<Class, GetR (Class::*)() const, void (Class::*)(SetA)> : public oIMetaProperty
{
public:
	// The plain type behind the getter's result: a getter returning float const& gives float. Meta
	// type, allocation and casts all use it, so the setter's parameter must accept a Value as
	// well.
	typedef std::remove_cv_t<std::remove_reference_t<GetR>> Value;
	typedef GetR (Class::*oTGetter)() const;
	typedef void (Class::*oTSetter)(SetA);

	oCTMetaProperty(oTGetter getter, oTSetter setter) : m_pGetter(getter), m_pSetter(setter) { SetType(oSTMetaTypeOf<Value>::Get()); }

	bool HasGetter() const override { return m_pGetter != nullptr; }
	bool HasSetter() const override { return m_pSetter != nullptr; }
	bool _CanSetValue() const override { return m_pSetter != nullptr; }

	// Calls the getter and copies its result into memory from the meta type, so the variant
	// doesn't depend on the getter's temporary. Index and extra are ignored: a property is read
	// whole. False means that object, getter, type or memory was missing, and the getter was not
	// called.
	bool _GetValue(void* object, oCVariant& value, unsigned, unsigned) const override
	{
		oIMetaType const* type = GetType();
		if (!object || !m_pGetter || !type)
			return false;
		void* memory = type->AllocateObject();
		if (!memory)
			return false;
		Value* built = new (memory) Value((static_cast<Class const*>(object)->*m_pGetter)());
		return _oSetOwnedPropertyValue(value, type, built);
	}
	bool _SetValue(void* object, oCVariant const& value, unsigned, unsigned) const override
	{
		// Checks presence but not type: the next step reads the data as a Value, so the caller
		// must pass a variant holding exactly that.
		if (!object || !m_pSetter || value.IsEmpty())
			return false;
		(static_cast<Class*>(object)->*m_pSetter)(*static_cast<Value const*>(value.GetData()));
		return true;
	}

private:
	oTGetter m_pGetter;
	oTSetter m_pSetter;
};

template <class Class, class GetR, class SetA>
oIMetaProperty* oRegisterPropertyT(oCMetaClass& meta, unsigned id, oCTStr<char> const& name, GetR (Class::*getter)() const,
	void (Class::*setter)(SetA))
{
	typedef oCTMetaProperty<Class, GetR (Class::*)() const, void (Class::*)(SetA)> Property;
	oIMetaProperty* property = oNew<Property>(getter, setter);
	__oRegisterProperty(0, meta, *property, id, name, g_sCurrentCategory);
	return property;
}

// A read-only property (no setter).
template <class Class, class GetR>
oIMetaProperty* oRegisterPropertyT(oCMetaClass& meta, unsigned id, oCTStr<char> const& name, GetR (Class::*getter)() const, std::nullptr_t)
{
	typedef std::remove_cv_t<std::remove_reference_t<GetR>> Value;
	// The class template needs some setter type even when there is no setter, so a matching one is
	// made up: a getter returning float const& gives void (Class::*)(float const&). The null
	// pointer passed for it makes HasSetter and _CanSetValue answer false and _SetValue refuse.
	typedef oCTMetaProperty<Class, GetR (Class::*)() const, void (Class::*)(Value const&)> Property;
	oIMetaProperty* property = oNew<Property>(getter, nullptr);
	__oRegisterProperty(0, meta, *property, id, name, g_sCurrentCategory);
	return property;
}

// Adjacent literals join into one name: GetMaxSpeed and SetMaxSpeed register as
// "GetMaxSpeed/SetMaxSpeed". The read-only form registers the getter's name alone.
#define oREGISTER_PROPERTY(meta, Class, getter, setter, id) \
	oRegisterPropertyT(meta, id, #getter "/" #setter, &Class::getter, &Class::setter)
#define oREGISTER_READ_ONLY_PROPERTY(meta, Class, getter, id) oRegisterPropertyT(meta, id, #getter, &Class::getter, nullptr)

// --- methods ---------------------------------------------------------------------------

// Argument i of a call, read as the argument's type. A reference argument
// accepts either a variant of the reference type (holding the address) or a
// variant holding the referred object itself.
template <class A>
struct oSTMethodArgument
{
	typedef std::remove_cv_t<std::remove_reference_t<A>> Value;
	static oIMetaType const* Type()
	{
		if constexpr (std::is_reference_v<A>)
			return oSTReferenceMetaTypeOf<Value>::Get();
		else
			return oSTMetaTypeOf<Value>::Get();
	}
	// Returns a reference into the caller's data, so a method taking a non-const reference changes
	// the original object. For A = float&, a variant of the reference type stores a float*, and
	// its data is the address of that pointer, hence two dereferences; a variant holding the float
	// itself needs one. Data must be present and of the right type, which Invoke has checked
	// through CheckArguments.
	static Value& Read(oCVariant const& v)
	{
		if constexpr (std::is_reference_v<A>)
			if (v.GetType() && v.GetType()->GetItemType() == oSMetaItemType::ReferenceType)
				return **static_cast<Value* const*>(v.GetData());
		return *static_cast<Value*>(v.GetData());
	}
};

// The meta type of a method's result.
template <class R>
struct oSTMethodResult
{
	typedef std::remove_cv_t<std::remove_reference_t<R>> Value;
	static oIMetaType const* Type()
	{
		if constexpr (std::is_void_v<R>)
			return oGetNullClassMetaClass();
		else if constexpr (std::is_reference_v<R>)
			return oSTReferenceMetaTypeOf<Value>::Get();
		else
			return oSTMetaTypeOf<Value>::Get();
	}
};

// Stores a returned address in an owning variant of the reference type.
void _oSetMethodReferenceResult(oCVariant* result, oIMetaType const* type, void* address);

template <class Class, bool bConst, class R, class... A>
class oCTMetaMethod : public oIMetaMethod
{
public:
	// One class serves const and non-const methods; bConst picks which pointer type is stored and
	// is what IsConst reports.
	typedef std::conditional_t<bConst, R (Class::*)(A...) const, R (Class::*)(A...)> oTFunction;

	// Describes the signature: the fold adds one argument slot per A from left to right, so
	// (float, int const&) gives slot 0 the float type and slot 1 the reference type of int. The
	// limit of four matches the four argument names the registration helpers can carry.
	explicit oCTMetaMethod(oTFunction function) : m_pFunction(function)
	{
		static_assert(sizeof...(A) <= 4, "reflected methods take at most four arguments");
		(GrabArguments().Add().SetType(oSTMethodArgument<A>::Type()), ...);
		GrabReturnValue().SetType(oSTMethodResult<R>::Type());
	}

	bool IsConst() const override { return bConst; }
	bool Invoke(void* object, oCTBuffer<oCVariant const> const& arguments, oCVariant* result) const override
	{
		// Must come before _Invoke, which indexes the buffer and casts its data without further
		// checks. When it fails, the method is not called and result is left alone.
		if (!CheckArguments(object, arguments))
			return false;
		_Invoke(static_cast<Class*>(object), arguments, result, std::index_sequence_for<A...>());
		return true;
	}
	bool InvokeBool(void* object, bool& answer) const override { return _InvokeScalar(object, answer); }
	bool InvokeInt(void* object, int& answer) const override { return _InvokeScalar(object, answer); }
	bool InvokeFloat(void* object, float& answer) const override { return _InvokeScalar(object, answer); }

private:
	// Only a method without arguments answering exactly T is called.
	template <class T>
	bool _InvokeScalar(void* object, T& answer) const
	{
		// The match is exact, without conversion: InvokeInt refuses a method returning bool or int
		// const&. On false, answer keeps its old value.
		if constexpr (sizeof...(A) == 0 && std::is_same_v<R, T>)
		{
			if (!object)
				return false;
			answer = (static_cast<Class*>(object)->*m_pFunction)();
			return true;
		}
		else
			return false;
	}

	template <size_t... I>
	void _Invoke(Class* object, oCTBuffer<oCVariant const> const& arguments, oCVariant* result, std::index_sequence<I...>) const
	{
		typedef typename oSTMethodResult<R>::Value Value;
		oTFunction const function = m_pFunction;
		if constexpr (std::is_void_v<R>)
			(object->*function)(oSTMethodArgument<A>::Read(arguments[unsigned(I)])...);
		else if constexpr (std::is_reference_v<R>)
		{
			// Keeps the address of the returned object, not a copy, so that object must outlive
			// any use of the result. The const is cast off because the helper takes a plain void
			// pointer.
			void const* address = &(object->*function)(oSTMethodArgument<A>::Read(arguments[unsigned(I)])...);
			_oSetMethodReferenceResult(result, GetReturnValue().GetType(), const_cast<void*>(address));
		}
		else
		{
			oIMetaType const* type = GetReturnValue().GetType();
			// The method must run even when nobody wants its result or no memory can be had; in
			// both cases the return value is dropped and Invoke still returns true.
			void* memory = (result && type) ? type->AllocateObject() : nullptr;
			if (!memory)
			{
				(object->*function)(oSTMethodArgument<A>::Read(arguments[unsigned(I)])...);
				return;
			}
			// Builds the return value straight in the allocated memory. Nothing here frees that
			// memory afterwards: the variant takes it over in the next step.
			new (memory) Value((object->*function)(oSTMethodArgument<A>::Read(arguments[unsigned(I)])...));
			result->Construct(memory, *type, true);
		}
	}

	oTFunction m_pFunction;
};

// Argument names are matched by position and may be left out: registering a one-argument Sc_Jump
// with "Height" passes a1 = "Height", three empty names and a count of 1. The count comes from the
// signature, not from the names given.
template <class Class, class R, class... A>
oIMetaMethod* oRegisterMethodT(oCMetaClass& meta, unsigned id, oCTStr<char> const& name, R (Class::*function)(A...),
	oCTStr<char> const& a1 = c_sEmpty, oCTStr<char> const& a2 = c_sEmpty, oCTStr<char> const& a3 = c_sEmpty,
	oCTStr<char> const& a4 = c_sEmpty)
{
	oIMetaMethod* method = oNew<oCTMetaMethod<Class, false, R, A...>>(function);
	method->SetCategory(g_sCurrentCategory);
	__oRegisterMethod(0, *method, id, name, a1, a2, a3, a4, sizeof...(A));
	meta.RegisterMethod(*method);
	return method;
}

// Chosen by overload resolution when the member function is const; it differs from the one above
// just in passing true for bConst.
template <class Class, class R, class... A>
oIMetaMethod* oRegisterMethodT(oCMetaClass& meta, unsigned id, oCTStr<char> const& name, R (Class::*function)(A...) const,
	oCTStr<char> const& a1 = c_sEmpty, oCTStr<char> const& a2 = c_sEmpty, oCTStr<char> const& a3 = c_sEmpty,
	oCTStr<char> const& a4 = c_sEmpty)
{
	oIMetaMethod* method = oNew<oCTMetaMethod<Class, true, R, A...>>(function);
	method->SetCategory(g_sCurrentCategory);
	__oRegisterMethod(0, *method, id, name, a1, a2, a3, a4, sizeof...(A));
	meta.RegisterMethod(*method);
	return method;
}

// __VA_OPT__ adds the comma only if argument names follow, so a method without any still expands
// to a valid call.
#define oREGISTER_METHOD(meta, Class, function, id, ...) \
	oRegisterMethodT(meta, id, #function, &Class::function __VA_OPT__(, ) __VA_ARGS__)

// Gives a registered method its editor help (and icon) and hands the method back for the rest of its set-up.
inline oIMetaMethod* oDescribe(oIMetaMethod* method, char const* help, char const* icon = nullptr)
{
	// A null help text is stored as an empty one, while a null icon leaves the method's present
	// icon in place. The method itself must not be null.
	method->SetHelp(help ? help : "");
	if (icon)
		method->SetIcon(icon);
	return method;
}
