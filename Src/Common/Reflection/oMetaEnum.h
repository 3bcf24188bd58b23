#pragma once
// Enumerations: a metaclass that knows the width of the stored value and the
// named values. Every enumeration reports oIEnumSuperType as its super class
// (without joining its child list), so adapters attached once to it serve all.
//
//     oDECLARE_ENUM(oSLogLevel::EType, 2000)            // in a header
//     void oEnumStaticConstructor(oCEnumMetaClass& meta, oSLogLevel::EType*)
//     { meta.SetName("oSLogLevel::EType"); meta.AddEnumValue(2001, 0, "oSLogLevel::Trace"); ... }
//     oREGISTER_ENUM(oSLogLevel::EType)                  // in its source file

#include "Reflection/oRegisterClass.h"

class oCMetaEnumValue : public oIMetaItem
{
public:
	oCMetaEnumValue(unsigned valueId, int value) : oIMetaItem(true, true, valueId), m_iValue(value) {}
	unsigned GetItemType() const override { return oSMetaItemType::EnumValue; }
	int GetValue() const { return m_iValue; }

private:
	int m_iValue;
};

class oCEnumMetaClass : public oIMetaClass
{
public:
	explicit oCEnumMetaClass(unsigned id);
	~oCEnumMetaClass() override;

	void Clear() override;
	bool IsKindOf(oIMetaType const& other) const override { return &other == this; }
	oSSizeAndAlign GetObjectSizeAndAlign() const override { return {m_uSize, m_uAlign}; }
	oIMetaAspect const* GetDefaultAspect() const override;
	bool DefaultConstructObject(void* object) const override;
	bool CopyConstructObject(void* object, void const* source) const override;
	bool TestObjectsEquality(void const* a, void const* b) const override { return GetInt(a) == GetInt(b); }
	void SetObjectSizeAndAlign(size_t size, size_t align) override
	{
		m_uSize = size;
		m_uAlign = align;
	}
	oIMetaClass const* GetSuperClass() const override;

	oCMetaEnumValue* AddEnumValue(unsigned valueId, int value, oCTStr<char> const& name);
	oCMetaEnumValue* AddEnumValue(unsigned valueId, int value, oCTStr<char> const& name, oCTStr<char> const& label);
	unsigned GetEnumValuesCount() const { return m_vpValues.GetLength(); }
	oCMetaEnumValue const* GetEnumValue(unsigned index) const { return m_vpValues[index]; }
	oCMetaEnumValue const* FindEnumValue(int value) const;
	// The stored value at the metaclass's width (2: signed 16-bit, 4: 32-bit, else signed 8-bit).
	int GetInt(void const* object) const;
	void SetInt(void* object, int value) const;

private:
	size_t m_uSize = 0;
	size_t m_uAlign = 0;
	oCTVector<oCMetaEnumValue*> m_vpValues;
};

// The shared abstract super class of every enumeration (class id 1754).
class oIEnumSuperType
{
	oREFLECTED_CLASS(oIEnumSuperType, oCNullClass, 1754)
	oREFLECTED_ABSTRACT
};

oIMetaClass* _oInitializeEnumClass(oIMetaClass*& meta, unsigned classId, size_t size, size_t align,
	void (*staticConstructor)(oIMetaClass&));

template <class E> struct oSTEnumClassId;

template <class E, unsigned Id>
class oCTRegisterEnumClass
{
public:
	static inline oIMetaClass* ms_pMetaClass = nullptr;
	static oIMetaClass* MetaClass() { return ms_pMetaClass; }
	static bool Register() { return _oQueueMetaClassInit(ms_bQueued, ms_pMetaClass, &_QueuedInitialize); }
	static oIMetaClass* InitializeMetaClass() { return _oInitializeEnumClass(ms_pMetaClass, Id, sizeof(E), alignof(E), &StaticConstructor); }
	static void StaticConstructor(oIMetaClass& meta) { oEnumStaticConstructor(static_cast<oCEnumMetaClass&>(meta), static_cast<E*>(nullptr)); }

private:
	static void _QueuedInitialize() { InitializeMetaClass(); }
	static inline bool ms_bQueued = false;
};

template <class E>
struct oSTMetaTypeOf<E, std::enable_if_t<std::is_enum_v<E>>>
{
	typedef oCTRegisterEnumClass<E, oSTEnumClassId<E>::c_uId> Register;
	static oIMetaType const* Get() { return Register::MetaClass(); }
	static oIMetaType const* Initialize() { return Register::InitializeMetaClass(); }
};

// Ties an enumeration to its class id (at namespace scope, in a header).
#define oDECLARE_ENUM(Enum, Id) \
	template <> \
	struct oSTEnumClassId<Enum> \
	{ \
		static constexpr unsigned c_uId = Id; \
	}; \
	void oEnumStaticConstructor(oCEnumMetaClass& meta, Enum*);

#define oREGISTER_ENUM(Enum) \
	[[maybe_unused]] static bool const oREFLECTION_CONCAT_(g_bRegisteredEnum_, __COUNTER__) = \
		oCTRegisterEnumClass<Enum, oSTEnumClassId<Enum>::c_uId>::Register();
