#pragma once
// oCUiEditorControl: the bridge through which game and engine code talk to an
// attached level editor (refresh panels, select objects, show menus, store
// preferences). An editor attaches its oIEditorControlBehaviour and every
// request is forwarded to it; without one (the shipped game) every request
// does nothing and answers neutrally (false, or true for the Validate
// questions, so nothing is ever refused).
//
// One global instance exists before main; the singleton slot points at the
// most recently constructed instance.

#include "Kernel/Runtime/oCall.h"
#include "Kernel/Runtime/oSingleton.h"
#include "Kernel/Strings/oStr.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"

class oCColor;
class oCGameObject;
class oCSubject;
class oCUIMenu;
class oCValuesWindow;
class oIMetaClass;
class oISerializable;

typedef oCTCall1<oIMetaClass const*> oCEditorClassChosenCall;
typedef oCTCall1<oCTStr<char> const&> oCEditorResourceChosenCall;
typedef oCTCall0<> oCEditorSubjectsChangedCall;

class oIEditorControlBehaviour
{
public:
	oIEditorControlBehaviour() = default;
	oIEditorControlBehaviour(oIEditorControlBehaviour const&) = delete;
	oIEditorControlBehaviour& operator=(oIEditorControlBehaviour const&) = delete;
	virtual ~oIEditorControlBehaviour() = default;

	virtual void SetSubjectDirty(oCSubject const& subject) = 0;
	virtual void PopupMenu(oCUIMenu& menu) = 0;
	virtual void PopupSubClassMenu(oIMetaClass const& metaClass, oCEditorClassChosenCall const& call) = 0;
	virtual void RefreshPropGrid(bool relatives) = 0;
	virtual void RefreshSceneTreeView() = 0;
	virtual void UpdateSceneTreeViewAllVisibilityIcons() = 0;
	virtual void RefreshManipulator() = 0;
	virtual void SetCustomDirty(oCTStr<char> const& name, bool dirty) = 0;
	virtual void PopupResourceSelector(oIMetaClass const* metaClass, oCEditorResourceChosenCall const& call) = 0;
	virtual void SelectObject(oISerializable& object) = 0;
	virtual void SelectObjects(oCTVector<oISerializable*> const& objects) = 0;
	virtual bool IsObjectSelected(oISerializable const& object) = 0;
	virtual bool IsObjectValidAndSelectable(oISerializable const* object) = 0;
	virtual void CenterOnObjects(bool animate, oCTVector<oCSubject> const& subjects) = 0;
	virtual void SetPrefValue(oCTStr<char> const& name, oCTStr<char> const& value) = 0;
	virtual bool GetPrefValue(oCTStr<char> const& name, oCTString<char>& value) = 0;
	virtual void ResetObjectToInitPos() = 0;
	virtual void SetExternalEditableSubjects(oCTVector<oCSubject> const& subjects, oCEditorSubjectsChangedCall const& call) = 0;
	virtual void ClearExternalEditableSubjects() = 0;
	virtual void ClearSelection() = 0;
	virtual void Focus3dWindow() = 0;
	virtual void SetPickSelectionActive(bool active) = 0;
	virtual bool ValidateRenameGo(oCGameObject& object, oCTStr<char> const& name) = 0;
	virtual bool ValidateDeleteGo(oCGameObject& object) = 0;
	virtual void PausePlayTestInEditor() = 0;
	virtual void SetEntitySubjectListDirty() = 0;

	oCTVector<oCGameObject*> m_apCopiedGos;
	bool m_bRefreshInProgress = false;
};

class oCUiEditorControl : public oCTSingleton<oCUiEditorControl, 0u>
{
public:
	oCUiEditorControl() = default;
	oCUiEditorControl(oCUiEditorControl const&) = delete;
	oCUiEditorControl& operator=(oCUiEditorControl const&) = delete;
	~oCUiEditorControl() = default;

	// The global instance (null once it is gone at exit).
	static oCUiEditorControl* Get() { return GetSingleton(); }

	// The behaviour is not owned; null detaches the editor.
	void SetBehaviour(oIEditorControlBehaviour* behaviour) { m_pBehaviour = behaviour; }
	oIEditorControlBehaviour* GetBehaviour() const { return m_pBehaviour; }
	bool HasBehaviour() const { return m_pBehaviour != nullptr; }

	// The editor's value panels (not owned).
	oCTVector<oCValuesWindow*>& GetValuesWindows() { return m_apValuesWindows; }

	void PopupMenu(oCUIMenu& menu);
	void PopupSubClassMenu(oIMetaClass const& metaClass, oCEditorClassChosenCall const& call);
	void PopupResourceSelector(oIMetaClass const* metaClass, oCEditorResourceChosenCall const& call);
	void RefreshPropGrid(bool relatives);
	void RefreshPropGridRelatives();
	void RefreshSceneTreeView();
	void _RefreshPropGridDone();
	bool _RefreshPropGridInProgress() const;
	void UpdateSceneTreeViewAllVisibilityIcons();
	void RefreshManipulator();
	void SetCustomDirty(oCTStr<char> const& name, bool dirty);
	void SetEntitySubjectListDirty();
	void SetSubjectDirty(oCSubject const& subject);
	// Forwarded only when the editor accepts the object (every object).
	void SelectObject(oISerializable& object);
	void SelectObjects(oCTVector<oISerializable*> const& objects);
	bool IsObjectSelected(oISerializable const& object) const;
	bool IsObjectValidAndSelectable(oISerializable const* object) const;
	void CenterOnObjects(bool animate, oCTVector<oCSubject> const& subjects);
	void ResetObjectToInitPos();
	void SetExternalEditableSubjects(oCTVector<oCSubject> const& subjects, oCEditorSubjectsChangedCall const& call);
	void ClearExternalEditableSubjects();
	void ClearSelection();
	void Focus3dWindow();
	void SetPickSelectionActive(bool active);
	void PausePlayTestInEditor();
	bool ValidateRenameGo(oCGameObject& object, oCTStr<char> const& name);
	bool ValidateDeleteGo(oCGameObject& object);
	// Without an editor: one shared empty vector.
	oCTVector<oCGameObject*> const& GetCopiedGos() const;

	void SetPrefValue(oCTStr<char> const& name, oCTStr<char> const& value);
	// Text form: false without an editor or when the editor has no value.
	bool GetPrefValue(oCTStr<char> const& name, oCTString<char>& value) const;
	// Typed forms, read from the text form. A bool is true for "true" and for
	// any other text whose integer value is not 0. A colour reads
	// "[r|g|b|a]", "r g b a" or "r g b" (alpha 1) and is left unchanged when
	// none matches.
	bool GetPrefValue(oCTStr<char> const& name, bool& value) const;
	bool GetPrefValue(oCTStr<char> const& name, int& value) const;
	bool GetPrefValue(oCTStr<char> const& name, unsigned& value) const;
	bool GetPrefValue(oCTStr<char> const& name, float& value) const;
	bool GetPrefValue(oCTStr<char> const& name, oCColor& value) const;

private:
	oCTVector<oCValuesWindow*> m_apValuesWindows;
	oIEditorControlBehaviour* m_pBehaviour = nullptr;
};
