/*
 * Registers the editor's move, rotate and scale accesses with reflection and supplies their shared
 * behaviour. A field move reads the reflected position, adds the offset and writes the sum back
 * through the field. The rotate access gets its fallback orientation and axes here.
 */
#include "Spatial/oMove3dAccess.h"

#include "Math/Vectors/oQuaternion.h"
#include "Math/Vectors/oVec.h"
#include "Reflection/oMetaValueTypes.h"

void oITransform3dAccess::StaticConstructor(oCMetaClass&) {}
void oIMove3dAccess::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Move"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/icon_tool_move_64.png"));
}
void oIRotate3dAccess::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Rotate"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/icon_tool_rotate_64.png"));
}
void oIScale3dAccess::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Scale"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/icon_tool_scale_64.png"));
}
void oCFuncMove3dAccess::StaticConstructor(oCMetaClass&) {}
void oCFieldMove3dAccess::StaticConstructor(oCMetaClass&) {}

oREGISTER_CLASS(oITransform3dAccess)
oREGISTER_CLASS(oIMove3dAccess)
oREGISTER_CLASS(oIRotate3dAccess)
oREGISTER_CLASS(oIScale3dAccess)
oREGISTER_CLASS(oCFuncMove3dAccess)
oREGISTER_CLASS(oCFieldMove3dAccess)

oIMove3dAccess const* oIMove3dAccess::Find(oCSubject const& subject)
{
	// Without a registered meta class the answer is null and the subject is not asked.
	oIMetaClass const* api = oCTRegisterClass<oIMove3dAccess>::MetaClass();
	return api ? static_cast<oIMove3dAccess const*>(subject.FindApi(*api, true)) : nullptr;
}

void oCFieldMove3dAccess::Move(oCSubject const& subject, oCVec3 const& delta) const
{
	oIMetaField const* field = GetPositionField(subject);
	void* object = subject.GetValue().GetData();
	oIMetaType const* vec3 = oSTMetaTypeOf<oCVec3>::Get();
	if (!field || !object || !vec3)
		return;
	oCVariant value;
	if (!field->_GetValue(object, value, oIMetaField::c_uWholeField, 0))
		return;
	// Null when the value read is not an oCVec3; the object then stays unchanged.
	oCVec3* position = value.GetPtrAs<oCVec3>(vec3);
	if (!position)
		return;
	// The sum is built in a local and goes back through SetValue: (1, 2, 3) moved by (0, 0, 5)
	// stores (1, 2, 8).
	oCVec3 moved = *position + delta;
	field->SetValue(object, oCVariant(&moved, *vec3, false), oIMetaField::c_uWholeField, 0);
}

void oIRotate3dAccess::GetOrientation(oCSubject const&, oCQuaternion& out) const { out = oCQuaternion::Identity; }

bool oIRotate3dAccess::GetBestStandardAxis(oCSubject const&, oCVec3& first, oCVec3& second) const
{
	// Both axes are filled in even though the answer is false.
	first = oCVec3::UnitX;
	second = oCVec3::UnitY;
	return false;
}
