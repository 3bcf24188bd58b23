/*
 * Turns a stored method id, an optional sub-object id and a target pointer into a checked call on
 * a live object. Initialize must come first, since the target finds its owner through the
 * delegate; Resolve then binds the target and Unresolve lets it go. The invoking methods all pass
 * through _FindCall, which picks the object, looks the method up on its class and remembers the
 * result until an id, the class or the target changes. SetupArguments, BuildLabel and GameCheck
 * work on the same ids without calling the method.
 */
#include "Engine/Pointers/oGoDelegate.h"

#include "Basis/oGameReport.h"
#include "Engine/Objects/oGameObject.h"
#include "Kernel/Strings/oFormat.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaMember.h"
#include "Reflection/oMetaTypes.h"
#include "Serialization/oReflectionSerialization.h"
#include "Serialization/oSerializer.h"

// --- oCGoDelegateArgument ---------------------------------------------------------------

void oCGoDelegateArgument::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCGoDelegateArgument)

oCGoDelegateArgument& oCGoDelegateArgument::operator=(oCGoDelegateArgument const& other)
{
	// Only the value travels; this record keeps its own delegate and description, which Setup
	// fills.
	m_oValue = other.m_oValue;
	return *this;
}

namespace
{
	// The value type an argument takes: the referred type of a reference.
	oIMetaType const* _ValueTypeOf(oCMetaArgument const& argument)
	{
		oIMetaType const* type = argument.GetType();
		if (type && type->GetItemType() == oSMetaItemType::ReferenceType)
			return &static_cast<oCReferenceMetaType const*>(type)->GetTarget();
		return type;
	}
} // namespace

void oCGoDelegateArgument::Setup(oCGoDelegate& delegate, oCMetaArgument const& argument)
{
	if (m_pArgument == &argument)
		return;
	m_pDelegate = &delegate;
	m_pArgument = &argument;
	oIMetaType const* type = _ValueTypeOf(argument);
	// A value loaded before the first Setup survives when its type fits. For a reference argument
	// the referred type is compared, so a reference to a float matches a stored float.
	if (m_oValue.GetType() == type && !m_oValue.IsEmpty())
		return;
	m_oValue.Destruct();
	if (type)
		m_oValue.ConstructDefault(*type);
}

bool oCGoDelegateArgument::Serialize(oISerializer& s, char const*)
{
	unsigned version = 0;
	return s.Serialize(version, nullptr) && oSTSerialize<oCVariant>::Serialize(s, m_oValue, nullptr);
}

// --- oCGoDelegate -----------------------------------------------------------------------

void oCGoDelegate::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Method");
	meta.SetIcon(oIcons::Text);
}
oREGISTER_CLASS(oCGoDelegate)

oCGoDelegate::oCGoDelegate()
	: m_pTarget(*this, static_cast<oCGameObject*>(nullptr), oSGoPtrContext::Default)
{
}

oCGoDelegate::~oCGoDelegate()
{
	// The pointer's last notice must not reach a half-destroyed owner.
	m_pTarget._Terminate();
}

void oCGoDelegate::Initialize(oIGoPtrOwner& owner)
{
	m_pOwner = &owner;
	m_pTarget._Rebuild(this, *oCTRegisterClass<oCGameObject>::MetaClass());
	_DropCache();
}

void oCGoDelegate::Terminate()
{
	// The owner is cleared only afterwards, because look-ups the target makes meanwhile go through
	// GetActualOwner, which returns m_pOwner.
	m_pTarget._Terminate();
	m_pOwner = nullptr;
	m_bResolving = false;
	_DropCache();
}

oCGameObject* oCGoDelegate::Resolve()
{
	_DropCache();
	// Stays true even when the target is not found; only Unresolve and Terminate clear it.
	m_bResolving = true;
	return m_pTarget._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCGoDelegate::Unresolve()
{
	m_pTarget.Unresolve();
	m_bResolving = false;
	_DropCache();
}

void oCGoDelegate::SceneChanged()
{
	_DropCache();
	m_pTarget.SceneChanged();
}

void oCGoDelegate::SetMethodId(unsigned id)
{
	m_uMethodId = id;
	_DropCache();
}

void oCGoDelegate::SetSubObjectId(int id)
{
	m_iSubObjectId = id;
	_DropCache();
}

oIMetaMethod const* oCGoDelegate::FindMethod(oCTGoPtr<oCGameObject> const& target, oISerializable* subObject, unsigned methodId)
{
	if (methodId == 0)
		return nullptr;
	oIMetaClass const* meta = subObject ? subObject->GetMetaClass() : target.GetTargetBestMetaClass();
	return meta ? meta->FindMethod(methodId, true) : nullptr;
}

oISerializable* oCGoDelegate::FindSubObject(oCTGoPtr<oCGameObject> const& target, int id)
{
	oCGameObject* object = target.Get();
	return object && id != -1 ? object->GetSubOjectFromId(id) : nullptr;
}

oIMetaMethod const* oCGoDelegate::GetMethod() const
{
	void* object = nullptr;
	// An unresolved target without a sub-object id can still name its method through its best
	// known class. A sub-object's class is known only from the live object, so that case needs
	// _FindCall.
	if (m_iSubObjectId != -1 || m_pTarget.IsResolved())
		return _FindCall(object);
	return FindMethod(m_pTarget, nullptr, m_uMethodId);
}

// A returned method does not mean there is an object: with no target it may come from the best
// known class while object stays null. The reverse also occurs, as object is set before the
// look-up. Callers that go on to call the method make sure first that the target is resolved.
oIMetaMethod const* oCGoDelegate::_FindCall(void*& object) const
{
	object = nullptr;
	if (m_uMethodId == 0)
		return nullptr;
	oIMetaClass const* meta = nullptr;
	if (m_iSubObjectId != -1)
	{
		oISerializable* sub = FindSubObject(m_pTarget, m_iSubObjectId);
		if (!sub)
			return nullptr;
		// Reflected classes derive from their root first: the object's
		// address is the one the method was registered for.
		object = sub;
		meta = sub->GetMetaClass();
	}
	else
	{
		oCGameObject* target = m_pTarget.Get();
		if (!target)
			return FindMethod(m_pTarget, nullptr, m_uMethodId);
		object = target;
		meta = target->GetMetaClass();
	}
	// The class is compared on each call, so a sub-object replaced by one of another class gets a
	// fresh look-up. The method id is not compared, hence SetMethodId must drop the cache. A
	// failed look-up is not remembered and runs again next time.
	if (meta != m_pCachedClass || !m_pCachedMethod)
	{
		m_pCachedClass = meta;
		m_pCachedMethod = meta ? meta->FindMethod(m_uMethodId, true) : nullptr;
	}
	return m_pCachedMethod;
}

bool oCGoDelegate::CanInvoke() const
{
	void* object = nullptr;
	return m_pTarget.IsResolved() && _FindCall(object) && object;
}

bool oCGoDelegate::CanInvoke(oCTBuffer<oCVariant const> const& arguments) const
{
	if (!m_pTarget.IsResolved())
		return false;
	void* object = nullptr;
	oIMetaMethod const* method = _FindCall(object);
	return method && method->CheckArguments(object, arguments);
}

bool oCGoDelegate::Invoke(oCTBuffer<oCVariant const> const& arguments, oCVariant* result) const
{
	if (!m_pTarget.IsResolved())
		return false;
	void* object = nullptr;
	oIMetaMethod const* method = _FindCall(object);
	// Invoke refuses a wrong count or type itself, calling nothing.
	return method && method->Invoke(object, arguments, result);
}

template <class T>
bool oCGoDelegate::_InvokeScalar(bool (oIMetaMethod::*invoke)(void*, T&) const, T& answer) const
{
	// answer stays as it was when no target or method is found; T follows from the member passed,
	// bool for InvokeBool.
	if (!m_pTarget.IsResolved())
		return false;
	void* object = nullptr;
	oIMetaMethod const* method = _FindCall(object);
	return method && (method->*invoke)(object, answer);
}

bool oCGoDelegate::InvokeBool(bool& answer) const
{
	return _InvokeScalar(&oIMetaMethod::InvokeBool, answer);
}

bool oCGoDelegate::InvokeInt(int& answer) const
{
	return _InvokeScalar(&oIMetaMethod::InvokeInt, answer);
}

bool oCGoDelegate::InvokeFloat(float& answer) const
{
	return _InvokeScalar(&oIMetaMethod::InvokeFloat, answer);
}

void oCGoDelegate::SetupArguments()
{
	oIMetaMethod const* method = GetMethod();
	if (!method)
	{
		m_aArguments.Clear();
		return;
	}
	oCTVector<oCMetaArgument> const& descriptions = method->GetArguments();
	// Records are matched to arguments by position. Going from a method taking (int, float) to one
	// taking (int, bool) keeps the first value and resets the second to a default.
	m_aArguments.SetLength(descriptions.GetLength());
	for (unsigned i = 0; i < descriptions.GetLength(); ++i)
		m_aArguments[i].Setup(*this, descriptions[i]);
}

void oCGoDelegate::BuildLabel(oCTString<char>& text) const
{
	oCGameObject* resolved = m_pTarget.IsResolved() ? m_pTarget.Get() : m_pTarget.TestResolve();
	if (!resolved)
		text += "<not found>";
	if (m_pTarget.IsContextLevel())
		text += m_pTarget.GetGoNameOnly();
	else
		text += m_pTarget.GetTargetName();
	if (m_iSubObjectId != -1)
	{
		text += ".";
		if (m_pTarget.IsResolved())
		{
			oCTStr<char> name;
			m_pTarget.Get()->GetSubObjectName(m_iSubObjectId, name);
			text += name;
		}
		else
			text += oCTFormat<char>(oCTStrLiteral<char>("Sub Object ({0})"), m_iSubObjectId);
	}
	// With a sub-object id and an unresolved target GetMethod gives null, so a target Door with id
	// 4 reads "Door.Sub Object (4)" and ends there.
	if (oIMetaMethod const* method = GetMethod())
	{
		text += ".";
		text += method->GetCleanName();
	}
}

void oCGoDelegate::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* source, oCTStr<char> const& prefix) const
{
	m_pTarget.GameCheck(type, report, source, 0);
	oCTString<char> label;
	BuildLabel(label);
	oWarnIfGoPtrEmptyOrNotFound(report, m_pTarget, oCTFormat<char>(oCTStrLiteral<char>("{0} {1} target error"), prefix, label), 0, source);
	if (!oGoPtrIsValid(m_pTarget))
		return;
	oCGameObject* resolved = m_pTarget.IsResolved() ? m_pTarget.Get() : m_pTarget.TestResolve();
	// A method of a sub-object is looked for on the sub-object's class; an
	// invalid sub-object is reported once, not as a missing method too.
	oIMetaClass const* owner = resolved ? resolved->GetMetaClass() : nullptr;
	if (m_iSubObjectId != -1)
	{
		oISerializable* sub = resolved ? resolved->GetSubOjectFromId(m_iSubObjectId) : nullptr;
		if (!sub)
		{
			report.AddEntry(oSGameReportLevel::Error, oCTFormat<char>(oCTStrLiteral<char>("{0} {1} Sub Object Invalid"), prefix, label), 0, source);
			return;
		}
		owner = sub->GetMetaClass();
	}
	// With no object to ask, owner is null and only an unset id is reported, since a missing
	// method cannot be told.
	if (m_uMethodId == 0)
		report.AddEntry(oSGameReportLevel::Error, oCTFormat<char>(oCTStrLiteral<char>("{0} {1} method not set"), prefix, label), 0, source);
	else if (owner && !owner->FindMethod(m_uMethodId, true))
		report.AddEntry(oSGameReportLevel::Error, oCTFormat<char>(oCTStrLiteral<char>("{0} {1} method not found"), prefix, label), 0, source);
}

bool oCGoDelegate::Serialize(oISerializer& s, char const*)
{
	if (s.IsSaving())
	{
		unsigned version = c_uVersion;
		bool dropped = false;
		return s.Serialize(version, nullptr) && s.Serialize(m_uMethodId, nullptr) && s.Serialize(m_iSubObjectId, nullptr) &&
			   m_pTarget.Serialize(s) && s.Serialize(dropped, nullptr);
	}
	// The version stays 0 for files of minor 8 and older, so they read as method id and target.
	// Versions 1 and 2 add the bool, version 3 the sub-object id before the target.
	unsigned version = 0;
	if (s.GetFileVersion().m_u16Minor > c_uLastUnversionedFileMinor && !s.Serialize(version, nullptr))
		return false;
	if (version > c_uVersion)
		return false;
	unsigned methodId = 0;
	int subObjectId = -1;
	if (!s.Serialize(methodId, nullptr) || (version >= 3 && !s.Serialize(subObjectId, nullptr)))
		return false;
	// The target is read in place, so its name is saved to be put back on failure; both ids wait
	// in locals until every read has succeeded.
	oCTString<char> const previous(m_pTarget.GetTargetName());
	if (!m_pTarget.Serialize(s))
	{
		m_pTarget.SetTargetName(previous);
		return false;
	}
	bool dropped = false;
	if (version >= 1 && !s.Serialize(dropped, nullptr))
	{
		m_pTarget.SetTargetName(previous);
		return false;
	}
	SetMethodId(methodId);
	SetSubObjectId(subObjectId);
	return true;
}
