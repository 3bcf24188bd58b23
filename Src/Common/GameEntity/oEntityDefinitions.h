#pragma once
// Definitions shared by every file of the entity system: the editor
// categories of component settings, the level-object category and the editor
// icons of the entity system, the names and ids pickers and attack
// components use, the blendable mix-in of animation players, and the
// view-relative stick direction of the pad controllers. No state of their own.

#include "Kernel/Hashes/oHashId.h"
#include "Math/Vectors/oVec.h"
#include "Reflection/oMetaCategory.h"
#include "Reflection/oMetaEnum.h"

class oIAnimNode;
struct oSTime;

extern oCTStr<char> const c_sNone;                    // "(None)"; the empty hash id is c_oEmptyHashId (Kernel)
extern oCTString<char> const c_sEntityCpntNoneString; // the label of an empty choice
extern oCTStr<char> const c_sEventAttack;             // an attack starts
extern oCTStr<char> const c_sEventAttackHit;          // an attack touches an entity
extern oCHashId const c_oFirstFoundId;                // "(First found)"
extern oCHashId const c_oManualNameId;                // "(Manual Name)"

// The categories settings classes file themselves under; each is built on
// first call and kept for the program's life.
namespace oEntityCpntSettingsMetaClassCategory
{
	oCMetaClassCategory const& Basic();
	oCMetaClassCategory const& Random();
	oCMetaClassCategory const& Graphic();
	oCMetaClassCategory const& Anim();
	oCMetaClassCategory const& Gpn();
	oCMetaClassCategory const& LineOfSight();
	oCMetaClassCategory const& GameUi();
	oCMetaClassCategory const& Camera();
	oCMetaClassCategory const& Physic();
	oCMetaClassCategory const& PathFinding();
	oCMetaClassCategory const& Move();
	oCMetaClassCategory const& Attack();
	oCMetaClassCategory const& Quest();
	oCMetaClassCategory const& IA();
	oCMetaClassCategory const& Scripting();
	oCMetaClassCategory const& Value();
} // namespace oEntityCpntSettingsMetaClassCategory

// The level-object category of spawners, sectors and templates.
oCMetaClassCategory const& oGetGameEntityCategory();

// Names and labels an enumeration of count values 0.. whose value ids run
// from firstValueId; each value's name and label are text(value).
void oRegisterEntityEnumValues(
	oCEnumMetaClass& meta, char const* name, char const* label, unsigned firstValueId, int count, oCTStr<char> (*text)(int));

// The channel of a named event.
struct oSEntityEventScope
{
	enum EType : unsigned
	{
		Entity = 0,
		EntitySceneContext = 1,
		Count = 2,
	};
	static constexpr unsigned c_uFirstValueId = 278940795;
	// Registered as "oSEntityEventScope", labelled "Entity Event Scope".
	static constexpr unsigned c_uClassId = c_uFirstValueId - 1;
	// "Entity", "Entity Scene Context"; empty out of range.
	static oCTStr<char> GetLabel(unsigned scope);
};
oDECLARE_ENUM(oSEntityEventScope::EType, oSEntityEventScope::c_uClassId)

// Anything an animation player can blend to.
class oIEntityCpntBlendable
{
public:
	virtual ~oIEntityCpntBlendable() = default;
	virtual oIAnimNode& GrabAnimNode() = 0;
	virtual void PlayerStart() {}
	virtual void PlayerStop() {}
	virtual void PlayerUpdate(oSTime const& time) {}
};

// A ground-plane direction from a stick relative to the camera: zero when
// the stick lies inside or on the dead-zone circle, else
// (-(sy A.x) - sx L.x, -(sy A.z) - sx L.z) for the camera's flat left L and
// forward A. Not normalised: its length follows the deflection.
oCVec2 _ComputeViewRelatedPosition(oCVec3 const& left, oCVec3 const& forward, oCVec2 const& stick, float deadZone);
// The same as the vector (first, 0, second).
oCVec3 _GetDirFromInputs(oCVec3 const& left, oCVec3 const& forward, oCVec2 const& stick, float deadZone);
