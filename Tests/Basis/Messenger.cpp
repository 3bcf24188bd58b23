/*
 * Tests the message queue: messages are added with a target and an argument, and Dispatch sends
 * them first in, first out. The targets write a line or a number for what they receive, so one
 * comparison shows which messages arrived and in what order. Some targets queue or remove messages
 * from inside their own callback, which covers changes to the queue while a dispatch is running.
 * Targets and their line lists are locals that must outlive the dispatch, because messages and
 * targets refer to them by address.
 */
#include "Basis/oGameScene.h"
#include "Basis/oMessenger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
	typedef std::vector<std::string> oTLines;

	// A target that writes "<name>:<int argument>" for each message it gets,
	// and can queue or remove messages while it is being sent one.
	class oCMessageTarget : public oIBase
	{
	public:
		oCMessageTarget(char const* name, oTLines& lines) : m_sName(name), m_pLines(&lines) {}
		void OnMessage(oCNativeUnion const& argument)
		{
			int value = -1;
			argument.Get(value);
			m_pLines->push_back(m_sName + ":" + std::to_string(value));
			// Queues once only: the pointer is cleared so that later messages to this target do
			// not queue again. The argument times ten tells the new message from the first, as 1
			// becomes 10.
			if (m_pQueueOnSend)
			{
				m_pMessenger->AddMessage().Set(*m_pQueueOnSend, &oCMessageTarget::OnMessage, oCNativeUnion(value * 10));
				m_pQueueOnSend = nullptr;
			}
			if (m_bRemoveSelfOnSend)
				m_pMessenger->RemoveAllMessagesTo(*this);
		}

		std::string m_sName;
		oTLines* m_pLines;
		// Has to be set before a dispatch if the target queues or removes messages; plain
		// recording targets leave it null.
		oCMessenger* m_pMessenger = nullptr;
		oCMessageTarget* m_pQueueOnSend = nullptr;
		bool m_bRemoveSelfOnSend = false;
	};

	void oAdd(oCMessenger& messenger, oCMessageTarget& target, int value)
	{
		messenger.AddMessage().Set(target, &oCMessageTarget::OnMessage, oCNativeUnion(value));
	}

	// The plain function form of a callback. The cast is valid because the tests pair it only with
	// an oCMessageTarget.
	void oRecordFunctor(oIBase& object, oCNativeUnion const& argument) { static_cast<oCMessageTarget&>(object).OnMessage(argument); }
}

TEST(Messenger, SendsInQueueOrderAndMessagesQueuedMeanwhileAfterThem)
{
	oTLines lines;
	oCMessenger messenger;
	oCMessageTarget a("A", lines), b("B", lines), c("C", lines), d("D", lines);
	a.m_pMessenger = &messenger;
	a.m_pQueueOnSend = &d;
	oAdd(messenger, a, 1);
	oAdd(messenger, b, 2);
	oAdd(messenger, c, 3);
	messenger.Dispatch();
	EXPECT_EQ(lines, (oTLines{"A:1", "B:2", "C:3", "D:10"})) << "D, queued by A, goes after C in the same dispatch";
	EXPECT_TRUE(messenger.IsEmpty());
}

// X holds the first and third places in the queue, so the removal has to unlink both the head and
// a message between two others.
TEST(Messenger, RemovingMessagesToATargetKeepsTheOthersInOrder)
{
	oTLines lines;
	oCMessenger messenger;
	oCMessageTarget x("X", lines), y("Y", lines), z("Z", lines);
	oAdd(messenger, x, 1);
	oAdd(messenger, y, 2);
	oAdd(messenger, x, 3);
	oAdd(messenger, z, 4);
	messenger.RemoveAllMessagesTo(x);
	EXPECT_EQ(messenger.GetCount(), 2u);
	messenger.Dispatch();
	EXPECT_EQ(lines, (oTLines{"Y:2", "Z:4"}));

	oAdd(messenger, x, 5);
	messenger.Clear();
	messenger.Dispatch();
	EXPECT_EQ(lines.size(), 2u) << "cleared messages are never sent";
}

TEST(Messenger, RemovingMessagesToManyTargetsAtOnceKeepsTheOthersInOrder)
{
	// A level leaving takes out the messages of all its objects in one pass.
	oTLines lines;
	oCMessenger messenger;
	oCMessageTarget w("W", lines), x("X", lines), y("Y", lines), z("Z", lines);
	oAdd(messenger, x, 1);
	oAdd(messenger, y, 2);
	oAdd(messenger, z, 3);
	oAdd(messenger, w, 4);
	oAdd(messenger, x, 5);
	oAdd(messenger, y, 6);
	std::vector<oIBase const*> targets = {&z, &x};
	// The targets are handed over in ascending address order, whatever places the locals were
	// given on the stack.
	std::sort(targets.begin(), targets.end());
	messenger.RemoveAllMessagesToAny(oCTBuffer<oIBase const* const>(targets.data(), unsigned(targets.size())));
	// An empty list has to mean "no target", not "any target", so the three remaining messages
	// stay.
	messenger.RemoveAllMessagesToAny(oCTBuffer<oIBase const* const>());
	messenger.Dispatch();
	EXPECT_EQ(lines, (oTLines{"Y:2", "W:4", "Y:6"})) << "no target given removes nothing";
}

TEST(Messenger, ATargetRemovingItsOwnMessagesWhileSentLosesNoOtherMessage)
{
	// The message being sent stays in the queue until it returns; removing
	// it then would free the running node and drop the next message instead.
	oTLines lines;
	oCMessenger messenger;
	oCMessageTarget x("X", lines), y("Y", lines);
	x.m_pMessenger = &messenger;
	x.m_bRemoveSelfOnSend = true;
	oAdd(messenger, x, 1);
	oAdd(messenger, x, 2);
	oAdd(messenger, y, 3);
	messenger.Dispatch();
	// X:2 was still waiting when X:1 removed the messages to X, so it is not sent, while Y's
	// message behind it is.
	EXPECT_EQ(lines, (oTLines{"X:1", "Y:3"}));
	EXPECT_TRUE(messenger.IsEmpty());
}

TEST(Messenger, TargetForms)
{
	oTLines lines;
	oCMessenger messenger;
	oCMessageTarget t("T", lines);

	// The first two functors each lack one half of what a call needs. Dispatch has to pass over
	// such a message without calling anything.
	oCMessageFunctor noObject(&oRecordFunctor);
	oCMessageFunctor noCallback(&t);
	oCMessageFunctor both(&t, &oRecordFunctor);
	oCMessageRelay emptyRelay;
	oCMessageRelay relay(oCMessageRelay::oTCall(&t, &oCMessageTarget::OnMessage));
	struct Case
	{
		char const* why;
		std::function<void(oCMessage&)> set;
		oTLines expected;
	};
	Case const cases[] = {
		{"a functor without an object does nothing", [&](oCMessage& m) { m.Set(noObject, oCNativeUnion(1)); }, {}},
		{"a functor without a callback does nothing", [&](oCMessage& m) { m.Set(noCallback, oCNativeUnion(2)); }, {}},
		{"a full functor calls back with its object", [&](oCMessage& m) { m.Set(both, oCNativeUnion(3)); }, {"T:3"}},
		{"a relay without a call does nothing", [&](oCMessage& m) { m.Set(emptyRelay, oCNativeUnion(4)); }, {}},
		{"a relay invokes its call", [&](oCMessage& m) { m.Set(relay, oCNativeUnion(5)); }, {"T:5"}},
		{"a delegate gives object and member",
			[&](oCMessage& m) { m.Set(oCMessage::oTDelegate(&t, static_cast<oCMessage::oTCall>(&oCMessageTarget::OnMessage)), oCNativeUnion(6)); },
			{"T:6"}},
		{"a message never set sends nothing", [&](oCMessage&) {}, {}},
	};
	for (Case const& c : cases)
	{
		lines.clear();
		// AddMessage queues the message first and returns it to be filled in, so a message left
		// unset still goes through the dispatch.
		c.set(messenger.AddMessage());
		messenger.Dispatch();
		EXPECT_EQ(lines, c.expected) << c.why;
	}
	EXPECT_EQ(messenger.AddMessage().GetArgument(), oCNativeUnion()) << "a fresh message holds the null pointer";
	messenger.Clear();
}

TEST(Messenger, TheArgumentIsCopiedWhenQueued)
{
	oTLines lines;
	oCMessenger messenger;
	oCMessageTarget t("T", lines);
	oCNativeUnion argument(7);
	messenger.AddMessage().Set(t, &oCMessageTarget::OnMessage, argument);
	// Changing the local after queueing must not reach the queued message, which still delivers 7.
	argument = oCNativeUnion(8);
	messenger.Dispatch();
	EXPECT_EQ(lines, (oTLines{"T:7"}));
}

TEST(Messenger, EachSceneOwnsOne)
{
	oTLines lines;
	oCMessageTarget t("T", lines);
	{
		// The scene lives in an inner block so that it is destroyed while the target and the lines
		// still exist to show a late send.
		oIGameScene scene;
		oAdd(scene.GrabMessenger(), t, 1);
		scene.GrabMessenger().Dispatch();
		oAdd(scene.GrabMessenger(), t, 2);
	} // a scene that goes with messages queued drops them unsent
	EXPECT_EQ(lines, (oTLines{"T:1"}));
}

namespace
{
	// Queues a message to itself for every message it gets.
	class oCEchoTarget : public oIBase
	{
	public:
		void OnMessage(oCNativeUnion const& argument)
		{
			int value = 0;
			argument.Get(value);
			m_aiSeen.push_back(value);
			// The value grows by one with each echo, so the recorded numbers count how many echoes
			// were sent.
			m_pMessenger->AddMessage().Set(*this, &oCEchoTarget::OnMessage, oCNativeUnion(value + 1));
		}
		oCMessenger* m_pMessenger = nullptr;
		std::vector<int> m_aiSeen;
	};
} // namespace

// A target that answers every message with a new one would never let a
// dispatch end: the dispatch stops past its bound and the rest waits.
TEST(Messenger, ADispatchStopsPastItsBoundAndKeepsTheRest)
{
	oTLines lines;
	oCMessenger messenger;
	// The bound counts messages queued during one dispatch; those already waiting when it starts
	// are not counted.
	messenger.SetMaxQueuedWhileDispatching(3);
	oCEchoTarget echo;
	echo.m_pMessenger = &messenger;
	oCMessageTarget other("B", lines);
	messenger.AddMessage().Set(echo, &oCEchoTarget::OnMessage, oCNativeUnion(0));
	oAdd(messenger, other, 7);
	messenger.Dispatch();
	// 0 and B's 7 were waiting. Sending 0, 1 and 2 queues 1, 2 and 3, which fills the bound of 3;
	// sending 3 queues 4, which stays for the next dispatch.
	EXPECT_EQ(echo.m_aiSeen, (std::vector<int>{0, 1, 2, 3})) << "what was queued before, then three queued meanwhile";
	EXPECT_EQ(lines, (oTLines{"B:7"}));
	EXPECT_EQ(messenger.GetOverflowCount(), 1u);
	ASSERT_EQ(messenger.GetCount(), 1u) << "the next echo waits";
	messenger.Dispatch();
	// The waiting 4 counts as queued before, so 5, 6 and 7 may follow it and 8 is left over. The
	// overflow count adds up over dispatches.
	EXPECT_EQ(echo.m_aiSeen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
	EXPECT_EQ(messenger.GetOverflowCount(), 2u);
	messenger.Clear();
}
