/*
 * Wraps a metaclass or another meta type to describe a value, a pointer or a reference, and
 * defines oCTypedPtr as a reflected class of its own. A plain type hands object work to its class,
 * while pointer and reference types treat their object as one pointer-sized slot. Wrappers hold
 * their target by reference, so the target must outlive them. Pointer and reference types are
 * meant to come from the grab functions, which return the same object for the same request.
 */
#pragma once
// Derived meta types (never registered): a plain, possibly const, class
// value; a pointer to a type; a reference to a type. And oCTypedPtr, an
// untyped pointer carrying the metaclass of its target.

#include "Reflection/oMetaClass.h"

// Ids with two uses. VoidPtr and Reference also mark a pointer or reference layer inside a full
// id.
struct oSMetaTypeIds
{
	enum : unsigned
	{
		NullClass = 1,
		Void = 2,
		VoidPtr = 13,
		TypedPtr = 17,
		Reference = 20,
		// These three are given to the oIMetaType constructor to tell the kind of wrapper. They
		// are not what the wrappers append to a full id.
		PlainMetaType = 8185866,
		PointerMetaType = 8185867,
		ReferenceMetaType = 8185868,
	};
};

// Sizing, construction, destruction, comparison and serialization of objects are forwarded to the
// class, so a const value is handled exactly like a non-const one. The const flag shows in the id,
// the name and the label.
class oCPlainMetaType : public oIMetaType
{
public:
	oCPlainMetaType(oIMetaClass const& cls, bool isConst);

	unsigned GetItemType() const override { return oSMetaItemType::PlainType; }
	void AppendId(oCMetaTypeFullId& fullId) const override;
	void AppendName(oCTString<char>& out) const override;
	void AppendLabel(oCTString<char>& out) const override;
	using oIMetaType::AppendLabel;
	using oIMetaType::AppendName;
	bool IsKindOf(oIMetaType const& other) const override;
	bool Equals(oIMetaType const& other) const override;
	oSSizeAndAlign GetObjectSizeAndAlign() const override { return m_rClass.GetObjectSizeAndAlign(); }
	oIMetaAspect const* GetDefaultAspect() const override { return m_rClass.GetDefaultAspect(); }
	oIMetaAdapter const* FindAdapter(oIMetaClass const& api, oIMetaAspect const& aspect, bool recursive) const override
	{
		return m_rClass.FindAdapter(api, aspect, recursive);
	}
	// The class alone answers, so the const flag of this wrapper has no part in the result.
	oIMetaType const* GetObjectBestMetaType(void const* object) const override { return m_rClass.GetObjectBestMetaType(object); }
	void* AllocateObject() const override { return m_rClass.AllocateObject(); }
	void DeallocateObject(void* object) const override { m_rClass.DeallocateObject(object); }
	bool DefaultConstructObject(void* object) const override { return m_rClass.DefaultConstructObject(object); }
	bool CopyConstructObject(void* object, void const* source) const override { return m_rClass.CopyConstructObject(object, source); }
	void DestructObject(void* object) const override { m_rClass.DestructObject(object); }
	bool TestObjectsEquality(void const* a, void const* b) const override { return m_rClass.TestObjectsEquality(a, b); }
	bool SerializeObject(void* object, oISerializer& serializer, char const* name) const override
	{
		return m_rClass.SerializeObject(object, serializer, name);
	}
	void const* GetSerializer() const override { return m_rClass.GetSerializer(); }
	oCVersion GetSerializationVersion() const override { return m_rClass.GetVersion(); }

	oIMetaClass const& GetClass() const { return m_rClass; }

private:
	// Not owned. Being a reference it can't be rebound, so a plain type describes one class for
	// life.
	oIMetaClass const& m_rClass;
};

// Describes a pointer as a value in itself. Copying or comparing such an object deals with the
// address it holds and never with the target object.
class oCPointerMetaType : public oIMetaType
{
public:
	oCPointerMetaType(oIMetaType const& target, bool isConst);

	unsigned GetItemType() const override { return oSMetaItemType::PointerType; }
	void AppendId(oCMetaTypeFullId& fullId) const override;
	void AppendName(oCTString<char>& out) const override;
	void AppendLabel(oCTString<char>& out) const override;
	using oIMetaType::AppendLabel;
	using oIMetaType::AppendName;
	// Replaces the generic name and label given by the constructor; calls after the first do
	// nothing.
	void BuildFinalName() override;
	bool IsKindOf(oIMetaType const& other) const override;
	bool Equals(oIMetaType const& other) const override;
	// The size of the slot, not of the target: 8 bytes on a 64-bit platform even when the target
	// takes 100.
	oSSizeAndAlign GetObjectSizeAndAlign() const override { return {sizeof(void*), alignof(void*)}; }
	oIMetaAspect const* GetDefaultAspect() const override;
	oIMetaAdapter const* FindAdapter(oIMetaClass const& api, oIMetaAspect const& aspect, bool recursive) const override;
	bool DefaultConstructObject(void* object) const override;
	bool CopyConstructObject(void* object, void const* source) const override;
	bool TestObjectsEquality(void const* a, void const* b) const override;

	oIMetaType const& GetTarget() const { return m_rTarget; }
	// Tells of "Foo const*", where the target is const; whether the pointer itself may change is
	// not recorded.
	bool IsConstTarget() const { return HasFlags(oSMetaFlags::Const); }

private:
	oIMetaType const& m_rTarget;
	// True from the start of the first BuildFinalName call.
	bool m_bFinalName = false;
};

// Held in memory like a pointer, but kept apart from it by item type, so neither is a kind of the
// other unless the other is the untyped VoidPtr class.
class oCReferenceMetaType : public oIMetaType
{
public:
	explicit oCReferenceMetaType(oIMetaType const& target);

	unsigned GetItemType() const override { return oSMetaItemType::ReferenceType; }
	void AppendId(oCMetaTypeFullId& fullId) const override;
	void AppendName(oCTString<char>& out) const override;
	void AppendLabel(oCTString<char>& out) const override;
	using oIMetaType::AppendLabel;
	using oIMetaType::AppendName;
	bool IsKindOf(oIMetaType const& other) const override;
	bool Equals(oIMetaType const& other) const override;
	oSSizeAndAlign GetObjectSizeAndAlign() const override { return {sizeof(void*), alignof(void*)}; }
	// A reference is presented like its target, while a pointer uses the aspect of VoidPtr.
	oIMetaAspect const* GetDefaultAspect() const override { return m_rTarget.GetDefaultAspect(); }
	bool DefaultConstructObject(void* object) const override;
	bool CopyConstructObject(void* object, void const* source) const override;
	bool TestObjectsEquality(void const* a, void const* b) const override;

	oIMetaType const& GetTarget() const { return m_rTarget; }

private:
	oIMetaType const& m_rTarget;
};

// The single pointer / reference meta type over a target, created on first
// use and kept until exit.
oCPointerMetaType const* _oGrabPointerMetaType(oIMetaType const& target, bool isConst);
// Takes no const argument: a reference to a const value needs a target type that is itself const.
oCReferenceMetaType const* _oGrabReferenceMetaType(oIMetaType const& target);

bool __oCheckIsKindOf(oIMetaClass const&, oIMetaClass const& type, oIMetaClass const& base);

// Owns neither the target nor the metaclass, so copies share both and the holder must keep the
// target alive.
class oCTypedPtr
{
public:
	oCTypedPtr() = default;
	// The pair is stored as given; nothing here checks that the target really is of that class.
	oCTypedPtr(void* target, oIMetaClass const& metaclass) : m_pTarget(target), m_pMetaClass(&metaclass) {}

	void* GetTarget() const { return m_pTarget; }
	oIMetaClass const* GetMetaClass() const { return m_pMetaClass; }
	// Looks at the target alone: a null typed pointer may still carry a metaclass.
	bool IsNull() const { return m_pTarget == nullptr; }

	// "(TypePtr <address> Type oCTypedPtr)"
	void FormatTo(oCTString<char>& out) const;

	static oIMetaClass* MetaClass();

private:
	void* m_pTarget = nullptr;
	oIMetaClass const* m_pMetaClass = nullptr;
};

// Typed pointers as method arguments and results (their registration is in
// the source file).
template <class T, class>
struct oSTMetaTypeOf;
// Must be visible wherever oSTMetaTypeOf is used with oCTypedPtr, which is why the template is
// declared just above.
template <>
struct oSTMetaTypeOf<oCTypedPtr, void>
{
	// Get and Initialize give the same registered metaclass, since a typed pointer passed by value
	// needs no derived type.
	static oIMetaType const* Get() { return oCTypedPtr::MetaClass(); }
	static oIMetaType const* Initialize() { return oCTypedPtr::MetaClass(); }
};
