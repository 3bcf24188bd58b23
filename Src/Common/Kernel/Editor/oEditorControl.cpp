/*
 * Passes requests from game and engine code to the attached behaviour, and tests the pointer on
 * each path so that callers need no check of their own. Some calls add logic before forwarding:
 * selections are first checked with the editor, and refreshes raise a flag kept in the behaviour
 * until _RefreshPropGridDone lowers it. Typed preferences are all parsed here from the single text
 * form that a behaviour supplies.
 */
#include "Kernel/Editor/oEditorControl.h"

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Strings/oFormat.h"

// The global instance, made during static initialisation.
static oCUiEditorControl g_oUiEditorControl;

void oCUiEditorControl::PopupMenu(oCUIMenu& menu)
{
	if (m_pBehaviour)
		m_pBehaviour->PopupMenu(menu);
}

void oCUiEditorControl::PopupSubClassMenu(oIMetaClass const& metaClass, oCEditorClassChosenCall const& call)
{
	if (m_pBehaviour)
		m_pBehaviour->PopupSubClassMenu(metaClass, call);
}

void oCUiEditorControl::PopupResourceSelector(oIMetaClass const* metaClass, oCEditorResourceChosenCall const& call)
{
	if (m_pBehaviour)
		m_pBehaviour->PopupResourceSelector(metaClass, call);
}

void oCUiEditorControl::RefreshPropGrid(bool relatives)
{
	if (!m_pBehaviour)
		return;
	// Raised before the call, so that a behaviour which finishes at once and reports through
	// _RefreshPropGridDone leaves it lowered. Raised afterwards, it would stay set with no refresh
	// running. Nothing here lowers it on return, so a refresh may also end later.
	m_pBehaviour->m_bRefreshInProgress = true;
	m_pBehaviour->RefreshPropGrid(relatives);
}

void oCUiEditorControl::RefreshPropGridRelatives()
{
	// Goes through RefreshPropGrid, not straight to the behaviour, so that the progress flag is
	// raised here too.
	RefreshPropGrid(true);
}

void oCUiEditorControl::RefreshSceneTreeView()
{
	if (!m_pBehaviour)
		return;
	// The tree view shares its flag with the property grid: _RefreshPropGridInProgress answers
	// true for either, and one _RefreshPropGridDone ends both.
	m_pBehaviour->m_bRefreshInProgress = true;
	m_pBehaviour->RefreshSceneTreeView();
}

void oCUiEditorControl::_RefreshPropGridDone()
{
	if (m_pBehaviour)
		m_pBehaviour->m_bRefreshInProgress = false;
}

bool oCUiEditorControl::_RefreshPropGridInProgress() const
{
	// The flag belongs to the behaviour, so detaching the editor makes the answer false at once.
	return m_pBehaviour && m_pBehaviour->m_bRefreshInProgress;
}

void oCUiEditorControl::UpdateSceneTreeViewAllVisibilityIcons()
{
	if (m_pBehaviour)
		m_pBehaviour->UpdateSceneTreeViewAllVisibilityIcons();
}

void oCUiEditorControl::RefreshManipulator()
{
	if (m_pBehaviour)
		m_pBehaviour->RefreshManipulator();
}

void oCUiEditorControl::SetCustomDirty(oCTStr<char> const& name, bool dirty)
{
	if (m_pBehaviour)
		m_pBehaviour->SetCustomDirty(name, dirty);
}

void oCUiEditorControl::SetEntitySubjectListDirty()
{
	if (m_pBehaviour)
		m_pBehaviour->SetEntitySubjectListDirty();
}

void oCUiEditorControl::SetSubjectDirty(oCSubject const& subject)
{
	if (m_pBehaviour)
		m_pBehaviour->SetSubjectDirty(subject);
}

void oCUiEditorControl::SelectObject(oISerializable& object)
{
	if (m_pBehaviour && m_pBehaviour->IsObjectValidAndSelectable(&object))
		m_pBehaviour->SelectObject(object);
}

void oCUiEditorControl::SelectObjects(oCTVector<oISerializable*> const& objects)
{
	if (!m_pBehaviour)
		return;
	// All or nothing: if the second of three objects is refused, none is forwarded and the
	// selection stays as it was. An empty list passes the loop and is forwarded.
	for (oISerializable* p : objects)
		if (!m_pBehaviour->IsObjectValidAndSelectable(p))
			return;
	m_pBehaviour->SelectObjects(objects);
}

bool oCUiEditorControl::IsObjectSelected(oISerializable const& object) const
{
	return m_pBehaviour && m_pBehaviour->IsObjectSelected(object);
}

bool oCUiEditorControl::IsObjectValidAndSelectable(oISerializable const* object) const
{
	return m_pBehaviour && m_pBehaviour->IsObjectValidAndSelectable(object);
}

void oCUiEditorControl::CenterOnObjects(bool animate, oCTVector<oCSubject> const& subjects)
{
	if (m_pBehaviour)
		m_pBehaviour->CenterOnObjects(animate, subjects);
}

void oCUiEditorControl::ResetObjectToInitPos()
{
	if (m_pBehaviour)
		m_pBehaviour->ResetObjectToInitPos();
}

void oCUiEditorControl::SetExternalEditableSubjects(oCTVector<oCSubject> const& subjects, oCEditorSubjectsChangedCall const& call)
{
	if (m_pBehaviour)
		m_pBehaviour->SetExternalEditableSubjects(subjects, call);
}

void oCUiEditorControl::ClearExternalEditableSubjects()
{
	if (m_pBehaviour)
		m_pBehaviour->ClearExternalEditableSubjects();
}

void oCUiEditorControl::ClearSelection()
{
	if (m_pBehaviour)
		m_pBehaviour->ClearSelection();
}

void oCUiEditorControl::Focus3dWindow()
{
	if (m_pBehaviour)
		m_pBehaviour->Focus3dWindow();
}

void oCUiEditorControl::SetPickSelectionActive(bool active)
{
	if (m_pBehaviour)
		m_pBehaviour->SetPickSelectionActive(active);
}

void oCUiEditorControl::PausePlayTestInEditor()
{
	if (m_pBehaviour)
		m_pBehaviour->PausePlayTestInEditor();
}

bool oCUiEditorControl::ValidateRenameGo(oCGameObject& object, oCTStr<char> const& name)
{
	// The test is the reverse of the other questions: a missing editor has to mean consent, or
	// renaming would be blocked in the game.
	return !m_pBehaviour || m_pBehaviour->ValidateRenameGo(object, name);
}

bool oCUiEditorControl::ValidateDeleteGo(oCGameObject& object)
{
	return !m_pBehaviour || m_pBehaviour->ValidateDeleteGo(object);
}

oCTVector<oCGameObject*> const& oCUiEditorControl::GetCopiedGos() const
{
	// Static because a reference is returned, and a local vector would be gone by then. With an
	// editor, the reference is to the behaviour's own list, so it follows later changes and must
	// not be kept beyond the behaviour's life.
	static oCTVector<oCGameObject*> const s_apNoCopiedGos;
	return m_pBehaviour ? m_pBehaviour->m_apCopiedGos : s_apNoCopiedGos;
}

void oCUiEditorControl::SetPrefValue(oCTStr<char> const& name, oCTStr<char> const& value)
{
	if (m_pBehaviour)
		m_pBehaviour->SetPrefValue(name, value);
}

bool oCUiEditorControl::GetPrefValue(oCTStr<char> const& name, oCTString<char>& value) const
{
	return m_pBehaviour && m_pBehaviour->GetPrefValue(name, value);
}

// When there is no entry the value is not touched, so a caller can set its default first and
// ignore the result. The string argument selects the text overload, so the call below does not
// recurse.
bool oCUiEditorControl::GetPrefValue(oCTStr<char> const& name, bool& value) const
{
	oCTString<char> s;
	if (!GetPrefValue(name, s))
		return false;
	// An entry that exists but is empty counts as false and still returns true. Numbers go through
	// the last branch: "2" gives true, "0" gives false.
	if (s.Equals("true"))
		value = true;
	else if (s.IsEmpty() || s.Equals("false"))
		value = false;
	else
		value = oStrToInt(s.Sz()) != 0;
	return true;
}

// The result tells whether an entry was found; the conversion does not affect it.
bool oCUiEditorControl::GetPrefValue(oCTStr<char> const& name, int& value) const
{
	oCTString<char> s;
	if (!GetPrefValue(name, s))
		return false;
	value = oStrToInt(s.Sz());
	return true;
}

bool oCUiEditorControl::GetPrefValue(oCTStr<char> const& name, unsigned& value) const
{
	oCTString<char> s;
	if (!GetPrefValue(name, s))
		return false;
	value = oStrToUInt(s.Sz());
	return true;
}

bool oCUiEditorControl::GetPrefValue(oCTStr<char> const& name, float& value) const
{
	oCTString<char> s;
	if (!GetPrefValue(name, s))
		return false;
	value = oStrToFloat(s.Sz());
	return true;
}

bool oCUiEditorControl::GetPrefValue(oCTStr<char> const& name, oCColor& value) const
{
	oCTString<char> s;
	if (!GetPrefValue(name, s))
		return false;
	// Scanned into locals, since a scan that fails halfway may already have stored some numbers;
	// the caller's colour is assigned only after a full match.
	float r = 0.f, g = 0.f, b = 0.f, a = 1.f;
	// The four-number forms have to come first: "1 0 0 0.5" would also satisfy the three-number
	// scan and lose its alpha. "1 0 0" stops here at three of four, then matches below as opaque
	// red.
	if (oStrScan(s.Sz(), "[%f|%f|%f|%f]", &r, &g, &b, &a) == 4 || oStrScan(s.Sz(), "%f %f %f %f", &r, &g, &b, &a) == 4)
	{
		value = oCColor(r, g, b, a);
		return true;
	}
	a = 1.f;
	if (oStrScan(s.Sz(), "%f %f %f", &r, &g, &b) == 3)
	{
		value = oCColor(r, g, b, 1.f);
		return true;
	}
	return false;
}
