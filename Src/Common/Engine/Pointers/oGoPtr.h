#pragma once
// Game-object pointers: a reference to a level object by name, resolved at
// run time. Level data never stores addresses; a pointer stores a target name
// "[context:]object" and its owner (the object holding it) looks the name up.
//
// Target-name grammar (byte-wise, case-sensitive):
//     "level:Door"     the owner's own level
//     "scene:Door"     the first "Door" of the whole scene, in order of addition
//     "sib:Door"       a sibling level of the owner's streamed level
//     "Town:Door"      the streamed level whose short name is "Town"
//     "Door"           no context: resolved in the scene, reported as "level"
//     "level:", ""     empty: names nothing
// The context ends at the FIRST colon; the object name may hold more colons.
//
// Life of a member pointer of a game object:
//
//     oCTGoPtr<oCDoor> m_pDoor{*this, (oCDoor*)nullptr, oSGoPtrContext::Level};
//     // Serialize reads "level:Door"
//     m_pDoor._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
//     m_pDoor.SceneChanged();     // post-registration: other levels are in now
//     if (oCDoor* door = m_pDoor.Get()) door->Open();
//     m_pDoor.Unresolve();        // unregistration
//
// The owner hears GoPtrResolved after an object is stored and GoPtrUnresolving
// before it is forgotten, with the reason of the change. A pointer without an
// owner resolves nothing and tells nobody. A found object of another class than
// the target type is not found. Main thread only.

#include "Kernel/Runtime/oAssert.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"
#include "Reflection/oRegisterClass.h"

class oCGameObject;
class oIGoPtr;
class oIMetaType;
class oIMetaClass;
class oISerializer;
class oCGameReport;
class oIGameAtom;

// Where a name built from an object lives.
struct oSGoPtrContext
{
	enum EType
	{
		Scene = 0,
		Level = 1,
		Sibling = 2,
		Default = 3,
		// The streamed level of the target object (SetTargetName only).
		TargetLevel = 4,
	};
};

// Why a pointer resolves or unresolves, passed to its owner.
struct oSGoPtrResolvingChangeReason
{
	enum EType
	{
		NewTargetName = 0,
		SceneLevelsChanged = 1,
		OwnerRegistration = 2,
	};
};

typedef oCTVector<oCGameObject*> oCGameObjectBuffer;

class oIGoPtrOwnerContextLister
{
public:
	virtual ~oIGoPtrOwnerContextLister() = default;
	virtual void AddContext(oCTStr<char> const& context) = 0;
};

class oIGoPtrOwner
{
public:
	static oCTStr<char> const ContextScene;        // "scene"
	static oCTStr<char> const ContextLevel;        // "level"
	static oCTStr<char> const ContextSibling;      // "sib"
	static oCTStr<char> const ContextSceneColon;   // "scene:"
	static oCTStr<char> const ContextLevelColon;   // "level:"
	static oCTStr<char> const ContextSiblingColon; // "sib:"

	virtual ~oIGoPtrOwner() = default;
	// The objects an editor may offer for a context.
	virtual oCGameObjectBuffer const& GetSelectableGoList(oCTStr<char> const& context) const = 0;
	// The object of that name in that context, or null.
	virtual oCGameObject* ResolveGo(oCTStr<char> const& name, oCTStr<char> const& context) const = 0;
	// Offers every other currently loaded context.
	virtual void GetAvaliableContexts(oIGoPtrOwnerContextLister& lister) const = 0;
	virtual void GoPtrResolved(oSGoPtrResolvingChangeReason::EType reason, oIGoPtr const& ptr) {}
	virtual void GoPtrUnresolving(oSGoPtrResolvingChangeReason::EType reason, oIGoPtr const& ptr) {}
};

// An owner that forwards look-ups to another (a value inside an object holds
// pointers that resolve as if the object held them). Notifications are not
// forwarded.
class oIGoPtrOwnerRelay : public oIGoPtrOwner
{
public:
	oCGameObjectBuffer const& GetSelectableGoList(oCTStr<char> const& context) const override;
	oCGameObject* ResolveGo(oCTStr<char> const& name, oCTStr<char> const& context) const override;
	void GetAvaliableContexts(oIGoPtrOwnerContextLister& lister) const override;
	virtual oIGoPtrOwner* GetActualOwner() const = 0;
};

class oCGoPtrOwnerRelay : public oIGoPtrOwnerRelay
{
public:
	oIGoPtrOwner* GetActualOwner() const override { return m_pActualOwner; }
	void SetActualOwner(oIGoPtrOwner* owner) { m_pActualOwner = owner; }

private:
	oIGoPtrOwner* m_pActualOwner = nullptr;
};

// An object that lives outside every level under a name a pointer may use.
struct oSGoPtrGlobalGo
{
	oCTString<char> m_sName;
	oIMetaClass const* m_pClass = nullptr;
};

// Editor extenders that know objects outside any level: each lists, for a
// pointer context name, the names (with classes) it provides. An extender
// is on the global list from construction to destruction; a pointer naming
// a listed object is global and counts as valid. Main thread only.
class oIGoPtrUiExtender
{
public:
	oIGoPtrUiExtender();
	oIGoPtrUiExtender(oIGoPtrUiExtender const&) = delete;
	oIGoPtrUiExtender& operator=(oIGoPtrUiExtender const&) = delete;
	virtual ~oIGoPtrUiExtender();
	// Appends the objects of that context.
	virtual void GetGlobalGoList(oCTStr<char> const& context, oCTVector<oSGoPtrGlobalGo>& out) const = 0;

	// In order of construction.
	static oCTVector<oIGoPtrUiExtender*> const& GetExtenders();
};

// The empty list answered by look-ups that find no level or context.
extern oCGameObjectBuffer const c_vpEmptyGameObjectBuffer;

// The default context: "level", "level:" and an empty default target name.
extern oCTString<char> g_sGoPtrDefaultContext;
extern oCTString<char> g_sGoPtrDefaultContextColon;
extern oCTString<char> g_sGoPtrDefaultTargetName;
// What pointers of version 1 stored for "no target".
extern char const* const c_soIGoPtrPtrEntryBugFixNone;

class oIGoPtr
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oIGoPtr, 36607958)
	oREFLECTED_ABSTRACT
public:
	typedef void (*CopyConstructFunc)(void* destination, void const* source);

	oIGoPtr();
	explicit oIGoPtr(oIMetaType const& type);
	// Type and the other's owner and name; unresolved.
	oIGoPtr(oIMetaType const& type, oIGoPtr const& other);
	oIGoPtr(oIMetaType const& type, oIGoPtrOwner& owner, oSGoPtrContext::EType context);
	oIGoPtr(oIGoPtr const&) = delete;
	// Tells the owner it unresolves (reason 2) when resolved.
	virtual ~oIGoPtr();
	// Null: a plain pointer cannot be copied through its metaclass.
	virtual CopyConstructFunc GetCopyConstruct() const { return nullptr; }

	// Copies only the target name; re-resolves at once (reason 0) when
	// resolution is wanted and the name changed.
	oIGoPtr& operator=(oIGoPtr const& other);
	bool operator==(oIGoPtr const& o) const { return m_sTargetName == o.m_sTargetName; }
	bool operator!=(oIGoPtr const& o) const { return !(*this == o); }

	static oCTStr<char> GetDefaultTargetName(oSGoPtrContext::EType context);
	// Empty, "level", "sib" or "scene"; nothing in the engine calls it.
	static void SetDefaultContext(oCTStr<char> const& context);

	// --- target name ------------------------------------------------------------
	oCTString<char> const& GetTargetName() const { return m_sTargetName; }
	// Clears, then stores; never resolves.
	void SetTargetName(oCTStr<char> const& name);
	void SetTargetName(oCGameObject const& object, oSGoPtrContext::EType context);
	// Unresolves (reason 2) and sets the default target name; the wanted flag
	// is kept.
	void ClearTargetName();
	bool IsEmpty() const;
	bool IsNotEmpty() const { return !IsEmpty(); }
	bool IsContextScene() const;
	bool IsContextLevel() const;
	bool IsContextSibling() const;
	bool IsContextEqualTo(oCTStr<char> const& context) const;
	// "scene", "level", "sib", the text before a colon that is not first, or
	// the default context (so a bare name reports "level").
	void GetContextName(oCTString<char>& out) const;
	oCTStr<char> GetGoNameOnly() const;
	// The owner offers the name's context among its available ones.
	bool IsContextLoaded() const;
	void ComputeDebugName(oCTString<char>& out) const { out += "GO Pointer"; }

	oIMetaType const* GetTargetType() const { return m_pTargetType; }
	// Narrows to the current type or a derived one, then clears the name.
	void SpecializeTargetType(oIMetaType const& type);
	oIGoPtrOwner* GetOwner() const { return m_pOwner; }

	// --- resolution -------------------------------------------------------------
	oCGameObject* GetResolved() const { return m_pResolved; }
	bool IsResolved() const { return m_pResolved != nullptr; }
	bool IsResolutionWanted() const { return m_bResolutionWanted; }
	// What _TryToResolve (true) and Unresolve (false) do to a pointer that
	// names and holds nothing: the wanted flag alone changes, and nothing
	// else of the pointer is read (a plain object's sync-parent pointer).
	void _SetResolutionWantedBare(bool wanted)
	{
		oASSERT(!m_pResolved && m_sTargetName.IsEmpty());
		m_bResolutionWanted = wanted;
	}
	// Where the wanted flag lies (the scene asks for its line ahead).
	void const* _GetResolutionWantedFlag() const { return &m_bResolutionWanted; }
	oCGameObject* _TryToResolve(oSGoPtrResolvingChangeReason::EType reason);
	void _SetResolved(oSGoPtrResolvingChangeReason::EType reason, oCGameObject& object);
	void _SetUnresolved(oSGoPtrResolvingChangeReason::EType reason);
	void Unresolve();
	// Looks again after levels came or went; true when the resolution changed.
	// A "level:" pointer never changes. An unresolved pointer without a name
	// (the most common one) finds nothing again, and answers here without a
	// call: the post-registration of a scene visits every object's pointers.
	bool SceneChanged()
	{
		if (!m_bResolutionWanted || (!m_pResolved && m_sTargetName.IsEmpty()))
			return false;
		return _SceneChanged();
	}
	oCGameObject* TestResolve() const;
	oCGameObject* TestResolve(oCTStr<char> const& name) const;
	bool _FillResolvedPtr(oCGameObject*& out) const { return _FillResolvedPtr(out, m_sTargetName); }
	bool _FillResolvedPtr(oCGameObject*& out, oCTStr<char> const& name) const;
	oIMetaClass const* GetTargetBestMetaClass() const;
	// Forgets everything without telling anyone; before a rebuild in place.
	void _Terminate();
	// Owner and type, keeping the name (lists rebuild their pointers so).
	void _Rebuild(oIGoPtrOwner* owner, oIMetaType const& type);

	// Pointer version (2), then the target name, both without field names.
	bool Serialize(oISerializer& s, char const* fieldName = nullptr);
	// Pre-start: warns about a name in the scene context.
	void GameCheck(int type, oCGameReport& report, oIGameAtom const* atom, unsigned long data) const;

	static void _CopyConstruct(void* destination, void const* source);

protected:
	// The look-up of SceneChanged for a pointer that may find something.
	bool _SceneChanged();

	// First, right after the table pointer: a plain object's registration
	// and unregistration write it and read nothing else of the pointer.
	bool m_bResolutionWanted = false;
	oIMetaType const* m_pTargetType = nullptr;
	oCGameObject* m_pResolved = nullptr;
	oIGoPtrOwner* m_pOwner = nullptr;
	oCTString<char> m_sTargetName;
};

// --- checks of pointers (messages name the label, the target type's label and
// the target name) -------------------------------------------------------------
// Empty; or in the scene context or a context not loaded now (never "level");
// or it resolves now; or a global name.
bool oGoPtrIsValid(oIGoPtr const& ptr);
// A scene-context name that the owner's level also holds.
bool oGoPtrUsingSceneInsteadOfLevel(oIGoPtr const& ptr);
// Whether an extender knows the name as a global object; its class in cls.
bool oGoPtrIsGlobal(oIGoPtr const& ptr, oIMetaClass const** cls);
// Info "... is using scene instead of level" for a valid one, Warn "... not
// found" for an invalid one.
void oWarnIfGoPtrNotFound(oCGameReport& report, oIGoPtr const& ptr, oCTStr<char> const& label, unsigned long data, oIGameAtom const* atom);
// Warn "... is empty" for an empty one, else oWarnIfGoPtrNotFound.
void oWarnIfGoPtrEmptyOrNotFound(
	oCGameReport& report, oIGoPtr const& ptr, oCTStr<char> const& label, unsigned long data, oIGameAtom const* atom);

// A member pointer of target type T.
template <class T>
class oCTGoPtr : public oIGoPtr
{
public:
	oCTGoPtr() : oIGoPtr(*oCTRegisterClass<T>::MetaClass()) {}
	// The T* only selects T.
	oCTGoPtr(oIGoPtrOwner& owner, T* /*type*/, oSGoPtrContext::EType context) : oIGoPtr(*oCTRegisterClass<T>::MetaClass(), owner, context) {}
	oCTGoPtr(oIGoPtrOwner& owner, oSGoPtrContext::EType context) : oIGoPtr(*oCTRegisterClass<T>::MetaClass(), owner, context) {}
	oCTGoPtr(oCTGoPtr const& other) : oIGoPtr(*other.GetTargetType(), other) {}
	oCTGoPtr& operator=(oCTGoPtr const& other)
	{
		oIGoPtr::operator=(other);
		return *this;
	}
	using oIGoPtr::operator=;

	// The look-up never keeps an object of another class.
	T* Get() const { return static_cast<T*>(this->m_pResolved); }
	T* operator->() const { return Get(); }
	explicit operator bool() const { return m_pResolved != nullptr; }
};

// The reflected value form (lists, metaclass-built pointers): copies through
// its metaclass keep type, owner and name, unresolved.
template <class T>
class oCTGoPtrImpl : public oCTGoPtr<T>
{
public:
	using oCTGoPtr<T>::oCTGoPtr;
	oCTGoPtrImpl() = default;
	oCTGoPtrImpl(oCTGoPtrImpl const& other) : oCTGoPtr<T>(other) {}
	oCTGoPtrImpl& operator=(oCTGoPtrImpl const& other)
	{
		oIGoPtr::operator=(other);
		return *this;
	}
	oIGoPtr::CopyConstructFunc GetCopyConstruct() const override { return &_CopyImpl; }

private:
	static void _CopyImpl(void* destination, void const* source) { new (destination) oCTGoPtrImpl(*static_cast<oCTGoPtrImpl const*>(source)); }
};
