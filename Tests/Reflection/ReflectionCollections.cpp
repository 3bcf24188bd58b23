/*
 * Exercises the metatypes that describe containers: vectors, buffers, fixed arrays, pairs, maps,
 * node lists and the variant. The metatype of a templated type comes from oSTMetaTypeOf<T>::Get(),
 * and the tests compare it by pointer with the type an attribute reports and with what the lister
 * finds from a full id. Elements are read and written through indexed fields, either straight on
 * the container's address or through oCRecSubject records, where each parent has to be built
 * before its child. The numeric ids must match those given where the classes are registered.
 */
#include <gtest/gtest.h>

#include "Reflection/oSubject.h"
#include "ReflectionSamples.h"

// The result is dereferenced unchecked, so oCTestContainers has to be registered by the time a
// test calls this.
static oIMetaClass const& oTestContainersMeta() { return *oCTRegisterClass<oCTestContainers>::MetaClass(); }

TEST(ReflectionCollections, VectorMetaClassesAreNamedAndIdentifiedByElement)
{
	oIMetaType const* weights = oTestContainersMeta().FindAttribute(91601, false)->GetType();
	oIMetaType const* items = oTestContainersMeta().FindAttribute(91602, false)->GetType();
	oIMetaType const* grid = oTestContainersMeta().FindAttribute(91603, false)->GetType();
	ASSERT_NE(weights, nullptr);
	ASSERT_NE(items, nullptr);
	ASSERT_NE(grid, nullptr);
	// Pointer equality is the point here: a vector of float has one shared metatype, whether it is
	// reached by C++ type, by attribute or by property.
	EXPECT_EQ(weights, oSTMetaTypeOf<oCTVector<float>>::Get());
	EXPECT_EQ(oTestContainersMeta().FindProperty(91605, false)->GetType(), weights);

	oCMetaTypeFullId id;
	items->AppendId(id);
	oCTString<char> text;
	id.FormatTo(text);
	EXPECT_STREQ(text.Sz(), "17615500 8456 8185867 91001");
	// The number sequence must lead back to the same metatype object, not to an equal copy.
	EXPECT_EQ(oCMetaClassLister::GrabInstance()->TryFindMetaClassByFullId(id), items);

	EXPECT_STREQ(weights->GetName().Sz(), "oCTVector<oFloat>");
	EXPECT_STREQ(grid->GetName().Sz(), "oCTVector<oCTVector<oFloat>>");
	EXPECT_STREQ(items->GetName().Sz(), "oCTVector<oCTestBase*>");
	// Names are composed from the element's name and labels from its label, hence oCTestBase*
	// above and Test base* here.
	EXPECT_STREQ(items->GetLabel().Sz(), "Vector of Test base*");

	// Vector -> buffer of the same element -> the collection base.
	oIMetaClass const* vector = static_cast<oIMetaClass const*>(weights);
	oIMetaClass const* buffer = vector->GetSuperClass();
	ASSERT_NE(buffer, nullptr);
	EXPECT_STREQ(buffer->GetName().Sz(), "oCTBuffer<oFloat>");
	EXPECT_STREQ(buffer->GetLabel().Sz(), "Buffer of oFloat");
	ASSERT_NE(buffer->GetSuperClass(), nullptr);
	EXPECT_STREQ(buffer->GetSuperClass()->GetName().Sz(), "oICollectionBase");
	EXPECT_STREQ(buffer->GetSuperClass()->GetLabel().Sz(), "Collection");
	// Asking for the buffer type directly gives the very object reached as the vector's super
	// class, so both routes share one metaclass.
	EXPECT_EQ(oSTMetaTypeOf<oCTBuffer<float>>::Get(), buffer);

	// A built name is not built again.
	const_cast<oIMetaType*>(grid)->BuildFinalName();
	EXPECT_STREQ(grid->GetName().Sz(), "oCTVector<oCTVector<oFloat>>");
}

TEST(ReflectionCollections, ObjectsPropertyReadsAndWritesElements)
{
	oCTestContainers object;
	object.m_vfWeights.AddCopy(1.f);
	object.m_vfWeights.AddCopy(2.f);
	oIVectorMetaClass const* vector = static_cast<oIVectorMetaClass const*>(oSTMetaTypeOf<oCTVector<float>>::Get());
	// This field belongs to the vector's metaclass, not to oCTestContainers. The address passed to
	// it below is therefore that of the vector, &object.m_vfWeights, and not &object.
	oIMetaField const* objects = vector->GetObjectField();
	ASSERT_NE(objects, nullptr);
	EXPECT_STREQ(objects->GetName().Sz(), "Objects");
	EXPECT_EQ(objects->GetId(), 14683u);
	EXPECT_TRUE(objects->_IsIndexed());
	// The maximum is exclusive and follows the current count: two elements give 2, so indices 0
	// and 1 are valid.
	EXPECT_EQ(objects->_GetIndexMax(&object.m_vfWeights), 2u);

	oCVariant value;
	ASSERT_TRUE(objects->_GetValue(&object.m_vfWeights, value, 1, 0));
	EXPECT_FLOAT_EQ(value.GetRef<float>(), 2.f);
	float untouched = 9.f;
	// With false as its last argument the variant refers to the caller's variable instead of
	// owning a copy, so that variable must outlive it.
	oCVariant kept(&untouched, *oSTMetaTypeOf<float>::Get(), false);
	// Index 5 is past the two elements. The read fails and leaves the output variant still
	// pointing at untouched.
	EXPECT_FALSE(objects->_GetValue(&object.m_vfWeights, kept, 5, 0));
	EXPECT_EQ(kept.GetData(), &untouched);

	float three = 3.f;
	oCVariant threeValue(&three, *oSTMetaTypeOf<float>::Get(), false);
	EXPECT_TRUE(objects->SetValue(&object.m_vfWeights, threeValue, 0, 0));
	EXPECT_FLOAT_EQ(object.m_vfWeights[0], 3.f);
	EXPECT_FALSE(objects->SetValue(&object.m_vfWeights, threeValue, 2, 0)); // never outside the count

	// Element 1 through record subjects; the whole vector with index -1.
	oCRecSubject root(oCVariant(&object, oTestContainersMeta(), false), nullptr, 0, nullptr, 0xFFFFFFFFu);
	// A child record starts with an empty value and the field it stands for; BuildFieldChild on
	// the parent fills in the value. For a stored attribute that is the member's own address, so
	// edits land in the object directly.
	oCRecSubject weights(oCVariant(), nullptr, 0, oTestContainersMeta().FindField(91601, false), 0xFFFFFFFFu);
	root.BuildFieldChild(weights);
	EXPECT_EQ(weights.GetValue().GetData(), &object.m_vfWeights);
	oCRecSubject second(oCVariant(), nullptr, 0, objects, 1);
	weights.BuildFieldChild(second);
	EXPECT_TRUE(second.TrySetValue(threeValue));
	EXPECT_FLOAT_EQ(object.m_vfWeights[1], 3.f);
	// Writing an element replaces it and does not append, so the count stays 2.
	EXPECT_EQ(object.m_vfWeights.GetLength(), 2u);

	// A vector held by copy behind a property: the edit reaches the object.
	oCRecSubject copied(oCVariant(), nullptr, 0, oTestContainersMeta().FindField(91605, false), 0xFFFFFFFFu);
	root.BuildFieldChild(copied);
	// An owned value means the property handed out a copy. The write to element 0 below changes
	// that copy first and must then travel back through the property to the object, turning
	// m_vfWeights[0] from 3 into 7.
	ASSERT_TRUE(copied.GetValue().IsOwned());
	oCRecSubject first(oCVariant(), nullptr, 0, objects, 0);
	copied.BuildFieldChild(first);
	float seven = 7.f;
	EXPECT_TRUE(first.TrySetValue(oCVariant(&seven, *oSTMetaTypeOf<float>::Get(), false)));
	EXPECT_FLOAT_EQ(object.m_vfWeights[0], 7.f);
}

TEST(ReflectionCollections, FixedArrayAttribute)
{
	oCTestContainers object;
	oIMetaAttribute const* flags = oTestContainersMeta().FindAttribute(91604, false);
	ASSERT_NE(flags, nullptr);
	// A fixed array reports its element type and is indexed itself, so the calls below take the
	// address of the owning object. A vector attribute reports the vector type and leaves indexing
	// to its object field.
	EXPECT_EQ(flags->GetType(), oSTMetaTypeOf<bool>::Get());
	EXPECT_TRUE(flags->_IsIndexed());
	EXPECT_EQ(flags->_GetIndexMax(&object), 3u);

	oCTVector<oCRecSubject> children;
	flags->GetChildren(&object, children);
	ASSERT_EQ(children.GetLength(), 3u);
	for (unsigned i = 0; i < 3; ++i)
	{
		EXPECT_EQ(children[i].GetIndex(), i);
		// Each child points at the array element in place, not at a copy.
		EXPECT_EQ(children[i].GetValue().GetData(), &object.m_abFlags[i]);
	}

	bool on = true;
	EXPECT_TRUE(flags->SetValue(&object, oCVariant(&on, *oSTMetaTypeOf<bool>::Get(), false), 2, 0));
	EXPECT_TRUE(object.m_abFlags[2]);
	EXPECT_FALSE(flags->SetValue(&object, oCVariant(&on, *oSTMetaTypeOf<bool>::Get(), false), 3, 0));
}

TEST(ReflectionCollections, VariantClassValueProperty)
{
	oIMetaClass const* meta = oCMetaClassLister::GrabInstance()->FindMetaClass(17615403);
	ASSERT_NE(meta, nullptr);
	EXPECT_STREQ(meta->GetLabel().Sz(), "Variant");
	oIMetaField const* value = meta->FindField(1810, false);
	ASSERT_NE(value, nullptr);

	int five = 5;
	oCVariant held(&five, *oSTMetaTypeOf<int>::Get(), false);
	oCVariant read;
	// The object passed is the variant itself, since the field belongs to the variant's metaclass.
	EXPECT_TRUE(value->_GetValue(&held, read, 0xFFFFFFFFu, 0));
	EXPECT_TRUE(read.IsOwned());
	EXPECT_EQ(read.GetRef<int>(), 5);
	int six = 6;
	// The write gives held its own 6 instead of writing through its reference, which is why five
	// is still 5 at the end.
	EXPECT_TRUE(value->_SetValue(&held, oCVariant(&six, *oSTMetaTypeOf<int>::Get(), false), 0xFFFFFFFFu, 0));
	EXPECT_TRUE(held.IsOwned());
	EXPECT_EQ(held.GetRef<int>(), 6);
	EXPECT_EQ(five, 5);
}

TEST(ReflectionCollections, PairsMapsAndFixedArrays)
{
	oIMetaType const* pair = oSTMetaTypeOf<oCTPair<int, float>>::Get();
	ASSERT_NE(pair, nullptr);
	EXPECT_STREQ(pair->GetName().Sz(), "oCTPair<oInt, oFloat>");
	EXPECT_STREQ(pair->GetLabel().Sz(), "Pair of oInt and oFloat");
	EXPECT_EQ(pair->GetId(), 17615399u);

	oIMetaType const* map = oSTMetaTypeOf<oCTMap<int, float>>::Get();
	ASSERT_NE(map, nullptr);
	// The extra parentheses keep the comma in the template arguments from splitting the macro's
	// arguments.
	EXPECT_EQ(map, (oSTMetaTypeOf<oCTMap<int, float>>::Get()));
	EXPECT_STREQ(map->GetName().Sz(), "oCTMap<oInt, oFloat>");
	EXPECT_STREQ(map->GetLabel().Sz(), "Map of oInt to oFloat");
	EXPECT_STREQ(static_cast<oIMetaClass const*>(map)->GetSuperClass()->GetName().Sz(), "oICollectionBase");
	oCMetaTypeFullId id;
	map->AppendId(id);
	oCTString<char> text;
	id.FormatTo(text);
	EXPECT_STREQ(text.Sz(), "17615400 8 15");
	EXPECT_EQ(oCMetaClassLister::GrabInstance()->TryFindMetaClassByFullId(id), map);

	// A map built and destroyed through its metaclass.
	void* object = map->CreateObject();
	ASSERT_NE(object, nullptr);
	// DestroyObject thus meets a map with an entry in it. The pointer carries no type, so it must
	// go back to the metatype that created it.
	static_cast<oCTMap<int, float>*>(object)->InsertLast();
	map->DestroyObject(object);

	oIMetaType const* array = oSTMetaTypeOf<float[4]>::Get();
	ASSERT_NE(array, nullptr);
	EXPECT_STREQ(array->GetName().Sz(), "oCTArray<oFloat, 4>");
	EXPECT_STREQ(array->GetLabel().Sz(), "Array of 4 oFloat");
	// Four floats of 4 bytes make 16. The length is part of the type, so float[5] has another
	// metatype.
	EXPECT_EQ(array->GetObjectSizeAndAlign().m_uSize, 16u);
	EXPECT_NE(array, oSTMetaTypeOf<float[5]>::Get());

	// These two metaclasses are locals filled in by the init functions, not shared ones from
	// oSTMetaTypeOf. The node list's name leaves out its element, while the tiny list's name
	// carries both the element and the number 2.
	oICollectionMetaClass nodeList;
	_oInitNodeListMetaClass(nodeList, *oSTMetaTypeOf<int>::Get());
	EXPECT_STREQ(nodeList.GetName().Sz(), "oCTNodeList<>");
	EXPECT_STREQ(nodeList.GetLabel().Sz(), "Node list");
	EXPECT_EQ(nodeList.GetSuperClass(), oICollectionBase::MetaClass());
	oICollectionMetaClass tiny;
	_oInitTinyNodeListMetaClass(tiny, *oSTMetaTypeOf<int>::Get(), 2);
	EXPECT_STREQ(tiny.GetName().Sz(), "oCTTinyNodeList<oInt, 2>");
	EXPECT_STREQ(tiny.GetLabel().Sz(), "Tiny node list of oInt");
	EXPECT_EQ(tiny.GetObjectSizeAndAlign().m_uSize, sizeof(void*));
}

// A reflected class that is a member of two node lists and one tiny node list.
class oCTestListed : public oCTNodeListNode<oCTestListed>, public oCTNodeListNode<oCTestListed, 1>, public oCTTinyNode<oCTestListed, 3>
{
	// The id 91070 closes the full ids expected below, and the label Listed appears in the tiny
	// list's label, so changing either means changing those texts.
	oREFLECTED_CLASS(oCTestListed, oCNullClass, 91070)
public:
	int m_iValue = 0;
};
void oCTestListed::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Listed"); }
oREGISTER_CLASS(oCTestListed)

TEST(ReflectionCollections, TypedNodeListMetaClasses)
{
	oIMetaType const* list = oSTMetaTypeOf<oCTNodeList<oCTestListed>>::Get();
	oIMetaType const* second = oSTMetaTypeOf<oCTNodeList<oCTestListed, 1>>::Get();
	ASSERT_NE(list, nullptr);
	ASSERT_NE(second, nullptr);
	EXPECT_EQ(list, oSTMetaTypeOf<oCTNodeList<oCTestListed>>::Get());
	// Lists through another node base are other types: their members unlink differently.
	EXPECT_NE(list, second);
	for (oIMetaType const* meta : {list, second})
	{
		// Both lists report the same name, label, id and object type, so none of these tells them
		// apart; comparing the pointers does.
		EXPECT_STREQ(meta->GetName().Sz(), "oCTNodeList<>");
		EXPECT_STREQ(meta->GetLabel().Sz(), "Node list");
		EXPECT_EQ(meta->GetId(), 17615401u);
		EXPECT_EQ(static_cast<oIMetaClass const*>(meta)->GetSuperClass(), oICollectionBase::MetaClass());
		EXPECT_EQ(static_cast<oICollectionMetaClass const*>(meta)->GetObjectType(), oCTRegisterClass<oCTestListed>::MetaClass());
	}
	oCMetaTypeFullId id;
	list->AppendId(id);
	oCTString<char> text;
	id.FormatTo(text);
	// The list's own id comes first, then the id of oCTestListed. The tiny list further down puts
	// its number 3 between the two.
	EXPECT_STREQ(text.Sz(), "17615401 91070");
	EXPECT_EQ(oCMetaClassLister::GrabInstance()->TryFindMetaClassByFullId(id), list);

	// Created and destroyed through the metaclass; a destroyed list lets its members go.
	void* object = list->CreateObject();
	ASSERT_NE(object, nullptr);
	// Both objects live on the stack, so the list may link them but must not delete them.
	oCTestListed a, b;
	static_cast<oCTNodeList<oCTestListed>*>(object)->InsertLast(&a);
	static_cast<oCTNodeList<oCTestListed>*>(object)->InsertLast(&b);
	list->DestroyObject(object);
	// The cast names one of the two node bases; without it IsInList would be ambiguous.
	EXPECT_FALSE(static_cast<oCTNodeListNode<oCTestListed>&>(a).IsInList());
	EXPECT_FALSE(static_cast<oCTNodeListNode<oCTestListed>&>(b).IsInList());

	oIMetaType const* tiny = oSTMetaTypeOf<oCTTinyNodeList<oCTestListed, 3>>::Get();
	ASSERT_NE(tiny, nullptr);
	EXPECT_EQ(tiny, (oSTMetaTypeOf<oCTTinyNodeList<oCTestListed, 3>>::Get()));
	EXPECT_NE(tiny, (oSTMetaTypeOf<oCTTinyNodeList<oCTestListed, 4>>::Get()));
	EXPECT_STREQ(tiny->GetName().Sz(), "oCTTinyNodeList<oCTestListed, 3>");
	EXPECT_STREQ(tiny->GetLabel().Sz(), "Tiny node list of Listed");
	EXPECT_EQ(tiny->GetId(), 17615497u);
	EXPECT_EQ(tiny->GetObjectSizeAndAlign().m_uSize, sizeof(void*));
	oCMetaTypeFullId tinyId;
	tiny->AppendId(tinyId);
	// The string still holds the node list's id from above.
	text.Clear();
	tinyId.FormatTo(text);
	EXPECT_STREQ(text.Sz(), "17615497 3 91070");

	oCTTinyNodeList<oCTestListed, 3> objects;
	objects.PushFirstObject(&a);
	objects.PushFirstObject(&b);
	EXPECT_EQ(objects.GetFirstObject(), &b);
	// Pushing puts an object at the front, so a then b reads as b, a, null. The next object is
	// found without the list at hand.
	EXPECT_EQ((oCTTinyNodeList<oCTestListed, 3>::GetNextObject(&b)), &a);
	EXPECT_EQ((oCTTinyNodeList<oCTestListed, 3>::GetNextObject(&a)), nullptr);
}
