// Script-callable methods of game objects and the places scripts pass them.
#include "Engine/Objects/oGameObject.h"

#include "Math/Vectors/oVec.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaMember.h"
#include "Reflection/oMetaTypes.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"


namespace
{
	// A label or a help text; every "Target" argument says what it takes.
	void _Describe(oIMetaMethod* method, char const* label, char const* help)
	{
		// A null label leaves the method's label as it is, while a null help is stored as an empty
		// text.
		if (label)
			method->SetLabel(label);
		method->SetHelp(help ? help : "");
		// Arguments are matched by their exact name, so "Direction" and "Direction vector" keep
		// their own labels. Renaming a "Target" argument at its registration would silently drop
		// this label from it.
		for (oCMetaArgument& argument : method->GrabArguments())
			if (argument.GetName() == "Target")
				argument.SetLabel(oCGameObject::c_sVec3TargetScriptArg);
	}
} // namespace

void _oRegisterGameObjectScriptMethods(oCMetaClass& meta)
{
	_Describe(oREGISTER_METHOD(meta, oCGameObject, Sc_GetGoName, 1273886), "Get object name", nullptr);
	_Describe(oRegisterMethodT(meta, 42559152, "GetPos", &oCGameObject::GetPos), "Get object position", nullptr);
	_Describe(oREGISTER_METHOD(meta, oCGameObject, Sc_GetDistanceTo, 22442414, "Target"), nullptr,
		"Get distance between this game object and Target");
	_Describe(oREGISTER_METHOD(meta, oCGameObject, Sc_GetProximity, 22442413, "Target", "Distance"), nullptr,
		"Get whether this game object is within Distance from Target");
	_Describe(oREGISTER_METHOD(meta, oCGameObject, Sc_LookTowards, 43612168, "Target"), nullptr,
		"Orient this game object so that it looks towards Target");
	_Describe(oREGISTER_METHOD(meta, oCGameObject, Sc_MoveTowards, 43612169, "Target", "Speed"), nullptr,
		"Move this game object towards Target at Speed");
	_Describe(oREGISTER_METHOD(meta, oCGameObject, Sc_ForcePosition, 52164311, "Target"), nullptr,
		"Teleport instantly this game object at Target");
	// The method is kept in a variable because its first argument gets a label of its own after
	// _Describe.
	oIMetaMethod* method = oREGISTER_METHOD(meta, oCGameObject, Sc_TranslatePosition, 43612956, "Direction", "Speed");
	_Describe(method, nullptr, "Translate this game object in the given direction at given speed");
	method->GrabArguments()[0].SetLabel("Movement direction, not a position");
	_Describe(oREGISTER_METHOD(meta, oCGameObject, Sc_SetOrientation, 43613592, "Direction vector"), nullptr,
		"Orient this game object in the specified direction");
	method = oREGISTER_METHOD(meta, oCGameObject, Sc_GetLevel, 43626549);
	_Describe(method, nullptr, "Get the level where the game object is registered");
	method->GrabReturnValue().SetLabel("An instance of oCGameLevel");
}

bool oCGameObject::FindScriptPosFromParameter(oCTypedPtr const& target, oCVec3& pos)
{
	oCQuaternion rot;
	return FindScriptPosRotFromParameter(target, pos, rot);
}

// Reads a place from either a vector or a game object. On false, pos and rot are left untouched,
// so a caller must test the result before it uses them.
bool oCGameObject::FindScriptPosRotFromParameter(oCTypedPtr const& target, oCVec3& pos, oCQuaternion& rot)
{
	oIMetaClass const* type = target.GetMetaClass();
	if (target.IsNull() || !type)
		return false;
	// The vector type must match exactly, whereas the object test below also accepts classes
	// derived from oCGameObject.
	if (type == oSTMetaTypeOf<oCVec3>::Get())
	{
		pos = *static_cast<oCVec3 const*>(target.GetTarget());
		// A bare vector carries no orientation, so the identity stands in for it.
		rot = oCQuaternion::Identity;
		return true;
	}
	if (type->IsKindOf(*oCTRegisterClass<oCGameObject>::MetaClass()))
	{
		// A typed pointer to a game object holds the address of its
		// oCGameObject part.
		oCGameObject const* object = static_cast<oCGameObject const*>(target.GetTarget());
		pos = object->GetPos();
		rot = object->GetRot();
		return true;
	}
	return false;
}

// Moves from one point towards another by at most maxStep and never past the end. From (0,0,0) to
// (10,0,0) with a step of 4, the factor is 4 / 10 and the result (4,0,0); from (8,0,0) only 2
// remain, so the end itself is returned.
oCVec3 oCGameObject::MoveTowards(oCVec3 const& from, oCVec3 const& to, float maxStep)
{
	oCVec3 const d = to - from;
	float const length = d.GetNorm();
	// Written as a negation so that a NaN step also stays at the start, like a zero or negative
	// one.
	if (!(maxStep > 0.f))
		return from;
	// This also catches a zero length, which keeps the division below from dividing by zero.
	if (length <= maxStep)
		return to;
	return from + d * (maxStep / length);
}

bool oCGameObject::TryLookRotation(oCVec3 const& direction, oCQuaternion& out)
{
	// A direction too short to normalize is refused before the division by its length, and out
	// keeps its value.
	if (direction.GetSquareNorm() <= c_fVecNormalizeSqEpsilon)
		return false;
	out = oCQuaternion::FromAtAndUp(direction.GetNormalized(), oCVec3::UnitY);
	return true;
}

// Answers -1 when the target gives no place; a real distance is never negative, so scripts can
// tell the two apart.
float oCGameObject::Sc_GetDistanceTo(oCTypedPtr const& target) const
{
	oCVec3 place;
	if (!FindScriptPosFromParameter(target, place))
		return -1.f;
	return GetPos().GetDistance(place);
}

bool oCGameObject::Sc_GetProximity(oCTypedPtr const& target, float distance) const
{
	oCVec3 place;
	if (!FindScriptPosFromParameter(target, place))
		return false;
	oCVec3 const d = place - GetPos();
	// Rejects by axis before the exact test. With distance 5, an offset of (4,4,0) passes here but
	// fails below, as 32 > 25. A negative distance always ends here; squared below, it would count
	// as a positive one.
	if (std::fabs(d.m_fX) > distance || std::fabs(d.m_fY) > distance || std::fabs(d.m_fZ) > distance)
		return false;
	return d.GetSquareNorm() <= distance * distance;
}

void oCGameObject::Sc_LookTowards(oCTypedPtr const& target)
{
	oCVec3 place;
	oCQuaternion rot;
	// The order matters: place is filled by the first call and read by the second. A target at the
	// object's own position gives a zero direction, and the rotation stays.
	if (FindScriptPosFromParameter(target, place) && TryLookRotation(place - GetPos(), rot))
		SetRot(rot);
}

void oCGameObject::Sc_MoveTowards(oCTypedPtr const& target, float speed)
{
	oCVec3 place;
	// The step is speed times the scene's delta: speed 3 and delta 0.5 allow 1.5 units. Without a
	// scene the delta is 0, and a negative speed is no step either, so the object stays in place.
	if (FindScriptPosFromParameter(target, place))
		SetPos(MoveTowards(GetPos(), place, speed * _GetSceneDelta()));
}

void oCGameObject::Sc_ForcePosition(oCTypedPtr const& target)
{
	oCVec3 place;
	if (FindScriptPosFromParameter(target, place))
		SetPos(place);
}

void oCGameObject::Sc_TranslatePosition(oCTypedPtr const& direction, float speed)
{
	oCVec3 d;
	if (speed == 0.f || !FindScriptPosFromParameter(direction, d) || d.GetSquareNorm() <= c_fVecNormalizeSqEpsilon)
		return;
	// Only the heading of d counts, not its length: (0,0,10) at speed 2 and delta 0.5 moves 1 unit
	// along Z. Unlike in Sc_MoveTowards, a negative speed moves the object backwards.
	SetPos(GetPos() + d.GetNormalized() * (speed * _GetSceneDelta()));
}

void oCGameObject::Sc_SetOrientation(oCVec3 const& direction)
{
	oCQuaternion rot;
	if (TryLookRotation(direction, rot))
		SetRot(rot);
}
