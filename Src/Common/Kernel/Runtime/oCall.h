#pragma once
// Call objects: a target object and one of its member functions, bound together
// and invoked later with the arguments of the call's signature.
//
//     oCTCall1<float> call(this, &oCMyClass::Step);   // void Step(float)
//     call.Call(0.016f);
//
// A virtual member function is resolved on the target when the call is
// invoked. A default call is empty (no object, no function). Two calls are
// equal when their objects and member functions are equal. Calls are plain
// values: copied, compared and relocated bytewise inside vectors.

#include <cstring>
#include <type_traits>
#include <utility>

class oCCallAnyClass;

template <class R, class... A>
class oCTCallBase
{
public:
	typedef R ResultType;

	oCTCallBase() { std::memset(m_aMethod, 0, sizeof(m_aMethod)); }

	template <class T, class U>
	oCTCallBase(T* object, R (U::*method)(A...))
	{
		static_assert(std::is_base_of_v<U, T> || std::is_same_v<U, T>, "the member function must belong to the object's class");
		_Bind<U, R (U::*)(A...)>(static_cast<U*>(object), method);
	}
	template <class T, class U>
	oCTCallBase(T const* object, R (U::*method)(A...) const)
	{
		static_assert(std::is_base_of_v<U, T> || std::is_same_v<U, T>, "the member function must belong to the object's class");
		_Bind<U const, R (U::*)(A...) const>(static_cast<U const*>(object), method);
	}

	// Invokes the member function on the object. The call must not be empty.
	R Call(A... args) const { return m_pInvoke(m_pObject, m_aMethod, std::forward<A>(args)...); }
	R operator()(A... args) const { return Call(std::forward<A>(args)...); }

	bool IsEmpty() const { return m_pObject == nullptr; }
	bool IsValid() const { return m_pObject != nullptr && m_pInvoke != nullptr; }
	void Clear() { *this = oCTCallBase(); }
	void* GetObject() const { return m_pObject; }

	bool operator==(oCTCallBase const& other) const
	{
		return m_pObject == other.m_pObject && std::memcmp(m_aMethod, other.m_aMethod, sizeof(m_aMethod)) == 0;
	}
	bool operator!=(oCTCallBase const& other) const { return !(*this == other); }

private:
	typedef void (oCCallAnyClass::*oTAnyMethod)();
	static constexpr size_t c_uMethodSize = sizeof(oTAnyMethod);
	typedef R (*oTInvoke)(void*, unsigned char const*, A...);

	template <class U, class M>
	void _Bind(U* object, M method)
	{
		static_assert(sizeof(M) <= c_uMethodSize, "member function pointers of this class do not fit a call object");
		std::memset(m_aMethod, 0, sizeof(m_aMethod));
		std::memcpy(m_aMethod, &method, sizeof(M));
		m_pObject = const_cast<void*>(static_cast<void const*>(object));
		m_pInvoke = &_Invoke<U, M>;
	}

	template <class U, class M>
	static R _Invoke(void* object, unsigned char const* storage, A... args)
	{
		M method;
		std::memcpy(&method, storage, sizeof(M));
		return (static_cast<U*>(object)->*method)(std::forward<A>(args)...);
	}

	void* m_pObject = nullptr;
	alignas(void*) unsigned char m_aMethod[c_uMethodSize];
	oTInvoke m_pInvoke = nullptr;
};

template <class R = void>
class oCTCall0 : public oCTCallBase<R>
{
public:
	using oCTCallBase<R>::oCTCallBase;
	oCTCall0() = default;
};

template <class A1, class R = void>
class oCTCall1 : public oCTCallBase<R, A1>
{
public:
	using oCTCallBase<R, A1>::oCTCallBase;
	oCTCall1() = default;
};

template <class A1, class A2, class R = void>
class oCTCall2 : public oCTCallBase<R, A1, A2>
{
public:
	using oCTCallBase<R, A1, A2>::oCTCallBase;
	oCTCall2() = default;
};

template <class A1, class A2, class A3, class R = void>
class oCTCall3 : public oCTCallBase<R, A1, A2, A3>
{
public:
	using oCTCallBase<R, A1, A2, A3>::oCTCallBase;
	oCTCall3() = default;
};
