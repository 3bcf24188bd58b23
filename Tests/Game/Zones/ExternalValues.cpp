// The external-values object: its target and its class, the parents kept
// once and inherited only from sets of the same class or a super class,
// applying, and its stored forms (1.0 typed by a stand-in class).

#include <gtest/gtest.h>

#include <string>

#include "Game/Edition/oExternalValuesGo.h"
#include "Game/Logic/oToggleGo.h"
#include "Logic/LogicTestSupport.h"
#include "Reflection/oMetaClass.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"
#include "Zones/StandInForms.h"

namespace
{
	// Id by which AddInitValue finds the toggle's field. The apply test reads the effect in
	// m_bInitValue, so the two have to name the same field.
	constexpr unsigned c_uToggleInitValueId = 6113;

	// A sub-class of the toggle: a set for it is not inherited by one for the toggle.
	class oCTestSubToggleGo : public oCToggleGo
	{
		// Adds no members: what counts is the class relation, which makes a set for this class
		// narrower than a set for oCToggleGo.
		oREFLECTED_VIRTUAL_CLASS(oCTestSubToggleGo, oCToggleGo, 1430401)
	};

	// The 1.0 form: the value set and the target, no parents.
	class oCExternalValuesF0 : public oIImmaterialGo
	{
		// The class name is as long as "oCExternalValuesGo", 18 characters, because the binary
		// conversion overwrites the name in place and could not make room for a longer one.
		oREFLECTED_VIRTUAL_CLASS(oCExternalValuesF0, oIImmaterialGo, 1430402)
	public:
		bool Serialize(oISerializer& s) override
		{
			// The order of the calls is the stored order: base, value set, target. The chain stops
			// at the first part that fails and returns false.
			return oIImmaterialGo::Serialize(s) && s.Serialize(static_cast<oISerializable&>(m_oSet), nullptr) && m_oTarget.Serialize(s, nullptr);
		}
		oCExternalValueSet m_oSet;
		oCTGoPtr<oCGameObject> m_oTarget{*this, oSGoPtrContext::Default};
	};

	// Adds one value to the set, for the toggle's initial-value field. The field lookup must
	// succeed, as its result is dereferenced at once; the class therefore has to be registered
	// with that field id.
	void AddInitValue(oCExternalValueSet& set, bool value)
	{
		oCExternalValue* external = oNew<oCExternalValue>();
		external->SetMetaField(*oCTRegisterClass<oCToggleGo>::MetaClass()->FindField(c_uToggleInitValueId, true), true);
		external->SetValue(oCVariant(&value, *oSTMetaTypeOf<bool>::Get(), false));
		set._AddValue(*external);
	}

	// Makes a pointer that holds a name but no owner. This lets the tests see that _Ui_SetParents
	// supplies the owner itself.
	oCExternalValuesGo::oTParentPtr Parent(char const* name)
	{
		oCExternalValuesGo::oTParentPtr p;
		p.SetTargetName(oCTStr<char>(name));
		return p;
	}
} // namespace
// Empty because the sub-class reflects no fields of its own; the registration still needs the
// definition.
void oCTestSubToggleGo::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestSubToggleGo)
void oCExternalValuesF0::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCExternalValuesF0)

TEST(ExternalValuesGo, Registration)
{
	oExpectClassRegistration({"oCExternalValuesGo", 140872333, "oIImmaterialGo", 1, 1, false});
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCExternalValuesGo>::MetaClass()->GetLabel()), "External values");
	// The method is looked up by id first and its name compared afterwards, so a renumbered method
	// and a renamed one fail at different lines.
	oIMetaMethod const* apply = oCTRegisterClass<oCExternalValuesGo>::MetaClass()->FindMethod(140872338, true);
	ASSERT_NE(apply, nullptr);
	EXPECT_EQ(oTestStr(apply->GetName()), "_Ui_Apply");
	EXPECT_TRUE(apply->HasFlags(2));
}

TEST(ExternalValuesGo, TargetAndApply)
{
	oSLogicScene scene;
	oCToggleGo& toggle = scene.Add<oCToggleGo>("Toggle");
	oCExternalValuesGo& values = scene.Add<oCExternalValuesGo>("Values");
	scene.Start();
	// With no target set the class id is 0, and the name shown for it is that of the null class.
	EXPECT_EQ(oTestStr(values.GetTargetClassName()), "oCNullClass");
	// The value is added before there is a target, so the first apply has something to write and
	// still must not touch the toggle, although the toggle is already in the scene.
	AddInitValue(values.GrabValueSet(), true);
	values._Ui_Apply();
	EXPECT_FALSE(toggle.m_bInitValue) << "without a resolved target nothing is applied";

	// Has neither an owner nor an object of that name in the scene, so it stays unresolved when it
	// is handed over.
	oCTGoPtr<oCGameObject> unresolved;
	unresolved.SetTargetName(oCTStrLiteral<char>("Nobody"));
	values._Ui_SetTargetPtr(unresolved);
	EXPECT_EQ(values.GetValueSet().GetTargetMetaClassId(), 0u) << "an unresolved pointer leaves the class";
	// This pointer has the object as its owner and is resolved by an explicit call, since naming
	// the target is followed here by no scene step that could do it. The assertion keeps a failed
	// lookup from looking like a fault in the setter.
	oCTGoPtr<oCGameObject> target(values, oSGoPtrContext::Default);
	target.SetTargetName(oCTStrLiteral<char>("Toggle"));
	target._TryToResolve(oSGoPtrResolvingChangeReason::NewTargetName);
	ASSERT_TRUE(target.IsResolved());
	// Setting a resolved target also gives the value set the target's class: the id goes from 0 to
	// that of oCToggleGo.
	values._Ui_SetTargetPtr(target);
	EXPECT_EQ(values.GetValueSet().GetTargetMetaClassId(), oCToggleGo::c_uClassId);
	EXPECT_EQ(oTestStr(values.GetTargetClassName()), "oCToggleGo");
	// Same value set as in the first apply; the resolved target is what has changed, so the
	// toggle's new state is due to it.
	values._Ui_Apply();
	EXPECT_TRUE(toggle.m_bInitValue) << "applied to the resolved target";
}

TEST(ExternalValuesGo, Parents)
{
	oSLogicScene scene;
	oCExternalValuesGo& values = scene.Add<oCExternalValuesGo>("Values");
	oCExternalValuesGo& super = scene.Add<oCExternalValuesGo>("Super");
	oCExternalValuesGo& same = scene.Add<oCExternalValuesGo>("Same");
	oCExternalValuesGo& sub = scene.Add<oCExternalValuesGo>("Sub");
	oCExternalValuesGo& unset = scene.Add<oCExternalValuesGo>("Unset");
	// The classes are assigned before the parents are set, because inheritance is decided by
	// comparing each parent's class with that of this set. "Unset" keeps no class on purpose.
	values.GrabValueSet().SetTargetMetaClassId(oCToggleGo::c_uClassId);
	super.GrabValueSet().SetTargetMetaClassId(oIImmaterialGo::c_uClassId);
	same.GrabValueSet().SetTargetMetaClassId(oCToggleGo::c_uClassId);
	sub.GrabValueSet().SetTargetMetaClassId(oCTestSubToggleGo::c_uClassId);
	scene.Start();

	oCTVector<oCExternalValuesGo::oTParentPtr> parents;
	// Seven names with two repeats. The second "Super" and the second "Same" are dropped and the
	// rest keep their order, which leaves five.
	for (char const* name : {"Super", "Sub", "Super", "Same", "Unset", "Nobody", "Same"})
		parents.AddCopy(Parent(name));
	values._Ui_SetParents(parents);
	std::string kept;
	// The list kept for editing is wider than what is inherited: it holds five names, including
	// "Nobody", which matches no object, whereas of the four real parents just "Super" and "Same"
	// give their sets.
	for (auto const& p : values._Ui_GetParents())
	{
		kept += (kept.empty() ? "" : ",") + oTestStr(p.GetTargetName());
		EXPECT_EQ(p.GetOwner(), &values) << "rebuilt with the object as owner";
	}
	EXPECT_EQ(kept, "Super,Sub,Same,Unset,Nobody") << "duplicates kept once, the first staying";
	EXPECT_TRUE(values.GetValueSet().HasParent(super.GetValueSet())) << "a super class's set is inherited";
	EXPECT_TRUE(values.GetValueSet().HasParent(same.GetValueSet()));
	EXPECT_FALSE(values.GetValueSet().HasParent(sub.GetValueSet())) << "a sub-class's set is not";
	EXPECT_FALSE(values.GetValueSet().HasParent(unset.GetValueSet())) << "nor one without a class";

	// Appends an empty entry after the five kept ones, so the length becomes 6 and the new entry
	// has index 5. Unlike a repeated name, an empty pointer is not filtered out here.
	values._Ui_AddParent();
	EXPECT_EQ(values._Ui_GetParents().GetLength(), 6u);
	EXPECT_TRUE(values._Ui_GetParents()[5].IsEmpty());
}

TEST(ExternalValuesGo, StoredForms)
{
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCExternalValuesGo values;
		values.GrabValueSet().SetTargetMetaClassId(oCToggleGo::c_uClassId);
		AddInitValue(values.GrabValueSet(), true);
		oCTVector<oCExternalValuesGo::oTParentPtr> parents;
		// No object of this name exists in the test; a parent is stored by name, so it must
		// survive the round trip without being resolved.
		parents.AddCopy(Parent("level:Base"));
		values._Ui_SetParents(parents);
		oCExternalValuesGo back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(values, binary), binary));
		EXPECT_EQ(back.GetValueSet().GetTargetMetaClassId(), oCToggleGo::c_uClassId);
		EXPECT_EQ(back.GetValueSet().GetValues().GetLength(), 1u);
		ASSERT_EQ(back._Ui_GetParents().GetLength(), 1u);
		EXPECT_EQ(oTestStr(back._Ui_GetParents()[0].GetTargetName()), "level:Base");
		// The loaded pointer must belong to the object that was loaded, not to the one that was
		// saved.
		EXPECT_EQ(back._Ui_GetParents()[0].GetOwner(), &back);

		// The old object is given a class and a target but no values, which is enough to show that
		// both are read from the 1.0 layout.
		oCExternalValuesF0 old;
		old.m_oSet.SetTargetMetaClassId(oCToggleGo::c_uClassId);
		old.m_oTarget.SetTargetName(oCTStrLiteral<char>("Toggle"));
		std::string const data =
			oTestAsStoredClass(oTestSaveObject(old, binary), "oCExternalValuesF0", 1430402, "oCExternalValuesGo", 140872333, 0, binary);
		// Loads into the same object as before, which still holds "level:Base" from the first
		// load. The parent count must go from 1 to 0, so the load has to clear the old list and
		// not merely skip it.
		ASSERT_TRUE(oTestLoadObject(back, data, binary));
		EXPECT_EQ(back._Ui_GetParents().GetLength(), 0u) << "a 1.0 file loads with no parents";
		EXPECT_EQ(oTestStr(back.GetTargetPtr().GetTargetName()), "Toggle");
		EXPECT_EQ(back.GetValueSet().GetTargetMetaClassId(), oCToggleGo::c_uClassId);
	}
}
