#pragma once
// Reflected members: attributes (data at a byte offset), properties (values
// behind a getter and a setter), methods (member functions called with
// variant arguments), functions, their arguments and value constraints;
// aspects (named views of a class) and adapters (service interfaces attached
// to a class or a field).

#include "Reflection/oMetaClass.h"

class oCVariant;
class oCSubject;
class oCRecSubject;
class oCUnit;
class oCUnitConvert;

class oIMetaMember : public oIMetaItem
{
public:
	oIMetaMember(bool flag1, bool flag2);

	virtual void SetClass(oCMetaClass* owner) { m_pClass = owner; }

	oCMetaClass* GetClass() const { return m_pClass; }
	oIMetaType const* GetType() const { return m_pType; }
	void SetType(oIMetaType const* type) { m_pType = type; }
	oCTString<char> const& GetCategory() const { return m_sCategory; }
	void SetCategory(oCTStr<char> const& category) { m_sCategory = category; }

	static oCTStr<char> const mc_sDefaultCategory;

protected:
	oCMetaClass* m_pClass = nullptr;
	oIMetaType const* m_pType = nullptr;
	oCTString<char> m_sCategory;
};

// A value constraint applied to field writes.
class oIMetaConstraint
{
public:
	virtual ~oIMetaConstraint() = default;
	virtual void Clear() {}
	virtual bool CanApply(oCVariant const& value) const = 0;
	// Changes the value the variant refers to; false stops the later constraints.
	virtual bool Apply(oCVariant const& value) const = 0;
	virtual void AppendText(oCTString<char>& out) const = 0;
};

class oIMetaField : public oIMetaMember
{
public:
	static constexpr unsigned c_uWholeField = 0xFFFFFFFFu;

	oIMetaField(bool flag1, bool flag2, bool saved);
	~oIMetaField() override;

	void Clear() override;
	virtual bool _IsIndexed() const { return false; }
	virtual unsigned _GetIndexMax(void const* object) const { return 0xFFFFFFFFu; }
	// Reads or writes the field of object; index c_uWholeField (or 0) for the
	// field itself, an element index for indexed fields. False when nothing
	// was read or written.
	virtual bool _GetValue(void* object, oCVariant& value, unsigned index, unsigned extra) const = 0;
	virtual bool _SetValue(void* object, oCVariant const& value, unsigned index, unsigned extra) const = 0;
	virtual bool _CanSetValue() const { return true; }

	// The public write: constraints first (on a copy), then _SetValue. A value
	// whose type is not a kind of the field's type is refused (false).
	bool SetValue(void* object, oCVariant const& value, unsigned index, unsigned extra) const;
	bool ApplyConstraints(oCVariant const& value) const;
	void AddConstraint(oIMetaConstraint& constraint) { m_vpConstraints.AddCopy(&constraint); }
	oCTVector<oIMetaConstraint*> const& GetConstraints() const { return m_vpConstraints; }
	bool AreAllValuesEqualTo(oCTBuffer<oCRecSubject const> const& subjects, oCVariant const& value) const;

	// Whether a value of this type may be written into the field.
	bool AcceptsValueType(oIMetaType const* type) const;

	// Units (Kernel/oUnit.h): none until SetUnit.
	void SetUnit(oCUnit const& unit);
	oCUnitConvert const& GetUnit() const;
	bool HasUnit() const { return m_pUnit != nullptr; }

	// Adapters attached to this field alone (kept as owned user data under
	// the id of the adapter's interface class).
	void AddAdapter(oIMetaAdapter& adapter, oIMetaAspect const* aspect);
	oIMetaAdapter const* FindAdapter(unsigned apiClassId) const;
	oIMetaAdapter const* FindAdapter(unsigned apiClassId, oIMetaAspect const& aspect) const;
	void* FindAdaptedApi(unsigned apiClassId) const;
	void* FindAdaptedApi(unsigned apiClassId, oIMetaAspect const& aspect) const;

	oIMetaField const* GetChainLink() const { return m_pChainLink; }
	oIMetaAspect const* GetAspect() const { return m_pAspect; }

	static oIMetaField* ChainNotLinked() { return reinterpret_cast<oIMetaField*>(~uintptr_t(0)); }

protected:
	friend class oCMetaClass;
	oIMetaField* m_pChainLink = ChainNotLinked();
	oIMetaAspect const* m_pAspect = nullptr;
	oCUnitConvert* m_pUnit = nullptr;
	oCTVector<oIMetaConstraint*> m_vpConstraints;
};

bool _oReplaceObject(oIMetaType const& type, void* address, void const* source);

class oIMetaAttribute : public oIMetaField
{
public:
	oIMetaAttribute() : oIMetaField(true, false, true) {}

	unsigned GetItemType() const override { return oSMetaItemType::Attribute; }
	bool _GetValue(void* object, oCVariant& value, unsigned index, unsigned extra) const override;
	bool _SetValue(void* object, oCVariant const& value, unsigned index, unsigned extra) const override;
	virtual void GetChildren(void* object, oCTVector<oCRecSubject>& out) const;

	size_t GetOffset() const { return m_uOffset; }
	void SetOffset(size_t offset) { m_uOffset = offset; }
	size_t GetAttributeOffset(unsigned index) const;
	void* GetAddress(void* object, unsigned index) const { return static_cast<char*>(object) + GetAttributeOffset(index); }

protected:
	size_t m_uOffset = 0;
};

class oIMetaProperty : public oIMetaField
{
public:
	oIMetaProperty() : oIMetaField(true, true, false) {}

	unsigned GetItemType() const override { return oSMetaItemType::Property; }
	virtual bool HasGetter() const = 0;
	virtual bool HasSetter() const = 0;

	void GuessPropertyNameAndLabel(oCTStr<char> const& getterName, oCTStr<char> const& setterName);

protected:
	oCTString<char> m_sLabelBuffer;
};

class oCMetaArgument : public oIMetaItem
{
public:
	oCMetaArgument();
	oCMetaArgument(oCMetaArgument const& other);
	~oCMetaArgument() override;

	unsigned GetItemType() const override { return oSMetaItemType::Argument; }
	void Clear() override;

	oIMetaType const* GetType() const { return m_pType; }
	void SetType(oIMetaType const* type) { m_pType = type; }
	void SetUnit(oCUnit const& unit);
	oCUnitConvert const& GetUnit() const;
	char const* GetText() const { return m_szText; }
	void SetText(char const* text) { m_szText = text; }

private:
	oIMetaType const* m_pType = nullptr;
	oCUnitConvert* m_pUnit = nullptr;
	char const* m_szText = nullptr;
};

class oIMetaCall : public oIMetaMember
{
public:
	oIMetaCall();

	void Clear() override;
	void SetName(oCTStr<char> const& name) override;

	oCTVector<oCMetaArgument> const& GetArguments() const { return m_voArguments; }
	oCTVector<oCMetaArgument>& GrabArguments() { return m_voArguments; }
	unsigned GetArgumentsCount() const { return m_voArguments.GetLength(); }
	oCMetaArgument const& GetReturnValue() const { return m_oReturn; }
	oCMetaArgument& GrabReturnValue() { return m_oReturn; }
	oCTString<char> const& GetCleanName() const { return m_sCleanName; }
	oCTString<char>& GrabCleanName() { return m_sCleanName; }

protected:
	oCTVector<oCMetaArgument> m_voArguments;
	oCMetaArgument m_oReturn;
	oCTString<char> m_sCleanName;
};

class oIMetaMethod : public oIMetaCall
{
public:
	unsigned GetItemType() const override { return oSMetaItemType::Method; }
	virtual bool IsConst() const = 0;
	// Calls the method on object. The buffer must hold exactly one variant
	// per argument, each of a type that is a kind of the argument's type:
	// methods are chosen by id from level data, so a bad count or type is
	// refused (false) instead of read out of range. The result, when asked,
	// becomes an owning variant of the return type.
	virtual bool Invoke(void* object, oCTBuffer<oCVariant const> const& arguments, oCVariant* result) const = 0;
	// The allocation-free form for questions asked every frame: calls a
	// method that takes no argument and answers a bool, and writes the
	// answer. False, calling nothing, without an object or for any other
	// signature (the same refusal Invoke makes, and a result of another type
	// is never read as a bool).
	virtual bool InvokeBool(void* object, bool& answer) const { return false; }
	// The same for a method answering an int, and one answering a float.
	virtual bool InvokeInt(void* object, int& answer) const { return false; }
	virtual bool InvokeFloat(void* object, float& answer) const { return false; }

	// The checks Invoke makes before the call.
	bool CheckArguments(void const* object, oCTBuffer<oCVariant const> const& arguments) const;
};

// A free function; no class registers one.
class oIMetaFunction : public oIMetaCall
{
public:
	unsigned GetItemType() const override { return oSMetaItemType::Function; }
};

// --- float constraints ---------------------------------------------------------

template <class T> class oCTMinMetaConstraint;
template <class T> class oCTMaxMetaConstraint;
template <class T> class oCTClampMetaConstraint;

template <>
class oCTMinMetaConstraint<float> : public oIMetaConstraint
{
public:
	explicit oCTMinMetaConstraint(float minimum) : m_fMin(minimum) {}
	bool CanApply(oCVariant const&) const override { return true; }
	bool Apply(oCVariant const& value) const override;
	void AppendText(oCTString<char>& out) const override;

private:
	float m_fMin;
};

template <>
class oCTMaxMetaConstraint<float> : public oIMetaConstraint
{
public:
	explicit oCTMaxMetaConstraint(float maximum) : m_fMax(maximum) {}
	bool CanApply(oCVariant const&) const override { return true; }
	bool Apply(oCVariant const& value) const override;
	void AppendText(oCTString<char>& out) const override;

private:
	float m_fMax;
};

template <>
class oCTClampMetaConstraint<float> : public oIMetaConstraint
{
public:
	oCTClampMetaConstraint(float minimum, float maximum) : m_fMin(minimum), m_fMax(maximum) {}
	bool CanApply(oCVariant const&) const override { return true; }
	bool Apply(oCVariant const& value) const override;
	void AppendText(oCTString<char>& out) const override;

private:
	float m_fMin;
	float m_fMax;
};

// --- aspects and adapters ------------------------------------------------------

struct oSAdapterChild;

class oIMetaAspect : public oIMetaMember
{
public:
	oIMetaAspect() : oIMetaMember(false, false) {}

	unsigned GetItemType() const override { return oSMetaItemType::Aspect; }
	virtual unsigned GetAdaptersCount(oCVariant const& value) const { return 1; }
	virtual void GetAdapterChildren(oCSubject const& subject, oCTVector<oSAdapterChild>& out) const {}
	virtual bool IsExpressionOfField(oIMetaField const& field) const { return false; }

	void GetAdapters(oCVariant const& value, oCTVector<oCSubject>& out) const;
	void GetAdapterChildren(oCSubject const& subject, oCTVector<oCSubject>& out) const;

	bool IsDefault() const { return m_bDefault; }
	void SetDefault(bool isDefault) { m_bDefault = isDefault; }

private:
	bool m_bDefault = false;
};

class oCBasicMetaAspect : public oIMetaAspect
{
};

class oCCustomMetaAspect : public oIMetaAspect
{
public:
	typedef unsigned (*oTAdaptersCountGetter)(oCVariant const&);
	typedef void (*oTAdapterChildrenGetter)(oCSubject const&, oCTVector<oSAdapterChild>&);

	unsigned GetAdaptersCount(oCVariant const& value) const override { return m_pCountGetter(value); }
	void GetAdapterChildren(oCSubject const& subject, oCTVector<oSAdapterChild>& out) const override { m_pChildrenGetter(subject, out); }
	using oIMetaAspect::GetAdapterChildren;

	oTAdaptersCountGetter GetAdaptersCountGetter() const { return m_pCountGetter; }
	void SetAdaptersCountGetter(oTAdaptersCountGetter getter) { m_pCountGetter = getter; }
	oTAdapterChildrenGetter GetAdapterChildrenGetter() const { return m_pChildrenGetter; }
	void SetAdapterChildrenGetter(oTAdapterChildrenGetter getter) { m_pChildrenGetter = getter; }

	static unsigned GetOneAdapter(oCVariant const&) { return 1; }
	static unsigned GetFourAdapters(oCVariant const&) { return 4; }
	static void GetNoAdapterChild(oCSubject const&, oCTVector<oSAdapterChild>&) {}

private:
	oTAdaptersCountGetter m_pCountGetter = &GetOneAdapter;
	oTAdapterChildrenGetter m_pChildrenGetter = &GetNoAdapterChild;
};

class oIMetaAdapter : public oIMetaMember
{
public:
	oIMetaAdapter() : oIMetaMember(true, false) {}
	~oIMetaAdapter() override;

	unsigned GetItemType() const override { return oSMetaItemType::Adapter; }
	void Clear() override;
	virtual void* GetApiPtr() const = 0;
	virtual oIMetaClass const* GetApiMetaClass() const = 0;
	virtual void* GetAdapterUserData(oCVariant const& value, unsigned index) const { return nullptr; }

	oIMetaAspect const* GetAspect() const { return m_pAspect; }
	void SetAspect(oIMetaAspect const* aspect) { m_pAspect = aspect; }
	oIMetaAdapter* GetNextAdapter() const { return m_pNextAdapter; }

private:
	friend class oCMetaClass;
	oIMetaAdapter* m_pNextAdapter = nullptr;
	oIMetaAdapter* m_pPreviousAdapter = nullptr;
	oSMetaAdapterList* m_pOwnerList = nullptr;
	oIMetaAspect const* m_pAspect = nullptr;
};

// The common part of the objects that supply one field's value to an editor.
class oIMetaValueSupplier
{
public:
	virtual ~oIMetaValueSupplier() = default;
	void _SetField(oIMetaField const& field, unsigned index, unsigned secondIndex)
	{
		m_pField = &field;
		m_uIndex = index;
		m_uSecondIndex = secondIndex;
		m_bFieldSet = true;
	}
	bool CanGetValue() const { return m_bFieldSet; }
	oIMetaField const* GetField() const { return m_pField; }
	unsigned GetIndex() const { return m_uIndex; }
	unsigned GetSecondIndex() const { return m_uSecondIndex; }

private:
	bool m_bFieldSet = false;
	oIMetaField const* m_pField = nullptr;
	unsigned m_uIndex = 0;
	unsigned m_uSecondIndex = 0;
};

// --- member iteration ----------------------------------------------------------

template <class F>
void oIMetaClass::IterateFields(F&& call, bool withSuper) const
{
	for (oIMetaClass const* meta = this; meta; meta = withSuper ? meta->GetSuperClass() : nullptr)
		for (oIMetaField const* field = meta->GetFields(); field && field != oIMetaField::ChainNotLinked(); field = field->GetChainLink())
			call(*field);
}

template <class F>
void oIMetaClass::IterateMethods(F&& call, bool withSuper) const
{
	for (oIMetaClass const* meta = this; meta; meta = withSuper ? meta->GetSuperClass() : nullptr)
		for (oIMetaMethod const* method : meta->GetMethods())
			call(*method);
}
