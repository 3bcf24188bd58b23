/*
 * Keeps styles in one process-wide list, where descriptions find them by class and name, and gives
 * a text style the font it draws with. The list stores addresses only, so a style must be
 * unregistered before it is destroyed, or the next look-up follows a dangling pointer. Reading or
 * registering a text style loads its font, and unregistering releases it.
 */
#include "Ui/Descriptions/o2dElementStyle.h"

#include "Reflection/oMetaClass.h"
#include "Render/Module/oRenderModule.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oValueTypeSerialize.h"

void oI2dElementStyle::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel("2d Element Style");
}
void oCTextStyle::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel("Text Style");
	meta.SetIcon("Editor/Icon/2dLabel.png");
}
oREGISTER_CLASS(oI2dElementStyle)
oREGISTER_CLASS(oCTextStyle)

// --- registry -------------------------------------------------------------------------------

oC2dElementStyleMgr& oC2dElementStyleMgr::Grab()
{
	static oC2dElementStyleMgr s_oMgr;
	return s_oMgr;
}

void oC2dElementStyleMgr::Register2dElemStyle(oI2dElementStyle const& style) { m_apStyles.AddCopy(&style); }

void oC2dElementStyleMgr::Unregister2dElemStyle(oI2dElementStyle const& style) { m_apStyles.FindAndRemove(&style); }

oI2dElementStyle const* oC2dElementStyleMgr::FindStyle(oIMetaClass const& kind, oCTStr<char> const& name) const
{
	for (oI2dElementStyle const* style : m_apStyles)
	{
		oIMetaClass const* meta = style->GetMetaClass();
		// The class test lets a style of another class with the same name be passed over, which is
		// what allows FindStyleT to static_cast the result.
		if (meta != nullptr && (meta == &kind || meta->IsKindOf(kind)) && style->m_sName == name)
			return style;
	}
	return nullptr;
}

// --- text style -------------------------------------------------------------------------------

bool oCTextStyle::Serialize(oISerializer& s)
{
	if (!oI2dElementStyle::Serialize(s) || !oSTSerialize<oCTResourceRef<oCFont>>::Serialize(s, m_oFont, nullptr) ||
		!oSTSerialize<oCColor>::Serialize(s, m_cColor, nullptr) || !s.Serialize(m_fTextHeight, nullptr) || !s.Serialize(m_bJustify, nullptr) ||
		!s.Serialize(m_uHAlign, nullptr) || !s.Serialize(m_uVAlign, nullptr))
		return false;
	if (!s.IsSaving())
		_LoadFont();
	return true;
}

void oCTextStyle::_LoadFont()
{
	// A font already held is kept, so a read followed by registration does not request it twice.
	// An empty reference drops a font left from before.
	if (m_oFont.IsEmpty())
		m_oFont.Unload();
	else if (m_oFont.Get() == nullptr)
		m_oFont.m_pResource = oCFont::Request(m_oFont, oCRscRequest::Default);
}

void oCTextStyle::OnGameRegister() { _LoadFont(); }

void oCTextStyle::OnGameUnregister() { m_oFont.Unload(); }

oCFont* oCTextStyle::_GetFont() const
{
	if (oCFont* font = m_oFont.Get())
		return font;
	oIRenderModule* render = oIRenderModule::GetSingleton();
	return render ? render->GetDefaultFont() : nullptr;
}
