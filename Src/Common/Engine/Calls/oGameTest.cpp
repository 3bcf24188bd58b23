#include "Engine/Calls/oGameTest.h"

#include "Basis/oGameReport.h"
#include "Engine/Objects/oGameObject.h"
#include "Engine/Calls/oGameProbe.h"
#include "Kernel/Strings/oFormat.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaMember.h"
#include "Reflection/oMetaTypes.h"
#include "Reflection/oRegisterMember.h"

void oIGameTest::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 1));
	oREGISTER_ATTRIBUTE(meta, oIGameTest, m_bNegate, c_uNegateAttributeId);
}
oREGISTER_CLASS(oIGameTest)

bool oIGameTest::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	if (!s.IsSaving() && s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() < 1)
	{
		m_bNegate = false;
		return true;
	}
	return s.Serialize(m_bNegate, "m_bNegate");
}

bool oIGameTest::Call(bool& answer) const
{
	bool local = false;
	bool const answered = _Call(local);
	answer = local != m_bNegate;
	return answered;
}

bool oIGameTest::IsGameRegistered() const
{
	return m_pProbe && m_pProbe->IsRegistered();
}

oIGoPtrOwner* oIGameTest::_GetGoPtrOwner() const
{
	return m_pProbe ? &m_pProbe->GetOwner() : nullptr;
}

// --- boolean delegate test ---------------------------------------------------------

void oCBoolGoDelegateGameTest::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Invoke GO boolean method");
	meta.SetIcon(oIcons::Actor);
	oREGISTER_ATTRIBUTE(meta, oCBoolGoDelegateGameTest, m_oDelegate, c_uDelegateAttributeId);
}
oREGISTER_CLASS(oCBoolGoDelegateGameTest)

oCBoolGoDelegateGameTest::oCBoolGoDelegateGameTest()
{
	m_oDelegate.Initialize(*this);
}

oCBoolGoDelegateGameTest::~oCBoolGoDelegateGameTest()
{
	m_oDelegate.Terminate();
}

bool oCBoolGoDelegateGameTest::Serialize(oISerializer& s)
{
	return oIGameTest::Serialize(s) && m_oDelegate.Serialize(s, "m_oDelegate");
}

void oCBoolGoDelegateGameTest::BuildShortName(oCTString<char>& text) const
{
	if (!m_bNegate)
	{
		m_oDelegate.BuildLabel(text);
		return;
	}
	oCTString<char> label;
	m_oDelegate.BuildLabel(label);
	text += "NOT(";
	text += label;
	text += ")";
}

void oCBoolGoDelegateGameTest::OnPostGameRegister()
{
	m_oDelegate.Unresolve();
	m_oDelegate.Resolve();
}

bool oCBoolGoDelegateGameTest::_Call(bool& answer) const
{
	// The method id comes from data: InvokeBool calls nothing unless the
	// method takes no argument and answers a bool, so a result of another
	// type is never read as one. No variant is built: tests are asked every
	// frame.
	bool value = false;
	if (!m_oDelegate.InvokeBool(value))
		return false;
	answer = value;
	return true;
}

void oCBoolGoDelegateGameTest::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* source) const
{
	if (type == oSGameCheck::PreStart)
	{
		m_oDelegate.GameCheck(type, report, source, oCTStrLiteral<char>("Bool Game Test"));
		return;
	}
	if (type != oSGameCheck::SaveGame)
		return;
	oIGoPtr const& target = m_oDelegate.GetTarget();
	if (target.IsEmpty() || oGoPtrIsGlobal(target, nullptr))
		return;
	oCGameObject const* object = target.TestResolve();
	if (!object || object->UiIsRegisteredForSave())
		return;
	oCTString<char> text;
	oStringBlindFormat(text, "Bool Game Test : {0} is tested but not saved", target.GetTargetName());
	report.AddEntry(oSGameReportLevel::Warn, text, 0, source);
}

bool _oIsValidBoolGameTestReturnType(oIMetaType const& type)
{
	return &type == oSTMetaTypeOf<bool>::Get();
}

bool _oGameTestBoolMethodSelector(oIMetaMethod const& method)
{
	return method.HasFlags(4) && method.GetArgumentsCount() == 0 && method.GetReturnValue().GetType() &&
		   _oIsValidBoolGameTestReturnType(*method.GetReturnValue().GetType());
}
