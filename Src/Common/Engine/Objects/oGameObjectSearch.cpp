// The scene's script searches of objects by part of their name around a place.
#include "Engine/Objects/oGameObject.h"
#include "Engine/Scene/oGameScene.h"
#include "Reflection/oMetaCollection.h"
#include "Reflection/oMetaMember.h"
#include "Reflection/oMetaTypes.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"


namespace
{
	// An empty part matches every name, which turns the searches below into plain searches by
	// distance.
	bool _Contains(oCTStr<char> const& name, oCTStr<char> const& part)
	{
		return part.IsEmpty() || name.FindFirstIndex(part) != c_uStrNotFound;
	}
} // namespace

oCGameObject* oCGameObject::FindNearestContaining(
	oCTBuffer<oCGameObject* const> const& objects, oCTStr<char> const& part, oCTypedPtr const& position, float maxRadius)
{
	oCVec3 place;
	if (!FindScriptPosFromParameter(position, place))
		return nullptr;
	// Less than or equal: among equal distances the later object wins, and
	// one exactly at the radius is found.
	float best = maxRadius;
	// Stays null when no name matches, when no match lies within the radius, or when the radius is
	// negative.
	oCGameObject* nearest = nullptr;
	for (oCGameObject* object : objects)
	{
		if (!_Contains(object->GetGoName(), part))
			continue;
		float const distance = object->GetPos().GetDistance(place);
		// best is both the limit and the record, so it only shrinks. With a radius of 10 and
		// matching objects at 10, 4 and 4, the first is taken at the limit, the second replaces
		// it, and the third replaces the second.
		if (distance <= best)
		{
			best = distance;
			nearest = object;
		}
	}
	return nearest;
}

// Appends to out without clearing it, in the order of the list and not by distance. When position
// gives no place, out is left as it was.
void oCGameObject::FindAllContaining(oCTBuffer<oCGameObject* const> const& objects, oCTStr<char> const& part, oCTypedPtr const& position,
	float maxRadius, oCTVector<oCGameObject*>& out)
{
	oCVec3 place;
	if (!FindScriptPosFromParameter(position, place))
		return;
	for (oCGameObject* object : objects)
		if (_Contains(object->GetGoName(), part) && object->GetPos().GetDistance(place) <= maxRadius)
			out.AddCopy(object);
}

oCGameObject* oCGameScene::Sc_FindNearestGoContaining(oCTString<char> const& part, oCTypedPtr const& position, float maxRadius) const
{
	return oCGameObject::FindNearestContaining(m_vpGameObjects.GetBuffer(), part, position, maxRadius);
}

// Starts from an empty vector, so an empty result means either no match or an unusable position.
// The vector holds pointers to the scene's objects, not copies of them.
oCTVector<oCGameObject*> oCGameScene::Sc_FindAllGoContaining(oCTString<char> const& part, oCTypedPtr const& position, float maxRadius) const
{
	oCTVector<oCGameObject*> out;
	oCGameObject::FindAllContaining(m_vpGameObjects.GetBuffer(), part, position, maxRadius, out);
	return out;
}

void _oRegisterSceneSearchMethods(oCMetaClass& meta)
{
	// The argument names follow the order of the C++ parameters: part, position, then radius.
	oIMetaMethod* method =
		oREGISTER_METHOD(meta, oCGameScene, Sc_FindNearestGoContaining, 0x025B6A69, "SubName", "Position", "MaxRadius");
	method->SetHelp("Find nearest game object which contains given string");
	method = oREGISTER_METHOD(meta, oCGameScene, Sc_FindAllGoContaining, 0x025B6A6A, "SubName", "Position", "MaxRadius");
	method->SetHelp("Find all game object which contains given string");
}
