#pragma once
// Game-object delegates: a designer-set reference to one reflected method of
// a level object, or of one of its sub-objects, invoked at run time with
// variant arguments and a variant result.
//
//     oCGoDelegate m_oCall;                   // member of a level object
//     m_oCall.Initialize(*this);              // constructor: pointers resolve through us
//     m_oCall.Resolve();                      // registration
//     m_oCall.SceneChanged();                 // post-registration
//     oCVariant result;
//     if (!m_oCall.TryInvoke(arguments, &result)) ...   // nothing was called
//     m_oCall.Unresolve();                    // unregistration
//
// The method id and the sub-object id come from level or save data, so
// nothing is trusted: the id is looked up among the methods registered with
// reflection on the target's class (or the sub-object's) and its super
// classes only, and an invocation is refused unless the arguments have the
// count and the types that reflection's Invoke accepts. An unknown
// sub-object id finds no sub-object and therefore no method.
//
// The found method is cached with the class it was found on; Resolve,
// Unresolve, SceneChanged, a new method id or sub-object id and every
// resolution change of the target drop the cache. The sub-object itself is
// asked of the target at each call, since the target may replace it.
// Main thread only.

#include "Basis/oGameAtom.h"
#include "Engine/Pointers/oGoPtr.h"
#include "Reflection/oVariant.h"

class oCGoDelegate;
class oCMetaArgument;
class oIMetaMethod;
class oISerializable;

// One argument value of a delegate, typed after the method's argument.
class oCGoDelegateArgument
{
	oREFLECTED_CLASS(oCGoDelegateArgument, oCNullClass, 8129)
public:
	oCGoDelegateArgument() = default;
	oCGoDelegateArgument(oCGoDelegateArgument const& other) : m_oValue(other.m_oValue) {}
	oCGoDelegateArgument& operator=(oCGoDelegateArgument const& other);

	// Nothing when the description is already this one. Otherwise records
	// both; keeps the value when it has the argument's type, else holds a
	// default value of that type.
	void Setup(oCGoDelegate& delegate, oCMetaArgument const& argument);

	oCGoDelegate* GetDelegate() const { return m_pDelegate; }
	oCMetaArgument const* GetArgument() const { return m_pArgument; }
	oCVariant const& GetValue() const { return m_oValue; }
	oCVariant& GrabValue() { return m_oValue; }

	// The version word (0), then the value. Delegate and description come
	// back with Setup.
	bool Serialize(oISerializer& s, char const* fieldName = nullptr);

private:
	oCGoDelegate* m_pDelegate = nullptr;         // not owned
	oCMetaArgument const* m_pArgument = nullptr; // not owned
	oCVariant m_oValue;
};

class oCGoDelegate : public oIGoPtrOwnerRelay
{
	oREFLECTED_CLASS(oCGoDelegate, oCNullClass, 8331)
public:
	static constexpr unsigned c_uVersion = 3;
	// Object files of this format minor and older store no version word.
	static constexpr unsigned c_uLastUnversionedFileMinor = 8;

	oCGoDelegate();
	oCGoDelegate(oCGoDelegate const&) = delete;
	oCGoDelegate& operator=(oCGoDelegate const&) = delete;
	~oCGoDelegate() override;

	// --- owner face: look-ups go to the delegate's owner --------------------------
	oIGoPtrOwner* GetActualOwner() const override { return m_pOwner; }
	void GoPtrResolved(oSGoPtrResolvingChangeReason::EType, oIGoPtr const&) override { _DropCache(); }
	void GoPtrUnresolving(oSGoPtrResolvingChangeReason::EType, oIGoPtr const&) override { _DropCache(); }

	// --- life -------------------------------------------------------------------------
	// Records the owner; the target becomes the delegate's, its name kept.
	void Initialize(oIGoPtrOwner& owner);
	// Releases the target (no owner, no class, no object, no name), forgets
	// the owner.
	void Terminate();
	// Binds the target when found; the object or null.
	oCGameObject* Resolve();
	void Unresolve();
	void SceneChanged();
	bool IsResolving() const { return m_bResolving; }

	// --- what it names ----------------------------------------------------------------
	unsigned GetMethodId() const { return m_uMethodId; }
	void SetMethodId(unsigned id);
	bool HasValidMethodId() const { return m_uMethodId != 0; }
	int GetSubObjectId() const { return m_iSubObjectId; }
	// -1 for none.
	void SetSubObjectId(int id);
	oCTGoPtr<oCGameObject>& GrabTarget() { return m_pTarget; }
	oCTGoPtr<oCGameObject> const& GetTarget() const { return m_pTarget; }
	oIGoPtrOwner* GetOwner() const { return m_pOwner; }

	// The method on the sub-object's class when a sub-object id is set (null
	// without a resolved target or such a sub-object), else on the target's
	// best known class.
	oIMetaMethod const* GetMethod() const;
	// The target is resolved and the method found.
	bool CanInvoke() const;
	// The same, and the arguments have the count and types the method takes.
	bool CanInvoke(oCTBuffer<oCVariant const> const& arguments) const;
	// Calls the method on the sub-object or the target; false, calling
	// nothing, when CanInvoke(arguments) is false.
	bool Invoke(oCTBuffer<oCVariant const> const& arguments, oCVariant* result) const;
	// Invoke; whether the method was called.
	bool TryInvoke(oCTBuffer<oCVariant const> const& arguments, oCVariant* result) const { return Invoke(arguments, result); }
	// The per-frame form for a method without arguments that answers a bool:
	// no variant is built. False, calling nothing, when the target is not
	// resolved, the method is not found or has another signature.
	bool InvokeBool(bool& answer) const;
	// The same for methods answering an int or a float.
	bool InvokeInt(int& answer) const;
	bool InvokeFloat(float& answer) const;

	// One argument record per argument of the method; none without a method.
	void SetupArguments();
	oCTVector<oCGoDelegateArgument> const& GetArguments() const { return m_aArguments; }
	oCTVector<oCGoDelegateArgument>& GrabArguments() { return m_aArguments; }

	// Registered methods only, inherited ones included: on the sub-object's
	// class when one is given, else on the target's best known class.
	static oIMetaMethod const* FindMethod(oCTGoPtr<oCGameObject> const& target, oISerializable* subObject, unsigned methodId);
	// The resolved target's sub-object of that id; null for an unknown id.
	static oISerializable* FindSubObject(oCTGoPtr<oCGameObject> const& target, int id);

	// "<not found>" when the target does not resolve, the object name (level
	// context) or the whole target name, ".<sub-object>" or ".Sub Object
	// (<id>)", then ".<method>" when found.
	void BuildLabel(oCTString<char>& text) const;
	// The pointer's own check, "{0} {1} target error", then, for a valid
	// pointer, "Sub Object Invalid", "method not found" or "method not set".
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* source, oCTStr<char> const& prefix) const;

	// Version (none in files of format minor 8 and older), method id,
	// sub-object id (version 3 on), target, a dropped bool (version 1 on).
	// A failed read restores nothing half: the delegate keeps what it had.
	bool Serialize(oISerializer& s, char const* fieldName = nullptr);

private:
	// The method for this call and the object to call it on.
	oIMetaMethod const* _FindCall(void*& object) const;
	template <class T>
	bool _InvokeScalar(bool (oIMetaMethod::*invoke)(void*, T&) const, T& answer) const;
	void _DropCache() const
	{
		m_pCachedClass = nullptr;
		m_pCachedMethod = nullptr;
	}

	unsigned m_uMethodId = 0;
	oCTGoPtr<oCGameObject> m_pTarget;
	oIGoPtrOwner* m_pOwner = nullptr; // not owned
	bool m_bResolving = false;
	int m_iSubObjectId = -1;
	oCTVector<oCGoDelegateArgument> m_aArguments;
	// The method last found and the class it was found on.
	mutable oIMetaClass const* m_pCachedClass = nullptr;
	mutable oIMetaMethod const* m_pCachedMethod = nullptr;
};
