/*
 * Tests the access interfaces that a reflected value offers through its meta data: edit
 * notifications, duplicate and delete permission, collections, text forms, and the clipboard that
 * copies a value from one field to others. Two small reflected structures, one nested in the
 * other, serve the notification and clipboard tests; their static constructors attach numbered
 * callbacks, units and a read-only flag. A helper tree wraps an object in record subjects, parent
 * first, because a child gets its value from its parent. The callbacks append their numbers to one
 * shared list, which has to be cleared before each notification that is checked.
 */
#include <gtest/gtest.h>

#include "Reflection/oAccess.h"
#include "Reflection/oCollectionAccess.h"
#include "Reflection/oReflectionClipboard.h"
#include "Reflection/oStringFormatAccess.h"
#include "ReflectionSamples.h"
#include "Support/TestReflection.h"

// A structure inside an object: both told of edits through their class
// access, the fields through their adapters.
struct oSTestAccessInner
{
	oREFLECTED_CLASS(oSTestAccessInner, oCNullClass, 91701)
public:
	float m_fRadius = 1.f;
};

// The outer structure covers both needs: a nested object for the notification path, and floats
// with different units, no unit or a read-only flag for the clipboard.
struct oSTestAccessOuter
{
	oREFLECTED_CLASS(oSTestAccessOuter, oCNullClass, 91702)
public:
	oSTestAccessInner m_oInner;
	float m_fLength = 2.f;   // metres
	float m_fWidth = 0.f;    // centimetres
	float m_fDuration = 0.f; // seconds
	// Starts at a value other than zero, so a paste that got through would be seen to change the
	// 7.
	float m_fLocked = 7.f;   // read-only
	float m_fPlain = 0.f;    // no units
};

// Shared by all callbacks and kept between calls: the order of the entries is the order of the
// calls, and a missing Clear would leave old tags in front.
static oCTVector<int> g_viNotified;
// The tag is a template argument, so each instantiation is a separate function with the signature
// the adapters take, and it needs no extra data to say which one ran. The subjects and the cause
// are ignored.
template <int Tag>
static void oTestNotify(oCRecSubject const&, oCRecSubject const&, oSMemberNotificationCause::EType)
{
	g_viNotified.AddCopy(Tag);
}

// Attaches the callback to the class itself rather than to one of its attributes. It then answers
// for a value of that class wherever the value sits, nested in a field or at the root.
template <int Tag>
static void oAddClassNotification(oCMetaClass& meta)
{
	meta.AddMetaAdapter(*oNew<oCTMetaAdapterImpl<oIMemberNotificationAccess, oCFuncMemberNotificationAccess>>(&oTestNotify<Tag>), nullptr,
		0, c_sEmpty);
}

void oSTestAccessInner::StaticConstructor(oCMetaClass& meta)
{
	// Tag 1 belongs to the field m_fRadius, tag 2 to the class that holds it.
	oCreateMemberNotificationAdapter(*oREGISTER_ATTRIBUTE(meta, oSTestAccessInner, m_fRadius, 91711), &oTestNotify<1>);
	oAddClassNotification<2>(meta);
}

void oSTestAccessOuter::StaticConstructor(oCMetaClass& meta)
{
	// m_oInner has a callback as a field (3) while its class has its own (2), so both meet at one
	// level of the hierarchy. That is the case that shows which of them runs first.
	oCreateMemberNotificationAdapter(*oREGISTER_ATTRIBUTE(meta, oSTestAccessOuter, m_oInner, 91721), &oTestNotify<3>);
	oAddClassNotification<4>(meta);
	// No callback on this field or on those below: an edit of one of them is reported by the outer
	// class's tag 4 alone.
	oREGISTER_ATTRIBUTE(meta, oSTestAccessOuter, m_fLength, 91722)
	->SetUnit(oCUnit::M);
	oREGISTER_ATTRIBUTE(meta, oSTestAccessOuter, m_fWidth, 91723)
	->SetUnit(oCUnit::CM);
	oREGISTER_ATTRIBUTE(meta, oSTestAccessOuter, m_fDuration, 91724)
	->SetUnit(oCUnit::S);
	oREGISTER_ATTRIBUTE(meta, oSTestAccessOuter, m_fLocked, 91725)
	->AddFlags(oSMetaFlags::ReadOnly);
	oREGISTER_ATTRIBUTE(meta, oSTestAccessOuter, m_fPlain, 91726);
}
oREGISTER_CLASS(oSTestAccessInner)
oREGISTER_CLASS(oSTestAccessOuter)

namespace
{
	// A record-subject tree over one object: root, then fields by id.
	struct oSTestTree
	{
		// The root refers to the caller's object and does not copy it, so pastes through the tree
		// change that object, which must outlive the tree.
		explicit oSTestTree(oSTestAccessOuter& object)
			: m_oRoot(oCVariant(&object, Meta(), false), Meta().GetDefaultAspect(), 0, nullptr, oCRecSubject::c_uWholeField)
		{
		}
		static oIMetaClass const& Meta() { return *oCTRegisterClass<oSTestAccessOuter>::MetaClass(); }
		// The new subject starts with a field but no value; BuildFieldChild fills it from the
		// parent. So meta has to be the class of the parent's value, and the parent must already
		// be built. The vector holds pointers, so returned references stay valid when it grows.
		oCRecSubject& Child(oCRecSubject& parent, oIMetaClass const& meta, unsigned id)
		{
			oCRecSubject& child = *m_vpChildren.AddCopy(oNew<oCRecSubject>(oCVariant(), nullptr, 0, meta.FindField(id, false),
				oCRecSubject::c_uWholeField));
			parent.BuildFieldChild(child);
			return child;
		}
		// Each call adds a new subject, even for an id asked for before; it lives as long as the
		// tree.
		oCRecSubject& Field(unsigned id) { return Child(m_oRoot, Meta(), id); }
		~oSTestTree()
		{
			// Last to first, so a child is deleted before the parent it was built from. The root,
			// a member, goes after this body has run.
			for (unsigned i = m_vpChildren.GetLength(); i-- > 0;)
				oDelete(m_vpChildren[i]);
		}
		oCRecSubject m_oRoot;
		oCTVector<oCRecSubject*> m_vpChildren;
	};
} // namespace

TEST(ReflectionAccess, AccessClassesAreRegistered)
{
	oSTestClassRegistration const rows[] = {
		{"oIAccess", 1856083, nullptr, 1, 0, false},
		{"oIPopupMenuAccess", 23040494, "oIAccess", 1, 0, true},
		{"oIMemberNotificationAccess", 218289110, "oIAccess", 1, 0, true},
		{"oIValuesUiAccess", 56092, "oIAccess", 1, 0, true},
		{"oCFuncValuesUiAccess", 56095, "oIValuesUiAccess", 1, 0, false},
		{"oISaveRestoreAccess", 263940145, "oIAccess", 1, 0, true},
		{"oIConfirmDestroyAccess", 57191, "oIAccess", 1, 0, true},
		{"oIDuplicateAccess", 3098804, "oIAccess", 1, 0, true},
		{"oIDeleteAccess", 3100591, "oIAccess", 1, 0, true},
		{"oIDraw3dAccess", 2118893, "oIAccess", 1, 0, true},
		{"oCFuncDraw3dAccess", 2118894, "oIDraw3dAccess", 1, 0, false},
		{"oICollectionAccess", 60450, "oIAccess", 1, 0, true},
		{"oIStringFormatAccess", 56093, "oIAccess", 1, 0, true},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
}

TEST(ReflectionAccess, NotificationTravelsFromTheFieldToTheRoot)
{
	oSTestAccessOuter object;
	oSTestTree tree(object);
	oCRecSubject& inner = tree.Field(91721);
	// The radius is looked up in the inner class, since its parent's value is an oSTestAccessInner
	// and not the outer object.
	oCRecSubject& radius = tree.Child(inner, *oCTRegisterClass<oSTestAccessInner>::MetaClass(), 91711);
	ASSERT_FALSE(radius.GetValue().IsEmpty());

	// At each level the field's adapter comes before the value's own access.
	g_viNotified.Clear();
	oIMemberNotificationAccess::NotifyHierarchy(radius, oSMemberNotificationCause::Edit);
	// Stops the test on a wrong count, because the loop below reads four entries.
	ASSERT_EQ(g_viNotified.GetLength(), 4u);
	// From the bottom up: 1 is the m_fRadius field, 3 the m_oInner field, 2 the inner class, 4 the
	// outer class. The root has no field of its own, so its level adds one call only.
	int const expected[] = {1, 3, 2, 4};
	for (unsigned i = 0; i < 4; ++i)
		EXPECT_EQ(g_viNotified[i], expected[i]) << "call " << i;

	// A field without adapter inside an object with an access: the object alone.
	g_viNotified.Clear();
	oIMemberNotificationAccess::NotifyHierarchy(tree.Field(91722), oSMemberNotificationCause::Paste);
	ASSERT_EQ(g_viNotified.GetLength(), 1u);
	EXPECT_EQ(g_viNotified[0], 4);
}

TEST(ReflectionAccess, SelectionAdaptersAllowEverySubject)
{
	oIDuplicateAdapterImpl duplicate;
	oIDeleteAdapterImpl remove;
	oCSubject empty;
	float value = 1.f;
	oCSubject full(oCVariant(&value, *oSTMetaTypeOf<float>::Get(), false), nullptr, 0);
	for (oCSubject const* subject : {&empty, &full})
	{
		EXPECT_TRUE(static_cast<oIDuplicateAccess*>(duplicate.GetApiPtr())->CanDuplicate(*subject));
		EXPECT_TRUE(static_cast<oIDeleteAccess*>(remove.GetApiPtr())->CanDelete(*subject));
	}
	// The casts above are not checked at run time; these comparisons confirm that each adapter's
	// pointer is of the interface it was cast to.
	EXPECT_EQ(duplicate.GetApiMetaClass(), oCTRegisterClass<oIDuplicateAccess>::MetaClass());
	EXPECT_EQ(remove.GetApiMetaClass(), oCTRegisterClass<oIDeleteAccess>::MetaClass());
	// Unset functions answer nothing instead of calling through null.
	EXPECT_EQ(oCFuncValuesUiAccess().GetHandler(full), nullptr);
}

// --- collections --------------------------------------------------------------------

static oICollectionAccess const* oFindCollectionAccess(oCSubject const& subject)
{
	// The cast relies on asking for the same class that it casts to. The result is null when the
	// subject has no such access, so callers test it before use.
	return static_cast<oICollectionAccess const*>(subject.FindApi(*oCTRegisterClass<oICollectionAccess>::MetaClass(), true));
}

TEST(ReflectionAccess, CollectionAccessOfVectorsAndBuffers)
{
	oCTestContainers object;
	for (float f : {1.f, 2.f, 3.f, 4.f})
		object.m_vfWeights.AddCopy(f);
	oIMetaType const& vectorType = *oSTMetaTypeOf<oCTVector<float>>::Get();
	oIMetaType const& bufferType = *oSTMetaTypeOf<oCTBuffer<float>>::Get();
	// Made after the last AddCopy: the view takes the vector's current data pointer and length,
	// and a later growth could move the elements away from it.
	oCTBuffer<float> view(object.m_vfWeights.GetData(), object.m_vfWeights.GetLength());
	oCTVector<float> none;

	struct
	{
		char const* m_szWhy;
		void* m_pContainer;
		oIMetaType const* m_pType;
		unsigned m_uLength;
	} const rows[] = {
		{"vector of four", &object.m_vfWeights, &vectorType, 4},
		{"buffer viewing the same four", &view, &bufferType, 4},
		{"empty vector hands out nothing", &none, &vectorType, 0},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCSubject subject(oCVariant(row.m_pContainer, *row.m_pType, false), row.m_pType->GetDefaultAspect(), 0);
		oICollectionAccess const* access = oFindCollectionAccess(subject);
		ASSERT_NE(access, nullptr);
		EXPECT_EQ(access->GetLength(subject.GetValue()), row.m_uLength);
		EXPECT_EQ(access->GetObjectType(), oSTMetaTypeOf<float>::Get());
		EXPECT_NE(access->GetObjectField(subject.GetValue()), nullptr);
		oCVariant element;
		// The index equal to the length is the first one out of range: 4 for the four weights, 0
		// for the empty vector. The call returns false and leaves the element empty.
		EXPECT_EQ(access->GetObject(subject.GetValue(), row.m_uLength, element), false);
		EXPECT_TRUE(element.IsEmpty());
		if (row.m_uLength)
		{
			ASSERT_TRUE(access->GetObject(subject.GetValue(), 2, element));
			EXPECT_FALSE(element.IsOwned());
			// Holds for the buffer row too, since the view shares the vector's memory.
			EXPECT_EQ(element.GetData(), &object.m_vfWeights[2]); // a reference, not a copy
		}
		oCVariant const& v = subject.GetValue();
		// The access reads elements but refuses every change asked about here, for the vector as
		// well as for the buffer, whatever the length.
		bool const queries[] = {access->CanSetLength(v), access->CanAddObject(v), access->CanAddObjectMs(v),
			access->CanRemoveIndexedObject(v), access->CanCopyIndexedObject(v), access->CanCloneIndexedObject(v),
			access->CanSwapIndexedObjects(v), access->CanPasteObjectAsNew(v)};
		for (bool query : queries)
			EXPECT_FALSE(query);
	}
}

TEST(ReflectionAccess, CollectionLabelsFolderAndIcons)
{
	oCTestContainers object;
	oCRecSubject root(oCVariant(&object, *oCTRegisterClass<oCTestContainers>::MetaClass(), false), nullptr, 0, nullptr,
		oCRecSubject::c_uWholeField);
	oCRecSubject weights(oCVariant(), nullptr, 0, oCTRegisterClass<oCTestContainers>::MetaClass()->FindField(91601, false),
		oCRecSubject::c_uWholeField);
	// Before this call weights knows its field but has no value, and the access is looked up on
	// the finished subject.
	root.BuildFieldChild(weights);
	oICollectionAccess const* access = oFindCollectionAccess(weights);
	ASSERT_NE(access, nullptr);
	oCTString<char> label;
	access->GetObjectLabel(weights, 3, label);
	// The index is shown as given, counted from zero, with two spaces before a single digit.
	EXPECT_STREQ(label.Sz(), "Item  3");
	access->GetAddObjectLabel(weights, label);
	oCTString<char> expected(oCTStrLiteral<char>("Add new item to "));
	expected += weights.GetLabel();
	// The label still held the item text from the call before, so this also shows that the text is
	// replaced and not appended to.
	EXPECT_STREQ(label.Sz(), expected.Sz());

	oCTString<char> folder(oCTStrLiteral<char>("kept"));
	oCCollectionAccessExtraIconInfoVector icons;
	access->GetObjectFolder(weights, 0, folder);
	access->GetObjectExtraIcons(weights, 0, icons);
	// With nothing to say about an element, the access leaves the caller's folder and icon list as
	// they were, rather than clearing them.
	EXPECT_STREQ(folder.Sz(), "kept");
	EXPECT_EQ(icons.GetLength(), 0u);

	icons.AddEmpty();
	icons.Add(oCTStrLiteral<char>("Editor/Icon/Warning"), oCColor(1.f, 0.f, 0.f), oCTStrLiteral<char>("bad"), 5);
	// An empty entry is not all zeros: its value starts at 2, while its colour is fully
	// transparent.
	EXPECT_EQ(icons[0].m_uValue, 2u);
	EXPECT_EQ(icons[0].m_oColor.m_fA, 0.f);
	EXPECT_STREQ(icons[1].m_sText.Sz(), "bad");
	EXPECT_EQ(icons[1].m_uValue, 5u);
}

// --- text forms ------------------------------------------------------------------------

template <class T>
static oCTString<char> oFormatThroughAccess(T value, char const* code, bool* found = nullptr)
{
	oIMetaType const& type = *oSTMetaTypeOf<T>::Get();
	oCSubject subject(oCVariant(&value, type, false), type.GetDefaultAspect(), 0);
	auto const* access = static_cast<oIStringFormatAccess const*>(subject.FindApi(*oCTRegisterClass<oIStringFormatAccess>::MetaClass(), true));
	if (found)
		*found = access != nullptr;
	oCTString<char> text;
	oCTStr<char> codeText(code);
	oCTTextTypeFormatParam<char> format(codeText);
	if (access)
		access->Format(subject, text, format);
	return text;
}

TEST(ReflectionAccess, NativeValuesFormatThroughTheirAccess)
{
	// For the byte sizes, 1536 is 1 * 1024 + 512: the digits after the point are the remaining
	// bytes padded to four, not a decimal fraction, hence 1.0512KB and not 1.5KB. 4000000000 is
	// above the largest signed 32-bit value, so printing it as signed would give a negative
	// number.
	struct
	{
		char const* m_szWhy;
		oCTString<char> m_sText;
		char const* m_szExpected;
	} const rows[] = {
		{"float, %g", oFormatThroughAccess(0.5f, ""), "0.5"},
		{"large float, %g", oFormatThroughAccess(1e20f, ""), "1e+20"},
		{"byte size: one kilobyte and 512 in four digits", oFormatThroughAccess(1536u, "s"), "1.0512KB"},
		{"byte size below a kilobyte", oFormatThroughAccess(1023u, "s"), "1023B"},
		{"unsigned decimal", oFormatThroughAccess(4000000000u, ""), "4000000000"},
		{"signed decimal", oFormatThroughAccess(-12, ""), "-12"},
		{"bool", oFormatThroughAccess(true, ""), "true"},
		{"bool x, true", oFormatThroughAccess(true, "x"), "01"},
		{"bool x, false", oFormatThroughAccess(false, "x"), "00"},
		{"C string", oFormatThroughAccess<char const*>("Rock", ""), "Rock"},
		{"C string quoted", oFormatThroughAccess<char const*>("Rock", "f"), "'Rock'"},
		{"null C string", oFormatThroughAccess<char const*>(nullptr, ""), "NULL"},
		{"null C string, lower case", oFormatThroughAccess<char const*>(nullptr, "u"), "null"},
	};
	for (auto const& row : rows)
		EXPECT_STREQ(row.m_sText.Sz(), row.m_szExpected) << row.m_szWhy;

	// Starts as true, so the false checked below can only come from the call.
	bool found = true;
	EXPECT_STREQ(oFormatThroughAccess(2.0, "", &found).Sz(), "");
	EXPECT_FALSE(found) << "double has no text-form access";
}

// --- clipboard ---------------------------------------------------------------------------

TEST(ReflectionAccess, ClipboardConvertsFloatsBetweenUnits)
{
	oSTestAccessOuter object;
	object.m_fLength = 2.5f;
	oSTestTree tree(object);
	oCRecSubject& length = tree.Field(91722);
	oCReflectionClipboard clipboard;
	ASSERT_TRUE(clipboard.Copy(length));
	oCTString<char> label(tree.m_oRoot.GetLabel());
	label += oCTStrLiteral<char>(" / ");
	label += length.GetLabel();
	EXPECT_STREQ(clipboard.GetLabel().Sz(), label.Sz());
	// The clipboard holds its own copy of the 2.5, not a reference to m_fLength.
	EXPECT_TRUE(clipboard.GetValue().IsOwned());

	// One run, width (cm) first: the conversion is decided once, for it,
	// and used for all; the read-only field is skipped.
	unsigned const ids[] = {91723, 91725, 91726, 91724};
	// A plain array, because Paste takes consecutive subjects and the tree allocates each of its
	// children separately.
	oCRecSubject run[4];
	for (unsigned i = 0; i < 4; ++i)
	{
		run[i].Set(oCVariant(), nullptr, 0, tree.Meta().FindField(ids[i], false), oCRecSubject::c_uWholeField);
		tree.m_oRoot.BuildFieldChild(run[i]);
	}
	// 2.5 m is 250 cm, so the factor 100 found for the width also applies to the field without a
	// unit and to the one in seconds. Three of the four are counted, the read-only one is not.
	EXPECT_EQ(clipboard.Paste(run, 4), 3u);
	EXPECT_FLOAT_EQ(object.m_fWidth, 250.f);
	EXPECT_FLOAT_EQ(object.m_fLocked, 7.f);
	EXPECT_FLOAT_EQ(object.m_fPlain, 250.f);
	EXPECT_FLOAT_EQ(object.m_fDuration, 250.f);

	// Alone, a field without units or of another dimension gets the value unchanged.
	EXPECT_EQ(clipboard.Paste(tree.Field(91726)), 1u);
	EXPECT_FLOAT_EQ(object.m_fPlain, 2.5f);
	EXPECT_EQ(clipboard.Paste(tree.Field(91724)), 1u);
	EXPECT_FLOAT_EQ(object.m_fDuration, 2.5f);
	oCRecSubject& width = tree.Field(91723);

	// Empty clipboard: nothing is pasted, nothing read.
	clipboard.Clear();
	EXPECT_TRUE(clipboard.IsEmpty());
	// Replaces the 250 pasted earlier, so either an old value or a cleared one would show.
	object.m_fWidth = 9.f;
	EXPECT_EQ(clipboard.Paste(width), 0u);
	EXPECT_FLOAT_EQ(object.m_fWidth, 9.f);
	// An empty value is refused even when it comes with a label.
	EXPECT_FALSE(clipboard.Copy(oCTStrLiteral<char>("nothing"), oCVariant(), nullptr));
}
