// Spatialised events: who hears an event (range, radius, filters, the
// exact class), in which order, from where (the record's position or the
// force-position object's), receivers joining and leaving the scene's list,
// and the stored forms.

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "Game/Logic/oBasicSignalGo.h"
#include "Game/Objects/oPosRotGo.h"
#include "Game/Zones/oSpatializedEvents.h"
#include "Logic/LogicTestSupport.h"
#include "Reflection/oMetaClass.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// "<tag> <x> <y> <z>" of the record that fired it, into the trace.
	class oCTestPlaceCall : public oIGameCall
	{
		// Game call that makes the position visible to a test: when it fires, it writes its tag
		// and the position from the signal record it was fired with.
		oREFLECTED_VIRTUAL_CLASS(oCTestPlaceCall, oIGameCall, 1430301)
	public:
		void Call() override
		{
			oCVec3 const p = GetSignalInfo()->GetPosition();
			char text[96];
			// %g drops trailing zeros, so 10.5, 0, 0 is traced as "10.5 0 0", which is the form
			// the expected strings use. Longer text is cut at the buffer's size.
			std::snprintf(text, sizeof text, "%s %g %g %g", m_szTag, double(p.m_fX), double(p.m_fY), double(p.m_fZ));
			oCSceneTrace::Add(text);
		}
		// Holds the pointer alone, so the tag must outlive the call; the test gives it a string
		// literal.
		char const* m_szTag = "";
	};

	// A class derived from the receiver: it hears nothing.
	class oCTestDerivedReceiverGo : public oCSpatiatializedEventReceiverGo
	{
		// Has the members and behaviour of its base and differs in its class alone, so silence
		// from it can be due to nothing but the class check.
		oREFLECTED_VIRTUAL_CLASS(oCTestDerivedReceiverGo, oCSpatiatializedEventReceiverGo, 1430302)
	};

	// Adds a receiver whose name is also the tag its signal logs, which is how Heard() can report
	// receivers by name. The type parameter lets a derived receiver be set up in exactly the same
	// way.
	template <class T = oCSpatiatializedEventReceiverGo>
	T& AddReceiver(oSLogicScene& scene, char const* name, oCVec3 const& at, char const* filter = "")
	{
		T& r = scene.Add<T>(name);
		r.SetInitialPos(at);
		r.m_sMessageFilter = filter;
		oTestAddLog(r.m_oSignal, name);
		return r;
	}

	// The receivers that heard, in the order their signals fired (the
	// delayed-call step runs one due time's calls last queued first).
	std::string Heard(oSLogicScene& scene)
	{
		// A signal's logged calls are queued, not run inside Send(), so one tick has to pass
		// before the tags can be read.
		scene.m_oRun.Step(c_fTick);
		std::string const tags = scene.Tags();
		std::vector<std::string> names;
		size_t at = 0;
		// Splits the comma-separated tags. The last one has no comma after it, so its end is the
		// string's length and the next start lies past it, which ends the loop. An empty string
		// gives no names.
		while (at < tags.size())
		{
			size_t end = tags.find(',', at);
			if (end == std::string::npos)
				end = tags.size();
			// Inserting at the front undoes the reversed run order: the tags "R,Q,P" come out as
			// "P,Q,R".
			names.insert(names.begin(), tags.substr(at, end - at));
			at = end + 1;
		}
		std::string out;
		for (std::string const& n : names)
			out += (out.empty() ? "" : ",") + n;
		return out;
	}
} // namespace
void oCTestPlaceCall::StaticConstructor(oCMetaClass&) {}
// Registers the test class under the id in its declaration; it has no fields to reflect, hence the
// empty constructor above.
oREGISTER_CLASS(oCTestPlaceCall)
void oCTestDerivedReceiverGo::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestDerivedReceiverGo)

TEST(SpatializedEvents, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCSpatiatializedEventReceiverGo", 202310629, "oCGameObject", 1, 0, false},
		{"oCSpatiatializedEventGameCall", 202310188, "oIGameCall", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCSpatiatializedEventReceiverGo>::MetaClass()->GetLabel()), "Basic spatialized event receiver");
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCSpatiatializedEventGameCall>::MetaClass()->GetLabel()), "Spatialized Event");
}

// Events sent from the origin to receivers P (filter "Bell") at (1, 0, 0),
// Q (no filter) at (0, 2, 0) and R (filter "Horn") at (2, 2, 0), in that
// scene order.
TEST(SpatializedEvents, WhoHears)
{
	// Comparisons with NaN are false, so this row tests that the range check accepts a receiver on
	// a true comparison rather than rejecting it on one.
	float const nan = std::numeric_limits<float>::quiet_NaN();
	struct
	{
		// Each row gives what is sent, the radius, the names expected in scene order, and the
		// reason, which doubles as the trace shown on failure.
		char const* m_szMessage;
		float m_fRadius;
		char const* m_szHeard;
		char const* m_szWhy;
	} const rows[] = {
		{"", 3.f, "P,Q,R", "an empty message reaches every receiver in range, whatever its filter"},
		{"Bell", 3.f, "P,Q", "an empty filter hears every message; another filter does not"},
		{"bell", 3.f, "Q", "filters are case-sensitive"},
		{"", 2.f, "P,Q", "exactly at the radius hears"},
		{"", 1.9999f, "P", "just within the box of the radius but beyond it does not"},
		{"", 2.8f, "P,Q", "inside the box of the radius, beyond the sphere (R at 2.83)"},
		{"", -1.f, "", "a negative radius reaches none"},
		{"", nan, "", "a NaN radius reaches none"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// A new scene for each row, so calls still queued or receivers listed for one row can't
		// affect the next.
		oSLogicScene scene;
		// Distances from the origin are 1 for P, 2 for Q and about 2.83 for R. A radius of 2.8
		// therefore still reaches R's coordinates of 2 on each axis but not R itself.
		AddReceiver(scene, "P", oCVec3(1.f, 0.f, 0.f), "Bell");
		AddReceiver(scene, "Q", oCVec3(0.f, 2.f, 0.f));
		AddReceiver(scene, "R", oCVec3(2.f, 2.f, 0.f), "Horn");
		scene.Start();
		oCSpatiatializedEventGameCall event;
		event.m_sMessage = row.m_szMessage;
		event.m_fRadius = row.m_fRadius;
		// Send() returns how many receivers it reached and leaves their calls queued; Heard() then
		// runs them, so the count and the effect are checked separately.
		unsigned const count = event.Send(scene.m_oRun.GrabScene(), oCVec3(0.f, 0.f, 0.f));
		std::string const heard = Heard(scene);
		EXPECT_EQ(heard, row.m_szHeard);
		// The number of names is one more than the number of commas. The empty string is handled
		// apart, as the same sum would give 1 for it.
		EXPECT_EQ(count, heard.empty() ? 0u : unsigned(1 + std::count(heard.begin(), heard.end(), ',')));
	}
}

// Scene order, the exact class, and receivers joining and leaving.
TEST(SpatializedEvents, OrderClassAndMembership)
{
	oSLogicScene scene;
	// "Second" is added first and lies 1 unit away, while "First" is added last and lies at the
	// origin. Sorting by distance or by name would put "First" in front, so the expected result
	// proves the scene's order.
	AddReceiver(scene, "Second", oCVec3(0.f, 0.f, 1.f));
	AddReceiver<oCTestDerivedReceiverGo>(scene, "Derived", oCVec3(0.f, 0.f, 0.f));
	AddReceiver(scene, "First", oCVec3(0.f, 0.f, 0.f));
	scene.Start();
	oCSpatiatializedEventGameCall event;
	// The message and the receivers' filters are left empty, and a radius of 5 covers every
	// position used, so neither filter nor range explains who is missing.
	event.m_fRadius = 5.f;
	event.Send(scene.m_oRun.GrabScene(), oCVec3(0.f, 0.f, 0.f));
	EXPECT_EQ(Heard(scene), "Second,First") << "in the scene's order; a derived class hears nothing";

	// Built as a separate level after the scene has started, so its receiver can join and leave
	// the running scene as a unit.
	oCGameLevel later;
	oCSpatiatializedEventReceiverGo& late = *oTestAddNamedGo<oCSpatiatializedEventReceiverGo>(later, "Late");
	oTestAddLog(late.m_oSignal, "Late");
	scene.m_oRun.AddLevel(later);
	// The same event object is sent three times; what differs between the sends is the receivers
	// registered at that moment.
	event.Send(scene.m_oRun.GrabScene(), oCVec3(0.f, 0.f, 0.f));
	EXPECT_EQ(Heard(scene), "Second,First,Late") << "a receiver registered since is listed";
	scene.m_oRun.RemoveLevel(later);
	event.Send(scene.m_oRun.GrabScene(), oCVec3(0.f, 0.f, 0.f));
	EXPECT_EQ(Heard(scene), "Second,First") << "one unregistered since is not";
}

// Through a signal: the record's position, or the force-position object's
// current one when it resolves; the receiver's record carries the event's
// position.
TEST(SpatializedEvents, WhereTheEventIsSent)
{
	oSLogicScene scene;
	oCBasicSignalGo& bell = scene.Add<oCBasicSignalGo>("Bell");
	oCDummyGo& tower = scene.Add<oCDummyGo>("Tower");
	oCSpatiatializedEventReceiverGo& ear = scene.Add<oCSpatiatializedEventReceiverGo>("Ear");
	// With the event's radius of 1 the ear hears what happens between x = 9 and x = 11 on its
	// axis, so both sending positions have to be close to it.
	ear.SetInitialPos(oCVec3(10.f, 0.f, 0.f));
	// Attached to the ear's signal, not the bell's, so it shows the record the receiver was given
	// by the event.
	oCTestPlaceCall& place = *oNew<oCTestPlaceCall>();
	place.m_szTag = "heard";
	ear.m_oSignal.AddCall(place, false);
	// Despite its name the call is used twice: the first time its force position names no object,
	// later it is pointed at "Tower".
	oCSpatiatializedEventGameCall& unresolved = *oNew<oCSpatiatializedEventGameCall>();
	unresolved.m_fRadius = 1.f;
	unresolved.m_pForcePosition.SetTargetName(oCTStrLiteral<char>("Nobody"));
	bell.m_oSignal.AddCall(unresolved, false);
	scene.Start();
	// 10.5 is half a unit from the ear and so in range. Tracing 10.5 rather than the ear's own 10
	// shows that the receiver passes on the event's position.
	bell.m_oSignal.Call(oCGameCallSignalInfo(bell, oCVec3(10.5f, 0.f, 0.f)));
	scene.m_oRun.Step(c_fTick);
	EXPECT_EQ(oCSceneTrace::Text("heard"), "heard 10.5 0 0\n") << "an unresolved force position keeps the record's";

	// Drops the first line, so the next comparison sees the second event's trace alone.
	oCSceneTrace::Clear();
	unresolved.m_pForcePosition.SetTargetName(oCTStrLiteral<char>("Tower"));
	// The tower is moved after the start, so its current position differs from the one it started
	// at. It ends about 0.71 from the ear, inside the radius of 1.
	tower.SetPos(oCVec3(9.5f, 0.f, 0.5f));
	// The record's position is 40 units from the ear, far out of range; the ear can hear this call
	// only if the tower's position replaces it.
	bell.m_oSignal.Call(oCGameCallSignalInfo(bell, oCVec3(50.f, 0.f, 0.f)));
	scene.m_oRun.Step(c_fTick);
	EXPECT_EQ(oCSceneTrace::Text("heard"), "heard 9.5 0 0.5\n") << "the force-position object's current position";
	oCTString<char> name;
	// The call's short name is the message it sends.
	unresolved.m_sMessage = "Ring";
	unresolved.BuildShortName(name);
	EXPECT_EQ(oTestStr(name), "Ring");
}

TEST(SpatializedEvents, StoredForms)
{
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCSpatiatializedEventReceiverGo r;
		r.m_sMessageFilter = "Bell";
		r.SetInitialPos(oCVec3(1.f, 2.f, 3.f));
		r.m_fRadius = 4.f;
		// One call on the signal, so the load must also re-create the receiver's signal content
		// and not just its plain fields.
		oTestAddLog(r.m_oSignal, "x");
		oCSpatiatializedEventReceiverGo r2;
		ASSERT_TRUE(oTestLoadObject(r2, oTestSaveObject(r, binary), binary));
		EXPECT_EQ(oTestStr(r2.m_sMessageFilter), "Bell");
		EXPECT_EQ(r2.GetInitialPos(), oCVec3(1.f, 2.f, 3.f));
		// The current position was not set directly; after loading, it has to agree with the
		// stored initial one.
		EXPECT_EQ(r2.GetPos(), oCVec3(1.f, 2.f, 3.f));
		EXPECT_EQ(r2.m_fRadius, 4.f);
		EXPECT_EQ(r2.m_oSignal.GetGameCalls().GetLength(), 1u);

		// The event is stored as a call inside a signal, which is how the tests use it, so the
		// load has to pick the right call class from the data.
		oCBasicSignalGo holder;
		oCSpatiatializedEventGameCall& e = *oNew<oCSpatiatializedEventGameCall>();
		e.m_sMessage = "Horn";
		e.m_fRadius = 7.5f;
		e.m_fDelay = 0.5f;
		e.m_pForcePosition.SetTargetName(oCTStrLiteral<char>("Tower"));
		holder.m_oSignal.AddCall(e, false);
		oCBasicSignalGo holder2;
		ASSERT_TRUE(oTestLoadObject(holder2, oTestSaveObject(holder, binary), binary));
		ASSERT_EQ(holder2.m_oSignal.GetGameCalls().GetLength(), 1u);
		// The signal hands out its calls by base type. The cast gives null if the loader made a
		// call of another class, and the assertion stops before the fields are read.
		auto const* e2 = dynamic_cast<oCSpatiatializedEventGameCall const*>(holder2.m_oSignal.GetGameCalls().GetFirst());
		ASSERT_NE(e2, nullptr);
		EXPECT_EQ(oTestStr(e2->m_sMessage), "Horn");
		EXPECT_EQ(e2->m_fRadius, 7.5f);
		EXPECT_EQ(e2->m_fDelay, 0.5f);
		// The target is kept by name, so it comes back although no "Tower" exists here.
		EXPECT_EQ(oTestStr(e2->m_pForcePosition.GetTargetName()), "Tower");
	}
}
