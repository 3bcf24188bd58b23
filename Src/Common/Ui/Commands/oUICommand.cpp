/*
 * Carries a command from its trigger to its action. A key press and a button click both end in
 * Execute, which highlights a visible button and calls the virtual DoExecute, while ForceExecute
 * goes to DoForceExecute without the highlight. The key path first checks the verdict stored by
 * the latest Update. The input module works with an action that is a member of the command, so a
 * key change and destruction both take it out first.
 */
#include "Kernel/Containers/oVector.h"
#include "Reflection/oMetaMember.h"
#include "Reflection/oVariant.h"
#include "Render/Materials/oTexture.h"
#include "Ui/Commands/oUICommandBar.h"
#include "Ui/oUIWindowMgr.h"

void oIUiCommand::StaticConstructor(oCMetaClass&) {}
void oCUICommandBar::StaticConstructor(oCMetaClass&) {}

oREGISTER_CLASS(oIUiCommand)
oREGISTER_CLASS(oCUICommandBar)

oIUiCommand::oIUiCommand()
{
	m_oKeyAction.m_oStrokeCallback = oCInputKeyAction::oTCallback(this, &oIUiCommand::_ExecuteFromKey);
}

// The action's callback points at this object, so it has to leave the module before the member is
// destroyed.
oIUiCommand::~oIUiCommand()
{
	if (m_oKeyAction.IsAddedToModule())
		m_oKeyAction.RemoveFromModule();
}

void oIUiCommand::Update(oSTime const&, bool active)
{
	m_bActive = active;
}

void oIUiCommand::SetName(oCTStr<char> const& name)
{
	m_sName = name;
	m_oKeyAction.SetName(name);
}

void oIUiCommand::SetIcon(oCTStr<char> const& path)
{
	if (path.IsEmpty())
		m_pIcon = oCTResourcePtr<oCTexture>();
	else
		m_pIcon = oCTexture::RequestFromFilePath(path, oCRscRequest(oCTexture::RqUi));
}

void oIUiCommand::SetCategory(oCUICommandBarCategory* category)
{
	m_pCategory = category;
	// A category named File gives the group "Editor|File"; null leaves just "Editor|".
	oCTString<char> group(oCTStrLiteral<char>("Editor|"));
	if (category != nullptr)
		group += category->GetName();
	m_oKeyAction.SetCategory(group);
}

void oIUiCommand::SetKey(oSInputKey::EType key, uint8_t modifiers, unsigned index)
{
	if (index >= oCInputKeyAction::c_uValueCount)
		return;
	oCInputModule* const module = oCInputModule::GetSingleton();
	// The action is out of the module while its key value changes, and goes back in below. Without
	// a module the key is only stored.
	if (m_oKeyAction.IsAddedToModule())
		m_oKeyAction.RemoveFromModule();
	m_oKeyAction.GrabValue(index).Set(key, oCInputKeyModifierFlags(modifiers));
	// A command without a key never takes part in the module's arbitration.
	if (m_oKeyAction.HasAnyValidKey() && module != nullptr)
		module->AddKeyAction(m_oKeyAction);
}

void oIUiCommand::SetEnabled(bool enabled)
{
	m_bEnabled = enabled;
	if (m_pButton != nullptr)
		m_pButton->SetEnabled(enabled);
}

oCTString<char> oIUiCommand::FormatShortcut() const
{
	oCTString<char> text;
	if (HasShortcut())
		m_oKeyAction.AddFormat(text);
	return text;
}

void oIUiCommand::Execute()
{
	if (m_pCommandBar != nullptr && m_pButton != nullptr && m_pButton->GetAlphaRecursive() > 0.f)
		if (oCUIDesktop* desktop = m_pButton->GetDesktop())
			desktop->HighLight(*m_pButton);
	DoExecute();
}

void oIUiCommand::_ExecuteFromKey(oCInputKeyAction&)
{
	if (!m_bAlwaysActive && !m_bActive)
		return;
	m_bExecutedFromButton = false;
	Execute();
}

void oIUiCommand::_ExecuteFromButton(oCUIEvent&)
{
	m_bExecutedFromButton = true;
	Execute();
}

// --- slot command ------------------------------------------------------------------------------------------

void oCUiSlotCommand::Update(oSTime const& time, bool active)
{
	// Called whether active or not, and before the new verdict is stored, so IsActive inside the
	// call still returns the previous one.
	if (m_oUpdateCall.IsValid())
		m_oUpdateCall.Call(*this, active);
	oIUiCommand::Update(time, active);
}

void oCUiSlotCommand::DoExecute()
{
	// Checked at execution time because a button click does not consult the stored verdict.
	// Without a window manager, no modal counts as open.
	oCUIWindowMgr const* const mgr = oCUIWindowMgr::GetSingleton();
	if (mgr != nullptr && mgr->HasTopModal())
		return;
	_Call();
}

void oCUiSlotCommand::DoForceExecute()
{
	_Call();
}

void oCUiSlotCommand::_Call()
{
	if (m_bEnabled && m_oExecuteCall.IsValid())
		m_oExecuteCall.Call(*this);
}

void oCUiSlotCommand::DoWriteScript(oCTString<char>& out)
{
	out += "// Unscripted command ";
}

// --- reflexive command --------------------------------------------------------------------------------

void oCUiReflexiveCommand::SetMethod(void* object, oCTStr<char> const& scriptName, oIMetaMethod const& method)
{
	// Only the addresses of object and method are kept, so both must outlive the command's use of
	// them.
	m_pObject = object;
	m_sScriptName = scriptName;
	m_pMethod = &method;
}

void oCUiReflexiveCommand::DoExecute()
{
	if (m_pObject == nullptr || m_pMethod == nullptr)
		return;
	// A method that takes arguments is refused by Invoke: nothing runs.
	m_pMethod->Invoke(m_pObject, oCTBuffer<oCVariant const>(), nullptr);
}

void oCUiReflexiveCommand::DoWriteScript(oCTString<char>& out)
{
	if (m_pObject == nullptr || m_pMethod == nullptr)
		return;
	out += m_sScriptName;
	out += ".";
	out += m_pMethod->GetName();
	out += "(";
	// Writes parameter names, not values: script name Doc and method Resize with w and h give
	// "Doc.Resize(w, h);".
	oCTVector<oCMetaArgument> const& arguments = m_pMethod->GetArguments();
	for (unsigned i = 0; i < arguments.GetLength(); ++i)
	{
		if (i != 0)
			out += ", ";
		out += arguments[i].GetName();
	}
	out += ");";
}
