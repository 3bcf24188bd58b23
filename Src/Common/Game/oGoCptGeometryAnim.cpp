/*
 * Adds an animation reference to the geometry component, loading it on registration and unloading
 * it on unregistration. Both steps nest inside those of the base class, which also owns the
 * graphic object that GetAnim3dObject returns under its animated type.
 */
#include "Game/oGoCptGeometryAnim.h"

#include "Reflection/oMetaClass.h"
#include "Render/Animation/oAnimGraphic3dObject.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

void oCGoCptGeometryAnim::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Geometry animated component");
	meta.SetVersion(oCVersion(1, c_uMinor));
}
oREGISTER_CLASS(oCGoCptGeometryAnim)

bool oCGoCptGeometryAnim::Serialize(oISerializer& s)
{
	if (!oCGoCptGeometry::Serialize(s) || !oSTSerialize<oCTResourceRef<oCAnimation>>::Serialize(s, m_rAnimation, nullptr))
		return false;
	// A save writes the current form, while a load follows the stored minor. Minor 0 has no flag,
	// so reading one would consume data that belongs to whatever comes next; m_bFlag then keeps
	// its value.
	unsigned const m = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	return m < 1 || s.Serialize(m_bFlag, nullptr);
}

bool oCGoCptGeometryAnim::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	if (info.HandleClassNameChange("oCGoCptGeometryAnm", ClassName()))
		return true;
	return oCGoCptGeometry::OnLoadingChangedClassHierarchy(info);
}

void oCGoCptGeometryAnim::OnGameRegister()
{
	oCGoCptGeometry::OnGameRegister();
	if (!m_rAnimation.IsEmpty())
		oLoadTypedResourceRef(m_rAnimation);
}

void oCGoCptGeometryAnim::OnGameUnregister()
{
	m_rAnimation.Unload();
	oCGoCptGeometry::OnGameUnregister();
}

oCAnimGraphic3dObject* oCGoCptGeometryAnim::GetAnim3dObject() const
{
	// The geometry component builds the animated kind exactly when it is animated.
	return IsAnimated() ? static_cast<oCAnimGraphic3dObject*>(GetGraphicObject()) : nullptr;
}
