/*
 * Defines the names, categories and small helpers shared by entity code. The picker names act as
 * reserved entries that are compared with a picker's text or id, the category functions each hand
 * out one lasting object, and the input helpers turn a stick into a direction on the ground plane.
 */
#include "GameEntity/oEntityDefinitions.h"

#include "Reflection/oIcons.h"

oCTStr<char> const c_sNone("(None)", true, true);
// Copies c_sNone during static initialisation, so it must stay below it in this file.
oCTString<char> const c_sEntityCpntNoneString(c_sNone);
oCTStr<char> const c_sEventAttack("ATTACK", true, true);
oCTStr<char> const c_sEventAttackHit("ATTACK_HIT", true, true);
// Picking this entry clears a picker's selection, whereas the manual entry below is stored as the
// selection and recognised later by its id.
oCHashId const c_oFirstFoundId("(First found)");
oCHashId const c_oManualNameId("(Manual Name)");

// The static is built on the first call, so a category can be requested while other files' globals
// are still being initialised.
#define oENTITY_CATEGORY(Function, Label, Icon) \
	oCMetaClassCategory const& Function() \
	{ \
		static oCMetaClassCategory const s_oCategory(oCTStr<char>(Label, true, true), Icon); \
		return s_oCategory; \
	}

// One category a line; the macro ends in a brace, so the formatter is kept off.
// clang-format off
namespace oEntityCpntSettingsMetaClassCategory
{
	oENTITY_CATEGORY(Basic, "Basic", oIcons::EntityCpnt)
	oENTITY_CATEGORY(Random, "Random", oIcons::EntityCpntRandom)
	oENTITY_CATEGORY(Graphic, "Graphic", oIcons::Locator)
	oENTITY_CATEGORY(Anim, "Animation", oIcons::Animation)
	oENTITY_CATEGORY(Gpn, "GPN", oIcons::EntityCpntGpn)
	oENTITY_CATEGORY(LineOfSight, "Line of sight", oIcons::Eye)
	oENTITY_CATEGORY(GameUi, "Game UI", oCTStr<char>("Editor/Icon/2dDesc.png", true, true))
	oENTITY_CATEGORY(Camera, "Camera", oIcons::Camera)
	oENTITY_CATEGORY(Physic, "Physic", oIcons::ColMesh)
	oENTITY_CATEGORY(PathFinding, "Path finding", oIcons::PathFinding)
	oENTITY_CATEGORY(Move, "Move", oIcons::Animation)
	oENTITY_CATEGORY(Attack, "Attack", oIcons::EntityCpntDamage)
	oENTITY_CATEGORY(Quest, "Quest", oCTStr<char>("Editor/Icon/icon_question_32.png", true, true))
	oENTITY_CATEGORY(IA, "IA", oIcons::Character)
	oENTITY_CATEGORY(Scripting, "Scripting", oIcons::Script)
	oENTITY_CATEGORY(Value, "Value", oIcons::Gear)
} // namespace oEntityCpntSettingsMetaClassCategory
// clang-format on

oENTITY_CATEGORY(oGetGameEntityCategory, "Game Entity", oIcons::Entity)

#undef oENTITY_CATEGORY

oCTStr<char> oSEntityEventScope::GetLabel(unsigned scope)
{
	switch (scope)
	{
	case Entity:
		return oCTStrLiteral<char>("Entity");
	case EntitySceneContext:
		return oCTStrLiteral<char>("Entity Scene Context");
	default:
		return oCTStr<char>();
	}
}

oCVec2 _ComputeViewRelatedPosition(oCVec3 const& left, oCVec3 const& forward, oCVec2 const& stick, float deadZone)
{
	// Compares squares to avoid a root. The <= also makes a centred stick give zero when the dead
	// zone is 0.
	if (stick.m_fX * stick.m_fX + stick.m_fY * stick.m_fY <= deadZone * deadZone)
		return oCVec2(0.f, 0.f);
	// The result's Y is world Z. With left (1,0,0) and forward (0,0,1), stick (0.5,-1) gives
	// (-0.5,1): negative stick Y goes forward, positive X goes away from left. The length is not
	// normalised, and any tilt of forward shortens it.
	return oCVec2(-(stick.m_fY * forward.m_fX) - stick.m_fX * left.m_fX, -(stick.m_fY * forward.m_fZ) - stick.m_fX * left.m_fZ);
}

oCVec3 _GetDirFromInputs(oCVec3 const& left, oCVec3 const& forward, oCVec2 const& stick, float deadZone)
{
	oCVec2 const planar = _ComputeViewRelatedPosition(left, forward, stick, deadZone);
	return oCVec3(planar.m_fX, 0.f, planar.m_fY);
}

void oRegisterEntityEnumValues(
	oCEnumMetaClass& meta, char const* name, char const* label, unsigned firstValueId, int count, oCTStr<char> (*text)(int))
{
	meta.SetName(oCTStr<char>(name));
	if (label)
		meta.SetLabel(oCTStr<char>(label));
	// Ids run in step with values: a first id of 100 and a count of 3 give 100, 101, 102 for 0, 1,
	// 2. Inserting a value in the middle therefore shifts the ids after it. The text function must
	// handle each value below count.
	for (int value = 0; value < count; ++value)
		meta.AddEnumValue(firstValueId + unsigned(value), value, text(value), text(value));
}
