#pragma once
// Access interfaces: what an editor, property panel or debug view may do with
// a reflected value. A type (or a single field) offers each as an adapter;
// a subject finds it with FindApi.
//
//     // Tell the object when its "Radius" is edited:
//     oCreateMemberNotificationAdapter(*meta.FindField(c_uRadiusId, false),
//         [](oCRecSubject const& owner, oCRecSubject const& changed, oSMemberNotificationCause::EType) {...});
//     ...
//     // An editor, after writing through a record subject:
//     oIMemberNotificationAccess::NotifyHierarchy(subject, cause);
//
// The change reaches, from the inside out, every field on the way to the
// root (its adapter) and every value that is itself a notification access.

#include "Reflection/oMetaAdapter.h"
#include "Reflection/oSubject.h"

class oCImRenderer;
class oCDebugDrawInfo;
class oIMetaField;

// The root of every access interface; concrete and empty.
class oIAccess
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oIAccess, 1856083)
public:
	virtual ~oIAccess() = default;
};

class oIPopupMenuAccess : public oIAccess
{
	oREFLECTED_VIRTUAL_CLASS(oIPopupMenuAccess, oIAccess, 23040494)
	oREFLECTED_ABSTRACT
public:
	virtual bool CanHandleMultiSelection(oCTBuffer<oCRecSubject> const&) const { return false; }
	virtual void _FillMenu(oCRecSubject const&, oCRecSubject const&, void*) const {}
};

// Causes are chosen by the tools that report changes; passed through as they are.
struct oSMemberNotificationCause
{
	enum EType : unsigned
	{
		Edit = 0,
		Paste = 1,
		Undo = 2
	};
};

class oIMemberNotificationAccess : public oIAccess
{
	oREFLECTED_VIRTUAL_CLASS(oIMemberNotificationAccess, oIAccess, 218289110)
public:
	virtual void FieldSet(oCRecSubject const& owner, oCRecSubject const& changed, oSMemberNotificationCause::EType cause) const = 0;

	// For changed and each ancestor up to the root: the level's field adapter,
	// then the level's value access.
	static void NotifyHierarchy(oCRecSubject const& changed, oSMemberNotificationCause::EType cause);
};

class oCFuncMemberNotificationAccess : public oIMemberNotificationAccess
{
public:
	typedef void (*oTFunction)(oCRecSubject const& owner, oCRecSubject const& changed, oSMemberNotificationCause::EType cause);
	explicit oCFuncMemberNotificationAccess(oTFunction function = nullptr) : m_pFunction(function) {}
	void FieldSet(oCRecSubject const& owner, oCRecSubject const& changed, oSMemberNotificationCause::EType cause) const override
	{
		if (m_pFunction)
			m_pFunction(owner, changed, cause);
	}

private:
	oTFunction m_pFunction;
};

// Adds a notification adapter holding function to field (default aspect).
void oCreateMemberNotificationAdapter(oIMetaField& field, oCFuncMemberNotificationAccess::oTFunction function);

// The values-user-interface handler is a type of the editor tools.
class oIValuesUiHandler;

class oIValuesUiAccess : public oIAccess
{
	oREFLECTED_VIRTUAL_CLASS(oIValuesUiAccess, oIAccess, 56092)
public:
	// The base has no handler to give: every concrete access supplies one.
	virtual oIValuesUiHandler* GetHandler(oCSubject const&) const = 0;
};

class oCFuncValuesUiAccess : public oIValuesUiAccess
{
	oREFLECTED_VIRTUAL_CLASS(oCFuncValuesUiAccess, oIValuesUiAccess, 56095)
public:
	typedef oIValuesUiHandler* (*oTFunction)(oCSubject const&);
	explicit oCFuncValuesUiAccess(oTFunction function = nullptr) : m_pFunction(function) {}
	// No function: no handler (rather than a call through null).
	oIValuesUiHandler* GetHandler(oCSubject const& subject) const override { return m_pFunction ? m_pFunction(subject) : nullptr; }

private:
	oTFunction m_pFunction;
};

class oISaveRestoreAccess : public oIAccess
{
	oREFLECTED_VIRTUAL_CLASS(oISaveRestoreAccess, oIAccess, 263940145)
	oREFLECTED_ABSTRACT
public:
	virtual bool Save(oCSubject const&) const = 0;
	virtual bool Restore(oCSubject const&) const = 0;
};

class oIConfirmDestroyAccess : public oIAccess
{
	oREFLECTED_VIRTUAL_CLASS(oIConfirmDestroyAccess, oIAccess, 57191)
	oREFLECTED_ABSTRACT
public:
	virtual bool NeedsConfirmation(oCSubject const&) const = 0;
	virtual void GetConfirmationText(oCSubject const&, oCTString<char>& out) const = 0;
};

// Selection access of the editors: may the selected subject be duplicated, deleted, drawn.
class oIDuplicateAccess : public oIAccess
{
	oREFLECTED_VIRTUAL_CLASS(oIDuplicateAccess, oIAccess, 3098804)
	oREFLECTED_ABSTRACT
public:
	virtual bool CanDuplicate(oCSubject const&) const { return true; }
	// A copy of the subject's value; empty when the access cannot make one.
	virtual oCSubject Duplicate(oCSubject const&) const { return oCSubject(); }
};

class oIDeleteAccess : public oIAccess
{
	oREFLECTED_VIRTUAL_CLASS(oIDeleteAccess, oIAccess, 3100591)
	oREFLECTED_ABSTRACT
public:
	virtual bool CanDelete(oCSubject const&) const { return true; }
	virtual void Delete(oCSubject const&) const {}
};

class oIDraw3dAccess : public oIAccess
{
	oREFLECTED_VIRTUAL_CLASS(oIDraw3dAccess, oIAccess, 2118893)
public:
	virtual void Draw(oCSubject const&, oCImRenderer const&, oCDebugDrawInfo const&) const = 0;
};

class oCFuncDraw3dAccess : public oIDraw3dAccess
{
	oREFLECTED_VIRTUAL_CLASS(oCFuncDraw3dAccess, oIDraw3dAccess, 2118894)
public:
	typedef void (*oTFunction)(oCSubject const&, oCImRenderer const&, oCDebugDrawInfo const&);
	explicit oCFuncDraw3dAccess(oTFunction function = nullptr) : m_pFunction(function) {}
	void Draw(oCSubject const& subject, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override
	{
		if (m_pFunction)
			m_pFunction(subject, renderer, info);
	}

private:
	oTFunction m_pFunction;
};

// Every object may be duplicated and deleted; the adapters live as long as
// the metaclass holding them.
class oIDuplicateAdapterImpl : public oITMetaAdapterImpl<oIDuplicateAccess>
{
public:
	bool CanDuplicate(oCSubject const&) const override { return true; }
};

class oIDeleteAdapterImpl : public oITMetaAdapterImpl<oIDeleteAccess>
{
public:
	bool CanDelete(oCSubject const&) const override { return true; }
};
