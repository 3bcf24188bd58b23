/*
 * Level objects carry one UI style each and publish it under their own name while they are
 * registered. The concrete classes own the style member and hand its address to oIUIStyleGo, which
 * does the publishing through that pointer; they add only reflection and the loading of the style.
 * OnGameRegister names the style and puts it in oC2dElementStyleMgr, and OnGameUnregister takes it
 * out again.
 */
#include "Game/Ui/oUIStyleGo.h"

#include "Engine/Objects/oGoCategory.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"

namespace
{
	void oStyleGoClass(oCMetaClass& meta, char const* label, bool concrete)
	{
		// All five classes share this version, so a new format for one kind needs a version set
		// apart from the others.
		meta.SetVersion(oCVersion(1, 0));
		meta.SetLabel(label);
		meta.SetIcon(oIcons::UiDuplicate);
		if (concrete)
			oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Ui());
	}

	template <class Style>
	bool oSerializeStyleGo(oIUIStyleGo& go, oISerializer& s, Style& style)
	{
		// The qualified call skips virtual dispatch: a plain go.Serialize(s) would come back to
		// the concrete class's override and recurse without end. If the base part fails, the style
		// is not touched.
		return go.oIUIStyleGo::Serialize(s) && s.Serialize(static_cast<oISerializable&>(style), nullptr);
	}
} // namespace

void oIUIStyleGo::StaticConstructor(oCMetaClass& meta) { oStyleGoClass(meta, "Ui Style", false); }
void oCUITextStyleGo::StaticConstructor(oCMetaClass& meta) { oStyleGoClass(meta, "Ui Text Style", true); }
void oCUISplitPictureStyleGo::StaticConstructor(oCMetaClass& meta) { oStyleGoClass(meta, "Ui SplitPicture Style", true); }
void oCUISplitScrollBarStyleGo::StaticConstructor(oCMetaClass& meta) { oStyleGoClass(meta, "Ui Scrollbar Style", true); }
void oCUIGameButtonStyleGo::StaticConstructor(oCMetaClass& meta) { oStyleGoClass(meta, "Ui Button Style", true); }
oREGISTER_CLASS(oIUIStyleGo)
oREGISTER_CLASS(oCUITextStyleGo)
oREGISTER_CLASS(oCUISplitPictureStyleGo)
oREGISTER_CLASS(oCUISplitScrollBarStyleGo)
oREGISTER_CLASS(oCUIGameButtonStyleGo)

oIUIStyleGo::~oIUIStyleGo()
{
	if (m_bPublished)
		oC2dElementStyleMgr::Grab().Unregister2dElemStyle(*m_pStyle);
}

bool oIUIStyleGo::Serialize(oISerializer& s)
{
	return oIImmaterialGo::Serialize(s) && s.Serialize(static_cast<oISerializable&>(m_oEditionParam), nullptr);
}

void oIUIStyleGo::OnGameRegister()
{
	oIImmaterialGo::OnGameRegister();
	// Styles are looked up by name, so the name has to be set before the style is published.
	m_pStyle->m_sName = GetGoName();
	if (!m_bPublished)
		oC2dElementStyleMgr::Grab().Register2dElemStyle(*m_pStyle);
	m_bPublished = true;
	m_pStyle->OnGameRegister();
}

void oIUIStyleGo::OnGameUnregister()
{
	m_pStyle->OnGameUnregister();
	if (m_bPublished)
		oC2dElementStyleMgr::Grab().Unregister2dElemStyle(*m_pStyle);
	m_bPublished = false;
	oIImmaterialGo::OnGameUnregister();
}

bool oCUITextStyleGo::Serialize(oISerializer& s) { return oSerializeStyleGo(*this, s, m_oStyle); }
bool oCUISplitPictureStyleGo::Serialize(oISerializer& s) { return oSerializeStyleGo(*this, s, m_oStyle); }
bool oCUISplitScrollBarStyleGo::Serialize(oISerializer& s) { return oSerializeStyleGo(*this, s, m_oStyle); }
bool oCUIGameButtonStyleGo::Serialize(oISerializer& s) { return oSerializeStyleGo(*this, s, m_oStyle); }
