#pragma once
// Class registration.
//
// A reflected class declares itself in its body:
//
//     class oCFoo : public oCBar
//     {
//         oREFLECTED_VIRTUAL_CLASS(oCFoo, oCBar, 12345)
//         ...
//     };
//
// defines `void oCFoo::StaticConstructor(oCMetaClass& meta)` (label,
// version, members) and queues its registration in one source file:
//
//     oREGISTER_CLASS(oCFoo)
//
// Static initialisation only queues initialisers; hook 7000 creates the
// metaclasses, hook 4000 runs the static constructors. The templates here
// only gather the type's constants and object functions; the work is done
// once, by non-template code.

#include <new>
#include <type_traits>

#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaTypes.h"

// The placeholder base of classes without a reflected base, and the result
// type of methods without result.
class oCNullClass
{
};

// --- type lists for template instances ----------------------------------------

template <class... Args>
struct oSTTypeList
{
};

// --- object functions ---------------------------------------------------------

template <class T>
void _oTDefaultConstructObject(void* p)
{
	new (p) T();
}
template <class T>
void _oTCopyConstructObject(void* p, void const* source)
{
	new (p) T(*static_cast<T const*>(source));
}
template <class T>
void _oTDestructObject(void* p)
{
	static_cast<T*>(p)->~T();
}

// --- what the registration needs of a class ------------------------------------

struct oSClassRegistration
{
	unsigned m_uClassId = 0;
	char const* m_szName = "";
	size_t m_uSize = 0;
	size_t m_uAlign = 0;
	size_t m_uLineAt = oSSizeAndAlign::c_uNoLine;
	oCMetaClass::oTConstructFunc m_pConstruct = nullptr;
	oCMetaClass::oTCopyFunc m_pCopy = nullptr;
	oCMetaClass::oTDestructFunc m_pDestruct = nullptr;
	oCKindMetaClass::oTBestMetaClassFunc m_pBestMetaClass = nullptr;
	void (*m_pStaticConstructor)(oIMetaClass&) = nullptr;
	oIMetaClass* (*m_pInitializeSuper)() = nullptr; // null: no reflected base
	bool m_bAbstract = false;
	bool m_bKindOnly = false;
	// Template instances: the template's name and its arguments' meta types.
	oIMetaType const* (*m_apArguments[4])() = {};
	unsigned m_uArguments = 0;
};

// Finds or creates the metaclass described (see oCTRegisterClass) and stores
// it in meta.
oIMetaClass* _oInitializeClassMetaClass(oIMetaClass*& meta, oSClassRegistration const& info);
// Queues init once; the flag is the caller's one-time guard.
bool _oQueueMetaClassInit(bool& queued, oIMetaClass*& meta, void (*init)());
// The shared empty static constructor: registered as none.
void StaticConstructor(oIMetaClass&);

template <class T, class = void>
struct oSTMetaTypeOf;

// What registration reads of a class. A type without traits cannot be
// reflected: the primary template is left undefined, so a value type whose
// registration header (Reflection/oMetaValueTypes.h, say) is not included
// fails to compile instead of quietly getting a second, never-set metaclass.
template <class T>
struct oSTClassTraits;

// A class that declares itself (oREFLECTED_* macros) carries its own traits.
// Types that cannot (value types of other modules) specialise oSTClassTraits.
template <class T>
requires requires { T::c_uClassId; }
struct oSTClassTraits<T>
{
	static constexpr unsigned c_uClassId = T::c_uClassId;
	typedef typename T::oTSuperClass Super;
	static char const* ClassName() { return T::ClassName(); }
	static void StaticConstructor(oCMetaClass& meta) { T::StaticConstructor(meta); }
	static constexpr bool c_bHasStaticConstructor = true;
	// The markers are inherited like any member: they count only on the class
	// that wrote them, so a concrete subclass of a marked base stays concrete.
	static constexpr bool _Marked(unsigned markedId) { return markedId == T::c_uClassId; }
	static constexpr bool c_bKindOnly = [] {
		if constexpr (requires { T::c_uKindOnlyClassId; })
			return _Marked(T::c_uKindOnlyClassId);
		else
			return false;
	}();
	static constexpr bool c_bAbstract = std::is_abstract_v<T> || [] {
		if constexpr (requires { T::c_uAbstractClassId; })
			return _Marked(T::c_uAbstractClassId);
		else
			return false;
	}();
};

template <class T>
class oCTRegisterClass
{
public:
	typedef oSTClassTraits<T> Traits;

	static inline oIMetaClass* ms_pMetaClass = nullptr;

	static oIMetaClass* MetaClass() { return ms_pMetaClass; }
	static oIMetaClass* GetMetaClass() { return ms_pMetaClass; }
	static oCMetaClass* GrabMetaClass() { return static_cast<oCMetaClass*>(ms_pMetaClass); }

	// Queues the initialiser once, however many source files register T.
	static bool Register() { return _oQueueMetaClassInit(ms_bQueued, ms_pMetaClass, &_QueuedInitialize); }

	static oIMetaClass* InitializeMetaClass()
	{
		oSClassRegistration info;
		info.m_uClassId = Traits::c_uClassId;
		info.m_szName = Traits::ClassName();
		info.m_bAbstract = Traits::c_bAbstract;
		info.m_bKindOnly = Traits::c_bKindOnly;
		if constexpr (!Traits::c_bKindOnly)
		{
			info.m_uSize = sizeof(T);
			info.m_uAlign = alignof(T);
			if constexpr (oCLinePlaced<T>)
				info.m_uLineAt = T::c_uAllocLineAt;
			if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
				info.m_pConstruct = &_oTDefaultConstructObject<T>;
			if constexpr (!std::is_abstract_v<T> && std::is_copy_constructible_v<T>)
				info.m_pCopy = &_oTCopyConstructObject<T>;
			if constexpr (std::is_destructible_v<T>)
				info.m_pDestruct = &_oTDestructObject<T>;
		}
		info.m_pBestMetaClass = &_GetBestMetaClass;
		if constexpr (Traits::c_bHasStaticConstructor && !Traits::c_bKindOnly)
			info.m_pStaticConstructor = &_StaticConstructor;
		if constexpr (!std::is_same_v<typename Traits::Super, oCNullClass>)
			info.m_pInitializeSuper = &oCTRegisterClass<typename Traits::Super>::InitializeMetaClass;
		if constexpr (requires { typename T::oTTemplateArguments; })
			_SetArguments(info, typename T::oTTemplateArguments());
		return _oInitializeClassMetaClass(ms_pMetaClass, info);
	}

	static oIMetaClass const* _GetBestMetaClass(void const* object)
	{
		if constexpr (requires(T const& t) { t.GetMetaClass(); })
			return static_cast<T const*>(object)->GetMetaClass();
		else
			return ms_pMetaClass;
	}

private:
	static void _QueuedInitialize() { InitializeMetaClass(); }
	static void _StaticConstructor(oIMetaClass& meta) { Traits::StaticConstructor(static_cast<oCMetaClass&>(meta)); }
	template <class... Args>
	static void _SetArguments(oSClassRegistration& info, oSTTypeList<Args...>)
	{
		static_assert(sizeof...(Args) <= 4, "at most four template arguments are reflected");
		((info.m_apArguments[info.m_uArguments++] = &oSTMetaTypeOf<Args>::Initialize), ...);
	}

	static inline bool ms_bQueued = false;
};

// --- native scalar types --------------------------------------------------------

// Object functions of the native metaclasses, by kind of value.
struct oSNativeClassFunctions
{
	size_t m_uSize;
	size_t m_uAlign;
	void (*m_pConstruct)(void*);
	void (*m_pCopy)(void*, void const*);
	bool (*m_pEquals)(void const*, void const*);
};

oIMetaClass* _oInitializeNativeClass(oIMetaClass*& meta, unsigned classId, oSNativeClassFunctions const& functions);
oIMetaClass* _oInitializeVoidMetaClass();
char const* _oGetNativeClassName(unsigned classId);

template <class T>
struct oSTNativeFunctions
{
	static void Construct(void* p)
	{
		if constexpr (!std::is_same_v<T, oCNullClass>)
			*static_cast<T*>(p) = T();
	}
	static void Copy(void* p, void const* s)
	{
		if constexpr (!std::is_same_v<T, oCNullClass>)
			*static_cast<T*>(p) = *static_cast<T const*>(s);
	}
	static bool Equals(void const* a, void const* b)
	{
		if constexpr (std::is_same_v<T, oCNullClass>)
			return true;
		else
			return *static_cast<T const*>(a) == *static_cast<T const*>(b);
	}
	static constexpr oSNativeClassFunctions Get() { return {sizeof(T), alignof(T), &Construct, &Copy, &Equals}; }
};

template <class T, unsigned Id>
class oCTRegisterNativeClass
{
public:
	static inline oIMetaClass* ms_pMetaClass = nullptr;
	static oIMetaClass* MetaClass() { return ms_pMetaClass; }
	static bool Register() { return _oQueueMetaClassInit(ms_bQueued, ms_pMetaClass, &_QueuedInitialize); }
	static oIMetaClass* InitializeMetaClass()
	{
		if constexpr (Id == oSMetaTypeIds::Void)
			return ms_pMetaClass = _oInitializeVoidMetaClass();
		else
			return _oInitializeNativeClass(ms_pMetaClass, Id, oSTNativeFunctions<T>::Get());
	}

private:
	static void _QueuedInitialize() { InitializeMetaClass(); }
	static inline bool ms_bQueued = false;
};

// The native types and their class ids.
template <class T> struct oSTNativeClassId
{
	static constexpr unsigned c_uId = 0;
};
#define oNATIVE_CLASS_ID(Type, Id) \
	template <> struct oSTNativeClassId<Type> \
	{ \
		static constexpr unsigned c_uId = Id; \
	};
oNATIVE_CLASS_ID(oCNullClass, 1)
oNATIVE_CLASS_ID(unsigned char, 3)
oNATIVE_CLASS_ID(signed char, 4)
oNATIVE_CLASS_ID(unsigned short, 5)
oNATIVE_CLASS_ID(short, 6)
oNATIVE_CLASS_ID(unsigned int, 7)
oNATIVE_CLASS_ID(int, 8)
oNATIVE_CLASS_ID(bool, 9)
oNATIVE_CLASS_ID(char, 10)
oNATIVE_CLASS_ID(char const*, 11)
oNATIVE_CLASS_ID(wchar_t const*, 12)
oNATIVE_CLASS_ID(float, 15)
oNATIVE_CLASS_ID(double, 16)
oNATIVE_CLASS_ID(wchar_t, 21)
oNATIVE_CLASS_ID(unsigned long, 22)
oNATIVE_CLASS_ID(unsigned long long, 22)
oNATIVE_CLASS_ID(long, 23)
oNATIVE_CLASS_ID(long long, 23)
#undef oNATIVE_CLASS_ID

template <class T>
inline constexpr bool oIsNativeClass = oSTNativeClassId<T>::c_uId != 0;

// The untyped-pointer native class (id 13) and void (id 2) are reached by id.
oIMetaClass* oGetNativeMetaClass(unsigned classId);
oIMetaClass* oGetVoidMetaClass();
oIMetaClass* oGetNullClassMetaClass();

// --- meta type of any reflected C++ type -----------------------------------------
//
// oSTMetaTypeOf<T>::Get() answers the meta type as it stands (valid from hook
// 7000 on); Initialize() makes sure it exists first.

template <class T, class>
struct oSTMetaTypeOf
{
	static_assert(!std::is_enum_v<T>, "declare the enumeration with oDECLARE_ENUM (Reflection/oMetaEnum.h)");
	static_assert(
		std::is_enum_v<T> || requires { sizeof(oSTClassTraits<T>); },
		"the type has no registration here: declare it with oREFLECTED_* or include its registration header "
		"(Reflection/oMetaValueTypes.h for the kernel and math value types, Reflection/oMetaCollection.h for containers)");
	static oIMetaType const* Get() { return oCTRegisterClass<T>::MetaClass(); }
	static oIMetaType const* Initialize() { return oCTRegisterClass<T>::InitializeMetaClass(); }
};

template <class T>
struct oSTMetaTypeOf<T, std::enable_if_t<oIsNativeClass<T>>>
{
	typedef oCTRegisterNativeClass<T, oSTNativeClassId<T>::c_uId> Register;
	static oIMetaType const* Get() { return Register::MetaClass(); }
	static oIMetaType const* Initialize() { return Register::InitializeMetaClass(); }
};

template <>
struct oSTMetaTypeOf<void>
{
	static oIMetaType const* Get() { return oGetVoidMetaClass(); }
	static oIMetaType const* Initialize() { return oGetVoidMetaClass(); }
};

// A pointer to a reflected type (not a C string).
template <class T>
struct oSTMetaTypeOf<T*, std::enable_if_t<!oIsNativeClass<T*>>>
{
	typedef std::remove_const_t<T> Target;
	static oIMetaType const* Get()
	{
		static oIMetaType const* s_pType = nullptr;
		if (!s_pType)
		{
			oIMetaType const* target = oSTMetaTypeOf<Target>::Get();
			if (!target || target == oGetMetaClassMarker())
				return nullptr;
			s_pType = _oGrabPointerMetaType(*target, std::is_const_v<T>);
		}
		return s_pType;
	}
	static oIMetaType const* Initialize()
	{
		oSTMetaTypeOf<Target>::Initialize();
		return Get();
	}
};

template <class T>
struct oSTMetaTypeOf<T const, std::enable_if_t<!std::is_pointer_v<T>>> : oSTMetaTypeOf<T>
{
};

// A reference, as it types the arguments and results of reflected methods.
template <class T>
struct oSTReferenceMetaTypeOf
{
	typedef std::remove_cv_t<T> Target;
	static oIMetaType const* Get()
	{
		static oIMetaType const* s_pType = nullptr;
		if (!s_pType)
		{
			oIMetaType const* target = oSTMetaTypeOf<Target>::Get();
			if (!target || target == oGetMetaClassMarker())
				return nullptr;
			s_pType = _oGrabReferenceMetaType(*target);
		}
		return s_pType;
	}
};

template <class T>
using oCTRegisterType = oSTMetaTypeOf<T>;

template <class T>
oIMetaType const* oGetMetaType()
{
	return oSTMetaTypeOf<T>::Get();
}

// --- declaration macros -----------------------------------------------------------

#define oREFLECTED_CLASS_COMMON_(Class, Id) \
public: \
	static constexpr unsigned c_uClassId = Id; \
	static char const* ClassName() { return #Class; } \
	static void StaticConstructor(oCMetaClass& meta);

// A class without virtual table (or whose metaclass is not asked of its objects).
#define oREFLECTED_CLASS(Class, Super, Id) \
	oREFLECTED_CLASS_COMMON_(Class, Id) \
	typedef Super oTSuperClass; \
\
private:

// The root of a polymorphic tree: objects answer their own metaclass.
#define oREFLECTED_VIRTUAL_ROOT_CLASS(Class, Id) \
	oREFLECTED_CLASS_COMMON_(Class, Id) \
	typedef oCNullClass oTSuperClass; \
	virtual oIMetaClass const* GetMetaClass() const { return oCTRegisterClass<Class>::MetaClass(); } \
	virtual unsigned GetClassId() const { return Id; } \
\
private:

// A class below a polymorphic root.
#define oREFLECTED_VIRTUAL_CLASS(Class, Super, Id) \
	oREFLECTED_CLASS_COMMON_(Class, Id) \
	typedef Super oTSuperClass; \
	oIMetaClass const* GetMetaClass() const override { return oCTRegisterClass<Class>::MetaClass(); } \
	unsigned GetClassId() const override { return Id; } \
\
private:

// Marks a class abstract without a pure virtual function (after its
// oREFLECTED_* line; subclasses are not marked by it).
#define oREFLECTED_ABSTRACT \
public: \
	static constexpr unsigned c_uAbstractClassId = c_uClassId;

// An interface registered as a kind only: no members, size or object functions.
#define oREFLECTED_KIND_ONLY \
public: \
	static constexpr unsigned c_uKindOnlyClassId = c_uClassId;

#define oREFLECTION_CONCAT2_(a, b) a##b
#define oREFLECTION_CONCAT_(a, b) oREFLECTION_CONCAT2_(a, b)

// Queues the registration of a class (in one source file; more are harmless).
#define oREGISTER_CLASS(...) \
	[[maybe_unused]] static bool const oREFLECTION_CONCAT_(g_bRegisteredClass_, __COUNTER__) = \
		oCTRegisterClass<__VA_ARGS__>::Register();

// A byte offset of a member for attribute registration (also of members of
// classes that are not standard-layout).
#define oMEMBER_OFFSET(Class, member) \
	([]() constexpr { \
		_Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"") return offsetof( \
			Class, member); \
		_Pragma("GCC diagnostic pop") \
	}())
