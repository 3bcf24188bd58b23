// Game-object components: the base's short name and stored form (with the
// retired settings reference of older data), and the transformed component
// that follows its object's transform while registered.

#include "Engine/Objects/oGameObject.h"
#include "Reflection/oMetaClass.h"
#include "Resource/oResourceRef.h"
#include "Serialization/oSerializer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameObjectTestTypes.h"
#include "Support/TestSerialization.h"
#include "Support/TestStrings.h"

// Records "<mask> initial|current" for each notification.
class oCGoCptTestFollower : public oITransformedGoCpt
{
	// The id, the class name and the super class id 194963452 are written out again in the class
	// table of oFollowerFile; a change here has to be made there too.
	oREFLECTED_VIRTUAL_CLASS(oCGoCptTestFollower, oITransformedGoCpt, 95341)
public:
	void GoTransformChanged(unsigned int mask, bool initial) override
	{
		m_asTrace.push_back(std::to_string(mask) + (initial ? " initial" : " current"));
	}
	// Grows with every notification and is never emptied by the class; a test clears it where it
	// needs a fresh start.
	std::vector<std::string> m_asTrace;
};

void oCGoCptTestFollower::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCGoCptTestFollower)

TEST(GoComponents, ClassesAndShortName)
{
	oIMetaClass const& base = *oCTRegisterClass<oCGoComponent>::MetaClass();
	EXPECT_EQ(base.GetId(), 3845428u);
	// Minor 3 here and minor 1 for the transformed component below are the pair that
	// OlderMinorsOfTheStoredParts loads as the current form.
	EXPECT_EQ(base.GetVersion(), oCVersion(1, 3));
	oIMetaClass const& transformed = *oCTRegisterClass<oITransformedGoCpt>::MetaClass();
	EXPECT_EQ(transformed.GetId(), 194963452u);
	EXPECT_EQ(transformed.GetSuperClass(), &base);
	EXPECT_EQ(transformed.GetVersion(), oCVersion(1, 1));

	oCGoComponent plain;
	oCTString<char> name;
	// Without a name of its own the component answers with a text for its class; once SetName has
	// been called, that name wins. The same string is reused, so each call must replace the old
	// content.
	plain.BuildShortName(name);
	EXPECT_EQ(oStr(name), "Component");
	oITransformedGoCpt moved;
	moved.BuildShortName(name);
	EXPECT_EQ(oStr(name), "Transformed component");
	plain.SetName(oCTStrLiteral<char>("Mesh"));
	plain.BuildShortName(name);
	EXPECT_EQ(oStr(name), "Mesh");
	EXPECT_FALSE(plain.IsGameUpdatable());
}

TEST(GoComponents, FollowerTracesTheObjectsTransformChanges)
{
	oCEngineTestGo object;
	oCGoCptTestFollower follower;
	// Set before registration, which is when the subscription takes effect.
	follower.SetFollowGoTransform(true);
	object.AddExistingComponent(follower, oCTStrLiteral<char>("Follower"));
	object._GameRegister();
	object.SetInitPos(oCVec3(1.f, 2.f, 3.f));
	object.SetCurRot(oCQuaternion::Identity);
	// A position change arrives as mask 7 and a rotation change as 56, two values with no bit in
	// common; the flag tells the initial transform from the current one.
	EXPECT_EQ(follower.m_asTrace, (std::vector<std::string>{"7 initial", "56 current"}));

	// Off while registered: silent at once; on again: heard at once.
	follower.SetFollowGoTransform(false);
	object.SetCurPos(oCVec3::Null);
	EXPECT_EQ(follower.m_asTrace.size(), 2u);
	follower.SetFollowGoTransform(true);
	// A double subscription would show as two "56 initial" entries after the single SetInitRot
	// below.
	follower.SetFollowGoTransform(true); // a second switch does not subscribe twice
	object.SetInitRot(oCQuaternion::Identity);
	EXPECT_EQ(follower.m_asTrace, (std::vector<std::string>{"7 initial", "56 current", "56 initial"}));

	// Unregistered: nothing; switched on while unregistered: from the next
	// registration only.
	object._GameUnregister();
	follower.m_asTrace.clear();
	follower.SetFollowGoTransform(false);
	follower.SetFollowGoTransform(true);
	object.SetCurPos(oCVec3::Null);
	EXPECT_TRUE(follower.m_asTrace.empty());
	// Registering sends no notification itself: the trace then holds just the entry for the
	// SetCurPos that follows.
	object._GameRegister();
	object.SetCurPos(oCVec3::Null);
	EXPECT_EQ(follower.m_asTrace, (std::vector<std::string>{"7 current"}));
	object._GameUnregister();
}

// Appends its name to a shared trace; may stop following from inside its call.
class oCGoCptTestNamedFollower : public oITransformedGoCpt
{
	oREFLECTED_VIRTUAL_CLASS(oCGoCptTestNamedFollower, oITransformedGoCpt, 95342)
public:
	void GoTransformChanged(unsigned int mask, bool initial) override
	{
		*m_psTrace += GetName().Sz();
		// Unsubscribes while the object is still telling its followers, so the list changes during
		// the walk. The name is already in the trace by then: the follower is heard this one last
		// time.
		if (m_bLeaveWhenTold)
			SetFollowGoTransform(false);
	}
	// Not owned, and used without a null check, so it must be set before the first notification.
	std::string* m_psTrace = nullptr;
	bool m_bLeaveWhenTold = false;
};

void oCGoCptTestNamedFollower::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCGoCptTestNamedFollower)

TEST(GoComponents, FollowersAreToldInSubscriptionOrder)
{
	// Six followers: more than the object keeps in place.
	oCEngineTestGo object;
	std::string trace;
	oCGoCptTestNamedFollower followers[6];
	char const* const names[6] = {"A", "B", "C", "D", "E", "F"};
	for (unsigned i = 0; i < 6; ++i)
	{
		// All six follow before the object is registered, so they subscribe during registration,
		// in the order they were added.
		followers[i].m_psTrace = &trace;
		followers[i].SetFollowGoTransform(true);
		object.AddExistingComponent(followers[i], oCTStr<char>(names[i]));
	}
	object._GameRegister();
	// Returns what a single move adds to the trace. The position is the same each time, yet every
	// call is expected to be heard: setting a transform notifies even when the value does not
	// change.
	auto move = [&] {
		trace.clear();
		object.SetCurPos(oCVec3::Null);
		return trace;
	};
	typedef oCGoCptTestNamedFollower* oTFollowers;
	// Steps build on each other: each change starts from the list the previous step left, so rows
	// cannot be reordered or removed alone. The change is a plain function pointer, so the lambdas
	// capture nothing and get the followers as an argument.
	struct oSStep
	{
		char const* m_szWhy;
		void (*m_pChange)(oTFollowers f);
		char const* m_szHeard;
	};
	oSStep const steps[] = {
		{"registration order", [](oTFollowers) {}, "ABCDEF"},
		{"B off and on again: last",
			[](oTFollowers f) {
				f[1].SetFollowGoTransform(false);
				f[1].SetFollowGoTransform(true);
			},
			"ACDEFB"},
		{"A and D off: the rest keep their order",
			[](oTFollowers f) {
				// From "ACDEFB", taking out A and D leaves "CEFB".
				f[0].SetFollowGoTransform(false);
				f[3].SetFollowGoTransform(false);
			},
			"CEFB"},
		{"C leaves while told: E is not missed", [](oTFollowers f) { f[2].m_bLeaveWhenTold = true; }, "CEFB"},
		{"C has left", [](oTFollowers) {}, "EFB"},
		{"all off",
			[](oTFollowers f) {
				// A, C and D are already off at this point; switching them off again must do no
				// harm.
				for (unsigned i = 0; i < 6; ++i)
					f[i].SetFollowGoTransform(false);
			},
			""},
		{"all on again, in reverse",
			[](oTFollowers f) {
				// The decrement sits in the condition so that an unsigned index can count down:
				// the body sees 5 to 0, and the test on 0 ends the loop.
				for (unsigned i = 6; i-- > 0;)
				{
					// With the flag left on, C would still be heard in "FEDCBA" but would leave
					// during that call and be missing from the final "ABCDEF".
					f[i].m_bLeaveWhenTold = false;
					f[i].SetFollowGoTransform(true);
				}
			},
			"FEDCBA"},
	};
	for (oSStep const& step : steps)
	{
		step.m_pChange(followers);
		EXPECT_EQ(move(), step.m_szHeard) << step.m_szWhy;
	}
	object._GameUnregister();
	EXPECT_EQ(move(), "") << "unregistered";
	// Unregistering the object empties the list, though the components keep their follow flags.
	EXPECT_EQ(object._GetTransformFollowerCount(), 0u);
	object._GameRegister();
	// The flags bring everyone back, in component order; the reverse order of the last step is
	// forgotten.
	EXPECT_EQ(move(), "ABCDEF") << "registered again: registration order";
	object._GameUnregister();
}

TEST(GoComponents, FollowFlagRoundTrips)
{
	for (bool binary : {false, true})
	{
		oCGoCptTestFollower from;
		// A fresh follower does not follow, so true is the value that can prove the flag was
		// stored.
		from.SetFollowGoTransform(true);
		std::string const data = oTestSaveObject(from, binary);
		oCGoCptTestFollower to;
		ASSERT_TRUE(oTestLoadObject(to, data, binary)) << binary;
		EXPECT_TRUE(to.GetFollowGoTransform()) << binary;
	}
}

// The follower's file with the given minors of the component and transformed
// parts; the body after the atom's sync word is given.
static std::string oFollowerFile(unsigned componentMinor, unsigned transformedMinor, char const* body)
{
	// Each class line holds an index, name, id, version and, after "<", the id of the super class,
	// which links the follower up to oISerializable. The object is of class C1, the follower. The
	// two minors are the only varying versions; the others must match the registered classes.
	return "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=6\n"
		   "*Class0=oIGameAtom[45428](1.1)<[836570]\n*Class1=oCGoCptTestFollower[95341](1.0)<[194963452]\n"
		   "*Class2=oISynchronizable[836570](1.1)<[1941868]\n*Class3=oISerializable[1941868](1.0)\n"
		   "*Class4=oCGoComponent[3845428](1." +
		   std::to_string(componentMinor) + ")<[45428]\n*Class5=oITransformedGoCpt[194963452](1." + std::to_string(transformedMinor) +
		   ")<[3845428]\n*Objects=0\nObject=C1\n{\nb|(null)=0\n" + body + "}\n";
}

TEST(GoComponents, OlderMinorsOfTheStoredParts)
{
	// C3 is an index into the table of oFollowerFile, where it stands for oISerializable.
	char const* const settings = "m_oSettings=C3\n{\ns|(null)=Settings\ns|(null)=Mesh.ot\n}\n";
	struct oSCase
	{
		unsigned m_uComponentMinor, m_uTransformedMinor;
		bool m_bSettings, m_bFollowStored, m_bLoads, m_bFollows;
		char const* m_szWhy;
	};
	// For example {2, 1, true, true, true, true}: the body is the settings block followed by the
	// flag, the block is skipped and the flag is read. In the last row the same body meets minor
	// 3, where the flag is expected first, and loading must fail.
	oSCase const cases[] = {
		{3, 1, false, true, true, true, "the current form"},
		{3, 0, false, false, true, false, "a transformed part of minor 0 has no flag and does not follow"},
		{2, 1, true, true, true, true, "minor 2 carries a settings reference, read and dropped"},
		{1, 1, true, true, true, true, "so does minor 1"},
		{0, 1, false, true, true, true, "minor 0 has none"},
		{3, 1, true, true, false, false, "minor 3 has none: a reference there is not the flag"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		// The order matters: the component's part is read before the transformed part, so the
		// settings come ahead of the flag. With neither, the body is empty.
		std::string body = c.m_bSettings ? settings : "";
		if (c.m_bFollowStored)
			body += "b|m_bFollowGoTransform=1\n";
		oCGoCptTestFollower follower;
		ASSERT_EQ(oTestLoadObject(follower, oFollowerFile(c.m_uComponentMinor, c.m_uTransformedMinor, body.c_str()), false), c.m_bLoads);
		// After a refused load the follower's content is not looked at.
		if (!c.m_bLoads)
			continue;
		EXPECT_EQ(follower.GetFollowGoTransform(), c.m_bFollows);
		// Registering a component that does not follow subscribes to nothing.
		oCEngineTestGo object;
		object.AddExistingComponent(follower, oCTStrLiteral<char>("F"));
		object._GameRegister();
		object.SetCurPos(oCVec3::Null);
		// One SetCurPos gives one entry for a follower and none otherwise.
		EXPECT_EQ(follower.m_asTrace.size(), c.m_bFollows ? 1u : 0u);
		object._GameUnregister();
	}
}
